// "save dump" and "save pack" against the files the platform's own serializer writes.

#include "blocks/BlockFence.h"
#include "blocks/BlockWater.h"
#include "blocks/CubeBlocks.h"
#include "persistence/RunHatchling.h"
#include "persistence/SaveDump.h"
#include "persistence/SaveFixture.h"
#include "persistence/SavePack.h"
#include "serialization/PeerSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Each name stands for two files from the peer: the save itself in ".bin" and the peer's own
// reading of it in ".txt".
const char* kScenarios[] = {"empty", "chunk", "creatures", "cycles", "mixed", "names"};

// Uses EXPECT because ASSERT works only in functions that return nothing. After a failed dump the
// caller gets an empty text and carries on.
std::string DumpText(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto dump = SaveDump::Dump(bytes, error);
    EXPECT_TRUE(dump) << error;
    return dump ? SaveDump::Text(*dump) : "";
}

// Both a parse error and a refused pack come back as an empty vector with the reason in error, so
// callers test for emptiness.
std::vector<std::uint8_t> PackText(const std::string& text, std::string& error) {
    auto json = Json::Parse(text, error);
    if (!json)
        return {};
    auto bytes = SavePack::Pack(*json, error);
    return bytes ? *bytes : std::vector<std::uint8_t>();
}

// Has the peer read all files in one run and splits its output at the "== name" headings. From "==
// a\nx\n== b\ny\n" the first section ends at 7, giving "a" the text "x\n", and the search goes on
// at the second heading.
std::map<std::string, std::string> PeerReads(const std::vector<std::string>& files) {
    std::string arguments = "read";
    for (const auto& file : files)
        arguments += " '" + file + "'";
    std::string output = peer::RunPeer(arguments);
    std::map<std::string, std::string> read;
    std::size_t at = 0;
    while ((at = output.find("== ", at)) != std::string::npos) {
        std::size_t nameEnd = output.find('\n', at);
        // Starts at the newline that ends the name, because in an empty section that same newline
        // comes right before the next heading.
        std::size_t next = output.find("\n== ", nameEnd);
        std::size_t end = next == std::string::npos ? output.size() : next + 1;
        read[output.substr(at + 3, nameEnd - at - 3)] =
            output.substr(nameEnd + 1, end - nameEnd - 1);
        at = end;
    }
    return read;
}

TEST(SaveTool, PeerFilesRoundTripThroughDumpAndPack) {
    std::vector<std::string> packed;
    std::map<std::string, std::string> expected;
    for (const char* name : kScenarios) {
        SCOPED_TRACE(name);
        auto original = peer::ReadBytes(peer::PeerFiles() + "/" + name + ".bin");
        std::string text = DumpText(original);
        std::string error;
        auto bytes = PackText(text, error);
        ASSERT_FALSE(bytes.empty()) << error;
        // Dumping the packed bytes again must give the same text, a check that also holds for
        // "names", where the bytes may differ.
        EXPECT_EQ(DumpText(bytes), text);
        // The peer made its equal names at run time, and so wrote each one; a dump cannot tell
        // them apart, and we write equal strings once, as the platform does for literals.
        if (std::string(name) != "names") {
            EXPECT_EQ(bytes, original);
        }
        std::string path = peer::WorkFolder() + "/packed-" + name + ".bin";
        peer::WriteBytes(path, bytes);
        packed.push_back(path);
        // Keyed by the bare file name, since that is what the peer prints in its headings, not the
        // full path.
        expected["packed-" + std::string(name) + ".bin"] =
            peer::ReadText(peer::PeerFiles() + "/" + name + ".txt");
    }
    // The peer must read our files just as it read its own. Comparing whole maps also catches a
    // file that is missing from its output.
    EXPECT_EQ(PeerReads(packed), expected);
}

TEST(SaveTool, TheDumpShowsSharingReferencesAndSpecialValues) {
    std::string mixed = DumpText(peer::ReadBytes(peer::PeerFiles() + "/mixed.bin"));
    // A block placed in two cells is written out once; the later key only points back to it, so
    // packing can restore one shared object.
    EXPECT_NE(mixed.find(R"({"key": [0, 3, 0], "id": "blocks[2]", "sameAs": "blocks[0]"})"),
              std::string::npos);
    // JSON has no number for NaN, so it is written as a string, while negative zero keeps its sign
    // as a number.
    EXPECT_NE(mixed.find(R"("halfVoxSizeX": "NaN", "halfVoxSizeY": -0})"), std::string::npos);
    // The smallest positive float, in the shortest form that reads back to the same value.
    EXPECT_NE(mixed.find(R"("halfVoxSizeY": 1e-45)"), std::string::npos);
    // A value without a name in the enumeration keeps its number, so nothing is lost when it is
    // packed again.
    EXPECT_NE(mixed.find(R"("Type": {"value": 99, "name": null})"), std::string::npos);
    EXPECT_NE(mixed.find(R"("CreatureName": null)"), std::string::npos);
    EXPECT_EQ(mixed.find("Creature+happiness"), std::string::npos);
    std::string chunk = DumpText(peer::ReadBytes(peer::PeerFiles() + "/chunk.bin"));
    // The chain starts at a fence outside the chunk, reached only through a field.
    EXPECT_NE(chunk.find(R"("targetFence": {"ref": "others[0]"})"), std::string::npos);
    EXPECT_NE(
        chunk.find(R"({"id": "others[0]", "class": "BlockFence", "fields": {"targetFence": null)"),
        std::string::npos);
    // A target that has a cell of its own is referred to by its place in blocks; "others" holds
    // what only fields reach.
    EXPECT_NE(chunk.find(R"("targetFence": {"ref": "blocks[6]"})"), std::string::npos);
}

TEST_F(SaveTest, PackingFillsDefaultsAndOurChunkFilesRoundTrip) {
    std::string error;
    // Leaves out most fields on purpose, and refers to "others[0]" before that object is listed.
    auto bytes = PackText(R"({"blocks": [
        {"key": [1, 2, 3], "id": "blocks[0]", "class": "BlockWater"},
        {"key": [1, 3, 3], "id": "blocks[1]", "class": "BlockFence", "fields": {"targetFence": {"ref": "others[0]"}, "pos": {"y": 7}}}],
      "creatures": [], "others": [{"id": "others[0]", "class": "BlockFence"}]})",
                          error);
    ASSERT_FALSE(bytes.empty()) << error;
    auto save = Serialization::Decode(bytes, "packed");
    ASSERT_TRUE(save && save->blocks.size() == 2u);
    auto* water = dynamic_cast<BlockWater*>(save->blocks[0].second.get());
    ASSERT_NE(water, nullptr);
    // Not given in the JSON, so this is the default of the class.
    EXPECT_EQ(water->waterHeightMod, -0.2f);
    EXPECT_TRUE(water->changed);
    auto* fence = dynamic_cast<BlockFence*>(save->blocks[1].second.get());
    ASSERT_NE(fence, nullptr);
    // Only y was given; the parts left out of a nested value become zero.
    EXPECT_EQ(fence->pos, WorldPos(0, 7, 0));
    ASSERT_TRUE(fence->targetFence);
    // The target was listed with no fields at all, and still gets its class defaults.
    EXPECT_EQ(fence->targetFence->halfVoxSizeX, 0.1f);

    RuVoxel::Chunk& chunk = AddChunk(-30, 20);
    world->SetBlockFromUser(-29, 4, 21, MakeRef<BlockWood>());
    world->SetBlockFromUser(-28, 4, 21, MakeRef<BlockFence>());
    Serialization::SaveChunk(chunk);
    auto file = peer::ReadBytes((Folder() / "-30,0,20.bin").string());
    // Here the bytes come from our own writer, and a dump and pack must reproduce them exactly.
    EXPECT_EQ(PackText(DumpText(file), error), file) << error;
}

TEST(SaveTool, PackRefusesWhatItCannotWrite) {
    struct Case {
        const char* json;
        // Part of the expected message, not all of it: enough to show that the input was refused
        // for the intended reason.
        const char* error;
    };
    const Case cases[] = {
        {R"({"blocks": [)", "offset"},
        {R"({"blocks": [], "creatures": 3})", "\"creatures\""},
        {R"({"blocks": [{"key": [0,0,0], "id": "blocks[0]", "class": "BlockTeapot"}], "creatures": []})",
         "unknown class \"BlockTeapot\""},
        {R"({"blocks": [{"key": [0,0,0], "id": "blocks[0]", "class": "BlockWood", "fields": {"colour": 1}}], "creatures": []})",
         "no field \"colour\""},
        {R"({"blocks": [{"key": [0,0,0], "id": "blocks[0]", "class": "BlockFence", "fields": {"targetFence": {"ref": "others[9]"}}}], "creatures": []})",
         "others[9]"},
        {R"({"blocks": [{"key": [0,0,0], "id": "blocks[0]", "class": "BlockBase", "fields": {"startX": 1.5}}], "creatures": []})",
         "blocks[0].startX"},
        {R"({"blocks": [{"key": [0,0], "id": "blocks[0]", "class": "BlockWood"}], "creatures": []})",
         "\"key\""},
        {R"({"blocks": [{"key": [0,0,0], "id": "blocks[0]", "class": "Dragon"}], "creatures": []})",
         "Dragon"},
    };
    // The cases cover broken JSON, a wrong type for a list, unknown names, a reference to nothing,
    // a fraction in a whole-number field, a short key, and a creature class used as a block.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_TRUE(PackText(c.json, error).empty());
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(SaveTool, TheCommandsReportErrorsOnStderrWithAFailingExit) {
    std::string folder = peer::WorkFolder();
    auto run = RunHatchling;
    // Gives the exit status and the text the command printed.
    auto [missing, missingText] = run("save dump '" + folder + "/none.bin'");
    EXPECT_NE(missing, 0);
    EXPECT_NE(missingText.find("cannot read"), std::string::npos);
    auto [folderStatus, folderText] = run("save dump '" + folder + "'");
    EXPECT_EQ(folderStatus, 1);
    // A folder gets a message of its own, apart from the "cannot read" of a missing file.
    EXPECT_NE(folderText.find("is a folder"), std::string::npos) << folderText;
    peer::WriteBytes(folder + "/junk.bin", {1, 2, 3});
    EXPECT_NE(run("save dump '" + folder + "/junk.bin'").first, 0);
    auto [dumped, json] = run("save dump '" + peer::PeerFiles() + "/creatures.bin'");
    ASSERT_EQ(dumped, 0) << json;
    // The temporary stream closes at the end of this statement, so the pack command finds the
    // complete JSON.
    std::ofstream(folder + "/creatures.json") << json;
    EXPECT_EQ(run("save pack '" + folder + "/creatures.json' '" + folder + "/out.bin'").first, 0);
    // The whole way through the command line, from save to JSON and back, must give the peer's
    // bytes again.
    EXPECT_EQ(peer::ReadBytes(folder + "/out.bin"),
              peer::ReadBytes(peer::PeerFiles() + "/creatures.bin"));
    // The earlier "out.bin" still exists, so only the exit status can show this failure.
    EXPECT_NE(run("save pack '" + folder + "/none.json' '" + folder + "/out.bin'").first, 0);
}

} // namespace

namespace {

TEST(SavedClasses, PeerFilesLoadIntoTheGameClasses) {
    auto creatures =
        Serialization::Decode(peer::ReadBytes(peer::PeerFiles() + "/creatures.bin"), "creatures");
    ASSERT_TRUE(creatures);
    // Must stop the test on a mismatch, as the loop below indexes all 21 entries.
    ASSERT_EQ(creatures->creatures.size(), 21u);
    for (std::size_t i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        const Creature* record = creatures->creatures[i].second.get();
        bool dragon = dynamic_cast<const Dragon*>(record) != nullptr;
        bool pony = dynamic_cast<const Pony*>(record) != nullptr;
        // The classes repeat in threes: plain creature, Dragon, Pony. Entry 4, for example, is a
        // Dragon of type 4 with its maximum reached once and a happiness of 0.2.
        EXPECT_EQ(dragon, i % 3 == 1);
        EXPECT_EQ(pony, i % 3 == 2);
        EXPECT_EQ(static_cast<std::size_t>(record->Type), i);
        EXPECT_EQ(record->HasBeenMaxHappiness, i % 2 == 0);
        EXPECT_EQ(record->Happiness(), static_cast<float>(i) / 20.0f);
        // The position is stored twice, as the key and as a field, and both must agree.
        EXPECT_EQ(record->worldPos, creatures->creatures[i].first);
    }
    EXPECT_EQ(creatures->creatures[2].second->CreatureName, "小龙");

    auto chunk = Serialization::Decode(peer::ReadBytes(peer::PeerFiles() + "/chunk.bin"), "chunk");
    ASSERT_TRUE(chunk);
    ASSERT_EQ(chunk->blocks.size(), 500u);
    EXPECT_EQ(chunk->blocks[499].second, chunk->blocks[0].second); // one object, two cells
    auto* fence = dynamic_cast<BlockFence*>(chunk->blocks[26].second.get());
    ASSERT_NE(fence, nullptr);
    // The link must lead to the very object placed in cell entry 6, not to an equal copy.
    EXPECT_EQ(fence->targetFence.get(), chunk->blocks[6].second.get());
    auto* first = dynamic_cast<BlockFence*>(chunk->blocks[6].second.get());
    ASSERT_TRUE(first && first->targetFence); // the fence outside the chunk, not placed
    EXPECT_EQ(first->targetFence->pos, WorldPos(-1, 1, 0));

    // The rings of "cycles" are cut on reading, so the blocks are freed with the record.
    auto cycles =
        Serialization::Decode(peer::ReadBytes(peer::PeerFiles() + "/cycles.bin"), "cycles");
    ASSERT_TRUE(cycles);
    auto* a = dynamic_cast<BlockFence*>(cycles->blocks[0].second.get());
    auto* c = dynamic_cast<BlockFence*>(cycles->blocks[2].second.get());
    ASSERT_TRUE(a && c);
    EXPECT_EQ(a->targetFence.get(), cycles->blocks[1].second.get());
    // The first fence keeps its link to the second, while the third has lost its own, which leaves
    // the ring open.
    EXPECT_EQ(c->targetFence, nullptr);
    auto* fire = dynamic_cast<BlockFire*>(cycles->blocks[5].second.get());
    ASSERT_NE(fire, nullptr);
    // The block under the fire is the same object as entry 6, so sharing also holds across
    // different classes.
    EXPECT_EQ(fire->overrideBlock, cycles->blocks[6].second);
    EXPECT_EQ(fire->yRot, -90);
    EXPECT_TRUE(BlockFire::FireList.empty()); // a stored fire is not a burning one
}

} // namespace
