/*
 * Answers with the installed source if there is one, else the main camera, else nothing; the
 * source is asked anew on each call.
 */
#include "blocks/PlayerLocator.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace PlayerLocator {

namespace {
std::function<glm::vec3()>& Source() {
    static std::function<glm::vec3()> source;
    return source;
}
} // namespace

// Installing an empty function brings the camera fallback back.
void SetPositionSource(std::function<glm::vec3()> source) {
    Source() = std::move(source);
}

std::optional<glm::vec3> PlayerPosition() {
    if (Source())
        return Source()();
    if (engine::Camera* camera = engine::Camera::main())
        return camera->transform().position();
    return std::nullopt;
}

} // namespace PlayerLocator
