// The roof hole and skylight dialog, and the opening of the dialogs of roof
// planes.
#include "roof/ui/RoofHoleDlg.h"

#include <limits>
#include <memory>

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "roof/Roof.h"
#include "shell/StringTable.h"

namespace {

// "Roof Hole/Skylight Specification,General".
constexpr int kRoofHoleTitles = 2244;

// The string is loaded once, on the first call, and kept. Index 0 is the dialog's title and 1 the
// page's; an index past the loaded fields gives an empty title instead of reading out of range.
std::string roofHoleTitle(size_t index)
{
    static const std::vector<std::string> titles = loadCommaFields(kRoofHoleTitles, 2);
    return index < titles.size() ? titles[index] : std::string();
}

// The skylight frame and the rim of the hole.
class RoofHolePanel : public dialogPanel {
public:
    RoofHolePanel(roofHoleDlg* owner, Roof* hole) : dialogPanel(owner), mDialog(owner), mHole(hole), mTitle(roofHoleTitle(1)) {}

    int getTemplateId() const override { return roofHoleDlg::kTemplate; }
    const std::string& getTitle() const override { return mTitle; }

    void buildPage(wxWindow* page) override
    {
        // Dialog units follow the page's font, so the fields grow with the text.
        const wxSize fieldSize = page->ConvertDialogToPixels(wxSize(50, 12));
        auto* frame = new wxStaticBoxSizer(new wxStaticBox(page, roofHoleDlg::kFrameGroup, "Skylight Frame"),
                                           wxVERTICAL);
        auto* grid = new wxFlexGridSizer(2, wxSize(12, 6));
        grid->Add(new wxStaticText(page, roofHoleDlg::kFrameWidthLabel, "Frame Width"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(page, roofHoleDlg::kFrameWidthItem, wxEmptyString, wxDefaultPosition, fieldSize));
        grid->Add(new wxStaticText(page, roofHoleDlg::kFrameHeightLabel, "Frame Height"), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(page, roofHoleDlg::kFrameHeightItem, wxEmptyString, wxDefaultPosition, fieldSize));
        frame->Add(grid, 0, wxALL, 6);
        auto* rim = new wxStaticBoxSizer(new wxStaticBox(page, roofHoleDlg::kRimGroup, "Angle for Inside Hole Rim"),
                                         wxVERTICAL);
        // wxRB_GROUP starts a new group, and the two buttons created after it without the flag
        // join it. Keep this one first, or the three no longer exclude each other.
        rim->Add(new wxRadioButton(page, roofHoleDlg::kSquareSidesItem, "Square Sides", wxDefaultPosition,
                                   wxDefaultSize, wxRB_GROUP),
                 0, wxALL, 3);
        rim->Add(new wxRadioButton(page, roofHoleDlg::kPlumbSidesItem, "Plumb Sides"), 0, wxALL, 3);
        rim->Add(new wxRadioButton(page, roofHoleDlg::kPlumbSquareItem, "Plumb/Square"), 0, wxALL, 3);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(frame, 0, wxEXPAND | wxALL, 8);
        column->Add(rim, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        page->SetSizer(column);
    }

    int initPage(int page) override
    {
        dialogPanel::initPage(page);
        modalDialog* owner = getOwner();
        // Without a hole the fields stay unattached, which apply checks for.
        if (mHole == nullptr) {
            return page;
        }
        const int32_t rim = mHole->getRimKind();
        // A rim kind that is neither square nor plumb/square shows as Plumb Sides.
        const int32_t checked = rim == Roof::kRimSquare        ? roofHoleDlg::kSquareSidesItem
                                : rim == Roof::kRimPlumbSquare ? roofHoleDlg::kPlumbSquareItem
                                                               : roofHoleDlg::kPlumbSidesItem;
        for (int32_t id : {roofHoleDlg::kSquareSidesItem, roofHoleDlg::kPlumbSidesItem, roofHoleDlg::kPlumbSquareItem}) {
            owner->setItemValue(id, id == checked, page);
        }
        mWidth.attach(owner, roofHoleDlg::kFrameWidthItem);
        mHeight.attach(owner, roofHoleDlg::kFrameHeightItem);
        mWidth.reset();
        mHeight.reset();
        // A frame size of zero or less means none was set, and the default is shown in its place.
        // With a stored 0 and a default of 50 the field reads 50, and OK then stores 50 as the
        // hole's own size.
        mWidth.setValue(shownOrDefault(mHole->getSkylightFrameWidth(), Roof::defaultSkylightFrameWidth()));
        mHeight.setValue(shownOrDefault(mHole->getSkylightFrameHeight(), Roof::defaultSkylightFrameHeight()));
        // The frame belongs to skylights only.
        const bool skylight = mDialog->wasSkylight();
        // For a plain hole the frame items are disabled, not hidden, so the page keeps its layout.
        for (int32_t id : {roofHoleDlg::kFrameGroup, roofHoleDlg::kFrameWidthLabel, roofHoleDlg::kFrameHeightLabel,
                           roofHoleDlg::kFrameWidthItem, roofHoleDlg::kFrameHeightItem}) {
            owner->setItemEnabled(id, skylight, page);
        }
        return page;
    }

    void apply() override
    {
        // A page that was never initialised has unattached fields and no choices to read, so the
        // hole is left untouched.
        if (mHole == nullptr || !mWidth.isAttached()) {
            return;
        }
        modalDialog* owner = getOwner();
        const int page = getPage();
        // Plumb/Square is what remains when neither of the other two buttons is checked.
        const int32_t rim = owner->isItemChecked(roofHoleDlg::kSquareSidesItem, page)  ? Roof::kRimSquare
                            : owner->isItemChecked(roofHoleDlg::kPlumbSidesItem, page) ? Roof::kRimPlumb
                                                                                       : Roof::kRimPlumbSquare;
        // Only the rim changes: the skylight state noted at opening and the hole's present joined
        // state are passed back in.
        mHole->setHoleKind(rim, mDialog->wasSkylight(), mHole->isJoinedToHost());
        // The height goes first, then the width. This runs for plain holes too, although their
        // fields are disabled.
        mHole->setSkylightFrame(storedOrDefault(mHeight.getValue(), Roof::defaultSkylightFrameHeight()),
                                storedOrDefault(mWidth.getValue(), Roof::defaultSkylightFrameWidth()));
    }

    // The rim and frame need no undoing, because this page writes them only in apply.
    void cancel() override { mDialog->restoreMaterials(); }

private:
    static long shownOrDefault(int16_t value, int16_t fallback) { return value > 0 ? value : fallback; }
    // Narrows the field's long to the stored 16 bits. Values from 1 to 32767 pass unchanged; 0,
    // negatives and anything larger, such as 40000, give the fallback instead of wrapping round.
    static int16_t storedOrDefault(long value, int16_t fallback)
    {
        return value > 0 && value <= std::numeric_limits<int16_t>::max() ? int16_t(value) : fallback;
    }

    roofHoleDlg* mDialog;
    Roof* mHole;
    std::string mTitle;
    // The upper limit is the largest size the hole can store. Zero is allowed in the field and
    // makes storedOrDefault choose the default.
    PropertyControl<long> mWidth{kIntegerLength, 0, std::numeric_limits<int16_t>::max()};
    PropertyControl<long> mHeight{kIntegerLength, 0, std::numeric_limits<int16_t>::max()};
};

} // namespace

// Shared by all hole dialogs and kept while the program runs, starting with the first page.
int roofHoleDlg::sLastPage = 0;

roofHoleDlg::roofHoleDlg(edit& controller, coreWindow* owner) : PolyLineDialog(controller, owner, kPanelMask)
{
    setTitle(roofHoleTitle(0));
    const std::vector<lobject*> objects = editedObjectsOf(controller);
    // Anything but exactly one edited object is reported. With several, the first is used; with
    // none, mHole stays null and the second assertion reports that as well.
    if (objects.size() != 1) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!_edit.getMultMove()");
    }
    mHole = objects.empty() ? nullptr : dynamic_cast<Roof*>(objects.front());
    if (mHole == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "roofP != NULL && roofP->which() == ROOFPLANE");
    } else {
        // The skylight state and materials are noted before any page exists, so restoreMaterials
        // has the values from before the user's changes.
        mSkylight = mHole->isSkylight();
        for (int32_t part = 0; part < Roof::kMaterialCount; ++part) {
            mMaterials.push_back(mHole->getMaterialNumber(part));
        }
    }
    // Added last because the panel takes mHole as it is now. A null hole still gets the page, but
    // its initPage and apply then leave early.
    addPanel(std::make_shared<RoofHolePanel>(this, mHole));
}

roofHoleDlg::~roofHoleDlg() = default;

void roofHoleDlg::restoreMaterials()
{
    if (mHole == nullptr) {
        return;
    }
    // The constructor notes one number for each part whenever it finds a hole, so another count
    // means the list cannot be matched to the parts, and nothing is written back.
    if (mMaterials.size() != size_t(Roof::kMaterialCount)) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "sz == numMaterials");
        return;
    }
    for (int32_t part = 0; part < Roof::kMaterialCount; ++part) {
        mHole->setMaterialNumber(part, mMaterials[size_t(part)]);
    }
}

void roofHoleDlg::setCurrentPage(int page)
{
    sLastPage = page;
    attributesDlg::setCurrentPage(page);
}

int32_t Roof::openDialog(edit& controller)
{
    // Only a plane contained in another gets the hole dialog; soffits and planes standing on their
    // own open the plain polyline dialog.
    if (!isContained() || isSoffit()) {
        return polyLine::openDialog(controller);
    }
    roofHoleDlg dialog(controller, nullptr);
    return dialog.doModal();
}
