/*
 * Copies the position of the target, or of its first child, each frame; when that is missing, the
 * object stays where it is.
 */
#include "game/motion/SetToObjectPosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void SetToObjectPosition::Update() {
    engine::Component* followed = target.get();
    if (!followed)
        return;
    engine::Transform* from = &followed->transform();
    if (useChild)
        from = from->childCount() > 0 ? from->GetChild(0) : nullptr;
    if (from)
        transform().SetPosition(from->position());
}
