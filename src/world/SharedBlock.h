#pragma once

#include "world/Block.h"

// The one instance of kind T that every cell holding an unchanged generated block of that kind
// shares. Generation fills most of a chunk with a handful of kinds, and an object per cell was
// most of a streamed world's memory and half of generation's time. Only kinds that keep nothing
// per cell may be shared (no spawned objects, no links, nothing a cell writes into its block).
// The instance reads as unchanged, so it is never saved; a cell that is written later gets a
// fresh object of its own from whoever writes it.
template <typename T>
Ref<T> SharedBlock() {
    static T* const instance = [] {
        T* block = new T();
        block->changed = false;
        // Held for the whole run: the count never reaches zero, however many cells let go.
        block->RetainRef();
        return block;
    }();
    return Ref<T>(instance);
}
