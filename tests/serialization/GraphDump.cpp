/*
 * Prints a save graph as text that depends on its content and not on where objects sit in the
 * object table. The save's two dictionaries come first, then a line for each object found through
 * them. Text numbers an object when it first meets it and queues it in order_, while Run walks
 * that queue and ObjectLine lengthens it through further calls to Text. Objects thus come out
 * breadth first, and cycles end because a numbered object is never queued again.
 */
#include "serialization/GraphDump.h"

#include <fmt/format.h>

#include <unordered_map>
#include <vector>

namespace peer {

using namespace engine::nrbf;

namespace {

// Good for one Run, since the text and the numbering are only ever added to.
class Dumper {
public:
    explicit Dumper(const Graph& graph) : graph_(graph) {}

    std::string Run() {
        const Object& save = graph_.objects[graph_.root];
        Dictionary("blocks", graph_.ValuesOf(save)[0]);
        Dictionary("creatures", graph_.ValuesOf(save)[1]);
        // The size is read anew on each pass because ObjectLine may append to order_; an iterator
        // would be invalidated.
        for (std::size_t i = 0; i < order_.size(); ++i) {
            ObjectLine(i);
        }
        return text_;
    }

private:
    int Member(const Object& object, const std::string& name) const {
        const ClassInfo& info = graph_.ClassOf(object);
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            if (info.memberNames[i] == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void Dictionary(const char* name, const Value& value) {
        if (value.IsNull()) {
            text_ += fmt::format("{} null\n", name);
            return;
        }
        const Object& dictionary = graph_.objects[value.ObjectIndex()];
        int pairs = Member(dictionary, "KeyValuePairs");
        // A missing or null pair array counts as empty, and the test for -1 must come before the
        // index is used.
        if (pairs < 0 || graph_.ValuesOf(dictionary)[pairs].IsNull()) {
            text_ += fmt::format("{} 0\n", name);
            return;
        }
        const Object& array = graph_.objects[graph_.ValuesOf(dictionary)[pairs].ObjectIndex()];
        text_ += fmt::format("{} {}\n", name, array.valueCount);
        for (std::uint32_t i = 0; i < array.valueCount; ++i) {
            const Object& pair = graph_.objects[graph_.ValuesOf(array)[i].ObjectIndex()];
            // Key and item are separate statements because Text hands out numbers: as arguments of
            // one call their order would be unspecified.
            std::string key = Text(graph_.ValuesOf(pair)[Member(pair, "key")]);
            std::string item = Text(graph_.ValuesOf(pair)[Member(pair, "value")]);
            text_ += fmt::format(" {} = {}\n", key, item);
        }
    }

    void ObjectLine(std::size_t id) {
        const Object& object = graph_.objects[order_[id]];
        const ClassInfo& info = graph_.ClassOf(object);
        text_ += fmt::format("#{} {}", id, info.name);
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            std::string value = Text(graph_.ValuesOf(object)[i]);
            text_ += fmt::format(" {}={}", info.memberNames[i], value);
        }
        text_ += '\n';
    }

    std::string Text(const Value& value) {
        if (value.IsNull()) {
            return "null";
        }
        if (value.kind == Value::Kind::Primitive) {
            switch (value.primitive) {
            case PrimitiveType::Boolean:
                return value.bits ? "true" : "false";
            case PrimitiveType::Int32:
                return fmt::format("{}", static_cast<std::int32_t>(value.bits));
            case PrimitiveType::Single:
                // The raw bits keep the comparison exact: 1.0f prints as f3f800000.
                return fmt::format("f{:08x}", static_cast<std::uint32_t>(value.bits));
            default:
                return fmt::format("?{}", value.bits);
            }
        }
        const Object& object = graph_.objects[value.ObjectIndex()];
        if (object.kind == Object::Kind::String) {
            return Quote(graph_.TextOf(object));
        }
        const ClassInfo& info = graph_.ClassOf(object);
        if (info.valueType && info.name == "WorldPos") {
            const Value* xyz = graph_.ValuesOf(object);
            return fmt::format("({},{},{})", static_cast<std::int32_t>(xyz[0].bits),
                               static_cast<std::int32_t>(xyz[1].bits),
                               static_cast<std::int32_t>(xyz[2].bits));
        }
        // An enumeration prints as its bare number and takes no id.
        if (info.valueType && Member(object, "value__") == 0) {
            return Text(graph_.ValuesOf(object)[0]);
        }
        // emplace leaves an existing entry alone, so order_[n] stays the object numbered n.
        auto [at, added] = ids_.emplace(value.ObjectIndex(), order_.size());
        if (added) {
            order_.push_back(value.ObjectIndex());
        }
        return fmt::format("#{}", at->second);
    }

    static std::string Quote(const std::string& text) {
        std::string quoted = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') {
                quoted += '\\';
                quoted += c;
            } else if (static_cast<unsigned char>(c) < ' ') {
                quoted += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
            } else {
                quoted += c;
            }
        }
        return quoted + '"';
    }

    const Graph& graph_;
    std::string text_;
    std::vector<std::uint32_t> order_;
    std::unordered_map<std::uint32_t, std::size_t> ids_;
};

} // namespace

std::string DumpSave(const Graph& graph) {
    return Dumper(graph).Run();
}

} // namespace peer
