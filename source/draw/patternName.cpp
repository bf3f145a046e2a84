#include "draw/patternName.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "shell/PrefMgr.h"

namespace {

// The pattern file that old files named implicitly.
constexpr const char* kStandardPatternFile = "TOVELQUM.PAT";

} // namespace

void patternName::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    std::string name;
    std::string file;
    if (v >= kVersionObjectUnpadded) {
        name = stream.readString();
        if (v >= kVersionPatternNamePath) {
            file = stream.readString();
        } else {
            file = (std::filesystem::path(getPrefMgr().getText(kPrefPatternPath)) / kStandardPatternFile).string();
        }
    } else {
        // The rest of the record: the name, a NUL, the path; the block's last
        // byte ends the path whatever it holds.
        if (!stream.hasRecordLength()) {
            throw baseIOStream::exception(baseIOStream::kBadData, "An old pattern name stands outside a record.");
        }
        const size_t left = static_cast<size_t>(stream.bytesLeftInRecord());
        stream.checkCount(static_cast<int64_t>(left), 1);
        std::vector<char> block(left + 1, '\0');
        if (left > 0) {
            stream.readBytes(block.data(), left);
            block[left - 1] = '\0';
        }
        name = block.data();
        const size_t after = name.size() + 1;
        if (after < block.size()) {
            file = block.data() + after;
        }
    }
    mName = std::move(name);
    mFile = std::move(file);
}

void patternName::write(baseIOStream& stream) const
{
    stream.writeString(mName);
    stream.writeString(mFile);
}
