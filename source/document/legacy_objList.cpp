#include "document/legacy_objList.h"

#include <algorithm>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"

namespace legacy_list {

namespace {

baseIOStream::exception badDataInLegacy_objList(const char* text)
{
    return baseIOStream::exception(baseIOStream::kBadData, text);
}

} // namespace

Head readHead(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    Head head;
    if (v < kVersionBlockListSized) {
        stream.readInt16();
        const int16_t n = stream.readInt16();
        if (n < 0) {
            throw badDataInLegacy_objList("An old object list has a negative slot count.");
        }
        if (v < kVersionObjectUnpadded) {
            stream.skip(4);
        }
        head.slotCount = std::max<int32_t>(n, 1);
        head.used.assign(static_cast<size_t>(n), true);
        return head;
    }
    const int32_t size = stream.readInt32();
    head.keptA = stream.readInt32();
    const int32_t last = stream.readInt32();
    head.keptB = stream.readInt32();
    if (last < -1) {
        throw badDataInLegacy_objList("An old object list names a negative last slot.");
    }
    // One int32 per slot up to the last used one must follow.
    stream.checkCount(static_cast<int64_t>(last) + 1, sizeof(int32_t));
    head.slotCount = std::max({size, last + 1, 1});
    head.used.assign(static_cast<size_t>(last + 1), false);
    for (int32_t i = 0; i <= last; ++i) {
        const int32_t slot = stream.readInt32();
        if (slot < 0) {
            continue;
        }
        if (slot >= head.slotCount) {
            throw badDataInLegacy_objList("An old object list names a used slot beyond its slots.");
        }
        // Only the slots up to the last used one hold objects.
        if (slot > last) {
            continue;
        }
        head.used[static_cast<size_t>(slot)] = true;
    }
    return head;
}

bool bodiesFollow(const baseIOStream& stream)
{
    return stream.getVersion() >= kVersionBlockListBodies;
}

bool readNextRecordInto(pictIO& file, int16_t recordType, lobject& object)
{
    int16_t length = 0;
    const uint8_t* record = file.readRecord(length, false);
    if (record == nullptr) {
        file.setFailed();
        return false;
    }
    const auto type = static_cast<int16_t>(record[2] | (record[3] << 8));
    if (length < pictIO::kHeaderSize || type != recordType) {
        file.unreadRecord();
        file.setFailed();
        return false;
    }
    file.readObject(object);
    return true;
}

void refuseWrite()
{
    if (getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false")) {
        host::breakIntoDebugger();
    }
}

} // namespace legacy_list
