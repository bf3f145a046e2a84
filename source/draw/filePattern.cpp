#include "draw/filePattern.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/TaggedObjectStream.h"

filePattern::filePattern(const filePattern& other)
    : lobject(other), mTag(other.mTag), mName(other.mName),
      mPattern(other.mPattern ? std::unique_ptr<pattern>(static_cast<pattern*>(other.mPattern->clone())) : nullptr),
      mScale(other.mScale)
{
}

filePattern& filePattern::operator=(filePattern&& other)
{
    if (this != &other) {
        mTag = other.mTag;
        mName = other.mName;
        mPattern = std::move(other.mPattern);
        mLoadFromRecords = other.mLoadFromRecords;
        mScale = other.mScale;
    }
    return *this;
}

bool filePattern::operator==(const filePattern& other) const
{
    return this == &other || (mName == other.mName && mScale == other.mScale && mTag == other.mTag);
}

size_t filePattern::minimumStoredSize(int32_t version)
{
    // The tag, the two bytes older files keep after it and the padding of
    // objects before 300.
    size_t size = 2;
    if (version < kVersionFilePatternPadGone) {
        size += 2;
    }
    if (version < kVersionObjectUnpadded) {
        size += 4;
    }
    // A name of two empty texts and the presence byte, or the int32 of files
    // that kept the pattern in records of its own; then the scale.
    size += version >= kVersionFilePatternInline ? 5 + 5 + 1 : 4;
    size += version >= kVersionFilePatternScaleDouble ? 8 : 4;
    return size;
}

baseIOStream& filePattern::write(baseIOStream& stream)
{
    stream.writeInt16(mTag);
    // An entry missing its name or its pattern is written empty; the entry
    // itself is left alone, so that saving and undo snapshots never change
    // the open document.
    const bool whole = !mName.empty() && mPattern;
    if (whole) {
        mName.write(stream);
    } else {
        patternName().write(stream);
    }
    stream.writeUInt8(whole ? 1 : 0);
    if (whole) {
        mPattern->writeObject(stream);
    }
    stream.writeDouble(mScale);
    return stream;
}

baseIOStream& filePattern::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v >= kVersionObjectUnpadded) {
        lobject::read(stream);
    }
    const int16_t tag = stream.readInt16();
    if (v < kVersionFilePatternPadGone) {
        stream.skip(2);
    }
    if (v < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    patternName name;
    std::unique_ptr<pattern> held;
    uint8_t fromRecords = 0;
    if (v >= kVersionFilePatternInline) {
        name.read(stream);
        if (stream.readUInt8() != 0) {
            held.reset(readTypedObject<pattern>(stream));
        }
    } else {
        fromRecords = stream.readInt32() != 0 ? 1 : 0;
    }
    const double scale = v >= kVersionFilePatternScaleDouble ? stream.readDouble() : double(stream.readFloat());
    mTag = tag;
    mName = name;
    mPattern = std::move(held);
    mLoadFromRecords = fromRecords;
    mScale = scale;
    return stream;
}
