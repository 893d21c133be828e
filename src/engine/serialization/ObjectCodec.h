/*
 * Gives each supported kind of field a Codec with two routes: Type, Encode and Decode go through a
 * Graph, while Wire, Write and Read work on the stream directly. MemberField picks the codec from
 * the member's C++ type at compile time, and the two Direct concepts report whether the direct
 * route exists for it. WriteObject and ReadObject seal the registry, try the direct route if the
 * registry allows it, and otherwise, or when that attempt returns false, go through the graph.
 * Both routes of a codec must therefore agree on types, nulls and the class chosen: a change to
 * one needs its counterpart in the other.
 */
#pragma once

// Turns C++ objects declared in a ClassRegistry into a record graph and back, and reads and
// writes them as binary-formatter streams. Writing follows the platform's Mono build: member
// types taken from a class's first instance, equal strings written once (as the platform's
// interned literals are), one shared comparer per dictionary key type, and the dictionary's
// "Version" and "HashSize" as a dictionary filled by adding each entry once has them.
//
//   ReadObject<Save>(registry, bytes)  -> the root, or an error naming the byte offset
//   WriteObject(registry, save)        -> the bytes

#include "engine/serialization/ClassRegistry.h"
#include "engine/serialization/Decoder.h"
#include "engine/serialization/Encoder.h"
#include "engine/serialization/NrbfGraph.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "engine/serialization/ObjectReader.h"
#include "engine/serialization/ObjectWriter.h"

#include <bit>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::nrbf {

// The bucket count of a platform dictionary after `count` entries were added one by one.
std::int32_t DictionaryHashSize(std::int32_t count);

// Field kinds --------------------------------------------------------------------------------

template <class M>
struct PrimitiveTraits;

// Ties one C++ type to its primitive tag. A type without such a line leaves PrimitiveTraits
// undefined, and that is what makes the Primitive concept false for it. Char, Decimal, TimeSpan
// and DateTime have no C++ type in the list below.
#define HH_NRBF_PRIMITIVE(CppType, Tag)                                                            \
    template <>                                                                                    \
    struct PrimitiveTraits<CppType> {                                                              \
        static constexpr PrimitiveType kType = PrimitiveType::Tag;                                 \
    };
HH_NRBF_PRIMITIVE(bool, Boolean)
HH_NRBF_PRIMITIVE(std::uint8_t, Byte)
HH_NRBF_PRIMITIVE(std::int8_t, SByte)
HH_NRBF_PRIMITIVE(std::int16_t, Int16)
HH_NRBF_PRIMITIVE(std::uint16_t, UInt16)
HH_NRBF_PRIMITIVE(std::int32_t, Int32)
HH_NRBF_PRIMITIVE(std::uint32_t, UInt32)
HH_NRBF_PRIMITIVE(std::int64_t, Int64)
HH_NRBF_PRIMITIVE(std::uint64_t, UInt64)
HH_NRBF_PRIMITIVE(float, Single)
HH_NRBF_PRIMITIVE(double, Double)
#undef HH_NRBF_PRIMITIVE

const char* PrimitiveName(PrimitiveType type);
std::int64_t SignedValue(const Value& value); // integer primitives, sign-extended

// Naming kType in an undefined specialization is a substitution failure, so the concept yields
// false instead of an error. New traits must come before the first use of the concept with that
// type, because its answer may not change later in the program.
template <class M>
concept Primitive = requires {
    PrimitiveTraits<M>::kType;
};

template <Primitive M>
struct Codec<M> {
    static MemberType Type(const M&, Encoder&) {
        return {BinaryType::Primitive, PrimitiveTraits<M>::kType, {}, kNoLibrary};
    }
    static WireType Wire(const M&, ObjectWriter&) {
        return WireType::Of(BinaryType::Primitive, PrimitiveTraits<M>::kType);
    }
    static void Write(const M& value, ObjectWriter& writer) { writer.Raw(value); }
    static void Read(M& out, ObjectReader& reader, const MemberIn& type) {
        reader.Raw(&out, PrimitiveTraits<M>::kType, type);
    }
    static Value Encode(const M& value, Encoder&) {
        if constexpr (std::is_same_v<M, bool>) {
            return Value::Bool(value);
        } else if constexpr (std::is_floating_point_v<M>) {
            using Bits = std::conditional_t<sizeof(M) == 4, std::uint32_t, std::uint64_t>;
            // The bit pattern is kept, not the number, so -0.0 and NaN payloads survive: 1.0f
            // becomes 0x3F800000.
            return Value::Of(PrimitiveTraits<M>::kType, std::bit_cast<Bits>(value));
        } else {
            using Unsigned = std::make_unsigned_t<M>;
            // Going through the unsigned type of the same width avoids sign extension: an
            // std::int16_t of -2 is passed on as 0xFFFE, not as 0xFFFFFFFFFFFFFFFE. Decode cuts
            // the bits back to that width and casts to the signed type, which gives -2 again.
            return Value::Of(PrimitiveTraits<M>::kType, static_cast<Unsigned>(value));
        }
    }
    static void Decode(M& out, const Value& value, Decoder& decoder) {
        // The tag must match exactly, with no widening: an Int16 value for an std::int32_t field
        // is reported as a failure although it would fit.
        if (value.kind != Value::Kind::Primitive || value.primitive != PrimitiveTraits<M>::kType) {
            decoder.Fail(std::string("expected a ") + PrimitiveName(PrimitiveTraits<M>::kType));
        }
        if constexpr (std::is_same_v<M, bool>) {
            out = value.bits != 0;
        } else if constexpr (std::is_floating_point_v<M>) {
            using Bits = std::conditional_t<sizeof(M) == 4, std::uint32_t, std::uint64_t>;
            out = std::bit_cast<M>(static_cast<Bits>(value.bits));
        } else {
            out = static_cast<M>(static_cast<std::make_unsigned_t<M>>(value.bits));
        }
    }
};

// Sets isNull so that callers can tell a null string from an empty one, which the returned view
// alone need not show. Both callers copy the view into a std::string at once.
std::string_view DecodeText(const Value& value, Decoder& decoder, bool& isNull);

// A plain std::string cannot hold null, so a null that was read is written back as an empty
// string. A field that has to keep the difference is declared as std::optional<std::string>.
template <>
struct Codec<std::string> {
    static MemberType Type(const std::string&, Encoder&) {
        return {BinaryType::String, PrimitiveType::Int32, {}, kNoLibrary};
    }
    static Value Encode(const std::string& value, Encoder& encoder) {
        return encoder.String(value);
    }
    static WireType Wire(const std::string&, ObjectWriter&) {
        return WireType::Of(BinaryType::String);
    }
    static void Write(const std::string& value, ObjectWriter& writer) { writer.String(value); }
    static void Read(std::string& out, ObjectReader& reader, const MemberIn& type) {
        bool isNull = false;
        out = reader.Text(type, isNull);
    }
    // A null string reads as empty.
    static void Decode(std::string& out, const Value& value, Decoder& decoder) {
        bool isNull = false;
        out = DecodeText(value, decoder, isNull);
    }
};

// The codec for strings that may be null: std::nullopt stands for null and an engaged empty string
// for "". The member type is String in either case, so a null in the first instance does not
// change what the class declares.
template <>
struct Codec<std::optional<std::string>> {
    static MemberType Type(const std::optional<std::string>&, Encoder&) {
        return {BinaryType::String, PrimitiveType::Int32, {}, kNoLibrary};
    }
    static Value Encode(const std::optional<std::string>& value, Encoder& encoder) {
        return value ? encoder.String(*value) : Value::Null();
    }
    static WireType Wire(const std::optional<std::string>&, ObjectWriter&) {
        return WireType::Of(BinaryType::String);
    }
    static void Write(const std::optional<std::string>& value, ObjectWriter& writer) {
        value ? writer.String(*value) : writer.Null();
    }
    static void Read(std::optional<std::string>& out, ObjectReader& reader, const MemberIn& type) {
        bool isNull = false;
        std::string_view text = reader.Text(type, isNull);
        out = isNull ? std::nullopt : std::optional<std::string>(text);
    }
    static void Decode(std::optional<std::string>& out, const Value& value, Decoder& decoder) {
        bool isNull = false;
        std::string_view text = DecodeText(value, decoder, isNull);
        out = isNull ? std::nullopt : std::optional<std::string>(text);
    }
};

// The value travels as std::int64_t whatever the enum's underlying type is, so these two need no
// template; the descriptor tells them which enum they handle.
Value EncodeEnum(std::int64_t value, const ClassDescriptor& descriptor, Encoder& encoder);
std::int64_t DecodeEnum(const Value& value, const ClassDescriptor& descriptor, Decoder& decoder);

template <class M>
requires std::is_enum_v<M>
struct Codec<M> {
    static MemberType Type(const M&, Encoder& encoder) {
        return encoder.ClassType(encoder.Declared(typeid(M)));
    }
    static Value Encode(const M& value, Encoder& encoder) {
        return EncodeEnum(static_cast<std::int64_t>(value), encoder.Declared(typeid(M)), encoder);
    }
    static WireType Wire(const M&, ObjectWriter& writer) {
        return ObjectWriter::ClassWire(writer.Declared(typeid(M)));
    }
    static void Write(const M& value, ObjectWriter& writer) {
        writer.Enum(static_cast<std::int64_t>(value), writer.Declared(typeid(M)));
    }
    static void Read(M& out, ObjectReader& reader, const MemberIn& type) {
        // M has to be declared in the registry, since the result of Find is dereferenced directly.
        // The same holds for Decode below and for the codec of declared value types.
        out = static_cast<M>(reader.Enum(*reader.Registry().Find(typeid(M)), type));
    }
    static void Decode(M& out, const Value& value, Decoder& decoder) {
        const ClassDescriptor* descriptor = decoder.Registry().Find(typeid(M));
        out = static_cast<M>(DecodeEnum(value, *descriptor, decoder));
    }
};

template <class T>
struct Codec<std::shared_ptr<T>> {
    // typeid on a reference gives the dynamic type only if T is polymorphic. For a T without
    // virtual functions it is T itself, so an object of a derived class held through such a
    // pointer is treated as a plain T.
    static const ClassDescriptor& RuntimeClass(const T& object, Encoder& encoder) {
        return encoder.Declared(typeid(object));
    }
    // The address serves as the object's identity, so it must not depend on the base through which
    // the object is seen. With multiple inheritance two base pointers to one object can differ;
    // dynamic_cast to const void* gives the start of the complete object for both. That cast
    // compiles only for polymorphic types, hence the branch.
    static const void* MostDerived(const T& object) {
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const void*>(&object);
        } else {
            return &object;
        }
    }
    // The declared type follows the instance at hand: a pointer to a derived object gives the
    // derived class, and only a null pointer falls back to T. Wire makes the same choice for the
    // direct route.
    static MemberType Type(const std::shared_ptr<T>& value, Encoder& encoder) {
        return encoder.ClassType(value ? RuntimeClass(*value, encoder)
                                       : encoder.Declared(typeid(T)));
    }
    static Value Encode(const std::shared_ptr<T>& value, Encoder& encoder) {
        if (!value) {
            return Value::Null();
        }
        return encoder.Reference(MostDerived(*value), RuntimeClass(*value, encoder));
    }
    static WireType Wire(const std::shared_ptr<T>& value, ObjectWriter& writer) {
        return ObjectWriter::ClassWire(value ? writer.Declared(typeid(*value))
                                             : writer.Declared(typeid(T)));
    }
    static void Write(const std::shared_ptr<T>& value, ObjectWriter& writer) {
        if (value) {
            writer.Reference(MostDerived(*value), writer.Declared(typeid(*value)));
        } else {
            writer.Null();
        }
    }
    // Stores an object in a field whose type the caller knows only as void*; `field` must really
    // point to a std::shared_ptr<T>. A null `object` clears the field. `last` says that the caller
    // needs its own pointer no more, so ownership is moved and *object is left empty.
    static void Assign(void* field, std::shared_ptr<void>* object,
                       const ClassDescriptor* descriptor, int depth, bool last) {
        auto& out = *static_cast<std::shared_ptr<T>*>(field);
        if (object == nullptr) {
            out.reset();
            return;
        }
        // `depth` is how far T lies above the object's own class, and Up turns the address into
        // that of the T part. This has to come before the move below, after which object->get() is
        // null.
        T* typed = static_cast<T*>(descriptor->Up(object->get(), depth));
        // The aliasing constructor shares the owner of the complete object while pointing at its T
        // part. The object is thus destroyed as what it was created as, even if T has no virtual
        // destructor.
        out = last ? std::shared_ptr<T>(std::move(*object), typed)
                   : std::shared_ptr<T>(*object, typed);
    }
    static void Read(std::shared_ptr<T>& out, ObjectReader& reader, const MemberIn& type) {
        // Hands over the field's address together with Assign, so the reader can set the pointer
        // without knowing T.
        reader.Reference(&out, typeid(T), &Assign, type);
    }
    static void Decode(std::shared_ptr<T>& out, const Value& value, Decoder& decoder) {
        const ClassDescriptor* descriptor = nullptr;
        int depth = 0;
        const std::shared_ptr<void>* object =
            decoder.Reference(value, typeid(T), descriptor, depth);
        if (object == nullptr) {
            out.reset();
            return;
        }
        // Copies the pointer rather than moving it, as the decoder's one is const; fields that
        // refer to the same object then share its ownership.
        out = std::shared_ptr<T>(*object, static_cast<T*>(descriptor->Up(object->get(), depth)));
    }
};

// Marks standard class templates that must not pass for declared value types. Without it, a
// std::optional<int> or std::vector<int> member would match the codec below and be looked up in
// the registry by its typeid, instead of being turned down at compile time.
template <class M>
inline constexpr bool kFieldWrapper = false;
template <>
inline constexpr bool kFieldWrapper<std::string> = true;
template <class T>
inline constexpr bool kFieldWrapper<std::optional<T>> = true;
template <class T>
inline constexpr bool kFieldWrapper<std::shared_ptr<T>> = true;
template <class T>
inline constexpr bool kFieldWrapper<std::vector<T>> = true;

// Declared value types.
template <class M>
requires(std::is_class_v<M> && !kFieldWrapper<M>) struct Codec<M> {
    static MemberType Type(const M&, Encoder& encoder) {
        return encoder.ClassType(encoder.Declared(typeid(M)));
    }
    static Value Encode(const M& value, Encoder& encoder) {
        // Uses the static type M and no identity: unlike a shared_ptr target, the value belongs to
        // its field, and two equal values are encoded separately.
        return encoder.Inline(&value, encoder.Declared(typeid(M)));
    }
    static WireType Wire(const M&, ObjectWriter& writer) {
        return ObjectWriter::ClassWire(writer.Declared(typeid(M)));
    }
    static void Write(const M& value, ObjectWriter& writer) {
        writer.Inline(&value, writer.Declared(typeid(M)));
    }
    static void Read(M& out, ObjectReader& reader, const MemberIn& type) {
        reader.Inline(&out, *reader.Registry().Find(typeid(M)), type);
    }
    static void Decode(M& out, const Value& value, Decoder& decoder) {
        decoder.Inline(&out, *decoder.Registry().Find(typeid(M)), value);
    }
};

// Gives the type under which a key or value is looked up in the registry. A shared_ptr is stripped
// to its target, so pairs of std::int32_t and std::shared_ptr<T> look up std::int32_t and T.
template <class M>
struct DeclaredClass {
    static const std::type_info& Type() { return typeid(M); }
};
template <class T>
struct DeclaredClass<std::shared_ptr<T>> {
    static const std::type_info& Type() { return typeid(T); }
};

// Creates the dictionary object without the contents of its pairs and returns its index.
// `firstPairValue` receives the position in graph.values of the first of `count` consecutive
// slots, which the caller fills with the pair objects.
std::uint32_t EncodeDictionaryShell(Encoder::DictionaryClasses& classes, std::uint32_t count,
                                    Encoder& encoder, std::uint32_t& firstPairValue);
// The pairs of a dictionary value, in the stored order.
class DictionaryView {
public:
    std::uint32_t Count() const { return pairs ? pairs->valueCount : 0; }
    // The key and the value of pair i.
    const Value* Pair(std::uint32_t i, Decoder& decoder);

    // While this is null, Count is 0 and decoding leaves an empty map.
    const Object* pairs = nullptr;

private:
    std::uint32_t pairClass_ = kNoObject;
    int key_ = -1;
    int value_ = -1;
    Value pair_[2];
};
DictionaryView ViewDictionary(const Value& value, Decoder& decoder);

// Field kinds that an ObjectWriter writes without a graph.
template <class M>
concept DirectCodec = requires(const M& value, ObjectWriter& writer) {
    { Codec<M>::Wire(value, writer) } -> std::same_as<WireType>;
    Codec<M>::Write(value, writer);
};

// Field kinds that an ObjectReader reads without a graph.
template <class M>
concept DirectReadCodec = requires(M& value, ObjectReader& reader, const MemberIn& type) {
    Codec<M>::Read(value, reader, type);
};

// A dictionary is held as a vector of pairs, so the stored order is kept and equal keys are
// neither merged nor rejected here. Its direct functions are constrained on the codecs of K and V:
// one key or value kind without a direct route removes it from the whole dictionary, and from any
// dictionary nested around it.
template <class K, class V>
struct Codec<std::vector<std::pair<K, V>>> {
    using Map = std::vector<std::pair<K, V>>;

    static Encoder::DictionaryClasses& Classes(Encoder& encoder) {
        return encoder.Dictionary(typeid(Map), encoder.Declared(DeclaredClass<K>::Type()),
                                  encoder.Declared(DeclaredClass<V>::Type()));
    }
    static MemberType Type(const Map&, Encoder& encoder) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, Classes(encoder).name, kNoLibrary};
    }
    static Value Encode(const Map& map, Encoder& encoder) {
        Encoder::DictionaryClasses& classes = Classes(encoder);
        Graph& graph = encoder.Target();
        // A pair holds a key, and usually a key object and a value object of a few members.
        graph.objects.reserve(graph.objects.size() + 3 * map.size());
        graph.values.reserve(graph.values.size() + 12 * map.size());
        encoder.Expect(map.size());
        // The pair class is made once per dictionary type and encoder, from the first pair of the
        // first map that is not empty; later maps reuse it through `classes`, which is a reference
        // for that reason. If that first value is a derived object, its class becomes the declared
        // type of the "value" member.
        if (!map.empty() && classes.pair == kNoObject) {
            ClassInfo pair;
            pair.name = classes.pairName;
            pair.memberNames = {"key", "value"};
            pair.memberTypes = {Codec<K>::Type(map.front().first, encoder),
                                Codec<V>::Type(map.front().second, encoder)};
            // The platform's key/value pair is a struct, so pairs are written inline and not as
            // records of their own.
            pair.valueType = true;
            classes.pair = graph.AddClass(std::move(pair));
        }
        std::uint32_t firstPair = 0;
        std::uint32_t dictionary = EncodeDictionaryShell(
            classes, static_cast<std::uint32_t>(map.size()), encoder, firstPair);
        // With firstPair 10 and three pairs, slots 10, 11 and 12 refer to the pair objects. Each
        // pair is added before its key and value are encoded, so its index comes before those of
        // the objects they add.
        for (std::uint32_t i = 0; i < map.size(); ++i) {
            std::uint32_t pair = graph.AddClassObject(classes.pair, 2);
            graph.values[firstPair + i] = Value::Object(pair);
            // Key and value are encoded into locals, and the slot is looked up afterwards by
            // index. Encoding can append to graph.objects and graph.values and move their storage,
            // so no reference or pointer into them may be held across these calls.
            Value key = Codec<K>::Encode(map[i].first, encoder);
            Value value = Codec<V>::Encode(map[i].second, encoder);
            std::uint32_t slot = graph.objects[pair].firstValue;
            graph.values[slot] = key;
            graph.values[slot + 1] = value;
        }
        return Value::Object(dictionary);
    }
    static const DictionaryNames& Names(ObjectWriter& writer) {
        return writer.Registry().Dictionary(typeid(Map), writer.Declared(DeclaredClass<K>::Type()),
                                            writer.Declared(DeclaredClass<V>::Type()));
    }
    static WireType Wire(const Map&,
                         ObjectWriter& writer) requires DirectCodec<K> && DirectCodec<V> {
        return WireType::System(Names(writer).name);
    }
    static void Write(const Map& map,
                      ObjectWriter& writer) requires DirectCodec<K> && DirectCodec<V> {
        writer.Dictionary(&map, static_cast<std::uint32_t>(map.size()), Names(writer), &WritePairs);
    }
    static void WritePairs(const void* pairs, ObjectWriter& writer) {
        const Map& map = *static_cast<const Map*>(pairs);
        const DictionaryNames& names = Names(writer);
        for (const auto& [key, value] : map) {
            // Member types are worked out only while the pair class is still unknown to the
            // stream. Once it is known, pairs pass empty types, so a later value of another
            // runtime class does not alter the declared ones.
            if (writer.PairKnown(names)) {
                writer.Pair(names, {}, {});
            } else {
                writer.Pair(names, Codec<K>::Wire(key, writer), Codec<V>::Wire(value, writer));
            }
            // The key goes before the value, matching the order of the two types given to Pair and
            // the member order that Encode uses.
            Codec<K>::Write(key, writer);
            Codec<V>::Write(value, writer);
        }
    }
    static void Resize(void* map, std::uint32_t count) {
        Map& out = *static_cast<Map*>(map);
        // Clearing first makes every element a fresh default pair: a map of five read with count 2
        // ends as two new pairs, with nothing left from the old ones. Having the full size at once
        // also keeps the elements in place while ReadKey and ReadValue pass on their addresses.
        out.clear();
        out.resize(count);
    }
    // The index is not checked here, so `i` must be below the count last given to Resize; the same
    // goes for ReadValue.
    static void ReadKey(void* map, std::uint32_t i, ObjectReader& reader, const MemberIn& type) {
        Codec<K>::Read((*static_cast<Map*>(map))[i].first, reader, type);
    }
    static void ReadValue(void* map, std::uint32_t i, ObjectReader& reader, const MemberIn& type) {
        Codec<V>::Read((*static_cast<Map*>(map))[i].second, reader, type);
    }
    // Three plain functions are all ObjectReader needs to size and fill a Map through a void
    // pointer.
    static constexpr ObjectReader::DictionaryReading kReading{&Resize, &ReadKey, &ReadValue};
    static void Read(Map& out, ObjectReader& reader,
                     const MemberIn& type) requires DirectReadCodec<K> && DirectReadCodec<V> {
        reader.Dictionary(&out, kReading, type);
    }
    static void Decode(Map& out, const Value& value, Decoder& decoder) {
        DictionaryView view = ViewDictionary(value, decoder);
        out.clear();
        out.resize(view.Count());
        for (std::uint32_t i = 0; i < view.Count(); ++i) {
            const Value* pair = view.Pair(i, decoder);
            Codec<K>::Decode(out[i].first, pair[0], decoder);
            Codec<V>::Decode(out[i].second, pair[1], decoder);
        }
    }
};

// These members are defined here rather than with the class because they need the Codec
// specializations above. A codec for a new field kind has to be visible before MemberField is
// instantiated for it.
template <class T, class M>
std::uint8_t MemberField<T, M>::RawPrimitive() const {
    if constexpr (Primitive<M>) {
        return static_cast<std::uint8_t>(PrimitiveTraits<M>::kType);
    } else {
        // 0 can mean "not a primitive" because the format numbers its primitive types from
        // Boolean, 1.
        return 0;
    }
}

template <class T, class M>
bool MemberField<T, M>::WritesDirectly() const {
    return DirectCodec<M>;
}

template <class T, class M>
WireType MemberField<T, M>::Wire(const void* object, ObjectWriter& writer) const {
    // Has to be `if constexpr`: for a kind without the direct route, Codec<M>::Wire does not exist
    // or cannot be called, and an ordinary branch would not compile. The qualified call in the
    // other branch reaches the base version; unqualified, it would call this function again.
    if constexpr (DirectCodec<M>) {
        return Codec<M>::Wire(static_cast<const T*>(object)->*member_, writer);
    } else {
        return FieldCodec::Wire(object, writer);
    }
}

template <class T, class M>
void MemberField<T, M>::Write(const void* object, ObjectWriter& writer) const {
    if constexpr (DirectCodec<M>) {
        Codec<M>::Write(static_cast<const T*>(object)->*member_, writer);
    } else {
        FieldCodec::Write(object, writer);
    }
}

template <class T, class M>
bool MemberField<T, M>::ReadsDirectly() const {
    return DirectReadCodec<M>;
}

template <class T, class M>
void MemberField<T, M>::Read(void* object, ObjectReader& reader, const MemberIn& type) const {
    if constexpr (DirectReadCodec<M>) {
        Codec<M>::Read(static_cast<T*>(object)->*member_, reader, type);
    } else {
        FieldCodec::Read(object, reader, type);
    }
}

template <class T, class M>
MemberType MemberField<T, M>::Type(const void* object, Encoder& encoder) const {
    // `object` must be the address of the T part itself. A cast from void* adjusts nothing, so the
    // address of a derived object whose T base lies further in would make member_ reach the wrong
    // place.
    return Codec<M>::Type(static_cast<const T*>(object)->*member_, encoder);
}

template <class T, class M>
Value MemberField<T, M>::Encode(const void* object, Encoder& encoder) const {
    return Codec<M>::Encode(static_cast<const T*>(object)->*member_, encoder);
}

template <class T, class M>
void MemberField<T, M>::Decode(void* object, const Value& value, Decoder& decoder) const {
    Codec<M>::Decode(static_cast<T*>(object)->*member_, value, decoder);
}

// Whole streams ------------------------------------------------------------------------------

template <class T>
Graph EncodeGraph(const ClassRegistry& registry, const T& root) {
    registry.Seal();
    Graph graph;
    Encoder encoder(registry, graph);
    // The codec wants a shared_ptr, but the caller owns the root. Aliasing an empty shared_ptr
    // gives a pointer with no owner, so nothing is deleted when it goes away. The const_cast only
    // satisfies the pointer type; encoding takes the object as const.
    Value value = Codec<std::shared_ptr<T>>::Encode(
        std::shared_ptr<T>(std::shared_ptr<T>(), const_cast<T*>(&root)), encoder);
    encoder.Finish();
    graph.root = value.ObjectIndex();
    return graph;
}

// Straight into the bytes when every field kind of the registry allows it, else through a graph;
// both give the same bytes.
template <class T>
void WriteObject(const ClassRegistry& registry, const T& root, std::vector<std::uint8_t>& out) {
    registry.Seal();
    if (registry.WritesDirectly()) {
        ObjectWriter writer(registry, out);
        // When Run returns false, the graph route below appends to the same `out`, so it relies on
        // the failed attempt having left `out` as it was. typeid(root) picks the runtime class if
        // T is polymorphic, as the graph route does.
        if (writer.Run(Codec<std::shared_ptr<T>>::MostDerived(root),
                       writer.Declared(typeid(root)))) {
            return;
        }
    }
    WriteGraph(EncodeGraph(registry, root), out);
}

template <class T>
std::vector<std::uint8_t> WriteObject(const ClassRegistry& registry, const T& root) {
    std::vector<std::uint8_t> out;
    WriteObject(registry, root, out);
    return out;
}

template <class T>
struct Loaded {
    std::shared_ptr<T> object; // null on failure
    ReadError error;
};

template <class T>
Loaded<T> DecodeGraph(const ClassRegistry& registry, const Graph& graph) {
    registry.Seal();
    Loaded<T> loaded;
    // Covers an empty graph too, where every index is out of range.
    if (graph.root >= graph.objects.size()) {
        loaded.error = {0, "the graph has no root"};
        return loaded;
    }
    // Declared outside the try block so that Abandon can still be called after a failure.
    Decoder decoder(registry, graph);
    try {
        // The root stays local until Finish has succeeded, so a failure on the way leaves
        // loaded.object null and no half-filled object reaches the caller.
        std::shared_ptr<T> root;
        Codec<std::shared_ptr<T>>::Decode(root, Value::Object(graph.root), decoder);
        decoder.Finish();
        loaded.object = std::move(root);
        return loaded;
    } catch (DecodeFailure& failure) {
        loaded.error = {failure.offset, std::move(failure.message)};
    } catch (const std::bad_alloc&) {
        loaded.error = {0, "out of memory"};
    }
    // Both handlers end up here; the successful path has already returned.
    decoder.Abandon();
    return loaded;
}

template <class T>
Loaded<T> ReadObject(const ClassRegistry& registry, std::span<const std::uint8_t> bytes,
                     const ReadLimits& limits = {}) {
    registry.Seal();
    if (registry.ReadsDirectly()) {
        // Declared before the reader, so it outlives the reader that holds its address. If Run
        // fails, both are gone before the graph route starts from the first byte again.
        std::shared_ptr<T> root;
        ObjectReader reader(registry, bytes, limits);
        if (reader.Run(&root, typeid(T), &Codec<std::shared_ptr<T>>::Assign)) {
            return {std::move(root), {}};
        }
    }
    // Any stream the direct reader does not take, damaged ones included: the graph path gives
    // the result or the error.
    ReadResult read = ReadGraph(bytes, limits);
    if (!read.graph) {
        return {nullptr, std::move(read.error)};
    }
    return DecodeGraph<T>(registry, *read.graph);
}

} // namespace engine::nrbf
