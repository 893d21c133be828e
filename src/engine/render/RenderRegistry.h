#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The live, enabled instances of one drawable component type, in the order they were enabled.
// Components join in OnEnable and leave in OnDisable and their destructor, so the renderer
// walks only what can be seen instead of the whole scene tree.
template <typename T>
class RenderRegistry {
public:
    static void Add(T* item) {
        if (std::find(items().begin(), items().end(), item) == items().end())
            items().push_back(item);
    }
    static void Remove(T* item) { std::erase(items(), item); }
    static const std::vector<T*>& All() { return items(); }

private:
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

} // namespace engine
