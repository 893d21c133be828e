// The file layer against a failing disk (through its fault seam) and against hostile folders:
// links at the names it writes, special files where it reads, set-aside names all taken.

#include "engine/core/AtomicFile.h"
#include "engine/core/FileFaults.h"
#include "engine/core/FileRead.h"
#include "engine/core/FolderLock.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/SetAside.h"
#include "engine/core/TemporaryFiles.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using engine::FileStep;

namespace {

// Gives each test an empty folder of its own. The process number and the test's name in the folder
// name keep test programs that run at the same time apart.
class FileLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("hh_files_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers are reused, so a run that was cut short may have left a folder of the
        // same name.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // Faults are kept outside the test object, so one left over would strike the next test.
        // They are cleared before the folder is removed.
        engine::FileFaults::Clear();
        fs::remove_all(folder);
    }
    static void Put(const fs::path& path, const std::string& text) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before the next line runs.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Text(const fs::path& path) {
        // A file that cannot be opened gives an empty text, so a missing file shows up as a failed
        // comparison.
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Names in the folder other than the ones given.
    std::vector<std::string> Others(std::initializer_list<std::string> known) const {
        std::vector<std::string> others;
        // The folder is listed in no fixed order; a caller that compares whole lists has to sort
        // them first.
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            if (std::find(known.begin(), known.end(), name) == known.end())
                others.push_back(name);
        }
        return others;
    }
    fs::path folder;
};

TEST_F(FileLayerTest, AFailingStepLeavesTheOldFileAndNoTemporary) {
    struct Case {
        FileStep step;
        int error;
    };
    // One case for each step of an atomic write, with writing tried twice, for a full disk and for
    // an I/O error. Whichever step fails, the old file must survive whole.
    for (Case c :
         {Case{FileStep::Open, EROFS}, Case{FileStep::Write, ENOSPC}, Case{FileStep::Write, EIO},
          Case{FileStep::Sync, EIO}, Case{FileStep::Rename, EROFS}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) + " " + std::strerror(c.error));
        const fs::path file = folder / "0,0,10.bin";
        Put(file, "old contents");
        // The temporary's name begins with the name of the file, so this text also matches the
        // steps done on the temporary. The fault ends with the loop's round.
        engine::ScopedFileFault fault(c.step, c.error, "0,0,10.bin");
        std::string error;
        EXPECT_FALSE(engine::WriteFileAtomically(file, "new", {{}, &error}));
        EXPECT_NE(error.find(std::strerror(c.error)), std::string::npos) << error;
        // Exactly one hit shows that the write failed through the injected fault and for no other
        // reason, and that it was not tried again.
        EXPECT_EQ(engine::FileFaults::Failed(), 1);
        EXPECT_EQ(Text(file), "old contents");
        EXPECT_TRUE(Others({"0,0,10.bin"}).empty());
    }
    // A fault on another path, or one used up, does not stop the write.
    engine::FileFaults::Inject(FileStep::Write, ENOSPC, "creature.bin");
    // The last argument limits this fault to one use: it stops the first write below and lets the
    // second through. The other fault, tied to creature.bin, meets neither.
    engine::FileFaults::Inject(FileStep::Rename, EIO, "", 1);
    EXPECT_FALSE(engine::WriteFileAtomically(folder / "0,0,10.bin", "new"));
    EXPECT_TRUE(engine::WriteFileAtomically(folder / "0,0,10.bin", "new"));
    EXPECT_EQ(Text(folder / "0,0,10.bin"), "new");
}

TEST_F(FileLayerTest, LinksAtTheWrittenNamesLeaveTheirTargetsUntouched) {
    const fs::path outside = folder / "outside";
    fs::create_directories(outside);
    const fs::path victim = outside / "victim.txt";
    Put(victim, "precious");
    const fs::path saves = folder / "saves";
    fs::create_directories(saves);
    const fs::path file = saves / "0,0,10.bin";
    // The fixed name of earlier versions, the next names this process would pick, and the file's
    // own name all lead to the victim.
    fs::create_symlink(victim, saves / "0,0,10.bin.tmp");
    // A temporary is named after the file, then the process number, a dash and a counter. Asking
    // for a name uses up its number, so the links start at count + 1.
    const std::string next = engine::TemporaryName(file);
    const std::string prefix = next.substr(0, next.rfind('-') + 1);
    // stoul stops at the first character that is no digit, so the ".tmp" at the end does no harm.
    const unsigned long count = std::stoul(next.substr(prefix.size()));
    for (unsigned long n = count + 1; n <= count + 3; ++n)
        fs::create_symlink(victim, saves / (prefix + std::to_string(n) + ".tmp"));
    fs::create_symlink(victim, file);

    // The first option is the folder that the write must stay inside. Here it holds both saves and
    // outside, so it is the handling of the links themselves that has to protect the victim.
    ASSERT_TRUE(engine::WriteFileAtomically(file, "saved", {folder, nullptr}));
    EXPECT_EQ(Text(victim), "precious");
    // The link at the file's own name is replaced by a regular file, not followed to its target.
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(Text(file), "saved");

    // A folder that leads out of the data folder is refused.
    const fs::path data = folder / "data";
    fs::create_directories(data);
    // The path lies inside data by name, but the link takes it to a folder beside data. The check
    // has to look at where the folder really is.
    fs::create_symlink(outside, data / "world");
    std::string error;
    EXPECT_FALSE(engine::WriteFileAtomically(data / "world" / "victim.txt", "x", {data, &error}));
    EXPECT_NE(error.find("outside"), std::string::npos) << error;
    EXPECT_EQ(Text(victim), "precious");
    // The victim is still the only entry, so the refused write did not even leave a temporary
    // there.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
}

TEST_F(FileLayerTest, OnlyRegularFilesWithinTheCapAreRead) {
    Put(folder / "good.bin", "bytes");
    fs::create_directories(folder / "folder.bin");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here. A reader
    // that did not guard against this would hang the test.
    ASSERT_EQ(::mkfifo((folder / "pipe.bin").c_str(), 0644), 0);
    // This device yields bytes without end, so reading it until the end would never finish.
    fs::create_symlink("/dev/zero", folder / "zero.bin");
    fs::create_symlink(folder / "nowhere", folder / "dangling.bin");
    { std::ofstream huge(folder / "huge.bin", std::ios::binary); }
    // The file claims a mebibyte, far above the cap of 1000 bytes used below, and must be refused
    // with the cap as the reason.
    fs::resize_file(folder / "huge.bin", 1 << 20); // sparse: no disk used

    using Status = engine::FileContents::Status;
    struct Case {
        const char* name;
        Status status;
        const char* problem;
    };
    // A link that leads nowhere counts as missing, just like a name that does not exist. Things
    // that exist but are not regular files count as unreadable, with a reason that names what was
    // found.
    for (Case c : {Case{"good.bin", Status::Read, ""}, Case{"missing.bin", Status::Missing, ""},
                   Case{"dangling.bin", Status::Missing, ""},
                   Case{"folder.bin", Status::Unreadable, "folder"},
                   Case{"pipe.bin", Status::Unreadable, "pipe"},
                   Case{"zero.bin", Status::Unreadable, "device"},
                   Case{"huge.bin", Status::Unreadable, "more than"}}) {
        SCOPED_TRACE(c.name);
        engine::FileContents read = engine::ReadRegularFile(folder / c.name, 1000);
        EXPECT_EQ(read.status, c.status);
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
    }
    // "bytes" is five bytes long: a cap of 5 still lets it through and a cap of 4 refuses it, so
    // the cap itself is allowed.
    EXPECT_EQ(engine::ReadRegularFile(folder / "good.bin", 5).bytes.size(), 5u);
    EXPECT_EQ(engine::ReadRegularFile(folder / "good.bin", 4).status, Status::Unreadable);

    // The same file was read a moment ago, so only the fault can cause this result. A failing read
    // must not pass for a missing or an empty file.
    engine::ScopedFileFault failingCard(FileStep::Read, EIO);
    engine::FileContents read = engine::ReadRegularFile(folder / "good.bin", 1000);
    EXPECT_EQ(read.status, Status::Unreadable);
    EXPECT_EQ(read.problem, std::strerror(EIO));
}

TEST_F(FileLayerTest, SetAsideNamesAreNeverOverwritten) {
    const fs::path file = folder / "1,0,1.bin";
    Put(file, "damaged");
    Put(folder / "1,0,1.bin.bad", "first");
    // The plain name and the numbers 1 to 999 are taken, except for 500, so the search has to pass
    // 499 used names to find the gap.
    for (int n = 1; n <= 999; ++n)
        if (n != 500)
            Put(folder / ("1,0,1.bin.bad." + std::to_string(n)), "older");
    EXPECT_EQ(engine::SetFileAside(file, ".bad"), folder / "1,0,1.bin.bad.500");
    EXPECT_EQ(Text(folder / "1,0,1.bin.bad.500"), "damaged");

    // All names taken: the file stays, and the caller is told why.
    Put(file, "damaged again");
    std::string error;
    // An empty path is the sign of failure. Moving and copying share the same limit of names, and
    // neither may fall back on overwriting an older file.
    EXPECT_TRUE(engine::SetFileAside(file, ".bad", &error).empty());
    EXPECT_NE(error.find("every name"), std::string::npos) << error;
    EXPECT_TRUE(engine::CopyFileAside(file, ".bad", &error).empty());
    EXPECT_EQ(Text(file), "damaged again");
    EXPECT_EQ(Text(folder / "1,0,1.bin.bad"), "first");
    EXPECT_EQ(Text(folder / "1,0,1.bin.bad.999"), "older");

    // A copy aside leaves the original where it is.
    EXPECT_EQ(engine::CopyFileAside(file, ".damaged"), folder / "1,0,1.bin.damaged");
    EXPECT_EQ(Text(folder / "1,0,1.bin.damaged"), "damaged again");
    EXPECT_EQ(Text(file), "damaged again");
}

TEST_F(FileLayerTest, AKeptFileIsMovedAsideBeforeItIsReplacedOrNotReplacedAtAll) {
    const fs::path file = folder / "2,0,2.bin";
    fs::create_directories(file); // a folder in place of the file
    // With something inside, the folder cannot simply be replaced by a rename, so the write can
    // succeed only if the folder has been moved away first.
    Put(file / "inside", "x");
    engine::KeepUntilSetAside(file, ".unreadable");
    {
        // The fault strikes only the move to the ".unreadable" name. The write must give up at
        // that point, although its own steps would not have failed.
        engine::ScopedFileFault cannotMove(FileStep::Rename, EIO, ".unreadable");
        std::string error;
        EXPECT_FALSE(engine::WriteFileAtomically(file, "new", {{}, &error}));
        EXPECT_NE(error.find("not replaced"), std::string::npos) << error;
        EXPECT_TRUE(fs::is_directory(file));
        // The mark outlives the failed attempt, so the next write tries the move again.
        EXPECT_TRUE(engine::IsKeptUntilSetAside(file));
    }
    EXPECT_TRUE(engine::WriteFileAtomically(file, "new"));
    EXPECT_EQ(Text(file), "new");
    // The folder was moved with its contents, and the mark is gone, so later writes replace the
    // file in the usual way.
    EXPECT_EQ(Text(folder / "2,0,2.bin.unreadable" / "inside"), "x");
    EXPECT_FALSE(engine::IsKeptUntilSetAside(file));
}

TEST_F(FileLayerTest, StaleTemporariesOfGoneWritersAreRemovedAndNothingElse) {
    // The child ends at once and is waited for, which leaves a number that belongs to no running
    // process. Until it is waited for, an ended child still holds its number. _exit keeps it from
    // running the test program's own clean-up.
    pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // This name carries the number of the running test, so it looks like a write in progress and
    // must be left alone.
    const std::string mine = engine::TemporaryName(folder / "3,0,3.bin");
    const std::string goneName = "3,0,3.bin." + std::to_string(gone) + "-7.tmp";
    Put(folder / goneName, "half");
    Put(folder / mine, "being written");
    Put(folder / "preferences.txt.tmp", "old fixed name");
    Put(folder / "notes.tmp", "not ours");
    Put(folder / "3,0,3.bin", "kept");
    fs::create_directories(folder / "4,0,4.bin.tmp");
    Put(folder / "victim", "precious");
    // The link has the name of a temporary and may go, but its target must stay.
    fs::create_symlink(folder / "victim", folder / "5,0,5.bin.tmp");

    // The three are the half-written file of the ended process, the preferences temporary with the
    // fixed name, and the link. The folder stays despite its ending, and so does notes.tmp, which
    // is not named after a file of this layer.
    EXPECT_EQ(engine::RemoveStaleTemporaries(folder), 3);
    std::vector<std::string> left = Others({});
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"3,0,3.bin", "4,0,4.bin.tmp", mine, "notes.tmp", "victim"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Text(folder / "victim"), "precious");
}

TEST_F(FileLayerTest, AFolderLockedOnceCannotBeLockedAgainUntilReleased) {
    engine::FolderLock::Failure failure;
    // The returned object is the lock: the folder stays locked for as long as it lives.
    auto first = engine::FolderLock::Acquire(folder, failure);
    ASSERT_TRUE(first) << failure.message;
    // Even the same process is refused a second lock, and heldElsewhere tells this case from other
    // failures.
    EXPECT_FALSE(engine::FolderLock::Acquire(folder, failure));
    EXPECT_TRUE(failure.heldElsewhere);
    // Destroying the holder releases the folder, so the next attempt succeeds.
    first.reset();
    EXPECT_TRUE(engine::FolderLock::Acquire(folder, failure));

    engine::FolderLock::Failure missing;
    EXPECT_FALSE(engine::FolderLock::Acquire(folder / "no such folder", missing));
    // A folder that does not exist is a failure of another kind, and must not be reported as a
    // lock held by someone else.
    EXPECT_FALSE(missing.heldElsewhere);
}

TEST_F(FileLayerTest, MakeFoldersReportsAFailingStepAndAFileInTheWay) {
    std::string error;
    {
        // The fault lasts only for this block, so the same folders can be made right after it.
        engine::ScopedFileFault readOnly(FileStep::MakeFolder, EROFS);
        EXPECT_FALSE(engine::files::MakeFolders(folder / "a" / "b", error));
        EXPECT_NE(error.find(std::strerror(EROFS)), std::string::npos) << error;
    }
    EXPECT_TRUE(engine::files::MakeFolders(folder / "a" / "b" / "", error)) << error;
    EXPECT_TRUE(fs::is_directory(folder / "a" / "b"));
    Put(folder / "file", "x");
    // A regular file stands where a parent folder is needed, so the call must fail.
    EXPECT_FALSE(engine::files::MakeFolders(folder / "file" / "c", error));
}

} // namespace

namespace {

TEST_F(FileLayerTest, ADamagedPreferenceFileWithNoNameLeftIsNotOverwritten) {
    const fs::path file = folder / "preferences.txt";
    Put(file, "not a preference file");
    Put(folder / "preferences.txt.damaged", "older");
    // With the plain name and all 999 numbers in use, the damaged file cannot be set aside
    // anywhere.
    for (int n = 1; n <= 999; ++n)
        Put(folder / ("preferences.txt.damaged." + std::to_string(n)), "older");
    engine::PreferenceStore store(file);
    store.SetInt("Quality", 1);
    // Refusing to save is the lesser loss: writing now would destroy the only copy of the damaged
    // file.
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(Text(file), "not a preference file");
    // One name comes free, and the same store can then save: the failed flush kept its value of 1,
    // and the damaged file moves to the freed name first.
    fs::remove(folder / "preferences.txt.damaged.3");
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(Text(folder / "preferences.txt.damaged.3"), "not a preference file");
    // A second store reads the file from disk, so the value cannot come from the first store's
    // memory.
    EXPECT_EQ(engine::PreferenceStore(file).GetInt("Quality"), 1);
}

} // namespace
