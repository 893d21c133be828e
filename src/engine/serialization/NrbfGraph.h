#pragma once

// The object graph of one binary-formatter stream ([MS-NRBF]): what the reader produces and the
// writer consumes. Objects refer to each other by index into Graph::objects, never by file id;
// the writer assigns ids afresh.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::nrbf {

enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// The whole-number primitives, the only ones an enumeration's value may have.
constexpr bool IsInteger(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
        return true;
    default:
        return false;
    }
}

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

inline constexpr std::uint32_t kNoLibrary = 0xffffffffu;
inline constexpr std::uint32_t kNoObject = 0xffffffffu;

// The declared type of one member or array element, as written in typed records.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray only
    std::string className;                          // SystemClass and Class only
    std::uint32_t library = kNoLibrary;             // Class only: index into Graph::libraries

    bool operator==(const MemberType&) const = default;
};

// Class metadata. Objects that share a ClassInfo are written once in full and then by class id,
// as the platform does for every further object of the same type.
struct ClassInfo {
    std::string name;
    std::uint32_t library = kNoLibrary; // kNoLibrary for system classes
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes; // empty when untyped
    bool typed = true;
    // Value types are written inline where they are used, never referenced.
    bool valueType = false;
};

enum class ArrayRecord : std::uint8_t {
    Binary = 7,
    SingleObject = 16,
    SinglePrimitive = 15,
    SingleString = 17,
};

struct ArrayInfo {
    ArrayRecord record = ArrayRecord::Binary;
    std::uint8_t arrayType =
        0; // BinaryArrayTypeEnum: 0 single, 1 jagged, 2 rectangular, 3-5 offset
    std::vector<std::int32_t> lengths;
    std::vector<std::int32_t> lowerBounds; // offset array types only
    MemberType element;
};

// A member or element value: nothing, a primitive held in its bit pattern, or an object.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Int32;
    // Primitive: the value's bits (Single and Double as IEEE bits, Char as a code point,
    // Decimal as an index into Graph::decimals); Object: the index into Graph::objects.
    std::uint64_t bits = 0;

    static Value Null() { return {}; }
    static Value Object(std::uint32_t index) { return {Kind::Object, PrimitiveType::Int32, index}; }
    static Value Of(PrimitiveType type, std::uint64_t bits) {
        return {Kind::Primitive, type, bits};
    }
    static Value Bool(bool v) { return Of(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value Int32(std::int32_t v) {
        return Of(PrimitiveType::Int32, static_cast<std::uint32_t>(v));
    }
    static Value Single(float v);

    bool IsNull() const { return kind == Kind::Null; }
    bool IsObject() const { return kind == Kind::Object; }
    std::uint32_t ObjectIndex() const { return static_cast<std::uint32_t>(bits); }
    bool operator==(const Value&) const = default;
};

struct Object {
    enum class Kind : std::uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    std::uint32_t info = 0; // Class: index into classes; Array: into arrays; String: into texts
    std::uint32_t firstValue = 0; // members or elements: Graph::values[firstValue, + valueCount)
    std::uint32_t valueCount = 0;
    // Where its record starts in the stream it was read from. (Its id there is not kept: the
    // writer assigns ids afresh, and every walk over a file's records reads less without it.)
    std::uint32_t offset = 0;
};

struct Graph {
    std::vector<std::string> libraries;
    std::vector<ClassInfo> classes;
    std::vector<ArrayInfo> arrays;
    std::vector<Object> objects;
    std::vector<Value> values;
    std::vector<std::string> decimals;
    std::vector<std::string> texts; // of String objects
    std::uint32_t root = kNoObject;

    // Empty, keeping the storage.
    void Clear();

    const Value* ValuesOf(const Object& object) const { return values.data() + object.firstValue; }
    Value* ValuesOf(const Object& object) { return values.data() + object.firstValue; }
    const ClassInfo& ClassOf(const Object& object) const { return classes[object.info]; }
    const std::string& TextOf(const Object& object) const { return texts[object.info]; }

    std::uint32_t AddLibrary(std::string name);
    std::uint32_t AddClass(ClassInfo info);
    std::uint32_t AddString(std::string text);
    // Adds an object with `count` null values and returns its index. Here, where the reader
    // inlines it: it runs for every record of a file.
    std::uint32_t AddClassObject(std::uint32_t classIndex, std::uint32_t count) {
        Object object;
        object.kind = Object::Kind::Class;
        object.info = classIndex;
        object.firstValue = static_cast<std::uint32_t>(values.size());
        object.valueCount = count;
        values.insert(values.end(), count, Value::Null()); // a plain fill, unlike resize
        objects.push_back(object);
        return static_cast<std::uint32_t>(objects.size() - 1);
    }
    std::uint32_t AddArray(ArrayInfo info, std::uint32_t count);
};

} // namespace engine::nrbf
