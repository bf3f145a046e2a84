#include "dialogwidgets/urlItem.h"

#include <wx/cursor.h>
#include <wx/font.h>
#include <wx/window.h>

#include "app/frameWindow.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/WebAddress.h"

namespace {

constexpr int kLinkNotOpened = 272030040;

} // namespace

urlItem::urlItem(modalDialog* dialog, int32_t itemId) : windowItem(dialog, itemId)
{
    create();
}

void urlItem::onCreate()
{
    wxWindow* control = getAttachedControl();
    if (control == nullptr) {
        return;
    }
    wxFont font = control->GetFont();
    font.SetUnderlined(true);
    control->SetFont(font);
    control->SetForegroundColour(wxColour(0, 0, 255));
    control->SetCursor(wxCursor(wxCURSOR_HAND));
}

void urlItem::onButtonDown(uint32_t, int32_t, int32_t, int)
{
    openLinkAddress(mAddress);
}

bool openLinkAddress(const std::string& address)
{
    if (address.empty()) {
        return false;
    }
    const std::string target = address.rfind("www.", 0) == 0 ? "http://" + address : address;
    if (isAllowedWebAddress(target) && openDocumentForUser(target)) {
        return true;
    }
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kLinkNotOpened, nullptr, {}, {address});
    return false;
}
