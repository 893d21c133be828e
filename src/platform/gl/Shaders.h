#pragma once

// GLSL 3.30 sources of the backend's programs.
namespace platform::gl::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSpriteVertex; // particles and text: world or screen quads
extern const char* const kSpriteFragment;
extern const char* const kFullscreenVertex;
extern const char* const kCopyFragment;
extern const char* const kTintFragment;
extern const char* const kUnderwaterFragment;
extern const char* const kWaterDropsFragment;

} // namespace platform::gl::shaders
