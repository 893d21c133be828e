#include "persistence/SavedRanges.h"

#include "engine/serialization/ObjectCodec.h"
#include "world/WorldLimits.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace SavedRanges {
namespace {

using engine::nrbf::Graph;
using engine::nrbf::Object;
using engine::nrbf::PrimitiveType;
using engine::nrbf::Value;

constexpr auto kInt = PrimitiveType::Int32;
constexpr auto kReal = PrimitiveType::Single;
constexpr double kReach = WorldLimits::reach;

// What the game writes, and why the bound is where it is.
constexpr std::array kBounds = {
    // A cube is 0.5 each way from its centre; torches and fence posts are 0.1 wide.
    Bound{"", "halfVoxSizeX", kReal, 0.0, 0.5, 0.5},
    Bound{"", "halfVoxSizeY", kReal, 0.0, 0.5, 0.5},
    // The first of six atlas cells in a row of 60 (the catalogue goes up to 42), and the row.
    Bound{"", "startX", kInt, 0.0, 54.0, 0.0},
    Bound{"", "startY", kInt, 0.0, 59.0, 0.0},
    // Quarter turns in degrees: 0 to 360, or -90 to 270 for the offset kinds.
    Bound{"", "yRot", kInt, -360.0, 360.0, 0.0},
    // The panel's distance from the post's top and bottom (0.1).
    Bound{"", "fencePanelHeight", kReal, 0.0, 0.5, 0.1},
    // A third of a block per step.
    Bound{"", "thirdVoxSize", kReal, 0.0, 0.5, 1.0 / 3.0},
    // The water surface sits 0.2 below the block's top.
    Bound{"", "waterHeightMod", kReal, -0.5, 0.5, -0.2},
    // 0 to 1, and chatting raises it by 0.05 a message with no upper cap.
    Bound{"", "happiness", kReal, 0.0, 1000.0, 0.0},
    // The 21 creature kinds, as a bare number or as the enumeration's record.
    Bound{"", "Type", kInt, 0.0, 20.0, 0.0, false},
    Bound{"Creature+CreatureType", "value__", kInt, 0.0, 20.0, 0.0, false},
    // Positions: keys of blocks (0 to 9, 0 to 69), fence and stair positions and creatures.
    Bound{"WorldPos", "x", kInt, -kReach, kReach, 0.0},
    Bound{"WorldPos", "y", kInt, WorldLimits::lowest, WorldLimits::highest, 0.0},
    Bound{"WorldPos", "z", kInt, -kReach, kReach, 0.0},
};

std::string_view PlainName(std::string_view member) {
    std::size_t plus = member.rfind('+');
    return plus == std::string_view::npos ? member : member.substr(plus + 1);
}

std::uint64_t WithWidthOf(PrimitiveType type, std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    switch (type) {
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return bits & 0xffu;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return bits & 0xffffu;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
        return bits & 0xffffffffu;
    default:
        return bits;
    }
}

// The bounded value of `value`, or nothing when it already lies in `bound` (or is of a type
// the decoder refuses for that member anyway).
std::optional<Value> Clamped(const Value& value, const Bound& bound) {
    if (bound.type == kReal) {
        if (value.primitive != kReal)
            return std::nullopt;
        float v = std::bit_cast<float>(static_cast<std::uint32_t>(value.bits));
        float fixed = std::isnan(v) ? static_cast<float>(bound.fallback)
                                    : std::clamp(v, static_cast<float>(bound.lowest),
                                                 static_cast<float>(bound.highest));
        if (std::bit_cast<std::uint32_t>(fixed) == std::bit_cast<std::uint32_t>(v))
            return std::nullopt;
        return Value::Single(fixed);
    }
    // Enumerations may come as any whole-number type; plain fields only as 32-bit ones.
    if (!engine::nrbf::IsInteger(value.primitive))
        return std::nullopt;
    std::int64_t v = engine::nrbf::SignedValue(value);
    std::int64_t fixed = std::clamp(v, static_cast<std::int64_t>(bound.lowest),
                                    static_cast<std::int64_t>(bound.highest));
    if (fixed == v)
        return std::nullopt;
    return Value::Of(value.primitive, WithWidthOf(value.primitive, fixed));
}

// The first member of each of `names` (by plain name), -1 where there is none: one pass over
// the members for all of them.
template <std::size_t N>
std::array<int, N> MemberIndices(const engine::nrbf::ClassInfo& info,
                                 const std::array<std::string_view, N>& names) {
    std::array<int, N> found;
    found.fill(-1);
    for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
        const std::string_view plain = PlainName(info.memberNames[i]);
        for (std::size_t n = 0; n < N; ++n)
            if (found[n] < 0 && plain == names[n])
                found[n] = static_cast<int>(i);
    }
    return found;
}

const Object* ClassObject(const Graph& graph, const Value& value) {
    if (!value.IsObject() || value.ObjectIndex() >= graph.objects.size())
        return nullptr;
    const Object& object = graph.objects[value.ObjectIndex()];
    return object.kind == Object::Kind::Class ? &object : nullptr;
}

// Where the members that fence links are judged by sit, per class; -1 where there is none.
struct FenceLayout {
    std::vector<std::array<int, 3>> links; // targetFence, previousFence, pos
    std::vector<std::array<int, 3>> axes;  // x, y, z of a position
    std::vector<char> isFence;

    explicit FenceLayout(const Graph& graph) {
        for (const auto& info : graph.classes) {
            const auto at =
                MemberIndices<6>(info, {"targetFence", "previousFence", "pos", "x", "y", "z"});
            links.push_back({at[0], at[1], at[2]});
            axes.push_back({at[3], at[4], at[5]});
            isFence.push_back(info.name == "BlockFence");
        }
    }

    // The stored `pos` of a fence, if it has a readable one.
    std::optional<std::array<std::int64_t, 3>> PositionOf(const Graph& graph,
                                                          const Object& fence) const {
        int at = links[fence.info][2];
        const Object* pos = at < 0 ? nullptr : ClassObject(graph, graph.ValuesOf(fence)[at]);
        if (!pos)
            return std::nullopt;
        std::array<std::int64_t, 3> xyz{};
        for (int axis = 0; axis < 3; ++axis) {
            int m = axes[pos->info][static_cast<std::size_t>(axis)];
            if (m < 0 || graph.ValuesOf(*pos)[m].kind != Value::Kind::Primitive)
                return std::nullopt;
            xyz[static_cast<std::size_t>(axis)] =
                static_cast<std::int32_t>(graph.ValuesOf(*pos)[m].bits);
        }
        return xyz;
    }
};

// Positions of any 32-bit value (one the bounds did not reach, in a record of another class):
// each difference is bounded before it is squared.
bool TooFar(const std::array<std::int64_t, 3>& a, const std::array<std::int64_t, 3>& b) {
    std::int64_t squares = 0;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        std::int64_t d = a[axis] - b[axis];
        if (d > fenceReach || d < -fenceReach)
            return true;
        squares += d * d;
    }
    return squares > std::int64_t{fenceReach} * fenceReach;
}

void DropFarLinks(Graph& graph, const FenceLayout& layout, const Object& fence, Report& report) {
    auto here = layout.PositionOf(graph, fence);
    for (int link = 0; link < 2; ++link) {
        int at = layout.links[fence.info][static_cast<std::size_t>(link)];
        if (at < 0)
            continue;
        Value& value = graph.ValuesOf(fence)[at];
        const Object* target = ClassObject(graph, value);
        if (!target || !layout.isFence[target->info])
            continue; // null, or not a fence: the decoder says so
        auto there = layout.PositionOf(graph, *target);
        if (here && there && !TooFar(*here, *there))
            continue;
        value = Value::Null();
        ++report.clamped[link == 0 ? "targetFence" : "previousFence"];
        ++report.total;
    }
}

} // namespace

// One bounded member of a class, with its bound in the value's own terms: the test made for
// every bounded number of a file, nearly all of which lie in their bound (the reader makes it
// itself, see Watch).
struct RangeCheck::Check {
    engine::nrbf::NumberRange range;
    const Bound* bound;

    Check(std::size_t m, const Bound& b) : bound(&b) {
        range.member = static_cast<std::uint32_t>(m);
        range.real = b.type == kReal;
        range.lowestReal = static_cast<float>(b.lowest);
        range.highestReal = static_cast<float>(b.highest);
        range.lowest = static_cast<std::int64_t>(b.lowest);
        range.highest = static_cast<std::int64_t>(b.highest);
    }
};

RangeCheck::RangeCheck() = default;
RangeCheck::~RangeCheck() = default;

std::span<const Bound> Bounds() {
    return kBounds;
}

const Bound* Find(std::string_view owner, std::string_view member) {
    std::string_view plain = PlainName(member);
    for (const Bound& bound : kBounds)
        if (bound.member == plain && (bound.owner.empty() || bound.owner == owner))
            return &bound;
    return nullptr;
}

std::string Report::Describe() const {
    auto list = [](const std::map<std::string, int, std::less<>>& counts, std::string_view what) {
        std::string text;
        for (const auto& [member, count] : counts)
            text += fmt::format("{}{} {}", text.empty() ? "" : ", ", member, count);
        return text.empty() ? text : text + " " + std::string(what);
    };
    std::string mended = list(clamped, "brought into range");
    std::string kept = list(left, "left out of range, for the game to leave out");
    return mended.empty() || kept.empty() ? mended + kept : mended + "; " + kept;
}

bool RangeCheck::Watch(std::uint32_t classIndex, const engine::nrbf::ClassInfo& info,
                       std::vector<engine::nrbf::NumberRange>& ranges) {
    // The first class of a read: one check serves read after read, keeping its storage, and
    // nothing of a read that stopped early is carried into the next.
    if (classIndex == 0)
        Forget();
    // Looked up once per class, not per object: a file may hold a million of one class.
    if (classes_.size() <= classIndex)
        classes_.resize(classIndex + 1);
    Class& entry = classes_[classIndex];
    entry.first = checks_.size();
    // Classes past the first few (not in a game file) are looked up afresh each time.
    constexpr std::uint32_t kRemembered = 64;
    Seen fresh;
    if (classIndex < kRemembered && seen_.size() <= classIndex)
        seen_.resize(classIndex + 1);
    Seen& seen = classIndex < kRemembered ? seen_[classIndex] : fresh;
    if (!seen.valid || seen.name != info.name || seen.members != info.memberNames) {
        seen.valid = false;
        seen.name = info.name;
        seen.members = info.memberNames;
        seen.checks.clear();
        for (std::size_t m = 0; m < info.memberNames.size(); ++m)
            if (const Bound* bound = Find(info.name, info.memberNames[m]))
                seen.checks.emplace_back(m, *bound);
        seen.fence = info.name == "BlockFence";
        seen.valid = true;
    }
    for (const Check& check : seen.checks) {
        checks_.push_back(check);
        ranges.push_back(check.range);
    }
    entry.end = checks_.size();
    entry.fence = seen.fence;
    // Every fence is noted; records of other classes only when a number lies out of range.
    return entry.fence;
}

void RangeCheck::Read(std::uint32_t object, std::uint32_t classIndex, Value* values) {
    const Class& entry = classes_[classIndex];
    // The fences are noted on the way, so that their links take no second walk over every record.
    if (entry.fence)
        fences_.push_back(object);
    for (std::size_t c = entry.first; c < entry.end; ++c) {
        Value& value = values[checks_[c].range.member];
        const Bound* bound = checks_[c].bound;
        if (checks_[c].range.Holds(value))
            continue;
        if (auto fixed = Clamped(value, *bound)) {
            if (bound->mend)
                value = *fixed;
            ++(bound->mend ? report_.clamped : report_.left)[std::string(bound->member)];
            ++report_.total;
        }
    }
}

Report RangeCheck::Finish(Graph& graph) {
    // After the numbers, so that fence links are judged by positions already in range.
    if (!fences_.empty()) {
        const FenceLayout layout(graph);
        for (std::uint32_t fence : fences_)
            DropFarLinks(graph, layout, graph.objects[fence], report_);
    }
    Report report = std::exchange(report_, {});
    Forget();
    return report;
}

void RangeCheck::Forget() {
    // Room for a graph of thousands of classes is given back.
    constexpr std::size_t kMaxKept = 4096;
    if (checks_.capacity() > kMaxKept || classes_.capacity() > kMaxKept ||
        fences_.capacity() > kMaxKept) {
        checks_ = {};
        classes_ = {};
        fences_ = {};
    }
    checks_.clear();
    classes_.clear();
    fences_.clear();
    report_ = {};
}

Report BringIntoRange(Graph& graph) {
    RangeCheck check;
    std::vector<char> watched(graph.classes.size());
    std::vector<engine::nrbf::NumberRange> ranges;
    for (std::size_t c = 0; c < graph.classes.size(); ++c) {
        ranges.clear();
        watched[c] =
            check.Watch(static_cast<std::uint32_t>(c), graph.classes[c], ranges) || !ranges.empty();
    }
    for (std::size_t i = 0; i < graph.objects.size(); ++i) {
        const Object& object = graph.objects[i];
        if (object.kind == Object::Kind::Class && watched[object.info])
            check.Read(static_cast<std::uint32_t>(i), object.info, graph.ValuesOf(object));
    }
    return check.Finish(graph);
}

} // namespace SavedRanges
