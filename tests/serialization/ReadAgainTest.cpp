// Reads made one after another on a thread share the reader's storage, the last read's class
// records among it: each read still gives exactly the graph its own bytes hold.

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine::nrbf;

MemberType Typed(BinaryType binary, PrimitiveType primitive = PrimitiveType::Int32,
                 std::string className = {}, std::uint32_t library = kNoLibrary) {
    return {binary, primitive, std::move(className), library};
}

// A class in a library with members of every kind of declared type, and a second one.
Graph Rich() {
    Graph graph;
    graph.AddLibrary("Lib, Version=1.0.0.0");
    ClassInfo info;
    info.name = "Rich.Class`1[[With, A Long Generic Name That Does Not Fit In Place]]";
    info.library = 0;
    info.memberNames = {"number", "text", "other", "system", "wide", "any", "strings"};
    info.memberTypes = {Typed(BinaryType::Primitive, PrimitiveType::Int16),
                        Typed(BinaryType::String),
                        Typed(BinaryType::Class, PrimitiveType::Int32, "Other.Class", 0),
                        Typed(BinaryType::SystemClass, PrimitiveType::Int32, "System.Thing"),
                        Typed(BinaryType::PrimitiveArray, PrimitiveType::Double),
                        Typed(BinaryType::Object),
                        Typed(BinaryType::StringArray)};
    const std::uint32_t rich = graph.AddClass(std::move(info));
    graph.root = graph.AddClassObject(rich, 7);
    graph.values[0] = Value::Of(PrimitiveType::Int16, 0x7ffe);
    ClassInfo second;
    second.name = "Second";
    second.library = 0;
    second.memberNames = {"x"};
    second.memberTypes = {Typed(BinaryType::Primitive, PrimitiveType::Single)};
    const std::uint32_t other = graph.AddClass(std::move(second));
    graph.values[5] = Value::Object(graph.AddClassObject(other, 1));
    graph.values.back() = Value::Single(2.5f);
    return graph;
}

// Where the rich graph had its classes: one typed with numbers only, in a system library, and
// one untyped, with fewer members, inside it.
Graph Plain() {
    Graph graph;
    ClassInfo numbers;
    numbers.name = "Q";
    numbers.memberNames = {"i", "flag", "byte", "real", "inner"};
    numbers.memberTypes = {Typed(BinaryType::Primitive, PrimitiveType::Int32),
                           Typed(BinaryType::Primitive, PrimitiveType::Boolean),
                           Typed(BinaryType::Primitive, PrimitiveType::Byte),
                           Typed(BinaryType::Primitive, PrimitiveType::Double),
                           Typed(BinaryType::Object)};
    graph.root = graph.AddClassObject(graph.AddClass(std::move(numbers)), 5);
    graph.values[0] = Value::Int32(-3);
    graph.values[1] = Value::Bool(true);
    graph.values[2] = Value::Of(PrimitiveType::Byte, 200);
    graph.values[3] = Value::Of(PrimitiveType::Double, 0x400921fb54442d18);
    ClassInfo untyped;
    untyped.name = "P";
    untyped.memberNames = {"a"};
    untyped.typed = false;
    untyped.valueType = true; // written inside the record that refers to it
    graph.values[4] = Value::Object(graph.AddClassObject(graph.AddClass(std::move(untyped)), 1));
    graph.values.back() = Value::Int32(9);
    return graph;
}

void ExpectSameClasses(const Graph& read, const Graph& written) {
    ASSERT_EQ(read.classes.size(), written.classes.size());
    for (std::size_t c = 0; c < read.classes.size(); ++c) {
        SCOPED_TRACE(written.classes[c].name);
        const ClassInfo& got = read.classes[c];
        const ClassInfo& want = written.classes[c];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.library, want.library);
        EXPECT_EQ(got.memberNames, want.memberNames);
        EXPECT_TRUE(got.memberTypes == want.memberTypes);
        EXPECT_EQ(got.typed, want.typed);
        EXPECT_EQ(got.valueType, want.valueType);
    }
    EXPECT_EQ(read.libraries, written.libraries);
    EXPECT_TRUE(read.values == written.values);
}

TEST(ReadAgainTest, EachReadGivesItsOwnClassRecords) {
    const Graph rich = Rich();
    const Graph plain = Plain();
    const std::vector<std::uint8_t> richBytes = WriteGraph(rich);
    const std::vector<std::uint8_t> plainBytes = WriteGraph(plain);
    // The rich records cut off in the middle of their member types: a read that stops there
    // has taken stored records and filled them in part.
    const std::vector<std::uint8_t> cut(richBytes.begin(), richBytes.begin() + 150);
    ASSERT_FALSE(ReadGraph(cut).graph);

    Graph room;
    for (const Graph* next : {&rich, &plain, &rich, &rich, &plain}) {
        for (bool stopFirst : {false, true}) {
            if (stopFirst) {
                ASSERT_FALSE(ReadGraph(cut).graph);
            }
            ReadResult read =
                ReadGraph(next == &rich ? richBytes : plainBytes, {}, std::move(room));
            ASSERT_TRUE(read.graph) << read.error.Describe();
            ExpectSameClasses(*read.graph, *next);
            room = std::move(*read.graph);
        }
    }
}

} // namespace
