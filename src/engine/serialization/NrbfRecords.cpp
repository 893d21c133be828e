/*
 * Gives record tags a printable name and tests whether a raw byte is a primitive type code; both
 * functions are pure and accept any byte value.
 */
#include "engine/serialization/NrbfRecords.h"

#include <fmt/format.h>

namespace engine::nrbf {

// The switch has no default label, so a tag cast from a byte outside the enum, such as 19, drops
// past it and yields "unknown (type 19)".
std::string RecordName(RecordType type) {
    switch (type) {
    case RecordType::SerializedStreamHeader:
        return "SerializationHeader";
    case RecordType::ClassWithId:
        return "ClassWithId";
    case RecordType::SystemClassWithMembers:
        return "SystemClassWithMembers";
    case RecordType::ClassWithMembers:
        return "ClassWithMembers";
    case RecordType::SystemClassWithMembersAndTypes:
        return "SystemClassWithMembersAndTypes";
    case RecordType::ClassWithMembersAndTypes:
        return "ClassWithMembersAndTypes";
    case RecordType::BinaryObjectString:
        return "BinaryObjectString";
    case RecordType::BinaryArray:
        return "BinaryArray";
    case RecordType::MemberPrimitiveTyped:
        return "MemberPrimitiveTyped";
    case RecordType::MemberReference:
        return "MemberReference";
    case RecordType::ObjectNull:
        return "ObjectNull";
    case RecordType::MessageEnd:
        return "MessageEnd";
    case RecordType::BinaryLibrary:
        return "BinaryLibrary";
    case RecordType::ObjectNullMultiple256:
        return "ObjectNullMultiple256";
    case RecordType::ObjectNullMultiple:
        return "ObjectNullMultiple";
    case RecordType::ArraySinglePrimitive:
        return "ArraySinglePrimitive";
    case RecordType::ArraySingleObject:
        return "ArraySingleObject";
    case RecordType::ArraySingleString:
        return "ArraySingleString";
    case RecordType::MethodCall:
        return "MethodCall";
    case RecordType::MethodReturn:
        return "MethodReturn";
    }
    // fmt does not format an enum class by itself, hence the cast to int.
    return fmt::format("unknown (type {})", static_cast<int>(type));
}

// Codes run from 1 to 16 with a hole at 4: 3 and 5 pass, while 0, 4 and 17 fail. kPrimitiveString
// (18) fails too, so code that also takes strings must test for it separately.
bool IsPrimitiveType(std::uint8_t value) {
    return value >= 1 && value <= 16 && value != 4;
}

} // namespace engine::nrbf
