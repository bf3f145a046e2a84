#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "document/SHA1.h"
#include "document/blowfish.h"

namespace {

std::vector<uint8_t> fromHex(const std::string& hex)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Published vectors give each 8-byte block as two big-endian 32-bit halves;
// this cipher reads and writes each half little-endian.
std::vector<uint8_t> reverseHalves(std::vector<uint8_t> bytes)
{
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        std::swap(bytes[at], bytes[at + 3]);
        std::swap(bytes[at + 1], bytes[at + 2]);
    }
    return bytes;
}

// What the system's sha1sum says of the bytes.
std::string sha1sumOf(const std::string& bytes)
{
    const auto path = testing_support::makeTempFolder("sha1") / "input.bin";
    testing_support::writeFile(path, bytes);
    const std::string command = "sha1sum '" + path.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    char line[128] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    return got ? std::string(line).substr(0, 40) : std::string();
}

std::string failedExpressionOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return {};
}

} // namespace

TEST(SHA1Digest, TestVectorsAgreeWithSha1sum)
{
    struct Case {
        const char* what;
        std::string text;
        const char* published;
    };
    const Case cases[] = {
        {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {"a million a", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {"55 bytes", std::string(55, 'x'), nullptr},
        {"56 bytes", std::string(56, 'x'), nullptr},
        {"64 bytes", std::string(64, 'x'), nullptr},
    };
    for (const Case& c : cases) {
        const std::string digest = sha1Hex(c.text);
        EXPECT_EQ(digest, sha1sumOf(c.text)) << c.what;
        if (c.published != nullptr) {
            EXPECT_EQ(digest, c.published) << c.what;
        }
        EXPECT_EQ(sha1Hex(c.text), digest) << "a second call starts afresh: " << c.what;
    }
}

TEST(SHA1Digest, NameBasedIds)
{
    EXPECT_EQ(sha1Uuid("abc"), "{a9993e36-4706-516a-ba3e-25717850c26c}");
    const std::string id = sha1Uuid("/home/user/House.plan");
    ASSERT_EQ(id.size(), 38u);
    EXPECT_EQ(id[15], '5');
    EXPECT_NE(std::string("89ab").find(id[20]), std::string::npos) << id;
}

TEST(SHA1Digest, RefusesMoreAfterTheDigest)
{
    SHA1 sha;
    uint8_t first[20];
    uint8_t again[20];
    sha.update("ab");
    sha.update("c");
    sha.result(first);
    sha.result(again);
    EXPECT_EQ(std::vector<uint8_t>(first, first + 20), fromHex("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(std::vector<uint8_t>(again, again + 20), std::vector<uint8_t>(first, first + 20));
    EXPECT_EQ(failedExpressionOf([&] { sha.update("d"); }).rfind("Expression '!mComputed' failed in '", 0), 0u);
    sha.reset();
    EXPECT_EQ(failedExpressionOf([&] { sha.update("d"); }), "");
}

TEST(Blowfish, PublishedVectorsWithLittleEndianHalves)
{
    struct Case {
        std::string key;
        const char* plain;
        const char* cipher;
    };
    // Eight-byte keys are given twice: the key schedule takes the key bytes
    // cyclically, so a doubled key is the same key, and it meets the length rule.
    const Case cases[] = {
        {"00000000000000000000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"30000000000000003000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"11111111111111111111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E577CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> keyBytes = fromHex(c.key);
        const BlowfishKey key(std::string(keyBytes.begin(), keyBytes.end()));
        std::vector<uint8_t> cipher;
        EXPECT_EQ(blowfishEncrypt(key, reverseHalves(fromHex(c.plain)), cipher), 0) << c.key;
        EXPECT_EQ(reverseHalves(cipher), fromHex(c.cipher)) << c.key;
        std::vector<uint8_t> plain;
        blowfishDecrypt(key, cipher, plain);
        EXPECT_EQ(reverseHalves(plain), fromHex(c.plain)) << c.key;
    }
}

TEST(Blowfish, PadsWithZerosToWholeBlocks)
{
    const BlowfishKey key("sixteen byte key");
    struct Case {
        size_t length;
        size_t enciphered;
        int padding;
    };
    for (const Case c : {Case{0, 0, 0}, Case{9, 16, 7}, Case{8, 8, 0}, Case{15, 16, 1}}) {
        std::vector<uint8_t> input;
        for (size_t i = 0; i < c.length; ++i) {
            input.push_back(static_cast<uint8_t>('a' + i));
        }
        std::vector<uint8_t> cipher;
        EXPECT_EQ(blowfishEncrypt(key, input, cipher), c.padding) << c.length;
        EXPECT_EQ(cipher.size(), c.enciphered) << c.length;
        std::vector<uint8_t> plain;
        blowfishDecrypt(key, cipher, plain);
        std::vector<uint8_t> expected = input;
        expected.resize(c.enciphered, 0);
        EXPECT_EQ(plain, expected) << c.length;
        EXPECT_EQ(blowfishDecryptToString(key, cipher), std::string(input.begin(), input.end())) << c.length;
    }
    std::vector<uint8_t> cipher;
    blowfishEncryptString(key, std::string("a\0b", 3), cipher);
    EXPECT_EQ(blowfishDecryptToString(key, cipher), "ab") << "every zero byte is dropped";
}

TEST(Blowfish, RefusesBadKeysAndPartialBlocks)
{
    struct Case {
        size_t length;
        bool valid;
    };
    for (const Case c : {Case{12, false}, Case{13, false}, Case{15, false}, Case{16, true}, Case{20, true}}) {
        const std::string text = failedExpressionOf([&] { BlowfishKey key(std::string(c.length, 'k')); });
        if (c.valid) {
            EXPECT_EQ(text, "") << c.length;
        } else {
            EXPECT_EQ(text.rfind("Expression 'validKey (_key)' failed in '", 0), 0u) << c.length << ": " << text;
        }
    }
    const BlowfishKey key("sixteen byte key");
    std::vector<uint8_t> out;
    EXPECT_EQ(failedExpressionOf([&] { blowfishDecrypt(key, std::vector<uint8_t>(9, 1), out); })
                  .rfind("Expression 'encryptedData.size() == lSize' failed in '", 0),
              0u);
}
