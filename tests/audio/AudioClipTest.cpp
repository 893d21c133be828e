/*
 * Checks clips whose samples are made by a recipe on first use: the length is known beforehand,
 * several threads share one run of the recipe, and a wrong sample count is fitted to the promised
 * one.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using engine::AudioClip;

TEST(AudioClip, ARecipeClipKnowsItsLengthAtOnceAndIsMadeOnceByItsFirstReader) {
    std::atomic<int> made = 0;
    auto clip = AudioClip::Deferred("Tone", 2205, 22050, [&made] {
        ++made;
        return std::vector<float>(2205, 0.25f);
    });
    // 2205 samples at 22050 per second last 0.1 seconds.
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(clip->sampleCount(), 2205);
    EXPECT_FALSE(clip->prepared());
    EXPECT_EQ(made, 0);

    // A worker making it ahead while the main thread reads: one recipe run, both see it all.
    std::vector<std::jthread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&clip] { EXPECT_EQ(clip->samples().size(), 2205u); });
    // Destroying a jthread joins it, so all four readers have finished before the count is
    // checked.
    readers.clear();
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(clip->prepared());
    EXPECT_EQ(clip->samples()[2204], 0.25f);
}

TEST(AudioClip, ARecipeThatMakesTheWrongCountKeepsTheLengthItPromised) {
    for (std::size_t made : {0u, 10u, 500u}) {
        SCOPED_TRACE(made);
        auto clip =
            AudioClip::Deferred("Odd", 100, 100, [made] { return std::vector<float>(made, 0.5f); });
        ASSERT_EQ(clip->samples().size(), 100u);
        // 500 samples are cut to the first 100, so the last is 0.5; 0 or 10 samples are filled up
        // with silence, so the last is 0.
        EXPECT_EQ(clip->samples().back(), made >= 100 ? 0.5f : 0.0f);
        EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    }
}
