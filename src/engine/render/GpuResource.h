#pragma once

#include <memory>

namespace engine {

// What a render backend keeps for one mesh or texture (buffers, texture names). The data object
// owns it, so the backend's copy dies with the data; the backend decides what dying means (its
// GL objects are queued for deletion on the render thread, or dropped when the context is gone).
class GpuResource {
public:
    virtual ~GpuResource() = default;
};

using GpuSlot = std::unique_ptr<GpuResource>;

} // namespace engine
