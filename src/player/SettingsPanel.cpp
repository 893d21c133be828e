/*
 * Builds the settings canvas in code and wires it up. Each helper creates one group of widgets and
 * stores their pointers in the SettingsPanel being filled; Build then adds the components to the
 * canvas root, and Connect joins the two sides. Connect runs last because it uses pointers from
 * the earlier steps. Its listeners refer to the components and the panel object, not to the local
 * struct, so Build can return that struct by value, but the components must live as long as the
 * widgets can fire.
 */
#include "player/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/WidgetTheme.h"
#include "engine/ui/Widgets.h"
#include "player/DesktopHeadset.h"
#include "player/GraphicsToggle.h"
#include "player/RuXRManager.h"
#include "player/SettingsController.h"

#include <glm/glm.hpp>

namespace ui = engine::ui;
using engine::GameObject;

namespace {

constexpr glm::vec2 kPanelSize{900.0f, 600.0f};
constexpr glm::vec4 kBackdrop{0.03f, 0.06f, 0.14f, 0.5f};
constexpr glm::vec4 kCard{1.0f, 0.97f, 0.88f, 1.0f};
constexpr glm::vec4 kBand{0.30f, 0.62f, 0.94f, 1.0f};
constexpr glm::vec4 kInk{0.24f, 0.17f, 0.09f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kHudButton{1.0f, 1.0f, 1.0f, 0.85f};
constexpr glm::vec4 kHome{1.0f, 0.72f, 0.20f, 1.0f};
constexpr glm::vec4 kVr{0.62f, 0.42f, 0.92f, 1.0f};
constexpr glm::vec4 kClose{0.94f, 0.43f, 0.38f, 1.0f};
constexpr glm::vec4 kTimeMachine{0.36f, 0.30f, 0.78f, 1.0f};
constexpr glm::vec4 kParent{0.20f, 0.56f, 0.52f, 1.0f};
// Left edges of the row labels and of the choices, from the card's left side.
constexpr float kLabelX = 60.0f;
constexpr float kChoiceX = 330.0f;
// Columns start at 330, 510 and 690. A choice is 170 wide, which leaves 10 between neighbours and
// ends the third at 860 on the 900 wide card.
constexpr float kChoiceStep = 180.0f;

ui::Canvas& MakeCanvas(engine::Scene& scene) {
    ui::Canvas& canvas = ui::CreateCanvas("Settings Canvas", scene);
    canvas.sortingOrder = SettingsPanel::sortingOrder;
    return canvas;
}

ui::Button& ColouredButton(GameObject& parent, const char* name, const char* label,
                           glm::vec4 colour, glm::vec4 ink, float fontSize) {
    ui::Button& button = ui::CreateButton(parent, name, label);
    // The image and caption are looked up on the finished button, and a missing one is skipped, so
    // the caller gets its button either way.
    if (auto* background = button.gameObject().GetComponent<ui::Image>())
        background->color = colour;
    if (auto* caption = button.gameObject().GetComponentInChildren<ui::Text>()) {
        caption->color = ink;
        caption->fontSize = fontSize;
    }
    return button;
}

// Rows are measured down from the top of the card.
void RowLabel(GameObject& card, const char* text, float y) {
    // The same text is the widget's name and its caption.
    ui::Text& label = ui::CreateText(card, text, text, 34.0f, ui::TextAnchor::MiddleLeft);
    label.color = kInk;
    ui::RectOf(label).Place({0.0f, 1.0f}, {kLabelX, y}, {240.0f, 64.0f});
}

ui::Toggle& Choice(GameObject& card, const char* name, const char* label, ui::ToggleGroup& group,
                   float x, float y) {
    ui::Toggle& toggle = ui::CreateToggle(card, name, label, &group);
    ui::RectOf(toggle).Place({0.0f, 1.0f}, {x, y}, {170.0f, 64.0f});
    if (auto* caption = toggle.gameObject().GetComponentInChildren<ui::Text>())
        caption->color = kInk;
    return toggle;
}

// Returns the card, which the later rows and buttons are built on, while built.panel is the
// stretched backdrop around it. Opening and closing switch the backdrop, and the card follows as
// its child.
GameObject& Card(GameObject& root, SettingsPanel& built) {
    ui::Image& backdrop = ui::CreatePanel(root, "Settings Panel", kBackdrop, false);
    ui::RectOf(backdrop).Stretch();
    built.panel = &backdrop.gameObject();
    ui::Image& card = ui::CreatePanel(*built.panel, "Card", kCard);
    ui::RectOf(card).Place({0.5f, 0.5f}, {0.0f, 0.0f}, kPanelSize);
    ui::Image& band = ui::CreatePanel(card.gameObject(), "Title Band", kBand);
    // 900 less 36 gives a band 864 wide: centred, it keeps 18 free on each side, the same as above
    // it.
    ui::RectOf(band).Place({0.5f, 1.0f}, {0.0f, -18.0f}, {kPanelSize.x - 36.0f, 84.0f});
    ui::Text& title = ui::CreateText(band.gameObject(), "Title", "设置 Settings", 44.0f);
    title.color = kWhite;
    ui::RectOf(title).Stretch();
    built.timeMachineButton =
        &ColouredButton(band.gameObject(), "TimeMachine", "时光机", kTimeMachine, kWhite, 34.0f);
    // At 64 high in a band of 84, the centred button keeps 10 above and below. The offset is
    // negative because it is counted inwards from the right end; the parent button uses plus 12
    // from the left.
    ui::RectOf(*built.timeMachineButton).Place({1.0f, 0.5f}, {-12.0f, 0.0f}, {170.0f, 64.0f});
    built.parentButton =
        &ColouredButton(band.gameObject(), "Parent", "家长", kParent, kWhite, 34.0f);
    ui::RectOf(*built.parentButton).Place({0.0f, 0.5f}, {12.0f, 0.0f}, {150.0f, 64.0f});
    return card.gameObject();
}

void Choices(GameObject& card, SettingsPanel& built) {
    // Sound and quality need separate groups: in a shared one, picking a level would switch the
    // sound toggle off.
    auto& soundGroup = card.AddComponent<ui::ToggleGroup>();
    GameObject& qualityHolder = ui::CreateWidget("Quality Choices", &card);
    // Stretched over the card, the holder has the same top left corner, so the quality choices
    // line up with labels placed on the card itself.
    ui::RectOf(qualityHolder).Stretch();
    auto& qualityGroup = qualityHolder.AddComponent<ui::ToggleGroup>();
    RowLabel(card, "声音 Sound", -160.0f);
    built.soundOn = &Choice(card, "Sound On", "开 On", soundGroup, kChoiceX, -160.0f);
    built.soundOff =
        &Choice(card, "Sound Off", "关 Off", soundGroup, kChoiceX + kChoiceStep, -160.0f);
    // Rows are 90 apart and 64 high, so 26 stays free between them.
    RowLabel(card, "画质 Quality", -250.0f);
    built.low = &Choice(qualityHolder, "Low", "低 Low", qualityGroup, kChoiceX, -250.0f);
    built.medium =
        &Choice(qualityHolder, "Medium", "中 Mid", qualityGroup, kChoiceX + kChoiceStep, -250.0f);
    built.high = &Choice(qualityHolder, "High", "高 High", qualityGroup,
                         kChoiceX + 2.0f * kChoiceStep, -250.0f);
    RowLabel(card, "转动快慢 Look", -340.0f);
    built.sensitivity = &ui::CreateSlider(card, "Sensitivity");
    // The range is set before Build adds the controller whose Start puts the stored value on the
    // slider. The controller's default of 2.0 lies inside it.
    built.sensitivity->minValue = SettingsPanel::minSensitivity;
    built.sensitivity->maxValue = SettingsPanel::maxSensitivity;
    ui::RectOf(*built.sensitivity).Place({0.0f, 1.0f}, {kChoiceX, -340.0f}, {500.0f, 56.0f});
}

void Buttons(GameObject& card, SettingsPanel& built) {
    built.vrButton = &ColouredButton(card, "VR", "VR 眼镜", kVr, kWhite, 36.0f);
    // The three buttons are centred 250 apart and 220 wide, which leaves 30 between them and 90 at
    // either side of the card.
    ui::RectOf(*built.vrButton).Place({0.5f, 0.0f}, {-250.0f, 44.0f}, {220.0f, 92.0f});
    built.homeButton = &ColouredButton(card, "Home", "主页 Home", kHome, kInk, 36.0f);
    ui::RectOf(*built.homeButton).Place({0.5f, 0.0f}, {0.0f, 44.0f}, {220.0f, 92.0f});
    built.closeButton = &ColouredButton(card, "Close", "关闭 Close", kClose, kWhite, 36.0f);
    ui::RectOf(*built.closeButton).Place({0.5f, 0.0f}, {250.0f, 44.0f}, {220.0f, 92.0f});
}

// The HUD's corner: the settings button and the cycling quality button beside it.
void HudButtons(GameObject& root, SettingsPanel& built) {
    built.openButton = &ColouredButton(root, "Settings", "设置", kHudButton, kInk, 30.0f);
    ui::RectOf(*built.openButton).Place({1.0f, 1.0f}, {-24.0f, -24.0f}, {120.0f, 72.0f});
    GameObject& cycle = ui::CreateWidget("Graphics Toggle", &root);
    // The settings button covers 24 to 144 from the right edge, so starting at 160 leaves a gap of
    // 16.
    ui::RectOf(cycle).Place({1.0f, 1.0f}, {-160.0f, -24.0f}, {150.0f, 72.0f});
    auto& toggle = cycle.AddComponent<GraphicsToggle>();
    built.graphicsToggle = &toggle;
    const char* labels[] = {"画质 低", "画质 中", "画质 高"};
    // Pointers to the component's own fields, so the loop below fills GraphicsToggle directly.
    // Their order must match the labels: low, medium, high.
    GameObject** buttons[] = {&toggle.lowButton, &toggle.mediumButton, &toggle.highButton};
    for (int level = 0; level < 3; ++level) {
        ui::Button& button =
            ColouredButton(cycle, labels[level], labels[level], kHudButton, kInk, 28.0f);
        ui::RectOf(button).Stretch();
        *buttons[level] = &button.gameObject();
        // The three buttons lie on top of each other, so just one may be active. Level 1 is also
        // the initial value of SettingsController's quality.
        button.gameObject().SetActive(level == 1);
    }
}

void VrBanner(GameObject& root, SettingsPanel& built) {
    ui::Image& banner = ui::CreatePanel(root, "VR Message", kBackdrop);
    // The banner and its text ignore raycasts, so a tap on the strip reaches whatever is behind
    // it.
    banner.raycastTarget = false;
    ui::RectOf(banner).Place({0.5f, 1.0f}, {0.0f, -16.0f}, {420.0f, 56.0f});
    ui::Text& text = ui::CreateText(banner.gameObject(), "Text", "VR  (Esc 退出)", 30.0f);
    text.color = kWhite;
    text.raycastTarget = false;
    ui::RectOf(text).Stretch();
    built.vrMessage = &banner.gameObject();
    // RuXRManager::Update shows the banner once the mode is on and hides it again afterwards.
    built.vrMessage->SetActive(false);
}

void Connect(SettingsPanel& built, engine::Camera* gameCamera, std::function<void()> home) {
    SettingsController& settings = *built.settings;
    // SettingsController::Start reads the widgets through these fields, so they must be filled
    // before it runs; a null one is skipped there and would not show its stored value.
    settings.soundOn = built.soundOn;
    settings.soundOff = built.soundOff;
    settings.lowQuality = built.low;
    settings.mediumQuality = built.medium;
    settings.highQuality = built.high;
    settings.gameCamera = gameCamera;
    settings.settingsPanel = built.panel;
    settings.sensitivitySlider = built.sensitivity;
    // A toggle switched off by its group reports false; only the one switched on decides.
    built.soundOn->onValueChanged.AddListener([&settings](bool on) {
        // Going from On to Off, soundOn reports false and soundOff reports true. The tests let
        // just the second through, so ToggleSound, which also sends an advert request, runs once
        // for the change.
        if (on)
            settings.ToggleSound(true);
    });
    built.soundOff->onValueChanged.AddListener([&settings](bool on) {
        if (on)
            settings.ToggleSound(false);
    });
    // No test is needed for the quality toggles, since the three methods ignore false themselves.
    built.low->onValueChanged.AddListener([&settings](bool on) { settings.ToggleLow(on); });
    built.medium->onValueChanged.AddListener([&settings](bool on) { settings.ToggleMedium(on); });
    built.high->onValueChanged.AddListener([&settings](bool on) { settings.ToggleHigh(on); });
    // The new value in the argument is dropped, because SetSensitivity reads it from the slider
    // field set above.
    built.sensitivity->onValueChanged.AddListener(
        [&settings](float) { settings.SetSensitivity(); });

    GraphicsToggle& cycle = *built.graphicsToggle;
    cycle.lowToggle = built.low;
    cycle.mediumToggle = built.medium;
    cycle.highToggle = built.high;
    cycle.settingsController = &settings;
    // The button's ui::Button is used unchecked, so the object passed in must carry one, as those
    // made by HudButtons do.
    auto click = [&cycle](GameObject* button, void (GraphicsToggle::*action)()) {
        button->GetComponent<ui::Button>()->onClick.AddListener(
            [&cycle, action] { (cycle.*action)(); });
    };
    click(cycle.lowButton, &GraphicsToggle::ClickLow);
    click(cycle.mediumButton, &GraphicsToggle::ClickMedium);
    click(cycle.highButton, &GraphicsToggle::ClickHigh);

    // A copy of the pointer is captured, because built is a local of Build and is gone by the time
    // a button is clicked.
    GameObject* panel = built.panel;
    built.openButton->onClick.AddListener([panel] { panel->SetActive(true); });
    built.closeButton->onClick.AddListener([panel] { panel->SetActive(false); });
    built.homeButton->onClick.AddListener([home = std::move(home)] {
        // An empty home is allowed and makes the button do nothing; calling an empty std::function
        // would throw.
        if (home)
            home();
    });
    RuXRManager& xr = *built.xrManager;
    xr.vrMessage = built.vrMessage;
    built.vrButton->onClick.AddListener([&xr, panel] {
        // The panel closes first, so the countdown box comes up over the world and not over the
        // settings. It stays closed even when EnableVR returns early because another dialog is
        // showing.
        panel->SetActive(false);
        xr.EnableVR();
    });
}

} // namespace

SettingsPanel SettingsPanel::Build(engine::Scene& scene, engine::Camera* gameCamera,
                                   std::function<void()> home) {
    SettingsPanel built;
    built.canvas = &MakeCanvas(scene);
    GameObject& root = built.canvas->gameObject();
    HudButtons(root, built);
    VrBanner(root, built);
    GameObject& card = Card(root, built);
    Choices(card, built);
    Buttons(card, built);
    built.panel->SetActive(false);
    engine::ui::ModalScreen::On(*built.panel);
    // The components sit on the root and not on the panel, because they have work to do while the
    // panel is hidden, such as leaving the headset mode on a back press.
    built.settings = &root.AddComponent<SettingsController>();
    built.xrManager = &root.AddComponent<RuXRManager>();
    built.headset = &root.AddComponent<DesktopHeadset>();
    built.headset->camera = gameCamera;
    Connect(built, gameCamera, std::move(home));
    return built;
}
