/*
 * Serializes a Graph into bytes appended to a caller's vector. Emitter starts at the root and
 * works through a queue: writing an object emits its members or elements, and objects met there
 * are either written in place (value-type classes, and strings on first sight) or referenced by id
 * and queued for a record of their own. Objects, inlined values and libraries draw ids from one
 * counter, so the order of writing decides the numbers. Library names and class metadata are
 * written once, and later uses name them by id.
 */
#include "engine/serialization/NrbfWriter.h"

#include "engine/serialization/NrbfRecords.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>

namespace engine::nrbf {

namespace {

// Holds the state of a single write, so an instance serves for one Run. The id tables run parallel
// to the graph's objects, classes and libraries, with 0 meaning no id yet; they are sized here and
// never resized, so a reference into them stays valid while nested writes go on.
class Emitter {
public:
    Emitter(const Graph& graph, std::vector<std::uint8_t>& out)
        : graph_(graph), out_(out), length_(out.size()), objectIds_(graph.objects.size(), 0),
          classIds_(graph.classes.size(), 0), libraryIds_(graph.libraries.size(), 0),
          inlining_(graph.objects.size(), false) {}

    void Run() {
        assert(graph_.root < graph_.objects.size());
        // The root needs its id, 1, before anything is written, because the header names it.
        objectIds_[graph_.root] = next_++;
        last_ = graph_.root;
        Record(RecordType::SerializedStreamHeader);
        I32(objectIds_[graph_.root]);
        I32(-1);
        I32(1);
        I32(0);
        queue_.push_back(graph_.root);
        // Writing an object may append to queue_ and reallocate it, so the loop goes by index and
        // asks for size() anew each round; iterators would dangle.
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            std::uint32_t index = queue_[head];
            WriteObject(index, objectIds_[index]);
        }
        Record(RecordType::MessageEnd);
        out_.resize(length_);
    }

private:
    void Record(RecordType type) { U8(static_cast<std::uint8_t>(type)); }

    void U8(std::uint8_t value) {
        Reserve(1);
        out_[length_++] = value;
    }

    void Bytes(const void* data, std::size_t size) {
        Reserve(size);
        std::memcpy(out_.data() + length_, data, size);
        length_ += size;
    }

    // The buffer grows ahead of the bytes written; Run trims it to length_ at the end.
    void Reserve(std::size_t size) {
        // length_ never exceeds out_.size(), so the subtraction cannot wrap. Taking capacity()
        // into account puts memory reserved beforehand to use in one step, and the last term makes
        // the request fit even when doubling does not: an empty vector without capacity asked for
        // 1 byte grows to 4097.
        if (out_.size() - length_ < size) {
            out_.resize(std::max({out_.capacity(), out_.size() * 2, length_ + size + 4096}));
        }
    }

    template <class T>
    void Fixed(T value) {
        // Copies the value as it lies in memory, so the bytes go out in the host's order.
        Bytes(&value, sizeof(T));
    }

    void I32(std::int32_t value) { Fixed(value); }

    // The byte length goes first, seven bits at a time from the low end, with the high bit set on
    // all but the last byte. A text of 300 bytes gets 0xAC 0x02: 300 | 0x80 cut to a byte is 0xAC,
    // and 300 >> 7 is 2.
    void String(std::string_view text) {
        auto length = static_cast<std::uint32_t>(text.size());
        while (length >= 0x80) {
            U8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        U8(static_cast<std::uint8_t>(length));
        Bytes(text.data(), text.size());
    }

    // Must run before the tag of the record that uses the library is written, since it may emit a
    // whole record of its own, which would otherwise land inside the other one.
    void EnsureLibrary(std::uint32_t library) {
        if (library == kNoLibrary || libraryIds_[library] != 0) {
            return;
        }
        libraryIds_[library] = next_++;
        Record(RecordType::BinaryLibrary);
        I32(libraryIds_[library]);
        String(graph_.libraries[library]);
    }

    void WriteObject(std::uint32_t index, std::int32_t id) {
        const Object& object = graph_.objects[index];
        switch (object.kind) {
        case Object::Kind::Class:
            WriteClass(object, id);
            break;
        case Object::Kind::String:
            Record(RecordType::BinaryObjectString);
            I32(id);
            String(graph_.TextOf(object));
            break;
        case Object::Kind::Array:
            WriteArray(object, id);
            break;
        }
    }

    void WriteClass(const Object& object, std::int32_t id) {
        const ClassInfo& info = graph_.classes[object.info];
        std::int32_t& metadataId = classIds_[object.info];
        if (metadataId != 0) {
            Record(RecordType::ClassWithId);
            I32(id);
            I32(metadataId);
        } else {
            // Set before the members are written, so that an object of the same class nested among
            // them already uses the short ClassWithId form. The id may be negative when the first
            // object of the class is an inlined one; only 0 means unset.
            metadataId = id;
            WriteClassMetadata(info, id);
        }
        const Value* values = graph_.ValuesOf(object);
        for (std::uint32_t i = 0; i < object.valueCount; ++i) {
            // A member declared primitive goes out as bare bytes, its type being known from the
            // metadata. In an untyped class the same value passes through WriteValue, which puts a
            // record tag and a type byte before it.
            if (info.typed && info.memberTypes[i].binary == BinaryType::Primitive) {
                assert(values[i].kind == Value::Kind::Primitive);
                Primitive(values[i]);
            } else {
                WriteValue(values[i]);
            }
        }
    }

    void WriteClassMetadata(const ClassInfo& info, std::int32_t id) {
        EnsureLibrary(info.library);
        for (const MemberType& type : info.memberTypes) {
            if (type.binary == BinaryType::Class) {
                EnsureLibrary(type.library);
            }
        }
        bool system = info.library == kNoLibrary;
        if (info.typed) {
            Record(system ? RecordType::SystemClassWithMembersAndTypes
                          : RecordType::ClassWithMembersAndTypes);
        } else {
            Record(system ? RecordType::SystemClassWithMembers : RecordType::ClassWithMembers);
        }
        I32(id);
        String(info.name);
        I32(static_cast<std::int32_t>(info.memberNames.size()));
        for (const std::string& name : info.memberNames) {
            String(name);
        }
        if (info.typed) {
            for (const MemberType& type : info.memberTypes) {
                U8(static_cast<std::uint8_t>(type.binary));
            }
            // Needs a loop of its own: the type bytes of all members come first, then the details
            // of those that have any.
            for (const MemberType& type : info.memberTypes) {
                AdditionalInfo(type);
            }
        }
        if (!system) {
            I32(libraryIds_[info.library]);
        }
    }

    void AdditionalInfo(const MemberType& type) {
        switch (type.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            U8(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            String(type.className);
            break;
        case BinaryType::Class:
            String(type.className);
            // The id is already set, because the callers pass the library to EnsureLibrary before
            // they open their record.
            I32(libraryIds_[type.library]);
            break;
        default:
            break;
        }
    }

    void WriteValue(const Value& value) {
        switch (value.kind) {
        case Value::Kind::Null:
            Record(RecordType::ObjectNull);
            break;
        case Value::Kind::Primitive:
            Record(RecordType::MemberPrimitiveTyped);
            U8(static_cast<std::uint8_t>(value.primitive));
            Primitive(value);
            break;
        case Value::Kind::Object:
            WriteObjectValue(value.ObjectIndex());
            break;
        }
    }

    // Recursion happens only through inlined value types and so ends at kMaxInlineDepth; other
    // classes and arrays wait in queue_, which keeps a long chain of objects off the call stack.
    void WriteObjectValue(std::uint32_t index) {
        const Object& object = graph_.objects[index];
        // A graph read from a hostile stream may nest value types without end or in a cycle;
        // past a bound, or on the way round, such an object is written as a reference instead.
        if (object.kind == Object::Kind::Class && graph_.classes[object.info].valueType &&
            inlineDepth_ < kMaxInlineDepth && !inlining_[index]) {
            inlining_[index] = true;
            ++inlineDepth_;
            // Each inlining writes a full copy under a fresh negative id: with next_ at 7 the copy
            // gets -7 and next_ becomes 8. objectIds_ and last_ stay untouched, so a later
            // fallback to a reference still gives the object an ordinary id and queues it.
            WriteClass(object, -next_++);
            --inlineDepth_;
            inlining_[index] = false;
            return;
        }
        std::int32_t& id = objectIds_[index];
        if (id != 0) {
            Record(RecordType::MemberReference);
            I32(id);
            // The platform's formatter spends an id on a repeated reference, except when it
            // names the object looked up just before.
            if (index != last_) {
                // With A and B already numbered and B looked up last, the references A, A, B use
                // up two ids: one for the first A, none for the second, one for B.
                ++next_;
            }
            last_ = index;
            return;
        }
        id = next_++;
        last_ = index;
        // A string's first use carries the text itself in place of a reference, so it is not
        // queued; later uses refer to this id.
        if (object.kind == Object::Kind::String) {
            WriteObject(index, id);
            return;
        }
        queue_.push_back(index);
        Record(RecordType::MemberReference);
        I32(id);
    }

    void WriteArray(const Object& array, std::int32_t id) {
        const ArrayInfo& info = graph_.arrays[array.info];
        if (info.element.binary == BinaryType::Class) {
            EnsureLibrary(info.element.library);
        }
        // The cast relies on ArrayRecord's enumerators having the same numbers as the matching
        // RecordType tags.
        Record(static_cast<RecordType>(info.record));
        I32(id);
        switch (info.record) {
        case ArrayRecord::Binary:
            U8(info.arrayType);
            I32(static_cast<std::int32_t>(info.lengths.size()));
            for (std::int32_t length : info.lengths) {
                I32(length);
            }
            // No count precedes the bounds; an empty list adds nothing to the stream.
            for (std::int32_t bound : info.lowerBounds) {
                I32(bound);
            }
            U8(static_cast<std::uint8_t>(info.element.binary));
            AdditionalInfo(info.element);
            break;
        case ArrayRecord::SinglePrimitive:
            I32(info.lengths.at(0));
            U8(static_cast<std::uint8_t>(info.element.primitive));
            break;
        case ArrayRecord::SingleObject:
        case ArrayRecord::SingleString:
            I32(info.lengths.at(0));
            break;
        }
        WriteElements(array, info.element.binary == BinaryType::Primitive);
    }

    // Primitive elements follow each other without tags. Otherwise neighbouring nulls are gathered
    // into one record: null, null, null, X becomes a run of 3 and then X. Class members get no
    // such treatment in WriteClass, where each null has its own record.
    void WriteElements(const Object& array, bool primitive) {
        const Value* values = graph_.ValuesOf(array);
        for (std::uint32_t i = 0; i < array.valueCount;) {
            if (primitive) {
                Primitive(values[i++]);
                continue;
            }
            std::uint32_t nulls = 0;
            while (i + nulls < array.valueCount && values[i + nulls].IsNull()) {
                ++nulls;
            }
            if (nulls == 0) {
                WriteValue(values[i++]);
            } else {
                NullRun(nulls);
                i += nulls;
            }
        }
    }

    // Picks the shortest form: 1 null takes one byte, 2 to 255 take two bytes, and 256 or more
    // take five. The count must not be 0, which would be written as an empty run.
    void NullRun(std::uint32_t count) {
        if (count == 1) {
            Record(RecordType::ObjectNull);
        } else if (count < 256) {
            Record(RecordType::ObjectNullMultiple256);
            U8(static_cast<std::uint8_t>(count));
        } else {
            Record(RecordType::ObjectNullMultiple);
            I32(static_cast<std::int32_t>(count));
        }
    }

    // Writes the value without a type tag. The casts keep the low bits, which preserves negative
    // numbers in two's complement, and a Single goes out as its 32-bit pattern rather than being
    // converted.
    void Primitive(const Value& value) {
        switch (value.primitive) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            U8(static_cast<std::uint8_t>(value.bits));
            break;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            Fixed(static_cast<std::uint16_t>(value.bits));
            break;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            Fixed(static_cast<std::uint32_t>(value.bits));
            break;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            Fixed(value.bits);
            break;
        case PrimitiveType::Char:
            Utf8(static_cast<std::uint32_t>(value.bits));
            break;
        case PrimitiveType::Decimal:
            // For a decimal, bits is an index into the graph's decimal texts; at() throws if it is
            // out of range.
            String(graph_.decimals.at(value.bits));
            break;
        }
    }

    // Encodes one code point in one to four bytes with no length before it, as the lead byte tells
    // the size. For example, 0x20AC becomes 0xE2 0x82 0xAC.
    void Utf8(std::uint32_t code) {
        if (code < 0x80) {
            U8(static_cast<std::uint8_t>(code));
        } else if (code < 0x800) {
            U8(static_cast<std::uint8_t>(0xc0 | code >> 6));
            U8(static_cast<std::uint8_t>(0x80 | (code & 0x3f)));
        } else if (code < 0x10000) {
            U8(static_cast<std::uint8_t>(0xe0 | code >> 12));
            U8(static_cast<std::uint8_t>(0x80 | (code >> 6 & 0x3f)));
            U8(static_cast<std::uint8_t>(0x80 | (code & 0x3f)));
        } else {
            U8(static_cast<std::uint8_t>(0xf0 | (code >> 18 & 0x07)));
            U8(static_cast<std::uint8_t>(0x80 | (code >> 12 & 0x3f)));
            U8(static_cast<std::uint8_t>(0x80 | (code >> 6 & 0x3f)));
            U8(static_cast<std::uint8_t>(0x80 | (code & 0x3f)));
        }
    }

    const Graph& graph_;
    std::vector<std::uint8_t>& out_;
    std::size_t length_; // bytes of out_ in use
    std::int32_t next_ = 1;
    std::vector<std::int32_t> objectIds_;
    std::vector<std::int32_t> classIds_;
    std::vector<std::int32_t> libraryIds_;
    std::vector<std::uint32_t> queue_;
    std::uint32_t last_ = kNoObject; // the object whose id was last assigned or referenced
    static constexpr int kMaxInlineDepth = 64;
    int inlineDepth_ = 0;
    std::vector<bool> inlining_;
};

} // namespace

// Keeps what out already holds and appends after it. For 1000 values and 100 objects the estimate
// is 5000 + 900 + 4096 = 9996 further bytes, which Emitter takes up through capacity() at its
// first growth.
void WriteGraph(const Graph& graph, std::vector<std::uint8_t>& out) {
    // Most values take four or five bytes; the buffer still grows if this falls short.
    out.reserve(out.size() + graph.values.size() * 5 + graph.objects.size() * 9 + 4096);
    Emitter(graph, out).Run();
}

std::vector<std::uint8_t> WriteGraph(const Graph& graph) {
    std::vector<std::uint8_t> out;
    WriteGraph(graph, out);
    return out;
}

} // namespace engine::nrbf
