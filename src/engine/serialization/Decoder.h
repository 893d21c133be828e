#pragma once

// One read: turns a record graph into declared C++ objects (see ObjectCodec.h). Failures are
// thrown as DecodeFailure and caught by DecodeGraph.

#include "engine/serialization/ClassRegistry.h"
#include "engine/serialization/NrbfGraph.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

struct DecodeFailure {
    std::size_t offset;
    std::string message;
};

class Decoder {
public:
    Decoder(const ClassRegistry& registry, const Graph& graph);

    const Graph& Source() const { return graph_; }
    const ClassRegistry& Registry() const { return registry_; }

    [[noreturn]] void Fail(std::string message) const;

    // The object a value refers to, if it is a class object; fails otherwise.
    const Object& ClassObject(const Value& value, std::string_view expected) const;
    const ClassDescriptor& DescriptorOf(const Object& object) const;

    // The shared object for a reference value, created on first sight and filled in by Finish;
    // null for a null value. `descriptor` receives its class and `depth` how far up its base
    // chain `expected` is.
    const std::shared_ptr<void>* Reference(const Value& value, const std::type_info& expected,
                                           const ClassDescriptor*& descriptor, int& depth);
    // The same for a field that counts its object itself: the object, made held when its class
    // is counted (the decoder gives its hold back when it is done), else shared.
    void* CountedReference(const Value& value, const std::type_info& expected,
                           const ClassDescriptor*& descriptor, int& depth);
    void Inline(void* object, const ClassDescriptor& descriptor, const Value& value);

    void Finish();
    // After a failure: empties every field of every object made so far, so that references
    // among them, cycles included, cannot keep them alive.
    void Abandon();
    ~Decoder();
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

private:
    // The index of the class object a reference value names, checked against `expected`;
    // kNoObject for a null value.
    std::uint32_t Referenced(const Value& value, const std::type_info& expected,
                             const ClassDescriptor*& descriptor, int& depth);
    void MakeShared(std::uint32_t index, const ClassDescriptor& descriptor);
    void ReleaseHeld();
    const ClassDescriptor& MadeClass(std::uint32_t index) const {
        return *classDescriptors_[graph_.objects[index].info];
    }
    const std::vector<int>& MemberSlots(std::uint32_t classIndex,
                                        const ClassDescriptor& descriptor) const;
    struct Plan;
    const Plan& PlanOf(const Object& source, const ClassDescriptor& descriptor, const void* object);
    void Fill(std::uint32_t index, void* object, const ClassDescriptor& descriptor);
    void FillFrom(const Object& source, void* object, const ClassDescriptor& descriptor);
    // The index of the class object `value` refers to; fails otherwise.
    std::uint32_t ClassObjectIndex(const Value& value, std::string_view expected) const;

    struct Step {
        std::uint32_t value;    // among the record's values
        std::uint8_t primitive; // a number stored straight at `offset`, else 0
        std::ptrdiff_t offset;
        const ClassDescriptor::Slot* slot; // decoded through its field's codec otherwise
    };
    struct Plan {
        const ClassDescriptor* descriptor = nullptr; // null until worked out
        std::vector<Step> steps;
    };
    // Per class of the graph: the declared type last asked for and how far up its base chain it
    // sits.
    struct Expected {
        const std::type_info* type = nullptr;
        int depth = -1;
    };
    // The decoder's tables, kept from one read to the next on a thread (see Decoder.cpp).
    struct Tables {
        // Per graph object: the object made for it, if any (its class is the descriptor of the
        // record's class, found before it was made).
        std::vector<void*> made;
        // The owners of shared objects (few: a file's root, its creatures), and the graph
        // indices of objects of counted classes, whose holds are given back at the end.
        std::unordered_map<std::uint32_t, std::shared_ptr<void>> shared;
        std::vector<std::uint32_t> held;
        std::vector<const ClassDescriptor*> classDescriptors;
        std::vector<std::vector<int>> memberSlots;
        std::vector<bool> slotsBuilt;
        std::vector<const FieldDescriptor*> covered;
        std::vector<Plan> plans; // per class of the graph
        std::vector<Expected> expected;
        std::vector<std::uint32_t> pending;
        bool busy = false;
    };
    static Tables& Claim(std::unique_ptr<Tables>& own);

    const ClassRegistry& registry_;
    const Graph& graph_;
    std::unique_ptr<Tables> own_; // only while the thread's tables are in use
    Tables& tables_;
    std::vector<void*>& made_;
    std::unordered_map<std::uint32_t, std::shared_ptr<void>>& shared_;
    std::vector<std::uint32_t>& held_;
    std::vector<const ClassDescriptor*>& classDescriptors_;
    std::vector<std::vector<int>>& memberSlots_;
    std::vector<bool>& slotsBuilt_;
    std::vector<const FieldDescriptor*>& covered_;
    std::vector<Plan>& plans_;
    std::vector<Expected>& expected_;
    std::vector<std::uint32_t>& pending_;
    std::uint32_t offset_ = 0; // of the object being decoded, for errors
};

} // namespace engine::nrbf
