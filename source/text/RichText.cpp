/*
 * Reads both parts into locals and moves them into the members last, so an exception midway leaves
 * the old text whole.
 */
#include "text/RichText.h"

#include "document/FileVersions.h"
#include "document/baseIOStream.h"

void RichText::read(baseIOStream& stream)
{
    std::string rtf = stream.readString();
    TextSizeMap sizes;
    if (stream.getVersion() >= kVersionRichTextSizes) {
        sizes.read(stream);
    }
    mRtf = std::move(rtf);
    mSizes = std::move(sizes);
}

void RichText::write(baseIOStream& stream) const
{
    stream.writeString(mRtf);
    mSizes.write(stream);
}
