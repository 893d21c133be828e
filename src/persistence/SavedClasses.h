#pragma once

#include "engine/serialization/ClassRegistry.h"

// The classes that world save files hold, declared to the record codec under the names, fields
// and field order the earlier game's files use: Save, WorldPos, every block class, Creature with
// its CreatureType, Dragon and Pony.
class SavedClasses {
public:
    static const engine::nrbf::ClassRegistry& Registry();

private:
    static void DeclareBlocks(engine::nrbf::ClassRegistry& registry);
    static void DeclareCreatures(engine::nrbf::ClassRegistry& registry);
};
