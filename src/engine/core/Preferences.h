#pragma once

#include "engine/core/PreferenceStore.h"

namespace engine {

// The game's one preference store, opened on first use at Paths::PreferenceFile().
class Preferences {
public:
    static PreferenceStore& Store();
    // Drops the open store so the next use reopens it (after the data folder changes, in tests).
    static void Reset();

    static int GetInt(std::string_view key, int fallback = 0) {
        return Store().GetInt(key, fallback);
    }
    static float GetFloat(std::string_view key, float fallback = 0.0f) {
        return Store().GetFloat(key, fallback);
    }
    static std::string GetString(std::string_view key, std::string_view fallback = "") {
        return Store().GetString(key, fallback);
    }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) {
        Store().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save(std::string* error = nullptr) { return Store().Flush(error); }
};

} // namespace engine
