#pragma once

// Record fields held by the world's counted references (Ref<T>): written and read like any
// reference field of a declared class. Include before declaring classes with such fields.

#include "engine/serialization/ObjectCodec.h"
#include "world/BlockRef.h"

#include <memory>
#include <typeinfo>

namespace engine::nrbf {

template <class T>
inline constexpr bool kFieldWrapper<Ref<T>> = true;

template <class T>
struct DeclaredClass<Ref<T>> {
    static const std::type_info& Type() { return typeid(T); }
};

template <class T>
struct Codec<Ref<T>> {
    static MemberType Type(const Ref<T>& value, Encoder& encoder) {
        return encoder.ClassType(value ? encoder.Declared(typeid(*value))
                                       : encoder.Declared(typeid(T)));
    }
    static Value Encode(const Ref<T>& value, Encoder& encoder) {
        if (!value)
            return Value::Null();
        return encoder.Reference(dynamic_cast<const void*>(value.get()),
                                 encoder.Declared(typeid(*value)));
    }
    // The direct writer's path: the same member type and reference as Type and Encode give.
    static WireType Wire(const Ref<T>& value, ObjectWriter& writer) {
        return ObjectWriter::ClassWire(value ? writer.Declared(typeid(*value))
                                             : writer.Declared(typeid(T)));
    }
    static void Write(const Ref<T>& value, ObjectWriter& writer) {
        if (value)
            writer.Reference(dynamic_cast<const void*>(value.get()),
                             writer.Declared(typeid(*value)));
        else
            writer.Null();
    }
    static void Decode(Ref<T>& out, const Value& value, Decoder& decoder) {
        const ClassDescriptor* descriptor = nullptr;
        int depth = 0;
        void* object = decoder.CountedReference(value, typeid(T), descriptor, depth);
        out = object ? Ref<T>(static_cast<T*>(descriptor->Up(object, depth))) : Ref<T>();
    }
};

} // namespace engine::nrbf

// A reader's factories for counted classes: the object starts with one count, which the
// reader's own handle (or its call of ReleaseHeld) gives back when the read is over.
template <class T>
void* MakeHeld() {
    T* object = new T();
    object->RetainRef();
    return object;
}
template <class T>
void ReleaseHeld(void* object) {
    static_cast<T*>(object)->ReleaseRef();
}
template <class T>
std::shared_ptr<void> MakeCounted() {
    return std::shared_ptr<void>(MakeHeld<T>(), &ReleaseHeld<T>);
}
