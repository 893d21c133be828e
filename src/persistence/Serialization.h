#pragma once

#include "creatures/Creature.h"
#include "persistence/Save.h"
#include "world/BlockCategory.h"
#include "world/BlockType.h"
#include "world/WorldPos.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace RuVoxel {
class Chunk;
}
class World;
class BlockObj;

// The save files and the preference store. A world keeps one file per chunk with changed blocks
// and one creature file under "voxelGameSaves/<world name>/" in the data folder; a world without
// them starts from the presets under "SaveData/". Every file is replaced atomically and never
// outside the data folder. A file that does not decode is set aside (".bad"); one that cannot be
// read at all (an I/O error, a folder or a device in its place, far too large) is left alone
// until something is to be written in its place, and then moved aside (".unreadable"); either
// way with one warning, while the game goes on without it. A file that cannot be set aside is
// never overwritten.
class Serialization {
public:
    using CreatureList = std::vector<std::shared_ptr<Creature>>;

    // World files ------------------------------------------------------------------------------

    // The world's save folder, created if missing. A name that is not a plain folder name
    // (empty, "." or "..", with a separator or a control character) is mapped to a safe one,
    // with a warning, so the folder always lies inside the save folder.
    static std::filesystem::path SaveLocation(std::string_view worldName);
    // "x,y,z.bin".
    static std::string FileName(const WorldPos& pos);
    // Writes the chunk file if the chunk has changed blocks; an older file stays otherwise.
    // False when the blocks did not reach the disk.
    static bool SaveChunk(const RuVoxel::Chunk& chunk);
    // Overlays the saved, or else the preset, blocks on a freshly generated chunk; false when
    // neither exists or neither can be read.
    static bool Load(RuVoxel::Chunk& chunk);
    // Writes the creature file unless the list is empty; the first creature at a position wins.
    // False when the creatures did not reach the disk.
    static bool SaveCreatures(const CreatureList& creatures, const World& world);
    // Where the world's creature file lives (it may not exist).
    static std::filesystem::path CreatureFile(const World& world);
    // The saved, or else the preset, creatures in file order; none when neither exists.
    // `fromPreset`, when given, tells which of the two it was.
    static std::optional<CreatureList> LoadCreatures(const World& world,
                                                     bool* fromPreset = nullptr);
    // Fills the world's load and save steps with the two above, and makes sure the presets
    // exist.
    static void ConnectWorld(World& world);
    // Reads a registered preset now, for the next read of it to take instead of reading it
    // then (the presets are read in the first frames of a new world). False when there is no
    // such preset.
    static bool ReadPresetAhead(const std::string& path);
    // Save files whose last write failed (each was warned about once), in path order; a later
    // successful write takes a file off the list.
    static std::vector<std::filesystem::path> UnsavedFiles();
    static void ForgetUnsavedFiles();
    // Removes the temporary files that writers which did not finish left in the world folders
    // and beside the preferences; for the start of a game that holds the data folder's lock.
    static int RemoveStaleTemporaries();

    // What a read left out of a file, or had to bring into range, so that the original is kept
    // before anything replaces it.
    struct ReadNotes {
        std::vector<std::string> dropped;
        int clamped = 0;

        bool Lossy() const { return !dropped.empty() || clamped > 0; }
    };

    // Records as bytes, for the files, the presets and the tools. Reading brings every number
    // into its range, cuts rings of links and drops entries whose class is unknown, with one
    // warning (naming `what`) for what was dropped and one for what was brought into range;
    // nullopt, with `error` set, when the bytes are not a Save record.
    static std::vector<std::uint8_t> Encode(const Save& save);
    static std::optional<Save> Decode(std::span<const std::uint8_t> bytes, std::string_view what,
                                      std::string* error = nullptr, ReadNotes* notes = nullptr);

    // Preferences --------------------------------------------------------------------------------

    static bool GetBool(std::string_view key, bool fallback);
    static void SetBool(std::string_view key, bool value);

    static void SaveSettings(bool soundOn, int quality, float sensitivity);
    static bool GetSoundOn();
    static float GetSensitivity();
    static int GetQuality();
    static float GetChunkDistanceDivider();
    static void SetChunkDistanceDivider(float divider);

    static void SavePlayerPos(const World& world, float x, float y, float z);
    static glm::vec3 GetPlayerPos(const World& world);

    static bool GetBlockUnlocked(const BlockObj& entry, bool fallback);
    static bool GetBlockUnlocked(BlockType type, bool fallback);
    static void SetBlockUnlocked(const BlockObj& entry, bool value);
    static void SetBlockUnlocked(BlockType type, BlockCategory category, bool value);
    static int GetBlocksInCategoryUnlocked(BlockCategory category, int fallback);

    static bool GetCreatureUnlocked(Creature::CreatureType kind);
    static void SetCreatureUnlocked(Creature::CreatureType kind, bool value);
    static int GetNumberCreaturesUnlocked();
    static void SetNumberCreaturedUnlocked(int count);

    static int GetVideosWatched(BlockCategory category);
    static void SetVideosWatched(int count, BlockCategory category);

    // The other keys, with their defaults: tutorials finished (false), the free-dragon timer's
    // start ("dragontime": never), the player rated the game (false), the privacy policy
    // accepted ("Agreed").
    static bool GetControlsTutorialComplete();
    static void SetControlsTutorialComplete(bool complete);
    static bool GetDragonTutorialComplete();
    static void SetDragonTutorialComplete(bool complete);
    static std::string GetTimeSinceDragon();
    static void SetTimeSinceDragon(std::string_view time);
    static bool GetRated();
    static bool GetPrivacyPolicyAgreed();
    static void SetPrivacyPolicyAgreed();

    // Flushes the store to the device; false when it did not reach it (warned about once, and
    // listed by UnsavedFiles until a later flush succeeds).
    static bool SavePrefs();
    // The one-time upgrade of an earlier version's data.
    static void UpdateSaveData();

private:
    static std::filesystem::path ChunkFile(const RuVoxel::Chunk& chunk);
    // The record in the file; none when it is missing, damaged or unreadable (`present` tells
    // a missing file from the others).
    static std::optional<Save> ReadFile(const std::filesystem::path& path, bool& present);
    // The file was read only in part, or mended: it is set aside as NAME.bad before it is first
    // replaced in this run.
    static void KeepBeforeOverwrite(const std::filesystem::path& path);
    static std::optional<Save> ReadPreset(const std::string& path);
    static bool WriteFile(const std::filesystem::path& path, const Save& save);
    static void NoteWrite(const std::filesystem::path& path, bool written,
                          const std::string& error);
    static std::map<std::filesystem::path, std::string>& FailingFiles();
};
