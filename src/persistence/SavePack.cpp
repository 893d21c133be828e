/*
 * Turns the JSON form of a save back into save bytes in three stages: Builder makes a record
 * graph, DecodeGraph turns that into a Save, and Serialization::Encode writes the Save. Builder
 * works in passes, because references may point forward: Allocate gives each described object an
 * index and notes its id, FillObject then sets the fields, and Dictionary last ties keys to
 * objects. Fields the JSON omits come from a Prototype, an encoded default instance of the class.
 * A fault found while building throws PackFailure, which Pack turns into its error string.
 */
#include "persistence/SavePack.h"

#include "engine/serialization/Encoder.h"
#include "engine/serialization/ObjectCodec.h"
#include "persistence/FloatText.h"
#include "persistence/Save.h"
#include "persistence/SavedClasses.h"
#include "persistence/Serialization.h"

#include <fmt/format.h>

#include <limits>
#include <map>
#include <memory>
#include <unordered_map>

using namespace engine::nrbf;

namespace {

struct PackFailure {
    std::string message;
};

[[noreturn]] void Fail(std::string message) {
    throw PackFailure{std::move(message)};
}

// A default instance of a declared class, encoded: its member names, types and default values.
struct Prototype {
    Graph graph;
    std::uint32_t object = kNoObject;
};

// Builds the record graph the decoder reads into the game's objects.
class Builder {
public:
    Builder() : registry_(SavedClasses::Registry()) { registry_.Seal(); }

    // Runs once per Builder, since the finished graph is moved out at the end. The dump has to
    // stay alive and unchanged throughout, because pending_ points into it.
    Graph Build(const Json& dump) {
        const Json* blocks = List(dump, "blocks");
        const Json* creatures = List(dump, "creatures");
        const Json* others = dump.Find("others");
        if (others && !others->IsNull() && !others->AsArray())
            Fail("\"others\" is not a list");
        // First every object gets its place, so that references can point anywhere.
        Allocate(*blocks);
        // All three lists share one id space, so a creature with the id of a block is a duplicate
        // too.
        Allocate(*creatures);
        if (others && others->AsArray())
            Allocate(*others);
        for (auto& [index, json] : pending_)
            FillObject(index, *json);
        std::uint32_t saveClass =
            graph_.AddClass({"Save", kNoLibrary, {"blocks", "creatures"}, {}, false, false});
        std::uint32_t root = graph_.AddClassObject(saveClass, 2);
        // Both maps are complete before the root's slots are looked up, because building them
        // appends to graph_. Slot 0 is "blocks" and slot 1 "creatures", the order of the member
        // names above.
        Value blockMap = Dictionary(*blocks);
        Value creatureMap = Dictionary(*creatures);
        graph_.values[graph_.objects[root].firstValue] = blockMap;
        graph_.values[graph_.objects[root].firstValue + 1] = creatureMap;
        graph_.root = root;
        return std::move(graph_);
    }

private:
    static const Json* List(const Json& dump, std::string_view name) {
        const Json* list = dump.Find(name);
        if (!list || !list->AsArray())
            Fail(fmt::format("\"{}\" is missing or not a list", name));
        return list;
    }

    static std::string IdOf(const Json& item) {
        const Json* id = item.Find("id");
        if (!id || !id->AsString())
            Fail(fmt::format("an entry without an \"id\": {}", item.Text()));
        return *id->AsString();
    }

    void Allocate(const Json& list) {
        for (const Json& item : *list.AsArray()) {
            if (!item.AsObject())
                Fail(fmt::format("not an object: {}", item.Text()));
            std::string id = IdOf(item);
            const Json* className = item.Find("class");
            // Entries that bring no object of their own get no index here. EntryValue later
            // resolves a "sameAs" through ids_ and finds nothing for a null class, which gives a
            // null value.
            if (item.Find("sameAs") || !className || className->IsNull())
                continue;
            if (!className->AsString())
                Fail(fmt::format("{}: \"class\" is not a name", id));
            const Prototype& prototype = PrototypeOf(*className->AsString(), id);
            const Object& source = prototype.graph.objects[prototype.object];
            std::uint32_t info = graph_.AddClass(prototype.graph.ClassOf(source));
            std::uint32_t index = graph_.AddClassObject(info, source.valueCount);
            if (!ids_.emplace(id, index).second)
                Fail(fmt::format("two objects have the id {}", id));
            pending_.emplace_back(index, &item);
        }
    }

    // Encodes one default instance per class name and keeps it, so a thousand grass blocks cost
    // one encoding. The returned reference stays valid while more classes are added, since the map
    // holds each Prototype by pointer. The id serves the error message only.
    const Prototype& PrototypeOf(const std::string& name, const std::string& id) {
        auto found = prototypes_.find(name);
        if (found != prototypes_.end())
            return *found->second;
        const ClassDescriptor* descriptor = registry_.Find(name);
        if (!descriptor || descriptor->kind != ClassDescriptor::Kind::Reference ||
            !descriptor->create)
            Fail(fmt::format("{}: unknown class \"{}\"", id, name));
        auto prototype = std::make_unique<Prototype>();
        // The encoder gets a bare pointer, so this owner must live until Finish has run; it does,
        // to the end of the function.
        std::shared_ptr<void> instance = descriptor->create();
        Encoder encoder(registry_, prototype->graph);
        prototype->object = encoder.Reference(instance.get(), *descriptor).ObjectIndex();
        encoder.Finish();
        return *prototypes_.emplace(name, std::move(prototype)).first->second;
    }

    // The class can be dereferenced unchecked, because Allocate queued only items whose "class" is
    // a string. With "fields" missing or null every member takes its default.
    void FillObject(std::uint32_t index, const Json& item) {
        std::string id = IdOf(item);
        const Prototype& prototype = PrototypeOf(*item.Find("class")->AsString(), id);
        const Json* fields = item.Find("fields");
        if (fields && !fields->IsNull() && !fields->AsObject())
            Fail(fmt::format("{}: \"fields\" is not an object", id));
        Fill(index, prototype.graph, prototype.object, fields, id);
    }

    // Copies the class object `source` of `from` into the target object `index`, taking each
    // member from `fields` when given there under its plain name.
    void Fill(std::uint32_t index, const Graph& from, std::uint32_t source, const Json* fields,
              const std::string& where) {
        // These references point into the prototype's graph, which does not change here, so they
        // hold while graph_ grows. A given name that matches no member is refused first, so a
        // misspelt field is an error rather than a silent default.
        const Object& object = from.objects[source];
        const ClassInfo& info = from.ClassOf(object);
        if (fields && fields->AsObject())
            for (const auto& [name, value] : *fields->AsObject())
                if (std::find(info.memberNames.begin(), info.memberNames.end(), name) ==
                    info.memberNames.end())
                    Fail(fmt::format("{}: {} has no field \"{}\"", where, info.name, name));
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            const std::string& member = info.memberNames[i];
            // Member names may carry a class prefix: "A+b" is looked up in the fields as "b". If
            // the class has both "b" and "A+b", one field "b" sets both.
            std::size_t plus = member.rfind('+');
            std::string plain = plus == std::string::npos ? member : member.substr(plus + 1);
            const Json* given = fields ? fields->Find(plain) : nullptr;
            const Value& fallback = from.ValuesOf(object)[i];
            std::string field = where + "." + plain;
            Value value = given ? Convert(*given, info.memberTypes.at(i), from, fallback, field)
                                : Copy(from, fallback);
            // The slot is found only now, through the index, because Convert and Copy may have
            // appended to graph_ since the object was made.
            graph_.values[graph_.objects[index].firstValue + i] = value;
        }
    }

    // Values that are not objects pass through. A string or class object is made anew in graph_,
    // nested ones by recursion, because an object index of the prototype's graph means nothing in
    // this one.
    Value Copy(const Graph& from, const Value& value) {
        if (!value.IsObject())
            return value;
        const Object& object = from.objects[value.ObjectIndex()];
        if (object.kind == Object::Kind::String)
            return Value::Object(graph_.AddString(from.TextOf(object)));
        if (object.kind != Object::Kind::Class)
            Fail("a default value that is a list");
        std::uint32_t info = graph_.AddClass(from.ClassOf(object));
        std::uint32_t index = graph_.AddClassObject(info, object.valueCount);
        for (std::uint32_t i = 0; i < object.valueCount; ++i) {
            Value copied = Copy(from, from.ValuesOf(object)[i]);
            graph_.values[graph_.objects[index].firstValue + i] = copied;
        }
        return Value::Object(index);
    }

    // The order of the tests matters. Primitives come first, so a null for one of them reaches
    // Primitive and not the next test, which stores null for other member types. After strings and
    // {"ref": ID}, what is left must be a struct or an enumeration.
    Value Convert(const Json& json, const MemberType& type, const Graph& from,
                  const Value& fallback, const std::string& field) {
        if (type.binary == BinaryType::Primitive)
            return Primitive(json, type.primitive, field);
        if (json.IsNull())
            return Value::Null();
        if (type.binary == BinaryType::String) {
            if (!json.AsString())
                Fail(fmt::format("{}: expected a string", field));
            return Value::Object(graph_.AddString(*json.AsString()));
        }
        // Only an object whose single member is "ref" counts as a reference, so a struct with a
        // field of that name and others beside it is still read as a struct.
        if (const Json* ref = json.Find("ref"); ref && json.AsObject()->size() == 1) {
            if (!ref->AsString() || !ids_.contains(*ref->AsString()))
                Fail(fmt::format("{}: no object with the id {}", field, ref->Text()));
            return Value::Object(ids_.at(*ref->AsString()));
        }
        // Structs and enumerations: their default is an inline object to start from.
        if (!fallback.IsObject() ||
            from.objects[fallback.ObjectIndex()].kind != Object::Kind::Class)
            Fail(fmt::format("{}: expected {{\"ref\": ID}} or null", field));
        Value copied = Copy(from, fallback);
        // Looked up after Copy, which adds to graph_; nothing is added again before the
        // enumeration's value is written through it.
        const Object& object = graph_.objects[copied.ObjectIndex()];
        const ClassInfo& info = graph_.ClassOf(object);
        const ClassDescriptor* declared = registry_.Find(info.name);
        if (declared && declared->kind == ClassDescriptor::Kind::Enum) {
            // Takes {"value": 2, "name": ...} or a bare 2; the name is not read, so editing it
            // alone changes nothing. The number is held to 32 bits but not compared with the
            // enumeration's known values.
            const Json* number = json.AsObject() ? json.Find("value") : &json;
            std::optional<std::int64_t> value = number ? number->AsInteger() : std::nullopt;
            if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
                *value > std::numeric_limits<std::int32_t>::max())
                Fail(fmt::format("{}: expected {{\"value\": n}}", field));
            graph_.values[object.firstValue] = Value::Int32(static_cast<std::int32_t>(*value));
            return copied;
        }
        if (!json.AsObject())
            Fail(fmt::format("{}: expected an object of fields", field));
        // Starts again from the same default, so a partial struct works: {"x": 5} for a position
        // sets x to 5 and leaves y and z at their defaults.
        Fill(copied.ObjectIndex(), from, fallback.ObjectIndex(), &json, field);
        return copied;
    }

    // A member of a type the switch does not name can still be left out of the dump, since Copy
    // takes its default without coming here; giving it a value needs a new case.
    static Value Primitive(const Json& json, PrimitiveType type, const std::string& field) {
        switch (type) {
        case PrimitiveType::Boolean:
            if (!json.AsBool())
                Fail(fmt::format("{}: expected true or false", field));
            return Value::Bool(*json.AsBool());
        case PrimitiveType::Single: {
            auto bits = FloatText::ToBits(json);
            if (!bits)
                Fail(fmt::format("{}: expected a number", field));
            return Value::Of(type, *bits);
        }
        case PrimitiveType::Double: {
            auto bits = FloatText::ToBits64(json);
            if (!bits)
                Fail(fmt::format("{}: expected a number", field));
            return Value::Of(type, *bits);
        }
        case PrimitiveType::Int32: {
            auto value = json.AsInteger();
            // Checked before the cast: 2147483648 fails here instead of wrapping to -2147483648.
            if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
                *value > std::numeric_limits<std::int32_t>::max())
                Fail(fmt::format("{}: expected a 32-bit integer", field));
            return Value::Int32(static_cast<std::int32_t>(*value));
        }
        default:
            Fail(
                fmt::format("{}: fields of type {} are not supported", field, PrimitiveName(type)));
        }
    }

    // Lays out a dictionary as an object whose last member is an array of pairs, in list order. An
    // empty list still gives a dictionary, with an array of length 0, not null.
    Value Dictionary(const Json& list) {
        const Json::Array& items = *list.AsArray();
        ArrayInfo arrayInfo;
        arrayInfo.lengths = {static_cast<std::int32_t>(items.size())};
        std::uint32_t array = graph_.AddArray(arrayInfo, static_cast<std::uint32_t>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            Value key = Key(items[i]);
            Value value = EntryValue(items[i]);
            std::uint32_t pair = graph_.AddClassObject(PairClass(), 2);
            graph_.values[graph_.objects[pair].firstValue] = key;
            graph_.values[graph_.objects[pair].firstValue + 1] = value;
            graph_.values[graph_.objects[array].firstValue + i] = Value::Object(pair);
        }
        std::uint32_t dictionary = graph_.AddClassObject(DictionaryClass(), 4);
        std::uint32_t first = graph_.objects[dictionary].firstValue;
        // Slot 1, Comparer, is skipped and keeps what AddClassObject put there; the offsets follow
        // the member names in DictionaryClass.
        graph_.values[first] = Value::Int32(0);
        graph_.values[first + 2] = Value::Int32(0);
        graph_.values[first + 3] = Value::Object(array);
        return Value::Object(dictionary);
    }

    Value Key(const Json& item) {
        const Json* key = item.Find("key");
        const Json::Array* xyz = key ? key->AsArray() : nullptr;
        if (!xyz || xyz->size() != 3)
            Fail(fmt::format("{}: \"key\" is not [x, y, z]", IdOf(item)));
        // kNoObject marks a class not added yet, so the first key adds WorldPos and later keys
        // reuse it.
        if (worldPosClass_ == kNoObject)
            worldPosClass_ =
                graph_.AddClass({"WorldPos", kNoLibrary, {"x", "y", "z"}, {}, false, true});
        std::uint32_t pos = graph_.AddClassObject(worldPosClass_, 3);
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            Value coordinate = Primitive((*xyz)[axis], PrimitiveType::Int32, IdOf(item) + ".key");
            graph_.values[graph_.objects[pos].firstValue + axis] = coordinate;
        }
        return Value::Object(pos);
    }

    // Tests "sameAs" first, as Allocate does, so an entry that also names a class still shares the
    // other object.
    Value EntryValue(const Json& item) {
        if (const Json* same = item.Find("sameAs")) {
            if (!same->AsString() || !ids_.contains(*same->AsString()))
                Fail(fmt::format("{}: no object with the id {}", IdOf(item), same->Text()));
            return Value::Object(ids_.at(*same->AsString()));
        }
        auto found = ids_.find(IdOf(item));
        return found == ids_.end() ? Value::Null() : Value::Object(found->second);
    }

    std::uint32_t PairClass() {
        if (pairClass_ == kNoObject)
            pairClass_ = graph_.AddClass({"System.Collections.Generic.KeyValuePair`2",
                                          kNoLibrary,
                                          {"key", "value"},
                                          {},
                                          false,
                                          false});
        return pairClass_;
    }

    std::uint32_t DictionaryClass() {
        if (dictionaryClass_ == kNoObject)
            dictionaryClass_ =
                graph_.AddClass({"System.Collections.Generic.Dictionary`2[]",
                                 kNoLibrary,
                                 {"Version", "Comparer", "HashSize", "KeyValuePairs"},
                                 {},
                                 false,
                                 false});
        return dictionaryClass_;
    }

    const ClassRegistry& registry_;
    Graph graph_;
    std::unordered_map<std::string, std::uint32_t> ids_;
    std::vector<std::pair<std::uint32_t, const Json*>> pending_;
    std::map<std::string, std::unique_ptr<Prototype>> prototypes_;
    std::uint32_t worldPosClass_ = kNoObject;
    std::uint32_t pairClass_ = kNoObject;
    std::uint32_t dictionaryClass_ = kNoObject;
};

} // namespace

std::optional<std::vector<std::uint8_t>> SavePack::Pack(const Json& dump, std::string& error) {
    if (!dump.AsObject()) {
        error = "the document is not an object";
        return std::nullopt;
    }
    Graph graph;
    try {
        graph = Builder().Build(dump);
    } catch (const PackFailure& failure) {
        error = failure.message;
        return std::nullopt;
    }
    // A graph that Builder finished can still be refused here, and the message is then the
    // decoder's own.
    Loaded<Save> loaded = DecodeGraph<Save>(SavedClasses::Registry(), graph);
    if (!loaded.object) {
        error = loaded.error.message;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes = Serialization::Encode(*loaded.object);
    // Comes after Encode, so the bytes show the Save as it was decoded.
    loaded.object->CutRings();
    return bytes;
}
