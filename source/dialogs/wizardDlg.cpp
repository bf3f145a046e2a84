#include "dialogs/wizardDlg.h"

#include <wx/font.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "host/FontFaces.h"
#include "shell/StringTable.h"

namespace {

constexpr int kWelcomeTextId = 3010;
constexpr int kCompletingTextId = 3011;
constexpr int kTitleFaceTextId = 8122;
constexpr int kTitlePoints = 11;

} // namespace

wizardDlg::wizardDlg(TovelView* view, coreWindow* owner, int16_t firstTemplateId, int32_t kind)
    : modalDialog(view, owner, firstTemplateId, kind)
{
}

wizardDlg::~wizardDlg() = default;

int wizardDlg::doModal()
{
    // The message font of the system, bold, in the title face at 11 points.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetFaceName(wxString::FromUTF8(host::substituteFontFace(loadResourceString(kTitleFaceTextId))));
    font.SetPointSize(kTitlePoints);
    mTitleFont = std::make_unique<wxFont>(font);
    return modalDialog::doModal();
}

int wizardDlg::getPageCount() const
{
    const_cast<wizardDlg*>(this)->prepare();
    return mRoutes != nullptr ? static_cast<int>(mRoutes->current().getStepCount()) : 1;
}

int wizardDlg::getPageTemplateId(int page) const
{
    if (mRoutes != nullptr) {
        const int32_t id = mRoutes->getTemplateId(static_cast<int16_t>(page));
        if (id >= 0) {
            return id;
        }
    }
    return modalDialog::getPageTemplateId(page);
}

int wizardDlg::wizardNeighbour(int page, bool forward)
{
    if (mRoutes == nullptr) {
        return modalDialog::wizardNeighbour(page, forward);
    }
    const wizardRoute& route = mRoutes->current();
    const int16_t index = static_cast<int16_t>(page);
    const int16_t next = forward ? route.nextEnabledPage(index) : route.previousEnabledPage(index);
    return next == index ? -1 : next;
}

int wizardDlg::onWizardMove(int page, bool forward)
{
    prepare();
    return forward ? onNext(page) : onBack(page);
}

int wizardDlg::onNext(int page)
{
    if (isLastPage(page) || mRoutes == nullptr) {
        return 0;
    }
    return mRoutes->nextTemplateId(static_cast<int16_t>(page));
}

int wizardDlg::onBack(int page)
{
    if (isFirstPage(page) || mRoutes == nullptr) {
        return 0;
    }
    return mRoutes->backTemplateId(static_cast<int16_t>(page));
}

void wizardDlg::initPage(int page)
{
    if (!isFirstOrLastPage(page)) {
        return;
    }
    wxWindow* title = getItemHandle(kTitleItemId, page);
    if (title == nullptr) {
        return;
    }
    const int textId = isFirstPage(page) ? kWelcomeTextId : kCompletingTextId;
    title->SetLabel(wxString::FromUTF8(loadResourceString(textId) + getPageTitle(0)));
    if (mTitleFont != nullptr) {
        title->SetFont(*mTitleFont);
    }
    if (wxWindow* parent = title->GetParent(); parent != nullptr && parent->GetSizer() != nullptr) {
        parent->Layout();
    }
}
