// Damaged and hostile streams end in an error naming the offset, never in a crash; other
// runtimes' record choices are read as the same graph.

#include "serialization/GraphDump.h"
#include "serialization/PeerModel.h"
#include "serialization/PeerSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

namespace {

using namespace engine::nrbf;

// Seventeen bytes: record type 0, the root id 1 in bytes 1 to 4, an id of -1, then the versions 1
// and 0, each number four bytes with the low byte first. The first record that a case appends
// therefore starts at offset 17, and the expected offsets below count from there.
std::vector<std::uint8_t> Header() {
    return {0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0};
}

// Takes ints so that character literals and sums such as 'a' + i can stand in one braced list
// without a narrowing error. The cast keeps the low eight bits, so values should lie between 0 and
// 255.
void Append(std::vector<std::uint8_t>& bytes, std::initializer_list<int> more) {
    for (int b : more) {
        bytes.push_back(static_cast<std::uint8_t>(b));
    }
}

// A SystemClassWithMembers record of id 1, named "C", with `members` untyped members.
std::vector<std::uint8_t> UntypedClass(int members) {
    auto bytes = Header();
    // The record stops after the member names, and the caller appends the values. With one member
    // the stream is 17 + 11 + 2 = 30 bytes long, so the first value starts at offset 30; with
    // none, the next record starts at 28.
    Append(bytes, {2, 1, 0, 0, 0, 1, 'C', members, 0, 0, 0});
    for (int i = 0; i < members; ++i) {
        Append(bytes, {1, 'a' + i});
    }
    return bytes;
}

// One broken stream, the exact offset its error must name, and a piece of text that its message
// must contain.
struct Hostile {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t offset;
    const char* message;
};

std::vector<Hostile> HostileCases() {
    std::vector<Hostile> cases;
    cases.push_back({"empty", {}, 0, "truncated"});
    cases.push_back({"no header", {12, 1, 0, 0, 0}, 0, "no serialization header"});
    auto version = Header();
    version[9] = 2;
    cases.push_back({"version", version, 9, "unsupported format version"});
    auto unknown = Header();
    Append(unknown, {99});
    cases.push_back({"unknown record", unknown, 17, "unexpected unknown (type 99)"});
    auto nullTop = Header();
    Append(nullTop, {10});
    cases.push_back({"null at top level", nullTop, 17, "unexpected ObjectNull record at top"});
    auto hugeString = Header();
    // The length bytes hold 28 one bits plus 7 << 28, which makes 2147483647. The prefix itself is
    // well formed, so the error falls at 27, where the text should begin and the stream ends.
    Append(hugeString, {6, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x07});
    cases.push_back({"huge string", hugeString, 27, "truncated"});
    auto longPrefix = Header();
    // The fifth byte still has its top bit set, which asks for a sixth. The error names 22, where
    // the prefix starts.
    Append(longPrefix, {6, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01});
    cases.push_back({"length prefix", longPrefix, 22, "longer than five bytes"});
    auto hugeMembers = Header();
    Append(hugeMembers, {2, 1, 0, 0, 0, 1, 'C', 0xff, 0xff, 0xff, 0x7f});
    cases.push_back({"huge member count", hugeMembers, 24, "member count 2147483647 exceeds"});
    auto negative = Header();
    Append(negative, {16, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff});
    cases.push_back({"negative length", negative, 22, "negative array length"});
    auto nulls = Header();
    // The array length and the null count are both 0x7f000000, so they agree and the run does not
    // pass the end. The limit on elements has to refuse this, and the error names the array record
    // at 17, not the null run at 26.
    Append(nulls, {16, 1, 0, 0, 0, 0x00, 0x00, 0x00, 0x7f, 14, 0, 0, 0, 0x7f});
    cases.push_back({"huge null run", nulls, 17, "more than 4194304 elements"});
    auto overrun = Header();
    Append(overrun, {16, 1, 0, 0, 0, 2, 0, 0, 0, 13, 3});
    cases.push_back({"null run too long", overrun, 26, "passes the end of an array of 2"});
    auto undefined = UntypedClass(1);
    Append(undefined, {9, 7, 0, 0, 0, 11});
    cases.push_back({"undefined reference", undefined, 30, "object id 7, which is never"});
    auto metadata = Header();
    Append(metadata, {1, 2, 0, 0, 0, 5, 0, 0, 0});
    cases.push_back({"unknown class id", metadata, 22, "class id 5 names no earlier"});
    auto notAClass = Header();
    // Id 5 is defined here, but by a string. That record ends at 24; a type byte and a four-byte
    // object id follow, which puts the class id at 29.
    Append(notAClass, {6, 5, 0, 0, 0, 1, 's', 1, 2, 0, 0, 0, 5, 0, 0, 0});
    cases.push_back({"class id of a string", notAClass, 29, "class id 5 names no earlier"});
    auto library = Header();
    Append(library, {3, 1, 0, 0, 0, 1, 'C', 0, 0, 0, 0, 9, 0, 0, 0});
    cases.push_back({"undefined library", library, 28, "library id 9 not defined"});
    auto twice = UntypedClass(0);
    Append(twice, {6, 1, 0, 0, 0, 0});
    cases.push_back({"id defined twice", twice, 28, "object id 1 defined twice"});
    auto rootless = UntypedClass(0);
    // Byte 1 is the low byte of the root id. The records themselves are complete, yet the error
    // has to point back into the header.
    rootless[1] = 3;
    Append(rootless, {11});
    cases.push_back({"undefined root", rootless, 1, "root refers to object id 3"});
    auto boolean = Header();
    // After the member name, 0 declares a primitive and 1 a boolean, so the 7 at offset 32 is the
    // value, and neither 0 nor 1.
    Append(boolean, {4, 1, 0, 0, 0, 1, 'C', 1, 0, 0, 0, 1, 'b', 0, 1, 7});
    cases.push_back({"boolean", boolean, 32, "boolean value 7"});
    auto primitive = Header();
    Append(primitive, {4, 1, 0, 0, 0, 1, 'C', 1, 0, 0, 0, 1, 'b', 0, 4});
    cases.push_back({"primitive type", primitive, 31, "invalid primitive type 4"});
    auto runInClass = UntypedClass(1);
    Append(runInClass, {13, 2});
    cases.push_back({"null run in a class", runInClass, 30, "outside an array"});
    auto deep = Header();
    for (int depth = 0; depth < 100; ++depth) {
        // Each record takes 13 bytes and has the next record as its one member. The records with
        // index 0 to 64 pass, and the one with index 65 is refused where it starts, at 17 + 65 *
        // 13 = 862.
        Append(deep, {2, depth + 1, 0, 0, 0, 1, 'C', 1, 0, 0, 0, 1, 'a'});
    }
    cases.push_back({"deep nesting", deep, 17 + 65 * 13, "nested deeper than 64"});
    return cases;
}

TEST(HostileStreams, FailWithTheOffsetAndReason) {
    for (const Hostile& hostile : HostileCases()) {
        SCOPED_TRACE(hostile.name);
        ReadResult read = ReadGraph(hostile.bytes);
        // A case that wrongly yields a graph ends the whole test here, so later cases go unchecked
        // until it is mended.
        ASSERT_FALSE(read.graph);
        EXPECT_EQ(read.error.offset, hostile.offset) << read.error.message;
        EXPECT_NE(read.error.message.find(hostile.message), std::string::npos)
            << read.error.message;
    }
}

std::vector<std::uint8_t> PeerBytes(const std::string& name) {
    return peer::ReadBytes(peer::PeerFiles() + "/" + name + ".bin");
}

// Each case damages a copy of a good graph and writes it out again. The bytes thus come from the
// writer itself, and the refusal has to come from matching the stream against the registered
// classes and their members.
TEST(HostileStreams, WellFormedButWrongGraphsAreRefused) {
    Graph mixed = *ReadGraph(PeerBytes("mixed")).graph;
    struct Case {
        const char* name;
        // A plain function pointer can hold these lambdas because they capture nothing; a case
        // that needs outside state would not fit the table.
        void (*damage)(Graph&);
        const char* message;
    };
    const Case cases[] = {
        {"unknown class", [](Graph& g) { g.classes[g.objects[g.root].info].name = "Saved"; },
         "unknown class \"Saved\""},
        {"root of the wrong type",
         [](Graph& g) {
             for (std::uint32_t i = 0; i < g.objects.size(); ++i) {
                 // The kind is tested first so that ClassOf is asked about class objects alone. If
                 // there are several BlockNull objects, the last becomes the root.
                 if (g.objects[i].kind == Object::Kind::Class &&
                     g.ClassOf(g.objects[i]).name == "BlockNull") {
                     g.root = i;
                 }
             }
         },
         "found a BlockNull where a Save belongs"},
        {"string root", [](Graph& g) { g.root = g.AddString("x"); }, "found a string"},
        {"missing member",
         [](Graph& g) {
             for (ClassInfo& info : g.classes) {
                 if (info.name == "BlockWool") {
                     info.memberNames[1] = "startZ";
                 }
             }
         },
         "class \"BlockWool\" has no member \"startY\""},
        {"wrong primitive",
         [](Graph& g) {
             for (ClassInfo& info : g.classes) {
                 if (info.name == "BlockNull") {
                     // Single and Int32 are both four bytes wide, so the declared type changes
                     // while the width of the field does not.
                     info.memberTypes[2].primitive = PrimitiveType::Int32;
                 }
             }
         },
         "expected a Single"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph damaged = mixed;
        c.damage(damaged);
        Loaded<peer::Save> loaded = ReadObject<peer::Save>(peer::Registry(), WriteGraph(damaged));
        ASSERT_FALSE(loaded.object);
        EXPECT_NE(loaded.error.message.find(c.message), std::string::npos) << loaded.error.message;
        EXPECT_GT(loaded.error.offset, 0u);
    }
}

// Other runtimes write the same graph with other names and record choices.
TEST(OtherRuntimes, TheirRecordChoicesReadAsTheSameGraph) {
    const std::string expected = peer::ReadText(peer::PeerFiles() + "/mixed.txt");
    Graph mixed = *ReadGraph(PeerBytes("mixed")).graph;
    struct Case {
        const char* name;
        void (*change)(Graph&);
    };
    const Case cases[] = {
        {"untyped class records",
         [](Graph& g) {
             for (ClassInfo& info : g.classes) {
                 // Untyped records carry no member types, so the flag and the list have to change
                 // together.
                 info.typed = false;
                 info.memberTypes.clear();
             }
         }},
        {"other comparer and library strings",
         [](Graph& g) {
             g.libraries[0] =
                 "Assembly-CSharp, Version=1.2.3.4, Culture=neutral, PublicKeyToken=null";
             for (ClassInfo& info : g.classes) {
                 auto at = info.name.find("ObjectEqualityComparer");
                 if (at != std::string::npos) {
                     info.name =
                         "System.Collections.Generic.EqualityComparer`1+DefaultComparer[[W]]";
                 }
             }
         }},
        {"single-object arrays",
         [](Graph& g) {
             for (ArrayInfo& info : g.arrays) {
                 info.record = ArrayRecord::SingleObject;
             }
         }},
        {"enumerations as integers",
         [](Graph& g) {
             for (Value& value : g.values) {
                 if (value.IsObject() &&
                     g.objects[value.ObjectIndex()].kind == Object::Kind::Class &&
                     g.ClassOf(g.objects[value.ObjectIndex()]).name == "Creature+CreatureType") {
                     // Puts the integer held by the enumeration object in place of the reference
                     // to it. The values of all objects and arrays lie in g.values, so one loop
                     // reaches every use.
                     value = g.ValuesOf(g.objects[value.ObjectIndex()])[0];
                 }
             }
             for (ClassInfo& info : g.classes) {
                 for (MemberType& type : info.memberTypes) {
                     if (type.className == "Creature+CreatureType") {
                         // The declared types must follow the values: these members named the
                         // enumeration class but now hold a bare integer, which the general object
                         // type admits.
                         type = {BinaryType::Object, PrimitiveType::Int32, {}, kNoLibrary};
                     }
                 }
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph changed = mixed;
        c.change(changed);
        Loaded<peer::Save> loaded = ReadObject<peer::Save>(peer::Registry(), WriteGraph(changed));
        ASSERT_TRUE(loaded.object) << loaded.error.Describe();
        // The loaded objects are encoded anew with the registry's own names and record choices, so
        // the text shows whether the content survived, whatever spelling the stream used.
        EXPECT_EQ(peer::DumpSave(EncodeGraph(peer::Registry(), *loaded.object)), expected);
    }
}

// Writes a hand-built graph, reads it and writes it again, once with member types in the class
// record and once without. The values must match bit for bit, and the second writing must give the
// same bytes as the first.
TEST(OtherRuntimes, NullRunsAndEveryPrimitiveTypeRoundTrip) {
    Graph graph;
    ClassInfo info;
    info.name = "P";
    const PrimitiveType types[] = {
        PrimitiveType::Boolean,  PrimitiveType::Byte,    PrimitiveType::Char,
        PrimitiveType::Char,     PrimitiveType::Decimal, PrimitiveType::Double,
        PrimitiveType::Int16,    PrimitiveType::Int32,   PrimitiveType::Int64,
        PrimitiveType::SByte,    PrimitiveType::Single,  PrimitiveType::TimeSpan,
        PrimitiveType::DateTime, PrimitiveType::UInt16,  PrimitiveType::UInt32,
        PrimitiveType::UInt64};
    // Runs parallel to types, so an entry added to one needs its partner at the same place in the
    // other. Narrow signed values are stored without sign extension, as in 0x8001 for Int16. The
    // two Char entries take three and four bytes in UTF-8. The text of the decimal is kept apart,
    // in graph.decimals.
    const std::uint64_t bits[] = {1,
                                  0xfe,
                                  0x5c0f,
                                  0x1f600,
                                  0,
                                  0x400921fb54442d18,
                                  0x8001,
                                  0x80000000,
                                  0x8000000000000001,
                                  0x80,
                                  0x3f800000,
                                  1234567,
                                  0x48d8d6a8f5c7a000,
                                  0xffff,
                                  0xfffffffe,
                                  0xffffffffffffffff};
    graph.decimals.push_back("-79228162514264337593543950335");
    for (std::size_t i = 0; i < std::size(types); ++i) {
        info.memberNames.push_back("m" + std::to_string(i));
        info.memberTypes.push_back({BinaryType::Primitive, types[i], {}, kNoLibrary});
    }
    info.memberNames.push_back("list");
    info.memberTypes.push_back({BinaryType::ObjectArray, PrimitiveType::Int32, {}, kNoLibrary});
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed);
        Graph g = graph;
        ClassInfo c = info;
        c.typed = typed;
        if (!typed) {
            c.memberTypes.clear();
        }
        // One value more than there are types: the last slot, at index std::size(types), holds the
        // list.
        g.root = g.AddClassObject(g.AddClass(c), static_cast<std::uint32_t>(std::size(types)) + 1);
        for (std::size_t i = 0; i < std::size(types); ++i) {
            g.values[g.objects[g.root].firstValue + i] = Value::Of(types[i], bits[i]);
        }
        ArrayInfo array;
        array.record = ArrayRecord::SingleObject;
        array.lengths = {600};
        array.element.binary = BinaryType::Object;
        std::uint32_t list = g.AddArray(array, 600);
        g.values[g.objects[list].firstValue + 1] = Value::Int32(5);
        // The right side of an assignment is evaluated first since C++17, so whatever AddString
        // makes grow has settled before the element on the left is looked up.
        g.values[g.objects[list].firstValue + 300] = Value::Object(g.AddString("mid"));
        g.values[g.objects[g.root].firstValue + std::size(types)] = Value::Object(list);
        std::vector<std::uint8_t> bytes = WriteGraph(g);
        ReadResult read = ReadGraph(bytes);
        ASSERT_TRUE(read.graph) << read.error.Describe();
        const Object& root = read.graph->objects[read.graph->root];
        for (std::size_t i = 0; i < std::size(types); ++i) {
            EXPECT_EQ(read.graph->ValuesOf(root)[i], Value::Of(types[i], bits[i])) << i;
        }
        EXPECT_EQ(read.graph->decimals, graph.decimals);
        const Object& readList =
            read.graph->objects[read.graph->ValuesOf(root)[std::size(types)].ObjectIndex()];
        ASSERT_EQ(readList.valueCount, 600u);
        int nulls = 0;
        for (std::uint32_t i = 0; i < 600; ++i) {
            nulls += read.graph->ValuesOf(readList)[i].IsNull();
        }
        // With values at 1 and 300, the nulls form runs of 1, 298 and 299. The two long ones
        // exceed 255, the most that the one-byte count of record 13 can express.
        EXPECT_EQ(nulls, 598);
        EXPECT_EQ(read.graph->ValuesOf(readList)[1], Value::Int32(5));
        EXPECT_EQ(WriteGraph(*read.graph), bytes);
    }
}

// Truncations, bit flips and length fields set huge, over every file the peer writes: each
// read either succeeds or names an offset inside the file.
TEST(Mutations, OfPeerFilesNeverCrash) {
    // The fixed seed and the plain modulo below make the same mutations on each run, so a failure
    // can be repeated. Another order of scenarios or another number of draws changes all the cases
    // that follow.
    std::mt19937 random(20261223);
    int failures = 0;
    for (const std::string& name : peer::ScenarioNames()) {
        std::vector<std::uint8_t> bytes = PeerBytes(name);
        auto check = [&](const std::vector<std::uint8_t>& mutated) {
            Loaded<peer::Save> loaded = ReadObject<peer::Save>(peer::Registry(), mutated);
            if (loaded.object) {
                // Loaded objects may point at each other in rings of shared pointers, which would
                // never be freed unless the links are cut.
                peer::BreakLinks(*loaded.object);
            } else {
                ++failures;
                // An offset equal to the size is allowed, since a truncated stream fails at its
                // very end. The assertion returns from the lambda alone, so the remaining
                // mutations still run.
                ASSERT_LE(loaded.error.offset, mutated.size()) << name;
            }
        };
        // Keeps the truncations to 400 at most for a file of any size: 1000 bytes give a step of 3
        // and 334 lengths, while 300 bytes give a step of 1.
        std::size_t step = bytes.size() / 400 + 1;
        for (std::size_t length = 0; length < bytes.size(); length += step) {
            check(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + length));
        }
        for (int flip = 0; flip < 300; ++flip) {
            std::vector<std::uint8_t> mutated = bytes;
            mutated[random() % mutated.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
            check(mutated);
        }
        // Read as signed lengths these are the greatest value, -1, the least value, and 16777215,
        // which is positive but above the limit of 4194304 elements.
        const std::uint32_t huge[] = {0x7fffffff, 0xffffffff, 0x80000000, 0x00ffffff};
        for (int field = 0; field < 200; ++field) {
            std::vector<std::uint8_t> mutated = bytes;
            std::uint32_t value = huge[random() % 4];
            // The modulus keeps all four bytes inside the buffer: in a file of 100 bytes the start
            // is at most 95. Files must be longer than four bytes, or the modulus is zero or wraps
            // round.
            std::memcpy(mutated.data() + random() % (mutated.size() - 4), &value, 4);
            check(mutated);
        }
    }
    // Shows that the mutations really reached the error path; without it a reader that accepted
    // everything would pass.
    EXPECT_GT(failures, 0);
}

TEST(Mutations, FuzzerFindingsStayFixed) {
    // The iterator throws if the directory does not exist, while an empty directory passes with
    // nothing checked.
    for (const auto& entry : std::filesystem::directory_iterator(HH_REGRESSIONS)) {
        SCOPED_TRACE(entry.path().string());
        std::vector<std::uint8_t> bytes = peer::ReadBytes(entry.path().string());
        ReadResult read = ReadGraph(bytes);
        // Either outcome is accepted here, but a graph that was read must also survive being
        // written and read again.
        if (read.graph) {
            std::vector<std::uint8_t> again = WriteGraph(*read.graph);
            EXPECT_TRUE(ReadGraph(again).graph);
        }
        // The object path runs even when the graph path refused the bytes. Its result is not
        // judged; it has to return, and what it built has to be released.
        Loaded<peer::Save> loaded = ReadObject<peer::Save>(peer::Registry(), bytes);
        if (loaded.object) {
            peer::BreakLinks(*loaded.object);
        }
    }
}

} // namespace
