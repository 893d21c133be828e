#include "engine/serialization/GraphAudit.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string_view>

namespace engine::nrbf {
namespace {

constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2[";

// Whether records of the class can refer to others: not when every member is declared a number
// (the reader reads those as numbers).
bool MayRefer(const ClassInfo& info) {
    if (!info.typed)
        return true;
    for (const MemberType& type : info.memberTypes)
        if (type.binary != BinaryType::Primitive)
            return true;
    return false;
}

// The audit's working lists, kept on the thread from one read to the next (the audit calls
// nothing that could audit again): a small file's read claimed them afresh each time.
struct Scratch {
    std::vector<char> refers;
    std::vector<char> reached; // one byte a mark
    std::vector<std::uint32_t> next;
    std::vector<char> dictionary;

    static Scratch& Here() {
        thread_local Scratch scratch;
        return scratch;
    }
    // Marks sized by a large graph are not kept.
    void Trim() {
        constexpr std::size_t kMaxKept = std::size_t{1} << 17;
        if (reached.capacity() > kMaxKept || next.capacity() > kMaxKept)
            *this = Scratch{};
    }
};

std::size_t Unreached(const Graph& graph, Scratch& scratch) {
    const std::size_t count = graph.objects.size();
    if (graph.root >= count)
        return count;
    // Most records of a file are positions and plain blocks, made of numbers only: they are
    // marked but not walked.
    std::vector<char>& refers = scratch.refers;
    refers.resize(graph.classes.size());
    for (std::size_t c = 0; c < graph.classes.size(); ++c)
        refers[c] = MayRefer(graph.classes[c]);
    auto walked = [&](const Object& object) {
        return object.kind == Object::Kind::Array ||
               (object.kind == Object::Kind::Class && refers[object.info]);
    };
    std::vector<char>& reached = scratch.reached;
    reached.assign(count, 0);
    std::vector<std::uint32_t>& next = scratch.next;
    next.clear();
    reached[graph.root] = true;
    if (walked(graph.objects[graph.root]))
        next.push_back(graph.root);
    std::size_t found = 1;
    // A list, not recursion: a chain of references may be as long as the file allows.
    while (!next.empty()) {
        const Object& object = graph.objects[next.back()];
        next.pop_back();
        const Value* values = graph.ValuesOf(object);
        for (std::uint32_t i = 0; i < object.valueCount; ++i) {
            if (!values[i].IsObject())
                continue;
            std::uint32_t target = values[i].ObjectIndex();
            if (target >= count || reached[target])
                continue;
            reached[target] = true;
            ++found;
            if (walked(graph.objects[target]))
                next.push_back(target);
        }
    }
    return count - found;
}

void UnknownMembers(const Graph& graph, const ClassRegistry& registry,
                    std::vector<std::string>& findings) {
    for (const ClassInfo& info : graph.classes) {
        const ClassDescriptor* descriptor = registry.Find(info.name);
        if (!descriptor || descriptor->kind == ClassDescriptor::Kind::Enum)
            continue;
        for (const std::string& member : info.memberNames) {
            bool known = false;
            for (const ClassDescriptor::Slot& slot : descriptor->slots)
                known = known || slot.name == member;
            if (!known)
                findings.push_back(
                    fmt::format("member \"{}\" of {}, which it does not have", member, info.name));
        }
    }
}

std::optional<std::int64_t> Integer(const Graph& graph, const Object& object,
                                    std::string_view member) {
    const ClassInfo& info = graph.ClassOf(object);
    for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
        const Value& value = graph.ValuesOf(object)[i];
        if (info.memberNames[i] == member && value.kind == Value::Kind::Primitive &&
            value.primitive == PrimitiveType::Int32)
            return static_cast<std::int32_t>(value.bits);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> PairCount(const Graph& graph, const Object& dictionary) {
    const ClassInfo& info = graph.ClassOf(dictionary);
    for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
        const Value& value = graph.ValuesOf(dictionary)[i];
        if (info.memberNames[i] != "KeyValuePairs")
            continue;
        if (value.IsNull())
            return 0;
        if (!value.IsObject() || graph.objects[value.ObjectIndex()].kind != Object::Kind::Array)
            return std::nullopt; // the decoder refuses it
        return graph.objects[value.ObjectIndex()].valueCount;
    }
    return 0; // an empty dictionary is written without pairs
}

// A dictionary filled by adding each entry once, as every one the game writes is, has one
// modification ("Version") per entry and at least as many buckets as entries.
void DictionaryCounts(const Graph& graph, Scratch& scratch, std::vector<std::string>& findings) {
    // Per class, not per object: a file holds thousands of objects of a few classes.
    std::vector<char>& dictionary = scratch.dictionary;
    dictionary.resize(graph.classes.size());
    for (std::size_t c = 0; c < graph.classes.size(); ++c)
        dictionary[c] = graph.classes[c].name.starts_with(kDictionaryPrefix);
    for (const Object& object : graph.objects) {
        if (object.kind != Object::Kind::Class || !dictionary[object.info])
            continue;
        auto pairs = PairCount(graph, object);
        auto version = Integer(graph, object, "Version");
        auto buckets = Integer(graph, object, "HashSize");
        if (!pairs || !version || !buckets)
            continue;
        if (*version != *pairs || *buckets < *pairs)
            findings.push_back(
                fmt::format("a dictionary of {} entries whose counts say {} (in {} buckets)",
                            *pairs, *version, *buckets));
    }
}

} // namespace

std::vector<std::string> FindLeftOvers(const Graph& graph, const ClassRegistry& registry) {
    registry.Seal();
    std::vector<std::string> findings;
    Scratch& scratch = Scratch::Here();
    if (std::size_t unreached = Unreached(graph, scratch))
        findings.push_back(fmt::format("{} record{} that nothing refers to", unreached,
                                       unreached == 1 ? "" : "s"));
    UnknownMembers(graph, registry, findings);
    DictionaryCounts(graph, scratch, findings);
    scratch.Trim();
    return findings;
}

} // namespace engine::nrbf
