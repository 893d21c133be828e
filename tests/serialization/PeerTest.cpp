// Both directions against the platform's own formatter (Mono's, run as tests/peer).

#include "serialization/GraphDump.h"
#include "serialization/PeerModel.h"
#include "serialization/PeerSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace engine::nrbf;
using peer::PeerFiles;

// Encodes the save first, so a dump covers the registry's description of the classes as well as
// the objects.
std::string Dump(const peer::Save& save) {
    return peer::DumpSave(EncodeGraph(peer::Registry(), save));
}

TEST(PeerFiles, ReadIntoTheSameGraph) {
    for (const std::string& name : peer::ScenarioNames()) {
        SCOPED_TRACE(name);
        auto bytes = peer::ReadBytes(PeerFiles() + "/" + name + ".bin");
        Loaded<peer::Save> loaded = ReadObject<peer::Save>(peer::Registry(), bytes);
        ASSERT_TRUE(loaded.object) << loaded.error.Describe();
        EXPECT_EQ(Dump(*loaded.object), peer::ReadText(PeerFiles() + "/" + name + ".txt"));
        peer::BreakLinks(*loaded.object);
    }
}

// Stays on the raw graph and makes no peer::Save, so there are no pointer rings to break.
TEST(PeerFiles, GraphsWrittenAgainAreTheSameBytes) {
    for (const std::string& name : peer::ScenarioNames()) {
        SCOPED_TRACE(name);
        auto bytes = peer::ReadBytes(PeerFiles() + "/" + name + ".bin");
        ReadResult read = ReadGraph(bytes);
        ASSERT_TRUE(read.graph) << read.error.Describe();
        EXPECT_EQ(WriteGraph(*read.graph), bytes);
    }
}

// "names" holds equal names the peer made at run time, which it writes once each; we write
// equal strings once, as it does for literals.
TEST(OurFiles, AreTheBytesThePeerWritesForTheSameGraph) {
    for (const std::string& name : peer::ScenarioNames()) {
        SCOPED_TRACE(name);
        peer::Save save = peer::BuildScenario(name);
        EXPECT_EQ(Dump(save), peer::ReadText(PeerFiles() + "/" + name + ".txt"));
        if (name != "names") {
            EXPECT_EQ(WriteObject(peer::Registry(), save),
                      peer::ReadBytes(PeerFiles() + "/" + name + ".bin"));
        }
        peer::BreakLinks(save);
    }
}

TEST(OurFiles, ThePeerReadsIntoTheSameGraph) {
    std::string arguments = "read";
    std::map<std::string, std::string> expected;
    for (const std::string& name : peer::ScenarioNames()) {
        peer::Save save = peer::BuildScenario(name);
        std::string path = peer::WorkFolder() + "/ours-" + name + ".bin";
        // The write and the dump both need the links whole, so they come before BreakLinks.
        peer::WriteBytes(path, WriteObject(peer::Registry(), save));
        arguments += " '" + path + "'";
        expected["ours-" + name + ".bin"] = Dump(save);
        peer::BreakLinks(save);
    }
    // One run reads all the files, which saves starting the peer for each scenario.
    std::string output = peer::RunPeer(arguments);
    std::map<std::string, std::string> read;
    std::size_t at = 0;
    // Splits the output at its "== name" lines. For "== a\nX\n== b\nY\n", the first pass finds
    // nameEnd 4 and next 6, stores "X\n" under "a" and goes on from 7.
    while ((at = output.find("== ", at)) != std::string::npos) {
        std::size_t nameEnd = output.find('\n', at);
        // Searching from nameEnd itself lets a section with no text end at once, since its newline
        // also begins the next marker.
        std::size_t next = output.find("\n== ", nameEnd);
        std::size_t end = next == std::string::npos ? output.size() : next + 1;
        read[output.substr(at + 3, nameEnd - at - 3)] =
            output.substr(nameEnd + 1, end - nameEnd - 1);
        at = end;
    }
    // Comparing whole maps also catches a section that is absent or has an unexpected name.
    EXPECT_EQ(read, expected);
}

} // namespace
