/*
 * Works out the bucket count a dictionary reaches by growing through primes, and gives primitive
 * types their names as text. DictionaryHashSize replays the growth step by step and asks GetPrime
 * for each next size; GetPrime searches a fixed table first and tests odd numbers with IsPrime
 * only past the table's end. The functions keep no state between calls.
 */
#include "engine/serialization/ObjectCodec.h"

#include <array>

namespace engine::nrbf {

namespace {

// Trial division by odd numbers up to the square root. It would accept 1, which does not matter
// here: GetPrime passes only odd candidates above the last table entry.
bool IsPrime(std::int32_t candidate) {
    if ((candidate & 1) == 0) {
        return candidate == 2;
    }
    for (std::int32_t divisor = 3; divisor * divisor <= candidate; divisor += 2) {
        if (candidate % divisor == 0) {
            return false;
        }
    }
    return true;
}

// The platform's table of bucket counts, and its rule beyond the table.
std::int32_t GetPrime(std::int32_t min) {
    static constexpr std::array<std::int32_t, 72> kPrimes = {
        3,       7,       11,      17,      23,      29,      37,      47,      59,
        71,      89,      107,     131,     163,     197,     239,     293,     353,
        431,     521,     631,     761,     919,     1103,    1327,    1597,    1931,
        2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
        12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,
        62851,   75431,   90523,   108631,  130363,  156437,  187751,  225307,  270371,
        324449,  389357,  467237,  560689,  672827,  807403,  968897,  1162687, 1395263,
        1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    for (std::int32_t prime : kPrimes) {
        if (prime >= min) {
            return prime;
        }
    }
    // `min | 1` starts at min itself when min is odd, else at the next odd number.
    for (std::int32_t candidate = min | 1; candidate < 0x7fffffff; candidate += 2) {
        if (IsPrime(candidate) && (candidate - 1) % 101 != 0) {
            return candidate;
        }
    }
    return min;
}

} // namespace

std::int32_t DictionaryHashSize(std::int32_t count) {
    if (count == 0) {
        return 0; // never filled: no buckets yet
    }
    // Replaying the growth matters: 18 entries go through 3, 7 and 17 to 37, while GetPrime(18)
    // alone would give 23.
    std::int32_t size = GetPrime(0);
    while (size < count) {
        size = GetPrime(2 * size); // grown when full, to the prime above twice the count
    }
    return size;
}

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    }
    // Reached only by a value that has no case above.
    return "primitive";
}

} // namespace engine::nrbf
