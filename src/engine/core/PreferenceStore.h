#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Key-value preferences (integer, real and string values) kept in memory and written to one file
// by Flush. A missing file is an empty store. A damaged file keeps every line that reads (a
// hand edit, a changed header, Windows line endings); the lines that do not are reported once,
// and the original is copied aside (never deleted). Reals are always finite: a line holding
// "nan" or "inf" does not read, and such a value is never stored.
class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file);

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the file atomically; false if it could not be written, with the reason in `error`
    // when given (else in the log).
    bool Flush(std::string* error = nullptr);

    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file was copied on load, or empty.
    const std::filesystem::path& setAside() const { return setAside_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    // Reads every line it can; returns a description of each one it could not.
    std::vector<std::string> Parse(const std::string& text);
    bool ParseLine(const std::string& line);
    std::string Serialize() const;

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    std::map<std::string, Value, std::less<>> values_;
};

} // namespace engine
