/*
 * Turns the bytes of a save into JSON for reading, and lays that JSON out as text. The bytes
 * become an object graph; the walk first names the stored blocks and creatures, then writes their
 * entries, then writes the other objects it met on the way. Structs, enums and arrays are written
 * in place, while other objects are written once and referred to by id, so blocks that link back
 * to each other end in a reference. The ids and the queue of objects still to write are shared by
 * all steps, so a Dumper serves a single run.
 */
#include "persistence/SaveDump.h"

#include "creatures/Creature.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/ObjectCodec.h"
#include "persistence/FloatText.h"
#include "persistence/SavedClasses.h"

#include <fmt/format.h>

#include <deque>
#include <unordered_map>

using namespace engine::nrbf;

namespace {

// Thrown from any depth of the walk and caught in SaveDump::Dump, where the message becomes the
// caller's error.
struct DumpFailure {
    std::string message;
};

// The index also fits ValuesOf for an object of this class, as names and values run in parallel.
// Returns -1 when the name is absent, so test it before subscripting.
int MemberIndex(const ClassInfo& info, std::string_view name) {
    for (std::size_t i = 0; i < info.memberNames.size(); ++i)
        if (info.memberNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

class Dumper {
public:
    // Keeps a reference only; the graph must outlive the Dumper.
    explicit Dumper(const Graph& graph) : graph_(graph) {}

    Json Run() {
        const Object& root = ClassAt(graph_.root, "the root");
        if (graph_.ClassOf(root).name != "Save")
            throw DumpFailure{
                fmt::format("the root is a {}, not a Save", graph_.ClassOf(root).name)};
        auto blocks = Pairs(root, "blocks");
        auto creatures = Pairs(root, "creatures");
        // Both lists are named before either is written: a block may link to one further down,
        // which must appear as, say, "blocks[7]" and not land among the others.
        Name(blocks, "blocks");
        Name(creatures, "creatures");
        Json::Object out;
        out.emplace_back("blocks", Entries(blocks, "blocks"));
        out.emplace_back("creatures", Entries(creatures, "creatures"));
        Json::Array others;
        // Fields can add to others_ while this runs, so the loop goes by index and asks for the
        // size each time; iterators would not survive the growth. It ends when no object brings up
        // a new one.
        for (std::size_t k = 0; k < others_.size(); ++k)
            others.push_back(
                Json::Object{{"id", ids_.at(others_[k])},
                             {"class", graph_.ClassOf(graph_.objects[others_[k]]).name},
                             {"fields", Fields(others_[k], 0)}});
        out.emplace_back("others", std::move(others));
        return out;
    }

private:
    using Pair = std::pair<Value, Value>;

    const Object& ClassAt(std::uint32_t index, std::string_view what) const {
        if (index >= graph_.objects.size() || graph_.objects[index].kind != Object::Kind::Class)
            throw DumpFailure{fmt::format("{} is not an object", what)};
        return graph_.objects[index];
    }

    // Follows the member to its dictionary, then to the KeyValuePairs array, then to each pair's
    // key and value. An absent or null member or array counts as an empty list, while one of the
    // wrong kind throws.
    std::vector<Pair> Pairs(const Object& root, std::string_view member) const {
        int at = MemberIndex(graph_.ClassOf(root), member);
        if (at < 0 || graph_.ValuesOf(root)[at].IsNull())
            return {};
        const Value& value = graph_.ValuesOf(root)[at];
        if (!value.IsObject())
            throw DumpFailure{fmt::format("{} is not a dictionary", member)};
        const Object& dictionary = ClassAt(value.ObjectIndex(), member);
        int list = MemberIndex(graph_.ClassOf(dictionary), "KeyValuePairs");
        if (list < 0 || graph_.ValuesOf(dictionary)[list].IsNull())
            return {};
        const Value& array = graph_.ValuesOf(dictionary)[list];
        if (!array.IsObject() || graph_.objects[array.ObjectIndex()].kind != Object::Kind::Array)
            throw DumpFailure{fmt::format("the pairs of {} are not an array", member)};
        const Object& pairs = graph_.objects[array.ObjectIndex()];
        std::vector<Pair> out;
        for (std::uint32_t i = 0; i < pairs.valueCount; ++i) {
            const Value& item = graph_.ValuesOf(pairs)[i];
            if (!item.IsObject())
                throw DumpFailure{fmt::format("pair {} of {} is not an object", i, member)};
            const Object& pair = ClassAt(item.ObjectIndex(), "a pair");
            int key = MemberIndex(graph_.ClassOf(pair), "key");
            int second = MemberIndex(graph_.ClassOf(pair), "value");
            if (key < 0 || second < 0)
                throw DumpFailure{fmt::format("pair {} of {} has no key or value", i, member)};
            out.emplace_back(graph_.ValuesOf(pair)[key], graph_.ValuesOf(pair)[second]);
        }
        return out;
    }

    // emplace keeps the first name. A block stored at 0 and again at 3 stays "blocks[0]", and
    // Entries then writes the later one as "sameAs" that id.
    void Name(const std::vector<Pair>& pairs, std::string_view list) {
        for (std::size_t i = 0; i < pairs.size(); ++i)
            if (pairs[i].second.IsObject())
                ids_.emplace(pairs[i].second.ObjectIndex(), fmt::format("{}[{}]", list, i));
    }

    Json Entries(const std::vector<Pair>& pairs, std::string_view list) {
        Json::Array entries;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // Must be spelled exactly as in Name, since comparing the two texts tells an object's
            // first entry from a repeat.
            std::string id = fmt::format("{}[{}]", list, i);
            Json::Object entry{{"key", Key(pairs[i].first)}, {"id", id}};
            const Value& value = pairs[i].second;
            if (value.IsNull()) {
                // A null entry keeps its key and id but has no fields.
                entry.emplace_back("class", nullptr);
            } else if (!value.IsObject() ||
                       graph_.objects[value.ObjectIndex()].kind != Object::Kind::Class) {
                throw DumpFailure{fmt::format("{} is not an object", id)};
            } else if (const std::string& first = ids_.at(value.ObjectIndex()); first != id) {
                entry.emplace_back("sameAs", first);
            } else {
                entry.emplace_back("class",
                                   graph_.ClassOf(graph_.objects[value.ObjectIndex()]).name);
                entry.emplace_back("fields", Fields(value.ObjectIndex(), 0));
            }
            entries.push_back(std::move(entry));
        }
        return entries;
    }

    // Writes x, y, z in this order whatever order the class stores them in.
    Json Key(const Value& key) const {
        if (!key.IsObject())
            throw DumpFailure{"a key is not a position"};
        const Object& pos = ClassAt(key.ObjectIndex(), "a key");
        Json::Array xyz;
        for (const char* axis : {"x", "y", "z"}) {
            int at = MemberIndex(graph_.ClassOf(pos), axis);
            if (at < 0 || graph_.ValuesOf(pos)[at].kind != Value::Kind::Primitive)
                throw DumpFailure{"a key is not a position"};
            xyz.push_back(Json::Integer(SignedValue(graph_.ValuesOf(pos)[at])));
        }
        return xyz;
    }

    Json Fields(std::uint32_t index, int depth) {
        // Structs are expanded in place, so one that holds itself would never end; level 32 is
        // still written and level 33 throws. Objects written by Run start again at 0.
        if (depth > 32)
            throw DumpFailure{"structs nested too deeply"};
        const Object& object = graph_.objects[index];
        const ClassInfo& info = graph_.ClassOf(object);
        Json::Object fields;
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            // Non-public inherited fields come a second time as "Base+name".
            if (info.memberNames[i].find('+') != std::string::npos)
                continue;
            fields.emplace_back(info.memberNames[i], Field(graph_.ValuesOf(object)[i], depth));
        }
        return fields;
    }

    // Null, primitives and strings become plain JSON, and arrays and structs are expanded here.
    // Any other object becomes a "ref", and its fields are written elsewhere.
    Json Field(const Value& value, int depth) {
        switch (value.kind) {
        case Value::Kind::Null:
            return nullptr;
        case Value::Kind::Primitive:
            return Primitive(value);
        case Value::Kind::Object:
            break;
        }
        std::uint32_t index = value.ObjectIndex();
        const Object& object = graph_.objects[index];
        if (object.kind == Object::Kind::String)
            return graph_.TextOf(object);
        if (object.kind == Object::Kind::Array) {
            Json::Array items;
            for (std::uint32_t i = 0; i < object.valueCount; ++i)
                items.push_back(Field(graph_.ValuesOf(object)[i], depth + 1));
            return items;
        }
        const ClassInfo& info = graph_.ClassOf(object);
        // A class the registry does not know is handled as an ordinary object and gets a
        // reference.
        const ClassDescriptor* declared = SavedClasses::Registry().Find(info.name);
        if (declared && declared->kind == ClassDescriptor::Kind::Enum)
            return Enumeration(object, info);
        if (declared && declared->kind == ClassDescriptor::Kind::Value)
            return Fields(index, depth + 1);
        // The proposed id uses the position the object is about to take: with two queued, the next
        // is "others[2]". It must be queued at once, or ids and positions drift apart. An object
        // that already has an id keeps it and is not queued again.
        auto [found, fresh] = ids_.try_emplace(index, fmt::format("others[{}]", others_.size()));
        if (fresh)
            others_.push_back(index);
        return Json::Object{{"ref", found->second}};
    }

    // The number is written even when there is no name for it; "name" is null for other enums and
    // when the lookup gives no text.
    Json Enumeration(const Object& object, const ClassInfo& info) const {
        int at = MemberIndex(info, "value__");
        if (at < 0 || graph_.ValuesOf(object)[at].kind != Value::Kind::Primitive)
            throw DumpFailure{fmt::format("{} has no value", info.name)};
        std::int64_t number = SignedValue(graph_.ValuesOf(object)[at]);
        std::string_view name;
        if (info.name == "Creature+CreatureType")
            name = CreatureTypeName(static_cast<Creature::CreatureType>(number));
        return Json::Object{{"value", Json::Integer(number)},
                            {"name", name.empty() ? Json(nullptr) : Json(std::string(name))}};
    }

    static Json Primitive(const Value& value) {
        switch (value.primitive) {
        case PrimitiveType::Boolean:
            return value.bits != 0;
        case PrimitiveType::Single:
            // Passes the raw bits on, so no conversion to another number type comes between the
            // file and the text.
            return FloatText::FromBits(static_cast<std::uint32_t>(value.bits));
        case PrimitiveType::Double:
            return FloatText::FromBits64(value.bits);
        case PrimitiveType::UInt64:
            // Written from its own digits, because a signed 64-bit integer cannot hold the values
            // above 9223372036854775807.
            return Json(Json::Number{std::to_string(value.bits)});
        case PrimitiveType::Char: {
            std::string text;
            text += static_cast<char>(value.bits & 0x7f);
            return text;
        }
        default:
            return Json::Integer(SignedValue(value));
        }
    }

    const Graph& graph_;
    // Ids by object index; once given, an id does not change, as references to it may already be
    // written.
    std::unordered_map<std::uint32_t, std::string> ids_;
    // Objects in the order they were met, which is also their number in the id, so this may only
    // grow at the end.
    std::vector<std::uint32_t> others_;
};

} // namespace

// Returns nothing and sets `error` when the bytes cannot be parsed or the graph is not shaped like
// a save; on success `error` is left as it was.
std::optional<Json> SaveDump::Dump(std::span<const std::uint8_t> bytes, std::string& error) {
    ReadResult read = ReadGraph(bytes);
    if (!read.graph) {
        error = read.error.Describe();
        return std::nullopt;
    }
    try {
        return Dumper(*read.graph).Run();
    } catch (const DumpFailure& failure) {
        error = failure.message;
    }
    return std::nullopt;
}

// Writes the three lists in a fixed order and starts each entry on a line of its own, so that two
// dumps can be compared as text.
std::string SaveDump::Text(const Json& dump) {
    std::string out = "{";
    const char* separator = "\n";
    for (const char* list : {"blocks", "creatures", "others"}) {
        out += separator;
        out += fmt::format("  \"{}\": [", list);
        // A list that is absent or not an array is written as an empty one.
        const Json::Array* items = dump.Find(list) ? dump.Find(list)->AsArray() : nullptr;
        for (std::size_t i = 0; items && i < items->size(); ++i) {
            // The comma goes before each entry but the first, so none trails after the last.
            out += i ? ",\n    " : "\n    ";
            (*items)[i].AppendText(out);
        }
        out += items && !items->empty() ? "\n  ]" : "]";
        separator = ",\n";
    }
    out += "\n}\n";
    return out;
}
