/*
 * Pairs a pattern's name with a reference to its file and moves the pair to and from streams of
 * several versions. Reading gathers both texts first and sets the members at the end; when a
 * record has no path, the standard file of the preferred pattern folder takes its place.
 */
#include "draw/patternName.h"

#include <filesystem>
#include <vector>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "draw/PatIO.h"
#include "foundation/FileUtils.h"
#include "shell/PrefMgr.h"

patternName::patternName(const std::string& file, std::string name) : mName(std::move(name))
{
    mFile.setFile(file, kPatternFileKind);
}

patternName& patternName::operator=(const patternName& other)
{
    if (this != &other) {
        mName = other.mName;
        mFile = other.mFile;
    }
    return *this;
}

void patternName::clear()
{
    mName.clear();
    mFile.setFile(std::string(), kPatternFileKind);
}

void patternName::assign(const patternName& other)
{
    // Equality compares name and path, so an equal pair leaves the file reference untouched.
    if (!(*this == other)) {
        *this = other;
    }
}

std::string patternName::standardPatternFile()
{
    const std::string folder = getPrefMgr().getText(kPrefPatternPath);
    std::vector<std::string> names;
    if (!folder.empty()) {
        listFolder(folder, names, false);
    }
    // The name is returned as the folder spells it. Without a match the constant's spelling is
    // used, so the result need not exist.
    for (const std::string& name : names) {
        const std::string leaf = std::filesystem::path(name).filename().string();
        if (equalNoCase(leaf, kStandardPatternFile)) {
            return (std::filesystem::path(folder) / leaf).string();
        }
    }
    return (std::filesystem::path(folder) / kStandardPatternFile).string();
}

baseIOStream& patternName::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    std::string name;
    std::string file;
    if (v >= kVersionObjectUnpadded) {
        lobject::read(stream);
        name = stream.readString();
        if (v >= kVersionPatternNamePath) {
            file = stream.readString();
        } else {
            file = standardPatternFile();
        }
    } else {
        // The rest of the record: the name, a NUL, the path; the block's last
        // byte ends the path whatever it holds.
        const size_t left = recordBytesLeft(stream);
        stream.checkCount(static_cast<int64_t>(left), 1);
        // The extra NUL keeps the block a valid empty string when no bytes are left.
        std::vector<char> block(left + 1, '\0');
        if (left > 0) {
            stream.readBytes(block.data(), left);
            block[left - 1] = '\0';
        }
        name = block.data();
        const size_t after = name.size() + 1;
        // Bytes A, B, NUL, x, y, NUL give the name AB and the path xy; an empty record stops here
        // with no path.
        if (after < block.size()) {
            file = block.data() + after;
        }
    }
    mName = std::move(name);
    mFile.setFile(file, kPatternFileKind);
    return stream;
}

baseIOStream& patternName::write(baseIOStream& stream)
{
    // The cast selects the const overload; without it this method would call itself endlessly.
    static_cast<const patternName&>(*this).write(stream);
    return stream;
}

void patternName::write(baseIOStream& stream) const
{
    stream.writeString(mName);
    stream.writeString(getPath());
}
