#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

// Keeps the world's standing reward-video offers (the offer button, the creature panel's love
// button, the egg button) hidden while the parent's corner hides videos, whoever shows them;
// when videos are allowed again it shows each one its owner still wants shown. Offers that come
// and go with a screen (the one-more buttons, the unlock boxes, the fly offer) ask
// ParentSettings::VideosHidden() themselves.
class VideoOfferSwitch : public engine::Component {
public:
    // `wanted` says whether the owner would show it now (nothing: always).
    void Add(engine::GameObject* offer, std::function<bool()> wanted = nullptr);
    // Applies the switch now (the corner calls it when the switch changes).
    void Apply(bool hidden);

    void LateUpdate() override;

private:
    struct Entry {
        engine::Weak<engine::GameObject> offer;
        std::function<bool()> wanted;
    };
    std::vector<Entry> offers_;
    bool hidden_ = false;
};
