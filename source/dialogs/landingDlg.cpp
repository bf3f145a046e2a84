// The stair landing dialog, and the opening of it from a landing.
#include "dialogs/landingDlg.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cad/Line.h"
#include "cad/picture.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"
#include "document/basePlan.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"

namespace {

// "Stair Landing Specification,General".
constexpr int kLandingTitles = 2245;
// The selected edge is neither straight nor curved.
constexpr long long kEdgeNotALine = 314007957;
constexpr int kStraightEdge = 31;
constexpr int kCurvedEdge = 40;

// The titles are loaded on the first call and kept for the rest of the run, so the returned
// reference stays valid afterwards.
const std::vector<std::string>& landingTitles()
{
    static const std::vector<std::string> titles = loadCommaFields(kLandingTitles, 2);
    return titles;
}

// Index 0 is the dialog's title and 1 the page's. If the string table gave fewer fields, the title
// is empty instead of a read past the end.
std::string landingTitle(size_t index)
{
    const std::vector<std::string>& titles = landingTitles();
    return index < titles.size() ? titles[index] : std::string();
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The clamp comes before the cast
// because converting a double outside the int32_t range is undefined; 1e12 ends as 2147483647.
int32_t roundLandingSteps(double value)
{
    const double r = std::round(value);
    return int32_t(std::clamp(r, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max())));
}

// The landings' elevation and thickness: one field each, in integer length
// steps, "No Change" where the landings differ, the value the stairs give
// them marked as the default.
class LandingPanel : public dialogPanel {
public:
    // The list is copied, so the panel keeps its own set of pointers; it does not own the
    // landings.
    LandingPanel(modalDialog* owner, const std::vector<landing*>& landings)
        : dialogPanel(owner), mLandings(landings), mTitle(landingTitle(1))
    {
    }

    int getTemplateId() const override { return landingDlg::kTemplate; }
    const std::string& getTitle() const override { return mTitle; }

    void buildPage(wxWindow* page) override
    {
        auto* grid = new wxFlexGridSizer(2, wxSize(6, 6));
        const wxSize fieldSize = page->ConvertDialogToPixels(wxSize(80, 12));
        grid->Add(new wxStaticText(page, wxID_STATIC, "Elevation"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(page, landingDlg::kElevationItem, wxEmptyString, wxDefaultPosition, fieldSize));
        grid->Add(new wxStaticText(page, wxID_STATIC, "Thickness"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(page, landingDlg::kThicknessItem, wxEmptyString, wxDefaultPosition, fieldSize));
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(grid, 0, wxALL, 10);
        page->SetSizer(column);
    }

    int initPage(int page) override
    {
        dialogPanel::initPage(page);
        modalDialog* owner = getOwner();
        mElevation.attach(owner, landingDlg::kElevationItem);
        mThickness.attach(owner, landingDlg::kThicknessItem);
        mElevation.reset();
        mThickness.reset();
        const double divisions = gLengthSubdivisions;
        for (const landing* platform : mLandings) {
            const uint8_t bits = platform->getDefaultBits();
            mAutoElevation = platform->getTopElevation();
            mAutoThickness = automaticLandingThickness(*platform);
            const bool elevationAuto = (bits & landing::kElevationDefault) != 0;
            const bool thicknessAuto = (bits & landing::kThicknessDefault) != 0;
            // A landing's own height is multiplied by gLengthSubdivisions to get steps, while the
            // automatic values are in steps already and go in unscaled. With 16 subdivisions an
            // elevation of 36.5 becomes 584.
            mElevation.mergeValue(elevationAuto ? mAutoElevation : roundLandingSteps(platform->getElevation() * divisions),
                                  elevationAuto);
            mThickness.mergeValue(thicknessAuto ? mAutoThickness : roundLandingSteps(platform->getThickness() * divisions),
                                  thicknessAuto);
        }
        return page;
    }

    // A field left with the default marker shows the value the stairs give.
    void itemLostFocus(int32_t itemId, wxWindow*) override
    {
        if (itemId != landingDlg::kElevationItem && itemId != landingDlg::kThicknessItem) {
            return;
        }
        PropertyControl<long>& control = itemId == landingDlg::kElevationItem ? mElevation : mThickness;
        if (!control.isAttached() || control.isNoChange()) {
            return;
        }
        // The field's text decides: while it carries the marker, whatever number stands beside it
        // is replaced by the automatic one. A "No Change" field has returned above, since it has
        // no single value to restore.
        if (showsDefault(itemId)) {
            control.setValue(itemId == landingDlg::kElevationItem ? mAutoElevation : mAutoThickness, true);
        }
    }

    // Each field is in one of three states: kept ("No Change"), automatic (marker shown) or a
    // typed number. Kept leaves both the landing's value and its flag, automatic sets the flag
    // without touching the value, and a number is stored and clears the flag.
    void apply() override
    {
        // The controls are attached in initPage, so a page that was not set up leaves the landings
        // as they were.
        if (!mElevation.isAttached()) {
            return;
        }
        const bool elevationKept = mElevation.isNoChange();
        const bool thicknessKept = mThickness.isNoChange();
        const bool elevationAuto = !elevationKept && showsDefault(landingDlg::kElevationItem);
        const bool thicknessAuto = !thicknessKept && showsDefault(landingDlg::kThicknessItem);
        // The 0.0 is a filler for the kept and automatic states and reaches no landing, because
        // the setters below run just for a typed number. That number is in steps, and
        // gFineIncrement turns it back into a length.
        const double elevation = elevationKept || elevationAuto ? 0.0 : double(mElevation.getValue()) * gFineIncrement;
        const double thickness = thicknessKept || thicknessAuto ? 0.0 : double(mThickness.getValue()) * gFineIncrement;
        const double divisions = gLengthSubdivisions;
        for (landing* platform : mLandings) {
            // Starting from this landing's own bits lets a kept field retain the flag the landing
            // had, even where the landings differ.
            uint8_t bits = platform->getDefaultBits();
            if (!elevationKept) {
                if (elevationAuto) {
                    bits = uint8_t(bits | landing::kElevationDefault);
                } else {
                    platform->setElevation(elevation);
                    bits = uint8_t(bits & ~landing::kElevationDefault);
                }
            }
            if (!thicknessKept) {
                if (thicknessAuto) {
                    bits = uint8_t(bits | landing::kThicknessDefault);
                } else {
                    platform->setThickness(thickness);
                    bits = uint8_t(bits & ~landing::kThicknessDefault);
                }
            }
            platform->setDefaultBits(bits);
            // An automatic elevation keeps the heights the stairs gave.
            if ((elevationKept && thicknessKept) || (bits & landing::kElevationDefault) != 0) {
                continue;
            }
            // The integer heights follow the stored lengths. With 16 subdivisions, elevation 100
            // and thickness 10 give a top of 1600 and a bottom of (100 - 10) * 16 = 1440. A kept
            // elevation gets here too when the thickness was edited and the landing's elevation is
            // not automatic. An automatic thickness leaves the bottom untouched here.
            platform->setTopElevation(roundLandingSteps(platform->getElevation() * divisions));
            if ((bits & landing::kThicknessDefault) == 0) {
                platform->setBottomElevation(
                    roundLandingSteps((platform->getElevation() - platform->getThickness()) * divisions));
            }
        }
    }

    // The limits are those of int32_t, the range roundLandingSteps yields, although the control
    // holds a long.
    PropertyControl<long> mElevation{kIntegerLength, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()};
    PropertyControl<long> mThickness{kIntegerLength, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()};

private:
    bool showsDefault(int32_t itemId) const
    {
        return hasDefaultMarker(getOwner()->getItemText(itemId, getPage()));
    }

    std::vector<landing*> mLandings;
    std::string mTitle;
    int32_t mAutoElevation = 0;
    int32_t mAutoThickness = 0;
};

} // namespace

int landingDlg::sLastPage = 0;

// An edge names its stair section by index in the picture's object list, so the index may be
// negative, past the end or lead to another kind of object; such edges are passed over. With
// indices -1, 9 and 2 in a list of five, the third edge decides if entry 2 is a stair section, and
// later edges are not looked at.
int32_t automaticLandingThickness(const landing& platform)
{
    const picture* owner = platform.getPicture();
    if (owner != nullptr) {
        for (const Line* edge : platform.getEdges()) {
            const auto* record = edge != nullptr ? dynamic_cast<const landEdge*>(edge->getUtility()) : nullptr;
            if (record == nullptr || record->sectionIndex < 0 ||
                record->sectionIndex >= owner->getObjectList().size()) {
                continue;
            }
            if (const auto* section = dynamic_cast<const stairSection*>(owner->getObjectList().getAt(record->sectionIndex))) {
                return section->fields().treadThickness;
            }
        }
    }
    // This is also the answer for a landing that belongs to no picture.
    return 12 * gStepsPerInch;
}

landingDlg::landingDlg(edit& controller, coreWindow* owner) : PolyLineDialog(controller, owner, kPanelMask)
{
    setTitle(landingTitle(0));
    for (lobject* object : editedObjectsOf(controller)) {
        if (auto* platform = dynamic_cast<landing*>(object)) {
            mLandings.push_back(platform);
        }
    }
    // Having no selected edge is normal and passes silently. An edge of another kind is reported,
    // but the dialog still opens, with a null selected edge.
    if (Line* edge = controller.getSelectedEdgeLine()) {
        if (edge->which() == kStraightEdge || edge->which() == kCurvedEdge) {
            mSelectedEdge = edge;
        } else {
            reportInternalError("source/landingdlg", __LINE__, kEdgeNotALine);
        }
    }
    // The landings must be collected before this point, because the panel copies the list when it
    // is made.
    addPanel(std::make_shared<LandingPanel>(this, mLandings));
}

landingDlg::~landingDlg() = default;

void landingDlg::setCurrentPage(int page)
{
    // Stored on each page change and not on OK, so a cancelled dialog also decides where the next
    // one opens.
    sLastPage = page;
    attributesDlg::setCurrentPage(page);
}

bool editLanding(edit& controller, coreWindow* owner)
{
    landingDlg dialog(controller, owner);
    if (dialog.doModal() <= 0) {
        return false;
    }
    auto* edited = dynamic_cast<landing*>(controller.getFirstObject());
    if (edited == nullptr) {
        return false;
    }
    // The landing links its edges to the sections again and lets their
    // staircase follow its new heights.
    basePlan* plan = dialog.getPlanPtr();
    for (landing* platform : dialog.getLandings()) {
        // The plan is told both before and after the update, so that the place the landing had and
        // the one it takes are both covered.
        if (plan != nullptr) {
            plan->invalidateObject(platform, 2, true);
        }
        platform->update();
        if (plan != nullptr) {
            plan->invalidateObject(platform, 2, true);
        }
    }
    return true;
}

// Returns 0 without opening anything while another dialog is current. Cancel gives 0 as well, so 1
// means that the landings were updated.
int32_t landing::openDialog(edit& context)
{
    if (gCurrentDialog != nullptr) {
        return 0;
    }
    return editLanding(context, nullptr) ? 1 : 0;
}
