/*
 * Turns the object about z by speed times frame time; Start sets that speed to 10.
 */
#include "game/motion/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Rotate::Start() {
    rotationSpeed.z = 10.0f;
}

void Rotate::Update() {
    transform().Rotate({0.0f, 0.0f, engine::Time::deltaTime() * rotationSpeed.z});
}
