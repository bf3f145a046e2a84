#pragma once
// The Blowfish cipher of enciphered record payloads: electronic codebook
// mode with zero padding, each 8-byte block taken as two 32-bit halves in
// little-endian byte order.
#include <cstdint>
#include <string>
#include <vector>

class BlowfishKey {
public:
    // A key of at least 13 bytes whose length is a multiple of 4; another
    // key is a programming error (a failed-expression error is thrown).
    explicit BlowfishKey(const std::string& key);

    const std::string& bytes() const { return mKey; }

private:
    std::string mKey;
};

// Enciphers the input, padded with zero bytes to a multiple of 8, into the
// output; answers the number of padding bytes (0 to 7).
int blowfishEncrypt(const BlowfishKey& key, const std::vector<uint8_t>& input, std::vector<uint8_t>& output);
// Deciphers an input whose length is a multiple of 8 (else a failed-expression
// error is thrown) into an output of the same length.
void blowfishDecrypt(const BlowfishKey& key, const std::vector<uint8_t>& input, std::vector<uint8_t>& output);
// Enciphers the characters of a text (no terminator).
int blowfishEncryptString(const BlowfishKey& key, const std::string& text, std::vector<uint8_t>& output);
// Deciphers and keeps every byte that is not 0.
std::string blowfishDecryptToString(const BlowfishKey& key, const std::vector<uint8_t>& input);
