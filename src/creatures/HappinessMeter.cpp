/*
 * Assembles each meter from UI panels and wires them into an AIHappiness component on the same
 * object. Both builders make a host widget of width x height and pass it to Fill, which does the
 * layout they share, then adjust the result: the world canvas is deactivated, the on-screen meter
 * has goAboveCharacter cleared. The layout is computed from the constants and not from the host's
 * real size, so the host has to be given exactly that size.
 */
#include "creatures/HappinessMeter.h"

#include "creatures/AIHappiness.h"
#include "creatures/EmojiFaces.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"

#include <glm/glm.hpp>

namespace ui = engine::ui;

namespace HappinessMeter {
namespace {

constexpr glm::vec2 kLeft{0.0f, 0.5f};
constexpr glm::vec2 kRight{1.0f, 0.5f};
// 72 - 8 = 64, which leaves 4 units free above and below a vertically centred face.
constexpr float kFace = height - 8.0f;
constexpr float kTrackHeight = 30.0f;
constexpr float kHeart = 40.0f;

void Heart(engine::GameObject& meter) {
    ui::Image& heart = ui::CreatePanel(meter, "Heart", {1.0f, 1.0f, 1.0f, 1.0f}, false);
    heart.sprite = EmojiFaces::Heart();
    heart.raycastTarget = false;
    ui::RectOf(heart).Place(kLeft, {10.0f, 0.0f}, {kHeart, kHeart});
    // With the pivot on the left edge like the anchor, the offset is measured edge to edge: the
    // heart covers 10 to 50.
    ui::RectOf(heart).pivot = kLeft;
}

// Fills `meter` (a widget width x height) and returns its behaviour, on the same object.
AIHappiness& Fill(engine::GameObject& meter) {
    ui::Image& back = ui::CreatePanel(meter, "Back", {0.10f, 0.10f, 0.18f, 0.78f});
    back.raycastTarget = false;
    ui::RectOf(back).Stretch();
    Heart(meter);
    const float trackLeft = 18.0f + kHeart;
    // 300 - 58 - 64 - 18 = 160, so the track covers 58 to 218 and stays clear of the face, which
    // covers 230 to 294.
    const float trackWidth = width - trackLeft - kFace - 18.0f;
    ui::Image& track = ui::CreatePanel(meter, "Track", {0.28f, 0.24f, 0.32f, 1.0f}, false);
    track.raycastTarget = false;
    ui::RectOf(track).Place(kLeft, {trackLeft, 0.0f}, {trackWidth, kTrackHeight});
    ui::RectOf(track).pivot = kLeft;
    ui::Image& fill =
        ui::CreatePanel(track.gameObject(), "Fill", {0.98f, 0.45f, 0.62f, 1.0f}, false);
    fill.raycastTarget = false;
    fill.type = ui::Image::Type::Filled;
    fill.fillAmount = 0.0f;
    ui::RectOf(fill).Stretch({3.0f, 3.0f, 3.0f, 3.0f});

    auto& happiness = meter.AddComponent<AIHappiness>();
    happiness.fillBar = &fill;
    happiness.happinessMeter = &meter;
    int index = 0;
    for (const ui::Sprite& sprite : EmojiFaces::Sprites()) {
        // All five faces lie on the same spot, named Face1 to Face5. Their order in emojiFaces
        // follows Sprites(), from saddest to happiest.
        ui::Image& face = ui::CreatePanel(meter, "Face" + std::to_string(++index),
                                          {1.0f, 1.0f, 1.0f, 1.0f}, false);
        face.sprite = sprite;
        face.raycastTarget = false;
        ui::RectOf(face).Place(kRight, {-6.0f, 0.0f}, {kFace, kFace});
        ui::RectOf(face).pivot = kRight;
        happiness.emojiFaces.push_back(&face.gameObject());
    }
    // Comes last, when the bar and the faces have been handed over.
    happiness.SetHappiness(0.0f);
    return happiness;
}

} // namespace

AIHappiness& BuildFloating(engine::Scene& scene) {
    ui::Canvas& canvas =
        ui::CreateCanvas("Happiness Meter", scene, ui::Canvas::RenderMode::WorldSpace);
    canvas.worldSize = {width, height};
    canvas.worldUnitsPerCanvasUnit = worldScale;
    canvas.worldPixelsPerUnit = 4.0f;
    AIHappiness& happiness = Fill(canvas.gameObject());
    canvas.gameObject().SetActive(false);
    return happiness;
}

AIHappiness& BuildOnScreen(engine::GameObject& parent) {
    engine::GameObject& meter = ui::CreateWidget("Chat Meter", &parent);
    ui::RectOf(meter).sizeDelta = {width, height};
    AIHappiness& happiness = Fill(meter);
    happiness.goAboveCharacter = false;
    return happiness;
}

} // namespace HappinessMeter
