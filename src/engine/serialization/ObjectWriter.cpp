/*
 * Turns a graph of declared objects into one binary-formatter stream by a breadth-first walk. Run
 * writes the header, queues the root and drains the queue; an item's strings and value types are
 * written on the spot, while a reference to a new object writes only its id and queues the object.
 * Object, string and library ids come from one counter, next_, so moving a call that takes an id
 * shifts the ids after it. No method resets the counter or the id tables, so a stream needs a
 * writer of its own.
 */
#include "engine/serialization/ObjectWriter.h"

#include "engine/serialization/NrbfRecords.h"
#include "engine/serialization/ObjectCodec.h"

#include <algorithm>
#include <cassert>

namespace engine::nrbf {

namespace {

// Callers reserve this byte together with the fixed-size fields that follow it, so one check
// covers them.
void Record(std::vector<std::uint8_t>& out, std::size_t& length, RecordType type) {
    out[length++] = static_cast<std::uint8_t>(type);
}

// Unlisted kinds count as 8 bytes, as 64-bit integers and doubles need. A primitive of another
// width must not come here, or Members copies the wrong number of bytes.
std::size_t RawWidth(std::uint8_t primitive) {
    switch (static_cast<PrimitiveType>(primitive)) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    default:
        return 8;
    }
}

} // namespace

namespace {

// Streams written one after another tend to be alike (a chunk's, a world's creatures): the
// buffer starts at the size of the last one, grown a little, instead of growing step by step.
thread_local std::size_t lastLength = 0;

} // namespace

// Writing starts after what `out` already holds. classIds_ is sized once, so a descriptor's
// ordinal must be below the registry's count at this moment; 0 there means the class is not yet
// described.
ObjectWriter::ObjectWriter(const ClassRegistry& registry, std::vector<std::uint8_t>& out)
    : registry_(registry), out_(out), length_(out.size()), classIds_(registry.Count(), 0) {}

const ClassDescriptor& ObjectWriter::Declared(const std::type_info& type) const {
    const ClassDescriptor* descriptor = registry_.Find(type);
    assert(descriptor != nullptr && "class not declared in the registry");
    return *descriptor;
}

WireType ObjectWriter::ClassWire(const ClassDescriptor& descriptor) {
    WireType type;
    type.binary = descriptor.library.empty() ? BinaryType::SystemClass : BinaryType::Class;
    type.declared = &descriptor;
    return type;
}

// Uses capacity already allocated where that is the largest choice. out_.size() is thus the room
// available, while length_ counts the bytes written; Run trims the difference.
void ObjectWriter::Grow(std::size_t size) {
    out_.resize(std::max({out_.capacity(), out_.size() * 2, length_ + size + 4096}));
}

// The length goes first, in 7-bit groups from the lowest up, with the high bit set while more
// follow: 300 becomes 0xAC 0x02. A 32-bit length takes at most five such bytes, hence the 5
// reserved.
void ObjectWriter::Text(std::string_view text) {
    Reserve(5 + text.size());
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        out_[length_++] = static_cast<std::uint8_t>(length | 0x80);
        length >>= 7;
    }
    out_[length_++] = static_cast<std::uint8_t>(length);
    std::memcpy(out_.data() + length_, text.data(), text.size());
    length_ += text.size();
}

bool ObjectWriter::Run(const void* root, const ClassDescriptor& descriptor) {
    start_ = length_;
    out_.resize(std::max(out_.size(), length_ + lastLength + lastLength / 8 + 64));
    queue_.reserve(64);
    std::int32_t rootId = next_++;
    objects_.Insert(root, static_cast<std::uint32_t>(rootId));
    last_ = rootId;
    Reserve(17);
    Record(out_, length_, RecordType::SerializedStreamHeader);
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
    queue_.push_back({Item::Kind::Class, 0, rootId, root, &descriptor, nullptr});
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        // A copy, because writing an item can push into queue_ and move its elements while
        // DictionaryShell still reads the item.
        Item item = queue_[head];
        WriteItem(item);
    }
    U8(static_cast<std::uint8_t>(RecordType::MessageEnd));
    // The walk goes on past an unsupported value, so the partial stream is dropped here and
    // lastLength keeps its earlier value.
    if (unsupported_) {
        out_.resize(start_);
        return false;
    }
    lastLength = length_ - start_;
    out_.resize(length_);
    return true;
}

void ObjectWriter::WriteItem(const Item& item) {
    switch (item.kind) {
    case Item::Kind::Class:
        ClassRecord(item.id, item.object, *static_cast<const ClassDescriptor*>(item.info));
        break;
    case Item::Kind::Dictionary:
        DictionaryShell(item);
        break;
    case Item::Kind::Pairs: {
        const auto& names = *static_cast<const DictionaryNames*>(item.info);
        Reserve(15);
        Record(out_, length_, RecordType::BinaryArray);
        I32(item.id);
        U8(0); // a single-dimensional array
        I32(1);
        I32(static_cast<std::int32_t>(item.count));
        U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
        Text(names.pairName);
        // The array length is already written, so the callback must put out exactly item.count
        // pairs.
        item.pairs(item.object, *this);
        break;
    }
    case Item::Kind::Comparer: {
        // A comparer has no members: its class record says it all.
        const auto& names = *static_cast<const DictionaryNames*>(item.info);
        Reserve(5);
        Record(out_, length_, RecordType::SystemClassWithMembersAndTypes);
        I32(item.id);
        Text(names.comparerName);
        I32(0);
        break;
    }
    }
}

// Writes the reference now and leaves the object's record to Run's loop. The id is taken here and
// kept in the item, so both agree.
std::int32_t ObjectWriter::Queue(Item::Kind kind, const void* object, const void* info,
                                 std::uint32_t count, PairWriter pairs) {
    std::int32_t id = next_++;
    last_ = id;
    queue_.push_back({kind, count, id, object, info, pairs});
    Reserve(5);
    Record(out_, length_, RecordType::MemberReference);
    I32(id);
    return id;
}

void ObjectWriter::Repeat(std::int32_t id) {
    Reserve(5);
    Record(out_, length_, RecordType::MemberReference);
    I32(id);
    // The platform's formatter spends an id on a repeated reference, except when it names the
    // object looked up just before.
    if (id != last_) {
        // With next_ at 9 and last_ at 8, a reference to 3 moves next_ to 10; a second one
        // straight after leaves it there.
        ++next_;
    }
    last_ = id;
}

void ObjectWriter::Null() {
    U8(static_cast<std::uint8_t>(RecordType::ObjectNull));
}

void ObjectWriter::String(std::string_view text) {
    // next_ is offered as the id but spent only if the text is new. Texts are compared by content,
    // so equal ones share a record wherever they are stored.
    auto [at, added] = strings_.emplace(text, next_);
    if (!added) {
        Repeat(at->second);
        return;
    }
    // The key views the caller's text, which outlives this writer.
    std::int32_t id = next_++;
    last_ = id;
    Reserve(5);
    Record(out_, length_, RecordType::BinaryObjectString);
    I32(id);
    Text(text);
}

void ObjectWriter::Reference(const void* object, const ClassDescriptor& descriptor) {
    if (descriptor.kind != ClassDescriptor::Kind::Reference) {
        // A value type held by pointer: written inline at every reference, with a guard
        // against rings, by the graph path.
        unsupported_ = true;
        Null();
        return;
    }
    if (const std::uint32_t* known = objects_.Find(object)) {
        Repeat(static_cast<std::int32_t>(*known));
        return;
    }
    std::int32_t id = Queue(Item::Kind::Class, object, &descriptor);
    // Registered before the object's record is written, so a cycle back to it finds this id
    // instead of queuing it again.
    objects_.Insert(object, static_cast<std::uint32_t>(id));
}

// Value types take a negative id from the shared counter, and their record goes straight into the
// owner's members. last_ stays as it was.
void ObjectWriter::Inline(const void* object, const ClassDescriptor& descriptor) {
    ClassRecord(-next_++, object, descriptor);
}

// The first value of an enumeration carries the class description; later ones name that record's
// id and add the number, cut to 32 bits.
void ObjectWriter::Enum(std::int64_t value, const ClassDescriptor& descriptor) {
    std::int32_t id = -next_++;
    std::int32_t& known = classIds_[descriptor.ordinal];
    if (known != 0) {
        Reserve(13);
        Record(out_, length_, RecordType::ClassWithId);
        I32(id);
        I32(known);
    } else {
        known = id;
        WireType type = ClassWire(descriptor);
        EnsureLibrary(type);
        bool system = descriptor.library.empty();
        U8(static_cast<std::uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes
                                            : RecordType::ClassWithMembersAndTypes));
        I32(id);
        Text(descriptor.name);
        I32(1);
        Text("value__");
        U8(static_cast<std::uint8_t>(BinaryType::Primitive));
        U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
        if (!system) {
            I32(LibraryId(descriptor.library));
        }
    }
    I32(static_cast<std::int32_t>(value));
}

std::int32_t ObjectWriter::LibraryId(const std::string& name) {
    for (const auto& [known, id] : libraries_) {
        if (known == name) {
            return id;
        }
    }
    return 0;
}

// Callers run this before they start a class record, since the library has a record of its own and
// the class refers to it by id.
void ObjectWriter::EnsureLibrary(const WireType& type) {
    if (type.binary != BinaryType::Class || LibraryId(type.declared->library) != 0) {
        return;
    }
    std::int32_t id = next_++;
    libraries_.emplace_back(type.declared->library, id);
    Reserve(5);
    Record(out_, length_, RecordType::BinaryLibrary);
    I32(id);
    Text(type.declared->library);
}

// Writes what a member's kind needs beyond its kind byte. For a Class, EnsureLibrary must have run
// first, or the library id comes out as 0.
void ObjectWriter::Additional(const WireType& type) {
    switch (type.binary) {
    case BinaryType::Primitive:
        U8(static_cast<std::uint8_t>(type.primitive));
        break;
    case BinaryType::SystemClass:
        Text(type.declared != nullptr ? std::string_view(type.declared->name) : type.systemName);
        break;
    case BinaryType::Class:
        Text(type.declared->name);
        I32(LibraryId(type.declared->library));
        break;
    default:
        break;
    }
}

// The first instance carries the class description and lends its id to the class; later ones point
// back to it. If the first inline value had id -5, a later one with id -9 is written as -9, -5 and
// then its members.
void ObjectWriter::ClassRecord(std::int32_t id, const void* object,
                               const ClassDescriptor& descriptor) {
    std::int32_t& known = classIds_[descriptor.ordinal];
    if (known != 0) {
        Reserve(9);
        Record(out_, length_, RecordType::ClassWithId);
        I32(id);
        I32(known);
    } else {
        known = id;
        Metadata(id, object, descriptor);
    }
    Members(object, descriptor);
}

void ObjectWriter::Metadata(std::int32_t id, const void* object,
                            const ClassDescriptor& descriptor) {
    void* at = const_cast<void*>(object);
    // Slots of nested value types are described after this class's slots are written out.
    std::size_t first = wires_.size();
    // The slot types are collected before the record starts, since a member's library may have to
    // go out ahead of it.
    for (const ClassDescriptor::Slot& slot : descriptor.slots) {
        wires_.push_back(slot.field->codec->Wire(descriptor.Up(at, slot.depth), *this));
    }
    EnsureLibrary(ClassWire(descriptor));
    for (std::size_t i = first; i < wires_.size(); ++i) {
        EnsureLibrary(wires_[i]);
    }
    bool system = descriptor.library.empty();
    U8(static_cast<std::uint8_t>(system ? RecordType::SystemClassWithMembersAndTypes
                                        : RecordType::ClassWithMembersAndTypes));
    I32(id);
    Text(descriptor.name);
    I32(static_cast<std::int32_t>(descriptor.slots.size()));
    for (const ClassDescriptor::Slot& slot : descriptor.slots) {
        Text(slot.name);
    }
    // Names, kinds and extra type information are separate lists in the record, so each gets its
    // own pass.
    for (std::size_t i = first; i < wires_.size(); ++i) {
        U8(static_cast<std::uint8_t>(wires_[i].binary));
    }
    for (std::size_t i = first; i < wires_.size(); ++i) {
        Additional(wires_[i]);
    }
    if (!system) {
        I32(LibraryId(descriptor.library));
    }
    wires_.resize(first);
}

// Values carry no names, so they must follow the slot order Metadata listed. raw runs parallel to
// descriptor.slots: a nonzero primitive is copied from its offset in the object, and the rest go
// through their codec. The copy keeps the host's byte order, so the host must be little-endian
// like the format.
void ObjectWriter::Members(const void* object, const ClassDescriptor& descriptor) {
    const auto& raw = descriptor.RawSlots(object);
    void* at = const_cast<void*>(object);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].primitive != 0) {
            Bytes(static_cast<const char*>(object) + raw[i].offset, RawWidth(raw[i].primitive));
            continue;
        }
        const ClassDescriptor::Slot& slot = descriptor.slots[i];
        slot.field->codec->Write(descriptor.Up(at, slot.depth), *this);
    }
}

// Matches by the address of `names`, not its content. The result points into a vector, so it holds
// only until a call that adds another entry.
ObjectWriter::Names& ObjectWriter::NamesOf(const DictionaryNames& names) {
    for (Names& known : dictionaries_) {
        if (known.names == &names) {
            return known;
        }
    }
    dictionaries_.push_back({&names});
    return dictionaries_.back();
}

void ObjectWriter::Dictionary(const void* map, std::uint32_t count, const DictionaryNames& names,
                              PairWriter writePairs) {
    Queue(Item::Kind::Dictionary, map, &names, count, writePairs);
}

// An empty dictionary has three members and a filled one four, so each form needs its own class
// record and id. The comparer takes its id before the pairs do.
void ObjectWriter::DictionaryShell(const Item& item) {
    const auto& names = *static_cast<const DictionaryNames*>(item.info);
    Names& ids = NamesOf(names);
    bool filled = item.count > 0;
    std::int32_t& known = filled ? ids.filledClass : ids.emptyClass;
    if (known != 0) {
        Reserve(9);
        Record(out_, length_, RecordType::ClassWithId);
        I32(item.id);
        I32(known);
    } else {
        known = item.id;
        U8(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
        I32(item.id);
        Text(names.name);
        I32(filled ? 4 : 3);
        Text("Version");
        Text("Comparer");
        Text("HashSize");
        if (filled) {
            Text("KeyValuePairs");
        }
        U8(static_cast<std::uint8_t>(BinaryType::Primitive));
        U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
        U8(static_cast<std::uint8_t>(BinaryType::Primitive));
        if (filled) {
            U8(static_cast<std::uint8_t>(BinaryType::SystemClass));
        }
        U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
        Text(names.comparerName);
        U8(static_cast<std::uint8_t>(PrimitiveType::Int32));
        if (filled) {
            Text(names.pairArrayName);
        }
    }
    auto count = static_cast<std::int32_t>(item.count);
    I32(count); // "Version": one modification per added entry
    // Dictionaries with the same key descriptor share one comparer, queued by the first of them.
    auto comparer = std::find_if(comparers_.begin(), comparers_.end(),
                                 [&](const Comparer& c) { return c.key == names.key; });
    if (comparer != comparers_.end()) {
        Repeat(comparer->id);
    } else {
        comparers_.push_back({names.key, Queue(Item::Kind::Comparer, nullptr, &names)});
    }
    I32(DictionaryHashSize(count));
    if (filled) {
        Queue(Item::Kind::Pairs, item.object, &names, item.count, item.pairs);
    }
}

bool ObjectWriter::PairKnown(const DictionaryNames& names) {
    return NamesOf(names).pairClass != 0;
}

// Writes only the start of the record; the caller must put out the key and then the value right
// after it. Once the class is described, both types are ignored.
void ObjectWriter::Pair(const DictionaryNames& names, const WireType& key, const WireType& value) {
    std::int32_t id = -next_++;
    std::int32_t& known = NamesOf(names).pairClass;
    if (known != 0) {
        Reserve(9);
        Record(out_, length_, RecordType::ClassWithId);
        I32(id);
        I32(known);
        return;
    }
    known = id;
    EnsureLibrary(key);
    EnsureLibrary(value);
    U8(static_cast<std::uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    I32(id);
    Text(names.pairName);
    I32(2);
    Text("key");
    Text("value");
    U8(static_cast<std::uint8_t>(key.binary));
    U8(static_cast<std::uint8_t>(value.binary));
    Additional(key);
    Additional(value);
}

} // namespace engine::nrbf
