/*
 * Turns script text into input events sorted by frame. Load reads the file and passes its bytes to
 * Parse, which splits each line into words, reads the frame number and leaves the rest to
 * ParseCommand. The first bad line ends the parse with a message and no script, so a caller never
 * gets part of one. Key names are checked here against a table; axis, button, object and file
 * names are stored as written.
 */
#include "game/InputScript.h"

#include "engine/core/FileRead.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>

namespace {

using Kind = InputScriptEvent::Kind;

// Far above any real script; a larger file is not one.
constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;

// A name's position is its engine::Key value, so the order must match the enum: "Escape" is 0 and
// "A" is 11.
constexpr std::array kKeyNames = {
    "Escape", "Space",  "Return", "Tab",    "Backspace", "LeftShift", "LeftControl", "Up",
    "Down",   "Left",   "Right",  "A",      "B",         "C",         "D",           "E",
    "F",      "G",      "H",      "I",      "J",         "K",         "L",           "M",
    "N",      "O",      "P",      "Q",      "R",         "S",         "T",           "U",
    "V",      "W",      "X",      "Y",      "Z",         "Alpha0",    "Alpha1",      "Alpha2",
    "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7",    "Alpha8",    "Alpha9",      "F1",
    "F2",     "F3",     "F4",     "F5",     "F6",        "F7",        "F8",          "F9",
    "F10",    "F11",    "F12",    "Delete", "Home",      "End"};
// Checks the length alone; a key added to the enum stops the build here, but two names in the
// wrong order do not.
static_assert(kKeyNames.size() == static_cast<std::size_t>(engine::Key::Count));

// Words split at spaces; a name in double quotes may hold spaces ("Mouse X").
std::vector<std::string> Words(std::string_view line) {
    std::istringstream stream{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; stream >> word;) {
        if (word.size() > 1 && word.front() == '"') {
            std::string rest;
            // Joins pieces until one ends in a quote or the line runs out: "Mouse and X" become
            // one word. The pieces are joined by a single space, however many the line had.
            while (word.back() != '"' && stream >> rest)
                word += " " + rest;
        }
        // Strips the quotes only when both are there. A bare pair of quotes becomes an empty word,
        // which still counts as an argument.
        if (word.size() >= 2 && word.front() == '"' && word.back() == '"')
            word = word.substr(1, word.size() - 2);
        words.push_back(word);
    }
    return words;
}

// Succeeds only if the whole word is a number in range: for an integer, "12x" and "1.5" fail
// because characters are left over.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Fills event from the words after the frame number; the reason when they do not fit.
std::string ParseCommand(const std::vector<std::string>& words, InputScriptEvent& event) {
    const std::string& command = words[1];
    // The two extra words are the frame number and the command, so axis with its two arguments
    // needs four words.
    auto needs = [&](std::size_t count) {
        return words.size() == count + 2;
    };
    if (command == "axis") {
        if (!needs(2) || !ParseNumber(words[3], event.value))
            return "axis needs a name and a number";
        event.kind = Kind::Axis;
    } else if (command == "down" || command == "up") {
        if (!needs(1))
            return command + " needs a button name";
        event.kind = command == "down" ? Kind::ButtonDown : Kind::ButtonUp;
    } else if (command == "key") {
        if (!needs(2) || (words[3] != "down" && words[3] != "up"))
            return "key needs a key name and down or up";
        auto key = KeyFromName(words[2]);
        if (!key)
            return "no key named " + words[2];
        event.key = *key;
        event.kind = words[3] == "down" ? Kind::KeyDown : Kind::KeyUp;
    } else if (command == "press") {
        if (!needs(1))
            return "press needs an object name";
        event.kind = Kind::Press;
    } else if (command == "type") {
        if (!needs(2))
            return "type needs a field name and the text in double quotes";
        event.kind = Kind::Type;
        event.text = words[3];
    } else if (command == "screenshot") {
        if (!needs(1))
            return "screenshot needs a file name";
        event.kind = Kind::Screenshot;
    } else if (command == "quit") {
        if (!needs(0))
            return "quit takes nothing more";
        event.kind = Kind::Quit;
        // Returns before the shared line below, since a quit line has no words[2].
        return {};
    } else {
        return "unknown command " + command;
    }
    // Every command that gets here has checked for at least one argument, so words[2] exists.
    event.name = words[2];
    return {};
}

} // namespace

// The match is exact, including case: "Space" is found, "space" is not.
std::optional<engine::Key> KeyFromName(std::string_view name) {
    auto found = std::find(kKeyNames.begin(), kKeyNames.end(), name);
    if (found == kKeyNames.end())
        return std::nullopt;
    return static_cast<engine::Key>(found - kKeyNames.begin());
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    std::istringstream lines{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        // The cut comes before quotes are read, so a quoted name or text cannot contain "#".
        // Without one, find gives npos and the whole line is kept.
        line = line.substr(0, line.find('#'));
        std::vector<std::string> words = Words(line);
        // Blank and comment-only lines are skipped after being counted, so error messages give the
        // line number an editor shows.
        if (words.empty())
            continue;
        InputScriptEvent event;
        std::string problem;
        // The size test comes first because ParseCommand reads words[1] unchecked.
        if (words.size() < 2 || !ParseNumber(words[0], event.frame) || event.frame < 1)
            problem = "a line starts with a frame number (1 or more) and a command";
        else
            problem = ParseCommand(words, event);
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return std::nullopt;
        }
        script.events.push_back(std::move(event));
    }
    // Lines may come in any frame order. The sort must be stable: frames 20, 10, 20 become 10, 20,
    // 20 with the two 20s as written, so a down before an up stays before it.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    engine::FileContents contents = engine::ReadRegularFile(path, kMaxScriptBytes);
    if (!contents.read()) {
        // An unread file with no problem text is reported as missing.
        error = "cannot read " + path +
                (contents.problem.empty() ? ": there is no such file" : ": " + contents.problem);
        return std::nullopt;
    }
    auto script = Parse(std::string(contents.bytes.begin(), contents.bytes.end()), error);
    if (!script)
        error = path + ": " + error;
    return script;
}

bool InputScript::PressesAnything() const {
    return std::any_of(events.begin(), events.end(),
                       [](const InputScriptEvent& e) { return e.kind == Kind::Press; });
}
