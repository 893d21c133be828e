#pragma once

#include <string_view>

// Keys of the preference store that are fixed texts. Blocks, categories and creature kinds are
// keyed by their member names; player positions by "Player" + world name + axis.
namespace PreferenceKeys {

inline constexpr std::string_view ChunkDistanceDivider = "Chunk Distance Divider";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view SoundOn = "SoundOn";
inline constexpr std::string_view Sensitivity = "Sensitivity";
inline constexpr std::string_view ControlsTutorialComplete = "ControlsTutorialComplete";
inline constexpr std::string_view DragonTutorialComplete = "DragonTutorialComplete";
inline constexpr std::string_view Creatures = "creatures";
inline constexpr std::string_view BasicVideos = "basicvideos";
inline constexpr std::string_view SpecialVideos = "specialvideos";
inline constexpr std::string_view FlowerVideos = "flowervideos";
inline constexpr std::string_view HouseVideos = "housevideos";
inline constexpr std::string_view TimeSinceDragon = "timesincedragon";
inline constexpr std::string_view TimeSinceDragonNever = "dragontime";
inline constexpr std::string_view Rated = "Rated";
inline constexpr std::string_view Videos = "videos";
inline constexpr std::string_view PlayedUpdate = "Played 1.9 Updatez";
inline constexpr std::string_view PrivacyPolicy = "Agree to the privacy policy";
inline constexpr std::string_view PrivacyPolicyAgreed = "Agreed";

} // namespace PreferenceKeys
