#include "library/LibMgr.h"

#include <algorithm>
#include <utility>

#include "model/lobject.h"

libObjectElement::libObjectElement(std::shared_ptr<lobject> object, bool isNew)
    : mObject(std::move(object)), mNew(isNew)
{
}

LibMgr& LibMgr::getInstance()
{
    static LibMgr manager;
    return manager;
}

void LibMgr::addToUserFolder(std::shared_ptr<libObjectElement> element, const std::string& folderName)
{
    if (!element) {
        return;
    }
    if (std::find(mFolderOrder.begin(), mFolderOrder.end(), folderName) == mFolderOrder.end()) {
        mFolderOrder.push_back(folderName);
    }
    mUserFolders[folderName].push_back(std::move(element));
}

std::vector<std::shared_ptr<libObjectElement>> LibMgr::getUserFolder(const std::string& folderName) const
{
    const auto found = mUserFolders.find(folderName);
    return found != mUserFolders.end() ? found->second : std::vector<std::shared_ptr<libObjectElement>>{};
}

std::vector<std::string> LibMgr::getUserFolderNames() const
{
    return mFolderOrder;
}
