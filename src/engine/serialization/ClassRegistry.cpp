/*
 * Holds the table that ties C++ types to platform class names and answers lookups by type or name.
 * Declarations add descriptors and their fields; sealing then works out each class's written
 * members and whether the whole registry can bypass the graph. Each descriptor has its own
 * allocation, so pointers held by the maps, caches and base links survive growth of the list.
 */
#include "engine/serialization/ClassRegistry.h"

#include "engine/serialization/ObjectWriter.h"

#include <utility>

namespace engine::nrbf {

// Each step applies that class's own cast, since a base part may start at another address. The
// depth must not exceed the length of the base chain.
void* ClassDescriptor::Up(void* object, int depth) const {
    const ClassDescriptor* at = this;
    for (int i = 0; i < depth; ++i) {
        object = at->toBase(object);
        at = at->base;
    }
    return object;
}

const std::vector<ClassDescriptor::RawSlot>& ClassDescriptor::RawSlots(const void* instance) const {
    // Seal must have run before the first call, or an empty list would be kept for good.
    if (!rawReady) {
        void* object = const_cast<void*>(instance);
        for (const Slot& slot : slots) {
            void* part = Up(object, slot.depth);
            // The offset is the distance to the declaring base plus the field's place in it: a
            // base 16 bytes in with a field at 8 gives 24.
            std::ptrdiff_t offset = static_cast<char*>(part) - static_cast<char*>(object) +
                                    slot.field->codec->OffsetIn(part);
            raw.push_back({slot.field->codec->RawPrimitive(), offset});
        }
        rawReady = true;
    }
    return raw;
}

bool ClassDescriptor::DerivesFrom(const std::type_info& other) const {
    return DepthOf(other) >= 0;
}

// The class itself counts as depth 0 and its direct base as 1, so DerivesFrom is also true for the
// class's own type.
int ClassDescriptor::DepthOf(const std::type_info& other) const {
    int depth = 0;
    for (const ClassDescriptor* at = this; at != nullptr; at = at->base, ++depth) {
        if (at->typeInfo == &other) {
            return depth;
        }
    }
    return -1;
}

ClassDescriptor& ClassRegistry::Add(const std::type_info& typeInfo, std::string_view name,
                                    std::string_view library, ClassDescriptor::Kind kind) {
    std::type_index type(typeInfo);
    // Member lists are built once, in Seal, so a class added later would have none.
    assert(!sealed_ && "declare every class before the first read or write");
    auto descriptor = std::make_unique<ClassDescriptor>();
    descriptor->name = std::string(name);
    descriptor->library = std::string(library);
    descriptor->kind = kind;
    descriptor->ordinal = classes_.size();
    descriptor->type = type;
    descriptor->typeInfo = &typeInfo;
    ClassDescriptor& added = *descriptor;
    bool fresh = byType_.emplace(type, &added).second;
    // The key views the descriptor's own string, not the caller's argument, which may not live as
    // long. The emplace stands before the && so that it runs even when the type was a duplicate.
    fresh = byName_.emplace(std::string_view(added.name), &added).second && fresh;
    assert(fresh && "class declared twice");
    (void)fresh;
    classes_.push_back(std::move(descriptor));
    return added;
}

namespace {

// The platform's short type name: what follows the namespace and any enclosing class.
std::string_view ShortName(std::string_view name) {
    std::size_t cut = name.find_last_of(".+");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// The platform's member order: the class's own fields, then every inherited field that is not
// private, nearest base first; then each base's non-public fields again under "Base+name".
void BuildSlots(ClassDescriptor& descriptor) {
    // Example: a class with field a, whose base B has private p and protected q, gets a, q, B+p,
    // B+q.
    int depth = 0;
    for (const ClassDescriptor* at = &descriptor; at != nullptr; at = at->base, ++depth) {
        for (const FieldDescriptor& field : at->fields) {
            if (depth == 0 || field.access != Access::Private) {
                // Slots point into the fields vectors, so no field may be added once the slots are
                // built.
                descriptor.slots.push_back({field.name, &field, depth});
            }
        }
    }
    depth = 1;
    for (const ClassDescriptor* at = descriptor.base; at != nullptr; at = at->base, ++depth) {
        for (const FieldDescriptor& field : at->fields) {
            if (field.access != Access::Public) {
                descriptor.slots.push_back(
                    {std::string(ShortName(at->name)) + "+" + field.name, &field, depth});
            }
        }
    }
}

} // namespace

// Waits until everything is declared because a class's slots depend on its bases' fields. Later
// calls return at once, which keeps slots from being appended twice.
void ClassRegistry::Seal() const {
    if (sealed_) {
        return;
    }
    writesDirectly_ = true;
    readsDirectly_ = true;
    for (const auto& descriptor : classes_) {
        BuildSlots(*descriptor);
        for (const FieldDescriptor& field : descriptor->fields) {
            // One field that cannot be written directly turns this off for the whole registry.
            writesDirectly_ = writesDirectly_ && field.codec->WritesDirectly();
            readsDirectly_ = readsDirectly_ && field.codec->ReadsDirectly();
        }
    }
    sealed_ = true;
}

namespace {

std::string QualifiedName(const ClassDescriptor& descriptor) {
    return descriptor.name + ", " +
           (descriptor.library.empty() ? std::string(kSystemLibrary) : descriptor.library);
}

} // namespace

const DictionaryNames& ClassRegistry::Dictionary(const std::type_info& map,
                                                 const ClassDescriptor& key,
                                                 const ClassDescriptor& value) const {
    // The cache key is the map type alone, so key and value count only on the first call for it.
    // The unique_ptr keeps returned references valid when the table rehashes.
    std::unique_ptr<DictionaryNames>& names = dictionaries_[&map];
    if (!names) {
        names = std::make_unique<DictionaryNames>();
        // Each argument has its own brackets because a qualified name contains commas itself.
        std::string arguments = "[[" + QualifiedName(key) + "],[" + QualifiedName(value) + "]]";
        names->name = "System.Collections.Generic.Dictionary`2" + arguments;
        names->pairName = "System.Collections.Generic.KeyValuePair`2" + arguments;
        names->pairArrayName = names->pairName + "[]";
        names->comparerName =
            "System.Collections.Generic.ObjectEqualityComparer`1[[" + QualifiedName(key) + "]]";
        names->key = &key;
    }
    return *names;
}

// These defaults are reached only if a caller skips the WritesDirectly or ReadsDirectly check.
WireType FieldCodec::Wire(const void*, ObjectWriter&) const {
    assert(false && "the field cannot be written directly");
    return {};
}

void FieldCodec::Write(const void*, ObjectWriter&) const {
    assert(false && "the field cannot be written directly");
}

void FieldCodec::Read(void*, ObjectReader&, const MemberIn&) const {
    assert(false && "the field cannot be read directly");
}

const ClassDescriptor* ClassRegistry::Find(std::type_index type) const {
    auto found = byType_.find(type);
    return found == byType_.end() ? nullptr : found->second;
}

const ClassDescriptor* ClassRegistry::Find(const std::type_info& type) const {
    // The low address bits vary little because of alignment, so they are shifted out. Types that
    // share an entry replace each other.
    CacheEntry& entry = cache_[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % cache_.size()];
    if (entry.type != &type) {
        entry.type = &type;
        // A miss is stored too, so declare a type before looking it up here. The type_index
        // overload keeps no cache.
        entry.descriptor = Find(std::type_index(type));
    }
    return entry.descriptor;
}

const ClassDescriptor* ClassRegistry::Find(std::string_view name) const {
    // "Block" gives 5 * 31 + 111 * 7 + 107 = 1039, which is slot 15 of 64. An empty name has no
    // characters to read and takes slot 0.
    const std::size_t slot =
        name.empty() ? 0
                     : (name.size() * 31 + static_cast<unsigned char>(name[name.size() / 2]) * 7 +
                        static_cast<unsigned char>(name.back())) %
                           nameCache_.size();
    const ClassDescriptor*& cached = nameCache_[slot];
    if (cached != nullptr && cached->name == name) {
        return cached;
    }
    auto found = byName_.find(name);
    if (found == byName_.end()) {
        // Misses are not cached, so a name declared afterwards is still found.
        return nullptr;
    }
    cached = found->second;
    return cached;
}

} // namespace engine::nrbf
