#include "library/LibMgr.h"

#include <algorithm>
#include <utility>

#include "foundation/Units.h"
#include "model/lobject.h"
#include "model/privilegedObject.h"
#include "shape/ManufacturerTable.h"

libObjectElement::libObjectElement(std::shared_ptr<lobject> object, bool isNew)
    : mObject(std::move(object)), mMetric(gUseMetric != 0), mNew(isNew)
{
}

bool libObjectElement::hasLibraryData() const
{
    return mObject != nullptr && mObject->getPrivilegedObject() != nullptr;
}

std::set<std::string> libObjectElement::getKeywordSet() const
{
    if (hasLibraryData()) {
        return mObject->getPrivilegedObject()->getKeywords();
    }
    return mKeywords;
}

std::set<int> libObjectElement::getStyles() const
{
    if (!hasLibraryData()) {
        return {};
    }
    const auto& styles = mObject->getPrivilegedObject()->getStyleIds();
    return std::set<int>(styles.begin(), styles.end());
}

int32_t libObjectElement::getManufacturerId() const
{
    if (mObject == nullptr) {
        return ManufacturerRef::kNone;
    }
    return mObject->getManufacturerRefOrDefault().getId();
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
