#include "text/fontObj.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/streamObjects.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/TextEncoding.h"
#include "host/DrawDevice.h"

namespace {

// A face stored in a fixed array of old files: the bytes up to the first
// zero, all of them when there is none.
std::string readFixedFace(baseIOStream& stream, size_t size)
{
    char bytes[32] = {};
    stream.readBytes(bytes, size);
    return toUtf8FromStored(std::string(bytes, strnlen(bytes, size)));
}

// The sort key of the flags: bold, italic, legacy size, underline,
// strikeout, the first the most significant.
int styleRank(uint8_t style)
{
    return ((style & fontObj::kFontBold) ? 16 : 0) | ((style & fontObj::kFontItalic) ? 8 : 0) |
           ((style & fontObj::kFontLegacySize) ? 4 : 0) | ((style & fontObj::kFontUnderline) ? 2 : 0) |
           ((style & fontObj::kFontStrikeout) ? 1 : 0);
}

} // namespace

fontObj::fontObj(const std::string& face, bool bold, bool italic, bool underline, bool strikeout, uint8_t charSet)
    : mFaceName(face),
      mStyle(uint8_t((bold ? kFontBold : 0) | (italic ? kFontItalic : 0) | (underline ? kFontUnderline : 0) |
                     (strikeout ? kFontStrikeout : 0) | kFontLegacySize)),
      mCharSet(charSet)
{
}

fontObj::fontObj(const host::FontDesc& desc)
    : fontObj(desc.face(), desc.weight >= host::kFontWeightBold, desc.italic != 0, desc.underline != 0,
              desc.strikeOut != 0, desc.charSet)
{
}

fontObj::fontObj(const fontObj& other)
    : lobject(other), mFaceName(other.mFaceName), mStyle(uint8_t(other.mStyle & kFontStyleMask)),
      mCharSet(other.mCharSet)
{
}

fontObj& fontObj::operator=(const fontObj& other)
{
    if (this != &other) {
        mFaceName = other.mFaceName;
        mStyle = uint8_t((mStyle & ~kFontStyleMask) | (other.mStyle & kFontStyleMask));
    }
    return *this;
}

bool fontObj::operator==(const fontObj& other) const
{
    return mFaceName == other.mFaceName && (mStyle & kFontStyleMask) == (other.mStyle & kFontStyleMask);
}

bool fontObj::operator<(const fontObj& other) const
{
    if (const int order = mFaceName.compare(other.mFaceName); order != 0) {
        return order < 0;
    }
    return styleRank(mStyle) < styleRank(other.mStyle);
}

host::FontDesc fontObj::makeFontDesc(int32_t pixelHeight) const
{
    host::FontDesc desc;
    desc.height = -pixelHeight;
    desc.weight = isBold() ? host::kFontWeightBold : 0;
    desc.italic = hasStyle(kFontItalic) ? 1 : 0;
    desc.underline = hasStyle(kFontUnderline) ? 1 : 0;
    desc.strikeOut = hasStyle(kFontStrikeout) ? 1 : 0;
    desc.charSet = 1;
    desc.quality = 3;
    desc.setFace(mFaceName);
    return desc;
}

baseIOStream& fontObj::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    std::string face;
    if (version >= kVersionFontNameString) {
        lobject::read(stream);
        face = stream.readString();
    } else {
        face = readFixedFace(stream, version >= kVersionFontLongName ? 32 : 16);
    }
    // Bits 2-3 (and 5-7) keep their value unless the stream holds them.
    uint8_t style = mStyle;
    const auto setLowBits = [&style](unsigned bits) { style = uint8_t((style & ~0x03u) | (bits & 0x03u)); };
    if (version >= kVersionFontStyleFlags) {
        const uint8_t stored = stream.readUInt8();
        style = uint8_t((style & ~kFontStyleMask) | (stored & kFontStyleMask));
    } else if (version >= kVersionFontLegacySizeBit) {
        const uint8_t stored = stream.readUInt8();
        setLowBits(stored);
        style = uint8_t((style & ~kFontLegacySize) | ((stored & 0x04) ? kFontLegacySize : 0));
    } else {
        if (version >= kVersionFontStyleByte) {
            setLowBits(stream.readUInt8());
        } else if (version >= kVersionFontLongName) {
            setLowBits(uint16_t(stream.readInt16()));
        } else {
            setLowBits(0);
        }
        style |= kFontLegacySize;
    }
    uint8_t charSet = mCharSet;
    if (version >= kVersionFontCharSet) {
        charSet = stream.readUInt8();
    }
    mFaceName = face;
    mStyle = style;
    mCharSet = charSet;
    return stream;
}

baseIOStream& fontObj::write(baseIOStream& stream)
{
    lobject::write(stream);
    stream.writeString(mFaceName);
    stream.writeUInt8(uint8_t(mStyle & kFontStyleMask));
    stream.writeUInt8(mCharSet);
    return stream;
}

const fontObj& fontObj::getDefault()
{
    static const fontObj font;
    return font;
}

fontTable::~fontTable()
{
    clearFonts();
}

void fontTable::clearFonts()
{
    for (int32_t i = 0; i < mFonts.size(); ++i) {
        delete mFonts.getAt(i);
        mFonts.setAt(i, nullptr);
    }
}

bool fontTable::isValidIndex(int16_t number) const
{
    return number >= 0 && number < mFonts.size() && mFonts.getAt(number) != nullptr;
}

const fontObj& fontTable::fontAt(int16_t number) const
{
    if (isValidIndex(number)) {
        if (const auto* font = dynamic_cast<const fontObj*>(mFonts.getAt(number))) {
            return *font;
        }
    }
    return fontObj::getDefault();
}

void fontTable::addFont(fontObj* font)
{
    delete mFonts.getAt(mNextNumber);
    mFonts.setAt(mNextNumber, font);
    ++mNextNumber;
}

baseIOStream& fontTable::read(baseIOStream& stream)
{
    // Files from the version on whose text objects carry their own font hold
    // no table data (a table is never written), nor does an empty record.
    if (stream.getVersion() >= kVersionDefaultsFontTableGone ||
        (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0)) {
        return stream;
    }
    lobject::read(stream);
    clearFonts();
    SparsePtrArray<lobject*> fonts;
    try {
        fonts.read(stream);
    } catch (...) {
        for (int32_t i = 0; i < fonts.size(); ++i) {
            delete fonts.getAt(i);
        }
        throw;
    }
    int32_t count = 0;
    for (int32_t i = 0; i < fonts.size(); ++i) {
        lobject* entry = fonts.getAt(i);
        // Only fonts belong in the table; anything else in a slot is dropped.
        if (entry != nullptr && dynamic_cast<fontObj*>(entry) == nullptr) {
            delete entry;
            entry = nullptr;
        }
        mFonts.setAt(i, entry);
        count += entry != nullptr ? 1 : 0;
    }
    mNextNumber = count;
    return stream;
}

baseIOStream& fontTable::write(baseIOStream& stream)
{
    // The table exists only while old files are read; no stream carries it.
    VIX_ASSERT(false);
    return stream;
}

namespace {

// The longest face name of a text record after an old font record.
constexpr size_t kLegacyFaceCapacity = 2048;
// The code that tells a font record not followed by its face name.
constexpr long long kNoLegacyFaceRecord = 314000611;

// The oldest files keep a font's face name in a text record of its own
// right after the font record. A record of any other kind is reported and
// left to the next reader, with its data; the font keeps the face it read.
void readLegacyFaceRecord(pictIO& file, fontObj& font)
{
    int16_t length = 0;
    const uint8_t* record = file.readRecord(length, false);
    if (record == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoLegacyFaceRecord);
        return;
    }
    const auto type = static_cast<int16_t>(record[2] | (record[3] << 8));
    if (length < pictIO::kHeaderSize || type != ioStringObs::kType) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoLegacyFaceRecord);
        file.pushBackRecord();
        return;
    }
    std::vector<char> buffer(kLegacyFaceCapacity, '\0');
    ioStringObs text(buffer.data(), buffer.size());
    if (file.readObject(text)) {
        font.setFaceName(toUtf8FromStored(std::string(buffer.data(), strnlen(buffer.data(), buffer.size()))));
    }
}

} // namespace

fontObj* readLegacyFontRecord(pictIO& file, genPlanInfo* info)
{
    // The code that tells a font record met before the plan information.
    constexpr long long kNoPlanInformation = 314002999;
    if (info == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoPlanInformation);
        return nullptr;
    }
    fontTable& table = info->ensureLegacyFontTable();
    auto font = std::make_unique<fontObj>();
    if (!file.readObject(*font)) {
        return nullptr;
    }
    if (file.getVersion() < kVersionFontNameString) {
        readLegacyFaceRecord(file, *font);
    }
    fontObj* added = font.release();
    table.addFont(added);
    return added;
}
