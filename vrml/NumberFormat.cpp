#include "vrml/NumberFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace
{
using u64 = std::uint64_t;
// The compiler's 128-bit integer; __extension__ marks its use as deliberate under -Wpedantic.
__extension__ typedef unsigned __int128 u128;

constexpr u64 kPowersOfTen[] = {1ULL,
                                10ULL,
                                100ULL,
                                1000ULL,
                                10000ULL,
                                100000ULL,
                                1000000ULL,
                                10000000ULL,
                                100000000ULL,
                                1000000000ULL,
                                10000000000ULL,
                                100000000000ULL,
                                1000000000000ULL,
                                10000000000000ULL,
                                100000000000000ULL,
                                1000000000000000ULL,
                                10000000000000000ULL};
static_assert(std::size(kPowersOfTen) == kMaxDecimalPlaces + 1);

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr u64 kDigitLimits[] = {1ULL,
                                10ULL,
                                100ULL,
                                1000ULL,
                                10000ULL,
                                100000ULL,
                                1000000ULL,
                                10000000ULL,
                                100000000ULL,
                                1000000000ULL,
                                10000000000ULL,
                                100000000000ULL,
                                1000000000000ULL,
                                10000000000000ULL,
                                100000000000000ULL,
                                1000000000000000ULL,
                                10000000000000000ULL,
                                100000000000000000ULL,
                                1000000000000000000ULL,
                                10000000000000000000ULL};

int digitCount(u64 n)
{
    // The bit length gives the count or one less (log10(2) is about 1233 / 4096); one look at the
    // power of ten decides, where a loop of divisions would cost one per digit.
    const int estimate = (static_cast<int>(std::bit_width(n)) * 1233) >> 12; // 0 to 19
    return n < 10 ? 1 : estimate + (n >= kDigitLimits[estimate] ? 1 : 0);
}

// Writes exactly `count` digits of n (leading zeros included) ending at `end`. Numbers of 32 bits
// take the cheaper 32-bit divisions, two digits at a time.
void writeDigitsBackwards(std::uint32_t n, int count, char* end)
{
    while (count >= 2)
    {
        const std::uint32_t rest = n / 100;
        const unsigned pair = (n - rest * 100) * 2;
        n = rest;
        *--end = kDigitPairs[pair + 1];
        *--end = kDigitPairs[pair];
        count -= 2;
    }
    if (count == 1)
        *--end = static_cast<char>('0' + n % 10);
}

void writeDigitsBackwards(u64 n, int count, char* end)
{
    // Eight digits at a time from the end while the number is wider than 32 bits.
    while (n > 0xFFFFFFFFULL && count > 8)
    {
        const u64 rest = n / 100000000ULL;
        writeDigitsBackwards(static_cast<std::uint32_t>(n - rest * 100000000ULL), 8, end);
        end -= 8;
        count -= 8;
        n = rest;
    }
    if (n <= 0xFFFFFFFFULL)
    {
        writeDigitsBackwards(static_cast<std::uint32_t>(n), count, end);
        return;
    }
    while (count >= 2)
    {
        const unsigned pair = static_cast<unsigned>(n % 100) * 2;
        n /= 100;
        *--end = kDigitPairs[pair + 1];
        *--end = kDigitPairs[pair];
        count -= 2;
    }
    if (count == 1)
        *--end = static_cast<char>('0' + n % 10);
}

// The magnitude times 10^places, rounded to the nearest integer (ties to even), when it fits in
// 64 bits: the exact binary value is m * 2^e, so the product and the discarded remainder are exact
// in 128-bit integers. False sends the value to the general conversion.
bool scaledMagnitude(double value, int places, u64& scaled)
{
    const u64 bits = std::bit_cast<u64>(value);
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    u64 mantissa = bits & ((1ULL << 52) - 1);
    int exponent = -1074;
    if (biasedExponent != 0)
    {
        mantissa |= 1ULL << 52;
        exponent = biasedExponent - 1075;
    }
    if (mantissa == 0)
    {
        scaled = 0;
        return true;
    }
    if (exponent >= 0)
    {
        if (exponent > 11)
            return false;
        const u128 product = static_cast<u128>(mantissa << exponent) * kPowersOfTen[places];
        if (product >> 64)
            return false;
        scaled = static_cast<u64>(product);
        return true;
    }
    const int shift = -exponent;
    const u128 product = static_cast<u128>(mantissa) * kPowersOfTen[places]; // below 2^107
    if (shift > 107)
    {
        scaled = 0; // less than half a unit of the last digit
        return true;
    }
    u128 quotient = product >> shift;
    const u128 remainder = product & ((static_cast<u128>(1) << shift) - 1);
    const u128 half = static_cast<u128>(1) << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1)))
        ++quotient;
    if (quotient >> 64)
        return false;
    scaled = static_cast<u64>(quotient);
    return true;
}

// Sixteen digits of n < 10^16, leading zeros included, from blocks of fixed size: no loop per
// digit and only divisions by constants.
void writeFourDigits(std::uint32_t n, char* out)
{
    const std::uint32_t high = n / 100;
    std::memcpy(out, kDigitPairs + 2 * high, 2);
    std::memcpy(out + 2, kDigitPairs + 2 * (n - high * 100), 2);
}

void writeEightDigits(std::uint32_t n, char* out)
{
    const std::uint32_t high = n / 10000;
    writeFourDigits(high, out);
    writeFourDigits(n - high * 10000, out + 4);
}

void writeSixteenDigits(u64 n, char* out)
{
    const u64 high = n / 100000000ULL;
    writeEightDigits(static_cast<std::uint32_t>(high), out);
    writeEightDigits(static_cast<std::uint32_t>(n - high * 100000000ULL), out + 8);
}

constexpr u64 kSixteenDigits = 10000000000000000ULL;

// The text of a scaled magnitude below 10^16 with at most 15 decimals, which is every coordinate
// of a drawing: its digits made at once, the significant ones copied out.
char* writeShortScaled(bool negative, u64 scaled, int places, char* first, char* last)
{
    char digits[32]; // sixteen digits, then room for the fixed-size copies below to read
    writeSixteenDigits(scaled, digits);
    std::memset(digits + 16, '0', 16);
    const int count = std::max(digitCount(scaled), places + 1); // "0.xxxx" keeps its 0
    const bool minus = negative && scaled != 0;
    const std::size_t length =
        static_cast<std::size_t>(minus) + static_cast<std::size_t>(count) + (places > 0 ? 1 : 0);
    if (static_cast<std::size_t>(last - first) < length)
        return nullptr;
    char* out = first;
    if (minus)
        *out++ = '-';
    const int integerDigits = count - places;
    const char* integerPart = digits + 16 - count;
    const char* fraction = digits + 16 - places;
    // Copies of a fixed size where the room allows: they cost a few moves, where one of the
    // exact length would call the library.
    const bool roomy = static_cast<std::size_t>(last - first) >= length + 16;
    if (roomy)
        std::memcpy(out, integerPart, 16);
    else
        std::copy(integerPart, integerPart + integerDigits, out);
    out += integerDigits;
    if (places > 0)
    {
        *out++ = '.';
        if (roomy)
            std::memcpy(out, fraction, 16);
        else
            std::copy(fraction, fraction + places, out);
        out += places;
    }
    return out;
}

char* writeScaled(bool negative, u64 scaled, int places, char* first, char* last)
{
    if (scaled < kSixteenDigits && places <= 15)
        return writeShortScaled(negative, scaled, places, first, last);
    const u64 unit = kPowersOfTen[places];
    const u64 integerPart = scaled / unit;
    const u64 fraction = scaled % unit;
    const bool minus = negative && scaled != 0;
    const int integerDigits = digitCount(integerPart);
    const std::size_t length = static_cast<std::size_t>(minus) +
                               static_cast<std::size_t>(integerDigits) +
                               (places > 0 ? 1 + static_cast<std::size_t>(places) : 0);
    if (static_cast<std::size_t>(last - first) < length)
        return nullptr;
    char* out = first;
    if (minus)
        *out++ = '-';
    writeDigitsBackwards(integerPart, integerDigits, out + integerDigits);
    out += integerDigits;
    if (places > 0)
    {
        *out++ = '.';
        writeDigitsBackwards(fraction, places, out + places);
        out += places;
    }
    return out;
}

// Large magnitudes: the library's exact conversion, with a minus in front of an all-zero text
// removed (it cannot occur at these magnitudes, but the rule is kept in one place).
char* writeGeneral(double value, int places, char* first, char* last)
{
    const auto result = std::to_chars(first, last, value, std::chars_format::fixed, places);
    if (result.ec != std::errc())
        return nullptr;
    char* end = result.ptr;
    if (*first == '-' && std::all_of(first + 1, end, [](char c) { return c == '0' || c == '.'; }))
    {
        std::memmove(first, first + 1, static_cast<std::size_t>(end - first - 1));
        --end;
    }
    return end;
}
} // namespace

bool isWritable(double value)
{
    return std::fabs(value) <= kMaxWritableMagnitude;
} // false for NaN

int clampDecimalPlaces(int decimalPlaces)
{
    return std::clamp(decimalPlaces, 0, kMaxDecimalPlaces);
}

FixedText formatFixed(double value, int decimalPlaces, char* first, char* last)
{
    const bool substituted = !std::isfinite(value);
    if (substituted)
        value = 0.0;
    const int places = clampDecimalPlaces(decimalPlaces);
    u64 scaled = 0;
    if (scaledMagnitude(value, places, scaled))
        return {writeScaled(std::signbit(value), scaled, places, first, last), substituted};
    return {writeGeneral(value, places, first, last), substituted};
}
