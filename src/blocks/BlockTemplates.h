#pragma once

// The scene objects that blocks spawn, registered as resource templates: "Objects/Fire",
// "Objects/Poop", "Objects/Rainbow", "Particles/Fairy", "Particles/Fish", "Particles/Seahorse".
namespace BlockTemplates {

// Registers every template that is not registered yet, so a scene may bring its own.
void RegisterMissing();

} // namespace BlockTemplates
