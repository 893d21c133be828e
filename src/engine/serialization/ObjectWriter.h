#pragma once

// One write of declared C++ objects straight into a binary-formatter stream, with no record graph
// between: the same bytes as EncodeGraph followed by WriteGraph (see NrbfWriter.h for the rules),
// made in one pass. Objects are queued at their first reference and written in that order; a
// class's member types are taken from the first instance written, as the platform's Mono build
// takes them.
//
// Field kinds take part through Codec<M>::Wire (the member type) and Codec<M>::Write (the
// value); a kind without them makes its registry write through a graph instead.

#include "engine/serialization/ClassRegistry.h"
#include "engine/serialization/NrbfGraph.h"
#include "engine/serialization/PointerIndex.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

// A member's declared type, as written in a class record.
struct WireType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive only
    const ClassDescriptor* declared = nullptr;      // Class (or SystemClass) of a declared class
    std::string_view systemName;                    // SystemClass without a descriptor

    static WireType Of(BinaryType binary, PrimitiveType primitive = PrimitiveType::Int32) {
        WireType type;
        type.binary = binary;
        type.primitive = primitive;
        return type;
    }
    static WireType System(std::string_view name) {
        WireType type = Of(BinaryType::SystemClass);
        type.systemName = name;
        return type;
    }
};

class ObjectWriter {
public:
    // Appends to `out`.
    ObjectWriter(const ClassRegistry& registry, std::vector<std::uint8_t>& out);

    const ClassRegistry& Registry() const { return registry_; }
    // The declared class of a C++ type; asserts it is declared.
    const ClassDescriptor& Declared(const std::type_info& type) const;
    static WireType ClassWire(const ClassDescriptor& descriptor);

    // The whole stream, from the root object (the most derived object, of class `descriptor`).
    // False, with nothing appended, for a graph it leaves to the graph path.
    bool Run(const void* root, const ClassDescriptor& descriptor);

    // Member values.
    void Null();
    void String(std::string_view text);
    // `object` points at the most derived object, of class `descriptor`.
    void Reference(const void* object, const ClassDescriptor& descriptor);
    void Inline(const void* object, const ClassDescriptor& descriptor);
    // An enumeration, written as a class with one 32-bit "value__".
    void Enum(std::int64_t value, const ClassDescriptor& descriptor);
    template <class P>
    void Raw(P value) {
        Bytes(&value, sizeof(P));
    }

    // A dictionary: its shell is queued here; its pairs are written later by `writePairs`, which
    // calls Pair before each key and value.
    using PairWriter = void (*)(const void* map, ObjectWriter& writer);
    void Dictionary(const void* map, std::uint32_t count, const DictionaryNames& names,
                    PairWriter writePairs);
    // Starts the inline record of one pair; `key` and `value` describe the first pair of the
    // stream's first dictionary of its type.
    void Pair(const DictionaryNames& names, const WireType& key, const WireType& value);
    bool PairKnown(const DictionaryNames& names);

private:
    struct Item {
        enum class Kind : std::uint8_t { Class, Dictionary, Pairs, Comparer };
        Kind kind;
        std::uint32_t count;
        std::int32_t id;
        const void* object;
        const void* info; // ClassDescriptor, or the dictionary's Names
        PairWriter pairs;
    };
    // Per dictionary type in this stream: the ids of its class records.
    struct Names {
        const DictionaryNames* names;
        std::int32_t emptyClass = 0;
        std::int32_t filledClass = 0;
        std::int32_t pairClass = 0;
    };
    struct Comparer {
        const ClassDescriptor* key;
        std::int32_t id;
    };

    void U8(std::uint8_t value) {
        Reserve(1);
        out_[length_++] = value;
    }
    void I32(std::int32_t value) { Raw(value); }
    void Bytes(const void* data, std::size_t size) {
        Reserve(size);
        std::memcpy(out_.data() + length_, data, size);
        length_ += size;
    }
    void Reserve(std::size_t size) {
        if (out_.size() - length_ < size) {
            Grow(size);
        }
    }
    void Grow(std::size_t size);
    void Text(std::string_view text);

    // A reference to an object seen before, spending an id as the platform's formatter does.
    void Repeat(std::int32_t id);
    std::int32_t Queue(Item::Kind kind, const void* object, const void* info,
                       std::uint32_t count = 0, PairWriter pairs = nullptr);
    std::int32_t LibraryId(const std::string& name);
    void EnsureLibrary(const WireType& type);
    void Additional(const WireType& type);
    void ClassRecord(std::int32_t id, const void* object, const ClassDescriptor& descriptor);
    void Metadata(std::int32_t id, const void* object, const ClassDescriptor& descriptor);
    void Members(const void* object, const ClassDescriptor& descriptor);
    void WriteItem(const Item& item);
    void DictionaryShell(const Item& item);
    Names& NamesOf(const DictionaryNames& names);

    const ClassRegistry& registry_;
    std::vector<std::uint8_t>& out_;
    std::size_t length_; // bytes of out_ in use
    std::size_t start_ = 0;
    bool unsupported_ = false;
    std::int32_t next_ = 1;
    std::int32_t last_ = 0; // the id last assigned or referenced
    PointerIndex objects_;
    std::unordered_map<std::string_view, std::int32_t> strings_;
    std::vector<std::int32_t> classIds_; // by descriptor ordinal
    std::vector<std::pair<std::string_view, std::int32_t>> libraries_;
    std::vector<Names> dictionaries_;
    std::vector<Comparer> comparers_;
    std::vector<Item> queue_;
    std::vector<WireType> wires_; // scratch for one class record
};

} // namespace engine::nrbf
