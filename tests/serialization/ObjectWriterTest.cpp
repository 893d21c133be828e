// Writing straight into the stream gives the bytes that writing through a graph gives.

#include "serialization/PeerModel.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::nrbf;

std::vector<std::uint8_t> ThroughGraph(const ClassRegistry& registry, const auto& root) {
    return WriteGraph(EncodeGraph(registry, root));
}

TEST(ObjectWriter, WritesThePeerScenariosAsTheGraphPathDoes) {
    ASSERT_TRUE((peer::Registry().Seal(), peer::Registry().WritesDirectly()));
    for (const std::string& name : peer::ScenarioNames()) {
        SCOPED_TRACE(name);
        peer::Save save = peer::BuildScenario(name);
        EXPECT_EQ(WriteObject(peer::Registry(), save), ThroughGraph(peer::Registry(), save));
        peer::BreakLinks(save);
    }
}

// Shapes the saved classes do not have: an empty and a filled dictionary of one type (two class
// records), two dictionary types sharing a key type (one comparer), enumerations as dictionary
// values, a system value type, a class of another library, repeated strings and objects (the
// formatter's id gaps), and a reference back to the root.
enum class Mood : std::int16_t { Calm = -3, Wild = 7 };

struct Point {
    std::int64_t a = 0;
    std::uint8_t b = 0;
    double c = 0;
};

struct Node {
    virtual ~Node() = default;
    std::optional<std::string> label;
    Mood mood = Mood::Calm;
    std::shared_ptr<Node> next;
    std::vector<std::pair<Point, Mood>> moods;
    std::vector<std::pair<Point, std::shared_ptr<Node>>> none;
    std::vector<std::pair<Point, std::shared_ptr<Node>>> children;
};

struct Leaf : Node {
    bool flag = true;
    std::uint16_t small = 65535;
};

ClassRegistry ShapesRegistry() {
    ClassRegistry registry;
    registry.Enum<Mood>("Node+Mood", kGameLibrary);
    registry.ValueType<Point>("System.Drawing.Point3", "")
        .Field("a", &Point::a)
        .Field("b", &Point::b)
        .Field("c", &Point::c);
    registry.Class<Node>("Node", kGameLibrary)
        .Field("label", &Node::label)
        .Field("mood", &Node::mood, Access::Private)
        .Field("next", &Node::next, Access::Protected)
        .Field("moods", &Node::moods)
        .Field("none", &Node::none)
        .Field("children", &Node::children);
    registry.Class<Leaf>("Leaf", "Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null")
        .Base<Node>()
        .Field("flag", &Leaf::flag)
        .Field("small", &Leaf::small);
    return registry;
}

// The nodes link in rings; cut every link of every node reached.
void CutLinks(std::shared_ptr<Node> start) {
    std::vector<std::shared_ptr<Node>> work = {std::move(start)};
    while (!work.empty()) {
        std::shared_ptr<Node> node = std::move(work.back());
        work.pop_back();
        if (!node) {
            continue;
        }
        work.push_back(std::move(node->next));
        for (auto* map : {&node->none, &node->children}) {
            for (auto& [key, child] : *map) {
                work.push_back(std::move(child));
            }
            map->clear();
        }
    }
}

TEST(ObjectWriter, WritesOtherShapesAsTheGraphPathDoes) {
    ClassRegistry registry = ShapesRegistry();
    auto root = std::make_shared<Node>();
    auto leaf = std::make_shared<Leaf>();
    auto other = std::make_shared<Node>();
    root->label = "root";
    root->next = leaf;
    root->moods = {{{-1, 2, 0.5}, Mood::Wild}, {{3, 4, -0.0}, Mood::Calm}};
    root->children = {{{1}, leaf}, {{2}, other}, {{3}, leaf}, {{4}, root}, {{5}, nullptr}};
    leaf->label = "one";
    leaf->mood = Mood::Wild;
    leaf->next = other;
    leaf->moods = {{{9}, static_cast<Mood>(-9)}};
    other->label = "root";
    other->none = {{{1}, leaf}};
    auto last = std::make_shared<Leaf>();
    last->label = "one";
    other->children = {{{6}, last}};
    other->next = root;
    other->mood = static_cast<Mood>(100);
    std::vector<std::uint8_t> direct = WriteObject(registry, *root);
    EXPECT_EQ(direct, ThroughGraph(registry, *root));
    // Read back, straight from the stream, the graph is the same again.
    registry.Seal();
    ASSERT_TRUE(registry.ReadsDirectly());
    Loaded<Node> loaded;
    ObjectReader reader(registry, direct, ReadLimits{});
    ASSERT_TRUE(reader.Run(&loaded.object, typeid(Node), &Codec<std::shared_ptr<Node>>::Assign));
    EXPECT_EQ(WriteObject(registry, *loaded.object), direct);
    CutLinks(root);
    CutLinks(loaded.object);
}

// A pointer kind that only knows graphs, as a kind declared outside the codec may be: as a field
// and as a dictionary's values, it sends the registry through the graph path both ways.
template <class T>
struct Handle {
    std::shared_ptr<T> held;
};

} // namespace

namespace engine::nrbf {
template <class T>
inline constexpr bool kFieldWrapper<Handle<T>> = true;

template <class T>
struct DeclaredClass<Handle<T>> {
    static const std::type_info& Type() { return typeid(T); }
};

template <class T>
struct Codec<Handle<T>> {
    static MemberType Type(const Handle<T>& value, Encoder& encoder) {
        return Codec<std::shared_ptr<T>>::Type(value.held, encoder);
    }
    static Value Encode(const Handle<T>& value, Encoder& encoder) {
        return Codec<std::shared_ptr<T>>::Encode(value.held, encoder);
    }
    static void Decode(Handle<T>& out, const Value& value, Decoder& decoder) {
        Codec<std::shared_ptr<T>>::Decode(out.held, value, decoder);
    }
};
} // namespace engine::nrbf

namespace {

struct Holder {
    Handle<Node> node;
    std::vector<std::pair<Point, Handle<Node>>> nodes;
    std::string name;
};

TEST(ObjectWriter, ARegistryWithAGraphOnlyKindGoesThroughTheGraph) {
    ClassRegistry registry = ShapesRegistry();
    registry.Class<Holder>("Holder", kGameLibrary)
        .Field("node", &Holder::node)
        .Field("nodes", &Holder::nodes)
        .Field("name", &Holder::name);
    registry.Seal();
    EXPECT_FALSE(registry.WritesDirectly());
    EXPECT_FALSE(registry.ReadsDirectly());
    Holder holder;
    holder.node.held = std::make_shared<Leaf>();
    holder.nodes = {{{1}, holder.node}, {{2}, {}}};
    holder.name = "box";
    std::vector<std::uint8_t> bytes = WriteObject(registry, holder);
    EXPECT_EQ(bytes, ThroughGraph(registry, holder));
    Loaded<Holder> loaded = ReadObject<Holder>(registry, bytes);
    ASSERT_TRUE(loaded.object) << loaded.error.Describe();
    EXPECT_EQ(WriteObject(registry, *loaded.object), bytes);
    EXPECT_EQ(loaded.object->nodes.at(0).second.held, loaded.object->node.held);
}

} // namespace

namespace {

struct Pointing {
    std::shared_ptr<Point> first;
    std::shared_ptr<Point> again;
};

// Written inline at each reference, as the graph path writes value types.
TEST(ObjectWriter, AValueTypeHeldByPointerIsWrittenThroughTheGraph) {
    ClassRegistry registry = ShapesRegistry();
    registry.Class<Pointing>("Pointing", kGameLibrary)
        .Field("first", &Pointing::first)
        .Field("again", &Pointing::again);
    Pointing pointing;
    pointing.first = std::make_shared<Point>(Point{1, 2, 3.0});
    pointing.again = pointing.first;
    std::vector<std::uint8_t> bytes = {7};
    WriteObject(registry, pointing, bytes);
    std::vector<std::uint8_t> expected = {7};
    WriteGraph(EncodeGraph(registry, pointing), expected);
    EXPECT_EQ(bytes, expected);
}

} // namespace
