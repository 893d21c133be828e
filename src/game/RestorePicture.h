#pragma once

#include "engine/render/Image.h"

namespace engine {
class Camera;
}

// The player's view for a restore point: the camera drawn once more into a small off-screen
// picture (without the buttons over it). Empty in headless runs, which draw nothing.
namespace RestorePicture {

inline constexpr int width = 256;
inline constexpr int height = 144;

engine::Image Capture(engine::Camera* camera);

} // namespace RestorePicture
