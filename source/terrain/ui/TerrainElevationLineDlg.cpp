// The elevation line dialog, and the opening of it from a line.
#include "terrain/ui/TerrainElevationLineDlg.h"

#include <cfloat>

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "edit/edit.h"
#include "shell/StringTable.h"
#include "terrain/ElevationLine.h"

namespace TerrainSpace {

namespace {

constexpr int kFlatRegionCaption = 8350;
constexpr int kElevationRegionCaption = 8357;
constexpr int kElevationLineCaption = 6394;
constexpr int kElevationPageTitle = 6395;
constexpr int kElevationPageTemplate = 1522;
// The shared pages of elevation lines: line style and fill.
constexpr int32_t kElevationLinePanels = 6;

} // namespace

TerrainElevationLineDlg::TerrainElevationLineDlg(edit& controller, coreWindow* owner)
    : PolyLineDialog(controller, owner, kElevationLinePanels), mElevation(kLength, -DBL_MAX, DBL_MAX)
{
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* line = dynamic_cast<ElevationLine*>(object)) {
            mLines.push_back(line);
        }
    }
    mAllClosed = !mLines.empty();
    mAllFlat = !mLines.empty();
    for (const ElevationLine* line : mLines) {
        mAllClosed = mAllClosed && line->isClosed();
        mAllFlat = mAllFlat && (line->getLineFlags() & ElevationLine::kRegion) != 0;
    }
    const int caption = !mAllClosed ? kElevationLineCaption
                                    : (mAllFlat ? kFlatRegionCaption : kElevationRegionCaption);
    setTitle(loadResourceString(caption));
}

TerrainElevationLineDlg::~TerrainElevationLineDlg() = default;

std::string TerrainElevationLineDlg::getPageTitle(int title) const
{
    if (title == kElevationPage + 1) {
        return loadResourceString(kElevationPageTitle);
    }
    return PolyLineDialog::getPageTitle(title);
}

int TerrainElevationLineDlg::getPageTemplateId(int page) const
{
    return page == kElevationPage ? kElevationPageTemplate : PolyLineDialog::getPageTemplateId(page);
}

void TerrainElevationLineDlg::buildPage(int page, wxWindow* pageWindow)
{
    if (page != kElevationPage) {
        PolyLineDialog::buildPage(page, pageWindow);
        return;
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(pageWindow, wxID_ANY, "Elevation"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(new wxTextCtrl(pageWindow, kElevationItem, "", wxDefaultPosition, wxSize(120, -1)), 0, wxALL, 4);
    column->Add(row, 0, wxALL, 8);
    column->Add(new wxCheckBox(pageWindow, kInteriorFlatItem, "Interior is Flat"), 0, wxALL, 4);
    column->Add(new wxCheckBox(pageWindow, kTangentItem, "Interpolate Tangent to Edge"), 0, wxALL, 4);
    pageWindow->SetSizer(column);
    // The page's items are found on the current page while they are bound.
    const int16_t current = getCurrentPage();
    modalDialog::setCurrentPage(page);
    mElevation.attach(this, kElevationItem);
    for (const ElevationLine* line : mLines) {
        mElevation.mergeValue(line->getElevation());
    }
    hideItem(kInteriorFlatItem);
    hideItem(kTangentItem);
    modalDialog::setCurrentPage(current);
}

void TerrainElevationLineDlg::applyPage(int page)
{
    if (page != kElevationPage) {
        PolyLineDialog::applyPage(page);
        return;
    }
    const bool change = !mElevation.isNoChange();
    const double elevation = change ? mElevation.getValue() : 0.0;
    for (ElevationLine* line : mLines) {
        if (change) {
            line->setElevation(elevation);
        }
        line->notifyTerrain();
    }
}

void TerrainElevationLineDlg::onClosing()
{
    if (mElevation.isAttached()) {
        mElevation.redisplay();
    }
    PolyLineDialog::onClosing();
}

int32_t ElevationLine::openDialog(edit& controller)
{
    TerrainElevationLineDlg dialog(controller, nullptr);
    return dialog.doModal();
}

} // namespace TerrainSpace
