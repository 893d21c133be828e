// Bad command lines end the run before anything is written: a clear message on stderr, the
// usage, exit status 2, and no file or folder made anywhere the game would write.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Wraps a word in single quotes so the shell hands it on unchanged. A quote inside the word closes
// the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An empty word
// becomes '', which still arrives as an argument; the empty --data-dir case depends on that.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file that cannot be opened gives an empty string, so a run that left no stderr fails on its
// message checks and not here.
std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every path below `folder`, so a test sees whatever a run made.
std::vector<std::string> Contents(const fs::path& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        paths.push_back(fs::relative(entry.path(), folder).string());
    // Directory iteration has no fixed order; sorting lets two listings of the same tree compare
    // equal.
    std::sort(paths.begin(), paths.end());
    return paths;
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders; the removal clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("hh-command-line-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* folder : {"home", "work", "a-folder", "out"})
            fs::create_directories(root / folder);
        std::ofstream(root / "a-file") << "not a folder";
        std::ofstream(root / "script.txt") << "5 quit\n";
    }
    void TearDown() override { fs::remove_all(root); }

    struct Run {
        int status;
        std::string errors;
    };
    // Runs the game in `work`, with every place it could write to inside `root`.
    Run Hatchling(const std::vector<std::string>& args, const std::string& environment = "") {
        // `env -i` starts the game with an empty environment, so no variable of the person running
        // the tests reaches it. `environment` is pasted in as shell text, unquoted: it must be
        // empty or of the form NAME=value, with the value already passed through Quoted.
        std::string command = "cd " + Quoted((root / "work").string()) + " && env -i " +
                              "HOME=" + Quoted((root / "home").string()) +
                              " ALSOFT_DRIVERS=null SDL_VIDEODRIVER=dummy " + environment + " " +
                              Quoted(HH_HATCHLING);
        for (const std::string& arg : args) {
            command += ' ';
            command += Quoted(arg);
        }
        // The shell opens this file itself and cannot make its folder, which is why SetUp creates
        // `out`. The file is removed again before returning, so that a listing of `root` after the
        // run shows only what the game made.
        fs::path errors = root / "out" / "stderr";
        command += " > /dev/null 2> " + Quoted(errors.string());
        int raw = std::system(command.c_str());
        // std::system returns a wait status, not an exit code, so it is unpacked first. A shell
        // that did not exit normally gives -1, which matches neither of the statuses the tests
        // expect.
        Run run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(errors)};
        fs::remove(errors);
        return run;
    }
    std::string At(const char* name) const { return (root / name).string(); }

    fs::path root;
};

TEST_F(CommandLineTest, ABadCommandLineSaysWhyAndWritesNothing) {
    // Taken once, after SetUp has made its folders and files. Since every case is compared with
    // this same listing, something written by one case also fails the cases after it.
    const std::vector<std::string> before = Contents(root);
    struct Case {
        std::vector<std::string> args;
        std::string environment;
        std::string message;
    };
    // Each message is a fragment looked for anywhere in stderr, so a case can leave out the parts
    // that vary, such as the full path of the temporary folder.
    const Case cases[] = {
        {{"--screenshot", "--headless"},
         "",
         "--screenshot needs a value, not the option --headless"},
        {{"--data-dir", "--headless"}, "", "--data-dir needs a value, not the option --headless"},
        {{"--headless", "--frames"}, "", "--frames needs a number of frames"},
        {{"a", "b"}, "", "unexpected argument \"a\""},
        {{"--headless", "--frames", "1", "extra"}, "", "unexpected argument \"extra\""},
        {{"--bogus"}, "", "unknown option --bogus"},
        {{"-x"}, "", "unknown option -x"},
        {{"--headless", "--input-script", At("a-folder")}, "", "is a folder; it must be a script"},
        {{"--headless", "--input-script", At("missing.txt")}, "", "does not exist"},
        {{"--headless", "--data-dir", ""}, "", "--data-dir \"\": an empty name is no folder"},
        {{"--headless", "--data-dir", At("a-file")}, "", "is a file; it must be a folder"},
        {{"--headless"}, "HATCHLING_DATA_DIR=" + Quoted(At("a-file")), "HATCHLING_DATA_DIR"},
        {{"--screenshot", At("a-folder")}, "", "is a folder; it must name a PNG file"},
        {{"--screenshot", At("nowhere") + "/shot.png"}, "", "its folder does not exist"},
        {{"--headless", "--demo", "nope"}, "", "no demo named \"nope\""},
        {{"--ads", "sometimes"}, "", "--ads needs interactive, reward, fail or none"},
        {{"--clock-rate", "0"}, "", "--clock-rate needs a number above 0"},
        {{"--clock-rate", "fast"}, "", "--clock-rate needs a number above 0"},
    };
    for (const Case& c : cases) {
        // Names the failing case in the test output; the brackets make an empty argument visible
        // as [].
        std::string line;
        for (const auto& arg : c.args)
            line += " [" + arg + "]";
        SCOPED_TRACE(line);
        Run run = Hatchling(c.args, c.environment);
        EXPECT_EQ(run.status, 2);
        // The message has to be the very first thing on stderr; anything printed ahead of it fails
        // here.
        EXPECT_TRUE(run.errors.starts_with("hatchling: ")) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("usage: hatchling"), std::string::npos);
        EXPECT_EQ(Contents(root), before) << "something was written";
    }
}

// The same options, given what they need, run (so the checks above refuse only the mistakes).
TEST_F(CommandLineTest, GoodValuesOfTheSameOptionsRun) {
    Run run =
        Hatchling({"--headless", "--frames", "2", "--data-dir", At("a-folder") + "/new",
                   "--input-script", At("script.txt"), "--clock-rate", "120", "--answer-gate"});
    EXPECT_EQ(run.status, 0) << run.errors;
    // `new` did not exist before the run, so finding `data` inside it shows that the game created
    // the folder it was given and used it.
    EXPECT_TRUE(fs::exists(root / "a-folder" / "new" / "data"));
}

} // namespace
