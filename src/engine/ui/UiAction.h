#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// Actions a widget runs when something happens to it (a press, a value change). Listeners are
// added from code at run time and run in the order they were added.
template <typename... Args>
class UiAction {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // A listener may add listeners or clear the list (the tutorial does); this call runs the
    // listeners as they were when it began.
    void Invoke(Args... args) const {
        std::vector<Listener> current = listeners_;
        for (const Listener& listener : current)
            listener(args...);
    }

private:
    std::vector<Listener> listeners_;
};

} // namespace engine::ui
