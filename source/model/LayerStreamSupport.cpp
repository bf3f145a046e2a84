/*
 * Guards the layer readers against damaged counts and reads the fixed name field; damage is
 * reported to the messaging system before an exception ends the read.
 */
#include "model/LayerStreamSupport.h"

#include <cstring>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/TextEncoding.h"

namespace {

// "Part of the file could not be read correctly."
constexpr int kDamagedFileData = 272030113;

} // namespace

void reportDamagedLayerData(const char* file, int line)
{
    getMessagingSystem().report(file, line, kError, kDamagedFileData);
}

void checkLayerCount(baseIOStream& stream, int64_t count, size_t itemSize, const char* file, int line)
{
    // The stream's own exception is replaced after the report, so callers get kBadData with a text
    // about layers.
    try {
        stream.checkCount(count, itemSize);
    } catch (const baseIOStream::exception&) {
        reportDamagedLayerData(file, line);
        throw baseIOStream::exception(baseIOStream::kBadData, "A stored layer count is larger than the data that follows.");
    }
}

std::string readFixedLayerName(baseIOStream& stream)
{
    // The extra zero byte ends the string even when a name fills all 32 bytes.
    char field[kFixedLayerNameSize + 1] = {};
    if (stream.isFileStream()) {
        for (size_t i = 0; i < kFixedLayerNameSize; ++i) {
            stream.read(&field[i], 1);
        }
    } else {
        stream.read(field, kFixedLayerNameSize);
    }
    return toUtf8FromStored(std::string(field, std::strlen(field)));
}
