/*
 * Checks which modal screen is on top and who gets the back key. Showing a screen puts it on a
 * shared stack, ordered by its canvas's sorting order and then by how lately it was shown; hiding
 * or destroying it takes it off. A back press is Escape as seen by Input in one frame, and the
 * first one entitled to it uses it up. The world may take it when no screen is up. The captured
 * pointer is tied in too, since a visible screen frees it.
 */
#include "engine/ui/ModalScreen.h"

#include "engine/input/DesktopInput.h"
#include "ui/UiFixture.h"

namespace {

using engine::Input;
using engine::Key;
using engine::ui::ModalScreen;

class ModalScreenTest : public UiTest {
protected:
    // A screen root under its own canvas, hidden until shown.
    ModalScreen& Screen(const char* name, int sortingOrder) {
        engine::ui::Canvas& canvas = engine::ui::CreateCanvas(name);
        canvas.sortingOrder = sortingOrder;
        GameObject& root = engine::ui::CreateWidget(name, &canvas.gameObject());
        // Hidden before it becomes a modal screen, so it does not count as up until a test shows
        // it.
        root.SetActive(false);
        return ModalScreen::On(root);
    }
    void Show(ModalScreen& screen, bool shown) { screen.gameObject().SetActive(shown); }
    // A tap of the back key, read in the frame after the one that saw the last tap let go.
    void PressBack() {
        RunFrames();
        keyboard_.KeyChanged(Key::Escape, true);
        // Let go before any frame has run: a tap shorter than a frame must still count as a press.
        keyboard_.KeyChanged(Key::Escape, false);
        RunFrames();
    }
    void SetUp() override {
        UiTest::SetUp();
        Input::AddDevice(&keyboard_);
    }

    engine::DesktopInput keyboard_;
};

TEST_F(ModalScreenTest, EachBackPressGoesToTheTopmostScreenOnlyThenToTheWorld) {
    ModalScreen& settings = Screen("Settings", 50);
    ModalScreen& box = Screen("Box", 100);
    EXPECT_EQ(settings.layer, 50) << "the layer comes from the screen's canvas";
    Show(box, true);
    Show(settings, true); // shown later, yet under the box
    EXPECT_TRUE(ModalScreen::AnyUp());
    EXPECT_TRUE(box.IsTopmost());

    PressBack();
    // A refusal must not use up the press, or the box could not take it two lines further on.
    EXPECT_FALSE(settings.TakeBackPress()) << "not the topmost";
    EXPECT_FALSE(ModalScreen::TakeWorldBackPress());
    EXPECT_TRUE(box.TakeBackPress());
    EXPECT_FALSE(box.TakeBackPress()) << "one press, one answer";
    Show(box, false);
    EXPECT_TRUE(settings.IsTopmost());
    // The settings screen is on top now, but the frame is still the same and its press has already
    // been answered.
    EXPECT_FALSE(settings.TakeBackPress()) << "the press that closed the box closes nothing else";

    RunFrames();
    EXPECT_FALSE(settings.TakeBackPress()) << "a press counts in the frame it arrived only";
    PressBack();
    EXPECT_TRUE(settings.TakeBackPress());
    Show(settings, false);
    // The press that closed the last screen must not reach the world as well in the same frame.
    EXPECT_FALSE(ModalScreen::TakeWorldBackPress());
    EXPECT_FALSE(ModalScreen::AnyUp());

    PressBack();
    EXPECT_TRUE(ModalScreen::TakeWorldBackPress());
    EXPECT_FALSE(ModalScreen::TakeWorldBackPress());
}

TEST_F(ModalScreenTest, OnEqualLayersTheLastShownIsOnTopAndAGoneScreenLeavesTheStack) {
    ModalScreen& menu = Screen("Menu", 60);
    ModalScreen& chat = Screen("Chat", 60);
    Show(chat, true);
    Show(menu, true);
    EXPECT_EQ(ModalScreen::Topmost(), &menu);
    // Hiding and showing again gives the chat a newer place, which decides between two layers of
    // 60.
    Show(chat, false);
    Show(chat, true);
    EXPECT_EQ(ModalScreen::Topmost(), &chat) << "shown again, it comes to the top";
    // Destroyed while still shown: it must leave the stack without being hidden first, or
    // Topmost() would point at a dead screen.
    engine::DestroyImmediate(&chat.gameObject());
    EXPECT_EQ(ModalScreen::Topmost(), &menu);
    Show(menu, false);
    EXPECT_EQ(ModalScreen::Topmost(), nullptr);
}

TEST_F(ModalScreenTest, AScreenFreesTheCapturedPointerAndKeepsItFree) {
    ModalScreen& box = Screen("Box", 100);
    // Captured before the box is shown, because capture is not allowed while a screen is up.
    keyboard_.SetPointerCaptured(true);
    Show(box, true);
    // The ban holds as soon as the box is shown, while the pointer itself is checked after the
    // next frame.
    EXPECT_FALSE(engine::DesktopInput::captureAllowed());
    RunFrames();
    EXPECT_FALSE(keyboard_.pointerCaptured());
    keyboard_.KeyChanged(Key::V, true);
    RunFrames();
    EXPECT_FALSE(Input::GetButtonDown("Fly")) << "the fly key is the world's";
    keyboard_.KeyChanged(Key::V, false);
    Show(box, false);
    EXPECT_TRUE(engine::DesktopInput::captureAllowed());
}

TEST_F(ModalScreenTest, TheEscapeThatFreesACapturedPointerIsNoBackPress) {
    ModalScreen& box = Screen("Box", 100);
    keyboard_.SetPointerCaptured(true);
    // The pointer is let go at the key event itself, before a frame runs, and this Escape is then
    // kept from Input for as long as it is held down.
    keyboard_.KeyChanged(Key::Escape, true);
    EXPECT_FALSE(keyboard_.pointerCaptured());
    RunFrames(2);
    EXPECT_FALSE(Input::GetKey(Key::Escape)) << "not even while it is held";
    EXPECT_FALSE(ModalScreen::TakeWorldBackPress());
    // The key must be released and a frame run before another press can count as new.
    keyboard_.KeyChanged(Key::Escape, false);
    RunFrames();
    Show(box, true);
    PressBack();
    EXPECT_TRUE(box.TakeBackPress()) << "the next Escape is the back key again";
}

} // namespace
