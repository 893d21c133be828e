#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

// A counted reference to a block. Blocks are shared by reference (a chunk slot, the fire that
// covers a block, a caller holding a read) and die with their last reference, so a fresh air
// block handed out for an unloaded position or a block a fire dropped is never leaked or left
// dangling. The count lives in the block (see Block), which keeps a slot one pointer wide; it is
// not atomic because all world code runs on the main thread.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Adopting a raw pointer is safe any number of times: the count is in the object.
    Ref(T* object) : object_(object) { Retain(); }
    Ref(const Ref& other) : object_(other.object_) { Retain(); }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <typename U>
    Ref(const Ref<U>& other) : object_(other.get()) {
        Retain();
    }
    ~Ref() { Release(); }

    Ref& operator=(Ref other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }

    T* get() const { return object_; }
    T* operator->() const {
        assert(object_);
        return object_;
    }
    T& operator*() const {
        assert(object_);
        return *object_;
    }
    explicit operator bool() const { return object_ != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.object_ == b.object_; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.object_ == nullptr; }
    void reset() { Ref().swap(*this); }
    void swap(Ref& other) noexcept { std::swap(object_, other.object_); }

private:
    void Retain() {
        if (object_)
            object_->RetainRef();
    }
    void Release() {
        if (object_)
            object_->ReleaseRef();
    }

    T* object_ = nullptr;
};

template <typename T, typename... Args>
Ref<T> MakeRef(Args&&... args) {
    return Ref<T>(new T(std::forward<Args>(args)...));
}
