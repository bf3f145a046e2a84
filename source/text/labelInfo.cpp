#include "text/labelInfo.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"

void labelInfo::setText(const std::string& text)
{
    // Characters, not bytes: a cut never splits a UTF-8 sequence.
    size_t characters = 0;
    size_t end = 0;
    while (end < text.size()) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
            if (characters == kMaxTextLength) {
                break;
            }
            ++characters;
        }
        ++end;
    }
    mText = text.substr(0, end);
}

void labelInfo::readSettings(baseIOStream& stream)
{
    if (stream.getVersion() < kVersionLabelSettings) {
        return;
    }
    const int16_t mode = stream.readInt16();
    const std::string text = stream.readString();
    setMode(mode);
    setText(text);
}

void labelInfo::writeSettings(baseIOStream& stream) const
{
    stream.writeInt16(static_cast<int16_t>(getMode()));
    stream.writeString(getText());
}

void genericLabelInfo::readLabelInfo(baseIOStream& stream)
{
    if (stream.getVersion() < kVersionLabelSettings) {
        return;
    }
    readSettings(stream);
    setShown(stream.readUInt8() != 0);
}

void genericLabelInfo::writeLabelInfo(baseIOStream& stream) const
{
    writeSettings(stream);
    stream.writeUInt8(isShown() ? 1 : 0);
}
