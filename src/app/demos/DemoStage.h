#pragma once

#include "world/Block.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {
class GameObject;
class Scene;
} // namespace engine

class World;

// What the block demos are set on: a world to write blocks into, the fog and light, and a main
// camera with a wide and a close view.
namespace app::demos {

// The day cycle's sky blue.
inline const glm::vec4 daySky{0.51171875f, 0.765625f, 0.921875f, 1.0f};

// Writes like the generator: a plain write, with the column height raised so it is meshed.
void Put(World& world, int x, int y, int z, BlockRef block);

// A "World" object with the 3 x 3 chunks around the origin and a grass floor over them, two
// cells deep.
World& CreateFloorWorld(engine::Scene& scene);

// Fog in the sky's colour from fogStart to fogEnd metres, and the ambient light.
void SetFog(glm::vec4 sky, float fogStart, float fogEnd, float ambient);

// A directional light turned by the Euler angles (degrees).
void AddDirectionalLight(engine::Scene& scene, const std::string& name, glm::vec3 angles,
                         float intensity, glm::vec3 colour = glm::vec3(1.0f));

struct DemoView {
    glm::vec3 position;
    glm::vec3 target;
};

// The main camera, at the wide view, or the close one when the demo is given the word 'close'.
engine::GameObject& AddDemoCamera(engine::Scene& scene, DemoView wide, DemoView close,
                                  float farClip, glm::vec4 background);

} // namespace app::demos
