// The names of a document: its path, its title while it has none, the
// running numbers of its CAD plan names, and the small file services that go
// with names (empty files, thumbnails).
#include <filesystem>

#include "shell/StringTable.h"
#include "shell/fileString.h"
#include "document/Document.h"
#include "document/FileKind.h"
#include "document/fileIOStream.h"
#include "foundation/FileUtils.h"

int32_t gUntitledCounter = 1;

namespace {

// The usage of a document's own path in the application's file list.
constexpr int32_t kDocumentPathUsage = 9;
constexpr int kUntitledString = 8082;

const char* extensionOfKind(bool layout)
{
    return layout ? ".layout" : ".plan";
}

} // namespace

std::string Document::getFileName() const
{
    return mFileName.getPath();
}

void Document::setFileName(const std::string& path)
{
    std::string stored;
    if (!path.empty()) {
        stored = fileString(path).getPathWithoutExtension() + extensionOfKind(mIsLayout);
    }
    fileString(stored).checkPathLength();
    mFileName.setFile(stored, kDocumentPathUsage);
}

std::string Document::getTitle(bool withExtension) const
{
    std::string name = getFileName();
    if (name.empty()) {
        if (mUntitledName.empty()) {
            mUntitledName = loadResourceString(kUntitledString) + " " + std::to_string(gUntitledCounter++) +
                            extensionOfKind(mIsLayout);
        }
        name = mUntitledName;
    }
    const fileString file(name);
    return withExtension ? file.getFileName() : file.getFileTitle();
}

std::string Document::getFileNameOrTitle() const
{
    std::string name = getFileName();
    return name.empty() ? getTitle(true) : name;
}

void Document::makeCadPlanName(std::string& name)
{
    name += " " + std::to_string(mNextCadPlanNumber);
    ++mNextCadPlanNumber;
}

bool Document::isEmptyFile(const std::string& path)
{
    try {
        fileIOStream stream(path, kCurrentFileVersion, baseIOStream::kAccessRead, false);
        return stream.isOk() && stream.size() == 0;
    } catch (const baseIOStream::exception&) {
        return false;
    }
}

void Document::copyThumbnail(const std::string& fromPath, const std::string& toPath) const
{
    const std::string source = makeThumbnailFileName(getFileName(), mIsLayout, fromPath);
    const std::string target = makeThumbnailFileName(getFileName(), mIsLayout, toPath);
    if (fileExists(target) || !fileExists(source)) {
        return;
    }
    std::error_code ignored;
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::none, ignored);
}
