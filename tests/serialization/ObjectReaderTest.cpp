// Reading straight from the stream takes the platform's files and gives what reading through a
// graph gives; whatever it does not take is left, unharmed, to the graph path.

#include "serialization/GraphDump.h"
#include "serialization/PeerModel.h"
#include "serialization/PeerSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::nrbf;

// The direct reader alone: the root, or null when it leaves the stream to the graph path.
std::shared_ptr<peer::Save> ReadDirectly(std::span<const std::uint8_t> bytes) {
    std::shared_ptr<peer::Save> root;
    ObjectReader reader(peer::Registry(), bytes, ReadLimits{});
    if (!reader.Run(&root, typeid(peer::Save), &Codec<std::shared_ptr<peer::Save>>::Assign)) {
        EXPECT_EQ(root, nullptr);
        return nullptr;
    }
    return root;
}

std::string Dump(const peer::Save& save) {
    return peer::DumpSave(EncodeGraph(peer::Registry(), save));
}

TEST(ObjectReader, TakesThePeerFilesIntoTheSameObjects) {
    ASSERT_TRUE((peer::Registry().Seal(), peer::Registry().ReadsDirectly()));
    for (const std::string& name : peer::ScenarioNames()) {
        SCOPED_TRACE(name);
        auto bytes = peer::ReadBytes(peer::PeerFiles() + "/" + name + ".bin");
        std::shared_ptr<peer::Save> direct = ReadDirectly(bytes);
        ASSERT_NE(direct, nullptr);
        ReadResult read = ReadGraph(bytes);
        ASSERT_TRUE(read.graph);
        Loaded<peer::Save> graph = DecodeGraph<peer::Save>(peer::Registry(), *read.graph);
        ASSERT_TRUE(graph.object);
        EXPECT_EQ(Dump(*direct), Dump(*graph.object));
        // Shared objects stay shared: written again, the bytes are the same.
        EXPECT_EQ(WriteObject(peer::Registry(), *direct),
                  WriteObject(peer::Registry(), *graph.object));
        peer::BreakLinks(*direct);
        peer::BreakLinks(*graph.object);
    }
}

// Every truncation, bit flip and overwritten field of a peer file: either both paths give the
// same objects, or the direct reader leaves the stream and ReadObject gives the graph path's
// answer. Under the sanitizers this also shows that a stream left halfway frees what it made.
TEST(ObjectReader, AgreesWithTheGraphPathOnDamagedFiles) {
    int taken = 0;
    int left = 0;
    for (const std::string& name : {std::string("chunk"), std::string("cycles"),
                                    std::string("creatures"), std::string("mixed")}) {
        SCOPED_TRACE(name);
        const auto original = peer::ReadBytes(peer::PeerFiles() + "/" + name + ".bin");
        std::vector<std::vector<std::uint8_t>> cases;
        for (std::size_t cut = 0; cut < original.size(); cut += 1 + original.size() / 150) {
            cases.emplace_back(original.begin(), original.begin() + static_cast<long>(cut));
        }
        for (std::size_t at = 17; at < original.size(); at += 1 + original.size() / 150) {
            for (int bit : {0, 3, 7}) {
                cases.push_back(original);
                cases.back()[at] ^= static_cast<std::uint8_t>(1 << bit);
            }
        }
        for (const auto& bytes : cases) {
            std::shared_ptr<peer::Save> direct = ReadDirectly(bytes);
            ReadResult read = ReadGraph(bytes);
            std::optional<Loaded<peer::Save>> graph;
            if (read.graph) {
                graph = DecodeGraph<peer::Save>(peer::Registry(), *read.graph);
            }
            if (direct) {
                ++taken;
                ASSERT_TRUE(graph && graph->object) << "the direct reader took a bad stream";
                EXPECT_EQ(Dump(*direct), Dump(*graph->object));
                peer::BreakLinks(*direct);
            } else {
                ++left;
                Loaded<peer::Save> loaded = ReadObject<peer::Save>(peer::Registry(), bytes);
                EXPECT_EQ(loaded.object != nullptr, graph && graph->object != nullptr);
                if (!loaded.object) {
                    ReadError expected = read.graph ? graph->error : read.error;
                    EXPECT_EQ(loaded.error.Describe(), expected.Describe());
                } else {
                    peer::BreakLinks(*loaded.object);
                }
            }
            if (graph && graph->object) {
                peer::BreakLinks(*graph->object);
            }
        }
    }
    EXPECT_GT(taken, 0);
    EXPECT_GT(left, 0);
}

} // namespace
