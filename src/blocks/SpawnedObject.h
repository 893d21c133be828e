#pragma once

#include "engine/core/Object.h"

#include <glm/vec3.hpp>
#include <string_view>

namespace engine {
class GameObject;
}
namespace RuVoxel {
class Chunk;
}

// A scene object a block shows at its cell: an empty holder under the chunk, with the model
// built from a resource template inside it. Blocks hold it weakly, since the chunk's destruction
// takes it without telling the block.
class SpawnedObject {
public:
    // Creates the holder under the chunk at localPosition and the template under the holder at
    // local position zero with the given local Euler angles. A missing template is reported once
    // and leaves the holder empty.
    void Spawn(RuVoxel::Chunk& chunk, std::string_view holderName, std::string_view templatePath,
               const glm::vec3& localPosition,
               const glm::vec3& modelEulerDegrees = glm::vec3(0.0f));
    void Destroy();
    bool exists() const { return static_cast<bool>(holder_); }
    engine::GameObject* holder() const { return holder_.get(); }

private:
    engine::Weak<engine::GameObject> holder_;
};
