#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <deque>
#include <functional>

// The inventory's icons, drawn a few a frame once the world is open rather than all of them in
// its first frame: each is a render of its own, and there are over a hundred. Opening the menu
// draws whatever is left at once. A draw never moves the global random generator, so when an
// icon is drawn changes nothing else a seeded run does.
class MenuIcons : public engine::Component {
public:
    // A set count, not a time budget: making a model enters the collision world and leaves it,
    // and the same frames must see the same history on every run.
    static constexpr int perFrame = 1;

    void Queue(std::function<void()> draw);
    void DrawAll();
    std::size_t pending() const { return queue_.size(); }

    void Update() override;

private:
    void DrawNext();

    std::deque<std::function<void()>> queue_;
    // Nothing is drawn in the frame the icons were asked for: that frame builds the world.
    std::int64_t askedInFrame_ = -1;
};
