/*
 * Turns input scripts written as text into events, then plays them through the engine and looks at
 * what the game would see. The parse tests need no engine: they check the order, the fields and
 * the error texts. The player tests hand a parsed script to ScriptedInput, attach it before the
 * first frame and step one frame at a time, since an event belongs to a numbered frame. The last
 * tests call the static press and type helpers directly on real widgets.
 */
#include "game/InputScript.h"

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"
#include "game/ScriptedInput.h"

using Kind = InputScriptEvent::Kind;

TEST(InputScriptParse, ReadsEveryCommandAndSortsByFrame) {
    std::string error;
    auto script = InputScript::Parse("# a comment line\n"
                                     "10 axis Horizontal -0.5   # trailing comment\n"
                                     "3 down Jump\n"
                                     "\n"
                                     "10 up Jump\n"
                                     "4 key Space down\n"
                                     "5 key F10 up\n"
                                     "3 press Play\n"
                                     "20 screenshot shot.png\n"
                                     "25 type ChatLine \"Hello  there 你好?\"\n"
                                     "26 type ChatLine \"\"\n"
                                     "30 quit\n",
                                     error);
    ASSERT_TRUE(script) << error;
    struct Expected {
        std::int64_t frame;
        Kind kind;
        std::string name;
    };
    // Sorted by frame, with events of the same frame left in script order: "3 press Play" is
    // written after "10 up Jump" but ends up second, behind "3 down Jump". Changing that order
    // would change what a script does within a frame.
    const std::vector<Expected> expected = {
        {3, Kind::ButtonDown, "Jump"},
        {3, Kind::Press, "Play"},
        {4, Kind::KeyDown, ""},
        {5, Kind::KeyUp, ""},
        {10, Kind::Axis, "Horizontal"},
        {10, Kind::ButtonUp, "Jump"},
        {20, Kind::Screenshot, "shot.png"},
        {25, Kind::Type, "ChatLine"},
        {26, Kind::Type, "ChatLine"},
        {30, Kind::Quit, ""},
    };
    ASSERT_EQ(script->events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script->events[i].frame, expected[i].frame) << i;
        EXPECT_EQ(script->events[i].kind, expected[i].kind) << i;
        // An empty name in the table means the name is not compared. Key events are checked
        // through their key below, and quit has no name to compare.
        if (!expected[i].name.empty()) {
            EXPECT_EQ(script->events[i].name, expected[i].name) << i;
        }
    }
    // These indices are places in the sorted table above, not lines of the script, so a new
    // command in the text shifts them.
    EXPECT_EQ(script->events[2].key, engine::Key::Space);
    EXPECT_EQ(script->events[3].key, engine::Key::F10);
    EXPECT_FLOAT_EQ(script->events[4].value, -0.5f);
    // Words are joined by one space, as a line of typing has them.
    EXPECT_EQ(script->events[7].text, "Hello there 你好?");
    EXPECT_EQ(script->events[8].text, "") << "an empty line can be sent too";
    EXPECT_TRUE(script->PressesAnything());
}

TEST(InputScriptParse, NamesTheLineOfAMistake) {
    // Each pair holds a script and a piece of the error it must give. Frame 0 is refused, so
    // frames count from 1. The third script is right on its first line, which shows that the
    // number names the faulty line and not just the start.
    const std::pair<const char*, const char*> cases[] = {
        {"x down Jump", "line 1"},
        {"0 down Jump", "line 1"},
        {"1 down Jump\n2 axis Horizontal", "line 2"},
        {"1 axis Horizontal fast", "line 1"},
        {"1 key Banana down", "no key named Banana"},
        {"1 key W sideways", "line 1"},
        {"1 dance", "unknown command dance"},
        {"1 quit now", "line 1"},
        {"1 press", "line 1"},
        {"1 type ChatLine", "type needs a field name and the text"},
    };
    for (const auto& [text, problem] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        EXPECT_NE(error.find(problem), std::string::npos) << text << " -> " << error;
    }
}

class ScriptedInputTest : public EngineTest {};

TEST_F(ScriptedInputTest, HeldInputReachesTheGameFromItsFrameOn) {
    std::string error;
    auto script = InputScript::Parse("2 axis Vertical 1\n2 down Jump\n2 key W down\n"
                                     "4 up Jump\n4 axis Vertical 0\n4 key W up\n6 quit\n",
                                     error);
    ASSERT_TRUE(script) << error;
    ScriptedInput player(std::move(*script));
    int quits = 0;
    // Attached before any frame has run, so the first RunFrames(1) is the script's frame 1, which
    // has no events. The callback stands in for leaving the program and just counts.
    player.Attach(engine_, [&quits] { ++quits; });
    RunFrames(1);
    EXPECT_FALSE(engine::Input::GetButton("Jump"));
    RunFrames(1);
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
    EXPECT_TRUE(engine::Input::GetButtonDown("Jump"));
    EXPECT_TRUE(engine::Input::GetKeyDown(engine::Key::W));
    RunFrames(1);
    // Frame 3 has no event of its own: the button stays held from frame 2, while the "down" edge
    // has lasted a single frame.
    EXPECT_TRUE(engine::Input::GetButton("Jump"));
    EXPECT_FALSE(engine::Input::GetButtonDown("Jump"));
    RunFrames(1);
    EXPECT_TRUE(engine::Input::GetButtonUp("Jump"));
    EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::W));
    RunFrames(1);
    // Five frames have run and quit is set for frame 6, so the callback must not have been called
    // yet.
    EXPECT_EQ(quits, 0);
    RunFrames(1);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(player.finished());
}

TEST_F(ScriptedInputTest, PressRunsTheNamedButtonsActionsOnlyWhileItIsInteractable) {
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    auto& button = engine::ui::CreateButton(canvas.gameObject(), "Play", "开始游戏");
    int presses = 0;
    button.onClick.AddListener([&presses] { ++presses; });
    RunFrames(1);
    EXPECT_TRUE(ScriptedInput::PressObject("Play"));
    EXPECT_FALSE(ScriptedInput::PressObject("Nothing Here"));
    // The button still exists and keeps its listener, but an inactive object must not be pressed.
    // The count stays at 1 from the first press.
    button.gameObject().SetActive(false);
    EXPECT_FALSE(ScriptedInput::PressObject("Play"));
    EXPECT_EQ(presses, 1);
}

TEST_F(ScriptedInputTest, TypeGivesTheFieldTheKeyboardTypesAndSubmits) {
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    auto& field = engine::ui::CreateInputField(canvas.gameObject(), "ChatLine", "");
    std::vector<std::string> submitted;
    field.onSubmit.AddListener(
        [&submitted](const std::string& text) { submitted.push_back(text); });
    RunFrames(1);
    EXPECT_TRUE(ScriptedInput::TypeInto("ChatLine", "你好 pony"));
    // No frame runs between the call and this check: typing and submitting are both done by the
    // time TypeInto returns.
    EXPECT_EQ(submitted, (std::vector<std::string>{"你好 pony"}));
    EXPECT_FALSE(ScriptedInput::TypeInto("Play", "x")) << "no field of that name";
    field.gameObject().SetActive(false);
    EXPECT_FALSE(ScriptedInput::TypeInto("ChatLine", "x")) << "a hidden field takes no typing";
    EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(ScriptedInputTest, PressTapsTogglesAndPicksTheShownOneOfTwoOfTheSameName) {
    auto& canvas = engine::ui::CreateCanvas("Canvas");
    // The hidden toggle is made first and is switched off through its parent, not by itself. A
    // search that took the first match, or looked just at the toggle's own active flag, would pick
    // the wrong one.
    engine::GameObject& hidden = engine::ui::CreateWidget("Hidden Page", &canvas.gameObject());
    auto& hiddenToggle = engine::ui::CreateToggle(hidden, "Slot1", "1");
    hidden.SetActive(false);
    auto& shown = engine::ui::CreateToggle(canvas.gameObject(), "Slot1", "1");
    std::vector<bool> changes;
    shown.onValueChanged.AddListener([&changes](bool on) { changes.push_back(on); });
    RunFrames(1);
    EXPECT_TRUE(ScriptedInput::PressObject("Slot1"));
    EXPECT_TRUE(shown.isOn());
    EXPECT_FALSE(hiddenToggle.isOn());
    EXPECT_TRUE(ScriptedInput::PressObject("Slot1")); // a second tap switches it off again
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}
