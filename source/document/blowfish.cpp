/*
 * Enciphers and deciphers byte vectors with Blowfish, computing the cipher's starting tables from
 * pi instead of storing them. Each public call builds a Schedule from the key, which mixes the key
 * into a copy of those tables, and then runs it over the data block by block. The pi tables are
 * computed on first use and shared by later calls, while a Schedule lives for one call only. The
 * string functions are thin layers over the vector ones.
 */
#include "document/blowfish.h"

#include <array>
#include <cstring>

#include "foundation/ExpressionFailed.h"

namespace {

constexpr size_t kPCount = 18;
constexpr size_t kSCount = 4 * 256;

// The cipher's starting state is the fractional part of pi in hexadecimal:
// the first 18 words fill the P-array, the next 1024 the four S-boxes. They
// are computed once with Machin's formula, pi = 16 atan(1/5) - 4 atan(1/239),
// in fixed point of 32-bit words (word 0 the integer part, two spare words
// at the end absorb the rounding of the series).
class FixedPoint {
public:
    // One integer word, 18 for the P-array, 1024 for the S-boxes and 2 spare words make 1045.
    static constexpr size_t kWords = 1 + kPCount + kSCount + 2;

    bool isZero() const
    {
        for (uint32_t word : mWords) {
            if (word != 0) {
                return false;
            }
        }
        return true;
    }
    void setOne()
    {
        mWords.fill(0);
        mWords[0] = 1;
    }
    // Long division from the most significant word down. The rest stays below the divisor, so each
    // quotient fits in 32 bits; what remains after the last word is dropped.
    void divide(uint32_t divisor)
    {
        uint64_t rest = 0;
        for (uint32_t& word : mWords) {
            const uint64_t value = (rest << 32) | word;
            word = static_cast<uint32_t>(value / divisor);
            rest = value % divisor;
        }
    }
    // Runs from the least significant word up so that the carry moves towards word 0. A carry out
    // of word 0 is lost, which does not matter here, as 16 atan(1/5) is only about 3.16.
    void multiply(uint32_t factor)
    {
        uint64_t carry = 0;
        for (size_t i = kWords; i-- > 0;) {
            const uint64_t value = uint64_t(mWords[i]) * factor + carry;
            mWords[i] = static_cast<uint32_t>(value);
            carry = value >> 32;
        }
    }
    void add(const FixedPoint& other)
    {
        uint64_t carry = 0;
        for (size_t i = kWords; i-- > 0;) {
            const uint64_t value = uint64_t(mWords[i]) + other.mWords[i] + carry;
            mWords[i] = static_cast<uint32_t>(value);
            carry = value >> 32;
        }
    }
    // The result must not be negative, since a borrow out of word 0 is lost. Within a word, 0 - 1
    // gives -1, and adding 2^32 leaves 0xFFFFFFFF with a borrow of 1 for the next word up.
    void subtract(const FixedPoint& other)
    {
        int64_t borrow = 0;
        for (size_t i = kWords; i-- > 0;) {
            int64_t value = int64_t(mWords[i]) - other.mWords[i] - borrow;
            borrow = value < 0 ? 1 : 0;
            mWords[i] = static_cast<uint32_t>(value + (borrow << 32));
        }
    }
    uint32_t word(size_t i) const { return mWords[i]; }

private:
    std::array<uint32_t, kWords> mWords{};
};

// atan(1 / x) = sum over k of (-1)^k / ((2k + 1) x^(2k + 1)).
FixedPoint arctanOfInverse(uint32_t x)
{
    FixedPoint sum;
    FixedPoint power;
    power.setOne();
    power.divide(x);
    const uint32_t square = x * x;
    // Ends when the power has shrunk to zero in every word, as further terms could add nothing.
    // The power is divided by x squared each time: for x = 5 it runs 1/5, 1/125, 1/3125.
    for (uint32_t k = 0; !power.isZero(); ++k) {
        FixedPoint term = power;
        term.divide(2 * k + 1);
        if (k % 2 == 0) {
            sum.add(term);
        } else {
            sum.subtract(term);
        }
        power.divide(square);
    }
    return sum;
}

struct InitialState {
    std::array<uint32_t, kPCount> p;
    std::array<uint32_t, kSCount> s;
};

const InitialState& initialState()
{
    // A function-local static is initialized once, even when several threads make the first call
    // together.
    static const InitialState state = [] {
        FixedPoint pi = arctanOfInverse(5);
        pi.multiply(16);
        FixedPoint second = arctanOfInverse(239);
        second.multiply(4);
        pi.subtract(second);
        InitialState result{};
        for (size_t i = 0; i < kPCount; ++i) {
            // Word 0 holds the integer part 3 and is left out, so the tables start with the first
            // fractional word.
            result.p[i] = pi.word(1 + i);
        }
        for (size_t i = 0; i < kSCount; ++i) {
            result.s[i] = pi.word(1 + kPCount + i);
        }
        return result;
    }();
    return state;
}

class Schedule {
public:
    // The key must not be empty, because its bytes are indexed and its length is a divisor;
    // BlowfishKey guarantees this. The 18 entries take 72 key bytes, starting over at the end of
    // the key: with 16 bytes, entry 4 begins again at byte 0.
    explicit Schedule(const std::string& key)
    {
        const InitialState& start = initialState();
        mP = start.p;
        mS = start.s;
        size_t at = 0;
        for (uint32_t& entry : mP) {
            uint32_t bits = 0;
            for (int i = 0; i < 4; ++i) {
                bits = (bits << 8) | static_cast<uint8_t>(key[at]);
                at = (at + 1) % key.size();
            }
            entry ^= bits;
        }
        uint32_t left = 0;
        uint32_t right = 0;
        // Each pass enciphers the previous result with the tables as changed so far, so the order
        // is part of the cipher: first the P-array in 9 passes, then the S-boxes in 512.
        for (size_t i = 0; i < kPCount; i += 2) {
            encipher(left, right);
            mP[i] = left;
            mP[i + 1] = right;
        }
        for (size_t i = 0; i < kSCount; i += 2) {
            encipher(left, right);
            mS[i] = left;
            mS[i + 1] = right;
        }
    }

    void encipher(uint32_t& left, uint32_t& right) const { run(left, right, false); }
    void decipher(uint32_t& left, uint32_t& right) const { run(left, right, true); }

private:
    // Sixteen rounds; deciphering takes the P-array from its end.
    void run(uint32_t& left, uint32_t& right, bool reverse) const
    {
        const auto p = [&](size_t i) { return mP[reverse ? kPCount - 1 - i : i]; };
        for (size_t i = 0; i < 16; ++i) {
            left ^= p(i);
            right ^= round(left);
            std::swap(left, right);
        }
        // Undoes the swap of the last round, after which the two remaining P entries are applied.
        // This lets the same routine decipher with only the P order reversed.
        std::swap(left, right);
        right ^= p(16);
        left ^= p(17);
    }

    // Each byte of x, highest first, picks an entry from its own 256-word S-box. The sums wrap
    // modulo 2^32, as the cipher requires.
    uint32_t round(uint32_t x) const
    {
        const uint32_t a = mS[x >> 24];
        const uint32_t b = mS[256 + ((x >> 16) & 0xFF)];
        const uint32_t c = mS[512 + ((x >> 8) & 0xFF)];
        const uint32_t d = mS[768 + (x & 0xFF)];
        return ((a + b) ^ c) + d;
    }

    std::array<uint32_t, kPCount> mP;
    std::array<uint32_t, kSCount> mS;
};

uint32_t loadHalf(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

void storeHalf(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Enciphers or deciphers whole blocks in place.
void processBlocks(const Schedule& schedule, std::vector<uint8_t>& bytes, bool decipher)
{
    // A tail shorter than 8 bytes would be left as it is, so both callers make sure of whole
    // blocks first.
    for (size_t at = 0; at + 8 <= bytes.size(); at += 8) {
        uint32_t left = loadHalf(&bytes[at]);
        uint32_t right = loadHalf(&bytes[at + 4]);
        if (decipher) {
            schedule.decipher(left, right);
        } else {
            schedule.encipher(left, right);
        }
        storeHalf(&bytes[at], left);
        storeHalf(&bytes[at + 4], right);
    }
}

// Both conditions together make 16 the shortest accepted length: 12 is too short, and 13 to 15 are
// not multiples of 4.
bool validKey(const std::string& key)
{
    return key.size() >= 13 && key.size() % 4 == 0;
}

} // namespace

BlowfishKey::BlowfishKey(const std::string& key) : mKey(key)
{
    if (!validKey(mKey)) {
        throwExpressionFailed("validKey (_key)", __FILE_NAME__, __LINE__);
    }
}

int blowfishEncrypt(const BlowfishKey& key, const std::vector<uint8_t>& input, std::vector<uint8_t>& output)
{
    const Schedule schedule(key.bytes());
    // The outer remainder turns 8 into 0 for whole blocks: 13 bytes get 3 of padding, 16 get none.
    // The count is not stored in the output, so a caller needing the exact length must keep it.
    const size_t padding = (8 - input.size() % 8) % 8;
    output = input;
    output.resize(input.size() + padding, 0);
    processBlocks(schedule, output, false);
    return static_cast<int>(padding);
}

void blowfishDecrypt(const BlowfishKey& key, const std::vector<uint8_t>& input, std::vector<uint8_t>& output)
{
    const size_t lSize = input.size() - input.size() % 8;
    if (input.size() != lSize) {
        throwExpressionFailed("encryptedData.size() == lSize", __FILE_NAME__, __LINE__);
    }
    const Schedule schedule(key.bytes());
    output = input;
    processBlocks(schedule, output, true);
}

int blowfishEncryptString(const BlowfishKey& key, const std::string& text, std::vector<uint8_t>& output)
{
    return blowfishEncrypt(key, std::vector<uint8_t>(text.begin(), text.end()), output);
}

std::string blowfishDecryptToString(const BlowfishKey& key, const std::vector<uint8_t>& input)
{
    std::vector<uint8_t> plain;
    blowfishDecrypt(key, input, plain);
    std::string text;
    for (uint8_t byte : plain) {
        // Dropping zero bytes removes the padding without knowing its count. It applies anywhere
        // in the data, so this suits text that holds no zero characters.
        if (byte != 0) {
            text += static_cast<char>(byte);
        }
    }
    return text;
}
