/*
 * Shows a world's restore points as a scrolling list and hands the chosen one to the restore
 * callback. Build makes the widgets once and leaves the panel hidden; Open reads the points, has
 * Fill rebuild the rows, then shows the panel. A row's button leads to Confirm, which asks through
 * RuMessageBox, and only a YES closes the screen and calls restore. Buttons know their point by
 * its index in points_, so the list and the rows must be replaced together, as Open does.
 */
#include "game/TimeMachineScreen.h"

#include "engine/core/FileTree.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Widgets.h"
#include "game/RestoreTimeWords.h"
#include "game/RuMessageBox.h"
#include "persistence/WorldRestore.h"

#include <fmt/format.h>

namespace ui = engine::ui;
using engine::GameObject;

namespace {

constexpr glm::vec2 kCardSize{1000.0f, 640.0f};
constexpr glm::vec4 kBackdrop{0.03f, 0.06f, 0.14f, 0.6f};
constexpr glm::vec4 kCard{1.0f, 0.97f, 0.88f, 1.0f};
constexpr glm::vec4 kBand{0.36f, 0.30f, 0.78f, 1.0f};
constexpr glm::vec4 kRow{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kNoPicture{0.78f, 0.84f, 0.90f, 1.0f};
constexpr glm::vec4 kInk{0.24f, 0.17f, 0.09f, 1.0f};
constexpr glm::vec4 kSoftInk{0.45f, 0.38f, 0.30f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRestore{0.30f, 0.70f, 0.36f, 1.0f};
constexpr glm::vec4 kClose{0.94f, 0.43f, 0.38f, 1.0f};
constexpr float kRowHeight = 132.0f;
constexpr glm::vec2 kPictureSize{200.0f, 112.5f};

ui::Button& ColouredButton(GameObject& parent, const std::string& name, const char* label,
                           glm::vec4 colour, float fontSize) {
    ui::Button& button = ui::CreateButton(parent, name, label);
    // Both parts are looked up and may be absent; the button is then returned with that part's
    // default look.
    if (auto* background = button.gameObject().GetComponent<ui::Image>())
        background->color = colour;
    if (auto* caption = button.gameObject().GetComponentInChildren<ui::Text>()) {
        caption->color = kWhite;
        caption->fontSize = fontSize;
    }
    return button;
}

// Returns null for a missing, unreadable or damaged picture, and Picture then draws a placeholder.
// Only damage is logged, since a point may simply have no picture.
std::shared_ptr<engine::Texture2D> LoadPicture(const RestorePoint& point) {
    std::vector<std::byte> bytes;
    if (!engine::tree::IsPlainFile(point.Picture()) ||
        !engine::tree::ReadFile(point.Picture(), bytes))
        return nullptr;
    // The span is a view of bytes, not a copy, so the buffer has to stay alive and unchanged while
    // decoding.
    auto image = engine::DecodePng(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!image) {
        engine::log::Warning("restore", "the picture of the point {} is damaged; shown without",
                             point.id);
        return nullptr;
    }
    auto texture = std::make_shared<engine::Texture2D>(std::move(*image));
    texture->filter = engine::TextureFilter::Linear;
    texture->wrap = engine::TextureWrap::Clamp;
    return texture;
}

void Picture(GameObject& row, const RestorePoint& point) {
    // Centres the picture in the row's height: (132 - 112.5) / 2 = 9.75 units down, negative
    // because y grows upwards from the top-left anchor.
    const glm::vec2 at{16.0f, -(kRowHeight - kPictureSize.y) / 2.0f};
    if (auto texture = LoadPicture(point)) {
        GameObject& holder = ui::CreateWidget("Picture", &row);
        auto& picture = holder.AddComponent<ui::RawImage>();
        picture.texture = std::move(texture);
        // The picture takes no pointer events, so they fall through to the row behind it.
        picture.raycastTarget = false;
        ui::RectOf(holder).Place({0.0f, 1.0f}, at, kPictureSize);
        return;
    }
    // The placeholder has the same place and size as a real picture, so the row's texts line up
    // either way.
    ui::Image& blank = ui::CreatePanel(row, "No Picture", kNoPicture);
    blank.raycastTarget = false;
    ui::RectOf(blank).Place({0.0f, 1.0f}, at, kPictureSize);
    ui::Text& text = ui::CreateText(blank.gameObject(), "Text", "没有图片", 26.0f);
    text.color = kSoftInk;
    text.raycastTarget = false;
    ui::RectOf(text).Stretch();
}

} // namespace

void TimeMachineScreen::Open() {
    // Read from disk on each opening, so points made since the last one appear. worldName must be
    // set by now.
    points_ = RestorePoints(engine::Paths::DataFolder(), worldName).List();
    Fill();
    panel->SetActive(true);
    engine::log::Info("restore", "time machine open: {} restore points", points_.size());
}

void TimeMachineScreen::Close() {
    // Only hides the panel; points_ and the rows stay as they are until the next Open.
    panel->SetActive(false);
}

bool TimeMachineScreen::IsOpen() const {
    // The panel is null until Build has set it, and that counts as closed.
    return panel && panel->activeSelf();
}

void TimeMachineScreen::Fill() {
    GameObject& content = list->content->gameObject();
    // At once, so that the new rows' names are the only ones a script finds.
    std::vector<GameObject*> old;
    // The rows are gathered first because destroying one changes the children being walked.
    for (const auto& row : content.children())
        old.push_back(row.get());
    for (GameObject* row : old)
        engine::DestroyImmediate(row);
    // Taken once, so every row's age is measured from the same moment.
    const std::int64_t now = WorldRestore::Now();
    for (std::size_t i = 0; i < points_.size(); ++i)
        AddRow(i, now);
    emptyText->gameObject().SetActive(points_.empty());
    list->ScrollToTop();
}

void TimeMachineScreen::AddRow(std::size_t index, std::int64_t now) {
    const RestorePoint& point = points_[index];
    GameObject& content = list->content->gameObject();
    // Names count from 1: index 0 gives "Point 1" and the button "Restore1", the name a script's
    // press event has to use.
    ui::Image& row = ui::CreatePanel(content, fmt::format("Point {}", index + 1), kRow);
    ui::RectOf(row).sizeDelta = {0.0f, kRowHeight};
    Picture(row.gameObject(), point);
    ui::Text& when =
        ui::CreateText(row.gameObject(), "When", RestoreTimeWords::Describe(point.time, now), 42.0f,
                       ui::TextAnchor::MiddleLeft);
    when.color = kInk;
    when.raycastTarget = false;
    // The picture ends at 16 + 200 = 216, so x = 240 leaves a gap of 24. This line ends 14 + 64 =
    // 78 units down, exactly where the detail line starts.
    ui::RectOf(when).Place({0.0f, 1.0f}, {240.0f, -14.0f}, {440.0f, 64.0f});
    // Labelling index 0 as the newest relies on List returning the points newest first.
    const std::string detail =
        index == 0 ? "最新 newest" : fmt::format("{} 个文件 files", point.fileCount);
    ui::Text& small =
        ui::CreateText(row.gameObject(), "Detail", detail, 26.0f, ui::TextAnchor::MiddleLeft);
    small.color = kSoftInk;
    small.raycastTarget = false;
    ui::RectOf(small).Place({0.0f, 1.0f}, {240.0f, -78.0f}, {440.0f, 40.0f});
    ui::Button& button = ColouredButton(row.gameObject(), fmt::format("Restore{}", index + 1),
                                        "恢复", kRestore, 40.0f);
    ui::RectOf(button).Place({1.0f, 0.5f}, {-24.0f, 0.0f}, {180.0f, 84.0f});
    // The index is captured by value, as the parameter is gone by the time of the click.
    button.onClick.AddListener([this, index] { Confirm(index); });
}

void TimeMachineScreen::Confirm(std::size_t index) {
    if (index >= points_.size())
        return;
    // A copy, not a reference: the answer comes in a later frame, and points_ may have been
    // replaced by then.
    const RestorePoint point = points_[index];
    // Worded anew from the current time, so it can differ from the row's text if the list has been
    // open for a while.
    const std::string when = RestoreTimeWords::Describe(point.time, WorldRestore::Now());
    engine::log::Info("restore", "asked to restore the point {} ({})", point.id, when);
    // Show only queues the question and returns. The handler holds the screen weakly because the
    // screen may be destroyed before the player answers.
    RuMessageBox::Show("时光机", "回到" + when + "的世界吗？\n现在的世界也会留下一个恢复点。",
                       RuMsgBoxType::YES_NO,
                       [weak = engine::Weak<TimeMachineScreen>(this), point](RuMsgBoxResponse r) {
                           // A NO and a vanished screen end the same way; the log line needs only
                           // the captured point.
                           if (!weak || r != RuMsgBoxResponse::YES) {
                               engine::log::Info("restore", "restore of {} not wanted", point.id);
                               return;
                           }
                           // Closed first, so the panel is already hidden when restore runs.
                           // Without a restore callback, a YES just closes the screen.
                           weak->Close();
                           if (weak->restore)
                               weak->restore(point);
                       });
}

// IsOpen is tested first: it guards the use of panel, and it keeps a hidden screen from taking the
// back press.
void TimeMachineScreen::Update() {
    // The yes/no box sits above this screen, so it takes the back press while it is up.
    if (IsOpen() && engine::ui::ModalScreen::On(*panel).TakeBackPress())
        Close();
}

TimeMachineScreen& TimeMachineScreen::Build(engine::Scene& scene) {
    ui::Canvas& canvas = ui::CreateCanvas("Time Machine Canvas", scene);
    canvas.sortingOrder = sortingOrder;
    GameObject& root = canvas.gameObject();
    auto& screen = root.AddComponent<TimeMachineScreen>();
    ui::Image& backdrop = ui::CreatePanel(root, "Time Machine", kBackdrop, false);
    ui::RectOf(backdrop).Stretch();
    // The panel is the backdrop, not the root that carries this component, so hiding it leaves the
    // component's own object active.
    screen.panel = &backdrop.gameObject();
    ui::Image& card = ui::CreatePanel(*screen.panel, "Card", kCard);
    ui::RectOf(card).Place({0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
    ui::Image& band = ui::CreatePanel(card.gameObject(), "Title Band", kBand);
    // The width is 1000 - 36 = 964, which leaves 18 units free on each side, the same as above the
    // band.
    ui::RectOf(band).Place({0.5f, 1.0f}, {0.0f, -18.0f}, {kCardSize.x - 36.0f, 84.0f});
    ui::Text& title = ui::CreateText(band.gameObject(), "Title", "时光机 Time machine", 44.0f);
    title.color = kWhite;
    ui::RectOf(title).Stretch();
    screen.closeButton =
        &ColouredButton(band.gameObject(), "TimeMachineClose", "关闭", kClose, 34.0f);
    ui::RectOf(*screen.closeButton).Place({1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 64.0f});
    screen.closeButton->onClick.AddListener([&screen] { screen.Close(); });
    screen.list = &ui::CreateScrollView(card.gameObject(), "Points");
    // The inset of 120 clears the title band, which ends 18 + 84 = 102 units below the card's top.
    ui::RectOf(*screen.list).Stretch({24.0f, 24.0f, 24.0f, 120.0f});
    screen.emptyText =
        &ui::CreateText(card.gameObject(), "Empty", "还没有恢复点：玩一会儿就有了", 36.0f);
    screen.emptyText->color = kSoftInk;
    // Covers the same area as the list; Fill shows this text only when there are no points.
    ui::RectOf(*screen.emptyText).Stretch({24.0f, 24.0f, 24.0f, 120.0f});
    screen.panel->SetActive(false);
    // Over the world, the settings screen and below the yes/no box: the mouse is free and the
    // back key closes the topmost of them.
    engine::ui::ModalScreen::On(*screen.panel);
    // The caller still has to set worldName before Open, and restore before a YES can have any
    // effect beyond closing.
    return screen;
}
