/*
 * Turns help requests into pages of one help book. handleCommand() records each request, then a
 * handler, if installed, takes it; otherwise the two show methods lead to show(), which checks
 * that the book exists and passes it to the viewer or to a wxHtmlHelpController made on first use.
 * The state is held in file-level variables shared by the static methods. The initialized flag is
 * only stored and reported: no method here refuses to work without it.
 */
#include "app/HelpManager.h"

#include <memory>
#include <utility>

#include <wx/filename.h>
#include <wx/html/helpctrl.h>

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "shell/AppPaths.h"
#include "shell/CommandIds.h"
#include "shell/PrefMgr.h"

namespace {

constexpr int kPrefDisplayHelpId = 10;
constexpr int kHelpFileMissing = 272003807;
constexpr int kShowHelpId = 272003904;
constexpr int kNoHelpPage = 272003905;
constexpr const char* kManualFolder = "Manual/";
constexpr const char* kHelpName = "Brenvik Help";
constexpr const char* kHelpExtension = ".htb";

bool gInitialized = false;
bool gWindowOpened = false;
HelpManager::Request gLast;
int gCount = 0;
int32_t gMenuHelpContext = 0;
HelpManager::Viewer gViewer;
HelpManager::RequestHandler gHandler;
std::unique_ptr<wxHtmlHelpController> gController;

bool showInToolkit(const std::string& book, int32_t context)
{
    if (!gController) {
        gController = std::make_unique<wxHtmlHelpController>(wxHF_DEFAULT_STYLE);
        if (!gController->AddBook(wxFileName(wxString::FromUTF8(book)))) {
            // Dropping the controller makes the next request try AddBook() again; a kept one would
            // skip that step and be used without its book.
            gController.reset();
            return false;
        }
    }
    return context == -1 ? gController->DisplayContents() : gController->Display(static_cast<int>(context));
}

bool show(int32_t context)
{
    const std::string book = HelpManager::getHelpFilePath();
    if (!fileExists(book)) {
        getMessagingSystem().report("HelpMgr", __LINE__, kInformation, kHelpFileMissing, nullptr, {},
                                    {std::string(kHelpName) + kHelpExtension});
        return false;
    }
    const bool shown = gViewer ? gViewer(book, context) : showInToolkit(book, context);
    // Once set, the flag stays set when a later request fails, and a viewer's success counts too.
    gWindowOpened = gWindowOpened || shown;
    return shown;
}

bool askOkay(int code, int32_t context)
{
    return getMessagingSystem().ask("HelpMgr", __LINE__, kWarning, code, ButtonSet{kAnswerOK, kAnswerCancel, 0},
                                    {std::to_string(context)}) == kAnswerOK;
}

} // namespace

void HelpManager::initialize()
{
    gInitialized = true;
}

void HelpManager::terminate()
{
    // The flag alone is not enough: a viewer can set it with no controller made.
    if (gWindowOpened && gController) {
        if (wxWindow* frame = gController->GetFrame()) {
            frame->Close(true);
        }
    }
    gController.reset();
    gInitialized = false;
}

bool HelpManager::isInitialized()
{
    return gInitialized;
}

bool HelpManager::handleCommand(int32_t command, int32_t context)
{
    // Stored before any dispatch, so commands that do nothing are counted too.
    gLast = {command, context};
    ++gCount;
    if (gHandler) {
        gHandler(gLast);
        return false;
    }
    switch (command) {
    case kCommandHelpContents: return showHelpContents();
    case kCommandContextHelp: return showContextHelp(context);
    default: return false;
    }
}

bool HelpManager::showHelpContents()
{
    return show(-1);
}

bool HelpManager::showContextHelp(int32_t context)
{
    // A non-zero preference asks first, with the context number; anything but OK ends the request.
    if (getPrefMgr().getInt(kPrefDisplayHelpId) != 0 && !askOkay(kShowHelpId, context)) {
        return false;
    }
    // With no book, show() reports that and fails; returning here keeps the no-page question from
    // following.
    if (!fileExists(getHelpFilePath())) {
        return show(context);
    }
    const bool shown = show(context);
    // Context -1 already meant the contents, so it has no fallback to offer.
    if (!shown && context != -1 && askOkay(kNoHelpPage, context)) {
        showHelpContents();
    }
    return shown;
}

std::string HelpManager::getHelpFilePath()
{
    return getProgramFolder() + kManualFolder + kHelpName + kHelpExtension;
}

HelpManager::Request HelpManager::getLastRequest()
{
    return gLast;
}

int HelpManager::getRequestCount()
{
    return gCount;
}

bool HelpManager::wasWindowOpened()
{
    return gWindowOpened;
}

int32_t HelpManager::getMenuHelpContext()
{
    return gMenuHelpContext;
}

void HelpManager::setMenuHelpContext(int32_t context)
{
    gMenuHelpContext = context;
}

HelpManager::Viewer HelpManager::setViewer(Viewer viewer)
{
    return std::exchange(gViewer, std::move(viewer));
}

HelpManager::RequestHandler HelpManager::setRequestHandler(RequestHandler handler)
{
    return std::exchange(gHandler, std::move(handler));
}
