/*
 * Transfers a version number as a 16-bit integer and loads text into a fixed-capacity buffer,
 * choosing the text layout by the stream's version.
 */
#include "document/streamObjects.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"

baseIOStream& fileVersion::read(baseIOStream& stream)
{
    mVersion = stream.readInt16();
    return stream;
}

baseIOStream& fileVersion::write(baseIOStream& stream)
{
    stream.writeInt16(mVersion);
    return stream;
}

baseIOStream& ioStringObs::read(baseIOStream& stream)
{
    if (mBuffer == nullptr || mCapacity == 0) {
        return stream;
    }
    // Older text ends at a NUL and has no count, so reading byte by byte stops exactly where the
    // next item starts.
    if (stream.getVersion() < kVersionTextCounted) {
        for (size_t i = 0; i < mCapacity; ++i) {
            stream.read(mBuffer + i, 1);
            if (mBuffer[i] == '\0') {
                return stream;
            }
        }
        // The capacity was reached without a NUL: the text ends in the last byte.
        mBuffer[mCapacity - 1] = '\0';
        return stream;
    }
    const std::string text = stream.readString();
    if (text.size() >= mCapacity) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "instr.length() < bufSize");
    }
    // Capacity is nonzero here, so the subtraction cannot wrap. With capacity 8, a 10-character
    // text keeps 7 and puts the NUL at index 7.
    const size_t kept = std::min(text.size(), mCapacity - 1);
    std::memcpy(mBuffer, text.data(), kept);
    mBuffer[kept] = '\0';
    return stream;
}

baseIOStream& ioStringObs::write(baseIOStream& stream)
{
    // Writing is unsupported: it reports an assertion and leaves the stream unchanged.
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
    return stream;
}
