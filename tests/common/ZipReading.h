/*
 * Walks the archive's local headers in order from byte 0 and unpacks the first entry with the
 * wanted name into a string. readZipEntry takes each header field through zipLittle and turns to
 * the central directory only for entries whose sizes come after their data. Stored bytes are
 * copied, deflated ones go through zlib. The walk ends at the first position without a local
 * header signature.
 */
#pragma once
// Reading one entry of a zip archive in a test (stored or deflated), by the
// local file headers: enough to look into the workbooks the program writes.
#include <cstdint>
#include <cstring>
#include <string>

#include <zlib.h>

namespace testing_support {

// Goes from the last byte down, so the first ends up lowest: 50 4B 03 04 gives 0x04034b50. The
// caller keeps at + size within bytes, with size at most 4.
inline uint32_t zipLittle(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int n = size - 1; n >= 0; --n) {
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(n)]);
    }
    return value;
}

// The entry's bytes; false when the archive has no such entry or it is
// damaged.
inline bool readZipEntry(const std::string& archive, const std::string& name, std::string& contents)
{
    size_t at = 0;
    while (at + 30 <= archive.size() && zipLittle(archive, at, 4) == 0x04034b50) {
        const uint32_t flags = zipLittle(archive, at + 6, 2);
        const uint32_t method = zipLittle(archive, at + 8, 2);
        uint32_t packed = zipLittle(archive, at + 18, 4);
        uint32_t size = zipLittle(archive, at + 22, 4);
        const uint32_t nameLength = zipLittle(archive, at + 26, 2);
        const uint32_t extraLength = zipLittle(archive, at + 28, 2);
        const size_t data = at + 30 + nameLength + extraLength;
        if (data > archive.size()) {
            return false;
        }
        const std::string entry = archive.substr(at + 30, nameLength);
        if ((flags & 8) != 0) {
            // Sizes follow the data: find them in the central directory.
            const size_t central = archive.find(std::string("PK\x01\x02", 4));
            size_t c = central;
            packed = 0;
            while (c != std::string::npos && c + 46 <= archive.size() && zipLittle(archive, c, 4) == 0x02014b50) {
                const uint32_t length = zipLittle(archive, c + 28, 2);
                if (archive.compare(c + 46, length, entry) == 0) {
                    packed = zipLittle(archive, c + 20, 4);
                    size = zipLittle(archive, c + 24, 4);
                    break;
                }
                // A central record is 46 fixed bytes, then name, extra field and comment.
                c += 46 + length + zipLittle(archive, c + 30, 2) + zipLittle(archive, c + 32, 2);
            }
        }
        if (data + packed > archive.size()) {
            return false;
        }
        if (entry == name) {
            if (method == 0) {
                contents = archive.substr(data, packed);
                return true;
            }
            if (method != 8) {
                return false;
            }
            contents.assign(size, '\0');
            z_stream stream{};
            // Negative window bits select raw deflate, since zip entries carry no zlib header.
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
                return false;
            }
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(archive.data() + data));
            stream.avail_in = packed;
            stream.next_out = reinterpret_cast<Bytef*>(contents.data());
            stream.avail_out = size;
            const int result = inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
            // On false, contents has already been overwritten.
            return result == Z_STREAM_END && stream.total_out == size;
        }
        // The 16 bytes are the descriptor's signature, checksum and two sizes: a 5-byte name, no
        // extra field and 10 packed bytes lead from 0 to 61.
        at = data + packed + ((flags & 8) != 0 ? 16 : 0);
    }
    return false;
}

} // namespace testing_support
