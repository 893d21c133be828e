/*
 * Turns C++ objects into a record graph. Reference adds a record for an object and queues it, and
 * Finish encodes the queued objects' members, while Inline does so at once. Class records are
 * added at first use and found again through classes_, by the descriptor's ordinal; strings,
 * libraries, objects and dictionary types have lookup tables of their own. Finish has to run after
 * the last outside call to Reference, or the records still queued go without their members.
 */
#include "engine/serialization/ObjectCodec.h"

#include <fmt/format.h>

#include <cassert>
#include <cstring>

namespace engine::nrbf {

namespace {

// Reads into unsigned types so that no sign bits spread into the upper part of the value: an Int16
// of -1 becomes 0xFFFF. A Single travels as its bit pattern, 1.0f as 0x3F800000. The default reads
// 8 bytes, so narrower types need their own case.
Value LoadRaw(const char* at, PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean: {
        bool value = false;
        std::memcpy(&value, at, 1);
        return Value::Bool(value);
    }
    case PrimitiveType::Byte:
    case PrimitiveType::SByte: {
        std::uint8_t value = 0;
        std::memcpy(&value, at, 1);
        return Value::Of(type, value);
    }
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: {
        std::uint16_t value = 0;
        std::memcpy(&value, at, 2);
        return Value::Of(type, value);
    }
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: {
        std::uint32_t value = 0;
        std::memcpy(&value, at, 4);
        return Value::Of(type, value);
    }
    default: {
        std::uint64_t value = 0;
        std::memcpy(&value, at, 8);
        return Value::Of(type, value);
    }
    }
}

} // namespace

// The table gets one entry per registered class, so classes must be registered before the encoder
// is made for their ordinals to fall inside it.
Encoder::Encoder(const ClassRegistry& registry, Graph& graph)
    : registry_(registry), graph_(graph), classes_(registry.Count(), kNoObject) {}

// The class must already be in the registry; the assert checks this in builds that keep asserts.
const ClassDescriptor& Encoder::Declared(std::type_index type) const {
    const ClassDescriptor* descriptor = registry_.Find(type);
    assert(descriptor != nullptr && "class not declared in the registry");
    return *descriptor;
}

const ClassDescriptor& Encoder::Declared(const std::type_info& type) const {
    const ClassDescriptor* descriptor = registry_.Find(type);
    assert(descriptor != nullptr && "class not declared in the registry");
    return *descriptor;
}

// An empty name means the system library, which gets no record in the graph and is spelled out in
// QualifiedName alone.
std::uint32_t Encoder::Library(const std::string& name) {
    if (name.empty()) {
        return kNoLibrary;
    }
    // Looked up by every class member type: a short list compared in place, with no key to make.
    for (const auto& [known, index] : libraries_) {
        if (known == name) {
            return index;
        }
    }
    libraries_.emplace_back(name, graph_.AddLibrary(name));
    return libraries_.back().second;
}

MemberType Encoder::ClassType(const ClassDescriptor& descriptor) {
    MemberType type;
    type.binary = descriptor.library.empty() ? BinaryType::SystemClass : BinaryType::Class;
    type.className = descriptor.name;
    type.library = Library(descriptor.library);
    return type;
}

std::string Encoder::QualifiedName(const ClassDescriptor& descriptor) const {
    return descriptor.name + ", " +
           (descriptor.library.empty() ? std::string(kSystemLibrary) : descriptor.library);
}

// Equal texts share one record, so a name used by two objects is added once and referred to twice.
Value Encoder::String(std::string_view text) {
    auto found = strings_.find(text);
    if (found != strings_.end()) {
        return Value::Object(found->second);
    }
    std::uint32_t index = graph_.AddString(std::string(text));
    // The key views the caller's text, which outlives this encoder.
    strings_.emplace(text, index);
    return Value::Object(index);
}

// Member types are asked of the codecs with the first instance at hand, and later instances are
// written under the same class record. Members follow the order of the descriptor's slots, which
// Fill relies on when it stores values by slot number.
std::uint32_t Encoder::ClassInfoFor(const ClassDescriptor& descriptor, const void* firstInstance) {
    if (classes_[descriptor.ordinal] != kNoObject) {
        return classes_[descriptor.ordinal];
    }
    ClassInfo info;
    info.name = descriptor.name;
    info.library = Library(descriptor.library);
    info.valueType = descriptor.kind != ClassDescriptor::Kind::Reference;
    void* object = const_cast<void*>(firstInstance);
    for (const ClassDescriptor::Slot& slot : descriptor.slots) {
        info.memberNames.push_back(slot.name);
        info.memberTypes.push_back(
            slot.field->codec->Type(descriptor.Up(object, slot.depth), *this));
    }
    std::uint32_t index = graph_.AddClass(std::move(info));
    classes_[descriptor.ordinal] = index;
    return index;
}

std::uint32_t Encoder::EnumClass(const ClassDescriptor& descriptor) {
    // The reference stays good across AddClass, since classes_ keeps the size given to it in the
    // constructor.
    std::uint32_t& known = classes_[descriptor.ordinal];
    if (known == kNoObject) {
        ClassInfo info;
        info.name = descriptor.name;
        info.library = Library(descriptor.library);
        info.memberNames = {"value__"};
        info.memberTypes = {{BinaryType::Primitive, PrimitiveType::Int32, {}, kNoLibrary}};
        info.valueType = true;
        known = graph_.AddClass(std::move(info));
    }
    return known;
}

// Objects are told apart by address. The index is entered before any member is encoded, so a
// second reference or a cycle ends at the same record. The object must stay alive and in place
// until Finish has read it.
Value Encoder::Reference(const void* object, const ClassDescriptor& descriptor) {
    if (const std::uint32_t* known = objects_.Find(object)) {
        return Value::Object(*known);
    }
    std::uint32_t classIndex = ClassInfoFor(descriptor, object);
    std::uint32_t index =
        graph_.AddClassObject(classIndex, static_cast<std::uint32_t>(descriptor.slots.size()));
    objects_.Insert(object, index);
    pending_.push_back({index, object, &descriptor});
    return Value::Object(index);
}

// Not entered in objects_, because a value that is the first member of its container has the
// container's address and would be mistaken for it.
Value Encoder::Inline(const void* object, const ClassDescriptor& descriptor) {
    std::uint32_t classIndex = ClassInfoFor(descriptor, object);
    std::uint32_t index =
        graph_.AddClassObject(classIndex, static_cast<std::uint32_t>(descriptor.slots.size()));
    Fill(index, object, descriptor);
    return Value::Object(index);
}

void Encoder::Fill(std::uint32_t index, const void* object, const ClassDescriptor& descriptor) {
    void* at = const_cast<void*>(object);
    const auto& raw = descriptor.RawSlots(object);
    // Kept as an index and not a pointer, as codecs may add records while this one is being filled
    // and so move the graph's storage.
    std::uint32_t first = graph_.objects[index].firstValue;
    for (std::size_t i = 0; i < descriptor.slots.size(); ++i) {
        if (raw[i].primitive != 0) {
            graph_.values[first + i] = LoadRaw(static_cast<const char*>(object) + raw[i].offset,
                                               static_cast<PrimitiveType>(raw[i].primitive));
            continue;
        }
        const ClassDescriptor::Slot& slot = descriptor.slots[i];
        // The codec runs to its end before the target element is looked up, since it may append to
        // the graph's values.
        Value value = slot.field->codec->Encode(descriptor.Up(at, slot.depth), *this);
        graph_.values[first + i] = value;
    }
}

void Encoder::Finish() {
    // Filled breadth first, so a long chain of references cannot exhaust the stack.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // Copied out, because Fill may append to pending_ and move the entry it came from.
        Pending next = pending_[i];
        Fill(next.index, next.object, *next.descriptor);
    }
    pending_.clear();
}

// Each call adds a record of its own, even for equal values. The number has to fit in 32 bits, as
// the cast keeps the low half.
Value EncodeEnum(std::int64_t value, const ClassDescriptor& descriptor, Encoder& encoder) {
    // The Mono build writes an enumeration as a class with its 32-bit "value__".
    Graph& graph = encoder.Target();
    std::uint32_t index = graph.AddClassObject(encoder.EnumClass(descriptor), 1);
    graph.values[graph.objects[index].firstValue] = Value::Int32(static_cast<std::int32_t>(value));
    return Value::Object(index);
}

// Works out the names and class records of a dictionary type at its first use and returns the same
// set afterwards.
Encoder::DictionaryClasses& Encoder::Dictionary(const std::type_info& type,
                                                const ClassDescriptor& key,
                                                const ClassDescriptor& value) {
    auto [at, added] = dictionaries_.emplace(&type, DictionaryClasses{});
    DictionaryClasses& classes = at->second;
    if (!added) {
        return classes;
    }
    const DictionaryNames& names = registry_.Dictionary(type, key, value);
    classes.name = names.name;
    classes.pairName = names.pairName;
    classes.comparerName = names.comparerName;
    // Dictionary types with the same comparer name refer to one comparer object, a record without
    // members.
    auto [comparer, newComparer] = comparers_.emplace(classes.comparerName, 0);
    if (newComparer) {
        ClassInfo info;
        info.name = classes.comparerName;
        comparer->second = graph_.AddClassObject(graph_.AddClass(std::move(info)), 0);
    }
    classes.comparer = comparer->second;
    // A class record fixes its member list, so one dictionary type needs two: three members when
    // empty, and a fourth for the pairs when filled. ViewDictionary takes the missing fourth as a
    // sign of no pairs.
    auto shell = [&](bool filled) {
        ClassInfo info;
        info.name = classes.name;
        info.memberNames = {"Version", "Comparer", "HashSize"};
        info.memberTypes = {
            {BinaryType::Primitive, PrimitiveType::Int32, {}, kNoLibrary},
            {BinaryType::SystemClass, PrimitiveType::Int32, classes.comparerName, kNoLibrary},
            {BinaryType::Primitive, PrimitiveType::Int32, {}, kNoLibrary}};
        if (filled) {
            info.memberNames.push_back("KeyValuePairs");
            info.memberTypes.push_back(
                {BinaryType::SystemClass, PrimitiveType::Int32, names.pairArrayName, kNoLibrary});
        }
        return graph_.AddClass(std::move(info));
    };
    classes.empty = shell(false);
    classes.filled = shell(true);
    return classes;
}

// Writes everything but the pairs themselves, which the caller stores from firstPairValue on; for
// a count of 0 that is left untouched. A count of 2 gives four values: 2, the comparer, the hash
// size and an array with room for two pairs. The order must match the member names set in
// Dictionary.
std::uint32_t EncodeDictionaryShell(Encoder::DictionaryClasses& classes, std::uint32_t count,
                                    Encoder& encoder, std::uint32_t& firstPairValue) {
    Graph& graph = encoder.Target();
    std::uint32_t dictionary =
        graph.AddClassObject(count == 0 ? classes.empty : classes.filled, count == 0 ? 3 : 4);
    std::uint32_t first = graph.objects[dictionary].firstValue;
    auto counted = static_cast<std::int32_t>(count);
    graph.values[first] = Value::Int32(counted); // one modification per added entry
    graph.values[first + 1] = Value::Object(classes.comparer);
    graph.values[first + 2] = Value::Int32(DictionaryHashSize(counted));
    if (count > 0) {
        ArrayInfo info;
        info.lengths = {counted};
        info.element = {BinaryType::SystemClass, PrimitiveType::Int32, classes.pairName,
                        kNoLibrary};
        // Adding the array may move the graph's values and objects, so the dictionary's place is
        // held as an index and looked up again afterwards.
        std::uint32_t array = graph.AddArray(std::move(info), count);
        graph.values[first + 3] = Value::Object(array);
        firstPairValue = graph.objects[array].firstValue;
    }
    return dictionary;
}

} // namespace engine::nrbf
