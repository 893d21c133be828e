// The preference half of Serialization: every key the game stores, with its type and default.

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "persistence/DataVersionUpdater.h"
#include "persistence/PreferenceKeys.h"
#include "persistence/Serialization.h"
#include "world/BlockObj.h"
#include "world/World.h"
#include "world/WorldLimits.h"

#include <fmt/format.h>

#include <set>
#include <string>

using engine::Preferences;
namespace Keys = PreferenceKeys;

namespace {

// The parts are joined without a separator, so the x of a world named "Hills" is stored under
// "PlayerHillsx". WorldRestore::StoredPosition and WorldSwap::Complete build the same key by
// themselves, so a change of its form has to be made in all three places.
std::string PlayerKey(const World& world, char axis) {
    return "Player" + world.worldName + axis;
}

// A stored value no setting writes (edited by hand, or damaged) counts as missing.
void WarnUnusable(std::string_view key, const std::string& value, const std::string& fallback) {
    static std::set<std::string, std::less<>> warned; // once per key, not at every read
    if (warned.insert(std::string(key)).second)
        engine::log::Warning("preferences", "stored {} of {} is unusable; using {}", key, value,
                             fallback);
}

// Both bounds are themselves accepted. A value outside them is replaced by the fallback, not
// clamped: a stored sensitivity of 25 reads as 2, not as 20. The stored number is left as it is,
// so every later read tests it again.
float RealWithin(std::string_view key, float fallback, float lowest, float highest) {
    float value = Preferences::GetFloat(key, fallback);
    // NaN fails both comparisons and so takes the fallback. Turned round into "below lowest or
    // above highest", the test would let it through.
    if (value >= lowest && value <= highest)
        return value;
    WarnUnusable(key, fmt::format("{}", value), fmt::format("{}", fallback));
    return fallback;
}

// The video counter of a category; empty for None and values outside the enumeration.
std::string_view VideoKey(BlockCategory category) {
    // Without a default label the compiler can point out an enumerator added later; a number
    // outside the enumeration matches no case and leaves by the empty return below.
    switch (category) {
    case BlockCategory::Basic:
        return Keys::BasicVideos;
    case BlockCategory::Special:
        return Keys::SpecialVideos;
    case BlockCategory::Flower:
        return Keys::FlowerVideos;
    case BlockCategory::House:
        return Keys::HouseVideos;
    case BlockCategory::None:
        break;
    }
    return {};
}

} // namespace

bool Serialization::GetBool(std::string_view key, bool fallback) {
    // Only a stored 1 is true; a 2 reads as false even when the fallback is true.
    return Preferences::GetInt(key, fallback ? 1 : 0) == 1;
}

void Serialization::SetBool(std::string_view key, bool value) {
    Preferences::SetInt(key, value ? 1 : 0);
}

// Changes the three values in the store only; the flush to the device is left to SavePrefs.
void Serialization::SaveSettings(bool soundOn, int quality, float sensitivity) {
    Preferences::SetInt(Keys::Quality, quality);
    SetBool(Keys::SoundOn, soundOn);
    Preferences::SetFloat(Keys::Sensitivity, sensitivity);
}

bool Serialization::GetSoundOn() {
    return GetBool(Keys::SoundOn, true);
}
// The slider goes from 0.5 to 5; far outside that the view spins or never moves.
float Serialization::GetSensitivity() {
    return RealWithin(Keys::Sensitivity, 2.0f, 0.1f, 20.0f);
}
// Any other quality is shown as none chosen and plays as high (the settings decide).
int Serialization::GetQuality() {
    return Preferences::GetInt(Keys::Quality, -1);
}

// Written as 1, 2 or 3; a large divider would stream no chunk at all.
float Serialization::GetChunkDistanceDivider() {
    // Only the range is tested: 2.5 passes as it stands, while 0 or 4 reads as 1.
    return RealWithin(Keys::ChunkDistanceDivider, 1.0f, 1.0f, 3.0f);
}

void Serialization::SetChunkDistanceDivider(float divider) {
    Preferences::SetFloat(Keys::ChunkDistanceDivider, divider);
}

void Serialization::SavePlayerPos(const World& world, float x, float y, float z) {
    // The last sound position stays rather than one nobody could come back from.
    if (!WorldLimits::Reachable(x, y, z)) {
        engine::log::Warning("preferences",
                             "player position ({}, {}, {}) is outside any reachable world; the "
                             "last saved position is kept",
                             x, y, z);
        return;
    }
    // Reached only when the position passed as a whole, so the three axes change together or not
    // at all.
    Preferences::SetFloat(PlayerKey(world, 'x'), x);
    Preferences::SetFloat(PlayerKey(world, 'y'), y);
    Preferences::SetFloat(PlayerKey(world, 'z'), z);
}

glm::vec3 Serialization::GetPlayerPos(const World& world) {
    // WorldRestore::StoredPosition repeats these three numbers as its defaults; the two have to
    // stay alike.
    const glm::vec3 start(0.0f, 100.0f, 10.0f);
    // Each missing axis takes its start value before the test: with only y stored, as 50, the
    // position tested is (0, 50, 10).
    glm::vec3 stored(Preferences::GetFloat(PlayerKey(world, 'x'), start.x),
                     Preferences::GetFloat(PlayerKey(world, 'y'), start.y),
                     Preferences::GetFloat(PlayerKey(world, 'z'), start.z));
    // A rejected position is warned about under its x key alone, which gives one warning per world
    // instead of three.
    if (WorldLimits::Reachable(stored.x, stored.y, stored.z))
        return stored;
    // All three go together: one axis alone could drop the player inside a hill.
    WarnUnusable(PlayerKey(world, 'x'),
                 fmt::format("position ({}, {}, {})", stored.x, stored.y, stored.z),
                 "the start position");
    return start;
}

bool Serialization::GetBlockUnlocked(const BlockObj& entry, bool fallback) {
    return GetBlockUnlocked(entry.type, fallback);
}

bool Serialization::GetBlockUnlocked(BlockType type, bool fallback) {
    // The type's name is the key itself, so a block whose name changes no longer finds its stored
    // unlock.
    return GetBool(BlockTypeName(type), fallback);
}

void Serialization::SetBlockUnlocked(const BlockObj& entry, bool value) {
    SetBlockUnlocked(entry.type, entry.category, value);
}

void Serialization::SetBlockUnlocked(BlockType type, BlockCategory category, bool value) {
    // Unlocking a type twice counts it once: a category counter at 4 goes to 5 on the first call
    // and stays there on the second. It also means that a block already unlocked cannot be locked
    // again through this method.
    if (GetBlockUnlocked(type, false))
        return;
    Preferences::SetInt(BlockCategoryName(category), GetBlocksInCategoryUnlocked(category, 0) + 1);
    SetBool(BlockTypeName(type), value);
}

int Serialization::GetBlocksInCategoryUnlocked(BlockCategory category, int fallback) {
    // Category counters and block flags share one store under their bare names, so a category and
    // a block type must not have the same name, or each would overwrite the other's value.
    return Preferences::GetInt(BlockCategoryName(category), fallback);
}

bool Serialization::GetCreatureUnlocked(Creature::CreatureType kind) {
    auto value = static_cast<std::int32_t>(kind);
    // The kinds numbered 0 to 2 are unlocked whatever the store says. SetCreatureUnlocked
    // therefore returns early for them and does not add them to the creature counter.
    if (value >= 0 && value <= 2)
        return true;
    return GetBool(CreatureTypeName(kind), false);
}

void Serialization::SetCreatureUnlocked(Creature::CreatureType kind, bool value) {
    if (GetCreatureUnlocked(kind))
        return;
    SetBool(CreatureTypeName(kind), value);
    SetNumberCreaturedUnlocked(GetNumberCreaturesUnlocked() + 1);
}

int Serialization::GetNumberCreaturesUnlocked() {
    return Preferences::GetInt(Keys::Creatures, 0);
}

void Serialization::SetNumberCreaturedUnlocked(int count) {
    Preferences::SetInt(Keys::Creatures, count);
}

int Serialization::GetVideosWatched(BlockCategory category) {
    std::string_view key = VideoKey(category);
    // A counter not yet written reads as 0 here but as 1 in SetVideosWatched; both pass the "at
    // most 1" test there.
    return key.empty() ? 0 : Preferences::GetInt(key, 0);
}

void Serialization::SetVideosWatched(int count, BlockCategory category) {
    // None stands for all four counters at once, another category for its own alone, and a value
    // outside the enumeration changes nothing. With None, a count of 5 and counters at 0, 1, 3 and
    // unwritten, the result is 5, 5, 3 and 5.
    if (category != BlockCategory::None) {
        if (std::string_view key = VideoKey(category); !key.empty())
            Preferences::SetInt(key, count);
        return;
    }
    // Counters still at their first video (or never written) start again at `count`.
    for (std::string_view key :
         {Keys::BasicVideos, Keys::HouseVideos, Keys::FlowerVideos, Keys::SpecialVideos})
        if (Preferences::GetInt(key, 1) <= 1)
            Preferences::SetInt(key, count);
}

bool Serialization::GetControlsTutorialComplete() {
    return GetBool(Keys::ControlsTutorialComplete, false);
}
void Serialization::SetControlsTutorialComplete(bool complete) {
    SetBool(Keys::ControlsTutorialComplete, complete);
}
bool Serialization::GetDragonTutorialComplete() {
    return GetBool(Keys::DragonTutorialComplete, false);
}
void Serialization::SetDragonTutorialComplete(bool complete) {
    SetBool(Keys::DragonTutorialComplete, complete);
}
std::string Serialization::GetTimeSinceDragon() {
    return Preferences::GetString(Keys::TimeSinceDragon, Keys::TimeSinceDragonNever);
}
void Serialization::SetTimeSinceDragon(std::string_view time) {
    Preferences::SetString(Keys::TimeSinceDragon, time);
}
bool Serialization::GetRated() {
    return GetBool(Keys::Rated, false);
}
bool Serialization::GetPrivacyPolicyAgreed() {
    // Kept as text, not as a flag: only the exact word that SetPrivacyPolicyAgreed stores counts
    // as agreement.
    return Preferences::GetString(Keys::PrivacyPolicy, "") == Keys::PrivacyPolicyAgreed;
}
void Serialization::SetPrivacyPolicyAgreed() {
    Preferences::SetString(Keys::PrivacyPolicy, Keys::PrivacyPolicyAgreed);
}

bool Serialization::SavePrefs() {
    std::string error;
    const bool written = Preferences::Save(&error);
    // Called after a success as well, because that is what takes the file off the list of failed
    // writes.
    NoteWrite(Preferences::Store().file(), written, error);
    return written;
}

void Serialization::UpdateSaveData() {
    if (GetBool(Keys::PlayedUpdate, false))
        return;
    // Set before the update runs, so a second call returns at the test above. The flag is only in
    // the store until the next flush.
    SetBool(Keys::PlayedUpdate, true);
    DataVersionUpdater::OnePointNineUpdate(Preferences::GetInt(Keys::Videos, 0));
}
