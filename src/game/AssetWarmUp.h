#pragma once

#include <thread>

// Paints and synthesises on worker threads, while the menu is up, what the world scene's first
// frames would otherwise make on the spot: the widgets' pictures, the block atlas when there is
// a window to draw it in, and the game's sounds when there is a device to hear them (a silent
// run never makes them at all); and sets up the collision world. Whatever a worker has not
// finished when the world needs it is finished by the first to need it, so nothing is missed.
class AssetWarmUp {
public:
    // Starts the workers; the sounds must be registered already.
    AssetWarmUp(bool paint, bool audible);
    // Waits for the workers.
    ~AssetWarmUp() = default;
    AssetWarmUp(const AssetWarmUp&) = delete;
    AssetWarmUp& operator=(const AssetWarmUp&) = delete;

private:
    std::jthread painter_;
    std::jthread synthesiser_;
};
