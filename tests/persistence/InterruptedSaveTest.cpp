// A save killed at any moment leaves the creature file as it was or as it was going to be.

#include "persistence/SaveFixture.h"

#include <sys/wait.h>
#include <unistd.h>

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
    // Each round's child saves one version over and over (large in even rounds, small in odd
    // ones); the parent waits for 0, 1 or 2 of its saves to finish, then kills it a random moment
    // later. The file must then hold the version before the round or the round's own, and the
    // round's own once one of its saves has finished, however slow the machine is.
    std::uniform_int_distribution<int> finished(0, 2);
    std::uniform_int_distribution<int> pause(0, 20000); // microseconds
    int kills = 0, changes = 0;
    std::vector<std::uint8_t> before = smallBytes;
    for (int round = 0; round < 40; ++round) {
        const bool largeRound = round % 2 == 0;
        const std::vector<std::uint8_t>& ownBytes = largeRound ? largeBytes : smallBytes;
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            for (;;) {
                Serialization::SaveCreatures(largeRound ? large : small, *world);
                const char tick = 1;
                (void)!::write(done[1], &tick, 1);
            }
        }
        ::close(done[1]);
        const int waited = finished(random);
        for (int wait = waited; wait > 0; --wait) {
            char tick = 0;
            ASSERT_EQ(::read(done[0], &tick, 1), 1);
        }
        ::usleep(static_cast<useconds_t>(pause(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(done[0]);
        kills += WIFSIGNALED(status) ? 1 : 0;

        std::vector<std::uint8_t> bytes = Read(file);
        if (waited > 0)
            ASSERT_TRUE(bytes == ownBytes) << "round " << round << ": " << bytes.size() << " bytes";
        else
            ASSERT_TRUE(bytes == before || bytes == ownBytes)
                << "round " << round << ": " << bytes.size() << " bytes";
        changes += bytes != before ? 1 : 0;
        before = bytes;
        ASSERT_TRUE(Serialization::Decode(bytes, "creature.bin"));
    }
    EXPECT_EQ(kills, 40);
    EXPECT_GT(changes, 0); // the children did get to replace the file
    auto loaded = Serialization::LoadCreatures(*world);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->size() == 200u || loaded->size() == 1500u);
}

} // namespace
