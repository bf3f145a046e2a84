/*
 * Takes a path apart through splitPath afresh on each request and joins the parts asked for, so no
 * split result is kept that could grow stale.
 */
#include "app/fileString.h"

#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtils.h"

namespace {
constexpr size_t kLongestPath = 260;
constexpr int kPathTooLongMessage = 272030122;
} // namespace

fileString::Parts fileString::split() const
{
    Parts parts;
    // For "/plans/house.v2.pl1" the folder is "/plans/", the title "house.v2" and the extension
    // ".pl1"; joining all the parts gives the path again.
    splitPath(mPath.c_str(), &parts.drive, &parts.folder, &parts.title, &parts.extension);
    return parts;
}

std::string fileString::getFolder() const
{
    const Parts parts = split();
    return parts.drive + parts.folder;
}

std::string fileString::getFileName() const
{
    const Parts parts = split();
    return parts.title + parts.extension;
}

std::string fileString::getFileTitle() const
{
    return split().title;
}

std::string fileString::getExtension() const
{
    return split().extension;
}

std::string fileString::getPathWithoutExtension() const
{
    const Parts parts = split();
    return parts.drive + parts.folder + parts.title;
}

bool fileString::exists() const
{
    return fileExists(mPath);
}

bool fileString::checkLength() const
{
    // The size counts bytes: a path of 260 passes, one of 261 is reported.
    if (mPath.size() <= kLongestPath) {
        return true;
    }
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kPathTooLongMessage);
    return false;
}

bool fileString::operator==(const fileString& other) const
{
    // compareStrings answers 0 for an empty string, so lengths go first.
    return mPath.size() == other.mPath.size() && (mPath.empty() || compareStrings(mPath, other.mPath, true) == 0);
}
