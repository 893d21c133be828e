#pragma once

// A small reflection of our own for the binary record format: which C++ classes map to which
// platform class names, with their serialised fields in declaration order and their base class.
// Declaring a class takes a few lines:
//
//   registry.Class<BlockFence>("BlockFence", kGameLibrary)
//       .Base<Block>()
//       .Field("targetFence", &BlockFence::targetFence)
//       .Field("pos", &BlockFence::pos);
//
// Reference classes are held by std::shared_ptr and may be polymorphic (a field of
// std::shared_ptr<Block> holds any declared block class); value types (ValueType) are stored by
// value and written inline; enumerations (Enum) are written as the platform's Mono build writes
// them. A field of std::vector<std::pair<K, V>> is a Dictionary<K, V> kept in its order.
//
// The registry fills caches as it is used, so one registry serves one thread at a time (save
// files are read and written on the main thread).

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Assembly-qualified names of system classes.
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

// Visibility of a field in the original class: the platform writes non-public fields of a base
// class a second time under "Base+name".
enum class Access { Public, Protected, Private };

class Encoder;
class Decoder;
class ObjectReader;
class ObjectWriter;
struct MemberIn;
struct MemberType;
struct Value;
struct WireType;

class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    // `object` points at the class that declares the field.
    virtual MemberType Type(const void* object, Encoder& encoder) const = 0;
    virtual Value Encode(const void* object, Encoder& encoder) const = 0;
    virtual void Decode(void* object, const Value& value, Decoder& decoder) const = 0;
    // Back to the default, which drops any reference the field holds.
    virtual void Reset(void* object) const = 0;
    // The primitive type of a field held as a plain number or bool, else 0.
    virtual std::uint8_t RawPrimitive() const = 0;
    // Where the field sits in `object`, in bytes.
    virtual std::ptrdiff_t OffsetIn(const void* object) const = 0;
    // Whether the field's kind can be written straight into a stream (ObjectWriter) as well as
    // into a graph; a registry with one field that cannot is written through a graph.
    virtual bool WritesDirectly() const { return false; }
    virtual WireType Wire(const void* object, ObjectWriter& writer) const;
    virtual void Write(const void* object, ObjectWriter& writer) const;
    // The same for reading straight from a stream (ObjectReader).
    virtual bool ReadsDirectly() const { return false; }
    virtual void Read(void* object, ObjectReader& reader, const MemberIn& type) const;
};

struct FieldDescriptor {
    std::string name;
    Access access = Access::Public;
    std::unique_ptr<FieldCodec> codec;
};

struct ClassDescriptor {
    enum class Kind { Reference, Value, Enum };

    // One member as written: the field, under the name the platform gives it, in a class `depth`
    // steps up the base chain.
    struct Slot {
        std::string name;
        const FieldDescriptor* field;
        int depth;
    };

    std::string name;
    std::string library;     // empty for system classes
    std::size_t ordinal = 0; // position in the registry
    Kind kind = Kind::Reference;
    std::type_index type = typeid(void);
    const std::type_info* typeInfo = &typeid(void);
    const ClassDescriptor* base = nullptr;
    void* (*toBase)(void*) = nullptr;
    std::shared_ptr<void> (*create)() = nullptr;
    // Classes whose objects carry a count of their own (ClassBuilder::Counted): made with one
    // hold on them, which `release` gives back. The record decoder makes these rather than
    // shared ones, which would cost a second allocation per object.
    void* (*createHeld)() = nullptr;
    void (*release)(void*) = nullptr;
    std::vector<FieldDescriptor> fields;
    std::vector<Slot> slots; // filled by ClassRegistry::Seal
    // Enumerations: the underlying integer, widened.
    std::int64_t (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, std::int64_t) = nullptr;

    // The address of the part of `object` (a pointer to this class) declared `depth` bases up.
    void* Up(void* object, int depth) const;

    // Per slot: the primitive type of a field read and written directly as bytes (0 for the
    // others, which go through their codec), and its byte offset in an object of this class.
    // Taken from the first instance seen: with single, non-virtual inheritance every instance
    // has the same layout.
    struct RawSlot {
        std::uint8_t primitive;
        std::ptrdiff_t offset;
    };
    const std::vector<RawSlot>& RawSlots(const void* instance) const;
    mutable std::vector<RawSlot> raw;
    mutable bool rawReady = false;
    // Compares type_info addresses: one per type in a program linked as ours is.
    bool DerivesFrom(const std::type_info& other) const;
    // How many steps up the base chain `other` is; -1 when it is not a base.
    int DepthOf(const std::type_info& other) const;
};

// The platform names of a dictionary type and of the classes that come with it, made once per
// registry.
struct DictionaryNames {
    std::string name;
    std::string pairName;
    std::string pairArrayName; // the type of its "KeyValuePairs"
    std::string comparerName;
    const ClassDescriptor* key = nullptr;
};

template <class T>
class ClassBuilder;

class ClassRegistry {
public:
    template <class T>
    ClassBuilder<T> Class(std::string_view name, std::string_view library) {
        ClassDescriptor& descriptor =
            Add(typeid(T), name, library, ClassDescriptor::Kind::Reference);
        if constexpr (std::is_default_constructible_v<T>) {
            descriptor.create = [] {
                return std::static_pointer_cast<void>(std::make_shared<T>());
            };
        }
        return ClassBuilder<T>(*this, descriptor);
    }

    template <class T>
    ClassBuilder<T> ValueType(std::string_view name, std::string_view library) {
        return ClassBuilder<T>(*this, Add(typeid(T), name, library, ClassDescriptor::Kind::Value));
    }

    // `name` is the platform's full name, "Outer+Inner" for a nested enumeration.
    template <class E>
    void Enum(std::string_view name, std::string_view library) {
        ClassDescriptor& descriptor = Add(typeid(E), name, library, ClassDescriptor::Kind::Enum);
        descriptor.enumGet = [](const void* p) {
            return static_cast<std::int64_t>(*static_cast<const E*>(p));
        };
        descriptor.enumSet = [](void* p, std::int64_t v) {
            *static_cast<E*>(p) = static_cast<E>(v);
        };
    }

    // Computes every class's member list; called by the codec before first use.
    void Seal() const;

    const ClassDescriptor* Find(std::type_index type) const;
    const ClassDescriptor* Find(const std::type_info& type) const;
    const ClassDescriptor* Find(std::string_view name) const;
    std::size_t Count() const { return classes_.size(); }
    // After Seal: whether every declared field can be written straight into a stream.
    bool WritesDirectly() const { return writesDirectly_; }
    bool ReadsDirectly() const { return readsDirectly_; }

    // Cached per dictionary type `map`.
    const DictionaryNames& Dictionary(const std::type_info& map, const ClassDescriptor& key,
                                      const ClassDescriptor& value) const;

private:
    template <class T>
    friend class ClassBuilder;

    ClassDescriptor& Add(const std::type_info& type, std::string_view name,
                         std::string_view library, ClassDescriptor::Kind kind);

    std::vector<std::unique_ptr<ClassDescriptor>> classes_;
    std::unordered_map<std::type_index, ClassDescriptor*> byType_;
    // Hashing a type_index hashes its name; this direct-mapped cache of the same answers is
    // keyed by the type_info's address.
    struct CacheEntry {
        const std::type_info* type = nullptr;
        const ClassDescriptor* descriptor = nullptr;
    };
    mutable std::array<CacheEntry, 256> cache_{};
    // Names of generic classes run to a few hundred bytes that differ in a few places, and every
    // read looks each of its classes up: a hash of the length and of the name's two ends and
    // middle is as good at telling them apart, for a fraction of the bytes. (A match is still
    // compared in full.)
    struct NameHash {
        std::size_t operator()(std::string_view name) const {
            constexpr std::size_t kPiece = 16;
            std::hash<std::string_view> hash;
            if (name.size() <= 3 * kPiece)
                return hash(name);
            const std::size_t middle = (name.size() - kPiece) / 2;
            return hash(name.substr(0, kPiece)) ^ (hash(name.substr(middle, kPiece)) * 31) ^
                   (hash(name.substr(name.size() - kPiece)) * 961) ^ name.size();
        }
    };
    // Keys view the descriptors' names, so a lookup makes no string.
    std::unordered_map<std::string_view, ClassDescriptor*, NameHash> byName_;
    // Names found before, placed by their length and two of their bytes: a read looks up the
    // same few classes several times. A hit is still compared in full.
    mutable std::array<const ClassDescriptor*, 64> nameCache_{};
    mutable std::unordered_map<const std::type_info*, std::unique_ptr<DictionaryNames>>
        dictionaries_;
    mutable bool sealed_ = false;
    mutable bool writesDirectly_ = false;
    mutable bool readsDirectly_ = false;
};

template <class M>
struct Codec; // defined in ObjectCodec.h, one specialisation per kind of field

template <class T, class M>
class MemberField final : public FieldCodec {
public:
    explicit MemberField(M T::*member) : member_(member) {}
    MemberType Type(const void* object, Encoder& encoder) const override;
    Value Encode(const void* object, Encoder& encoder) const override;
    void Decode(void* object, const Value& value, Decoder& decoder) const override;
    void Reset(void* object) const override { static_cast<T*>(object)->*member_ = M{}; }
    std::uint8_t RawPrimitive() const override;
    bool WritesDirectly() const override;
    WireType Wire(const void* object, ObjectWriter& writer) const override;
    void Write(const void* object, ObjectWriter& writer) const override;
    bool ReadsDirectly() const override;
    void Read(void* object, ObjectReader& reader, const MemberIn& type) const override;
    std::ptrdiff_t OffsetIn(const void* object) const override {
        const T* typed = static_cast<const T*>(object);
        return reinterpret_cast<const char*>(&(typed->*member_)) -
               reinterpret_cast<const char*>(typed);
    }

private:
    M T::*member_;
};

template <class T>
class ClassBuilder {
public:
    ClassBuilder(ClassRegistry& registry, ClassDescriptor& descriptor)
        : registry_(registry), descriptor_(descriptor) {}

    // The base must be declared first.
    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        descriptor_.base = registry_.Find(std::type_index(typeid(B)));
        assert(descriptor_.base != nullptr && "declare the base class first");
        descriptor_.toBase = [](void* p) -> void* {
            return static_cast<B*>(static_cast<T*>(p));
        };
        return *this;
    }

    // Objects the reader makes come from `create` instead of std::make_shared<T>(), for classes
    // whose lifetime is managed another way (an intrusive count, a registration to undo).
    ClassBuilder& Factory(std::shared_ptr<void> (*create)()) {
        descriptor_.create = create;
        return *this;
    }

    // For classes with a count of their own: `create` makes an object with one hold on it, which
    // `release` gives back.
    ClassBuilder& Counted(void* (*create)(), void (*release)(void*)) {
        descriptor_.createHeld = create;
        descriptor_.release = release;
        return *this;
    }

    template <class M>
    ClassBuilder& Field(std::string_view name, M T::*member, Access access = Access::Public) {
        descriptor_.fields.push_back(
            {std::string(name), access, std::make_unique<MemberField<T, M>>(member)});
        return *this;
    }

private:
    ClassRegistry& registry_;
    ClassDescriptor& descriptor_;
};

} // namespace engine::nrbf
