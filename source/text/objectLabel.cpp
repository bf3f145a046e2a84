#include "text/objectLabel.h"

#include <array>
#include <cstring>

#include "document/baseIOStream.h"
#include "foundation/TextEncoding.h"

void objectLabel::readLegacy(baseIOStream& stream)
{
    std::array<char, kLegacyRecordSize> bytes{};
    stream.readBytes(bytes.data(), bytes.size());
    const size_t length = strnlen(bytes.data(), bytes.size());
    mText = toUtf8FromStored(std::string(bytes.data(), length));
}
