#include "engine/serialization/ObjectCodec.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

namespace engine::nrbf {

namespace {

constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[";

bool IsPrime(std::int32_t candidate) {
    if ((candidate & 1) == 0) {
        return candidate == 2;
    }
    for (std::int32_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0) {
            return false;
        }
    }
    return true;
}

// The platform's table of bucket counts, and its rule beyond the table.
std::int32_t GetPrime(std::int32_t min) {
    static constexpr std::array<std::int32_t, 72> kPrimes = {
        3,       7,       11,      17,      23,      29,      37,      47,      59,
        71,      89,      107,     131,     163,     197,     239,     293,     353,
        431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
        2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
        12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
        62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
        324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
        1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    for (std::int32_t prime : kPrimes) {
        if (prime >= min) {
            return prime;
        }
    }
    for (std::int32_t candidate = min | 1; candidate < 0x7fffffff; candidate += 2) {
        if (IsPrime(candidate) && (candidate - 1) % 101 != 0) {
            return candidate;
        }
    }
    return min;
}

} // namespace

std::int32_t DictionaryHashSize(std::int32_t count) {
    if (count == 0) {
        return 0; // never filled: no buckets yet
    }
    std::int32_t size = GetPrime(0);
    while (size < count) {
        size = GetPrime(2 * size); // grown when full, to the prime above twice the count
    }
    return size;
}

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    }
    return "primitive";
}

namespace {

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

void StoreRaw(char* at, PrimitiveType type, std::uint64_t bits) {
    switch (type) {
    case PrimitiveType::Boolean: {
        bool value = bits != 0;
        std::memcpy(at, &value, 1);
        break;
    }
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        std::memcpy(at, &bits, 1);
        break;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        std::memcpy(at, &bits, 2);
        break;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        std::memcpy(at, &bits, 4);
        break;
    default:
        std::memcpy(at, &bits, 8);
        break;
    }
}

} // namespace

// Encoder ------------------------------------------------------------------------------------

Encoder::Encoder(const ClassRegistry& registry, Graph& graph)
    : registry_(registry), graph_(graph), classes_(registry.Count(), kNoObject) {}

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

std::uint32_t Encoder::Library(const std::string& name) {
    if (name.empty()) {
        return kNoLibrary;
    }
    auto [at, added] = libraries_.emplace(name, 0);
    if (added) {
        at->second = graph_.AddLibrary(name);
    }
    return at->second;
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
    std::uint32_t first = graph_.objects[index].firstValue;
    for (std::size_t i = 0; i < descriptor.slots.size(); ++i) {
        if (raw[i].primitive != 0) {
            graph_.values[first + i] = LoadRaw(static_cast<const char*>(object) + raw[i].offset,
                                               static_cast<PrimitiveType>(raw[i].primitive));
            continue;
        }
        const ClassDescriptor::Slot& slot = descriptor.slots[i];
        Value value = slot.field->codec->Encode(descriptor.Up(at, slot.depth), *this);
        graph_.values[first + i] = value;
    }
}

void Encoder::Finish() {
    // Filled breadth first, so a long chain of references cannot exhaust the stack.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        Pending next = pending_[i];
        Fill(next.index, next.object, *next.descriptor);
    }
    pending_.clear();
}

Value EncodeEnum(std::int64_t value, const ClassDescriptor& descriptor, Encoder& encoder) {
    // The Mono build writes an enumeration as a class with its 32-bit "value__".
    Graph& graph = encoder.Target();
    static const std::string kValueMember = "value__";
    std::uint32_t classIndex = kNoObject;
    for (std::uint32_t i = 0; i < graph.classes.size(); ++i) {
        if (graph.classes[i].name == descriptor.name && graph.classes[i].valueType) {
            classIndex = i;
            break;
        }
    }
    if (classIndex == kNoObject) {
        ClassInfo info;
        info.name = descriptor.name;
        info.library = encoder.ClassType(descriptor).library;
        info.memberNames = {kValueMember};
        info.memberTypes = {{BinaryType::Primitive, PrimitiveType::Int32, {}, kNoLibrary}};
        info.valueType = true;
        classIndex = graph.AddClass(std::move(info));
    }
    std::uint32_t index = graph.AddClassObject(classIndex, 1);
    graph.values[graph.objects[index].firstValue] = Value::Int32(static_cast<std::int32_t>(value));
    return Value::Object(index);
}

Encoder::DictionaryClasses& Encoder::Dictionary(const std::type_info& type,
                                                const ClassDescriptor& key,
                                                const ClassDescriptor& value) {
    auto [at, added] = dictionaries_.emplace(&type, DictionaryClasses{});
    DictionaryClasses& classes = at->second;
    if (!added) {
        return classes;
    }
    std::string arguments = "[[" + QualifiedName(key) + "],[" + QualifiedName(value) + "]]";
    classes.name = "System.Collections.Generic.Dictionary`2" + arguments;
    classes.pairName = "System.Collections.Generic.KeyValuePair`2" + arguments;
    classes.comparerName =
        "System.Collections.Generic.ObjectEqualityComparer`1[[" + QualifiedName(key) + "]]";
    auto [comparer, newComparer] = comparers_.emplace(classes.comparerName, 0);
    if (newComparer) {
        ClassInfo info;
        info.name = classes.comparerName;
        comparer->second = graph_.AddClassObject(graph_.AddClass(std::move(info)), 0);
    }
    classes.comparer = comparer->second;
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
            info.memberTypes.push_back({BinaryType::SystemClass, PrimitiveType::Int32,
                                        classes.pairName + "[]", kNoLibrary});
        }
        return graph_.AddClass(std::move(info));
    };
    classes.empty = shell(false);
    classes.filled = shell(true);
    return classes;
}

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
        std::uint32_t array = graph.AddArray(std::move(info), count);
        graph.values[first + 3] = Value::Object(array);
        firstPairValue = graph.objects[array].firstValue;
    }
    return dictionary;
}

// Decoder ------------------------------------------------------------------------------------

Decoder::Decoder(const ClassRegistry& registry, const Graph& graph)
    : registry_(registry), graph_(graph), made_(graph.objects.size()),
      madeClass_(graph.objects.size(), nullptr), classDescriptors_(graph.classes.size(), nullptr),
      memberSlots_(graph.classes.size()), slotsBuilt_(graph.classes.size(), false),
      offset_(graph.root < graph.objects.size() ? graph.objects[graph.root].offset : 0) {}

void Decoder::Fail(std::string message) const {
    throw DecodeFailure{offset_, std::move(message)};
}

const Object& Decoder::ClassObject(const Value& value, std::string_view expected) const {
    if (!value.IsObject()) {
        Fail(fmt::format("expected {}, found {}", expected,
                         value.IsNull() ? "null" : "a primitive value"));
    }
    const Object& object = graph_.objects[value.ObjectIndex()];
    if (object.kind != Object::Kind::Class) {
        Fail(fmt::format("expected {}, found {}", expected,
                         object.kind == Object::Kind::String ? "a string" : "an array"));
    }
    return object;
}

const ClassDescriptor& Decoder::DescriptorOf(const Object& object) const {
    const ClassDescriptor*& descriptor = classDescriptors_[object.info];
    if (descriptor == nullptr) {
        descriptor = registry_.Find(graph_.classes[object.info].name);
        if (descriptor == nullptr) {
            throw DecodeFailure{object.offset, fmt::format("unknown class \"{}\"",
                                                           graph_.classes[object.info].name)};
        }
    }
    return *descriptor;
}

const std::vector<int>& Decoder::MemberSlots(std::uint32_t classIndex,
                                             const ClassDescriptor& descriptor) const {
    std::vector<int>& slots = memberSlots_[classIndex];
    if (slotsBuilt_[classIndex]) {
        return slots;
    }
    const ClassInfo& info = graph_.classes[classIndex];
    slots.assign(info.memberNames.size(), -1);
    std::vector<const FieldDescriptor*> covered;
    for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
        for (std::size_t s = 0; s < descriptor.slots.size(); ++s) {
            if (descriptor.slots[s].name == info.memberNames[i]) {
                slots[i] = static_cast<int>(s);
                covered.push_back(descriptor.slots[s].field);
                break;
            }
        }
    }
    for (const ClassDescriptor::Slot& slot : descriptor.slots) {
        if (std::find(covered.begin(), covered.end(), slot.field) == covered.end()) {
            Fail(fmt::format("class \"{}\" has no member \"{}\"", info.name, slot.name));
        }
    }
    slotsBuilt_[classIndex] = true;
    return slots;
}

const std::shared_ptr<void>* Decoder::Reference(const Value& value, const std::type_info& expected,
                                                const ClassDescriptor*& descriptor, int& depth) {
    if (value.IsNull()) {
        return nullptr;
    }
    auto expectedName = [&] {
        return registry_.Find(expected)->name;
    };
    if (!value.IsObject() || graph_.objects[value.ObjectIndex()].kind != Object::Kind::Class) {
        ClassObject(value, expectedName()); // fails with the reason
    }
    const Object& object = graph_.objects[value.ObjectIndex()];
    const ClassDescriptor& found = DescriptorOf(object);
    depth = found.DepthOf(expected);
    if (found.kind != ClassDescriptor::Kind::Reference || depth < 0) {
        Fail(fmt::format("found a {} where a {} belongs", found.name, expectedName()));
    }
    std::uint32_t index = value.ObjectIndex();
    if (!made_[index]) {
        made_[index] = found.create();
        madeClass_[index] = &found;
        pending_.push_back(index);
    }
    descriptor = &found;
    return &made_[index];
}

void Decoder::Inline(void* object, const ClassDescriptor& descriptor, const Value& value) {
    const Object& source = ClassObject(value, descriptor.name);
    const ClassDescriptor& found = DescriptorOf(source);
    if (&found != &descriptor) {
        Fail(fmt::format("found a {} where a {} belongs", found.name, descriptor.name));
    }
    const std::vector<int>& slots = MemberSlots(source.info, descriptor);
    const auto& raw = descriptor.RawSlots(object);
    const Value* values = graph_.ValuesOf(source);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] < 0) {
            continue;
        }
        const ClassDescriptor::RawSlot& direct = raw[static_cast<std::size_t>(slots[i])];
        if (direct.primitive != 0) {
            auto type = static_cast<PrimitiveType>(direct.primitive);
            if (values[i].kind != Value::Kind::Primitive || values[i].primitive != type) {
                Fail(std::string("expected a ") + PrimitiveName(type));
            }
            StoreRaw(static_cast<char*>(object) + direct.offset, type, values[i].bits);
        } else {
            const ClassDescriptor::Slot& slot =
                descriptor.slots[static_cast<std::size_t>(slots[i])];
            slot.field->codec->Decode(descriptor.Up(object, slot.depth), values[i], *this);
        }
    }
}

void Decoder::Fill(std::uint32_t index, void* object, const ClassDescriptor& descriptor) {
    offset_ = graph_.objects[index].offset;
    Inline(object, descriptor, Value::Object(index));
}

void Decoder::Finish() {
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        std::uint32_t index = pending_[i];
        Fill(index, made_[index].get(), *madeClass_[index]);
    }
    pending_.clear();
}

void Decoder::Abandon() {
    for (std::size_t i = 0; i < made_.size(); ++i) {
        if (!made_[i]) {
            continue;
        }
        const ClassDescriptor& descriptor = *madeClass_[i];
        for (const ClassDescriptor::Slot& slot : descriptor.slots) {
            slot.field->codec->Reset(descriptor.Up(made_[i].get(), slot.depth));
        }
    }
    made_.clear();
}

std::string_view DecodeText(const Value& value, Decoder& decoder, bool& isNull) {
    isNull = value.IsNull();
    if (isNull) {
        return {};
    }
    if (!value.IsObject() ||
        decoder.Source().objects[value.ObjectIndex()].kind != Object::Kind::String) {
        decoder.Fail("expected a string");
    }
    return decoder.Source().TextOf(decoder.Source().objects[value.ObjectIndex()]);
}

std::int64_t SignedValue(const Value& value) {
    switch (value.primitive) {
    case PrimitiveType::SByte:
        return static_cast<std::int8_t>(value.bits);
    case PrimitiveType::Int16:
        return static_cast<std::int16_t>(value.bits);
    case PrimitiveType::Int32:
        return static_cast<std::int32_t>(value.bits);
    default:
        return static_cast<std::int64_t>(value.bits);
    }
}

namespace {

bool IsInteger(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
        return true;
    default:
        return false;
    }
}

int MemberIndex(const ClassInfo& info, std::string_view name) {
    for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
        if (info.memberNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

std::int64_t DecodeEnum(const Value& value, const ClassDescriptor& descriptor, Decoder& decoder) {
    // Other runtimes write an enumeration as its bare integer.
    if (value.kind == Value::Kind::Primitive && IsInteger(value.primitive)) {
        return SignedValue(value);
    }
    const Object& object = decoder.ClassObject(value, descriptor.name);
    const ClassInfo& info = decoder.Source().ClassOf(object);
    int member = MemberIndex(info, "value__");
    if (info.name != descriptor.name || member < 0) {
        decoder.Fail(fmt::format("found a {} where a {} belongs", info.name, descriptor.name));
    }
    const Value& inner = decoder.Source().ValuesOf(object)[member];
    if (inner.kind != Value::Kind::Primitive || !IsInteger(inner.primitive)) {
        decoder.Fail(fmt::format("{} holds no integer", descriptor.name));
    }
    return SignedValue(inner);
}

DictionaryView ViewDictionary(const Value& value, Decoder& decoder) {
    DictionaryView view;
    if (value.IsNull()) {
        return view;
    }
    const Graph& graph = decoder.Source();
    const Object& dictionary = decoder.ClassObject(value, "a dictionary");
    const ClassInfo& info = graph.ClassOf(dictionary);
    if (info.name.rfind(kDictionaryPrefix, 0) != 0) {
        decoder.Fail(fmt::format("found a {} where a dictionary belongs", info.name));
    }
    int member = MemberIndex(info, "KeyValuePairs");
    if (member < 0 || graph.ValuesOf(dictionary)[member].IsNull()) {
        return view; // an empty dictionary has no pairs member
    }
    const Value& list = graph.ValuesOf(dictionary)[member];
    if (!list.IsObject() || graph.objects[list.ObjectIndex()].kind != Object::Kind::Array) {
        decoder.Fail("a dictionary's KeyValuePairs is not an array");
    }
    view.pairs = &graph.objects[list.ObjectIndex()];
    return view;
}

const Value* DictionaryView::Pair(std::uint32_t i, Decoder& decoder) {
    const Graph& graph = decoder.Source();
    const Object& pair = decoder.ClassObject(graph.ValuesOf(*pairs)[i], "a key-value pair");
    if (pair.info != pairClass_) {
        const ClassInfo& pairInfo = graph.ClassOf(pair);
        key_ = MemberIndex(pairInfo, "key");
        value_ = MemberIndex(pairInfo, "value");
        if (key_ < 0 || value_ < 0) {
            decoder.Fail(fmt::format("{} is not a key-value pair", pairInfo.name));
        }
        pairClass_ = pair.info;
    }
    pair_[0] = graph.ValuesOf(pair)[key_];
    pair_[1] = graph.ValuesOf(pair)[value_];
    return pair_;
}

} // namespace engine::nrbf
