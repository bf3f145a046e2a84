#include "dialogwidgets/urlItem.h"

#include <wx/cursor.h>
#include <wx/font.h>
#include <wx/window.h>

#include "app/frameWindow.h"
#include "dialogs/modalDialog.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/WebAddress.h"

namespace {

constexpr int kLinkNotOpened = 272030040;

std::string& redirectPrefix()
{
    static std::string prefix;
    return prefix;
}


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

void setLinkRedirectPrefix(std::string prefix)
{
    redirectPrefix() = std::move(prefix);
}

const std::string& getLinkRedirectPrefix()
{
    return redirectPrefix();
}

std::string redirectedAddress(const std::string& address)
{
    return redirectPrefix().empty() ? address : redirectPrefix() + percentEncode(address);
}

urlLabel::urlLabel(const urlLabelInfo& info) : mInfo(info)
{
    if (mInfo.owner == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "info.owner != NULL");
        return;
    }
    const size_t at = mInfo.text.find("www.");
    mTextPart = mInfo.text.substr(0, at);
    mAddressPart = at == std::string::npos ? std::string() : mInfo.text.substr(at);
    if (!mAddressPart.empty()) {
        mLink = std::make_unique<urlItem>(mInfo.owner, mInfo.linkId);
        mLink->setText(mAddressPart);
        mLink->setUrl(redirectedAddress(mAddressPart));
    } else {
        mInfo.owner->hideItem(mInfo.linkCaptionId);
    }
    if (!mTextPart.empty()) {
        mInfo.owner->setItemString(mInfo.textId, mTextPart);
    } else {
        mInfo.owner->hideItem(mInfo.textCaptionId);
    }
}
