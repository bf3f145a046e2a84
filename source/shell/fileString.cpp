#include "shell/fileString.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "host/ArchiveEntry.h"

namespace {

constexpr std::string::size_type kFileStringMaxPathLength = 260;
constexpr long long kTraceBadFileIndex = 314004710;

std::string::size_type lastSeparator(const std::string& text)
{
    return text.find_last_of("/\\");
}

std::string loweredInFileString(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

char upperAsciiInFileString(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

} // namespace

std::string fileString::getFolder() const
{
    const auto at = lastSeparator(mText);
    return at == std::string::npos ? std::string() : mText.substr(0, at + 1);
}

std::string fileString::getFileTitle() const
{
    const auto at = lastSeparator(mText);
    std::string name = at == std::string::npos ? mText : mText.substr(at + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string fileString::getExtension() const
{
    const auto at = lastSeparator(mText);
    const std::string name = at == std::string::npos ? mText : mText.substr(at + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool fileString::exists() const
{
    return fileExists(mText);
}

bool fileString::isWritable() const
{
    return isFileWritable(mText);
}

bool fileString::isReadable() const
{
    return !mText.empty() && std::ifstream(mText, std::ios::binary).good();
}

void fileString::removeTrailingSeparators()
{
    while (!mText.empty() && (mText.back() == '/' || mText.back() == '\\')) {
        mText.pop_back();
    }
}

void fileString::addTrailingSeparator()
{
    if (mText.empty() || (mText.back() != '/' && mText.back() != '\\')) {
        mText += '/';
    }
}

bool fileString::operator==(const fileString& other) const
{
    return equalNoCase(mText, other.mText);
}

bool fileString::checkPathLength() const
{
    if (mText.size() > kFileStringMaxPathLength) {
        getMessagingSystem().report("fileString", __LINE__, kWarning, 272030122, nullptr, {});
        return false;
    }
    return true;
}

std::string fileString::getArchivePath() const
{
    const auto at = findNoCase(mText, "#zip:");
    return at == std::string::npos ? std::string() : mText.substr(0, at);
}

std::string fileString::getArchiveEntry() const
{
    const auto at = findNoCase(mText, "#zip:");
    return at == std::string::npos ? std::string() : mText.substr(at + 5);
}

std::string FallBackFileString::candidate(const std::string& folder) const
{
    return fileString(folder).getFolder() + mFile.getFileName();
}

std::string FallBackFileString::findFile() const
{
    VIX_ASSERT(!mFallBackPaths.empty());
    std::string found;
    for (const std::string& folder : mFallBackPaths) {
        found = candidate(folder);
        if (fileExists(found)) {
            return found;
        }
    }
    return found;
}

std::string FallBackFileString::getPrimaryPath() const
{
    VIX_ASSERT(!mFallBackPaths.empty());
    return mFallBackPaths.empty() ? std::string() : candidate(mFallBackPaths.front());
}

void getThumbnailPath(const std::string& path, std::string& output)
{
    const fileString file(path);
    const std::string extension = file.getExtension();
    const std::string lower = loweredInFileString(extension);
    if (lower.find("pl") != std::string::npos) {
        output = extension == ".pl1" ? path + ".jpg" : file.getPathWithoutExtension() + "_P.jpg";
    } else if (lower.find("la") != std::string::npos) {
        output = extension == ".la1" ? path + ".jpg" : file.getPathWithoutExtension() + "_L.jpg";
    } else {
        output = path;
    }
}

void getLegacyThumbnailPath(const std::string& path, std::string& output)
{
    const fileString file(path);
    const std::string lower = loweredInFileString(file.getExtension());
    if (lower.find(".pl") != std::string::npos) {
        output = file.getFolder() + file.getFileTitle() + ".pl1" + ".JPG";
    } else if (lower.find(".la") != std::string::npos) {
        output = path + ".jpg";
    }
}

bool charLessNoCase(char a, char b)
{
    return static_cast<signed char>(upperAsciiInFileString(a)) < static_cast<signed char>(upperAsciiInFileString(b));
}

bool charEqualNoCase(char a, char b)
{
    return upperAsciiInFileString(a) == upperAsciiInFileString(b);
}

bool lessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), charLessNoCase);
}

bool equalNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), charEqualNoCase);
}

std::string::size_type findNoCase(const std::string& text, const std::string& part, std::string::size_type start)
{
    return loweredInFileString(text).find(loweredInFileString(part), start);
}

int32_t fileList::add(const std::string& path, int32_t kind)
{
    for (size_t index = 0; index < mEntries.size(); ++index) {
        fileObject& entry = *mEntries[index];
        if (entry.mPath == path && entry.mKind == kind) {
            ++entry.mUseCount;
            return static_cast<int32_t>(index);
        }
        if (entry.mUseCount <= 0) {
            entry = fileObject{path, 1, kind};
            return static_cast<int32_t>(index);
        }
    }
    mEntries.push_back(std::make_shared<fileObject>(fileObject{path, 1, kind}));
    return static_cast<int32_t>(mEntries.size() - 1);
}

const fileObject& fileList::at(int32_t index) const
{
    return *mEntries.at(static_cast<size_t>(index));
}

fileObject& fileList::at(int32_t index)
{
    return *mEntries.at(static_cast<size_t>(index));
}

fileList& getFileList()
{
    // Never destroyed: objects held by other long-lived tables (a library's
    // loaded elements, a picture cache) give their references back to it
    // when they go at program exit, in whatever order those tables end.
    static fileList* const list = new fileList;
    return *list;
}

void fileObjectRef::setFile(fileList* list, const std::string& path, int32_t kind)
{
    release();
    if (path.empty()) {
        return;
    }
    VIX_ASSERT(list != nullptr);
    if (list == nullptr) {
        return;
    }
    mList = list;
    mIndex = list->add(path, kind);
}

std::string fileObjectRef::getPath() const
{
    return isValid() ? mList->at(mIndex).mPath : std::string();
}

int32_t fileObjectRef::getKind() const
{
    VIX_ASSERT(isValid());
    return isValid() ? mList->at(mIndex).mKind : 0;
}

void fileObjectRef::release()
{
    if (isValid()) {
        if (mIndex < mList->size()) {
            --mList->at(mIndex).mUseCount;
        } else {
            reportInternalError("fileObjectRef", __LINE__, kTraceBadFileIndex);
        }
    }
    mList = nullptr;
    mIndex = -1;
}

void fileObjectRef::assign(const fileObjectRef& other)
{
    if (!other.isValid()) {
        release();
        return;
    }
    setFile(other.mList, other.getPath(), other.getKind());
}

bool fileString::existsInArchive() const
{
    return host::archiveHasEntry(getArchivePath(), getArchiveEntry());
}

bool fileString::readArchiveEntry(std::vector<uint8_t>& bytes) const
{
    return host::readArchiveEntry(getArchivePath(), getArchiveEntry(), bytes);
}
