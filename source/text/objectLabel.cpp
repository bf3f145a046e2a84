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

std::string objectLabel::getNumberText(int32_t id) const
{
    const int64_t number = int64_t(id) + 1;
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return mPrefix + (number < 0 ? "-" : "") + digits;
}
