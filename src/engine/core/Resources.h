#pragma once

#include <any>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class GameObject;

// Assets and templates looked up by path ("Objects/Fire", "Particles/Fairy", "SaveData/0,0,0").
// A template is a factory that builds an object tree; an asset is any shared value. Lookups of a
// path that was never registered give null, and the caller decides what that means.
class Resources {
public:
    // Builds the template's object tree under parent (null: at the scene root) and returns its
    // root.
    using Factory = std::function<GameObject*(GameObject* parent)>;

    static void RegisterTemplate(std::string path, Factory factory);
    static bool HasTemplate(std::string_view path);
    static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
    static GameObject* Instantiate(std::string_view path, const glm::vec3& position,
                                   const glm::quat& rotation, GameObject* parent = nullptr);

    template <typename T>
    static void Register(std::string path, std::shared_ptr<T> asset) {
        Assets().insert_or_assign(std::move(path),
                                  Entry{std::type_index(typeid(T)), std::move(asset)});
    }
    // Null when the path is unknown or holds an asset of another type.
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view path) {
        auto found = Assets().find(std::string(path));
        if (found == Assets().end() || found->second.type != std::type_index(typeid(T)))
            return nullptr;
        return std::any_cast<std::shared_ptr<T>>(found->second.asset);
    }
    static void Unregister(std::string_view path);
    static void Clear();

private:
    struct Entry {
        std::type_index type;
        std::any asset;
    };
    static std::unordered_map<std::string, Entry>& Assets();
    static std::unordered_map<std::string, Factory>& Templates();
};

} // namespace engine
