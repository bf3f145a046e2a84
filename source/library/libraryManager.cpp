#include "library/libraryManager.h"

#include <memory>

#include "library/LibMgr.h"
#include "shell/PrefMgr.h"

namespace {
std::unique_ptr<libraryManager> gLibraryManager;
} // namespace

libraryManager& libraryManager::getInstance()
{
    if (!gLibraryManager) {
        gLibraryManager.reset(new libraryManager());
    }
    return *gLibraryManager;
}

bool libraryManager::exists()
{
    return gLibraryManager != nullptr;
}

void libraryManager::terminate()
{
    gLibraryManager.reset();
}

bool libraryManager::testAttributes(int32_t mask)
{
    return (getPrefMgr().getInt(kPrefLibraryBrowserAttributes) & mask) != 0;
}

void libraryManager::setAttribute(int32_t bit, bool on)
{
    int32_t value = getPrefMgr().getInt(kPrefLibraryBrowserAttributes);
    if (on) {
        // The two layouts exclude each other.
        if ((bit & kStackedLayout) != 0) {
            value &= ~kSideBySideLayout;
        }
        if ((bit & kSideBySideLayout) != 0) {
            value &= ~kStackedLayout;
        }
    }
    getPrefMgr().setInt(kPrefLibraryBrowserAttributes, on ? (value | bit) : (value & ~bit));
}

void libraryManager::addUserElement(std::shared_ptr<libObjectElement> element, const std::string& folderName)
{
    LibMgr::getInstance().addToUserFolder(std::move(element), folderName);
}
