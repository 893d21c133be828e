#include "player/Compass.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void Compass::Update() {
    if (!CompassNeedle || !compassTransform)
        return;
    compassTransform->LookAt(northPoint);
    const glm::quat q = compassTransform->localRotation();
    // The yaw part alone, turned into a roll in the screen plane.
    glm::quat needle(q.w, 0.0f, 0.0f, -q.y);
    CompassNeedle->transform().SetLocalRotation(glm::normalize(needle));
}
