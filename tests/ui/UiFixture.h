#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Widgets.h"

#include <gtest/gtest.h>

// Latin letters half as wide as they are tall, Chinese characters square, spaces a quarter.
class FakeFont : public engine::ui::Font {
public:
    engine::ui::GlyphInfo Glyph(char32_t c, int pixelSize) override {
        engine::ui::GlyphInfo glyph;
        glyph.found = true;
        glyph.visible = c != U' ';
        float size = static_cast<float>(pixelSize);
        glyph.advance = c == U' ' ? size * 0.25f : engine::ui::IsCjk(c) ? size : size * 0.5f;
        glyph.size = {glyph.advance, size};
        glyph.bearing = {0.0f, size};
        return glyph;
    }
    float LineHeight(int pixelSize) const override { return static_cast<float>(pixelSize) * 1.25f; }
    float Ascender(int pixelSize) const override { return static_cast<float>(pixelSize); }
};

// A fresh engine, input and event system per test, a 1280 x 720 screen and a screen canvas.
using engine::GameObject;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::ui::EventSystem::SetScreenSize({1280.0f, 720.0f});
        engine::ui::Font::SetDefault(&font_);
        canvas_ = &engine::ui::CreateCanvas("Canvas");
    }
    void TearDown() override {
        engine::ui::Font::SetDefault(nullptr);
        engine::ui::EventSystem::Reset();
        engine::Input::Reset();
    }
    void RunFrames(int count = 1) {
        for (int i = 0; i < count; ++i)
            engine_.Frame(0.02f);
    }
    // Window coordinates (y down) of a canvas point (y up) at the current screen size.
    glm::vec2 Window(glm::vec2 canvasPoint) const {
        engine::ui::EventSystem::UpdateLayout();
        glm::vec2 pixels = canvasPoint * canvas_->scaleFactor();
        return {pixels.x, engine::ui::EventSystem::screenSize().y - pixels.y};
    }
    glm::vec2 CenterOf(const engine::Component& widget) const {
        engine::ui::EventSystem::UpdateLayout();
        auto corners = engine::ui::RectOf(widget).CanvasCorners();
        return Window((corners[0] + corners[2]) * 0.5f);
    }
    engine::GameObject& root() const { return canvas_->gameObject(); }

    FakeFont font_;
    engine::Engine engine_;
    engine::ui::Canvas* canvas_ = nullptr;
};
