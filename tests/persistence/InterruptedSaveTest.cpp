// A save killed at any moment leaves the creature file as it was or as it was going to be.

#include "persistence/SaveFixture.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

namespace {

Serialization::CreatureList Herd(int count, Creature::CreatureType type) {
    Serialization::CreatureList herd;
    for (int i = 0; i < count; ++i) {
        auto dragon = std::make_shared<Dragon>(type);
        dragon->worldPos = {i, 20, -i};
        dragon->CreatureName = std::string(64, 'A' + static_cast<char>(i % 26));
        herd.push_back(dragon);
    }
    return herd;
}

std::vector<std::uint8_t> Read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST_F(SaveTest, ASaveKilledAtRandomLeavesTheOldOrTheNewFile) {
    // Large enough that a write takes a while, different in size so a mix would show.
    auto small = Herd(200, Creature::CreatureType::BlueDragon);
    auto large = Herd(1500, Creature::CreatureType::RedDragon);
    Save smallSave, largeSave;
    smallSave.SaveCreatures(small);
    largeSave.SaveCreatures(large);
    const auto smallBytes = Serialization::Encode(smallSave);
    const auto largeBytes = Serialization::Encode(largeSave);
    std::filesystem::path file = Folder() / "creature.bin";
    Serialization::SaveCreatures(small, *world);

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(0, 150000); // microseconds
    int kills = 0, changes = 0;
    std::vector<std::uint8_t> last = smallBytes;
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                Serialization::SaveCreatures(i % 2 ? small : large, *world);
        }
        ::usleep(static_cast<useconds_t>(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        kills += WIFSIGNALED(status) ? 1 : 0;

        std::vector<std::uint8_t> bytes = Read(file);
        ASSERT_TRUE(bytes == smallBytes || bytes == largeBytes)
            << "round " << round << ": " << bytes.size() << " bytes";
        changes += bytes != last ? 1 : 0;
        last = bytes;
        ASSERT_TRUE(Serialization::Decode(bytes, "creature.bin"));
    }
    EXPECT_EQ(kills, 40);
    EXPECT_GT(changes, 0); // the children did get to replace the file
    auto loaded = Serialization::LoadCreatures(*world);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->size() == 200u || loaded->size() == 1500u);
}

} // namespace
