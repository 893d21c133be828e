#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

// The loop heard while riding a flying creature: rushing air that swells and ebbs, with the
// slow beat of wings. Made from scratch, the same on every run; the end runs on into the start.
// One clip shared by every caller, its samples made when first needed.
std::shared_ptr<engine::AudioClip> RidingWindLoop();
