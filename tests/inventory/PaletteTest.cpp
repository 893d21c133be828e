/*
 * Checks the palette from its first frame to the reward screen: what starts unlocked, how icons
 * and buttons are spread over frames, how presses and keys fill the quick bar, and which layer
 * takes the back key. Two start-up tests use the real catalogue; the others use a short one whose
 * four starters land in slots 0 to 3 as Sand, GrassBlock, Gravel and GravelGrass. Stored unlocks
 * and video counts are written before Build, because start-up reads and may correct them. The
 * back-key cases have a fixture of their own that builds the scene in SetUp.
 */
#include "InventoryFixture.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "inventory/MenuIcons.h"
#include "player/SettingsPanel.h"
#include "world/BlockCatalogue.h"

#include <map>

namespace {

using B = BlockType;
using C = BlockCategory;

TEST_F(InventoryTest, FirstStartShowsOnlyTheFourStartersUnlockedAndHoldsTheFirstSlot) {
    std::vector<CatalogueRow> rows;
    // The real catalogue and not a test list, so a fifth free block added there would be noticed.
    for (const CatalogueEntry& entry : BlockCatalogue::Entries())
        rows.push_back({entry.type, entry.category, entry.videosToUnlock});
    Build(rows);

    // Counted besides the checks on single entries, which would also pass if a starter were absent
    // from the catalogue.
    int white = 0;
    for (const BlockObj* entry : inventory_->blockObjs) {
        const bool starter = entry->type == B::Sand || entry->type == B::GrassBlock ||
                             entry->type == B::Gravel || entry->type == B::GravelGrass;
        SCOPED_TRACE(std::string(BlockTypeName(entry->type)));
        EXPECT_EQ(entry->CheckIfUnlocked(), starter);
        EXPECT_FLOAT_EQ(IconAlpha(entry->type), starter ? 1.0f : 0.5f);
        InventoryVideoIcon& marks = Marks(entry->type);
        EXPECT_EQ(marks.VideoIconShown(), !starter);
        if (!starter) {
            // No video has been watched yet, so the badge shows the full price.
            EXPECT_EQ(marks.videoAmount->text, std::to_string(entry->videosToUnlock));
        }
        EXPECT_FALSE(marks.NewIconShown());
        white += IconAlpha(entry->type) == 1.0f;
    }
    EXPECT_EQ(white, 4);
    // The quick bar holds sorted positions 0 to 3, and slot 0 is selected and in the hand.
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(SlotType(slot), inventory_->blockObjs[static_cast<std::size_t>(slot)]->type);
    EXPECT_EQ(inventory_->selectedPos, 0);
    EXPECT_TRUE(inventory_->selectionButtons[0]->Button->isOn());
    EXPECT_EQ(Equipped(), B::Sand);
    // One more frame, so that a box opened just after the start would show up here.
    Frame();
    EXPECT_EQ(BoxTitle(), "");
    // Every entry's icon is drawn once, a frame at a time, never again in later frames, and
    // the icon camera is off.
    ASSERT_NE(inventory_->icons, nullptr);
    // One icon is drawn a frame, so the number still pending is the number of frames needed. The
    // five extra frames give a second drawing the chance to show in renderCount.
    Frames(static_cast<int>(inventory_->icons->pending()) + 5);
    EXPECT_EQ(inventory_->icons->pending(), 0u);
    for (const BlockObj* entry : inventory_->blockObjs) {
        ASSERT_NE(entry->rt, nullptr);
        EXPECT_EQ(entry->rt->renderCount(), 1);
    }
    EXPECT_FALSE(parts_.iconCamera->enabled());
}

TEST_F(InventoryTest, IconsWaitForLaterFramesAndOpeningTheMenuDrawsTheRestWithoutRandomDraws) {
    const std::vector<CatalogueRow> rows = {
        {B::Sand, C::Basic, 0},        {B::GrassBlock, C::Basic, 0}, {B::Gravel, C::Basic, 0},
        {B::GravelGrass, C::Basic, 0}, {B::Bark, C::Basic, 1},       {B::Bluebell, C::Flower, 1},
        {B::DoorBlue, C::House, 1},    {B::GemGreen, C::Special, 2}};
    // Every model draws from the generator as it is made, as a torch's flame does.
    int made = 0;
    engine::Random::InitState(3);
    BuildWith(rows, [&made](engine::GameObject* parent) {
        // Icons and held blocks use the same factory, so this one counter adds up both, and the
        // totals below are running totals for the whole test.
        ++made;
        engine::Random::Range(0, 100);
        return engine::GameObject::Create("Model", parent);
    });
    // The eight icons' models and the four quick-bar blocks held in turn: each icon's model is
    // made in the first frame all the same, where its draw always was.
    EXPECT_EQ(made, 12);
    for (const BlockObj* entry : inventory_->blockObjs) {
        ASSERT_NE(entry->rt, nullptr) << "the slot and palette images hold their icon at once";
        EXPECT_EQ(entry->rt->renderCount(), 0) << "but none is drawn in the world's first frame";
    }

    // The seed is set twice: first to learn which number comes next, then so that opening the menu
    // starts from the same state. The models made while drawing do call Range, so unless the
    // generator is put back afterwards the comparison below would see a later number.
    engine::Random::InitState(9);
    const float next = engine::Random::value();
    engine::Random::InitState(9);
    inventory_->ToggleInventory();
    // The 12 from the first frame plus 8, as opening the menu makes one more model for each of the
    // eight icons.
    EXPECT_EQ(made, 20);
    for (const BlockObj* entry : inventory_->blockObjs)
        EXPECT_EQ(entry->rt->renderCount(), 1) << BlockTypeName(entry->type);
    EXPECT_EQ(engine::Random::value(), next) << "drawing the icons moved the generator";
    Frames(3);
    EXPECT_EQ(made, 20) << "nothing is drawn twice";
}

// The world's first frame settles what the palette shows (the log line, the starters, the quick
// bar); its buttons follow a few a frame, in catalogue order, and opening the menu makes the rest.
TEST_F(InventoryTest, PaletteButtonsFollowAFewAFrameInOrderAndOpeningTheMenuMakesTheRest) {
    std::vector<CatalogueRow> rows;
    for (const CatalogueEntry& entry : BlockCatalogue::Entries())
        rows.push_back({entry.type, entry.category, entry.videosToUnlock});
    Build(rows);
    const std::size_t perFrame = InventoryController::paletteButtonsPerFrame;
    // With more than three frames' worth of rows, the two frames below cannot finish the palette,
    // so a real remainder is left for the menu to make.
    ASSERT_GT(rows.size(), 3 * perFrame);
    // Build has already run the first frame, and that frame makes no buttons.
    EXPECT_TRUE(inventory_->blockButtons.empty());
    EXPECT_EQ(Equipped(), B::Sand);
    for (const BlockObj* entry : inventory_->blockObjs)
        EXPECT_NE(entry->rt, nullptr) << BlockTypeName(entry->type);
    Frames(2);
    // Two frames give two batches; had the world's first frame made one as well, there would be
    // three.
    EXPECT_EQ(inventory_->blockButtons.size(), 2 * perFrame);
    inventory_->ToggleInventory();
    EXPECT_EQ(inventory_->blockButtons.size(), rows.size());
    Frames(2);
    EXPECT_EQ(inventory_->blockButtons.size(), rows.size()) << "none is made twice";

    // Under each tab the buttons stand in sorted catalogue order, as when made all at once.
    std::map<const engine::Transform*, std::vector<std::string>> expected;
    for (const BlockObj* entry : inventory_->blockObjs) {
        // The button's parent tells which tab it belongs to. Names are added in blockObjs order,
        // so the list for a holder is the sorted catalogue narrowed down to that tab.
        const engine::Transform* holder =
            inventory_->BlockButton(entry->type)->transform().parent();
        expected[holder].emplace_back(BlockTypeName(entry->type));
    }
    for (const auto& [holder, names] : expected) {
        // Children are read by index, so a button put in the wrong place under its tab gives a
        // different list, even when the number of buttons is right.
        std::vector<std::string> shown;
        for (int i = 0; i < holder->childCount(); ++i)
            shown.push_back(holder->GetChild(i)->gameObject().name());
        EXPECT_EQ(shown, names);
    }
}

TEST_F(InventoryTest, AFirstVideoCounterGoesBackToZeroOnlyWhenItUnlockedNothing) {
    // This count of 1 stays, because Bark, a Basic block that costs one video, is stored as
    // unlocked.
    Serialization::SetVideosWatched(1, C::Basic);
    Serialization::SetBlockUnlocked(B::Bark, C::Basic, true);
    Serialization::SetVideosWatched(1, C::Flower); // its block was never flagged
    // No House block is unlocked either, but a count of 2 is past the first video and has to be
    // left alone.
    Serialization::SetVideosWatched(2, C::House);
    Build(WithStarters({{B::Bark, C::Basic, 1},
                        {B::Bluebell, C::Flower, 1},
                        {B::DoorBlue, C::House, 1},
                        {B::DoorGreen, C::House, 3}}));
    EXPECT_EQ(Serialization::GetVideosWatched(C::Basic), 1);
    EXPECT_EQ(Serialization::GetVideosWatched(C::Flower), 0);
    EXPECT_EQ(Serialization::GetVideosWatched(C::House), 2);
    EXPECT_EQ(Serialization::GetVideosWatched(C::Special), 0);
    // The badge is the price less the count: Bluebell shows 1 - 0 = 1 after the reset, and
    // DoorGreen 3 - 2 = 1.
    EXPECT_EQ(Marks(B::Bluebell).videoAmount->text, "1");
    EXPECT_EQ(Marks(B::DoorGreen).videoAmount->text, "1");
}

TEST_F(InventoryTest, APalettePressFillsTheSelectedSlotOnlyAndALockedOneOffersAVideo) {
    Serialization::SetBlockUnlocked(B::Bark, C::Basic, true);
    Build(WithStarters({{B::Bark, C::Basic, 1}, {B::Stone, C::Basic, 2}}));
    inventory_->ToggleInventory();
    // Pressing the third slot, as a finger or the script's "press Slot3" does.
    inventory_->selectionButtons[2]->Button->Press();
    // Selecting a slot also puts its block in the hand: index 2 holds Gravel, the third starter.
    EXPECT_EQ(inventory_->selectedPos, 2);
    EXPECT_EQ(Equipped(), B::Gravel);

    PressPalette(B::Bark);
    EXPECT_EQ(SlotType(2), B::Bark);
    EXPECT_EQ(Equipped(), B::Bark);
    EXPECT_EQ(SlotType(0), B::Sand);
    EXPECT_EQ(SlotType(1), B::GrassBlock);
    EXPECT_EQ(SlotType(3), B::GravelGrass);

    // Stone is still locked, so this press must leave Bark in slot 2 and in the hand, and only
    // bring up the offer.
    PressPalette(B::Stone);
    EXPECT_EQ(SlotType(2), B::Bark);
    EXPECT_EQ(Equipped(), B::Bark);
    EXPECT_EQ(BoxTitle(), std::string(InventoryController::unlockOfferTitle));
    EXPECT_EQ(box_->CurrentMessage()->Message, InventoryController::unlockOfferText);

    // The offer's own video, then the block video it leads to.
    box_->ButtonAdvert->Press();
    AnswerVideo(true);
    EXPECT_EQ(VideoTags(), (std::vector<std::string>{"ButtonAdvert_OnClick", "UnlockMoreBlocks"}));
    AnswerVideo(true);
    // Two videos were watched, but the offer's own does not count towards the category. Stone
    // costs 2, so it stays locked with 1 to go.
    EXPECT_EQ(Serialization::GetVideosWatched(C::Basic), 1);
    EXPECT_FALSE(Entry(B::Stone)->CheckIfUnlocked());
    EXPECT_EQ(Marks(B::Stone).videoAmount->text, "1");
}

TEST_F(InventoryTest, NumberKeysSelectTheQuickBarSlots) {
    Build(WithStarters({}));
    // Keys count from 1 and slots from 0, so Alpha3 selects index 2.
    PressKey(engine::Key::Alpha3);
    EXPECT_EQ(inventory_->selectedPos, 2);
    EXPECT_EQ(Equipped(), B::Gravel);
    EXPECT_TRUE(inventory_->selectionButtons[2]->Button->isOn());
    // The slots work as one group: selecting the third releases the first, which was on from the
    // start.
    EXPECT_FALSE(inventory_->selectionButtons[0]->Button->isOn());
    PressKey(engine::Key::Alpha1);
    EXPECT_EQ(Equipped(), B::Sand);
}

TEST_F(InventoryTest, TheMenuButtonTogglesThePanelAndTheBuildControls) {
    Build(WithStarters({}));
    engine::Input::SetButton("Inventory", true);
    Frame();
    // The release is set here but seen only in the Frame further down; without that frame the
    // second press would look like the same one held.
    engine::Input::SetButton("Inventory", false);
    EXPECT_TRUE(inventory_->IsOpen());
    EXPECT_FALSE(Shown(inventory_->playerInteraction));
    // Stops the test on an empty list, on which back() is undefined. The command checked is the
    // last one the opening sent.
    ASSERT_FALSE(sent_.empty());
    EXPECT_EQ(sent_.back().name, "ADShowNative");
    EXPECT_EQ(sent_.back().FirstText(), "109");
    Frame();
    engine::Input::SetButton("Inventory", true);
    Frame();
    EXPECT_FALSE(inventory_->IsOpen());
    EXPECT_TRUE(Shown(inventory_->playerInteraction));
}

TEST_F(InventoryTest, TheExclamationMarkWaitsFiveMinutesAndForTheMenuToClose) {
    Build(WithStarters({}));
    Frames(10);
    // 299.9 - 0.05 = 299.85, so the next frame brings the clock to about 299.9, just short of the
    // 300 s of five minutes. The three frames after that take it to about 300.05.
    inventory_->timeSinceNews = 299.9f - frameTime; // the frames of five minutes, skipped
    Frame();
    EXPECT_FALSE(Shown(inventory_->exclamationMark));
    Frames(3);
    EXPECT_TRUE(Shown(inventory_->exclamationMark));

    inventory_->ToggleInventory(); // opening hides it; the clock runs on
    // Ten frames bring the clock to about 300.4, past the limit, so it is the open menu alone that
    // holds the mark back.
    inventory_->timeSinceNews = 299.9f;
    Frames(10);
    EXPECT_FALSE(Shown(inventory_->exclamationMark));
    // Closing does not restart the clock: one frame later the mark is there.
    inventory_->ToggleInventory();
    Frame();
    EXPECT_TRUE(Shown(inventory_->exclamationMark));
}

TEST_F(InventoryTest, TabPicturesAndCountersFollowTheSortedCatalogue) {
    // The categories come mixed, so the positions below refer to the catalogue after sorting, not
    // to this list. Four starters and nine rows make 13 entries, at indexes 0 to 12.
    Build(WithStarters({{B::Bark, C::Basic, 1},
                        {B::Bluebell, C::Flower, 2},
                        {B::GemBlue, C::Special, 1},
                        {B::Stone, C::Basic, 1},
                        {B::AutumLeaves, C::Flower, 1},
                        {B::DoorBlue, C::House, 1},
                        {B::BaseBrown, C::Basic, 2},
                        {B::GemGreen, C::Special, 2},
                        {B::DoorGreen, C::House, 2}}));
    // The four starters plus Bark, Stone and BaseBrown.
    EXPECT_EQ(inventory_->NumberBlocksInCategory(C::Basic), 7);
    EXPECT_EQ(inventory_->NumberBlocksInCategory(C::None), 0);
    // Sorted positions 1, 6, 10 and 13; 13 is past this catalogue's end and stays empty.
    Frame();
    auto icon = [this](int tab) -> std::shared_ptr<const engine::Texture> {
        return parts_.screen.tabs[static_cast<std::size_t>(tab)]
            ->gameObject()
            .GetComponentInChildren<engine::ui::RawImage>(true)
            ->texture;
    };
    // Addresses are compared: the tab has to show the entry's own texture and not a copy, so an
    // icon drawn in a later frame appears on the tab as well.
    EXPECT_EQ(icon(0).get(), inventory_->blockObjs[1]->rt.get());
    EXPECT_EQ(icon(1).get(), inventory_->blockObjs[6]->rt.get());
    EXPECT_EQ(icon(2).get(), inventory_->blockObjs[10]->rt.get());
    EXPECT_EQ(icon(3), nullptr);
    EXPECT_EQ(inventory_->blockCategory, C::Basic);
}

} // namespace

namespace {

// Gives the back-key cases a scene with the four starters, so a test body begins after the first
// frame with the menu closed and no box open.
class BackKeyTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        Build(WithStarters({}));
    }
    // Escape plays the back key. The second frame, with the key up, makes the next call count as a
    // new press, which the tests that press back several times depend on.
    void PressBack() {
        engine::Input::SetKey(engine::Key::Escape, true);
        Frame();
        engine::Input::SetKey(engine::Key::Escape, false);
        Frame();
    }
    // Hides the base fixture's Shown(object) within this class: here it is the message text of the
    // box on screen, or empty when there is none.
    std::string Shown() const {
        return box_->CurrentMessage() ? box_->CurrentMessage()->Message : std::string();
    }
};

TEST_F(BackKeyTest, WithTheMenuOpenBackClosesItAndAsksNothing) {
    inventory_->ToggleInventory();
    PressBack();
    EXPECT_FALSE(inventory_->IsOpen());
    EXPECT_EQ(Shown(), "");
}

TEST_F(BackKeyTest, WithNothingOpenBackAsksOnceAndTheSecondPressAnswersTheBox) {
    PressBack();
    EXPECT_EQ(box_->CurrentMessage()->Title, InventoryController::quitTitle);
    EXPECT_EQ(Shown(), InventoryController::quitText);
    PressBack(); // the box's own back: "no"
    EXPECT_EQ(Shown(), "");
    // An empty queue shows that the press which answered the box did not also reach the inventory
    // and ask a second time.
    EXPECT_EQ(box_->QueuedCount(), 0u);
    EXPECT_FALSE(engine_.quitRequested());

    // After a "no" the question can be asked again, and only "yes" requests the quit.
    PressBack();
    AnswerBox(RuMsgBoxResponse::YES);
    EXPECT_TRUE(engine_.quitRequested());
}

TEST_F(BackKeyTest, BackOverTheSettingsClosesOnlyTheSettings) {
    // Built after the scene's first frame, so the panel gets a frame of its own before its button
    // is pressed.
    SettingsPanel settings = SettingsPanel::Build(engine_.scenes().activeScene(), nullptr, {});
    Frame();
    settings.openButton->Press();
    // The menu button does not open the menu under the settings either.
    engine::Input::SetButton("Inventory", true);
    Frame();
    engine::Input::SetButton("Inventory", false);
    EXPECT_FALSE(inventory_->IsOpen());
    // The settings take this press whole: the panel closes and no quit question follows, although
    // the menu is closed too.
    PressBack();
    EXPECT_FALSE(settings.panel->activeSelf());
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(inventory_->IsOpen());
}

TEST_F(BackKeyTest, BackOnTheRewardScreenSkipsTheRevealThenCloses) {
    inventory_->ToggleInventory();
    parts_.reward->gameObject().SetActive(true);
    parts_.reward->ShowRewardScreen({inventory_->blockObjs[0]}, false);
    Frame();
    // One layer takes one press: the first ends the reveal, the second closes the reward screen
    // and the third reaches the menu. A press handled by two layers would close the menu too
    // early.
    PressBack();
    EXPECT_TRUE(parts_.reward->Showing());
    EXPECT_TRUE(inventory_->IsOpen()); // the menu below keeps this press
    PressBack();
    EXPECT_FALSE(parts_.reward->Showing());
    EXPECT_TRUE(inventory_->IsOpen());
    PressBack();
    EXPECT_FALSE(inventory_->IsOpen());
}

} // namespace
