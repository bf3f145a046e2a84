/*
 * Reads one record ahead and decides by its type: a text record is decoded into a fixed buffer,
 * while a record of another type is pushed back for the next reader.
 */
#include "images/TextRecord.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "document/pictIO.h"
#include "document/streamObjects.h"
#include "images/imageFiles.h"

namespace {

// The longest text of such a record: a path of the old program.
constexpr size_t kTextCapacity = 1024;

int16_t recordTypeInTextRecord(const uint8_t* record)
{
    // Low byte first: bytes 0x34, 0x12 at offsets 2 and 3 give 0x1234.
    return static_cast<int16_t>(record[2] | (record[3] << 8));
}

} // namespace

std::string readTextRecord(pictIO& file, bool locate)
{
    int16_t length = 0;
    const uint8_t* record = file.readRecord(length, false);
    if (record == nullptr) {
        return {};
    }
    if (recordTypeInTextRecord(record) != ioStringObs::kType) {
        file.pushBackRecord();
        return {};
    }
    std::vector<char> buffer(kTextCapacity, '\0');
    ioStringObs text(buffer.data(), buffer.size());
    file.readObject(text);
    // Bounded, so a text filling the buffer without a zero still ends.
    const std::string read(buffer.data(), strnlen(buffer.data(), buffer.size()));
    return locate ? locateTextureFile(read) : read;
}
