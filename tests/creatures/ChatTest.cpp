/*
 * Tests the chat with a creature, from the choice of a reply up to the open screen, the meters and
 * the pony's behaviour. The plain tests call the reply, word-list and face-index functions
 * directly, with fixed draws where chance matters. The ChatTest ones put a dragon or a pony into
 * the world, act through buttons or direct calls, and read back bubbles, happiness, names,
 * positions and the log. Frames have to run after a creature is added before the game manager
 * takes it as its target, so most of these tests run two before they open the chat or use the
 * panel.
 */
#include "creatures/ChatFixture.h"
#include "creatures/ChatPanel.h"
#include "creatures/ChatReplies.h"
#include "creatures/PonyReplies.h"
#include "creatures/RefusedWords.h"
#include "engine/animation/Animator.h"
#include "engine/input/DesktopInput.h"
#include "engine/input/TouchButton.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ModalScreen.h"
#include "persistence/Serialization.h"
#include "world/BlockAir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Type = Creature::CreatureType;

// Every entry index 0; the 0-99 draw as given.
ChatReplies::Draw Draws(int chance) {
    // Only the upper bound tells the two kinds of draw apart, so a list drawn from with an upper
    // bound of 100 would get the chance value as its index.
    return [chance](int min, int max) {
        return max == 100 ? chance : min;
    };
}

// The order of the rules decides the reply. A matching row wins over the swear list, the question
// mark counts only when neither applies, and a line that meets no rule gets a random reply.
TEST(ChatReplies, TheFirstMatchingRowThenTheSwearListThenAQuestionThenChance) {
    const std::string positive(PonyReplies::PositiveReplies[0]);
    const std::string negative(PonyReplies::NegativeReplies[0]);
    const std::string random(PonyReplies::RandomReplies[0]);
    const struct {
        const char* line;
        // The draw matters for a question that no row matches: 69 is the last value with a
        // positive reply and 70 the first with a negative one, so 70 draws in 100 are positive.
        int chance;
        std::string reply;
    } cases[] = {
        {"Hello there", 0, "*Roars in greeting*"},
        {"Sushi time", 0, "*Roars in greeting*"}, // through the "hi " inside it
        {"Hi friend", 0, "*Roars in greeting*"},  // row 9 before row 18
        {"You are a bastard", 0, std::string(ChatReplies::swearReply)},
        {"I hate you", 0, "Steps away nervously..."},
        {"What?", 69, positive},
        {"What?", 70, negative},
        {"Nice weather", 0, random},
        {"I LOVE my friend", 0, "*Loves you platonically*"}, // lower-cased; row 4 first
        {"Friendship?", 0, "It is magic."},
        {"friendship", 0, "Licks you on your cheek!"}, // row 8 needs the question mark
        {"你好，小马！", 0, random},
        {"Old MacDonald had a farm", 0, "*Sings along: E-I-E-I-O! Then eats all the farm's hay.*"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatReplies::Choose(c.line, Draws(c.chance)), c.reply) << c.line;
}

TEST(ChatReplies, LowerCasingChangesOnlyAsciiLetters) {
    // Chinese, an accented letter and an emoji keep every byte.
    EXPECT_EQ(ChatReplies::LowerAscii("小火花 HELLO Ärger 🐉"), "小火花 hello Ärger 🐉");
    // The small ä stays while the letters after it are raised. In UTF-8 each byte of a character
    // beyond ASCII is 0x80 or above, so a change limited to ASCII letters cannot break one.
    EXPECT_EQ(ChatReplies::UpperAscii("小火花 sparky ärger"), "小火花 SPARKY äRGER");
}

TEST(PonyReplies, TheListsRepeatAsTheGameExpects) {
    // Counts the entries of the first list that also occur in the second. The order of the
    // arguments matters: a repeat in the first list counts again, a repeat in the second does not.
    auto shared = [](const auto& a, const auto& b) {
        return std::count_if(a.begin(), a.end(), [&b](std::string_view text) {
            return std::find(b.begin(), b.end(), text) != b.end();
        });
    };
    const auto& negative = PonyReplies::NegativeReplies;
    // Counts entries, not texts: each of the four copies finds four of itself and adds one. A
    // second text repeated four times would make it 8.
    int fourTimes = 0;
    for (std::string_view text : negative)
        fourTimes += std::count(negative.begin(), negative.end(), text) == 4 ? 1 : 0;
    EXPECT_EQ(fourTimes, 4) << "one text, four times";
    EXPECT_EQ(shared(PonyReplies::PositiveReplies, negative), 1);
    EXPECT_EQ(shared(PonyReplies::RandomReplies, negative), 1);
    for (const auto* list : {&PonyReplies::PositiveReplies, &PonyReplies::RandomReplies})
        EXPECT_TRUE(
            std::none_of(list->begin(), list->end(), [](std::string_view t) { return t.empty(); }));
}

TEST(RefusedWords, EntriesAreCleanedAndHarmlessNamesPass) {
    // Windows line ends, blank lines and a last word without a line end are all in this one input.
    // A carriage return left on a word would keep it from matching inside a name.
    EXPECT_EQ(RefusedWords::Parse("Fuck\r\n\n\r\nBITCH\n混蛋"),
              (std::vector<std::string>{"fuck", "bitch", "混蛋"}))
        << "no empty entry, no carriage return, lower case";
    // The list has to be registered before it is loaded, as the next line dereferences the result
    // without a check.
    RefusedWords::RegisterMissing();
    const std::vector<std::string> words = RefusedWords::Parse(*RefusedWords::Load());
    // A name is refused when a listed word stands anywhere inside it, after lower-casing. The
    // words are already lower case from Parse, so only the name needs it here.
    auto refused = [&words](std::string_view name) {
        const std::string lowered = ChatReplies::LowerAscii(name);
        return std::any_of(words.begin(), words.end(), [&lowered](const std::string& w) {
            return lowered.find(w) != std::string::npos;
        });
    };
    // Matching inside names makes short entries risky: "ass" in the list would refuse Grass,
    // Classic and Assassin. These names fail the test when such an entry is added.
    for (const char* harmless :
         {"Grass",    "Sussex",    "Peacock",  "Cocktail", "Scunthorpe",  "Dickens", "Assassin",
          "Pussycat", "Therapist", "Analyst",  "Shiitake", "Hello Kitty", "Classic", "Button",
          "小火花",   "小栗子",    "妈妈的龙", "生日快乐", "蛋糕",        "小马宝莉"})
        EXPECT_FALSE(refused(harmless)) << harmless;
    for (const char* unsuitable : {"BullShit", "fucker", "傻逼龙", "王八蛋"})
        EXPECT_TRUE(refused(unsuitable)) << unsuitable;
}

TEST_F(ChatTest, ALineRaisesHappinessAndTheAnswerComesASecondLaterUnderTheName) {
    RuDragonController& dragon = AddDragon({0.0f, DragonStanding(kLandSurface), 12.0f});
    RunFrames(2);
    ASSERT_EQ(game->GetTargetPony(), &dragon);
    panel.chat->Press();
    ASSERT_TRUE(chat->IsOpen());

    chat->ChatReceived("");
    EXPECT_TRUE(Bubbles().empty()) << "an empty line does nothing";
    EXPECT_EQ(dragon.creature->Happiness(), 0.0f);

    screen.line->SetText("Hello there");
    screen.send->Press();
    EXPECT_EQ(screen.line->text(), "") << "the field is cleared";
    ASSERT_EQ(Bubbles().size(), 1u);
    EXPECT_EQ(Bubbles()[0], std::make_pair(std::string("USER"), std::string("Hello there")));
    EXPECT_FLOAT_EQ(dragon.creature->Happiness(), 0.05f);
    // 45 frames, then 10 more: the checks at 0.9 s and 1.1 s lie on either side of the one second
    // the answer takes.
    RunSeconds(0.9f);
    EXPECT_EQ(Bubbles().size(), 1u) << "not yet";
    RunSeconds(0.2f);
    ASSERT_EQ(Bubbles().size(), 2u);
    EXPECT_EQ(Bubbles()[1].first, *dragon.creature->CreatureName) << "Chinese has no case";
    EXPECT_EQ(Bubbles()[1].second, "*Roars in greeting*");
    EXPECT_NE(Log().find("answers \"*Roars in greeting*\""), std::string::npos);
}

TEST_F(ChatTest, TwentyLinesFillHappinessToExactlyOneAndCallTheListeners) {
    RuDragonController& dragon = AddDragon({0.0f, DragonStanding(kLandSurface), 12.0f});
    int called = 0;
    dragon.creature->MaxHappiness.push_back([&called] { ++called; });
    // Set by hand, so the lines count without the chat being opened or the manager choosing a
    // target.
    chat->TargetPony = &dragon;
    // Each line adds 0.05, so 19 lines reach about 0.95 and the twentieth must land on 1. The
    // comparison below is exact, so a rounding error left over from the additions would fail it.
    for (int line = 0; line < 19; ++line)
        chat->ChatReceived("Nice day");
    EXPECT_LT(dragon.creature->Happiness(), 1.0f);
    EXPECT_EQ(called, 0);
    chat->ChatReceived("Nice day");
    EXPECT_EQ(dragon.creature->Happiness(), 1.0f);
    EXPECT_TRUE(dragon.creature->HasBeenMaxHappiness);
    EXPECT_EQ(called, 1);
    chat->ChatReceived("Nice day");
    EXPECT_EQ(dragon.creature->Happiness(), 1.0f) << "capped";
}

TEST_F(ChatTest, ARenameSticksUnlessItIsEmptyOrRefused) {
    RuDragonController& dragon = AddDragon({0.0f, DragonStanding(kLandSurface), 12.0f});
    RunFrames(2);
    chat->ToggleChat();
    const std::string kind = *dragon.creature->CreatureName;
    // The three ways to be turned down: nothing typed, a listed word in mixed case with more text
    // after it, and a Chinese word after another character.
    for (const char* refused : {"", "FuCk face", "小傻逼"}) {
        screen.rename->SetText(refused);
        screen.renameOk->Press();
        EXPECT_EQ(dragon.creature->CreatureName, kind) << refused;
        EXPECT_EQ(chat->PonyName->text, kind);
    }
    EXPECT_NE(Log().find("Reset creature text " + kind), std::string::npos);

    screen.rename->SetText("Sparky 小星星");
    screen.renameOk->Press();
    EXPECT_EQ(dragon.creature->CreatureName, "Sparky 小星星");
    // Only the title on the screen is upper-cased; the creature keeps the name as it was typed.
    EXPECT_EQ(chat->PonyName->text, "SPARKY 小星星");
    manager->SaveCreatures();
    const auto saved = Serialization::LoadCreatures(*world).value();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[0]->CreatureName, "Sparky 小星星") << "it survives the save";
}

TEST_F(ChatTest, TheChatStaysWithItsCreatureWhenAnotherComesNearer) {
    RuDragonController& first = AddDragon({0.0f, DragonStanding(kLandSurface), 12.0f});
    RunFrames(2);
    chat->ToggleChat();
    ASSERT_TRUE(first.Chatting);
    // About 4 units from the player against 12 for the first dragon, so the manager's target
    // changes while the chat is open.
    RuDragonController& nearer =
        AddDragon({1.0f, DragonStanding(kLandSurface), 4.0f}, Type::RedDragon);
    RunFrames(2);
    ASSERT_EQ(game->GetTargetPony(), &nearer) << "the target moved on";

    chat->ChatReceived("Hello");
    screen.rename->SetText("Blaze");
    // Renamed within the second before the answer is due. The answer's bubble must carry the new
    // name, not the one the creature had when the line was sent.
    chat->ChangeCreatureName();
    RunSeconds(1.2f);
    EXPECT_NEAR(first.creature->Happiness(), 0.05f, 1e-3f);
    EXPECT_EQ(nearer.creature->Happiness(), 0.0f);
    EXPECT_EQ(first.creature->CreatureName, "Blaze");
    EXPECT_NE(nearer.creature->CreatureName, "Blaze");
    EXPECT_EQ(Bubbles().back().first, "BLAZE");
    EXPECT_EQ(screen.meter->aiController.get(), &first) << "the chat meter too";

    // Closing has to release the creature the chat was opened with. Releasing the manager's
    // present target would leave the first dragon frozen and its camera running.
    chat->ToggleChat();
    EXPECT_FALSE(first.Chatting);
    EXPECT_FALSE(first.RenderTextureCamera->activeSelf());
}

TEST_F(ChatTest, OpeningFreezesTheCreatureAndHidesTheControlsClosingPutsThemBack) {
    RuDragonController& dragon = AddDragon({0.0f, DragonStanding(kLandSurface), 12.0f});
    RunFrames(2);
    engine::GameObject& controls = hud.touchLayer->gameObject();
    // The chat must remember this state when it opens: switching the controls on at every close
    // would undo what something else had set. The second round below starts with them on and gets
    // them back.
    movement->controlsEnabled = false; // something else had switched them off
    chat->ToggleChat();
    EXPECT_TRUE(dragon.Chatting);
    EXPECT_TRUE(dragon.RenderTextureCamera->activeSelf()) << "filmed for the screen";
    const engine::Texture* film =
        dragon.RenderTextureCamera->GetComponent<engine::Camera>()->targetTexture().get();
    EXPECT_EQ(chat->filmImage->texture.get(), film);
    EXPECT_EQ(chat->PonyName->text, *dragon.creature->CreatureName);
    EXPECT_FALSE(controls.activeSelf());
    EXPECT_FALSE(panel.interact->activeSelf());
    // Gives the manager frames in which it could show the panel again while the chat is open.
    RunFrames(3);
    EXPECT_FALSE(panel.interact->activeSelf()) << "the manager shows the panel, not its holder";
    chat->ToggleChat();
    EXPECT_FALSE(movement->controlsEnabled) << "left as it was found";
    EXPECT_TRUE(controls.activeSelf());
    EXPECT_TRUE(panel.interact->activeSelf());

    movement->controlsEnabled = true;
    chat->ToggleChat();
    EXPECT_FALSE(movement->controlsEnabled);
    screen.close->Press();
    EXPECT_TRUE(movement->controlsEnabled);
    EXPECT_FALSE(chat->IsOpen());
}

TEST_F(ChatTest, BackClosesOnlyTheChat) {
    engine::DesktopInput keyboard;
    // The device lives on this test's stack and is registered by address, so it must be removed
    // before the test returns. The checks in between are EXPECTs, which carry on after a failure;
    // a failing ASSERT would skip the removal.
    engine::Input::AddDevice(&keyboard);
    AddDragon({0.0f, DragonStanding(kLandSurface), 12.0f});
    RunFrames(2);
    chat->ToggleChat();
    RunFrames(1);
    EXPECT_TRUE(engine::ui::EventSystem::IsTextEntryFocused()) << "the line field is ready";
    // Pressed and released before a frame runs, so the press must be noticed even though the key
    // is already up again.
    keyboard.KeyChanged(engine::Key::Escape, true);
    keyboard.KeyChanged(engine::Key::Escape, false);
    RunFrames(2);
    EXPECT_FALSE(chat->IsOpen());
    // One press must not act twice: nothing is left for the world to take as its own back press,
    // and no message box has come up.
    EXPECT_FALSE(engine::ui::ModalScreen::TakeWorldBackPress()) << "the press is used up";
    EXPECT_EQ(box->CurrentMessage(), nullptr);
    engine::Input::RemoveDevice(&keyboard);
}

// Full happiness must give the last face, 4 of 0 to 4, and not an index of 5. Values outside 0 to
// 1 go to the nearer end. Converting NaN or infinity to an integer is undefined in C++, so both
// have to be dealt with before any conversion; NaN counts as no happiness.
TEST(AIHappinessFaces, TheIndexStaysInTheArray) {
    const struct {
        float happiness;
        int face;
    } cases[] = {{0.0f, 0},
                 {0.3f, 1},
                 {0.95f, 4},
                 {1.0f, 4},
                 {1.2f, 4},
                 {-0.5f, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 4}};
    for (const auto& c : cases)
        EXPECT_EQ(AIHappiness::FaceIndex(c.happiness, 5), c.face) << c.happiness;
    EXPECT_EQ(AIHappiness::FaceIndex(0.7f, 1), 0);
}

TEST_F(ChatTest, TheFloatingMeterHangsOverTheTargetFacingTheCameraAndHidesWithoutOne) {
    AIHappiness& meter = *game->aiHappiness;
    RunFrames(1);
    EXPECT_FALSE(meter.happinessMeter->activeSelf());
    RuDragonController& dragon = AddDragon({0.0f, DragonStanding(kLandSurface), 12.0f});
    dragon.creature->SetHappiness(0.95f);
    RunFrames(2);
    ASSERT_TRUE(meter.happinessMeter->activeSelf());
    const glm::vec3 above =
        meter.happinessMeter->transform().position() - dragon.transform().position();
    EXPECT_NEAR(glm::length(above - glm::vec3(0.0f, 2.0f, 0.0f)), 0.0f, 0.2f);
    EXPECT_NEAR(meter.happinessMeter->transform().forward().z, 1.0f, 1e-3f)
        << "turned as the camera looks, north";
    // Exactly one face may be active. At 0.95 it is the last of the five.
    int shown = 0;
    for (std::size_t i = 0; i < meter.emojiFaces.size(); ++i)
        if (meter.emojiFaces[i]->activeSelf()) {
            ++shown;
            EXPECT_EQ(i, 4u);
        }
    EXPECT_EQ(shown, 1);
    EXPECT_NEAR(meter.fillBar->fillAmount, 0.95f, 1e-3f);
    // NaN must come out as an empty bar, since passing it on would leave the fill without a usable
    // width.
    dragon.creature->SetHappiness(std::numeric_limits<float>::quiet_NaN());
    RunFrames(1);
    EXPECT_EQ(meter.fillBar->fillAmount, 0.0f);

    // A screen over the world (the egg screen films a stage of its own) hides it while it is up.
    engine::GameObject& over =
        *engine::GameObject::Create("Screen", engine_.scenes().activeScene());
    engine::ui::ModalScreen::On(over);
    RunFrames(1);
    EXPECT_FALSE(meter.happinessMeter->activeSelf());
    // Switching the object off is enough for the screen to stop counting as open; it need not be
    // destroyed.
    over.SetActive(false);
    RunFrames(1);
    EXPECT_TRUE(meter.happinessMeter->activeSelf());

    // About 20 units from the dragon and turned to the south, so it is no longer a target and the
    // meter has nothing to hang over.
    Put({0.0f, Standing(kLandSurface), -8.0f}, 180.0f); // walked off, looking away
    RunFrames(3);
    EXPECT_FALSE(meter.happinessMeter->activeSelf());
}

TEST_F(ChatTest, TheLoveOfferFreezesThePonyAndAWatchedVideoFillsItWithHearts) {
    RuPonyController& pony = AddPony({0.0f, DragonStanding(kLandSurface), 7.0f});
    RunFrames(2);
    ASSERT_EQ(game->GetTargetPony(), &pony);
    EXPECT_EQ(panel.name->text, CreatureTemplates::ponyDisplayName);
    panel.love->Press();
    // Taken after the press, because the pony may wander until the offer freezes it. The 60 frames
    // that follow are 1.2 seconds in which it would otherwise move.
    const glm::vec3 frozen = pony.transform().position();
    RunFrames(60);
    EXPECT_EQ(pony.transform().position(), frozen) << "it waits for the answer";
    EXPECT_FALSE(pony.heartParticles->isPlaying());
    // The answer goes straight to the menu, without a press in the message box. It fills happiness
    // to 1 at once, starts the hearts and ends the freeze.
    panel.menu->OnLoveAnswered(RuMsgBoxResponse::ADVERT);
    EXPECT_EQ(pony.creature->Happiness(), 1.0f);
    EXPECT_TRUE(pony.heartParticles->isPlaying());
    EXPECT_FALSE(pony.Chatting);
    RunFrames(60);
    EXPECT_NE(pony.transform().position(), frozen) << "free again, it wanders on";
}

TEST_F(ChatTest, ThePonyStandsWhileChattedWithAndNeverSinksBelowItsLowestHeight) {
    RuPonyController& pony = AddPony({0.0f, DragonStanding(kLandSurface), 7.0f});
    RunFrames(2);
    chat->ToggleChat();
    const glm::vec3 frozen = pony.transform().position();
    RunFrames(100);
    EXPECT_EQ(pony.transform().position(), frozen);
    chat->ToggleChat();

    // A pit through the ground, away from the player, and a floor at the bottom of the world
    // under all the land, so that there is ground below wherever the pony goes.
    for (int x = -10; x < 10; ++x)
        for (int z = -10; z < 10; ++z) {
            // The floor covers the whole 20 by 20 area at height 1. The pit is 7 by 7 blocks with
            // its middle at x 5, z -5, where the pony is put below.
            world->SetBlock(x, 1, z, MakeRef<BlockSand>());
            if (x >= 2 && x <= 8 && z >= -8 && z <= -2)
                for (int y = kLand - 2; y <= kLand; ++y)
                    world->SetBlock(x, y, z, MakeRef<BlockAir>());
        }
    // The changed blocks have to be rebuilt before the pony is moved over the pit, or it would
    // still stand on the old ground.
    Rebuild();
    pony.transform().SetPosition({5.0f, DragonStanding(kLandSurface), -5.0f});
    // The pony was moved through its transform, so physics must be told before the next frame
    // looks for ground under it.
    engine::Physics::SyncTransforms();
    // The lowest point is kept over all 150 frames, as the height at the end alone would miss a
    // dip that the pony had already come back from.
    float lowest = pony.transform().position().y;
    for (int frame = 0; frame < 150; ++frame) {
        RunFrames(1);
        lowest = std::min(lowest, pony.transform().position().y);
    }
    // Both bounds are needed. The first shows that the pony is held at its lowest height, the
    // second that it really got there, without which the first would pass for a pony that never
    // fell.
    EXPECT_GE(lowest, RuPonyController::lowestHeight - 1e-3f);
    EXPECT_LT(lowest, RuPonyController::lowestHeight + 0.01f) << "it fell that far";
}

TEST_F(ChatTest, ThePonyIsRiddenWalkingAndGoesFreeAgain) {
    RuPonyController& pony = AddPony({0.0f, DragonStanding(kLandSurface), 5.0f});
    // Full happiness is set before the frames run, so that the panel can offer the mount button by
    // the time it is checked.
    pony.creature->SetHappiness(1.0f);
    RunFrames(2);
    ASSERT_TRUE(panel.mount->activeSelf());
    panel.menu->MountPony();
    ASSERT_EQ(player->ruPony, &pony);
    // While ridden the pony hangs from a parent, so its place is checked relative to that.
    // Dismounting must clear the parent again, or the pony would go on being carried along.
    EXPECT_EQ(pony.transform().localPosition(), RuPonyController::riddenOffset);
    EXPECT_FALSE(hud.fire->gameObject().activeSelf()) << "a pony breathes no fire";
    EXPECT_FALSE(pony.ponyAnim->GetBool("Flying")) << "it walks";
    player->Dismount();
    EXPECT_TRUE(pony.canMove);
    EXPECT_EQ(pony.transform().parent(), nullptr);
}

} // namespace
