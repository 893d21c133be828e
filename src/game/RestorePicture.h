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
inline constexpr int depthBits = 24;
// How far the picture's view reaches (the game's own reaches 30 to 90).
inline constexpr float pictureDistance = 40.0f;

// Draws the view into the picture's own target now (false when nothing can be drawn); Read, in
// a later frame once Finished, collects it without waiting for the drawing.
bool Draw(engine::Camera* camera);
bool Finished();
engine::Image Read();
// The frames after the drawing to wait for it to be finished; a busy machine's driver takes a
// few, and past these the reading waits for it.
inline constexpr int framesToFinish = 8;
// Both at once, for a picture wanted in this frame.
engine::Image Capture(engine::Camera* camera);

} // namespace RestorePicture
