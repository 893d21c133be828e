/*
 * Reads a binary-formatter stream into C++ objects in one pass, then links them. Run takes the
 * top-level records in turn; the kind an id got from the first reference to it decides whether its
 * record becomes an object, a dictionary's shell, a pair array or skipped bytes. Fill follows a
 * plan made once per class metadata and hands this reader to the field codecs, whose members are
 * read at the current position. Non-null references are only noted during the pass, since their
 * targets may come later; Finish sets them once all are known to fit. Any mismatch throws out to
 * Run, which returns false.
 */
#include "engine/serialization/ObjectReader.h"

#include "engine/serialization/NrbfRecords.h"

#include <algorithm>
#include <cstring>

namespace engine::nrbf {

namespace {

constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[";

constexpr std::uint8_t Tag(RecordType type) {
    return static_cast<std::uint8_t>(type);
}

bool IsClassRecord(std::uint8_t record) {
    return record == Tag(RecordType::ClassWithId) ||
           record == Tag(RecordType::SystemClassWithMembersAndTypes) ||
           record == Tag(RecordType::ClassWithMembersAndTypes);
}

// Bytes of a primitive read raw; 0 for those read here only through a graph.
std::size_t Width(PrimitiveType type) {
    switch (type) {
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
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    default:
        return 0;
    }
}

} // namespace

bool ObjectReader::Run(void* root, const std::type_info& expected, Assign assign) {
    try {
        Header();
        // The root is handled like any reference field: its id gets an entry before the first
        // record is read, so TopLevelClass finds it known, and Finish checks its class against
        // `expected`.
        fixups_.push_back({root, Expect(rootId_, Entry::Kind::Object), &expected, assign, 0});
        while (true) {
            std::uint8_t record = U8();
            if (record == Tag(RecordType::MessageEnd)) {
                break;
            }
            if (record == Tag(RecordType::BinaryLibrary)) {
                Library();
            } else if (IsClassRecord(record)) {
                TopLevelClass(record);
            } else if (record == Tag(RecordType::BinaryArray)) {
                Pairs();
            } else {
                Stop();
            }
        }
        Finish();
        return true;
    } catch (const GiveUp&) {
    } catch (const std::bad_alloc&) {
    }
    // Nothing links the objects made so far (references are set only by Finish, which cannot
    // give up once it starts setting them), so dropping them frees them.
    entries_.clear();
    return false;
}

// The platform's member names to our slots, as the graph decoder matches them, and how each
// member is read: its type checked here once for every object of the record's class.
std::uint32_t ObjectReader::Plan(Meta& meta, const ClassDescriptor& descriptor,
                                 const void* object) {
    if (meta.planned) {
        return meta.firstOp;
    }
    // No record is read while planning, so the ops land in one run: member i is at firstOp + i.
    meta.firstOp = static_cast<std::uint32_t>(ops_.size());
    // Offsets come from the first object planned and are then used for every later object with
    // this metadata.
    const auto& raw = descriptor.RawSlots(object);
    covered_.clear();
    for (std::uint32_t i = 0; i < meta.memberCount; ++i) {
        Op op;
        op.type = memberTypes_[meta.firstMember + i];
        for (std::size_t s = 0; s < descriptor.slots.size(); ++s) {
            if (descriptor.slots[s].name == memberNames_[meta.firstMember + i]) {
                op.slot = static_cast<std::uint32_t>(s);
                op.kind = Op::Kind::Field;
                break;
            }
        }
        bool primitive = op.type.binary == BinaryType::Primitive;
        if (op.kind == Op::Kind::Skip) {
            // A member no slot names can be passed over only if its length is known from its type;
            // a string or class member would bring records of its own.
            if (!primitive || Width(op.type.primitive) == 0) {
                Stop();
            }
            op.width = static_cast<std::uint8_t>(Width(op.type.primitive));
        } else {
            covered_.push_back(descriptor.slots[op.slot].field);
            // A nonzero code marks a slot whose bytes can be copied straight to an offset. The
            // stream's type must be exactly that one: an Int16 member for an Int32 field gives up
            // and is not widened.
            if (raw[op.slot].primitive != 0) {
                if (!primitive ||
                    static_cast<std::uint8_t>(op.type.primitive) != raw[op.slot].primitive) {
                    Stop();
                }
                op.kind = Op::Kind::Raw;
                op.width = static_cast<std::uint8_t>(Width(op.type.primitive));
                op.offset = raw[op.slot].offset;
            } else if (primitive) {
                Stop();
            }
        }
        ops_.push_back(op);
    }
    for (const ClassDescriptor::Slot& slot : descriptor.slots) {
        // Compared by field and not by name, so where several slots share a field, one of their
        // names in the record is enough.
        if (std::find(covered_.begin(), covered_.end(), slot.field) == covered_.end()) {
            Stop(); // a member is missing
        }
    }
    meta.planned = true;
    return meta.firstOp;
}

void ObjectReader::Fill(void* object, const ClassDescriptor& descriptor, std::uint32_t metaIndex) {
    // Nested records add to metas_, memberTypes_ and ops_: no references into them are kept.
    if (metas_[metaIndex].descriptor != &descriptor) {
        // The record's class must be the very class asked for; a derived or unregistered one gives
        // up, as the object's storage is already fixed.
        Stop();
    }
    const std::uint32_t plan = Plan(metas_[metaIndex], descriptor, object);
    const std::uint32_t count = metas_[metaIndex].memberCount;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Only a field's read can add ops: what it needs is taken before.
        const Op& op = ops_[plan + i];
        switch (op.kind) {
        case Op::Kind::Raw:
            Copy(static_cast<char*>(object) + op.offset, op.type.primitive, op.width);
            break;
        case Op::Kind::Skip: {
            std::uint64_t scratch = 0;
            Copy(&scratch, op.type.primitive, op.width);
            break;
        }
        case Op::Kind::Field: {
            const ClassDescriptor::Slot& field = descriptor.slots[op.slot];
            const MemberIn type = op.type;
            // Up goes from the object to the base part `depth` levels up that holds the field,
            // while a Raw op's offset counts from the object itself. The codec may come back to
            // Fill through Inline; Enter bounds that nesting.
            field.field->codec->Read(descriptor.Up(object, field.depth), *this, type);
            break;
        }
        }
    }
}

void ObjectReader::Raw(void* out, PrimitiveType type, const MemberIn& member) {
    if (member.binary != BinaryType::Primitive || member.primitive != type) {
        Stop();
    }
    std::size_t width = Width(type);
    if (width == 0) {
        Stop();
    }
    Copy(out, type, width);
}

// Bytes go out in stream order, which is little-endian, so values come right on a host of the same
// order. pos_ moves only after the copy.
void ObjectReader::Copy(void* out, PrimitiveType type, std::size_t width) {
    Need(width);
    const std::uint8_t* at = bytes_.data() + pos_;
    // Fixed sizes, so that each copy is one move.
    switch (width) {
    case 1:
        if (type == PrimitiveType::Boolean) {
            // Any byte other than 0 or 1 copied into a C++ bool would make later reads of it
            // undefined.
            if (*at > 1) {
                Stop();
            }
            bool value = *at != 0;
            std::memcpy(out, &value, 1);
        } else {
            std::memcpy(out, at, 1);
        }
        break;
    case 2:
        std::memcpy(out, at, 2);
        break;
    case 4:
        std::memcpy(out, at, 4);
        break;
    default:
        std::memcpy(out, at, 8);
        break;
    }
    pos_ += width;
}

// A member no field takes: read and checked, its value dropped.
void ObjectReader::Skip(const MemberIn& member) {
    if (member.binary != BinaryType::Primitive) {
        Stop();
    }
    std::uint64_t scratch = 0;
    Raw(&scratch, member.primitive, member);
}

void ObjectReader::SkipMembers(std::uint32_t meta) {
    for (std::uint32_t i = 0; i < metas_[meta].memberCount; ++i) {
        Skip(memberTypes_[metas_[meta].firstMember + i]);
    }
}

// The view returned points into the stream's bytes and lasts as long as they do. A null and an
// empty text both come back with length 0; `isNull` tells them apart.
std::string_view ObjectReader::Text(const MemberIn& member, bool& isNull) {
    if (member.binary == BinaryType::Primitive) {
        Stop();
    }
    std::uint8_t record = MemberRecord();
    isNull = record == Tag(RecordType::ObjectNull);
    if (isNull) {
        return {};
    }
    if (record == Tag(RecordType::BinaryObjectString)) {
        Enter();
        std::int32_t id = I32();
        std::string_view text = String();
        Define(id, Entry::Kind::String).text = text;
        --depth_;
        return text;
    }
    if (record != Tag(RecordType::MemberReference)) {
        Stop();
    }
    // A string is written in full where it first occurs, so a reference must find it already
    // defined; Expect, which allows forward references, would not do. kValueRecord is no index and
    // has to be ruled out before entries_ is used.
    const std::uint32_t* known = ids_.Find(I32());
    if (known == nullptr || *known == kValueRecord ||
        entries_[*known].kind != Entry::Kind::String || !entries_[*known].defined) {
        Stop();
    }
    return entries_[*known].text;
}

std::int64_t ObjectReader::Enum(const ClassDescriptor& descriptor, const MemberIn& member) {
    if (member.binary == BinaryType::Primitive) {
        Stop();
    }
    std::uint8_t record = MemberRecord();
    if (!IsClassRecord(record)) {
        Stop();
    }
    Enter();
    std::int32_t id = 0;
    std::uint32_t metaIndex = ClassHeader(record, id);
    DefineValue(id);
    if (metas_[metaIndex].checkedAs != &descriptor) {
        if (metas_[metaIndex].name != descriptor.name) {
            Stop();
        }
        metas_[metaIndex].checkedAs = &descriptor;
    }
    const Meta meta = metas_[metaIndex];
    std::int64_t value = 0;
    bool found = false;
    for (std::uint32_t i = 0; i < meta.memberCount; ++i) {
        const MemberIn type = memberTypes_[meta.firstMember + i];
        // `value__` is the platform's name for the field that holds an enumeration's number. The
        // first such member gives the value; the rest must be primitives and are passed over.
        if (found || memberNames_[meta.firstMember + i] != "value__") {
            Skip(type);
            continue;
        }
        if (type.binary != BinaryType::Primitive || !IsInteger(type.primitive)) {
            Stop();
        }
        std::uint64_t bits = 0;
        Raw(&bits, type.primitive, type);
        std::size_t width = Width(type.primitive);
        bool signedType = type.primitive == PrimitiveType::SByte ||
                          type.primitive == PrimitiveType::Int16 ||
                          type.primitive == PrimitiveType::Int32;
        // An SByte holding -2 arrives as 0xFE: bit 7 is set, so the bits from 8 up are filled and
        // the result is -2. A UInt16 0xFFFE is left as 65534.
        if (signedType && width < 8 && (bits >> (8 * width - 1) & 1) != 0) {
            bits |= ~0ull << (8 * width); // sign-extended, as the graph decoder reads it
        }
        value = static_cast<std::int64_t>(bits);
        found = true;
    }
    if (!found) {
        Stop();
    }
    --depth_;
    return value;
}

void ObjectReader::Inline(void* object, const ClassDescriptor& descriptor, const MemberIn& member) {
    if (member.binary == BinaryType::Primitive) {
        Stop();
    }
    std::uint8_t record = MemberRecord();
    if (!IsClassRecord(record)) {
        Stop();
    }
    Enter();
    std::int32_t id = 0;
    std::uint32_t meta = ClassHeader(record, id);
    DefineValue(id);
    Fill(object, descriptor, meta);
    --depth_;
}

void ObjectReader::Reference(void* field, const std::type_info& expected, Assign assign,
                             const MemberIn& member) {
    if (member.binary == BinaryType::Primitive) {
        Stop();
    }
    std::uint8_t record = MemberRecord();
    if (record == Tag(RecordType::ObjectNull)) {
        assign(field, nullptr, nullptr, 0, false);
        return;
    }
    if (record != Tag(RecordType::MemberReference)) {
        Stop();
    }
    // Only the target's index and the field's address are kept here: the object may be read later
    // or be still unfinished, as in a cycle. The field must stay where it is until Finish.
    fixups_.push_back({field, Expect(I32(), Entry::Kind::Object), &expected, assign, 0});
}

void ObjectReader::Dictionary(void* map, const DictionaryReading& reading, const MemberIn& member) {
    if (member.binary == BinaryType::Primitive) {
        Stop();
    }
    std::uint8_t record = MemberRecord();
    // A map is emptied or filled once: pairs read into it hold the places of their references.
    if (maps_.Find(map) != nullptr) {
        Stop();
    }
    maps_.Insert(map, 0);
    if (record == Tag(RecordType::ObjectNull)) {
        reading.resize(map, 0);
        return;
    }
    if (record != Tag(RecordType::MemberReference)) {
        Stop();
    }
    Entry& entry = entries_[Expect(I32(), Entry::Kind::Dictionary)];
    entry.map = map;
    // Only the address is kept, for use when the pair array arrives, so the DictionaryReading has
    // to outlive this call.
    entry.reading = &reading;
}

void ObjectReader::TopLevelClass(std::uint8_t record) {
    std::int32_t id = 0;
    std::uint32_t meta = ClassHeader(record, id);
    const std::uint32_t* found = ids_.Find(id);
    if (found == nullptr || *found == kValueRecord) {
        Stop(); // never referenced before: not the platform's order
    }
    std::uint32_t known = *found;
    switch (entries_[known].kind) {
    case Entry::Kind::Object: {
        // Here the stream's class decides, not the field's: a field of a base class may get a
        // derived object, and Finish checks the fit.
        const ClassDescriptor* descriptor = metas_[meta].descriptor;
        if (descriptor == nullptr || descriptor->kind != ClassDescriptor::Kind::Reference ||
            descriptor->create == nullptr) {
            Stop();
        }
        Define(id, Entry::Kind::Object);
        std::shared_ptr<void> object = descriptor->create();
        // Entries may move as nested records add theirs.
        entries_[known].object = object;
        entries_[known].descriptor = descriptor;
        Fill(object.get(), *descriptor, meta);
        break;
    }
    case Entry::Kind::Dictionary:
        Define(id, Entry::Kind::Dictionary);
        DictionaryShell(entries_[known], meta);
        break;
    case Entry::Kind::Skip:
        Define(id, Entry::Kind::Skip);
        SkipMembers(meta);
        break;
    default:
        Stop();
    }
}

void ObjectReader::DictionaryShell(Entry& shell, std::uint32_t metaIndex) {
    // Taken out first, because Expect below can grow entries_ and move `shell`.
    void* map = shell.map;
    const DictionaryReading* reading = shell.reading;
    const Meta meta = metas_[metaIndex];
    if (meta.name.substr(0, kDictionaryPrefix.size()) != kDictionaryPrefix) {
        Stop();
    }
    bool pairs = false;
    for (std::uint32_t i = 0; i < meta.memberCount; ++i) {
        const MemberIn type = memberTypes_[meta.firstMember + i];
        std::string_view name = memberNames_[meta.firstMember + i];
        bool isPairs = !pairs && name == "KeyValuePairs";
        if (isPairs && type.binary == BinaryType::Primitive) {
            Stop();
        }
        if (type.binary == BinaryType::Primitive || (!isPairs && name != "Comparer")) {
            Skip(type);
            continue;
        }
        std::uint8_t record = MemberRecord();
        if (record == Tag(RecordType::ObjectNull)) {
            pairs = pairs || isPairs;
            continue;
        }
        if (record != Tag(RecordType::MemberReference)) {
            Stop();
        }
        std::int32_t id = I32();
        if (isPairs) {
            Entry& list = entries_[Expect(id, Entry::Kind::Pairs)];
            list.map = map;
            list.reading = reading;
            pairs = true;
            map = nullptr; // filled by the array
        } else {
            Expect(id, Entry::Kind::Skip); // the comparer: the platform's default
        }
    }
    // Still set when the pairs were null or absent: no array will fill the map later, so it is
    // emptied here.
    if (map != nullptr) {
        reading->resize(map, 0);
    }
}

void ObjectReader::Pairs() {
    std::int32_t id = I32();
    if (U8() != 0 || I32() != 1) {
        Stop(); // only single-dimensional arrays here
    }
    std::uint32_t count = Count(0);
    if (AdditionalInfo(U8()).binary == BinaryType::Primitive) {
        Stop();
    }
    const std::uint32_t* found = ids_.Find(id);
    if (found == nullptr || *found == kValueRecord || entries_[*found].kind != Entry::Kind::Pairs) {
        // Define alone would accept an id no shell has named, and the entry would then have no map
        // to fill.
        Stop();
    }
    // The limit is on the sum over the stream's arrays: with a limit of 100, arrays of 60 and 50
    // stop at 110 though each is below it.
    elements_ += count;
    if (elements_ > limits_.maxArrayElements) {
        Stop();
    }
    Need(count); // every pair takes a record
    Entry& entry = Define(id, Entry::Kind::Pairs);
    // Copied out while `entry` is valid: reading pairs can add entries and move it.
    void* map = entry.map;
    const DictionaryReading& reading = *entry.reading;
    reading.resize(map, count);
    for (std::uint32_t index = 0; index < count; ++index) {
        std::uint8_t record = MemberRecord();
        if (!IsClassRecord(record)) {
            Stop();
        }
        Enter();
        std::int32_t pairId = 0;
        std::uint32_t metaIndex = ClassHeader(record, pairId);
        DefineValue(pairId);
        Meta& shape = metas_[metaIndex];
        // Looked at once per metadata; the ClassWithId records of later pairs share the answer.
        // The count is tested first, so the two names are there to compare.
        if (shape.pairShape < 0) {
            shape.pairShape = shape.memberCount == 2 && memberNames_[shape.firstMember] == "key" &&
                              memberNames_[shape.firstMember + 1] == "value";
        }
        const Meta meta = shape;
        if (meta.pairShape == 1) { // the platform's own
            reading.key(map, index, *this, memberTypes_[meta.firstMember]);
            reading.value(map, index, *this, memberTypes_[meta.firstMember + 1]);
            --depth_;
            continue;
        }
        // Reached when the members are in another order or have company, as with `value` before
        // `key`. A second member of either name is skipped.
        bool key = false;
        bool value = false;
        for (std::uint32_t i = 0; i < meta.memberCount; ++i) {
            const MemberIn type = memberTypes_[meta.firstMember + i];
            std::string_view name = memberNames_[meta.firstMember + i];
            if (!key && name == "key") {
                reading.key(map, index, *this, type);
                key = true;
            } else if (!value && name == "value") {
                reading.value(map, index, *this, type);
                value = true;
            } else {
                Skip(type);
            }
        }
        if (!key || !value) {
            Stop();
        }
        --depth_;
    }
}

void ObjectReader::Finish() {
    // This pass comes first because an undefined object has no descriptor for the next one to ask.
    for (const Entry& entry : entries_) {
        if (entry.kind != Entry::Kind::Unknown && !entry.defined) {
            Stop(); // referred to, never defined
        }
    }
    // Every check first, so that no reference is set unless all of them can be.
    for (std::uint32_t i = 0; i < fixups_.size(); ++i) {
        Fixup& fixup = fixups_[i];
        // Tells how far up from the object's class the field's class lies: 0 for the same class, 1
        // for its direct base. A negative depth means the object does not fit the field.
        fixup.depth = entries_[fixup.entry].descriptor->DepthOf(*fixup.expected);
        if (fixup.depth < 0) {
            Stop();
        }
        // Overwritten by each later reference, so it ends at the highest index: fixups 0, 3 and 7
        // to one object leave 7, and only that assign may take the handle.
        entries_[fixup.entry].lastFixup = i;
    }
    for (std::uint32_t i = 0; i < fixups_.size(); ++i) {
        const Fixup& fixup = fixups_[i];
        Entry& entry = entries_[fixup.entry];
        fixup.assign(fixup.field, &entry.object, entry.descriptor, fixup.depth,
                     entry.lastFixup == i);
    }
}

} // namespace engine::nrbf
