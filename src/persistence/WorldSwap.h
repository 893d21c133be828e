#pragma once

#include "persistence/RestorePoints.h"

#include <filesystem>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

// Puts a restore point's files in place of a world's, as one step that a crash cannot leave
// half done. The point is copied into "<world>.restoring" beside the world's folder; a journal
// "<world>.restore" then records that the copy is complete; the two folders are swapped by
// renames (the old one passing through "<world>.old"); and once the player's position from the
// point is in the preferences, the journal goes. At start-up a journal means "finish the swap";
// a copy without one is thrown away, so the world stays as it was.
class WorldSwap {
public:
    struct Journal {
        std::string worldName;
        std::string pointId;
        glm::vec3 position{0.0f};
    };

    // Copies the point and swaps it in; the journal stays for Complete. False, with `error` set,
    // when the point is damaged or a step fails; the world is then as it was (or, should even
    // putting it back fail, the journal stays and the next start-up finishes the swap).
    static bool Apply(const RestorePoint& point, const std::filesystem::path& worldFolder,
                      const std::string& worldName, std::string& error);
    // Writes the journal's position into the preference store, flushes it and drops the journal.
    static bool Complete(const std::filesystem::path& worldFolder, const Journal& journal);
    // Finishes or undoes an interrupted swap of this world; the journal of a finished one,
    // whose position still has to be written (Complete).
    static std::optional<Journal> Recover(const std::filesystem::path& worldFolder);
    // The start-up step: Recover and Complete for every world under the saves folder. Returns
    // how many swaps were finished.
    static int RecoverAll(const std::filesystem::path& savesFolder);

    static std::filesystem::path Restoring(const std::filesystem::path& worldFolder);
    static std::filesystem::path Old(const std::filesystem::path& worldFolder);
    static std::filesystem::path JournalFile(const std::filesystem::path& worldFolder);

private:
    static bool CopyPoint(const RestorePoint& point, const std::filesystem::path& into,
                          std::string& error);
    static bool Swap(const std::filesystem::path& worldFolder, std::string& error);
    static bool WriteJournal(const std::filesystem::path& worldFolder, const Journal& journal);
    static std::optional<Journal> ReadJournal(const std::filesystem::path& worldFolder);
};
