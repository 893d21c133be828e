/*
 * Keeps assets and template factories in two separate tables, so one path may be in both. Each
 * table is a function-local static, made at first use, so registration can run during static
 * initialisation.
 */
#include "engine/core/Resources.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

std::unordered_map<std::string, Resources::Entry>& Resources::Assets() {
    static std::unordered_map<std::string, Entry> assets;
    return assets;
}

std::unordered_map<std::string, Resources::Factory>& Resources::Templates() {
    static std::unordered_map<std::string, Factory> templates;
    return templates;
}

void Resources::RegisterTemplate(std::string path, Factory factory) {
    // Registering a path again replaces its factory.
    Templates()[std::move(path)] = std::move(factory);
}

bool Resources::HasTemplate(std::string_view path) {
    return Templates().contains(std::string(path));
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
    auto found = Templates().find(std::string(path));
    if (found == Templates().end()) {
        log::Warning("resources", "no template at \"{}\"", path);
        return nullptr;
    }
    // The factory runs from inside the table, so it must not replace or unregister its own path
    // while it runs.
    return found->second(parent);
}

GameObject* Resources::Instantiate(std::string_view path, const glm::vec3& position,
                                   const glm::quat& rotation, GameObject* parent) {
    GameObject* object = Instantiate(path, parent);
    // Null for an unknown path, or when the factory itself returns null.
    if (object)
        object->transform().SetPositionAndRotation(position, rotation);
    return object;
}

// Callers that loaded an asset share its ownership and keep it.
void Resources::Unregister(std::string_view path) {
    Assets().erase(std::string(path));
    Templates().erase(std::string(path));
}

void Resources::Clear() {
    Assets().clear();
    Templates().clear();
}

} // namespace engine
