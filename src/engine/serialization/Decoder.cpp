/*
 * Builds C++ objects from a record graph with the help of class descriptors. Asking for a
 * reference creates the object and queues its index, and Finish later fills the queued objects,
 * which may queue more; a value stored inline is filled on the spot. The tables, indexed by graph
 * object or by graph class, are shared by these steps, and after a failure they still tell Abandon
 * which objects were made. The free functions towards the end read text, enumerations and
 * dictionaries out of single values.
 */
#include "engine/serialization/ObjectCodec.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace engine::nrbf {

namespace {

// Just the start of the name is compared, since the type arguments after the bracket differ
// between dictionaries.
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[";

// Copies as many low bytes of bits as the type is wide, which relies on a little-endian machine,
// where the low bytes come first: an Int16 of -2, held as 0xFFFE, is stored as FE FF. The default
// writes 8 bytes, so a narrower type needs a case of its own or the copy would run into the
// neighbouring fields.
void StoreRaw(char* at, PrimitiveType type, std::uint64_t bits) {
    switch (type) {
    case PrimitiveType::Boolean: {
        // Going through a real bool makes nonzero bits store as true; copying the low byte would
        // turn 0x100 into false and 2 into an invalid bool.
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

// Streams are read one chunk file after another: the tables' storage is kept on the thread
// between reads, and claiming it again for each of a small file's few classes was a good part of
// its read. A decoder made while another one is decoding on the thread has tables of its own.
Decoder::Tables& Decoder::Claim(std::unique_ptr<Tables>& own) {
    // The busy flag marks these tables as lent out until the decoder's destructor clears it.
    thread_local Tables shared;
    if (!shared.busy) {
        shared.busy = true;
        return shared;
    }
    own = std::make_unique<Tables>();
    own->busy = true;
    return *own;
}

// Members are initialised in the order of their declaration, and own_ stands before tables_, so it
// exists by the time Claim may put new tables into it. The references after tables_ are bound to
// that one set of tables. Until Fill runs, errors carry the root's offset, or 0 if the root index
// is out of range.
Decoder::Decoder(const ClassRegistry& registry, const Graph& graph)
    : registry_(registry), graph_(graph), tables_(Claim(own_)), made_(tables_.made),
      shared_(tables_.shared), held_(tables_.held), classDescriptors_(tables_.classDescriptors),
      memberSlots_(tables_.memberSlots), slotsBuilt_(tables_.slotsBuilt), covered_(tables_.covered),
      plans_(tables_.plans), expected_(tables_.expected), pending_(tables_.pending),
      offset_(graph.root < graph.objects.size() ? graph.objects[graph.root].offset : 0) {
    const std::size_t classes = graph.classes.size();
    made_.assign(graph.objects.size(), nullptr);
    shared_.clear();
    held_.clear();
    classDescriptors_.assign(classes, nullptr);
    // Rows of earlier reads keep their storage; each is filled afresh before it is used.
    if (memberSlots_.size() < classes) {
        memberSlots_.resize(classes);
    }
    slotsBuilt_.assign(classes, false);
    covered_.clear();
    if (plans_.size() < classes) {
        plans_.resize(classes);
    }
    // A class index means another class in the next graph, so an old plan must not be taken for a
    // current one. Clearing the descriptor is enough for that, and the steps keep their storage.
    for (std::size_t c = 0; c < classes; ++c) {
        plans_[c].descriptor = nullptr;
    }
    expected_.assign(classes, Expected{});
    pending_.clear();
}

// The offset is that of the object Fill last began. Inline records do not move it, so an error
// inside one points at the object that contains it.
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

// Searches the registry by name once per graph class and keeps the answer, which MadeClass later
// reads without a check. The error carries the object's own offset, since the object may be one
// that is merely referred to and not the one being filled.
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

// Matches the record's members to descriptor slots by name, so their order may differ, and a
// member without a slot gets -1 and is skipped. Members {b, x, a} against slots {a, b} give {1,
// -1, 0}.
const std::vector<int>& Decoder::MemberSlots(std::uint32_t classIndex,
                                             const ClassDescriptor& descriptor) const {
    std::vector<int>& slots = memberSlots_[classIndex];
    if (slotsBuilt_[classIndex]) {
        return slots;
    }
    const ClassInfo& info = graph_.classes[classIndex];
    slots.assign(info.memberNames.size(), -1);
    std::vector<const FieldDescriptor*>& covered = covered_;
    covered.clear();
    for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
        for (std::size_t s = 0; s < descriptor.slots.size(); ++s) {
            if (descriptor.slots[s].name == info.memberNames[i]) {
                slots[i] = static_cast<int>(s);
                covered.push_back(descriptor.slots[s].field);
                break;
            }
        }
    }
    // It is the field that must be covered, not the slot: where two slots share a field, a record
    // naming either one passes.
    for (const ClassDescriptor::Slot& slot : descriptor.slots) {
        if (std::find(covered.begin(), covered.end(), slot.field) == covered.end()) {
            Fail(fmt::format("class \"{}\" has no member \"{}\"", info.name, slot.name));
        }
    }
    slotsBuilt_[classIndex] = true;
    return slots;
}

// Leaves descriptor and depth untouched for null, so a caller must test the index before using
// them.
std::uint32_t Decoder::Referenced(const Value& value, const std::type_info& expected,
                                  const ClassDescriptor*& descriptor, int& depth) {
    if (value.IsNull()) {
        return kNoObject;
    }
    auto expectedName = [&] {
        return registry_.Find(expected)->name;
    };
    if (!value.IsObject() || graph_.objects[value.ObjectIndex()].kind != Object::Kind::Class) {
        ClassObject(value, expectedName()); // fails with the reason
    }
    const Object& object = graph_.objects[value.ObjectIndex()];
    const ClassDescriptor& found = DescriptorOf(object);
    // Thousands of blocks refer to objects of a few classes, each as the same declared type.
    Expected& seen = expected_[object.info];
    // Types are compared by address. A second address for the same type just costs another DepthOf
    // call and changes no result.
    if (seen.type != &expected) {
        seen = {&expected, found.DepthOf(expected)};
    }
    depth = seen.depth;
    if (found.kind != ClassDescriptor::Kind::Reference || depth < 0) {
        Fail(fmt::format("found a {} where a {} belongs", found.name, expectedName()));
    }
    descriptor = &found;
    return value.ObjectIndex();
}

// The object enters made_ before its fields are decoded, so a cycle leading back to it finds this
// object instead of making another, and it is queued once.
void Decoder::MakeShared(std::uint32_t index, const ClassDescriptor& descriptor) {
    std::shared_ptr<void>& owner = shared_[index];
    owner = descriptor.create();
    made_[index] = owner.get();
    pending_.push_back(index);
}

// The result points at the map's own element, which later insertions do not move; it holds until
// Abandon or the destructor clears the map. An object found already made has its owner there,
// because classes with createHeld are turned away first.
const std::shared_ptr<void>* Decoder::Reference(const Value& value, const std::type_info& expected,
                                                const ClassDescriptor*& descriptor, int& depth) {
    std::uint32_t index = Referenced(value, expected, descriptor, depth);
    if (index == kNoObject) {
        return nullptr;
    }
    if (descriptor->createHeld != nullptr) {
        // Its count is the object's own: a shared handle on it would be a second owner.
        Fail(fmt::format("a {} is counted, not shared", descriptor->name));
    }
    if (made_[index] == nullptr) {
        MakeShared(index, *descriptor);
    }
    return &shared_[index];
}

// An object from createHeld comes with a hold that belongs to the decoder, noted in held_ so that
// ReleaseHeld can give it back. Other classes get a shared owner, so this and Reference hand out
// the same object for an index.
void* Decoder::CountedReference(const Value& value, const std::type_info& expected,
                                const ClassDescriptor*& descriptor, int& depth) {
    std::uint32_t index = Referenced(value, expected, descriptor, depth);
    if (index == kNoObject) {
        return nullptr;
    }
    if (made_[index] == nullptr) {
        if (descriptor->createHeld == nullptr) {
            MakeShared(index, *descriptor);
        } else {
            made_[index] = descriptor->createHeld();
            held_.push_back(index);
            pending_.push_back(index);
        }
    }
    return made_[index];
}

// What Inline does with each value of a record of one class, worked out at its first record:
// a file holds thousands of records of a few classes.
const Decoder::Plan& Decoder::PlanOf(const Object& source, const ClassDescriptor& descriptor,
                                     const void* object) {
    // The object serves to get the raw offsets at the first record of a class. Later records reuse
    // them, so they must be the same for each instance of the descriptor.
    Plan& plan = plans_[source.info];
    if (plan.descriptor != nullptr) {
        if (plan.descriptor != &descriptor) {
            Fail(fmt::format("found a {} where a {} belongs", plan.descriptor->name,
                             descriptor.name));
        }
        return plan;
    }
    const ClassDescriptor& found = DescriptorOf(source);
    if (&found != &descriptor) {
        Fail(fmt::format("found a {} where a {} belongs", found.name, descriptor.name));
    }
    const std::vector<int>& slots = MemberSlots(source.info, descriptor);
    const auto& raw = descriptor.RawSlots(object);
    plan.steps.clear();
    // Each step pairs a position in the record with a slot: for slots {1, -1, 0} there are two
    // steps, value 0 into slot 1 and value 2 into slot 0.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] < 0) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(slots[i]);
        plan.steps.push_back({static_cast<std::uint32_t>(i), raw[slot].primitive, raw[slot].offset,
                              &descriptor.slots[slot]});
    }
    // Set last, so a failure above leaves the plan marked as not worked out.
    plan.descriptor = &descriptor;
    return plan;
}

// The target is part of its container and is not entered in made_, so two values naming the same
// record fill two separate copies.
void Decoder::Inline(void* object, const ClassDescriptor& descriptor, const Value& value) {
    FillFrom(graph_.objects[ClassObjectIndex(value, descriptor.name)], object, descriptor);
}

// Tests the usual case here and leaves the wording of the error to ClassObject, which fails for
// exactly the values that get past the test; the last return is not reached.
std::uint32_t Decoder::ClassObjectIndex(const Value& value, std::string_view expected) const {
    if (value.IsObject() && graph_.objects[value.ObjectIndex()].kind == Object::Kind::Class) {
        return value.ObjectIndex();
    }
    ClassObject(value, expected); // fails with the reason
    return kNoObject;
}

void Decoder::FillFrom(const Object& source, void* object, const ClassDescriptor& descriptor) {
    // A codec may call back into the decoder and have other plans built. This reference survives
    // that, as plans_ gets its size in the constructor and does not grow during the read.
    const Plan& plan = PlanOf(source, descriptor, object);
    const Value* values = graph_.ValuesOf(source);
    for (const Step& step : plan.steps) {
        const Value& member = values[step.value];
        if (step.primitive != 0) {
            auto type = static_cast<PrimitiveType>(step.primitive);
            // A direct store needs the exact type: an Int32 value for an Int64 field fails and is
            // not widened.
            if (member.kind != Value::Kind::Primitive || member.primitive != type) {
                Fail(std::string("expected a ") + PrimitiveName(type));
            }
            // The raw offset counts from the object itself, whereas a codec is given the part of
            // it that the slot's depth leads to.
            StoreRaw(static_cast<char*>(object) + step.offset, type, member.bits);
        } else {
            step.slot->field->codec->Decode(descriptor.Up(object, step.slot->depth), member, *this);
        }
    }
}

void Decoder::Fill(std::uint32_t index, void* object, const ClassDescriptor& descriptor) {
    // Made only for class objects (Referenced checked it).
    const Object& source = graph_.objects[index];
    offset_ = source.offset;
    FillFrom(source, object, descriptor);
}

void Decoder::Finish() {
    // Fill may append to pending_ and move its storage, so the loop goes by index and reads the
    // size afresh. If A refers to B and B to C, the queue grows from one entry to three while it
    // runs.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        std::uint32_t index = pending_[i];
        Fill(index, made_[index], MadeClass(index));
    }
    pending_.clear();
}

// Fields are reset while the owners and holds still keep the objects alive; dropping those first
// could destroy an object this loop has yet to visit. made_ is cleared after ReleaseHeld, which
// reads it.
void Decoder::Abandon() {
    for (std::size_t i = 0; i < made_.size(); ++i) {
        if (made_[i] == nullptr) {
            continue;
        }
        const ClassDescriptor& descriptor = MadeClass(static_cast<std::uint32_t>(i));
        for (const ClassDescriptor::Slot& slot : descriptor.slots) {
            slot.field->codec->Reset(descriptor.Up(made_[i], slot.depth));
        }
    }
    shared_.clear();
    ReleaseHeld();
    made_.clear();
}

Decoder::~Decoder() {
    // Needs made_ and the class descriptors, so it runs before the tables may be replaced below.
    ReleaseHeld();
    shared_.clear();
    // Tables sized by a large graph are not kept.
    constexpr std::size_t kMaxKeptObjects = std::size_t{1} << 17;
    // Capacity is tested for made_, not size, because Abandon may have emptied it while its
    // storage remained.
    if (made_.capacity() > kMaxKeptObjects || plans_.size() > kMaxKeptObjects) {
        tables_ = Tables{};
    }
    // From here on another decoder on the thread may claim the tables, so nothing may touch them
    // after this.
    tables_.busy = false;
}

// Every object the fields took is held by them now; those no field took go with their hold.
void Decoder::ReleaseHeld() {
    for (std::uint32_t index : held_) {
        MadeClass(index).release(made_[index]);
    }
    held_.clear();
}

// A null value and an empty string both give an empty view; isNull tells them apart.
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

// Casting to the type's own width first brings the sign back: bits 0xFF give -1 for an SByte,
// while a Byte takes the default and gives 255.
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

int MemberIndex(const ClassInfo& info, std::string_view name) {
    for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
        if (info.memberNames[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

// The number is not checked against the enumeration's declared members, so an unlisted value
// passes through.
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

// Null and an empty dictionary both return the view as constructed, so a caller cannot tell them
// apart.
DictionaryView ViewDictionary(const Value& value, Decoder& decoder) {
    DictionaryView view;
    if (value.IsNull()) {
        return view;
    }
    const Graph& graph = decoder.Source();
    const Object& dictionary = decoder.ClassObject(value, "a dictionary");
    const ClassInfo& info = graph.ClassOf(dictionary);
    // Searching backwards from position 0 can match nowhere but at the start, which makes this a
    // prefix test.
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

// The positions of key and value are remembered for the class of the last pair, so a run of pairs
// of one class compares names once. The result may point into pair_, which a later call can
// overwrite, so use it before asking for the next pair. The index must lie within the array.
const Value* DictionaryView::Pair(std::uint32_t i, Decoder& decoder) {
    const Graph& graph = decoder.Source();
    const Value& element = graph.ValuesOf(*pairs)[i];
    const Object& pair =
        element.IsObject() && graph.objects[element.ObjectIndex()].kind == Object::Kind::Class
            ? graph.objects[element.ObjectIndex()]
            : decoder.ClassObject(element, "a key-value pair"); // fails
    if (pair.info != pairClass_) {
        const ClassInfo& pairInfo = graph.ClassOf(pair);
        key_ = MemberIndex(pairInfo, "key");
        value_ = MemberIndex(pairInfo, "value");
        if (key_ < 0 || value_ < 0) {
            decoder.Fail(fmt::format("{} is not a key-value pair", pairInfo.name));
        }
        pairClass_ = pair.info;
    }
    if (key_ == 0 && value_ == 1) {
        return graph.ValuesOf(pair); // the platform's order
    }
    // Members in another order are copied into place, so the caller finds the key at 0 and the
    // value at 1 either way.
    pair_[0] = graph.ValuesOf(pair)[key_];
    pair_[1] = graph.ValuesOf(pair)[value_];
    return pair_;
}

} // namespace engine::nrbf
