// The General and Structure pages of the room dialog: their controls, what
// they show of the dialog's values, and the events that run its rules.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include "dialogs/DeckPanel.h"
#include "dialogs/RoomDialog.h"
#include "dialogs/SampleBitmap.h"
#include "host/DrawDevice.h"
#include "rooms/room.h"
#include "shell/StringTable.h"

namespace {

// The notification of a choice whose selection changed, in the high half of
// the command word.
constexpr uint32_t kRoomChoiceChanged = 1;

// Ties a height to its label's id and caption. The ids of its edit and "Default" box are not kept
// here but asked of RoomDialog::heightItem() and defaultItem(), so buildPage(), showValues() and
// heightOfItem() all work from the same pairing.
struct HeightRow {
    RoomDialog::Height height;
    int32_t label;
    const char* caption;
};

// The order of the rows is the order down the page. The label ids matter beyond this table:
// initPage() greys 159, 160, 161, 166 and 167 by number, so a label renumbered here must be
// renumbered there too.
constexpr HeightRow kHeightRows[] = {
    {RoomDialog::kA, 151, "Floor Height (A)"},       {RoomDialog::kB, 152, "Ceiling Height (B)"},
    {RoomDialog::kC, 138, "Lowered Ceiling (C)"},    {RoomDialog::kD, 159, "Stem Wall Height (D)"},
    {RoomDialog::kE, 160, "Floor Above Height (E)"}, {RoomDialog::kF, 161, "Ceiling Below (F)"},
    {RoomDialog::kG, 166, "Platform Thickness (G)"}, {RoomDialog::kH, 167, "Slab Thickness (H)"},
};

// The height whose edit or "Default" box has the id; kHeightCount for none.
RoomDialog::Height heightOfItem(int32_t itemId, bool defaultBox)
{
    // A height without a "Default" box reports 0 from defaultItem(). The test for 0 keeps an item
    // id of 0 from matching such a row.
    for (const HeightRow& row : kHeightRows) {
        const int32_t id = defaultBox ? RoomDialog::defaultItem(row.height) : RoomDialog::heightItem(row.height);
        if (id != 0 && id == itemId) {
            return row.height;
        }
    }
    // kHeightCount lies one past the last height and is no valid index into the dialog's arrays,
    // so callers must test for it before they use the answer.
    return RoomDialog::kHeightCount;
}

} // namespace

// --- General page -------------------------------------------------------------------

RoomGeneralPanel::RoomGeneralPanel(RoomDialog& dialog) : dialogPanel(&dialog), mDialog(dialog) {}

const std::string& RoomGeneralPanel::getTitle() const
{
    // The list is loaded on the first call and the title kept from then on, which also keeps the
    // returned reference valid. A list of fewer than two strings gives "General".
    static const std::string title = [] {
        std::vector<std::string> titles;
        loadStringList(2024, 4, ',', titles);
        return titles.size() > 1 ? titles[1] : std::string("General");
    }();
    return title;
}

void RoomGeneralPanel::buildPage(wxWindow* pageWindow)
{
    // The controls belong to pageWindow as their parent and the inner sizers to the column, which
    // SetSizer() hands to the page at the end. Nothing made here is deleted by this class.
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxFlexGridSizer(2, wxSize(6, 4));
    top->Add(new wxStaticText(pageWindow, 121, "Room Type"), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(new wxChoice(pageWindow, kTypeItem), 1, wxEXPAND);
    top->Add(new wxStaticText(pageWindow, 122, "Room Name"), 0, wxALIGN_CENTER_VERTICAL);
    // Sizes are given in dialog units, so the fields grow with the page's font.
    const wxSize nameSize = pageWindow->ConvertDialogToPixels(wxSize(110, 12));
    top->Add(new wxTextCtrl(pageWindow, kNameItem, wxEmptyString, wxDefaultPosition, nameSize), 1, wxEXPAND);
    // Fills the label cell of the third row, so that the check box lands under the name field.
    top->AddSpacer(0);
    top->Add(new wxCheckBox(pageWindow, kUseTypeItem, "Use Room Type"));
    column->Add(top, 0, wxALL, 8);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* heights = new wxFlexGridSizer(3, wxSize(6, 3));
    const wxSize field = pageWindow->ConvertDialogToPixels(wxSize(50, 12));
    for (const HeightRow& row : kHeightRows) {
        heights->Add(new wxStaticText(pageWindow, row.label, row.caption), 0, wxALIGN_CENTER_VERTICAL);
        heights->Add(new wxTextCtrl(pageWindow, RoomDialog::heightItem(row.height), wxEmptyString,
                                    wxDefaultPosition, field));
        const int32_t box = RoomDialog::defaultItem(row.height);
        if (box != 0) {
            heights->Add(new wxCheckBox(pageWindow, box, "Default"), 0, wxALIGN_CENTER_VERTICAL);
        } else {
            // The grid fills cell by cell, three to a row. Without this empty cell the next
            // height's label would slide into the third column and shift every row after it.
            heights->AddSpacer(0);
        }
    }
    middle->Add(heights, 0, wxRIGHT, 8);
    // The section of the room between its neighbours.
    auto* section = new wxWindow(pageWindow, kSectionItem, wxDefaultPosition,
                                 pageWindow->ConvertDialogToPixels(wxSize(90, 110)), wxBORDER_NONE);
    section->SetBackgroundColour(*wxWHITE);
    // The drawing is made afresh from sectionValues() at each paint, so a Refresh() of this window
    // is enough to show changed heights. The handler holds the panel by its address, so the panel
    // must live as long as the window can paint.
    section->Bind(wxEVT_PAINT, [this, section](wxPaintEvent&) {
        // A paint handler must create its wxPaintDC even when it then draws nothing, so this
        // stands before the size test.
        wxPaintDC dc(section);
        const wxSize size = section->GetClientSize();
        if (size.x <= 0 || size.y <= 0) {
            return;
        }
        auto bitmap = std::make_shared<host::Bitmap>(size.x, size.y);
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), 0x00FFFFFFu);
        {
            // The inner block ends the device before the finished pixels are read.
            host::Device device(bitmap);
            drawRoomSection(device, size.x, size.y, mDialog.sectionValues());
        }
        // Pixels still white are left out, and the window's own white background shows in their
        // place. The fill colour, this key and the background colour must therefore agree.
        drawChangedPixels(dc, *bitmap, wxPoint(0, 0), 0x00FFFFFFu);
    });
    middle->Add(section, 0);
    column->Add(middle, 0, wxLEFT | wxRIGHT, 8);
    column->Add(new wxStaticText(pageWindow, kStemLabel, "SWT = Stem wall top"), 0, wxALL, 8);
    auto* hidden = new wxCheckBox(pageWindow, 140, "Use Above Floor's Platform for Ceiling");
    hidden->Hide();
    pageWindow->SetSizer(column);
}

// Works on the controls that buildPage() made: first greys what the room's surroundings rule out,
// then fills in the values.
int RoomGeneralPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    // The platform thickness is shown but not edited; itemLostFocus() ignores it as well.
    setItemEnabled(RoomDialog::heightItem(RoomDialog::kG), false);
    setItemEnabled(166, false);
    // Without a room above there is no floor above height (E) to edit; 160 is its label.
    if (mDialog.getRoomAbove() == nullptr) {
        for (const int32_t id : {110, 160, 1163}) {
            setItemEnabled(id, false);
        }
    }
    // The same for the ceiling below (F), whose label is 161.
    if (mDialog.getRoomBelow() == nullptr) {
        for (const int32_t id : {111, 161, 1164}) {
            setItemEnabled(id, false);
        }
    }
    // Stem wall (D) and slab (H) apply to a foundation room or the room right over one. For other
    // rooms their items, labels 159 and 167 among them, are greyed.
    if (!mDialog.isFoundationRoom() && !mDialog.isAboveFoundation()) {
        for (const int32_t id : {109, 159, 1162, 117, 167}) {
            setItemEnabled(id, false);
        }
    }
    modalDialog* owner = getOwner();
    auto* list = dynamic_cast<wxChoice*>(owner->getItemHandle(kTypeItem, page));
    if (list != nullptr) {
        // Emptied first, so that a second call does not add the types twice.
        list->Clear();
        const auto& codes = roomDialogTypeCodes();
        // A room whose type is not among the codes shows the first entry.
        int selected = 0;
        for (size_t i = 0; i < codes.size(); ++i) {
            list->Append(wxString::FromUTF8(room::getRoomTypeName(codes[i])));
            if (codes[i] == mDialog.getRoom().getRoomType()) {
                selected = int(i);
            }
        }
        // Setting the selection from code sends no choice event, so filling the list does not run
        // chooseRoomType().
        list->SetSelection(selected);
    }
    owner->setItemString(kNameItem, mDialog.mUseTypeName ? mDialog.getRoom().getTypeName() : mDialog.mName, page);
    // Must come before showValues(), which reads the box itself and not mUseTypeName.
    owner->setItemValue(kUseTypeItem, mDialog.mUseTypeName, page);
    owner->setItemEnabled(kStemLabel, false, page);
    showValues();
    mDialog.updateSlabState();
    return 1;
}

// Copies the dialog's values into the controls. One height's rule may move others, so all rows are
// written again, not just the edited one; text typed but not yet entered is overwritten.
void RoomGeneralPanel::showValues()
{
    modalDialog* owner = getOwner();
    const int page = getPage();
    for (const HeightRow& row : kHeightRows) {
        owner->setItemLength(RoomDialog::heightItem(row.height), mDialog.getHeight(row.height), false, true, page);
        const int32_t box = RoomDialog::defaultItem(row.height);
        if (box != 0) {
            owner->setItemValue(box, mDialog.isHeightDefault(row.height), page);
        }
    }
    // Name from type: the type's name stands in the name field while
    // "Use Room Type" is set.
    const bool useType = owner->isItemChecked(kUseTypeItem, page);
    if (useType) {
        owner->setItemString(kNameItem, mDialog.getRoom().getTypeName(), page);
    }
    owner->setItemEnabled(kNameItem, !useType, page);
    if (wxWindow* section = owner->getItemHandle(kSectionItem, page)) {
        section->Refresh();
    }
}

// The choice is recognised by item and notification code: a command of 0x00010000 shifts down to 1
// and passes, 0x00020000 gives 2 and is ignored.
int RoomGeneralPanel::onCommand(int32_t itemId, uint32_t command, wxWindow* /*control*/)
{
    if (itemId == kTypeItem && (command >> 16) == kRoomChoiceChanged) {
        const auto* list = dynamic_cast<wxChoice*>(getOwner()->getItemHandle(kTypeItem, getPage()));
        const int index = list != nullptr ? list->GetSelection() : -1;
        const auto& codes = roomDialogTypeCodes();
        // The list position serves directly as index into the codes, so the list must keep the
        // order in which initPage() filled it. No selection (-1) or no list passes 255 on.
        const int32_t type = index >= 0 && size_t(index) < codes.size() ? codes[size_t(index)] : 255;
        mDialog.chooseRoomType(type);
        showValues();
    }
    return 1;
}

// Entering a height waits for the edit to lose the focus, so the rules do not run on half-typed
// numbers.
void RoomGeneralPanel::itemLostFocus(int32_t itemId, wxWindow* /*control*/)
{
    const RoomDialog::Height which = heightOfItem(itemId, false);
    // G is never taken from its edit. H is passed on whenever the status is 1, even unchanged, and
    // has no "Default" box to fall back to.
    if (which == RoomDialog::kHeightCount || which == RoomDialog::kG || which == RoomDialog::kH) {
        if (which == RoomDialog::kH) {
            int16_t status = 0;
            const int32_t value = getOwner()->getItemLength(itemId, false, &status, getPage());
            if (status == 1) {
                mDialog.enterHeight(which, value);
            }
        }
        return;
    }
    int16_t status = 0;
    const int32_t value = getOwner()->getItemLength(itemId, false, &status, getPage());
    // Status -2 turns the height's "Default" on, just as a click on its box would.
    if (status == -2) {
        mDialog.setHeightDefault(which, true);
    } else if (status == 1 && value != mDialog.getHeight(which)) {
        // Reached only when the value differs, so tabbing through a field does not run its rule.
        mDialog.enterHeight(which, value);
    } else {
        // Nothing was entered: the stored height replaces whatever text the field holds.
        showValues();
    }
}

void RoomGeneralPanel::itemClicked(int32_t itemId, wxWindow* /*control*/)
{
    if (itemId == kUseTypeItem) {
        mDialog.mUseTypeName = getOwner()->isItemChecked(kUseTypeItem, getPage());
        // showValues() leaves the name field alone while the box is clear, so the room's own name
        // has to be put back here first.
        if (!mDialog.mUseTypeName) {
            getOwner()->setItemString(kNameItem, mDialog.mName, getPage());
        }
        showValues();
        return;
    }
    const RoomDialog::Height which = heightOfItem(itemId, true);
    // Clicks on items that are no "Default" box give kHeightCount and end here.
    if (which != RoomDialog::kHeightCount) {
        mDialog.setHeightDefault(which, getOwner()->isItemChecked(itemId, getPage()));
    }
}

// --- Structure page -----------------------------------------------------------------

RoomStructurePanel::RoomStructurePanel(RoomDialog& dialog) : dialogPanel(&dialog), mDialog(dialog) {}

const std::string& RoomStructurePanel::getTitle() const
{
    static const std::string title = [] {
        std::vector<std::string> titles;
        // Reads the same list as the General page, but takes its fourth string; a shorter list
        // gives "Structure".
        loadStringList(2024, 4, ',', titles);
        return titles.size() > 3 ? titles[3] : std::string("Structure");
    }();
    return title;
}

void RoomStructurePanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxCheckBox(pageWindow, kRoofOverItem, "Roof Over This Room"), 0, wxALL, 6);
    column->Add(new wxCheckBox(pageWindow, kCeilingOverItem, "Ceiling Over This Room"), 0, wxALL, 6);
    column->Add(new wxCheckBox(pageWindow, kSoffitItem, "Use Soffit Surface For Ceiling"), 0, wxALL, 6);
    pageWindow->SetSizer(column);
}

int RoomStructurePanel::initPage(int page)
{
    dialogPanel::initPage(page);
    // With a room above it, a foundation room's ceiling and roof cannot be switched here. The
    // boxes still show their state through refresh().
    if (mDialog.isFoundationRoom() && mDialog.getRoomAbove() != nullptr) {
        setItemEnabled(kCeilingOverItem, false);
        setItemEnabled(kRoofOverItem, false);
    }
    refresh();
    return 1;
}

void RoomStructurePanel::refresh()
{
    modalDialog* owner = getOwner();
    const int page = getPage();
    owner->setItemValue(kCeilingOverItem, mDialog.mCeilingOver, page);
    owner->setItemValue(kRoofOverItem, mDialog.mRoofOver, page);
    owner->setItemValue(kSoffitItem, mDialog.mSoffitSurface, page);
    // The soffit surface can be chosen only while a roof is over the room. Its value is kept and
    // shown while the box is greyed.
    owner->setItemEnabled(kSoffitItem, mDialog.mRoofOver, page);
}

// Ceiling and roof go through the dialog's setters, while the soffit flag is stored directly.
void RoomStructurePanel::itemClicked(int32_t itemId, wxWindow* /*control*/)
{
    const bool on = getOwner()->isItemChecked(itemId, getPage());
    if (itemId == kCeilingOverItem) {
        mDialog.setCeilingOver(on);
    } else if (itemId == kRoofOverItem) {
        mDialog.setRoofOver(on);
    } else if (itemId == kSoffitItem) {
        mDialog.mSoffitSurface = on;
    }
}
