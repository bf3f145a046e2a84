/*
 * Computes SHA-1 digests and turns them into hexadecimal text or ids. Bytes gather in a 64-byte
 * block; each full block is mixed into five running words and the block starts over. Taking the
 * result pads the last block and closes the message, after which only a reset allows more bytes.
 * The text helpers share one instance and start it afresh on each call.
 */
#include "document/SHA1.h"

#include "foundation/ExpressionFailed.h"

namespace {

#define SHA1_CHECK(condition)                                              \
    do {                                                                   \
        if (!(condition)) {                                                \
            throwExpressionFailed(#condition, __FILE_NAME__, __LINE__);    \
        }                                                                  \
    } while (false)

uint32_t rotateLeft(uint32_t value, int bits)
{
    // The count must be 1 to 31, because shifting 32 bits by 32 is undefined; the callers use 1, 5
    // and 30.
    return (value << bits) | (value >> (32 - bits));
}

std::string toHex(const uint8_t* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // The high half comes first, so the byte 0xA7 is written as "a7".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
    }
    return text;
}

} // namespace

void SHA1::reset()
{
    mHash = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};
    mBlock.fill(0);
    mBlockIndex = 0;
    mLengthLow = 0;
    mLengthHigh = 0;
    mComputed = false;
    mCorrupted = false;
}

void SHA1::update(const void* bytes, size_t count)
{
    SHA1_CHECK(!mCorrupted);
    SHA1_CHECK(!mComputed);
    const auto* data = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count && !mCorrupted; ++i) {
        SHA1_CHECK(mBlockIndex < mBlock.size());
        mBlock[mBlockIndex++] = data[i];
        // The length is kept in bits across two 32-bit words: the low one wraps to 0 after 2^29
        // bytes and carries into the high one. If that wraps too, the message can no longer be
        // finished.
        mLengthLow += 8;
        if (mLengthLow == 0) {
            ++mLengthHigh;
            if (mLengthHigh == 0) {
                mCorrupted = true;
            }
        }
        if (mBlockIndex == mBlock.size()) {
            processBlock();
        }
    }
}

void SHA1::result(uint8_t out[20])
{
    SHA1_CHECK(!mCorrupted);
    if (!mComputed) {
        SHA1_CHECK(mBlockIndex < mBlock.size());
        mBlock[mBlockIndex++] = 0x80;
        // The last 8 bytes of a block hold the length. After 55 message bytes the marker brings
        // the index to 56 and the length still fits; after 56 it is 57, so this block is filled
        // with zeros and the length goes into another.
        if (mBlockIndex > 56) {
            while (mBlockIndex < mBlock.size()) {
                mBlock[mBlockIndex++] = 0;
            }
            processBlock();
        }
        while (mBlockIndex < 56) {
            mBlock[mBlockIndex++] = 0;
        }
        for (int i = 0; i < 4; ++i) {
            mBlock[56 + i] = static_cast<uint8_t>(mLengthHigh >> (24 - 8 * i));
            mBlock[60 + i] = static_cast<uint8_t>(mLengthLow >> (24 - 8 * i));
        }
        processBlock();
        // The message bytes are wiped but the five words stay, so asking again gives the same
        // digest without padding twice.
        mBlock.fill(0);
        mLengthLow = 0;
        mLengthHigh = 0;
        mComputed = true;
    }
    for (int i = 0; i < 20; ++i) {
        out[i] = static_cast<uint8_t>(mHash[size_t(i / 4)] >> (24 - 8 * (i % 4)));
    }
}

void SHA1::digest(const void* bytes, size_t count, uint8_t out[20])
{
    reset();
    update(bytes, count);
    result(out);
}

void SHA1::processBlock()
{
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        // Bytes are joined with the highest first, whatever the machine's own byte order, so the
        // digest is the same everywhere.
        w[t] = uint32_t(mBlock[size_t(4 * t)]) << 24 | uint32_t(mBlock[size_t(4 * t + 1)]) << 16 |
               uint32_t(mBlock[size_t(4 * t + 2)]) << 8 | uint32_t(mBlock[size_t(4 * t + 3)]);
    }
    for (int t = 16; t < 80; ++t) {
        w[t] = rotateLeft(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
    }
    uint32_t a = mHash[0], b = mHash[1], c = mHash[2], d = mHash[3], e = mHash[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f;
        uint32_t k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        const uint32_t next = rotateLeft(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = rotateLeft(b, 30);
        b = a;
        a = next;
    }
    mHash[0] += a;
    mHash[1] += b;
    mHash[2] += c;
    mHash[3] += d;
    mHash[4] += e;
    mBlockIndex = 0;
}

SHA1& getSHA1()
{
    // As the instance is shared, a message being built on it with update is lost when sha1Hex or
    // sha1Uuid runs in between.
    static SHA1 instance;
    return instance;
}

std::string sha1Hex(const std::string& text)
{
    uint8_t digest[20];
    getSHA1().digest(text.data(), text.size(), digest);
    return toHex(digest, sizeof digest);
}

std::string sha1Uuid(const std::string& text)
{
    uint8_t digest[20];
    getSHA1().digest(text.data(), text.size(), digest);
    // The upper bits are overwritten to mark a name-based id: 0xAB becomes 0x5B here, and 0xFF
    // becomes 0xBF in the byte below. Only the first 16 of the 20 digest bytes are used.
    digest[6] = static_cast<uint8_t>((digest[6] & 0x0F) | 0x50);
    digest[8] = static_cast<uint8_t>((digest[8] & 0x3F) | 0x80);
    const std::string hex = toHex(digest, 16);
    return "{" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12) + "}";
}
