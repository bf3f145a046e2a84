#include "dialogs/wizardDlg.h"

#include <algorithm>
#include <cmath>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include "app/applicationManager.h"
#include "host/DrawDevice.h"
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

void wizardDlg::drawBitmap(wxDC& dc, const wxSize& item, int)
{
    if (!mSidePictureRead) {
        mSidePictureRead = true;
        const std::unique_ptr<host::Bitmap> picture = applicationManager::loadBitmapResource(getBitmapId());
        if (picture != nullptr && picture->width > 0 && picture->height > 0) {
            mSidePicture = std::make_unique<wxImage>(picture->width, picture->height);
            unsigned char* rgb = mSidePicture->GetData();
            for (size_t i = 0; i < picture->pixels.size(); ++i) {
                rgb[3 * i] = static_cast<unsigned char>(picture->pixels[i] >> 16);
                rgb[3 * i + 1] = static_cast<unsigned char>(picture->pixels[i] >> 8);
                rgb[3 * i + 2] = static_cast<unsigned char>(picture->pixels[i]);
            }
        }
    }
    if (mSidePicture == nullptr || item.GetWidth() <= 0) {
        return;
    }
    const double scale = double(item.GetWidth()) / double(mSidePicture->GetWidth());
    const int height = std::max(1, static_cast<int>(std::lround(mSidePicture->GetHeight() * scale)));
    dc.DrawBitmap(wxBitmap(mSidePicture->Scale(item.GetWidth(), height, wxIMAGE_QUALITY_NORMAL)), 0, 0);
}

void wizardDlg::initPage(int page)
{
    if (!isFirstOrLastPage(page)) {
        return;
    }
    if (wxWindow* side = getItemHandle(kSidePictureItemId, page); side != nullptr && mPainted.insert(side).second) {
        side->Bind(wxEVT_PAINT, [this, side, page](wxPaintEvent&) {
            wxPaintDC dc(side);
            drawBitmap(dc, side->GetClientSize(), page);
        });
        side->Refresh();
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

void wizardDlg::buildExteriorPage(wxWindow* page, const std::vector<std::string>& texts)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxWindow(page, kSidePictureItemId, wxDefaultPosition, wxSize(164, 314)));
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(page, kTitleItemId, " "), 0, wxALL, 8);
    for (const std::string& text : texts) {
        auto* label = new wxStaticText(page, wxID_ANY, wxString::FromUTF8(text));
        label->Wrap(300);
        column->Add(label, 0, wxALL, 8);
    }
    row->Add(column, 1, wxEXPAND);
    page->SetSizer(row);
}

void wizardDlg::addPageHeading(wxWindow* page, wxSizer* column, const std::string& title, const std::string& subtitle)
{
    auto* heading = new wxStaticText(page, wxID_ANY, wxString::FromUTF8(title));
    wxFont bold = heading->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    heading->SetFont(bold);
    column->Add(heading, 0, wxLEFT | wxTOP | wxRIGHT, 8);
    column->Add(new wxStaticText(page, wxID_ANY, wxString::FromUTF8(subtitle)), 0, wxLEFT | wxBOTTOM | wxRIGHT, 8);
}
