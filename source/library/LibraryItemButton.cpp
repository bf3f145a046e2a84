// The action of a library-item toolbar button: placing the library object it
// is bound to.
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "error/MessagingSystem.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "shell/ToolbarFiles.h"

namespace {

libraryItemButton::DialogRunner& dialogRunner()
{
    static libraryItemButton::DialogRunner installed;
    return installed;
}

} // namespace

libraryItemButton::DialogRunner libraryItemButton::setDialogRunner(DialogRunner runner)
{
    return std::exchange(dialogRunner(), std::move(runner));
}

void libraryItemButton::openDialog()
{
    if (!dialogRunner()) {
        getMessagingSystem().assertionFailed("libraryItemButton", __LINE__, 0, "currentView != NULL");
        return;
    }
    dialogRunner()(*this);
}

void libraryItemButton::resolveLegacyReference()
{
    if (mItem.isValid() || mLegacyReference.empty()) {
        return;
    }
    const LibraryObjectReference found = LibraryDatabaseManager::getInstance().findByKeywordPath(mLegacyReference);
    if (!found.id) {
        return;
    }
    mItem.id = *found.id;
    mItem.databasePath = found.databasePath;
    mLegacyReference.clear();
}

void libraryItemButton::relocateDatabase()
{
    if (mItem.databasePath.empty()) {
        return;
    }
    std::error_code error;
    if (std::filesystem::exists(mItem.databasePath, error)) {
        return;
    }
    if (const std::optional<std::string> open =
            LibraryDatabaseManager::getInstance().findByFileName(mItem.databasePath)) {
        mItem.databasePath = *open;
    }
}

std::shared_ptr<libObjectElement> libraryItemButton::loadElement() const
{
    if (!mAssigned) {
        return nullptr;
    }
    return libraryManager::getInstance().loadElement(mItem);
}

bool libraryItemButton::activate()
{
    if (!mAssigned) {
        openDialog();
        return false;
    }
    resolveLegacyReference();
    relocateDatabase();
    std::shared_ptr<libObjectElement> element = loadElement();
    if (!element) {
        return false;
    }
    libraryManager::getInstance().setActiveElement(element);
    return element->activate();
}
