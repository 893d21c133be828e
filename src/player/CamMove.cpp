/*
 * Start records the root's yaw and height, and LateUpdate sets both to that value plus a sine, so
 * errors do not build up over time.
 */
#include "player/CamMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

void CamMove::Start() {
    if (!mRoot)
        mRoot = &transform();
    mRotYDefault = mRoot->localEulerAngles().y;
    mPosYDefault = mRoot->localPosition().y;
}

void CamMove::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    // Speed is in radians, so at 0.3 a full sway takes 2 pi / 0.3, about 21 seconds.
    mRotSinTime += mRotSinSpeed * dt;
    glm::vec3 angles = mRoot->localEulerAngles();
    angles.y = mRotYDefault + std::sin(mRotSinTime) * mRotSinAmp;
    mRoot->SetLocalEulerAngles(angles);
    mPosSinTime += mPosSinSpeed * dt;
    glm::vec3 position = mRoot->localPosition();
    position.y = mPosYDefault + std::sin(mPosSinTime) * mPosSinAmp;
    mRoot->SetLocalPosition(position);
}
