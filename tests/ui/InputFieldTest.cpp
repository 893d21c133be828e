/*
 * Types into a chat field through EventSystem and checks its text, caret, focus and events. A tap
 * gives the field focus; after that TextInput, TextEditing and KeyDown reach it until the edit
 * ends by Return, by a tap elsewhere or by the field being switched off. Submitted and ended texts
 * are gathered in two lists by listeners set up in the fixture. The last test checks that focus
 * also keeps movement keys from the game.
 */
#include "UiFixture.h"
#include "engine/input/DesktopInput.h"

using namespace engine::ui;
using engine::Input;
using engine::Key;

namespace {

class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, as the field is made under its root().
        UiTest::SetUp();
        field_ = &CreateInputField(root(), "Chat", "说点什么…");
        RectOf(*field_).Place({0.5f, 0.0f}, {0.0f, 40.0f}, {600.0f, 72.0f});
        field_->onSubmit.AddListener([this](const std::string& s) { submitted_.push_back(s); });
        field_->onEndEdit.AddListener([this](const std::string& s) { ended_.push_back(s); });
    }
    void TearDown() override {
        // The engine outlives this fixture's journals; the field ends its edit at teardown.
        field_->onEndEdit.RemoveAllListeners();
        // The base comes last here, because the listeners must be taken off while the field still
        // exists.
        UiTest::TearDown();
    }
    // Focus comes from a whole tap, so the finger is also lifted and no press is left over for the
    // next event.
    void Focus() {
        EventSystem::PointerDown(0, CenterOf(*field_));
        EventSystem::PointerUp(0, CenterOf(*field_));
    }
    InputField* field_ = nullptr;
    std::vector<std::string> submitted_, ended_;
};

} // namespace

TEST_F(InputFieldTest, TheFocusQueryFollowsTapsOnAndOffTheField) {
    EXPECT_FALSE(EventSystem::IsTextEntryFocused());
    Focus();
    EXPECT_TRUE(EventSystem::IsTextEntryFocused());
    EXPECT_TRUE(EventSystem::TextInputRect().has_value());
    EventSystem::PointerDown(0, Window({5.0f, 700.0f})); // empty screen
    EventSystem::PointerUp(0, Window({5.0f, 700.0f}));
    EXPECT_FALSE(EventSystem::IsTextEntryFocused());
    EXPECT_EQ(ended_.size(), 1u);
    Focus();
    // Switching the object off ends the edit just as a tap elsewhere does, so the second entry
    // arrives in ended_.
    field_->gameObject().SetActive(false); // the chat screen closes while typing
    EXPECT_FALSE(EventSystem::IsTextEntryFocused());
    EXPECT_EQ(ended_.size(), 2u);
}

TEST_F(InputFieldTest, TypedTextGoesInAtTheCaret) {
    Focus();
    EventSystem::TextInput("hello");
    // Two steps left take the caret from 5 to 3, so the next character lands between the two l's.
    EventSystem::KeyDown(Key::Left);
    EventSystem::KeyDown(Key::Left);
    EventSystem::TextInput("你");
    EXPECT_EQ(field_->text(), "hel你lo");
    // Backspace takes away 你 as one character though it is three bytes long, giving "hello" again.
    // End then moves the caret to 5, and the second Backspace leaves "hell" with the caret at 4.
    EventSystem::KeyDown(Key::Backspace);
    EventSystem::KeyDown(Key::End);
    EventSystem::KeyDown(Key::Backspace);
    EXPECT_EQ(field_->text(), "hell");
    EXPECT_EQ(field_->caretPosition(), 4u);
    EventSystem::TextInput("\t\x7f!");
    EXPECT_EQ(field_->text(), "hell!") << "control characters are not typed";
    EXPECT_FALSE(field_->placeholder->enabled());
}

TEST_F(InputFieldTest, ImeCompositionShowsAtTheCaretUntilCommitted) {
    Focus();
    EventSystem::TextInput("hi ");
    // Text still being composed is drawn at the caret but kept out of text(), so code reading the
    // field sees no half-finished input.
    EventSystem::TextEditing("ni", 2);
    EXPECT_EQ(field_->text(), "hi ");
    EXPECT_EQ(field_->textComponent->text, "hi ni");
    EventSystem::KeyDown(Key::Backspace); // the IME's, not ours
    EXPECT_EQ(field_->text(), "hi ");
    // The composition is emptied before the finished text arrives, so "ni" does not stay on show
    // beside 你好.
    EventSystem::TextEditing("", 0);
    EventSystem::TextInput("你好");
    EXPECT_EQ(field_->text(), "hi 你好");
    EXPECT_EQ(field_->textComponent->text, "hi 你好");
    EXPECT_TRUE(field_->composition().empty());
}

TEST_F(InputFieldTest, ReturnSubmitsAndEndsTheEdit) {
    Focus();
    EventSystem::TextInput("Hello there");
    EventSystem::KeyDown(Key::Return);
    EXPECT_EQ(submitted_, std::vector<std::string>{"Hello there"});
    EXPECT_EQ(ended_, std::vector<std::string>{"Hello there"});
    EXPECT_FALSE(field_->isFocused());
    EventSystem::TextInput("more");
    EXPECT_EQ(field_->text(), "Hello there") << "an unfocused field takes no text";
    Focus(); // the next line
    // Taking focus again keeps the old text and puts the caret at its end, so the new character is
    // added to the line.
    EventSystem::TextInput("!");
    EXPECT_EQ(field_->text(), "Hello there!");
}

TEST_F(InputFieldTest, ALongLineSlidesLeftToKeepTheCaretInSight) {
    Focus();
    EventSystem::TextInput(std::string(100, 'a')); // 1500 units wide at 30 per letter pair
    // The caret's place is read from the text layout, so the layout has to be brought up to date
    // first.
    EventSystem::UpdateLayout();
    RectTransform& shown = RectOf(*field_->textComponent);
    // Measured from the text's left edge. The line must slide left by the caret's distance less
    // the visible width, which leaves the caret at the right edge: a caret at 1500 in a width of
    // 500 would need a shift of 1000.
    float caretX = field_->textComponent->CaretLocalPosition(100).x - shown.rect().min.x;
    EXPECT_FLOAT_EQ(-shown.anchoredPosition.x, caretX - shown.rect().width());
    EventSystem::KeyDown(Key::Home);
    EXPECT_FLOAT_EQ(shown.anchoredPosition.x, 0.0f);
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharactersNotBytes) {
    // Three characters of this text are nine bytes in UTF-8, so a limit on bytes would stop after
    // the first one. SetText is cut by the same limit as typing.
    field_->characterLimit = 3;
    Focus();
    EventSystem::TextInput("小飞龙宝宝");
    EXPECT_EQ(field_->text(), "小飞龙");
    field_->SetText("abcdef");
    EXPECT_EQ(field_->text(), "abc");
}

TEST_F(InputFieldTest, MovementKeysTypeInsteadOfMovingWhileTheFieldHasFocus) {
    engine::DesktopInput keyboard;
    Input::AddDevice(&keyboard);
    // W is never let go in this test, so the axis falls to 0 because of the focus and not because
    // of a release.
    keyboard.KeyChanged(Key::W, true);
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Focus();
    RunFrames();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(Input::GetKey(Key::W));
    keyboard.KeyChanged(Key::Escape, true);
    RunFrames();
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "the back key still works";
}
