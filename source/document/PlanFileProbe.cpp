/*
 * Opens the file read-only and compares its first 16-bit integer with the magic; the version is
 * the 32-bit integer right behind it. Anything thrown on the way is caught and becomes the failure
 * result.
 */
#include "document/PlanFileProbe.h"

#include "document/fileIOStream.h"

namespace {

constexpr int16_t kMagic = 0x7E01;

} // namespace

bool probePlanFile(const std::string& path)
{
    try {
        fileIOStream stream(path, kVersionNewest, baseIOStream::kAccessRead, false);
        return stream.isOk() && stream.readInt16() == kMagic;
    } catch (...) {
        return false;
    }
}

int32_t probePlanFileVersion(const std::string& path)
{
    try {
        fileIOStream stream(path, kVersionNewest, baseIOStream::kAccessRead, false);
        if (!stream.isOk() || stream.readInt16() != kMagic) {
            return -1;
        }
        return stream.readInt32();
    } catch (...) {
        return -1;
    }
}
