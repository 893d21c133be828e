/*
 * Checks both ways between the window and the game: SDL focus events pushed into the queue have to
 * arrive at DetectFocus through the window's callback and the engine, and the game's sleep setting
 * has to reach SDL's screen saver. In both tests PumpEvents is the step that carries the change
 * across.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "game/DetectFocus.h"
#include "platform/Display.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace {

// Aims the event at the window whose GL context is current, so a display must be open first.
void PushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

} // namespace

TEST(WindowFocus, TheWindowsFocusEventsReachTheGame) {
    engine::Engine engine;
    auto display = platform::Display::Open({"focus", 64, 64, true, false});
    ASSERT_NE(display, nullptr) << "no offscreen window";
    // The callback holds the engine by reference, which works because the engine is declared first
    // and outlives the display.
    display->window().onFocusChanged = [&engine](bool focused) {
        engine.SetFocused(focused);
    };
    engine::GameObject::Create("Focus")->AddComponent<DetectFocus>();
    engine.Frame(0.02f);

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    display->window().PumpEvents();
    EXPECT_FALSE(DetectFocus::focused);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    display->window().PumpEvents();
    EXPECT_TRUE(DetectFocus::focused);
}

TEST(WindowFocus, NeverSleepTurnsTheScreenSaverOff) {
    auto display = platform::Display::Open({"sleep", 64, 64, true, false});
    ASSERT_NE(display, nullptr) << "no offscreen window";
    engine::Screen::sleepTimeout = engine::SleepTimeout::SystemSetting;
    display->window().PumpEvents();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    engine::Screen::sleepTimeout = engine::SleepTimeout::NeverSleep;
    display->window().PumpEvents();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    // Put back because the setting is global.
    engine::Screen::sleepTimeout = engine::SleepTimeout::SystemSetting;
}
