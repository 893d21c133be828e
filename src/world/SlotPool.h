#pragma once

#include <array>
#include <cstddef>

// Room for many small objects of a few sizes: slabs of equal slots, with a list of freed slots
// per size. Blocks come and go by the thousand as chunks stream and as chunk files are read, and
// the general heap spent a fifth of a file's read making and freeing them, with 8 bytes of its
// own on each. Slabs are kept for the whole run: freed slots serve the next objects of their size.
class SlotPool {
public:
    static constexpr std::size_t kSlabBytes = std::size_t{64} << 10;
    // Larger objects get a slab of their own.
    static constexpr std::size_t kLargestSlot = 512;

    SlotPool() = default;
    // What it holds passes to the pools that run short later, so no slab is stranded.
    ~SlotPool();
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;

    // Room for an object of `bytes`, aligned for any object of that size; throws std::bad_alloc
    // when there is no memory for a new slab.
    void* Take(std::size_t bytes);
    // Back to the pool; `bytes` as given to Take. Any pool may take back any pool's room.
    void Give(void* room, std::size_t bytes) noexcept;
    // The bytes the room that Take gave takes: its slot, or its own slab.
    static std::size_t RoomBytes(const void* room);

private:
    static constexpr std::size_t kStep = 8;
    static constexpr std::size_t kSizes = kLargestSlot / kStep;
    struct FreeSlot {
        FreeSlot* next;
    };
    struct Size {
        FreeSlot* free = nullptr;
        char* next = nullptr; // the current slab's first slot never handed out
        char* end = nullptr;
    };
    static std::size_t SizeIndex(std::size_t bytes) { return (bytes + kStep - 1) / kStep - 1; }
    void* Refill(Size& size, std::size_t slotBytes);

    std::array<Size, kSizes> sizes_{};
};

// Blocks' room, from the calling thread's pool (one that no other thread uses meanwhile; after
// the thread's own pool is gone, as statics are torn down, from one shared under a lock).
namespace BlockRoom {
void* Take(std::size_t bytes);
void Give(void* room, std::size_t bytes) noexcept;
// The bytes a block's room takes, for counting a world's memory.
std::size_t Bytes(const void* room);
} // namespace BlockRoom
