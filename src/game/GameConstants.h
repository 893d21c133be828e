#pragma once

#include <string_view>

// Values shared across the game.
struct GameConstants {
    static constexpr std::string_view EggVideoId = "Egg";
    static constexpr std::string_view VoxelVideoId = "Voxel";
    static constexpr std::string_view LoveVideoId = "Love";
    static constexpr std::string_view FlyVideoId = "Fly";
    // Seconds of flight granted per video.
    static constexpr int FlyTime = 600;
    static constexpr int DrawDistanceHigh = 90;
    static constexpr int DrawDistanceMedium = 60;
    static constexpr int DrawDistanceLow = 30;
    static constexpr int TimeTillRate = 300;
    static constexpr int TimeBetweenInterstitials = 300;
    // Seconds between raises of the inventory's exclamation mark.
    static constexpr int TimeBetweenNews = 300;
};
