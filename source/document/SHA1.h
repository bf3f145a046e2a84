#pragma once
// SHA-1 digests of text: the name of a document's backup folder, and the
// name-based ids the library database gives its items.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class SHA1 {
public:
    SHA1() { reset(); }

    // Starts a new message.
    void reset();
    // Adds bytes to the message. Fails (a failed-expression error) after
    // the digest was taken or when the message length overflowed.
    void update(const void* bytes, size_t count);
    void update(const std::string& text) { update(text.data(), text.size()); }
    // Finishes the message (once) and gives the digest.
    void result(uint8_t out[20]);
    // reset, update and result.
    void digest(const void* bytes, size_t count, uint8_t out[20]);

private:
    void processBlock();

    std::array<uint32_t, 5> mHash{};
    std::array<uint8_t, 64> mBlock{};
    size_t mBlockIndex = 0;
    uint32_t mLengthLow = 0;
    uint32_t mLengthHigh = 0;
    bool mComputed = false;
    bool mCorrupted = false;
};

// The process's digest, made on first use.
SHA1& getSHA1();

// The digest of the characters of a text as 40 lowercase hexadecimal digits.
std::string sha1Hex(const std::string& text);
// The digest as a name-based id: "{xxxxxxxx-xxxx-5xxx-yxxx-xxxxxxxxxxxx}".
std::string sha1Uuid(const std::string& text);
