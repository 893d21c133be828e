#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

// One kept copy of a world: its chunk and creature files, the player's position and, from a
// windowed game, a small picture of the player's view.
struct RestorePoint {
    std::string id;
    std::filesystem::path folder;
    std::int64_t time = 0; // seconds since the epoch
    glm::vec3 position{0.0f};
    int fileCount = 0;

    std::filesystem::path WorldFiles() const { return folder / "world"; }
    std::filesystem::path Picture() const { return folder / "picture.png"; }
};

// What a new point captures, gathered on the main thread; making it needs nothing else, so it
// can run on a worker.
struct RestorePointRequest {
    std::filesystem::path worldFolder;
    std::string worldName;
    glm::vec3 position{0.0f};
    std::int64_t time = 0;
    engine::Image picture; // empty: none
    // Make nothing when the world's files are those of the newest point.
    bool skipIfUnchanged = false;
};

// The restore points of one world, under "restorePoints/<world folder>/" in the data folder. A
// point is written into "<id>.tmp" and renamed to "<id>" once complete, so a crash or a full
// disk never leaves half a point; files a point shares with the point before it are hard links
// (copies where the file system has none). World files are only ever read.
class RestorePoints {
public:
    static constexpr std::string_view folderName = "restorePoints";
    static constexpr int pictureWidth = 256;

    RestorePoints(const std::filesystem::path& dataFolder, std::string_view worldName);

    // Newest first. Folders that are not complete points of this world (damaged, foreign, links)
    // are left alone with a warning.
    std::vector<RestorePoint> List() const;

    struct Made {
        std::optional<RestorePoint> point; // none when unchanged or failed
        bool unchanged = false;
        int linked = 0;
        int copied = 0;
        std::string error;
    };
    // Makes the point, then prunes (never the newest, nor `protectedId`).
    Made Make(const RestorePointRequest& request, const std::string& protectedId = {});
    void Prune(std::int64_t now, const std::string& protectedId = {});
    bool Remove(const RestorePoint& point);
    // Throws away what interrupted makes left behind.
    void RemoveUnfinished();

    const std::filesystem::path& folder() const { return folder_; }
    // The world's files a point holds: its chunk files and creature file.
    static std::vector<std::filesystem::path> WorldFiles(const std::filesystem::path& worldFolder);
    static bool IsWorldFileName(const std::string& name);

private:
    std::optional<RestorePoint> Read(const std::filesystem::path& folder,
                                     std::string& problem) const;
    std::string NewId(std::int64_t time) const;
    bool SameAsNewest(const std::vector<std::filesystem::path>& files,
                      const std::optional<RestorePoint>& newest) const;
    bool Fill(const std::filesystem::path& temporary, const RestorePointRequest& request,
              const std::vector<std::filesystem::path>& files,
              const std::optional<RestorePoint>& newest, Made& made) const;

    std::filesystem::path folder_;
    std::string worldName_;
};
