#pragma once

// One write: turns declared C++ objects into a record graph (see ObjectCodec.h).

#include "engine/serialization/ClassRegistry.h"
#include "engine/serialization/NrbfGraph.h"
#include "engine/serialization/PointerIndex.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::nrbf {

class Encoder {
public:
    Encoder(const ClassRegistry& registry, Graph& graph);

    const ClassRegistry& Registry() const { return registry_; }
    Graph& Target() { return graph_; }

    // The declared class of a C++ type; asserts it is declared.
    const ClassDescriptor& Declared(std::type_index type) const;
    const ClassDescriptor& Declared(const std::type_info& type) const;
    MemberType ClassType(const ClassDescriptor& descriptor);
    std::string QualifiedName(const ClassDescriptor& descriptor) const;

    Value String(std::string_view text);
    // `object` points at the most derived object, of class `descriptor`.
    Value Reference(const void* object, const ClassDescriptor& descriptor);
    Value Inline(const void* object, const ClassDescriptor& descriptor);
    // The class of an enumeration, written as a class with one 32-bit "value__".
    std::uint32_t EnumClass(const ClassDescriptor& descriptor);

    // Per dictionary type: class metadata shared by every dictionary of that type.
    struct DictionaryClasses {
        std::string name;
        std::string pairName;
        std::string comparerName;
        std::uint32_t empty = kNoObject;
        std::uint32_t filled = kNoObject;
        std::uint32_t pair = kNoObject;
        std::uint32_t comparer = kNoObject; // the shared comparer object
    };
    DictionaryClasses& Dictionary(const std::type_info& type, const ClassDescriptor& key,
                                  const ClassDescriptor& value);

    // Encodes every referenced object not yet filled in.
    void Finish();
    // Room for `count` more referenced objects.
    void Expect(std::size_t count) { objects_.Reserve(count); }

private:
    std::uint32_t Library(const std::string& name);
    std::uint32_t ClassInfoFor(const ClassDescriptor& descriptor, const void* firstInstance);
    void Fill(std::uint32_t index, const void* object, const ClassDescriptor& descriptor);

    struct Pending {
        std::uint32_t index;
        const void* object;
        const ClassDescriptor* descriptor;
    };

    const ClassRegistry& registry_;
    Graph& graph_;
    PointerIndex objects_;
    std::unordered_map<std::string_view, std::uint32_t> strings_;
    std::vector<std::uint32_t> classes_; // by descriptor ordinal
    std::vector<std::pair<std::string, std::uint32_t>> libraries_;
    std::unordered_map<const std::type_info*, DictionaryClasses> dictionaries_;
    std::unordered_map<std::string, std::uint32_t> comparers_;
    std::vector<Pending> pending_;
};

} // namespace engine::nrbf
