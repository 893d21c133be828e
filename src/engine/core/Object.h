#pragma once

#include <memory>

namespace engine {

// Scene objects and components can be destroyed while other code still holds a pointer to them
// (a fire on a block of an unloaded chunk, a fence post's target). They share a life token that a
// Weak<T> can check instead of touching freed memory.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

private:
    std::shared_ptr<LifeToken> life_;
};

// A non-owning reference that reads as null once its object is destroyed.
template <typename T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : object_(object), life_(object ? object->lifeToken() : nullptr) {}

    T* get() const { return life_ && life_->alive ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { *this = Weak(); }

private:
    T* object_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

} // namespace engine
