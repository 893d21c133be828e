#include "world/SlotPool.h"

#include <malloc.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

// A slab starts with the size of its slots; slabs are aligned to their size, so the header of
// any room is found from its address.
struct SlabHeader {
    std::size_t slotBytes;
};
constexpr std::size_t kHeaderBytes = 16; // keeps the slots 16-aligned
constexpr std::align_val_t kSlabAlignment{SlotPool::kSlabBytes};

SlabHeader* HeaderOf(const void* room) {
    auto address = reinterpret_cast<std::uintptr_t>(room);
    return reinterpret_cast<SlabHeader*>(address & ~(SlotPool::kSlabBytes - 1));
}

char* NewSlab(std::size_t slabBytes, std::size_t slotBytes) {
    auto* slab = static_cast<char*>(::operator new(slabBytes, kSlabAlignment));
    reinterpret_cast<SlabHeader*>(slab)->slotBytes = slotBytes;
    return slab;
}

// Freed slots of pools that are gone, per size, for the pools that run short.
struct Leftovers {
    std::mutex lock;
    std::vector<void*> lists;
};
Leftovers& LeftoversOf() {
    // Never destroyed: pools may go as statics are torn down.
    static Leftovers& leftovers = *new Leftovers();
    return leftovers;
}

} // namespace

void* SlotPool::Take(std::size_t bytes) {
    if (bytes == 0)
        bytes = 1;
    if (bytes > kLargestSlot)
        return NewSlab(kHeaderBytes + bytes, bytes) + kHeaderBytes;
    Size& size = sizes_[SizeIndex(bytes)];
    if (FreeSlot* slot = size.free) {
        size.free = slot->next;
        return slot;
    }
    const std::size_t slotBytes = (SizeIndex(bytes) + 1) * kStep;
    if (size.next != nullptr && size.end - size.next >= static_cast<std::ptrdiff_t>(slotBytes)) {
        void* room = size.next;
        size.next += slotBytes;
        return room;
    }
    return Refill(size, slotBytes);
}

void* SlotPool::Refill(Size& size, std::size_t slotBytes) {
    const std::size_t index = SizeIndex(slotBytes);
    {
        Leftovers& leftovers = LeftoversOf();
        std::lock_guard hold(leftovers.lock);
        if (index < leftovers.lists.size() && leftovers.lists[index] != nullptr) {
            auto* slot = static_cast<FreeSlot*>(std::exchange(leftovers.lists[index], nullptr));
            size.free = slot->next;
            return slot;
        }
    }
    char* slab = NewSlab(kSlabBytes, slotBytes);
    size.next = slab + kHeaderBytes + slotBytes;
    size.end = slab + kSlabBytes;
    return slab + kHeaderBytes;
}

void SlotPool::Give(void* room, std::size_t bytes) noexcept {
    if (room == nullptr)
        return;
    if (bytes == 0)
        bytes = 1;
    if (bytes > kLargestSlot) {
        ::operator delete(HeaderOf(room), kSlabAlignment);
        return;
    }
    Size& size = sizes_[SizeIndex(bytes)];
    auto* slot = static_cast<FreeSlot*>(room);
    slot->next = size.free;
    size.free = slot;
}

std::size_t SlotPool::RoomBytes(const void* room) {
    const std::size_t slotBytes = HeaderOf(room)->slotBytes;
    return slotBytes > kLargestSlot ? kHeaderBytes + slotBytes : slotBytes;
}

SlotPool::~SlotPool() {
    Leftovers& leftovers = LeftoversOf();
    std::lock_guard hold(leftovers.lock);
    if (leftovers.lists.size() < kSizes)
        leftovers.lists.resize(kSizes, nullptr);
    for (std::size_t index = 0; index < kSizes; ++index) {
        Size& size = sizes_[index];
        const std::size_t slotBytes = (index + 1) * kStep;
        // The slab's untouched slots join the freed ones.
        for (;
             size.next != nullptr && size.end - size.next >= static_cast<std::ptrdiff_t>(slotBytes);
             size.next += slotBytes) {
            auto* slot = reinterpret_cast<FreeSlot*>(size.next);
            slot->next = size.free;
            size.free = slot;
        }
        while (FreeSlot* slot = size.free) {
            size.free = slot->next;
            slot->next = static_cast<FreeSlot*>(leftovers.lists[index]);
            leftovers.lists[index] = slot;
        }
    }
}

namespace {

// The thread's own pool, from its first block until the thread ends; blocks freed after that
// (statics torn down) go to the shared one.
thread_local bool threadPoolGone = false;
struct ThreadPool {
    SlotPool pool;
    ~ThreadPool() { threadPoolGone = true; }
};

SlotPool* OwnPool() {
    if (threadPoolGone)
        return nullptr;
    thread_local ThreadPool own;
    return &own.pool;
}

struct SharedPool {
    std::mutex lock;
    SlotPool pool;
};
SharedPool& LatePool() {
    static SharedPool& shared = *new SharedPool();
    return shared;
}

// Under AddressSanitizer blocks take the general heap, whose checks catch a block used after it
// is freed; slots that are reused at once would hide that.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

} // namespace

void* BlockRoom::Take(std::size_t bytes) {
    if (!kPooled)
        return ::operator new(bytes);
    if (SlotPool* pool = OwnPool())
        return pool->Take(bytes);
    SharedPool& late = LatePool();
    std::lock_guard hold(late.lock);
    return late.pool.Take(bytes);
}

void BlockRoom::Give(void* room, std::size_t bytes) noexcept {
    if (!kPooled) {
        ::operator delete(room, bytes);
        return;
    }
    if (SlotPool* pool = OwnPool()) {
        pool->Give(room, bytes);
        return;
    }
    SharedPool& late = LatePool();
    std::lock_guard hold(late.lock);
    late.pool.Give(room, bytes);
}

std::size_t BlockRoom::Bytes(const void* room) {
    return kPooled ? SlotPool::RoomBytes(room) : malloc_usable_size(const_cast<void*>(room));
}
