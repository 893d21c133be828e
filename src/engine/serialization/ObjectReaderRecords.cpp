// The records of the stream as ObjectReader reads them: bytes, strings, the header, libraries,
// class records and object ids; ObjectReader.cpp puts them into objects.

#include "engine/serialization/NrbfRecords.h"
#include "engine/serialization/ObjectReader.h"

#include <algorithm>
#include <cstring>

namespace engine::nrbf {

namespace {

constexpr std::uint8_t Tag(RecordType type) {
    return static_cast<std::uint8_t>(type);
}

} // namespace

// Reset sets the busy flag when the constructor's body runs, so a reader built while another is
// alive on this thread gets its own tables in `own`.
ObjectReader::Tables& ObjectReader::TablesFor(std::unique_ptr<Tables>& own) {
    static thread_local Tables shared;
    if (!shared.busy) {
        return shared;
    }
    own = std::make_unique<Tables>();
    return *own;
}

void ObjectReader::Tables::Reset(std::size_t streamSize) {
    busy = true;
    ids.Reset(streamSize + 64);
    metadata.Reset(streamSize + 64);
    entries.clear();
    metas.clear();
    memberNames.clear();
    memberTypes.clear();
    ops.clear();
    fixups.clear();
    libraries.clear();
    maps.Clear();
    // Room for a typical stream, so that these rarely grow.
    entries.reserve(streamSize / 48 + 8);
    fixups.reserve(streamSize / 48 + 8);
}

ObjectReader::ObjectReader(const ClassRegistry& registry, std::span<const std::uint8_t> bytes,
                           const ReadLimits& limits)
    : registry_(registry), bytes_(bytes), limits_(limits), tables_(TablesFor(own_)),
      ids_(tables_.ids), metadata_(tables_.metadata), entries_(tables_.entries),
      metas_(tables_.metas), memberNames_(tables_.memberNames), memberTypes_(tables_.memberTypes),
      ops_(tables_.ops), fixups_(tables_.fixups), libraries_(tables_.libraries),
      covered_(tables_.covered), maps_(tables_.maps) {
    // own_ and the references are bound by now, in the order the class declares them: own_ has to
    // come before tables_, since TablesFor may fill it.
    tables_.Reset(bytes.size());
}

ObjectReader::~ObjectReader() {
    // The objects made go now; what the tables hold besides is only views and numbers.
    entries_.clear();
    // A hostile stream may have grown them far: such tables are not kept for the next read.
    if (entries_.capacity() > 1u << 16 || memberNames_.capacity() > 1u << 16) {
        tables_.entries = {};
        tables_.fixups = {};
        tables_.memberNames = {};
        tables_.memberTypes = {};
        tables_.ops = {};
        tables_.metas = {};
        tables_.ids = IdTable(0);
        tables_.metadata = IdTable(0);
    }
    // Cleared last: if destroying an object above starts another read, that read must still find
    // these tables in use.
    tables_.busy = false;
}

std::int32_t ObjectReader::I32() {
    Need(4);
    std::int32_t value = 0;
    // Copied because pos_ may have any alignment; the stream is little-endian and the host is
    // taken to be so too.
    std::memcpy(&value, bytes_.data() + pos_, 4);
    pos_ += 4;
    return value;
}

std::uint32_t ObjectReader::Count(std::size_t minBytes) {
    std::int32_t count = I32();
    // The product is made in 64 bits, where it cannot wrap: 2^30 items of 8 bytes would come to 0
    // in 32. A minimum of 0 leaves only the sign check.
    if (count < 0 || static_cast<std::uint64_t>(count) * minBytes > bytes_.size() - pos_) {
        Stop();
    }
    return static_cast<std::uint32_t>(count);
}

std::string_view ObjectReader::String() {
    std::uint32_t length = 0;
    // Seven bits a byte, lowest first, with the top bit saying that more follow: 0xAC 0x02 gives
    // 44 + (2 << 7) = 300. Shifts run from 0 to 28, so a sixth byte is refused.
    for (int shift = 0;; shift += 7) {
        if (shift > 28) {
            Stop();
        }
        std::uint8_t byte = U8();
        length |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    if (length > 0x7fffffffu) {
        Stop();
    }
    Need(length);
    std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return text;
}

void ObjectReader::Header() {
    if (U8() != Tag(RecordType::SerializedStreamHeader)) {
        Stop();
    }
    rootId_ = I32();
    I32();
    std::int32_t major = I32();
    std::int32_t minor = I32();
    if (major != 1 || minor != 0) {
        Stop();
    }
}

void ObjectReader::Library() {
    std::int32_t id = I32();
    String();
    if (LibraryDefined(id)) {
        Stop();
    }
    // Only the id is kept, for class records and member types to name later; the library's name is
    // dropped.
    libraries_.push_back(id);
}

bool ObjectReader::LibraryDefined(std::int32_t id) const {
    return std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end();
}

MemberIn ObjectReader::AdditionalInfo(std::uint8_t binary) {
    MemberIn type;
    // Checked before the cast, so the switch meets only kinds in range. The class names read below
    // are stepped over: a value's own record says what it is.
    if (binary > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
        Stop();
    }
    type.binary = static_cast<BinaryType>(binary);
    switch (type.binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: {
        std::uint8_t primitive = U8();
        if (!IsPrimitiveType(primitive)) {
            Stop();
        }
        type.primitive = static_cast<PrimitiveType>(primitive);
        break;
    }
    case BinaryType::SystemClass:
        String();
        break;
    case BinaryType::Class:
        String();
        if (!LibraryDefined(I32())) {
            Stop();
        }
        break;
    default:
        break;
    }
    return type;
}

// The next record in a member's place, after any library records there.
std::uint8_t ObjectReader::MemberRecord() {
    while (true) {
        std::uint8_t record = U8();
        if (record != Tag(RecordType::BinaryLibrary)) {
            return record;
        }
        Library();
    }
}

std::uint32_t ObjectReader::ClassHeader(std::uint8_t record, std::int32_t& id) {
    id = I32();
    if (record == Tag(RecordType::ClassWithId)) {
        const std::uint32_t* known = metadata_.Find(I32());
        if (known == nullptr) {
            Stop();
        }
        // Only full records are looked up: the platform names no other.
        return *known;
    }
    Meta meta;
    meta.name = String();
    // Each name takes at least its length byte, so a count above the bytes left is refused before
    // the loop stores anything.
    meta.memberCount = Count(1);
    meta.firstMember = static_cast<std::uint32_t>(memberNames_.size());
    for (std::uint32_t i = 0; i < meta.memberCount; ++i) {
        memberNames_.push_back(String());
    }
    Need(meta.memberCount);
    // The kind bytes stand together and the extra data follows in member order: three members at
    // position 100 have kinds at 100 to 102 and extra data from 103.
    std::size_t binaries = pos_;
    pos_ += meta.memberCount;
    for (std::uint32_t i = 0; i < meta.memberCount; ++i) {
        memberTypes_.push_back(AdditionalInfo(bytes_[binaries + i]));
    }
    if (record == Tag(RecordType::ClassWithMembersAndTypes) && !LibraryDefined(I32())) {
        Stop();
    }
    meta.descriptor = registry_.Find(meta.name);
    auto index = static_cast<std::uint32_t>(metas_.size());
    metas_.push_back(meta);
    // The result is not looked at, because a repeated id gives up when the caller defines it.
    metadata_.Insert(id, index);
    return index;
}

std::uint32_t ObjectReader::EntryOf(std::int32_t id) {
    if (const std::uint32_t* known = ids_.Find(id)) {
        if (*known == kValueRecord) {
            Stop(); // a value type is written where it is used, never referred to
        }
        return *known;
    }
    auto index = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
    ids_.Insert(id, index);
    return index;
}

// A first reference fixes the kind; a later one must agree. Two fields may share object 7 and get
// the same index, whether or not its record has come yet.
std::uint32_t ObjectReader::Expect(std::int32_t id, Entry::Kind kind) {
    std::uint32_t index = EntryOf(id);
    Entry& entry = entries_[index];
    if (entry.kind == Entry::Kind::Unknown) {
        entry.kind = kind;
    } else if (entry.kind != kind || kind == Entry::Kind::Dictionary ||
               kind == Entry::Kind::Pairs) {
        Stop(); // one map per dictionary and pair array
    }
    return index;
}

void ObjectReader::DefineValue(std::int32_t id) {
    // Insert also fails when a reference to this id came first, so both orders are refused.
    if (id == 0 || !ids_.Insert(id, kValueRecord)) {
        Stop();
    }
}

ObjectReader::Entry& ObjectReader::Define(std::int32_t id, Entry::Kind kind) {
    if (id == 0) {
        Stop();
    }
    Entry& entry = entries_[EntryOf(id)];
    // The kind is still Unknown for an id not seen before, which happens only for strings: the
    // other callers look the id up first.
    if (entry.defined || (entry.kind != Entry::Kind::Unknown && entry.kind != kind)) {
        Stop();
    }
    entry.kind = kind;
    entry.defined = true;
    return entry;
}

} // namespace engine::nrbf
