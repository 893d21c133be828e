/*
 * Turns the bytes of a binary-formatter stream into a Graph in one forward pass. ReadGraph leases
 * the thread's working tables, runs a Parser over them, and turns a thrown Failure into the
 * result's error. After the header, records are read until the end marker; objects nested in
 * members or elements are read by recursion through ReadValueRecord. Each class record adds one
 * entry to graph_.classes and one Layout at the same index, which later records of that class
 * reuse. References by id are only noted on the way and resolved after the last record, since an
 * id may be defined after its use.
 */
#include "engine/serialization/NrbfReader.h"

#include "engine/serialization/NrbfIdTable.h"
#include "engine/serialization/NrbfRecords.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace engine::nrbf {

std::string ReadError::Describe() const {
    return fmt::format("offset {}: {}", offset, message);
}

// Values the range cannot judge count as inside it: nulls, objects, and primitives of the other
// family. With whole-number bounds 0 to 15, an Int32 of 16 is outside, while a Single of 16
// passes.
bool NumberRange::Holds(const Value& value) const {
    if (value.kind != Value::Kind::Primitive) {
        return true;
    }
    if (real) {
        if (value.primitive != PrimitiveType::Single) {
            return true;
        }
        float v = std::bit_cast<float>(static_cast<std::uint32_t>(value.bits));
        return v >= lowestReal && v <= highestReal; // false for a NaN
    }
    std::int64_t v = 0;
    switch (value.primitive) {
    case PrimitiveType::Int32:
        // The bits are held zero-extended, so the sign has to be restored at the type's own width:
        // an Int32 of -1 is held as 0xffffffff and would otherwise compare as 4294967295.
        v = static_cast<std::int32_t>(value.bits);
        break;
    case PrimitiveType::SByte:
        v = static_cast<std::int8_t>(value.bits);
        break;
    case PrimitiveType::Int16:
        v = static_cast<std::int16_t>(value.bits);
        break;
    case PrimitiveType::Byte:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
        v = static_cast<std::int64_t>(value.bits);
        break;
    default:
        return true;
    }
    return v >= lowest && v <= highest;
}

namespace {

// Thrown from any depth of nested record reading and caught in ReadGraph. The offset is the byte
// position in the stream that the message is about.
struct Failure {
    std::size_t offset;
    std::string message;
};

// A reference waiting for its object. It keeps an index into Graph::values, not a pointer, because
// that vector moves as it grows; the offset is there so that an id never defined is reported where
// it was used.
struct Fixup {
    std::uint32_t valueIndex;
    std::int32_t id;
    std::size_t offset;
};

// Per class: each member's primitive type when it is written raw, else 0; and when every
// member is a fixed-width primitive, the bytes they take together.
// Also what the watcher asked to be shown of its records.
struct Layout {
    std::uint32_t count = 0; // members
    // Zero is free to mean "not raw" because the primitive type codes start at 1.
    std::vector<std::uint8_t> primitive;
    std::vector<std::uint8_t> width; // of each member, when fixedBytes is not 0
    std::size_t fixedBytes = 0;
    bool watched = false;            // every record
    std::vector<NumberRange> ranges; // records with one of these out of range
};

// The parser's tables, kept from one read to the next on a thread, with the storage of the last
// read's class records, which the next read fills in place: streams are read one chunk file after
// another, and claiming and giving back the same few dozen small blocks each time was a large
// part of reading a small file. A read of a large stream gives the room back (see Release).
struct ParseRoom {
    // The limit of 0 holds only until a Parser resets the table to suit its stream.
    IdTable ids{0};
    std::vector<Layout> layouts; // the first `layoutCount` are this read's
    std::size_t layoutCount = 0;
    std::unordered_map<std::int32_t, std::uint32_t> libraries;
    std::vector<Fixup> fixups;
    std::vector<ClassInfo> spareClasses; // the first `spareTaken` are taken
    std::size_t spareTaken = 0;
    // Set while a lease holds the room, so that a read begun inside another on the same thread,
    // such as from a watcher's callback, does not overwrite tables still in use.
    bool busy = false;
};

// The thread's room, or one of its own for a read made while that one is in use.
class RoomLease {
public:
    // The flag is tested in the initializer list, before the body sets it. A nested lease
    // therefore gets own_, and its destructor clears the flag of own_ and leaves the outer lease's
    // room marked busy.
    explicit RoomLease(std::size_t streamBytes)
        : room_(Shared().busy ? &own_ : &Shared()), streamBytes_(streamBytes) {
        room_->busy = true;
    }
    ~RoomLease() {
        // Dense id tables and class records grow with the stream; a large one's are not kept.
        constexpr std::size_t kMaxKeptStream = std::size_t{4} << 20;
        // Above 4 MiB (4 << 20 is 4194304 bytes), a fresh room is moved over the old one, which
        // frees its storage.
        if (streamBytes_ > kMaxKeptStream)
            *room_ = ParseRoom{};
        room_->busy = false;
    }
    // A copy would clear the busy flag a second time, and its room_ could point into the other
    // lease's own_.
    RoomLease(const RoomLease&) = delete;
    RoomLease& operator=(const RoomLease&) = delete;
    ParseRoom& Room() { return *room_; }

private:
    static ParseRoom& Shared() {
        thread_local ParseRoom room;
        return room;
    }
    ParseRoom own_;
    ParseRoom* room_;
    std::size_t streamBytes_;
};

class Parser {
public:
    // The tables are held by reference, so the lease they come from has to outlive the parser.
    // Only their storage carries over between reads; the body resets what the last read left in
    // them.
    Parser(std::span<const std::uint8_t> bytes, const ReadLimits& limits, Graph room,
           RecordWatcher* watcher, ParseRoom& tables)
        : bytes_(bytes), limits_(limits), watcher_(watcher), graph_(std::move(room)),
          ids_(tables.ids), layouts_(tables.layouts), layoutCount_(tables.layoutCount),
          libraries_(tables.libraries), fixups_(tables.fixups), spareClasses_(tables.spareClasses),
          spareTaken_(tables.spareTaken) {
        // Ids near zero get direct slots and the rest go to the hash map. For a stream of 1000
        // bytes the limit is 1064, so ids from -1064 to 1063 are dense. An object takes more than
        // one byte, so ids numbered in sequence fit.
        ids_.Reset(bytes.size() + 64);
        layoutCount_ = 0;
        libraries_.clear();
        fixups_.clear();
        // The last read's class records, when the room brings them, become the spare ones, for
        // their storage; what is left in their place has none.
        if (!graph_.classes.empty())
            spareClasses_.swap(graph_.classes);
        spareTaken_ = 0;
        // This has to follow the swap above: clearing first would destroy the old class records
        // along with the storage worth saving.
        graph_.Clear();
        // Rough counts for a typical stream, to spare most regrowth.
        graph_.objects.reserve(bytes.size() / 20 + 4);
        // A stream of 1000 bytes reserves 54 objects and 254 values.
        graph_.values.reserve(bytes.size() / 4 + 4);
    }

    // Good for one call, as the graph is moved out at the end. Only a MessageEnd record ends the
    // loop normally: a stream that stops before it fails in U8, and bytes after it are not looked
    // at.
    Graph Run() {
        ReadHeader();
        while (true) {
            std::size_t start = pos_;
            auto type = static_cast<RecordType>(U8());
            if (type == RecordType::MessageEnd) {
                break;
            }
            if (type == RecordType::ClassWithId) { // most records of a file
                ReadObjectWithId(start, 0);
                continue;
            }
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            if (!IsObjectRecord(type)) {
                Fail(start, fmt::format("unexpected {} record at top level", RecordName(type)));
            }
            ReadObject(type, start, 0);
        }
        // Both this and the root lookup need the full id table, so they wait for the last record.
        // The header names the root before any object has been defined.
        ResolveFixups();
        graph_.root = Lookup(rootId_, rootOffset_, "root");
        // A member is not moved implicitly on return; without the move the whole graph would be
        // copied.
        return std::move(graph_);
    }

private:
    // Being noreturn lets callers treat the code after it as unreachable: ReadObject ends its
    // default case with it and returns nothing there.
    [[noreturn]] static void Fail(std::size_t offset, std::string message) {
        throw Failure{offset, std::move(message)};
    }

    void Need(std::size_t count) {
        // Written as a subtraction because pos_ never passes the end, so it cannot wrap; pos_ +
        // count could for a huge count.
        if (bytes_.size() - pos_ < count) {
            Fail(pos_, fmt::format("truncated: {} more bytes needed, {} left", count,
                                   bytes_.size() - pos_));
        }
    }

    std::uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }

    // Fields lie at any offset, so the bytes are copied out instead of being read through a
    // pointer that might be misaligned. They are taken in the host's byte order.
    template <class T>
    T Fixed() {
        Need(sizeof(T));
        T value;
        std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    std::int32_t I32() { return Fixed<std::int32_t>(); }

    // A count or length: never negative, and never more than the bytes left could hold when each
    // entry takes at least `minBytes`.
    std::uint32_t Count(const char* what, std::size_t minBytes) {
        std::size_t start = pos_;
        std::int32_t count = I32();
        if (count < 0) {
            Fail(start, fmt::format("negative {} {}", what, count));
        }
        // The product is formed in 64 bits, where a 31-bit count times a small size cannot
        // overflow. Callers pass 0 where the count says nothing about the bytes to follow: an
        // array of 1000 nulls may be a single run record of five bytes.
        if (minBytes > 0 && static_cast<std::uint64_t>(count) * minBytes > bytes_.size() - pos_) {
            Fail(start,
                 fmt::format("{} {} exceeds the {} bytes left", what, count, bytes_.size() - pos_));
        }
        return static_cast<std::uint32_t>(count);
    }

    std::string String() { return std::string(StringView()); }

    // The same into `out`, whose storage it reuses.
    void StringInto(std::string& out) {
        std::string_view text = StringView();
        out.assign(text.data(), text.size());
    }

    // The length comes in groups of seven bits, lowest first, with the top bit of a byte set when
    // another follows: 0xAC 0x02 gives 44 + (2 << 7) = 300. The view points into the stream's own
    // bytes, so whoever keeps the text has to copy it.
    std::string_view StringView() {
        std::size_t start = pos_;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            // The shifts run 0, 7, 14, 21, 28; a sixth byte would need 35, more than a 32-bit
            // length can take.
            if (shift > 28) {
                Fail(start, "string length prefix longer than five bytes");
            }
            std::uint8_t byte = U8();
            length |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) {
                break;
            }
        }
        // The fifth byte can set bit 31, which a signed 32-bit length does not allow: 0x08 there
        // gives 0x80000000.
        if (length > 0x7fffffffu) {
            Fail(start, fmt::format("string length {} out of range", length));
        }
        Need(length);
        std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return text;
    }

    void ReadHeader() {
        if (U8() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail(0, "not a binary-formatter stream: no serialization header");
        }
        // Kept so that a root id no record defines is reported at the place that names it.
        rootOffset_ = pos_;
        rootId_ = I32();
        // Read for its effect on pos_: the version fields come after it.
        I32(); // header id: unused by object streams
        std::size_t versionOffset = pos_;
        std::int32_t major = I32();
        std::int32_t minor = I32();
        if (major != 1 || minor != 0) {
            Fail(versionOffset, fmt::format("unsupported format version {}.{}", major, minor));
        }
    }

    void ReadLibrary() {
        std::size_t start = pos_;
        std::int32_t id = I32();
        std::string name = String();
        // The size before the push below is the index the new name will get. A repeated id fails
        // before the name is added.
        if (!libraries_.emplace(id, static_cast<std::uint32_t>(graph_.libraries.size())).second) {
            Fail(start, fmt::format("library id {} defined twice", id));
        }
        graph_.AddLibrary(std::move(name));
    }

    std::uint32_t LibraryIndex(std::size_t offset, std::int32_t id) {
        auto found = libraries_.find(id);
        if (found == libraries_.end()) {
            Fail(offset, fmt::format("library id {} not defined", id));
        }
        return found->second;
    }

    // True for the records that define an object under an id of its own. Nulls, references, typed
    // primitives and libraries do not, and are handled by the callers.
    static bool IsObjectRecord(RecordType type) {
        switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
        }
    }

    // Ties a stream id to an object already added to the graph. Class objects and arrays are
    // defined before their contents are read, so a nested record may already name the enclosing
    // object's id.
    void Define(std::size_t offset, std::int32_t id, std::uint32_t index) {
        if (id == 0) {
            Fail(offset, "object id 0 is not valid");
        }
        if (!ids_.Insert(id, index)) {
            Fail(offset, fmt::format("object id {} defined twice", id));
        }
        graph_.objects[index].offset = static_cast<std::uint32_t>(offset);
    }

    std::uint32_t Lookup(std::int32_t id, std::size_t offset, const char* what) {
        const std::uint32_t* found = ids_.Find(id);
        if (found == nullptr) {
            Fail(offset,
                 fmt::format("{} refers to object id {}, which is never defined", what, id));
        }
        // Copied out at once: for dense ids, Find returns a pointer to a single field of the table
        // that the next Find overwrites.
        return *found;
    }

    void CheckDepth(std::size_t start, int depth) const {
        // Top-level records have depth 0 and each nested value adds one; a depth equal to the
        // limit still passes. Nesting is read by recursion, so this is what bounds the use of the
        // call stack.
        if (depth > limits_.maxDepth) {
            Fail(start, fmt::format("records nested deeper than {}", limits_.maxDepth));
        }
    }

    // A ClassWithId record, as ReadObject reads it: most records of a file are of this kind, so
    // they are told apart before the switch over every kind.
    std::uint32_t ReadObjectWithId(std::size_t start, int depth) {
        CheckDepth(start, depth);
        return ReadClassWithId(start, depth);
    }

    // Reads the object record whose type byte was at `start`; returns its object index.
    std::uint32_t ReadObject(RecordType type, std::size_t start, int depth) {
        CheckDepth(start, depth);
        switch (type) {
        case RecordType::ClassWithId:
            return ReadClassWithId(start, depth);
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return ReadClass(type, start, depth);
        case RecordType::BinaryObjectString: {
            std::int32_t id = I32();
            std::uint32_t index = graph_.AddString(String());
            Define(start, id, index);
            return index;
        }
        case RecordType::BinaryArray:
            return ReadBinaryArray(start, depth);
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return ReadSingleArray(type, start, depth);
        default:
            Fail(start, fmt::format("unexpected {} record", RecordName(type)));
        }
    }

    // Fills `type` (its `binary` already read) as a fresh one would be, reusing its storage.
    void ReadAdditionalInfo(MemberType& type) {
        const BinaryType binary = type.binary;
        type.primitive = MemberType{}.primitive;
        type.className.clear();
        type.library = kNoLibrary;
        std::size_t start = pos_;
        switch (binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            type.primitive = ReadPrimitiveType(false);
            break;
        case BinaryType::SystemClass:
            StringInto(type.className);
            break;
        case BinaryType::Class:
            StringInto(type.className);
            // Moved on to the library id, so that an undefined library is reported there and not
            // at the class name.
            start = pos_;
            type.library = LibraryIndex(start, I32());
            break;
        case BinaryType::String:
        case BinaryType::Object:
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
            break;
        default:
            Fail(start, fmt::format("unknown binary type {}", static_cast<int>(binary)));
        }
    }

    BinaryType ReadBinaryType() {
        std::size_t start = pos_;
        std::uint8_t value = U8();
        // The binary types run from 0 to 7 without a gap, so an upper bound is enough to check
        // them.
        if (value > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            Fail(start, fmt::format("unknown binary type {}", value));
        }
        return static_cast<BinaryType>(value);
    }

    PrimitiveType ReadPrimitiveType(bool allowString) {
        std::size_t start = pos_;
        std::uint8_t value = U8();
        if (!IsPrimitiveType(value) && !(allowString && value == kPrimitiveString)) {
            Fail(start, fmt::format("invalid primitive type {}", value));
        }
        return static_cast<PrimitiveType>(value);
    }

    // A class record's storage: a spare one of an earlier read when there is one.
    ClassInfo TakeClass() {
        // The record still has its old contents. ReadClass therefore has to set every field of it,
        // or names and types of an earlier stream would show up in this graph.
        if (spareTaken_ < spareClasses_.size())
            return std::move(spareClasses_[spareTaken_++]);
        return {};
    }

    Layout& NextLayout() {
        // Rows past layoutCount_ are left from earlier reads and are handed out unreset. This must
        // be called once for each AddClass, as the two tables share their index.
        if (layoutCount_ == layouts_.size())
            layouts_.emplace_back();
        return layouts_[layoutCount_++];
    }

    std::uint32_t ReadClass(RecordType type, std::size_t start, int depth) {
        std::int32_t id = I32();
        // Filled field by field as a fresh record would be, in storage an earlier read left.
        ClassInfo info = TakeClass();
        StringInto(info.name);
        // Each member name takes at least its length byte, so a count larger than the bytes left
        // is refused before anything is resized to it.
        std::uint32_t count = Count("member count", 1);
        info.memberNames.resize(count);
        for (std::string& name : info.memberNames) {
            StringInto(name);
        }
        info.typed = type == RecordType::SystemClassWithMembersAndTypes ||
                     type == RecordType::ClassWithMembersAndTypes;
        if (!info.typed) {
            info.memberTypes.clear();
        } else {
            Need(count);
            info.memberTypes.resize(count); // each filled in whole below
            // The types come in two runs, first one byte for each member and then the details in
            // the same order, hence two loops. An Int32 member followed by a Class member is
            // written as 0, 4, then 8 for the Int32, then the class name and library id.
            for (MemberType& member : info.memberTypes) {
                member.binary = ReadBinaryType();
            }
            for (MemberType& member : info.memberTypes) {
                ReadAdditionalInfo(member);
            }
        }
        info.library = kNoLibrary;
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            std::size_t libraryOffset = pos_;
            info.library = LibraryIndex(libraryOffset, I32());
        }
        // Judged by where the record stands: a class first met inside another object's members or
        // an array's elements was written inline, as value types are.
        info.valueType = depth > 0;
        Layout& layout = NextLayout();
        layout.count = count;
        layout.primitive.assign(count, 0);
        layout.width.assign(count, 0);
        layout.fixedBytes = 0;
        layout.watched = false;
        layout.ranges.clear();
        bool fixed = info.typed;
        for (std::uint32_t i = 0; i < count && info.typed; ++i) {
            if (info.memberTypes[i].binary == BinaryType::Primitive) {
                layout.primitive[i] = static_cast<std::uint8_t>(info.memberTypes[i].primitive);
            }
            std::size_t width =
                layout.primitive[i] == 0 ? 0 : FixedWidth(info.memberTypes[i].primitive);
            fixed = fixed && width != 0;
            layout.width[i] = static_cast<std::uint8_t>(width);
            layout.fixedBytes += width;
        }
        // The fast path needs every member to have a fixed width. Int32, Int32 and Boolean add up
        // to 9 bytes; with a String among them the sum is dropped, and 0 sends ReadMembers down
        // the slower path.
        if (!fixed) {
            layout.fixedBytes = 0;
        }
        std::uint32_t classIndex = graph_.AddClass(std::move(info));
        // Asked once the class has its index and before its first object is read, so that this
        // first record is already tested against the ranges. The record was moved into the graph,
        // so it is passed from there.
        layout.watched = watcher_ != nullptr &&
                         watcher_->Watch(classIndex, graph_.classes[classIndex], layout.ranges);
        return ReadMembers(classIndex, id, start, depth);
    }

    // The record names its class by the id of an earlier object of the class: the object
    // table serves as the class table.
    std::uint32_t ReadClassWithId(std::size_t start, int depth) {
        std::int32_t id = I32();
        std::size_t metadataOffset = pos_;
        std::int32_t metadataId = I32();
        const std::uint32_t* found = ids_.Find(metadataId);
        // The id may belong to a string or an array, whose info field indexes a different table
        // and must not be taken for a class.
        if (found == nullptr || graph_.objects[*found].kind != Object::Kind::Class) {
            Fail(metadataOffset,
                 fmt::format("class id {} names no earlier class record", metadataId));
        }
        return ReadMembers(graph_.objects[*found].info, id, start, depth);
    }

    // Adds the object with null members, defines its id, then fills the members in order. Nested
    // objects append their own values behind this block, so first + i stays right throughout,
    // while a pointer into graph_.values would not survive the loop.
    std::uint32_t ReadMembers(std::uint32_t classIndex, std::int32_t id, std::size_t start,
                              int depth) {
        const std::uint32_t count = layouts_[classIndex].count;
        Need(count); // every member takes at least one byte
        std::uint32_t index = graph_.AddClassObject(classIndex, count);
        Define(start, id, index);
        std::uint32_t first = graph_.objects[index].firstValue;
        if (const Layout& row = layouts_[classIndex];
            row.fixedBytes != 0 && bytes_.size() - pos_ >= row.fixedBytes) {
            // Only numbers (a position, a plain block): one bounds check for all of them. A
            // stream that ends among them takes the path below, which says where.
            ReadFixed(row, graph_.values.data() + first);
            ShowWatcher(index, classIndex, first);
            return index;
        }
        // Nested records may grow layouts_, so the row is looked up again after each.
        const std::uint8_t* layout = layouts_[classIndex].primitive.data();
        for (std::uint32_t i = 0; i < count; ++i) {
            if (layout[i] != 0) {
                graph_.values[first + i] = ReadPrimitive(static_cast<PrimitiveType>(layout[i]));
            } else {
                ReadValueRecord(first + i, depth + 1, false);
                layout = layouts_[classIndex].primitive.data();
            }
        }
        // Nested objects have been shown by now, so a watcher sees an inner record before the one
        // that contains it.
        ShowWatcher(index, classIndex, first);
        return index;
    }

    // Members all of fixed width, whose bytes the caller has made sure of.
    void ReadFixed(const Layout& row, Value* values) {
        // The position is tracked in a local pointer and stored to pos_ once at the end, so a
        // failure in between has to work out its offset from the pointer.
        const std::uint8_t* at = bytes_.data() + pos_;
        for (std::uint32_t i = 0; i < row.count; ++i) {
            const auto type = static_cast<PrimitiveType>(row.primitive[i]);
            std::uint64_t bits = 0;
            switch (row.width[i]) {
            case 1:
                bits = *at;
                if (type == PrimitiveType::Boolean && bits > 1) {
                    Fail(static_cast<std::size_t>(at - bytes_.data()),
                         fmt::format("boolean value {}", bits));
                }
                break;
            case 2:
                bits = Bits<std::uint16_t>(at);
                break;
            case 4:
                bits = Bits<std::uint32_t>(at);
                break;
            // Only 8 is left: a row with nonzero fixedBytes has widths of 1, 2, 4 and 8 alone.
            default:
                bits = Bits<std::uint64_t>(at);
                break;
            }
            at += row.width[i];
            values[i] = Value::Of(type, bits);
        }
        pos_ = static_cast<std::size_t>(at - bytes_.data());
    }

    // Called with unsigned types, so the upper bits come out zero. Value compares whole bit
    // patterns, and Value::Int32 zero-extends in the same way.
    template <class T>
    static std::uint64_t Bits(const std::uint8_t* at) {
        T value;
        std::memcpy(&value, at, sizeof(T));
        return value;
    }

    // Shows a record when its whole class is watched or when at least one of its numbers is out of
    // range. Both are set only through a watcher, so the call below never meets a null one. The
    // pointer handed over is good only until more values are added.
    void ShowWatcher(std::uint32_t index, std::uint32_t classIndex, std::uint32_t first) {
        const Layout& layout = layouts_[classIndex];
        Value* values = graph_.values.data() + first;
        bool show = layout.watched;
        for (const NumberRange& range : layout.ranges) {
            show = show || !range.Holds(values[range.member]);
        }
        if (show) {
            watcher_->Read(index, classIndex, values);
        }
    }

    // The width of a primitive written in a fixed number of bytes, else 0 (Char is UTF-8,
    // Decimal a string).
    static std::size_t FixedWidth(PrimitiveType type) {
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

    template <class T>
    std::uint64_t Take() {
        // Unlike Fixed, this checks no bounds; the caller must have called Need for the width.
        T value;
        std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    // A fixed-width primitive whose bytes the caller has made sure of.
    Value TakeFixed(PrimitiveType type) {
        std::uint64_t bits = 0;
        switch (FixedWidth(type)) {
        case 1:
            bits = bytes_[pos_];
            if (type == PrimitiveType::Boolean && bits > 1) {
                Fail(pos_, fmt::format("boolean value {}", bits));
            }
            ++pos_;
            break;
        case 2:
            bits = Take<std::uint16_t>();
            break;
        case 4:
            bits = Take<std::uint32_t>();
            break;
        // Char and Decimal have width 0 and would land here as eight bytes, so they must not be
        // passed in; ReadPrimitive sorts them out first.
        default:
            bits = Take<std::uint64_t>();
            break;
        }
        return Value::Of(type, bits);
    }

    Value ReadPrimitive(PrimitiveType type) {
        if (std::size_t width = FixedWidth(type)) {
            Need(width);
            return TakeFixed(type);
        }
        if (type == PrimitiveType::Char) {
            return Value::Of(type, ReadChar());
        }
        // What remains is Decimal, written as text. The value holds its index in graph_.decimals,
        // which is the size before the push: the first one gets 0.
        std::uint64_t decimal = graph_.decimals.size();
        graph_.decimals.push_back(String());
        return Value::Of(type, decimal);
    }

    std::uint32_t ReadChar() {
        std::size_t start = pos_;
        std::uint8_t lead = U8();
        // The leading bits give the number of bytes to follow: 0 for none, 110 for one, 1110 for
        // two, 11110 for three. A continuation byte (10) in this place is invalid.
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xe  ? 2
                    : (lead >> 3) == 0x1e ? 3
                                          : -1;
        if (extra < 0) {
            Fail(start, fmt::format("invalid UTF-8 lead byte {:#x} in a char", lead));
        }
        // The mask keeps the payload of the lead byte: 0x1f, 0x0f or 0x07 for one, two or three
        // further bytes. For E2 82 AC the code goes 0x2, 0x82, 0x20AC.
        std::uint32_t code = extra == 0 ? lead : lead & (0x3f >> extra);
        for (int i = 0; i < extra; ++i) {
            std::uint8_t next = U8();
            if ((next & 0xc0) != 0x80) {
                Fail(start, "invalid UTF-8 continuation in a char");
            }
            code = code << 6 | (next & 0x3f);
        }
        return code;
    }

    // Reads one value record into values[valueIndex]. Inside arrays a null run may stand for
    // several elements: the run's length is returned (1 otherwise).
    std::uint32_t ReadValueRecord(std::uint32_t valueIndex, int depth, bool inArray) {
        // Loops because library records may stand in front of the value; they fill no slot
        // themselves.
        while (true) {
            std::size_t start = pos_;
            auto type = static_cast<RecordType>(U8());
            // The kinds nearly every value of a file has, before the switch over all of them.
            if (type == RecordType::ClassWithId) {
                // The right side of an assignment is evaluated first, so the slot is looked up
                // after the nested read, which may have moved graph_.values.
                graph_.values[valueIndex] = Value::Object(ReadObjectWithId(start, depth));
                return 1;
            }
            if (type == RecordType::MemberReference) {
                ReadReference(valueIndex, start);
                return 1;
            }
            switch (type) {
            case RecordType::BinaryLibrary:
                ReadLibrary();
                continue;
            case RecordType::ObjectNull:
                graph_.values[valueIndex] = Value::Null();
                return 1;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                // A member slot holds exactly one value, so a run has no meaning there.
                if (!inArray) {
                    Fail(start, fmt::format("{} record outside an array", RecordName(type)));
                }
                std::uint32_t count =
                    type == RecordType::ObjectNullMultiple256 ? U8() : Count("null run length", 0);
                if (count == 0) {
                    Fail(start, "empty null run");
                }
                // The elements of the run are not written: AddArray made them null already. The
                // caller checks that the run fits in the array.
                return count;
            }
            case RecordType::MemberPrimitiveTyped: {
                PrimitiveType primitive = ReadPrimitiveType(false);
                graph_.values[valueIndex] = ReadPrimitive(primitive);
                return 1;
            }
            default:
                if (!IsObjectRecord(type)) {
                    Fail(start, fmt::format("unexpected {} record in a value", RecordName(type)));
                }
                std::uint32_t index = ReadObject(type, start, depth);
                graph_.values[valueIndex] = Value::Object(index);
                return 1;
            }
        }
    }

    // A reference to an object record that may come later: resolved when all are read.
    void ReadReference(std::uint32_t valueIndex, std::size_t start) {
        std::int32_t id = I32();
        // Sets the kind now with index 0 as a placeholder. A watcher shown this record before
        // ResolveFixups runs cannot tell the target from it.
        graph_.values[valueIndex] = Value::Object(0);
        fixups_.push_back({valueIndex, id, start});
    }

    // Adds up the elements of all arrays in the stream, so many middling arrays are stopped as
    // well as one huge one: with a limit of 100, arrays of 60 and 50 fail at the second.
    // ReadElements calls it before the graph makes room for them.
    void ClaimElements(std::size_t start, std::uint64_t count) {
        elements_ += count;
        if (elements_ > limits_.maxArrayElements) {
            Fail(start,
                 fmt::format("arrays hold more than {} elements in all", limits_.maxArrayElements));
        }
    }

    std::uint32_t ReadBinaryArray(std::size_t start, int depth) {
        std::int32_t id = I32();
        ArrayInfo info;
        info.record = ArrayRecord::Binary;
        std::size_t typeOffset = pos_;
        info.arrayType = U8();
        if (info.arrayType > 5) {
            Fail(typeOffset, fmt::format("unknown array type {}", info.arrayType));
        }
        std::size_t rankOffset = pos_;
        std::int32_t rank = I32();
        // Only array types 2 and 5 may have more than one dimension.
        if (rank < 1 || rank > 32 || (info.arrayType != 2 && info.arrayType != 5 && rank != 1)) {
            Fail(rankOffset,
                 fmt::format("array rank {} not valid for array type {}", rank, info.arrayType));
        }
        std::uint64_t total = 1;
        for (std::int32_t i = 0; i < rank; ++i) {
            std::uint32_t length = Count("array length", 0);
            info.lengths.push_back(static_cast<std::int32_t>(length));
            total *= length;
            // Tested after each dimension to stop the product from growing on through up to 32
            // lengths. The total alone is past the limit here, so ClaimElements throws.
            if (total > limits_.maxArrayElements) {
                ClaimElements(rankOffset, total);
            }
        }
        if (info.arrayType >= 3) {
            for (std::int32_t i = 0; i < rank; ++i) {
                info.lowerBounds.push_back(I32());
            }
        }
        info.element.binary = ReadBinaryType();
        ReadAdditionalInfo(info.element);
        return ReadElements(std::move(info), total, id, start, depth);
    }

    std::uint32_t ReadSingleArray(RecordType type, std::size_t start, int depth) {
        std::int32_t id = I32();
        ArrayInfo info;
        // Relies on ArrayRecord giving its single-array kinds the same numbers as RecordType.
        info.record = static_cast<ArrayRecord>(type);
        std::uint32_t length = Count("array length", 0);
        info.lengths.push_back(static_cast<std::int32_t>(length));
        if (type == RecordType::ArraySinglePrimitive) {
            info.element.binary = BinaryType::Primitive;
            info.element.primitive = ReadPrimitiveType(false);
        } else {
            info.element.binary =
                type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
        return ReadElements(std::move(info), length, id, start, depth);
    }

    std::uint32_t ReadElements(ArrayInfo info, std::uint64_t total, std::int32_t id,
                               std::size_t start, int depth) {
        bool primitive = info.element.binary == BinaryType::Primitive;
        if (primitive) {
            // Other elements cannot be checked this way, since one null run may cover many of
            // them; for those the element limit is the only bound.
            Need(total); // each primitive takes at least one byte
        }
        ClaimElements(start, total);
        // Copied, like the flag above, before info is moved into the graph.
        PrimitiveType elementType = info.element.primitive;
        auto count = static_cast<std::uint32_t>(total);
        std::uint32_t index = graph_.AddArray(std::move(info), count);
        Define(start, id, index);
        std::uint32_t first = graph_.objects[index].firstValue;
        for (std::uint32_t i = 0; i < count;) {
            if (primitive) {
                graph_.values[first + i] = ReadPrimitive(elementType);
                ++i;
                continue;
            }
            std::size_t elementOffset = pos_;
            std::uint32_t taken = ReadValueRecord(first + i, depth + 1, true);
            // With 7 of 10 elements read, a run of 4 is more than the 3 left and fails. A single
            // value passes, as the loop runs only while at least one is left.
            if (taken > count - i) {
                Fail(elementOffset,
                     fmt::format("null run of {} passes the end of an array of {}", taken, count));
            }
            i += taken;
        }
        return index;
    }

    // Replaces each placeholder by the index of the object its id stands for, wherever in the
    // stream that object was defined.
    void ResolveFixups() {
        for (const Fixup& fixup : fixups_) {
            graph_.values[fixup.valueIndex] =
                Value::Object(Lookup(fixup.id, fixup.offset, "a member reference"));
        }
    }

    std::span<const std::uint8_t> bytes_;
    ReadLimits limits_;
    // Null when nobody watches; the layouts then have neither the watched flag nor ranges.
    RecordWatcher* watcher_;
    // Never past bytes_.size(): each advance follows a check of the bytes left.
    std::size_t pos_ = 0;
    std::int32_t rootId_ = 0;
    std::size_t rootOffset_ = 0;
    std::uint64_t elements_ = 0;
    Graph graph_;
    IdTable& ids_;
    std::vector<Layout>& layouts_; // per class of the graph: layouts_[classIndex]
    std::size_t& layoutCount_;
    std::unordered_map<std::int32_t, std::uint32_t>& libraries_;
    std::vector<Fixup>& fixups_;
    std::vector<ClassInfo>& spareClasses_;
    std::size_t& spareTaken_;
};

} // namespace

// Takes the graph of an earlier read as room for its storage. On failure the result's graph stays
// empty, since it is assigned only after Run succeeds, and the room is given up with the parser.
// Exceptions other than the two kinds caught pass to the caller.
ReadResult ReadGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits, Graph room,
                     RecordWatcher* watcher) {
    ReadResult result;
    try {
        // Declared before the parser that refers to its tables and inside the try block, so a
        // failure too gives the room back before the handler runs.
        RoomLease lease(bytes.size());
        result.graph = Parser(bytes, limits, std::move(room), watcher, lease.Room()).Run();
    } catch (Failure& failure) {
        result.error = {failure.offset, std::move(failure.message)};
    } catch (const std::bad_alloc&) {
        // The exception carries no position, so the offset is simply 0.
        result.error = {0, "out of memory"};
    }
    return result;
}

} // namespace engine::nrbf
