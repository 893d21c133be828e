#include "game/LoadingPanelView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/Loading.h"

using namespace engine::ui;

namespace {

// The main text is laid out from a fixed left edge, so it keeps its place while the full stops
// come and go; the edge centres the text with all three stops.
constexpr float kMainWidth = 5.0f * LoadingPanelView::mainFontSize + 80.0f;

} // namespace

void LoadingPanelView::Awake() {
    engine::GameObject& root = CreateWidget("Loading Canvas", &gameObject());
    canvas_ = &root.AddComponent<Canvas>();
    canvas_->sortingOrder = sortingOrder;
    SceneLook::Backdrop(root);
    main_ = SceneLook::CreateShadowedText(root, "Loading Text", "", mainFontSize, 5.0f);
    main_.text->alignment = main_.shadow->alignment = TextAnchor::MiddleLeft;
    main_.text->wrap = main_.shadow->wrap = false;
    main_.Place({0.5f, 0.5f}, {0.0f, 70.0f}, {kMainWidth, 130.0f});

    Image& band = CreatePanel(root, "Loading Sub Band", SceneLook::band);
    RectOf(band).Place({0.5f, 0.5f}, {0.0f, -60.0f}, {440.0f, 76.0f});
    band_ = &band.gameObject();
    sub_ = &CreateText(*band_, "Loading Sub Text", "", subFontSize);
    sub_->color = SceneLook::bandText;
    RectOf(*sub_).Stretch({12.0f, 4.0f, 12.0f, 4.0f});
}

void LoadingPanelView::LateUpdate() {
    if (!loading)
        return;
    main_.SetText(loading->LoadingText);
    sub_->text = loading->LoadingSubText;
    band_->SetActive(!loading->LoadingSubText.empty());
}
