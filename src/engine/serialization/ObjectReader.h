#pragma once

// One read of a binary-formatter stream straight into declared C++ objects, with no record graph
// between. It takes the shape the platform's Mono build writes: typed class records, each
// referenced object after the reference to it, value types and first strings inline, a
// dictionary's pairs in one array. It checks everything the graph reader and decoder check, and
// gives up (Run returns false, having kept nothing) at the first thing it does not take or
// cannot prove sound; the caller then reads through a graph, which gives the result, or the
// error with its offset, for any stream.
//
// Field kinds take part through Codec<M>::Read; a registry with a kind without it reads through
// a graph.

#include "engine/serialization/ClassRegistry.h"
#include "engine/serialization/NrbfGraph.h"
#include "engine/serialization/NrbfIdTable.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/PointerIndex.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine::nrbf {

// A member's type as its class record declares it.
struct MemberIn {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive only
};

class ObjectReader {
public:
    // Sets a reference field: `object` null for a null reference; else the object, of class
    // `descriptor`, whose part `depth` bases up is the field's class. The last field set to an
    // object may take the reader's handle (`last`), which spares a count.
    using Assign = void (*)(void* field, std::shared_ptr<void>* object,
                            const ClassDescriptor* descriptor, int depth, bool last);
    // A dictionary field: `resize` empties it and makes room for `count` pairs, which `key` and
    // `value` then read one member each.
    struct DictionaryReading {
        void (*resize)(void* map, std::uint32_t count);
        void (*key)(void* map, std::uint32_t index, ObjectReader& reader, const MemberIn& type);
        void (*value)(void* map, std::uint32_t index, ObjectReader& reader, const MemberIn& type);
    };

    ObjectReader(const ClassRegistry& registry, std::span<const std::uint8_t> bytes,
                 const ReadLimits& limits);
    ~ObjectReader();
    ObjectReader(const ObjectReader&) = delete;
    ObjectReader& operator=(const ObjectReader&) = delete;

    // Reads the whole stream; the root goes through `assign` into `root`. False when the stream
    // is not read here, with nothing assigned.
    bool Run(void* root, const std::type_info& expected, Assign assign);

    const ClassRegistry& Registry() const { return registry_; }

    // Member values, each read from the record (or bytes) at the current position.
    void Raw(void* out, PrimitiveType type, const MemberIn& member);
    // A string, or null.
    std::string_view Text(const MemberIn& member, bool& isNull);
    std::int64_t Enum(const ClassDescriptor& descriptor, const MemberIn& member);
    void Inline(void* object, const ClassDescriptor& descriptor, const MemberIn& member);
    void Reference(void* field, const std::type_info& expected, Assign assign,
                   const MemberIn& member);
    void Dictionary(void* map, const DictionaryReading& reading, const MemberIn& member);

private:
    struct GiveUp {};

    // What an object id stands for, learnt from the first reference to it or from its record.
    struct Entry {
        enum class Kind : std::uint8_t { Unknown, Object, Dictionary, Pairs, Skip, String };
        Kind kind = Kind::Unknown;
        bool defined = false;
        const ClassDescriptor* descriptor = nullptr;
        std::shared_ptr<void> object;
        void* map = nullptr;
        const DictionaryReading* reading = nullptr;
        std::string_view text;
        std::uint32_t lastFixup = 0;
    };
    struct Fixup {
        void* field;
        std::uint32_t entry;
        const std::type_info* expected;
        Assign assign;
        int depth = 0; // of `expected` in the object's class, found by Finish
    };
    // One class record's metadata, shared by the ClassWithId records that name it.
    struct Meta {
        std::string_view name;
        const ClassDescriptor* descriptor = nullptr;
        std::uint32_t firstMember = 0; // into memberNames_ and memberTypes_
        std::uint32_t memberCount = 0;
        // Per member, how it is read into the record's class (ops_); built on first use.
        std::uint32_t firstOp = 0;
        bool planned = false;
        std::int8_t pairShape = -1; // 1: members "key" and "value" only; -1: not looked at
        const ClassDescriptor* checkedAs = nullptr; // an enumeration of this name
    };
    struct Op {
        enum class Kind : std::uint8_t { Skip, Raw, Field };
        Kind kind = Kind::Skip;
        std::uint8_t width = 0; // Raw and Skip
        MemberIn type;
        std::uint32_t slot = 0;    // Raw and Field: the descriptor slot
        std::ptrdiff_t offset = 0; // Raw: in the object
    };

    [[noreturn]] static void Stop() { throw GiveUp{}; }
    void Need(std::size_t count) {
        if (bytes_.size() - pos_ < count) {
            Stop();
        }
    }
    std::uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    std::int32_t I32();
    std::uint32_t Count(std::size_t minBytes);
    std::string_view String();

    void Header();
    void Library();
    bool LibraryDefined(std::int32_t id) const;
    MemberIn AdditionalInfo(std::uint8_t binary);
    std::uint8_t MemberRecord();
    // Reads a class record's id and metadata; returns the metadata's index.
    std::uint32_t ClassHeader(std::uint8_t record, std::int32_t& id);
    Entry& Define(std::int32_t id, Entry::Kind kind);
    // Value types and pairs: defined where they are used, never referred to, so no entry.
    void DefineValue(std::int32_t id);
    static constexpr std::uint32_t kValueRecord = 0xfffffff0u;
    std::uint32_t EntryOf(std::int32_t id);
    std::uint32_t Expect(std::int32_t id, Entry::Kind kind);
    // The index in ops_ of the meta's first member's op.
    std::uint32_t Plan(Meta& meta, const ClassDescriptor& descriptor, const void* object);
    // A primitive of `width` bytes (checked, for a bool) into `out`.
    void Copy(void* out, PrimitiveType type, std::size_t width);
    void Fill(void* object, const ClassDescriptor& descriptor, std::uint32_t meta);
    void Skip(const MemberIn& member);
    void SkipMembers(std::uint32_t meta);
    void TopLevelClass(std::uint8_t record);
    void DictionaryShell(Entry& entry, std::uint32_t meta);
    void Pairs();
    void Finish();
    void Enter() {
        if (++depth_ > limits_.maxDepth) {
            Stop();
        }
    }

    const ClassRegistry& registry_;
    std::span<const std::uint8_t> bytes_;
    ReadLimits limits_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::uint64_t elements_ = 0;
    std::int32_t rootId_ = 0;
    // The tables of one read. Each thread keeps one set for its reads, emptied but not freed
    // between them, so that a small stream costs few allocations; a read made while that set
    // is in use (from inside a factory) has its own.
    struct Tables {
        IdTable ids{0};      // object id to index into entries
        IdTable metadata{0}; // class record id to index into metas
        std::vector<Entry> entries;
        std::vector<Meta> metas;
        std::vector<std::string_view> memberNames;
        std::vector<MemberIn> memberTypes;
        std::vector<Op> ops;
        std::vector<Fixup> fixups;
        std::vector<std::int32_t> libraries;
        std::vector<const FieldDescriptor*> covered;
        PointerIndex maps; // dictionaries already claimed by a field
        bool busy = false;

        void Reset(std::size_t streamSize);
    };
    static Tables& TablesFor(std::unique_ptr<Tables>& own);

    std::unique_ptr<Tables> own_;
    Tables& tables_;
    IdTable& ids_;
    IdTable& metadata_;
    std::vector<Entry>& entries_;
    std::vector<Meta>& metas_;
    std::vector<std::string_view>& memberNames_;
    std::vector<MemberIn>& memberTypes_;
    std::vector<Op>& ops_;
    std::vector<Fixup>& fixups_;
    std::vector<std::int32_t>& libraries_;
    std::vector<const FieldDescriptor*>& covered_;
    PointerIndex& maps_;
};

} // namespace engine::nrbf
