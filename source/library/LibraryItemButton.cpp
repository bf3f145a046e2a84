// The action of a library-item toolbar button: placing the library object it
// is bound to.
#include <filesystem>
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

bool libraryItemButton::activate()
{
    if (!mAssigned) {
        openDialog();
        return false;
    }
    libraryManager& manager = libraryManager::getInstance();
    std::shared_ptr<libObjectElement> element = manager.loadElement(mItem);
    if (!element) {
        return false;
    }
    manager.setActiveElement(element);
    return element->activate();
}
