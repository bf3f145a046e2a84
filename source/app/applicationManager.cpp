#include "app/applicationManager.h"

#include <ctime>
#include <exception>

#include "app/AppPaths.h"
#include "app/ProgramVersion.h"
#include "app/frameWindow.h"
#include "app/StringTable.h"
#include "error/MessageCatalog.h"
#include "error/MessageLog.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Angles.h"
#include "foundation/FileUtils.h"
#include "foundation/Timers.h"
#include "foundation/Units.h"
#include "host/SystemMessageBox.h"
#include "foundation/VixUtil.h"

applicationManager::applicationManager() = default;
applicationManager::~applicationManager() = default;

void initializeProgramEnvironment()
{
    if (getProgramFolder().empty()) {
        setProgramFolder(locateProgramDataFolder());
    }
}

namespace {

// Without a readable catalogue the program's messages lose their texts: say so
// once, and go on.
void checkMessageCatalog()
{
    const std::string path = getMessageCatalogPath();
    if (isFileReadable(path)) {
        return;
    }
    const std::string text = formatMessageText(loadResourceString(2228), {path});
    host::messageBox(text, "", host::kMbOk | host::kMbIconWarning | host::kMbTaskModal);
}

} // namespace

bool applicationManager::OnInit()
{
    SetAppName("Olvaro");
    initializeProgramEnvironment();
    getMessageLog().append("Bootstrap\n");
    getMessageLog().append("=== Starting Olvaro " + getProgramVersionText() + " (" +
                           formatDateTime(static_cast<int64_t>(std::time(nullptr))) + ") ===\n");
    getMessageLog().append("Loading unit conversions\n");
    readUnitsFile(getProgramFolder() + "units.dat");
    initStandardAngles();
    configureAngleCodes(false); // no document yet: the 15-degree directions
    initCounterConstants();
    getMessageLog().append("Creating main MDI window\n");
    auto* frame = new frameWindow();
    SetTopWindow(frame);
    frame->Show();
    getMessageLog().append("Initializing error reporting system\n");
    checkMessageCatalog();
    getMessageLog().append("Done initializing application\n");
    return true;
}

int applicationManager::OnExit()
{
    getMessageLog().append("=== Ending Session (" + formatDateTime(static_cast<int64_t>(std::time(nullptr))) +
                           ") ===\n");
    return wxApp::OnExit();
}

bool applicationManager::OnExceptionInMainLoop()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        wxBell();
        std::abort();
    } catch (const VixException& exception) {
        exception.report();
    } catch (...) {
        getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kUnknownExceptionCode);
    }
    return true;
}

void applicationManager::OnUnhandledException()
{
    getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kUnknownExceptionCode);
}
