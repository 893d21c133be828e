#pragma once

#include "engine/core/Resources.h"
#include "world/BlockCategory.h"
#include "world/BlockType.h"

#include <span>
#include <vector>

namespace engine {
class GameObject;
}
class BlockObj;

// One placeable kind as the world scene lists it.
struct CatalogueEntry {
    BlockType type;
    BlockCategory category;
    int videosToUnlock;
    // The kind's own model; null: the kind's block, meshed on its own.
    const char* modelTemplate = nullptr;
    // A template set on top of the block model (the torch's flame).
    const char* topping = nullptr;
};

// The catalogue of the world scene. The four starter kinds cost nothing; within a category the
// other kinds cost 1, 2, 3 ... videos with no value skipped and at most four kinds per value,
// so every video unlocks something. The order puts suitable kinds at the positions the
// inventory shows as tab pictures once sorted by price.
namespace BlockCatalogue {

std::span<const CatalogueEntry> Entries();
// Builds the entry's model under the given parent.
engine::Resources::Factory ModelFactory(const CatalogueEntry& entry);
// One child of `parent` per entry, named after its type and carrying its BlockObj, in
// catalogue order.
std::vector<BlockObj*> Instantiate(engine::GameObject& parent);

} // namespace BlockCatalogue
