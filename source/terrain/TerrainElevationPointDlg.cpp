// The elevation point dialog, and the opening of it from a point.
#include "terrain/TerrainElevationPointDlg.h"

#include <limits>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/LinePanels.h"
#include "edit/edit.h"
#include "shell/StringTable.h"
#include "terrain/ElevationPoint.h"

namespace TerrainSpace {

namespace {

// Edits the elevation and position of all edited elevation points at once. The constructor picks
// the points out of the controller's edited objects, initDialog merges their values into three
// fields, and applyPage writes back only the fields that hold a definite value before notifying
// the terrain. When a dialog runner is installed, doModal passes it the points instead of entering
// the dialog's own modal loop.
constexpr int kPointCaption = 2786;
constexpr int kPointGeneralTitle = 2773;
constexpr int kPointAttributesTitle = 2788;
// The template id asked for with a non-zero page.
constexpr int kPointOtherTemplate = 1041;
// lowest() is the most negative double, whereas min() is the smallest positive one and would shut
// out zero and every negative elevation or coordinate.
constexpr double kPointLowest = std::numeric_limits<double>::lowest();
constexpr double kPointHighest = std::numeric_limits<double>::max();

} // namespace

// Shared by all instances, so a dialog opened later starts on the page the previous one showed
// last.
int TerrainElevationPointDlg::sLastPage = 0;

TerrainElevationPointDlg::TerrainElevationPointDlg(edit& controller)
    : modalDialog(&controller.getView(), nullptr, kTemplate, kDialogBox), mElevation(kLength, kPointLowest, kPointHighest),
      mX(kLength, kPointLowest, kPointHighest), mY(kLength, kPointLowest, kPointHighest)
{
    // Objects of other classes in the selection are passed over, so the list may be empty. The
    // pointers are borrowed and must outlive the dialog.
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* point = dynamic_cast<ElevationPoint*>(object)) {
            mPoints.push_back(point);
        }
    }
}

TerrainElevationPointDlg::~TerrainElevationPointDlg() = default;

std::string TerrainElevationPointDlg::getPageTitle(int title) const
{
    switch (title) {
    case 0:
        return loadResourceString(kPointCaption);
    case 1:
        return loadResourceString(kPointGeneralTitle);
    case 2:
        return loadResourceString(kPointAttributesTitle);
    default:
        return modalDialog::getPageTitle(title);
    }
}

int TerrainElevationPointDlg::getPageTemplateId(int page) const
{
    return page != 0 ? kPointOtherTemplate : kTemplate;
}

int TerrainElevationPointDlg::getStartPage() const
{
    return sLastPage;
}

void TerrainElevationPointDlg::setCurrentPage(int page)
{
    sLastPage = page;
    modalDialog::setCurrentPage(page);
}

int TerrainElevationPointDlg::doModal()
{
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = kTemplate;
        request.title = getPageTitle(0);
        request.objects.assign(mPoints.begin(), mPoints.end());
        return runDialog(request, 0);
    }
    return modalDialog::doModal();
}

void TerrainElevationPointDlg::buildPage(int, wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* location = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Location");
    // Controls placed in a wxStaticBoxSizer should be children of its static box, so the labels
    // and fields take the box as parent and not the page.
    wxWindow* box = location->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 4, 6);
    for (const auto& [id, label] : {std::pair{kElevationItem, "Elevation"}, std::pair{kXItem, "X Coordinate"},
                                    std::pair{kYItem, "Y Coordinate"}}) {
        grid->Add(new wxStaticText(box, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(box, id, wxEmptyString, wxDefaultPosition, pageWindow->ConvertDialogToPixels(wxSize(60, 12))));
    }
    location->Add(grid, 0, wxALL, 4);
    column->Add(location, 0, wxEXPAND | wxALL, 8);
    addButtonRow(pageWindow, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    // Return in a field confirms the dialog.
    if (auto* ok = dynamic_cast<wxButton*>(pageWindow->FindWindow(IDOK))) {
        ok->SetDefault();
    }
    pageWindow->SetSizer(column);
}

void TerrainElevationPointDlg::initDialog(long)
{
    mElevation.attach(this, kElevationItem);
    mX.attach(this, kXItem);
    mY.attach(this, kYItem);
    // Merging every point makes differing values show as no change. Points at elevations 100 and
    // 120 with the same x of 50 leave the elevation undecided and show 50 for x.
    for (const ElevationPoint* point : mPoints) {
        mElevation.mergeValue(point->getElevation());
        mX.mergeValue(point->getAnchorPoint().x);
        mY.mergeValue(point->getAnchorPoint().y);
    }
}

bool TerrainElevationPointDlg::validateDialog(int)
{
    // The checks stop at the first field that fails, so the later ones are not looked at in that
    // round.
    return mElevation.check() && mX.check() && mY.check();
}

void TerrainElevationPointDlg::applyPage(int)
{
    // Unattached fields mean that initDialog has not run, so there is nothing to read.
    if (!mElevation.isAttached()) {
        return;
    }
    const bool elevation = !mElevation.isNoChange();
    const bool x = !mX.isNoChange();
    const bool y = !mY.isNoChange();
    for (ElevationPoint* point : mPoints) {
        if (elevation) {
            point->setElevation(mElevation.getValue());
        }
        // Starting from the point's own anchor keeps a coordinate that was not edited. Setting
        // only y to 8 moves points at (10, 5) and (20, 5) to (10, 8) and (20, 8).
        Location2 anchor = point->getAnchorPoint();
        if (x) {
            anchor.x = mX.getValue();
        }
        if (y) {
            anchor.y = mY.getValue();
        }
        point->setAnchorPoint(anchor);
        // The notice comes after both the elevation and the anchor are set, so the terrain is told
        // about the finished point.
        point->notifyTerrain();
    }
}

// The controller's edited objects decide which points the dialog changes; this point takes part
// only when it is among them.
int32_t ElevationPoint::openDialog(edit& controller)
{
    TerrainElevationPointDlg dialog(controller);
    return dialog.doModal();
}

} // namespace TerrainSpace
