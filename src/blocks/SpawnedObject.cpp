/*
 * Puts a block's model into the scene in two levels: a holder under the chunk carries the cell
 * position, and the model under it carries only the turn. Spawn builds both and keeps a weak link
 * to the holder; Destroy takes the holder down and clears that link.
 */
#include "blocks/SpawnedObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "world/Chunk.h"

#include <set>
#include <string>

namespace {

engine::GameObject* InstantiateTemplate(std::string_view path, engine::GameObject* parent) {
    if (engine::Resources::HasTemplate(path))
        return engine::Resources::Instantiate(path, parent);
    // The set lasts as long as the program, so many blocks that lack the same template log one
    // line between them.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(path)).second)
        engine::log::Warning("blocks", "no template \"{}\"; the block shows without it", path);
    return nullptr;
}

} // namespace

void SpawnedObject::Spawn(RuVoxel::Chunk& chunk, std::string_view holderName,
                          std::string_view templatePath, const glm::vec3& localPosition,
                          const glm::vec3& modelEulerDegrees) {
    engine::GameObject* holder =
        engine::GameObject::Create(std::string(holderName), &chunk.gameObject());
    holder->transform().SetLocalPosition(localPosition);
    if (engine::GameObject* model = InstantiateTemplate(templatePath, holder)) {
        model->transform().SetLocalPosition(glm::vec3(0.0f));
        model->transform().SetLocalEulerAngles(modelEulerDegrees);
    }
    holder_ = holder;
}

void SpawnedObject::Destroy() {
    if (engine::GameObject* holder = holder_.get())
        engine::Destroy(holder);
    holder_.reset();
}
