/*
 * Builds the two kinds of chat bubble and registers them as resource templates. BuildBubble makes
 * a row with a card and two texts and hands them to a BubbleLayout, which sets the row's height in
 * FitSize and places the parts in ArrangeChildren. Both measure with the same TextWidth, so the
 * height reserved is the height the texts are given.
 */
#include "creatures/ChatPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/Widgets.h"

#include <glm/glm.hpp>
#include <string>

namespace ui = engine::ui;

namespace {

struct BubbleLook {
    const char* name;
    glm::vec4 background;
    glm::vec4 title;
    glm::vec4 text;
    // The player's bubbles stand in from the left, the creature's from the right, as speech
    // does in a messaging app.
    float leftInset, rightInset;
};

constexpr BubbleLook kPlayer{"Player Bubble",
                             {0.27f, 0.52f, 0.86f, 0.95f},
                             {0.85f, 0.93f, 1.0f, 1.0f},
                             {1.0f, 1.0f, 1.0f, 1.0f},
                             110.0f,
                             0.0f};
constexpr BubbleLook kPony{"Creature Bubble",
                           {0.99f, 0.94f, 0.80f, 0.97f},
                           {0.78f, 0.36f, 0.12f, 1.0f},
                           {0.22f, 0.16f, 0.12f, 1.0f},
                           0.0f,
                           110.0f};

// The pads count once for each side, so padding takes 32 units off the width and 16 off the
// height.
constexpr float kPadX = 16.0f;
constexpr float kPadY = 8.0f;
constexpr float kGap = 2.0f;

// Sizes the bubble to its two texts and lays the card under them. A list row's width is known
// from the list before the row's first layout (the row spans the list), so a new bubble wraps
// its text at the right width at once and the list can scroll straight to it.
class BubbleLayout : public engine::Component, public ui::LayoutController {
public:
    ui::RectTransform* card = nullptr;
    ChatPanel* panel = nullptr;
    float leftInset = 0.0f, rightInset = 0.0f;

    void FitSize(ui::RectTransform& self) override {
        const float width = TextWidth(self);
        // A title 26 high and a text 34 high give 16 + 26 + 2 + 34 = 78.
        self.sizeDelta.y = kPadY * 2.0f + panel->Title->PreferredHeight(width) + kGap +
                           panel->Text->PreferredHeight(width);
    }

    void ArrangeChildren(ui::RectTransform& self) override {
        card->Stretch({leftInset, 0.0f, rightInset, 0.0f});
        const float width = TextWidth(self);
        const float titleHeight = panel->Title->PreferredHeight(width);
        Row(ui::RectOf(*panel->Title), kPadY, titleHeight);
        Row(ui::RectOf(*panel->Text), kPadY + titleHeight + kGap,
            panel->Text->PreferredHeight(width));
    }

private:
    // Anchors at 0 and 1 make the row as wide as its parent plus sizeDelta.x, so the width can be
    // worked out from the parent; with other anchors the row's own rect counts. In a list 600 wide
    // a bubble gets 600 - 110 - 32 = 458. The floor of 1 keeps the width positive in a very narrow
    // list.
    float TextWidth(const ui::RectTransform& self) const {
        float row = self.rect().width();
        if (const engine::Transform* parent = self.transform().parent())
            if (auto* list = parent->gameObject().GetComponent<ui::RectTransform>();
                list && self.anchorMin.x == 0.0f && self.anchorMax.x == 1.0f)
                row = list->rect().width() + self.sizeDelta.x;
        return std::max(1.0f, row - leftInset - rightInset - kPadX * 2.0f);
    }

    void Row(ui::RectTransform& rect, float top, float height) const {
        rect.anchorMin = {0.0f, 1.0f};
        rect.anchorMax = {1.0f, 1.0f};
        rect.pivot = {0.5f, 1.0f};
        // The texts are siblings of the card, so the insets are applied to them here again. Since
        // the anchors span the row, sizeDelta.x is what is taken off its width, -142 for either
        // look. The pivot is central, so the player's text moves right by 110 / 2 = 55: in a row
        // of 600 it runs from 126 to 584, which is 16 inside the card on both sides.
        rect.sizeDelta = {-(leftInset + rightInset + kPadX * 2.0f), height};
        rect.anchoredPosition = {(leftInset - rightInset) * 0.5f, -top};
    }
};

engine::GameObject* BuildBubble(engine::GameObject* parent, const BubbleLook& look) {
    engine::GameObject& bubble = ui::CreateWidget(look.name, parent);
    ui::RectTransform& rect = ui::RectOf(bubble);
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.pivot = {0.5f, 1.0f};
    // The height of 60 only holds until FitSize writes the measured one.
    rect.sizeDelta = {0.0f, 60.0f};

    ui::Image& card = ui::CreatePanel(bubble, "Card", look.background);
    card.raycastTarget = false;
    auto& panel = bubble.AddComponent<ChatPanel>();
    panel.Title = &ui::CreateText(bubble, "Title", "", 22.0f, ui::TextAnchor::UpperLeft);
    panel.Title->color = look.title;
    panel.Text = &ui::CreateText(bubble, "Text", "", 28.0f, ui::TextAnchor::UpperLeft);
    panel.Text->color = look.text;

    auto& layout = bubble.AddComponent<BubbleLayout>();
    layout.card = &ui::RectOf(card);
    layout.panel = &panel;
    layout.leftInset = look.leftInset;
    layout.rightInset = look.rightInset;
    return &bubble;
}

} // namespace

void ChatPanel::RegisterMissing() {
    const std::pair<std::string_view, const BubbleLook*> templates[] = {{playerTemplate, &kPlayer},
                                                                        {ponyTemplate, &kPony}};
    // The builder outlives this loop and its array, so it copies the pointer; the look behind it
    // is a constant of this namespace and lasts as long as the program.
    for (const auto& [path, look] : templates)
        if (!engine::Resources::HasTemplate(path))
            engine::Resources::RegisterTemplate(
                std::string(path),
                [look = look](engine::GameObject* parent) { return BuildBubble(parent, *look); });
}
