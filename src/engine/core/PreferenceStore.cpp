/*
 * Loads a tab-separated text file into a typed map when constructed, answers reads and writes from
 * that map alone, and rewrites the whole file on Flush. Each entry is one line of type letter,
 * escaped key and value, so Serialize and ParseLine must agree on the format, as must Escape and
 * Unescape. A line that does not parse is skipped and reported without stopping the rest. Changes
 * not flushed are lost with the object.
 */
#include "engine/core/PreferenceStore.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/SetAside.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kHeader = "hatchling-preferences 1";
// Far above any real store (a few kilobytes); a larger file is not ours.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

// Keys and strings may hold tabs and line breaks; they are escaped so one entry is one line.
std::string Escape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        // The backslash must be escaped too: otherwise a key holding a backslash followed by t
        // would come back as a tab.
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The inverse of Escape. On false, `out` holds the part decoded so far, so callers must discard
// it. Characters that Escape would have escaped, such as a bare tab, are accepted as they are.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none,
        // and the text is refused.
        if (++i == text.size())
            return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        // An unknown escape is refused rather than guessed at, so the line is reported and not
        // silently altered.
        default:
            return false;
        }
    }
    return true;
}

// The whole text must be the number: "12" reads, while "12x", " 12", "+12" and an empty text do
// not. A value out of the type's range fails as well. from_chars ignores the locale, so the
// decimal sign is a point on every system.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void PreferenceStore::Load() {
    FileContents contents = ReadRegularFile(file_, kMaxFileBytes);
    // The usual case on a first run, so nothing is logged.
    if (contents.status == FileContents::Status::Missing)
        return;
    if (contents.status == FileContents::Status::Unreadable) {
        // Left where it is for now: the first flush moves it aside, or does not write at all.
        KeepUntilSetAside(file_, ".unreadable");
        log::Warning("preferences",
                     "the preference file {} cannot be read ({}); the game starts with default "
                     "settings, and moves the file aside as {}.unreadable before it writes one",
                     file_.string(), contents.problem, file_.filename().string());
        return;
    }
    const std::string text(contents.bytes.begin(), contents.bytes.end());
    std::vector<std::string> skipped = Parse(text);
    if (skipped.empty())
        return;
    // Everything that read is kept; the original, with what did not, stays beside it.
    std::string problem;
    setAside_ = CopyFileAside(file_, ".damaged", &problem);
    // Without a copy, the damaged original is the only record of the skipped lines, so it must not
    // simply be overwritten.
    if (setAside_.empty())
        KeepUntilSetAside(file_, ".damaged"); // moved aside before the first flush, or kept
    // The count of kept values is of distinct keys, so a key that stood on two lines counts once.
    log::Warning("preferences",
                 "the preference file {} has {} unreadable line{} ({}); the other {} values are "
                 "kept, and the original is {}",
                 file_.string(), skipped.size(), skipped.size() == 1 ? "" : "s",
                 fmt::join(skipped, "; "), values_.size(),
                 setAside_.empty() ? fmt::format("kept in place ({})", problem)
                                   : "copied to " + setAside_.string());
}

std::vector<std::string> PreferenceStore::Parse(const std::string& text) {
    std::vector<std::string> skipped;
    std::istringstream lines(text);
    std::string line;
    // Numbers start at 1 and blank lines count, so a reported number matches what a text editor
    // shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // Escape writes a carriage return as two characters, so a raw one at the end of a line is
        // never part of a stored value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // written on Windows, or edited there
        // The header is accepted only on the first line; anywhere else, or altered, it is reported
        // as a line that does not read, and the entries still load.
        if (line.empty() || (number == 1 && line == kHeader))
            continue;
        if (!ParseLine(line)) {
            constexpr std::size_t kShown = 40;
            // Escaped again and cut to 40 characters, so one long or odd line cannot break up the
            // log message.
            skipped.push_back(fmt::format("line {}: \"{}{}\"", number,
                                          Escape(std::string_view(line).substr(0, kShown)),
                                          line.size() > kShown ? "..." : ""));
        }
    }
    return skipped;
}

// Splits at the first two tabs. In "i\tvolume\t7" these are at 1 and 8, so the key is the 6
// characters from 2 and the value starts at 9. The map changes only once the whole line has read,
// and a later line with the same key replaces the earlier one, even if its type differs.
bool PreferenceStore::ParseLine(const std::string& line) {
    std::size_t first = line.find('\t');
    std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    // The type is a single letter, so the first tab must be at index 1; this also ensures that
    // line[0] below exists.
    if (second == std::string::npos || first != 1)
        return false;
    std::string key;
    if (!Unescape(std::string_view(line).substr(2, second - 2), key))
        return false;
    std::string_view raw = std::string_view(line).substr(second + 1);
    switch (line[0]) {
    case 'i': {
        int value = 0;
        if (!ParseNumber(raw, value))
            return false;
        values_[key] = value;
        return true;
    }
    case 'f': {
        // "nan" and "inf" parse, but no setting or position is ever one.
        float value = 0.0f;
        if (!ParseNumber(raw, value) || !std::isfinite(value))
            return false;
        values_[key] = value;
        return true;
    }
    case 's': {
        std::string value;
        if (!Unescape(raw, value))
            return false;
        values_[key] = std::move(value);
        return true;
    }
    default:
        return false;
    }
}

// The map is ordered by key, so the same values give the same text whatever order they were set
// in.
std::string PreferenceStore::Serialize() const {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values_) {
        // The type letter is needed because a real such as 3.0 is written as "3", which would
        // otherwise read back as an integer. Reals are written with just enough digits to restore
        // the same value.
        if (const int* integer = std::get_if<int>(&value))
            text += fmt::format("i\t{}\t{}\n", Escape(key), *integer);
        else if (const float* real = std::get_if<float>(&value))
            text += fmt::format("f\t{}\t{}\n", Escape(key), *real);
        else
            text += fmt::format("s\t{}\t{}\n", Escape(key), Escape(std::get<std::string>(value)));
    }
    return text;
}

// A key of another type gives the fallback, with no conversion: after SetInt("a", 2),
// GetFloat("a", 1.0f) is 1.0f. The other getters follow the same rule.
int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    auto found = values_.find(key);
    if (found == values_.end())
        return fallback;
    const int* value = std::get_if<int>(&found->second);
    return value ? *value : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto found = values_.find(key);
    if (found == values_.end())
        return fallback;
    const float* value = std::get_if<float>(&found->second);
    return value ? *value : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto found = values_.find(key);
    if (found == values_.end())
        return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(fallback);
}

// Replaces the type along with the value, so a key holds one type at a time.
void PreferenceStore::SetInt(std::string_view key, int value) {
    values_[std::string(key)] = value;
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    // Refused here because ParseLine rejects such values, and the line would count as damage at
    // the next load. The earlier value stays.
    if (!std::isfinite(value)) {
        log::Warning("preferences", "{} = {} is not stored: not a finite number", key, value);
        return;
    }
    values_[std::string(key)] = value;
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    if (auto found = values_.find(key); found != values_.end())
        values_.erase(found);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
}

bool PreferenceStore::Flush(std::string* error) {
    std::error_code ignored; // a folder that cannot be made fails the write, which says why
    std::filesystem::create_directories(file_.parent_path(), ignored);
    return WriteFileAtomically(file_, Serialize(), {{}, error});
}

} // namespace engine
