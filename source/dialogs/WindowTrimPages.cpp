// The window dialog's Casing and Lintel & Sill pages: the trim of one side
// at a time, interior or exterior.
#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogUtilities.h"
#include "dialogs/WindowPages.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "library/LibMgr.h"
#include "library/libraryManager.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "shape/MoldingFromLibrary.h"
#include "shape/moldingObject.h"
#include "shell/StringTable.h"

namespace {

// The pair of radio buttons that chooses the side a page edits.
void addSideChoice(wxWindow* pageWindow, wxSizer& column, int32_t interiorId, int32_t exteriorId)
{
    auto* sides = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP starts a new radio group, and the Exterior button joins it because it is created
    // next without the style. Creating another control group between the two would break the pair.
    sides->Add(new wxRadioButton(pageWindow, interiorId, "Interior", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
               wxALL, 4);
    sides->Add(new wxRadioButton(pageWindow, exteriorId, "Exterior"), 0, wxALL, 4);
    column.Add(sides, 0, wxALL, 4);
}

constexpr const char* kCasingPanelSource = "WindowCasingPanel";
constexpr const char* kLintelSillPanelSource = "WindowLintelSillPanel";
constexpr int kCasingTitle = 2071;
constexpr int kLintelSillTitle = 10556;
// A library item that is no moulding; a lintel beside an arched top.
constexpr int32_t kNotAMoldingMessage = 272032116;
constexpr int32_t kLintelWithArchMessage = 272015430;
// The arch option of the Arch page, and the outer-layer option of the
// Options page.
constexpr uint32_t kTrimArchOption = 0x200;
// These two bits are tested in the state flags of an opening. The same numbers 0x200 and 0x100
// serve in the separate window flags word as kExtOptionFlag and kIntOptionFlag, so a test on the
// wrong word compiles and reads a different option.
constexpr uint32_t kTrimOuterLayers = 0x100;
// The material number that takes the default, and what a moulding of the
// exterior and of the interior trim takes in its place.
constexpr int16_t kTrimDefaultMaterial = static_cast<int16_t>(0x8000);
// Stored as signed 16-bit numbers: 65511 becomes -25 and 65533 becomes -3, while the default
// marker 0x8000 becomes -32768. The three stay distinct, so a test for the marker cannot hit
// either replacement.
constexpr int16_t kExteriorTrimMaterial = static_cast<int16_t>(65511);
constexpr int16_t kInteriorTrimMaterial = static_cast<int16_t>(65533);

// Converts inches into the program's length steps, rounded to the nearest one. The result has to
// fit a short: for the 24 inches used as the page limits, up to 1365 steps per inch would still
// fit (24 * 1365 = 32760).
short trimInches(double inches)
{
    return static_cast<short>(std::lround(inches * gStepsPerInch));
}

// Upper limit of the length fields that are stored in one byte. Both limits stay below 255, so the
// cast loses nothing; a larger limit would need a wider stored type as well.
unsigned char trimByteMaximum()
{
    return static_cast<unsigned char>(gUseMetric != 0 ? 250 : 160);
}

// The size is given in dialog units, which follow the page's font, so the fields keep their
// proportions when the font or the scaling changes.
wxSize trimField(wxWindow* page)
{
    return page->ConvertDialogToPixels(wxSize(60, 12));
}

// The three-state style lets the program show the undetermined state for windows that differ.
// Without wxCHK_ALLOW_3RD_STATE_FOR_USER, wxWidgets itself moves a click between checked and
// unchecked.
wxCheckBox* trimBox(wxWindow* page, int32_t id, const char* caption)
{
    return new wxCheckBox(page, id, caption, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
}

// Whether two windows' mouldings of a slot are alike (both none, or equal).
bool sameMolding(const moldingObject* a, const moldingObject* b)
{
    // With at least one null pointer, comparing the pointers gives the answer: two empty slots are
    // equal, while an empty slot and a filled one are not. Past this test both can be
    // dereferenced.
    if (a == nullptr || b == nullptr) {
        return a == b;
    }
    return a->isEqualObject(*b);
}

// Reads the treatment bits of an opening, or 0 when it is not an nwindow. The apron bits mean
// "off", so such an opening reads as having both aprons; setTreatmentBit leaves it untouched.
uint32_t treatmentsOf(const opening& window)
{
    const auto* plain = dynamic_cast<const nwindow*>(&window);
    return plain != nullptr ? plain->getTreatmentFlags() : 0;
}

void setTreatmentBit(opening& window, uint32_t bit, bool on)
{
    if (auto* plain = dynamic_cast<nwindow*>(&window)) {
        const uint32_t flags = plain->getTreatmentFlags();
        // Replaces just the given bit and writes the whole word back, so the other treatments
        // survive. With flags 0xC0 and bit 0x40, switching off gives 0x80.
        plain->setTreatmentFlags(on ? (flags | bit) : (flags & ~bit));
    }
}

// Sets or clears one "no sill" bit and keeps the rest of the byte. The parameter is inverted
// against the check boxes: true means the sill is missing. Options 0x21 with bit 0x20 and off
// false give 0x01, so the exterior sill is back and the interior one stays off.
void setSillOff(opening& window, uint8_t bit, bool off)
{
    const uint8_t options = window.getThirdOptions();
    // The bit operators promote to int, so ~bit has high bits set; the cast cuts the result back
    // to the byte that is stored.
    window.setThirdOptions(off ? uint8_t(options | bit) : uint8_t(options & ~bit));
}

// Reads the window flags, a different word from the state flags that getStateFlags returns. An
// opening that is no nwindow gives 0, so its options read as off.
uint32_t windowOptionsOf(const opening& window)
{
    const auto* plain = dynamic_cast<const nwindow*>(&window);
    return plain != nullptr ? plain->getWindowFlags() : 0;
}

void setWindowOption(opening& window, uint32_t bit, bool on)
{
    if (auto* plain = dynamic_cast<nwindow*>(&window)) {
        const uint32_t flags = plain->getWindowFlags();
        plain->setWindowFlags(on ? (flags | bit) : (flags & ~bit));
    }
}

// A box that shows "No Change" counts as off here, whatever value lies behind it. Callers that
// need the first window's value for that case have to look it up themselves.
bool isOn(PropertyControl<bool>& box)
{
    return !box.isNoChange() && box.getValue();
}

// The side's radio buttons show the dialog's view.
void showSideRadios(modalDialog* dialog, int page, int32_t interior, int32_t exterior)
{
    if (dialog != nullptr) {
        // Only the button to be checked is named; as both are in one radio group, checking it
        // releases the other.
        dialog->setButtonChecked(gWindowViewFromOutside != 0 ? exterior : interior, true, page);
    }
}

// Lays out the container of the given item again. A sizer skips hidden controls, so after the two
// sides' fields swap visibility the shown ones move into the place of the hidden ones. Until
// Layout runs, the old positions remain.
void relayout(modalDialog* dialog, int32_t anyItem, int page)
{
    if (dialog == nullptr) {
        return;
    }
    if (wxWindow* item = dialog->getItemHandle(anyItem, page)) {
        if (wxWindow* parent = item->GetParent()) {
            parent->Layout();
        }
    }
}

} // namespace

// --- What both trim pages share ---------------------------------------------------------

WindowTrimPanel::WindowTrimPanel(windowDlg& dialog, edit& controller) : WindowPagePanel(dialog, controller)
{
    // Without edited windows there is no first moulding to compare with, and front() on an empty
    // vector is undefined. The flags then keep their initial false.
    if (mWindows.empty()) {
        return;
    }
    // Slots come in pairs, interior even and exterior odd: 0 and 1 casing, 2 and 3 lintel, 4 and 5
    // sill. The flag arrays hold six entries, so the slot count must not exceed that without
    // enlarging them.
    for (int slot = 0; slot < opening::kMoldingSlotCount; ++slot) {
        const moldingObject* first = mWindows.front()->getMolding(slot);
        bool differ = false;
        for (const opening* window : mWindows) {
            // A slot is mixed as soon as one window differs from the first. Comparing with the
            // first alone is enough, because if all equal it they also equal each other.
            differ = differ || !sameMolding(first, window->getMolding(slot));
        }
        mMoldingNoChange[size_t(slot)] = differ;
        // Kept apart from the live flag, which choosing or removing a moulding clears. This copy
        // remembers that the windows differed when the dialog opened, and so whether a "No Change"
        // button has a state to go back to.
        mMoldingNoChangeAtStart[size_t(slot)] = differ;
    }
}

bool WindowTrimPanel::exteriorShown() const
{
    return gWindowViewFromOutside != 0;
}

// The default window's length for a trim index, or 0 when there is no default window. Indices pair
// up like the moulding slots: 0 and 1 casing widths, 2 and 3 lintel sizes, 4 and 5 reveals, the
// odd one being exterior.
int16_t WindowTrimPanel::defaultTrim(int index) const
{
    const opening* fallback = mDialog.getDefaultWindow();
    return fallback != nullptr ? fallback->getSize(index) : int16_t{0};
}

// Replaces the marker in a field by a length the user can read. A mixed field is skipped, and so
// is one with a length of its own. The working copy is not touched and goes on holding the marker.
void WindowTrimPanel::showDefaultTrim(PropertyControl<short>& field, int index)
{
    if (!field.isNoChange() && field.getStoredValue() == opening::kSizeFromDefault) {
        field.setValue(defaultTrim(index), true);
    }
}

void WindowTrimPanel::trimLengthChanged(PropertyControl<short>& field, int index, bool marker)
{
    opening* working = mDialog.getWorkingWindow();
    // Both are needed: the working copy receives the value, and the first window supplies it when
    // the field shows "No Change".
    if (working == nullptr || mWindows.empty()) {
        return;
    }
    // The cases are tested in this order on purpose: "No Change" comes before the marker, so a
    // mixed field never stores the default marker, and only what remains is read as a typed
    // length.
    int16_t value = 0;
    if (field.isNoChange()) {
        value = mWindows.front()->getTrimSize(index);
    } else if (marker) {
        if (mDialog.editingDefaults) {
            value = defaultTrim(index);
            // While the defaults are edited, the number itself goes into the working copy, so the
            // field is set without the default flag. A window that follows the default gets the
            // marker below and merely shows the number.
            field.setValue(value, false);
        } else {
            value = opening::kSizeFromDefault;
            field.setValue(defaultTrim(index), true);
        }
    } else {
        value = field.getValue();
    }
    // The working copy is written only on a real change, so leaving a field without editing it
    // does not call the setter.
    if (value != working->getTrimSize(index)) {
        working->setTrimSize(index, value);
    }
}

void WindowTrimPanel::sillClicked(bool exterior, PropertyControl<bool>& box)
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || mWindows.empty()) {
        return;
    }
    // The stored bit means "no sill", so the box and the bit are opposites. Checking the exterior
    // box gives on = true and clears 0x20; unchecking it sets 0x20. A box on "No Change" brings
    // back the first window's state in the working copy.
    const bool on = box.isNoChange() ? (mWindows.front()->getThirdOptions() & sillBit(exterior)) == 0 : box.getValue();
    setSillOff(*working, sillBit(exterior), !on);
}

void WindowTrimPanel::apronClicked(bool exterior, PropertyControl<bool>& box)
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || mWindows.empty()) {
        return;
    }
    // The same inversion as for the sills, but in the treatment flags: a set 0x40 (exterior) or
    // 0x80 (interior) means that the apron is missing. The working copy gets !on, and an opening
    // that is no nwindow ignores the write.
    const bool on = box.isNoChange() ? (treatmentsOf(*mWindows.front()) & apronBit(exterior)) == 0 : box.getValue();
    setTreatmentBit(*working, apronBit(exterior), !on);
}

void WindowTrimPanel::chooseMolding(int slot)
{
    opening* working = mDialog.getWorkingWindow();
    modalDialog* dialog = getOwner();
    if (working == nullptr || dialog == nullptr) {
        getMessagingSystem().assertionFailed(kCasingPanelSource, __LINE__, -1, "casingPanelOwner->theWindow");
        return;
    }
    // The chooser opens at the slot's moulding, or at an empty one.
    std::unique_ptr<moldingObject> offered(working->getMolding(slot) != nullptr
                                               ? static_cast<moldingObject*>(working->getMolding(slot)->clone())
                                               : new moldingObject());
    // The chooser gets a clone of the slot's moulding, so whatever happens to that object during
    // the choice cannot change the working copy. Only takeChosenMolding writes the slot.
    libraryManager& library = libraryManager::getInstance();
    // A false result ends the method before anything is written, so slot, flag and page stay as
    // they were.
    if (!library.chooseLibraryItem(dialog, *offered)) {
        return;
    }
    // The shared pointer stays alive in this variable while takeChosenMolding works with the raw
    // object pointer. Passing the object on without holding the element could leave that pointer
    // dangling.
    const std::shared_ptr<libObjectElement> chosen = library.getChosenElement();
    takeChosenMolding(slot, chosen ? chosen->getObject().get() : nullptr);
}

bool WindowTrimPanel::takeChosenMolding(int slot, const lobject* chosen)
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return false;
    }
    // The conversion comes before every write. When it yields nothing, the message is reported and
    // false is returned with the slot and its "No Change" flag as they were.
    std::unique_ptr<moldingObject> molding = moldingFromLibraryElement(chosen);
    if (!molding) {
        getMessagingSystem().report(kCasingPanelSource, __LINE__, kInformation, kNotAMoldingMessage, nullptr, {});
        return false;
    }
    // The moulding takes the trim material of its side.
    const bool exterior = slot % 2 == 1;
    // Material 3 is read for the exterior trim and 1 for the interior. If it holds the default
    // marker, the side's fixed number replaces it, so the moulding itself never receives the
    // marker.
    int16_t material = working->getMaterialNumber(exterior ? 3 : 1);
    if (material == kTrimDefaultMaterial) {
        material = exterior ? kExteriorTrimMaterial : kInteriorTrimMaterial;
    }
    molding->setMaterialNumber(0, material);
    // The local unique_ptr frees this moulding when the method returns, so the working copy must
    // not keep the pointer it is given here.
    working->setMolding(slot, molding.get());
    // From here on the slot counts as set by the user, and applyMoldings copies it onto every
    // edited window. The flag has to change before refreshSide, which reads it to draw the button.
    mMoldingNoChange[size_t(slot)] = false;
    mDialog.setMaterialsChanged();
    // A virtual call: the page that owns the slot redraws its own controls and its "No Change"
    // button.
    refreshSide();
    return true;
}

void WindowTrimPanel::removeMolding(int slot)
{
    if (opening* working = mDialog.getWorkingWindow()) {
        // A null moulding empties the slot. Since the flag below is cleared too, OK also removes
        // the moulding from the edited windows, unlike "No Change", which leaves each with its
        // own.
        working->setMolding(slot, nullptr);
        mMoldingNoChange[size_t(slot)] = false;
        mDialog.setMaterialsChanged();
        refreshSide();
    }
}

void WindowTrimPanel::revertMolding(int slot)
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || mWindows.empty()) {
        return;
    }
    working->setMolding(slot, mWindows.front()->getMolding(slot));
    // With the flag set again, applyMoldings skips the slot. The first window's moulding in the
    // working copy is then just for show and does not reach the other windows.
    mMoldingNoChange[size_t(slot)] = true;
    refreshSide();
}

void WindowTrimPanel::applyTrimFlags(opening& window, PropertyControl<bool>& apronExt, PropertyControl<bool>& apronInt,
                                     PropertyControl<bool>& sillExt, PropertyControl<bool>& sillInt)
{
    const opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    // A box decides only whether its bit is copied; the bit comes from the working copy. The
    // stored bits can thus be passed on as they are, without turning "on" into "off" again.
    for (const bool exterior : {true, false}) {
        if (!(exterior ? apronExt : apronInt).isNoChange()) {
            setTreatmentBit(window, apronBit(exterior), (treatmentsOf(*working) & apronBit(exterior)) != 0);
        }
        if (!(exterior ? sillExt : sillInt).isNoChange()) {
            setSillOff(window, sillBit(exterior), (working->getThirdOptions() & sillBit(exterior)) != 0);
        }
    }
}

void WindowTrimPanel::applyMoldings(opening& window, std::initializer_list<int> slots)
{
    const opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    for (const int slot : slots) {
        // Skipping mixed slots matters: the working copy holds some moulding for them too, and
        // copying it would overwrite the differing mouldings of the other windows.
        if (!mMoldingNoChange[size_t(slot)]) {
            window.setMolding(slot, working->getMolding(slot));
        }
    }
    // The window keeps no list of empty slots.
    window.releaseEmptyMoldings();
}

// --- Casing -------------------------------------------------------------------------

WindowCasingPanel::WindowCasingPanel(windowDlg& dialog, edit& controller)
    : WindowTrimPanel(dialog, controller),
      mExtWidth(kIntegerLength, 0, trimInches(24)),
      mIntWidth(kIntegerLength, 0, trimInches(24)),
      mExtSigned(kIntegerLength, static_cast<short>(-trimInches(24)), trimInches(24)),
      mIntSigned(kIntegerLength, static_cast<short>(-trimInches(24)), trimInches(24)),
      mExtSuppress(kPlain, false, true),
      mIntSuppress(kPlain, false, true),
      mExtApron(kPlain, false, true),
      mIntApron(kPlain, false, true),
      mExtSill(kPlain, false, true),
      mIntSill(kPlain, false, true)
{
    bool first = true;
    int32_t mode = 0;
    // Each field collects the value of every window and shows "No Change" once they differ. Values
    // are merged raw, so a window that follows the default and one with an equal length of its own
    // still count as different.
    for (const opening* window : mWindows) {
        mExtWidth.mergeValue(window->getTrimSize(1));
        mIntWidth.mergeValue(window->getTrimSize(0));
        mExtSigned.mergeValue(window->getTrimSize(5));
        mIntSigned.mergeValue(window->getTrimSize(4));
        mExtSuppress.mergeValue((window->getStateFlags() & kExtSuppressFlag) != 0);
        mIntSuppress.mergeValue((window->getStateFlags() & kIntSuppressFlag) != 0);
        // The apron and sill bits mean "off", so the boxes are merged from their absence. The
        // suppress boxes above are merged directly, because there a set flag means a checked box.
        mExtApron.mergeValue((treatmentsOf(*window) & apronBit(true)) == 0);
        mIntApron.mergeValue((treatmentsOf(*window) & apronBit(false)) == 0);
        mExtSill.mergeValue((window->getThirdOptions() & sillBit(true)) == 0);
        mIntSill.mergeValue((window->getThirdOptions() & sillBit(false)) == 0);
        // The first window gives the mode to compare with, and any other mode later makes the
        // choice mixed. The flag is kept as a member because apply needs it to decide whether to
        // copy the mode at all.
        const int32_t own = curveModeOf(window->getStateFlags());
        if (first) {
            mode = own;
            first = false;
        } else if (own != mode) {
            mCurveMixed = true;
        }
    }
    if (mCurveMixed) {
        mCurve.setMixed();
    } else {
        mCurve.setValue(mode);
    }
}

int32_t WindowCasingPanel::curveModeOf(uint32_t flags)
{
    // 0x4000 is tested first and wins if both bits are set: 0xC000 gives 1, 0x8000 gives 2, and
    // neither bit gives 0.
    return (flags & 0x4000) != 0 ? 1 : (flags & 0x8000) != 0 ? 2 : 0;
}

int WindowCasingPanel::getTemplateId() const
{
    // The casing page is withheld in a mulled group, and for a library symbol unless the symbol
    // keeps its casing. The value 0 stands in for the template number then.
    if ((mDialog.hasLibrarySymbol && !mDialog.symbolKeepsCasing) || mDialog.inMullGroup) {
        return 0;
    }
    return kTemplate;
}

const std::string& WindowCasingPanel::getTitle() const
{
    // The title is loaded at the first call and kept for the program's lifetime, so the returned
    // reference stays valid.
    static const std::string title = loadResourceString(kCasingTitle);
    return title;
}

void WindowCasingPanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    addSideChoice(pageWindow, *column, kInteriorItem, kExteriorItem);
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    grid->Add(new wxStaticText(pageWindow, 424, "Width"), 0, wxALIGN_CENTER_VERTICAL);
    auto* widths = new wxBoxSizer(wxHORIZONTAL);
    // The exterior and the interior field share one cell. Both exist all the time and refreshSide
    // shows one of them, which is why the rows and boxes below also come in pairs under one
    // caption.
    widths->Add(new wxTextCtrl(pageWindow, kExtWidthItem, wxEmptyString, wxDefaultPosition, trimField(pageWindow)));
    widths->Add(new wxTextCtrl(pageWindow, kIntWidthItem, wxEmptyString, wxDefaultPosition, trimField(pageWindow)));
    grid->Add(widths);
    grid->Add(new wxStaticText(pageWindow, 425, "Reveal"), 0, wxALIGN_CENTER_VERTICAL);
    auto* reveals = new wxBoxSizer(wxHORIZONTAL);
    reveals->Add(new wxTextCtrl(pageWindow, kExtSignedItem, wxEmptyString, wxDefaultPosition, trimField(pageWindow)));
    reveals->Add(new wxTextCtrl(pageWindow, kIntSignedItem, wxEmptyString, wxDefaultPosition, trimField(pageWindow)));
    grid->Add(reveals);
    column->Add(grid, 0, wxALL, 8);
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, caption] : {std::pair{kExtSuppressItem, "Suppress Casing"},
                                      std::pair{kIntSuppressItem, "Suppress Casing"},
                                      std::pair{kExtSillItem, "Sill"}, std::pair{kIntSillItem, "Sill"},
                                      std::pair{kExtApronItem, "Apron"}, std::pair{kIntApronItem, "Apron"}}) {
        boxes->Add(trimBox(pageWindow, id, caption), 0, wxALL, 4);
    }
    column->Add(boxes, 0, wxLEFT | wxRIGHT, 8);
    auto* molding = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Casing Molding");
    molding->Add(new wxStaticText(pageWindow, kMoldingText, "None"), 0, wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(pageWindow, kChooseItem, "Library..."), 0, wxALL, 4);
    buttons->Add(new wxButton(pageWindow, kRemoveItem, "Remove"), 0, wxALL, 4);
    buttons->Add(new wxButton(pageWindow, kRevertItem, "No Change"), 0, wxALL, 4);
    molding->Add(buttons);
    column->Add(molding, 0, wxEXPAND | wxALL, 8);
    auto* curve = new wxBoxSizer(wxHORIZONTAL);
    curve->Add(new wxStaticText(pageWindow, 54, "In Curved Walls"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    // This button begins a second radio group. Without wxRB_GROUP the four curve buttons would
    // join Interior and Exterior from the top of the page, and choosing a curve would release the
    // side.
    curve->Add(new wxRadioButton(pageWindow, 50, "Straight", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0, wxALL,
               4);
    curve->Add(new wxRadioButton(pageWindow, 51, "Follow Wall"), 0, wxALL, 4);
    curve->Add(new wxRadioButton(pageWindow, 52, "Bend"), 0, wxALL, 4);
    curve->Add(new wxRadioButton(pageWindow, 53, "No Change"), 0, wxALL, 4);
    column->Add(curve, 0, wxALL, 4);
    pageWindow->SetSizer(column);
}

int WindowCasingPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    mExtWidth.attach(dialog, kExtWidthItem);
    mIntWidth.attach(dialog, kIntWidthItem);
    mExtSigned.attach(dialog, kExtSignedItem);
    mIntSigned.attach(dialog, kIntSignedItem);
    mExtApron.attach(dialog, kExtApronItem);
    mIntApron.attach(dialog, kIntApronItem);
    mExtSill.attach(dialog, kExtSillItem);
    mIntSill.attach(dialog, kIntSillItem);
    // An apron can be used only below a sill that is surely on. With a mixed sill box isOn gives
    // false, so the apron box is disabled as well.
    setItemEnabled(kExtApronItem, isOn(mExtSill));
    setItemEnabled(kIntApronItem, isOn(mIntSill));
    mExtSuppress.attach(dialog, kExtSuppressItem);
    mIntSuppress.attach(dialog, kIntSuppressItem);
    // The buttons 50 to 52 stand for the modes 0 to 2 that curveModeOf returns, and 53 for windows
    // that differ.
    mCurve.attach(dialog, {{50, 0}, {51, 1}, {52, 2}}, 53);
    // The curve choice is usable only if all edited windows stand in curved walls and no
    // manufacturer lock is set. The caption is disabled along with the buttons.
    if (!mDialog.allInCurvedWall || mDialog.lockedByManufacturer) {
        mCurve.disable();
        setItemEnabled(54, false);
    }
    // The fields are attached by now, so the default lengths replace the markers in what the user
    // sees. applySignedLimits comes last, as it may raise a reveal and shows the result in the
    // field.
    showDefaultTrim(mExtWidth, 1);
    showDefaultTrim(mIntWidth, 0);
    showDefaultTrim(mExtSigned, 5);
    showDefaultTrim(mIntSigned, 4);
    refreshSide();
    applySignedLimits();
    return 1;
}

void WindowCasingPanel::refreshSide()
{
    // Other methods call this after changing the working copy, possibly before the page exists.
    // There are no controls to update then, and initPage calls it again once there are.
    if (!isInitialised()) {
        return;
    }
    const bool exterior = exteriorShown();
    modalDialog* dialog = getOwner();
    showSideRadios(dialog, getPage(), kInteriorItem, kExteriorItem);
    for (const int32_t id : {kExtWidthItem, kExtSignedItem, kExtSuppressItem, kExtApronItem, kExtSillItem}) {
        setItemVisible(id, exterior);
    }
    for (const int32_t id : {kIntWidthItem, kIntSignedItem, kIntSuppressItem, kIntApronItem, kIntSillItem}) {
        setItemVisible(id, !exterior);
    }
    relayout(dialog, kExtWidthItem, getPage());
    PropertyControl<bool>& suppress = exterior ? mExtSuppress : mIntSuppress;
    // Width, reveal and moulding can be edited only where the casing surely exists. A mixed
    // suppress box disables them just like a checked one.
    const bool present = !suppress.isNoChange() && !suppress.getValue();
    for (const int32_t id : {exterior ? kExtWidthItem : kIntWidthItem, exterior ? kExtSignedItem : kIntSignedItem, 424,
                             425, 871, kChooseItem, kRemoveItem, kRevertItem}) {
        setItemEnabled(id, present);
    }
    // This follows the enabling loop because that loop also covers the "No Change" button, whose
    // final state depends on the moulding flags.
    updateRevertButton();
    showMoldingText();
}

void WindowCasingPanel::updateRevertButton()
{
    const int slot = exteriorShown() ? 1 : 0;
    // Three states: still mixed shows the button disabled, since there is nothing to undo; mixed
    // at the start but changed since shows it enabled; a slot alike from the start hides it.
    if (mMoldingNoChange[size_t(slot)]) {
        setItemVisible(kRevertItem, true);
        setItemEnabled(kRevertItem, false);
    } else if (mMoldingNoChangeAtStart[size_t(slot)]) {
        setItemVisible(kRevertItem, true);
        setItemEnabled(kRevertItem, true);
    } else {
        setItemVisible(kRevertItem, false);
    }
}

void WindowCasingPanel::showMoldingText()
{
    modalDialog* dialog = getOwner();
    const opening* working = mDialog.getWorkingWindow();
    if (dialog == nullptr || working == nullptr) {
        return;
    }
    const int slot = exteriorShown() ? 1 : 0;
    std::string text = "None";
    // The flag is asked before the slot, because for a mixed slot the working copy may hold a
    // moulding that does not speak for all the windows.
    if (mMoldingNoChange[size_t(slot)]) {
        text = "No Change";
    } else if (working->getMolding(slot) != nullptr) {
        text = "Molding";
    }
    dialog->setItemString(kMoldingText, text, getPage());
}

void WindowCasingPanel::applySignedLimits()
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    for (const bool exterior : {true, false}) {
        PropertyControl<short>& width = exterior ? mExtWidth : mIntWidth;
        PropertyControl<short>& reveal = exterior ? mExtSigned : mIntSigned;
        // Windows with different widths have no common lower limit, so the reveal of that side
        // keeps the range it had.
        if (width.isNoChange()) {
            continue;
        }
        const int index = exterior ? 1 : 0;
        const int16_t stored = working->getTrimSize(index);
        // The marker has to be resolved first: negating 32766 itself would allow a reveal of
        // -32766 instead of minus the default width.
        const int16_t casing = stored == opening::kSizeFromDefault ? defaultTrim(index) : stored;
        const auto least = static_cast<short>(-casing);
        reveal.setMinimum(least);
        // With a casing width of 40 the limit is -40, so a reveal of -60 becomes -40 in the field
        // and in the working copy. Widening the casing later lowers the limit again but does not
        // bring back -60.
        if (!reveal.isNoChange() && reveal.getValue() < least) {
            reveal.setValue(least);
            working->setTrimSize(exterior ? 5 : 4, least);
        }
    }
}

// Maps each field to its trim index and passes the edit on. Focus loss and the default marker both
// come through here, so the two ways store lengths by the same rules.
bool WindowCasingPanel::lengthEdited(int32_t itemId, bool marker)
{
    switch (itemId) {
    case kExtWidthItem:
        trimLengthChanged(mExtWidth, 1, marker);
        break;
    case kIntWidthItem:
        trimLengthChanged(mIntWidth, 0, marker);
        break;
    case kExtSignedItem:
        trimLengthChanged(mExtSigned, 5, marker);
        break;
    case kIntSignedItem:
        trimLengthChanged(mIntSigned, 4, marker);
        break;
    default:
        return false;
    }
    // Runs after all four fields, not just the widths: a smaller casing can make an existing
    // reveal too low, and a new reveal can itself lie below the limit.
    applySignedLimits();
    return true;
}

bool WindowCasingPanel::takeDefaultMarker(int32_t itemId)
{
    return lengthEdited(itemId, true);
}

void WindowCasingPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    lengthEdited(itemId, false);
}

int WindowCasingPanel::onCommand(int32_t itemId, uint32_t, wxWindow*)
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || mWindows.empty()) {
        return 1;
    }
    const opening& first = *mWindows.front();
    switch (itemId) {
    case kExtSuppressItem:
    case kIntSuppressItem: {
        const uint32_t flag = itemId == kExtSuppressItem ? kExtSuppressFlag : kIntSuppressFlag;
        PropertyControl<bool>& box = itemId == kExtSuppressItem ? mExtSuppress : mIntSuppress;
        // "No Change" puts the first window's flag back into the working copy. apply skips the box
        // in that state, so the other windows keep their own flags.
        const bool on = box.isNoChange() ? (first.getStateFlags() & flag) != 0 : box.getValue();
        working->setStateFlags(flag, on);
        refreshSide();
        break;
    }
    case kExtApronItem:
    case kIntApronItem:
        apronClicked(itemId == kExtApronItem, itemId == kExtApronItem ? mExtApron : mIntApron);
        break;
    case kExtSillItem:
    case kIntSillItem: {
        const bool exterior = itemId == kExtSillItem;
        PropertyControl<bool>& sill = exterior ? mExtSill : mIntSill;
        sillClicked(exterior, sill);
        // The apron follows the sill bit in the working copy, not the box, so it is also right
        // after "No Change" has brought back the first window's state. sillClicked therefore has
        // to run first.
        setItemEnabled(exterior ? kExtApronItem : kIntApronItem, (working->getThirdOptions() & sillBit(exterior)) == 0);
        break;
    }
    case kInteriorItem:
    case kExteriorItem:
        // The side belongs to the dialog and not to this page, so the choice goes to setViewSide
        // instead of being stored here. Without an owner it falls back to the interior.
        mDialog.setViewSide(getOwner() != nullptr && getOwner()->isButtonChecked(kExteriorItem, getPage()));
        break;
    case kChooseItem:
        chooseMolding(exteriorShown() ? 1 : 0);
        break;
    case kRemoveItem:
        removeMolding(exteriorShown() ? 1 : 0);
        break;
    case kRevertItem:
        revertMolding(exteriorShown() ? 1 : 0);
        break;
    case 50:
    case 51:
    case 52:
    case 53: {
        // Button 53 stands for "No Change": the working copy shows the first window's mode, while
        // the flag keeps apply from copying it.
        mCurveMixed = getOwner() != nullptr && getOwner()->isButtonChecked(53, getPage());
        const int32_t mode = mCurveMixed ? curveModeOf(first.getStateFlags()) : mCurve.getValue();
        // Both bits are written each time, so one mode replaces the other. Mode 0 clears both, and
        // 0x4000 and 0x8000 never end up set together.
        working->setStateFlags(0x4000, mode == 1);
        working->setStateFlags(0x8000, mode == 2);
        break;
    }
    default:
        break;
    }
    return 1;
}

void WindowCasingPanel::apply()
{
    const opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    for (opening* window : mWindows) {
        for (const auto& [field, index] : {std::pair{&mExtWidth, 1}, std::pair{&mIntWidth, 0},
                                           std::pair{&mExtSigned, 5}, std::pair{&mIntSigned, 4}}) {
            // The length comes from the working copy and not from the field. A length that follows
            // the default is thus passed on as the marker, while the field shows the default's
            // number.
            if (!field->isNoChange()) {
                window->setTrimSize(index, working->getTrimSize(index));
            }
        }
        if (!mExtSuppress.isNoChange()) {
            window->setStateFlags(kExtSuppressFlag, (working->getStateFlags() & kExtSuppressFlag) != 0);
        }
        if (!mIntSuppress.isNoChange()) {
            window->setStateFlags(kIntSuppressFlag, (working->getStateFlags() & kIntSuppressFlag) != 0);
        }
        applyTrimFlags(*window, mExtApron, mIntApron, mExtSill, mIntSill);
        applyMoldings(*window, {0, 1});
        window->releaseEmptyMoldings();
        // The curve bits are copied only under the same curved-wall condition that enables the
        // choice. Windows elsewhere keep theirs, as do windows whose modes were left mixed.
        if (mDialog.allInCurvedWall && !mCurveMixed) {
            const int32_t mode = curveModeOf(working->getStateFlags());
            window->setStateFlags(0x4000, mode == 1);
            window->setStateFlags(0x8000, mode == 2);
        }
    }
}

// --- Lintel & Sill ------------------------------------------------------------------

WindowLintelSillPanel::WindowLintelSillPanel(windowDlg& dialog, edit& controller)
    : WindowTrimPanel(dialog, controller),
      mExtSize(kIntegerLength, 0, trimInches(24)),
      mIntSize(kIntegerLength, 0, trimInches(24)),
      mExtLintelLength(kIntegerLength, 0, trimByteMaximum()),
      mIntLintelLength(kIntegerLength, 0, trimByteMaximum()),
      mExtLintel(kPlain, false, true),
      mIntLintel(kPlain, false, true),
      mExtSecond(kPlain, false, true),
      mIntSecond(kPlain, false, true),
      mExtSillLength(kIntegerLength, 0, trimByteMaximum()),
      mIntSillLength(kIntegerLength, 0, trimByteMaximum()),
      mExtOption(kPlain, false, true),
      mIntOption(kPlain, false, true),
      mExtApron(kPlain, false, true),
      mIntApron(kPlain, false, true),
      mExtSill(kPlain, false, true),
      mIntSill(kPlain, false, true)
{
    for (const opening* window : mWindows) {
        const auto* plain = dynamic_cast<const nwindow*>(window);
        const uint32_t flags = window->getStateFlags();
        mExtSize.mergeValue(window->getTrimSize(3));
        mIntSize.mergeValue(window->getTrimSize(2));
        mExtLintelLength.mergeValue(window->getLintelExtension(1));
        mIntLintelLength.mergeValue(window->getLintelExtension(0));
        mExtLintel.mergeValue((flags & kExtLintelFlag) != 0);
        mIntLintel.mergeValue((flags & kIntLintelFlag) != 0);
        mExtSecond.mergeValue((flags & kExtSecondFlag) != 0);
        mIntSecond.mergeValue((flags & kIntSecondFlag) != 0);
        // The sill depth is a member of nwindow, so any other opening counts as 0 here. Together
        // with a window of another depth it makes the field mixed.
        mExtSillLength.mergeValue(plain != nullptr ? plain->getSillProjectionOf(1) : 0);
        mIntSillLength.mergeValue(plain != nullptr ? plain->getSillProjectionOf(0) : 0);
        // The sill horn comes from the window flags, while the lintel boxes above come from the
        // state flags.
        mExtOption.mergeValue((windowOptionsOf(*window) & kExtOptionFlag) != 0);
        mIntOption.mergeValue((windowOptionsOf(*window) & kIntOptionFlag) != 0);
        mExtApron.mergeValue((treatmentsOf(*window) & apronBit(true)) == 0);
        mIntApron.mergeValue((treatmentsOf(*window) & apronBit(false)) == 0);
        mExtSill.mergeValue((window->getThirdOptions() & sillBit(true)) == 0);
        mIntSill.mergeValue((window->getThirdOptions() & sillBit(false)) == 0);
    }
}

int WindowLintelSillPanel::getTemplateId() const
{
    // Stricter than the casing page: every library symbol withholds this page, even one that keeps
    // its casing.
    return mDialog.hasLibrarySymbol || mDialog.inMullGroup ? 0 : kTemplate;
}

const std::string& WindowLintelSillPanel::getTitle() const
{
    static const std::string title = loadResourceString(kLintelSillTitle);
    return title;
}

void WindowLintelSillPanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    addSideChoice(pageWindow, *column, kInteriorItem, kExteriorItem);
    // Builds one caption with an exterior and an interior field behind it. The caption serves both
    // sides, so applyEnabling switches it by the side shown.
    const auto pair = [&](wxSizer* to, const char* label, int32_t labelId, int32_t a, int32_t b) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(pageWindow, labelId, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        row->Add(new wxTextCtrl(pageWindow, a, wxEmptyString, wxDefaultPosition, trimField(pageWindow)));
        row->Add(new wxTextCtrl(pageWindow, b, wxEmptyString, wxDefaultPosition, trimField(pageWindow)));
        to->Add(row, 0, wxALL, 4);
    };
    auto* lintel = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Lintel");
    auto* lintelBoxes = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, caption] :
         {std::pair{kExtLintelItem, "Lintel"}, std::pair{kIntLintelItem, "Lintel"},
          std::pair{kExtSecondItem, "Wrap Ends"}, std::pair{kIntSecondItem, "Wrap Ends"}}) {
        lintelBoxes->Add(trimBox(pageWindow, id, caption), 0, wxALL, 4);
    }
    lintel->Add(lintelBoxes);
    pair(lintel, "Size", 426, kExtSizeItem, kIntSizeItem);
    pair(lintel, "Extension", 445, kExtLintelLengthItem, kIntLintelLengthItem);
    column->Add(lintel, 0, wxEXPAND | wxALL, 8);
    auto* sill = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Sill");
    auto* sillBoxes = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& [id, caption] :
         {std::pair{kExtSillItem, "Sill"}, std::pair{kIntSillItem, "Sill"}, std::pair{kExtApronItem, "Apron"},
          std::pair{kIntApronItem, "Apron"}, std::pair{kExtOptionItem, "Sill Horn"}, std::pair{kIntOptionItem, "Sill Horn"}}) {
        sillBoxes->Add(trimBox(pageWindow, id, caption), 0, wxALL, 4);
    }
    sill->Add(sillBoxes);
    pair(sill, "Depth", 450, kExtSillLengthItem, kIntSillLengthItem);
    column->Add(sill, 0, wxEXPAND | wxALL, 8);
    for (const auto& [caption, choose, remove, revert] :
         {std::tuple{"Lintel Molding", kLintelChooseItem, kLintelRemoveItem, kLintelRevertItem},
          std::tuple{"Sill Molding", kSillChooseItem, kSillRemoveItem, kSillRevertItem}}) {
        auto* buttons = new wxStaticBoxSizer(wxHORIZONTAL, pageWindow, caption);
        buttons->Add(new wxButton(pageWindow, choose, "Library..."), 0, wxALL, 4);
        buttons->Add(new wxButton(pageWindow, remove, "Remove"), 0, wxALL, 4);
        buttons->Add(new wxButton(pageWindow, revert, "No Change"), 0, wxALL, 4);
        column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    }
    pageWindow->SetSizer(column);
}

int WindowLintelSillPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    // The fields are attached in three loops because one braced list needs a single element type,
    // and the controls differ in theirs: short, unsigned char and bool.
    for (const auto& [field, id] : {std::pair{&mExtSize, kExtSizeItem}, std::pair{&mIntSize, kIntSizeItem}}) {
        field->attach(dialog, id);
    }
    for (const auto& [field, id] :
         {std::pair{&mExtLintelLength, kExtLintelLengthItem}, std::pair{&mIntLintelLength, kIntLintelLengthItem},
          std::pair{&mExtSillLength, kExtSillLengthItem}, std::pair{&mIntSillLength, kIntSillLengthItem}}) {
        field->attach(dialog, id);
    }
    for (const auto& [box, id] :
         {std::pair{&mExtLintel, kExtLintelItem}, std::pair{&mIntLintel, kIntLintelItem},
          std::pair{&mExtSecond, kExtSecondItem}, std::pair{&mIntSecond, kIntSecondItem},
          std::pair{&mExtOption, kExtOptionItem}, std::pair{&mIntOption, kIntOptionItem},
          std::pair{&mExtApron, kExtApronItem}, std::pair{&mIntApron, kIntApronItem},
          std::pair{&mExtSill, kExtSillItem}, std::pair{&mIntSill, kIntSillItem}}) {
        box->attach(dialog, id);
    }
    // Only the two sizes can follow the default window. The one-byte lengths have no default
    // marker, so they are not treated here.
    showDefaultTrim(mExtSize, 3);
    showDefaultTrim(mIntSize, 2);
    refreshSide();
    return 1;
}

void WindowLintelSillPanel::refreshSide()
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    // Before the page exists the exterior side is taken, whatever the dialog's view. The lintel
    // rule below thus also acts on the working copy of a page that was never opened.
    const bool exterior = !isInitialised() || exteriorShown();
    // A side with a lintel has its sill.
    if ((working->getStateFlags() & (exterior ? kExtLintelFlag : kIntLintelFlag)) != 0) {
        setSillOff(*working, sillBit(exterior), false);
        if (isInitialised()) {
            (exterior ? mExtSill : mIntSill).setValue(true);
        }
    }
    // The lintel rule above needs just the working copy; everything from here on needs the page's
    // controls.
    if (!isInitialised()) {
        return;
    }
    modalDialog* dialog = getOwner();
    showSideRadios(dialog, getPage(), kInteriorItem, kExteriorItem);
    for (const int32_t id : {kExtSizeItem, kExtLintelLengthItem, kExtSillLengthItem, kExtLintelItem, kExtSecondItem,
                             kExtOptionItem, kExtApronItem, kExtSillItem}) {
        setItemVisible(id, exterior);
    }
    for (const int32_t id : {kIntSizeItem, kIntLintelLengthItem, kIntSillLengthItem, kIntLintelItem, kIntSecondItem,
                             kIntOptionItem, kIntApronItem, kIntSillItem}) {
        setItemVisible(id, !exterior);
    }
    relayout(dialog, kExtSizeItem, getPage());
    // The order of these two calls matters. applyEnabling also enables the two "No Change"
    // buttons, and updateRevertButtons then disables those whose slot is still mixed. The other
    // way round, such a button would look usable.
    applyEnabling();
    updateRevertButtons();
}

void WindowLintelSillPanel::updateRevertButtons()
{
    const bool exterior = exteriorShown();
    for (const auto& [slot, button] :
         {std::pair{exterior ? 3 : 2, kLintelRevertItem}, std::pair{exterior ? 5 : 4, kSillRevertItem}}) {
        if (mMoldingNoChange[size_t(slot)]) {
            setItemVisible(button, true);
            setItemEnabled(button, false);
        } else {
            // The enabled state is not set here, unlike in the mixed case, because applyEnabling
            // has already set it by lintel or sill.
            setItemVisible(button, mMoldingNoChangeAtStart[size_t(slot)]);
        }
    }
}

void WindowLintelSillPanel::applyEnabling()
{
    const opening* working = mDialog.getWorkingWindow();
    if (!isInitialised() || working == nullptr) {
        return;
    }
    const bool exterior = exteriorShown();
    const uint32_t flags = working->getStateFlags();
    // The lintel controls are usable if the shown side has a lintel, if either lintel box is
    // mixed, or if the top is arched. An arched top cannot have the lintel flag, as onCommand
    // refuses it, yet its sizes stay editable through the last test.
    const bool lintelActive = (flags & (exterior ? kExtLintelFlag : kIntLintelFlag)) != 0 || mExtLintel.isNoChange() ||
                              mIntLintel.isNoChange() || (flags & kTrimArchOption) != 0;
    for (const int32_t id : {exterior ? kExtSizeItem : kIntSizeItem,
                             exterior ? kExtLintelLengthItem : kIntLintelLengthItem, 426, 445, 869, 711, 721, 454}) {
        setItemEnabled(id, lintelActive);
    }
    // The exterior side alone is also barred by the outer-layer option. The interior box depends
    // only on the lintel.
    setItemEnabled(kExtSecondItem, lintelActive && (flags & kTrimOuterLayers) == 0);
    setItemEnabled(kIntSecondItem, lintelActive);
    const bool shaped = working->getSillSlope() != 0;
    // The sill boxes are locked while the lintel part is active, since refreshSide turns the sill
    // on for a side with a lintel and an unchecked box would not last. A sloped sill locks them
    // too.
    setItemEnabled(kExtSillItem, !lintelActive && !shaped);
    setItemEnabled(kIntSillItem, !lintelActive && !shaped);
    // Depth, apron and sill mouldings need a sill that exists in the working copy and is level. A
    // sill forced on by a lintel meets this, so its depth can be edited although its box is
    // locked.
    const bool sillActive = (working->getThirdOptions() & sillBit(exterior)) == 0 && !shaped;
    for (const int32_t id : {exterior ? kExtSillLengthItem : kIntSillLengthItem,
                             exterior ? kExtApronItem : kIntApronItem, 450, 870, 712, 722, 456}) {
        setItemEnabled(id, sillActive);
    }
    setItemEnabled(kExtOptionItem, sillActive && (flags & kTrimOuterLayers) == 0);
    setItemEnabled(kIntOptionItem, sillActive);
}

void WindowLintelSillPanel::setBothSills(bool on)
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    // The stored bits mean "off", hence the negation. Both sides are written, whichever one the
    // page shows.
    setSillOff(*working, sillBit(true), !on);
    setSillOff(*working, sillBit(false), !on);
    // The working copy is changed in any case, but the boxes only once the page exists. For a page
    // never opened, apply takes the sills straight from the working copy.
    if (isInitialised()) {
        mExtSill.setValue(on);
        mIntSill.setValue(on);
    }
}

void WindowLintelSillPanel::clearLintelOptions()
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    // Both bits are cleared in one call. The sills stay as they are: a lintel turns its sill on,
    // but losing the lintel does not turn it off.
    working->setStateFlags(kExtLintelFlag | kIntLintelFlag, false);
    if (isInitialised()) {
        mExtLintel.setValue(false);
        mIntLintel.setValue(false);
    }
}

void WindowLintelSillPanel::flagRule(PropertyControl<bool>& box, uint32_t flag, bool windowOption)
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || mWindows.empty()) {
        return;
    }
    const opening& first = *mWindows.front();
    // windowOption selects the word the flag lives in. The distinction is vital: 0x200 is the
    // exterior sill horn in the window flags but the arched top in the state flags, so the wrong
    // word would switch the arch.
    const bool had = windowOption ? (windowOptionsOf(first) & flag) != 0 : (first.getStateFlags() & flag) != 0;
    const bool on = box.isNoChange() ? had : box.getValue();
    const bool current =
        windowOption ? (windowOptionsOf(*working) & flag) != 0 : (working->getStateFlags() & flag) != 0;
    // Nothing is written and no control refreshed if the working copy already has the state. After
    // a real change refreshSide is needed, because a lintel flag also decides about the sill and
    // the enabling.
    if (on != current) {
        if (windowOption) {
            setWindowOption(*working, flag, on);
        } else {
            working->setStateFlags(flag, on);
        }
        refreshSide();
    }
}

void WindowLintelSillPanel::byteLengthChanged(int32_t itemId)
{
    // Two views of the same working copy: the lintel extension exists for every opening, the sill
    // depth only for an nwindow. For another kind this pointer is null and a sill depth is
    // ignored.
    auto* working = dynamic_cast<nwindow*>(mDialog.getWorkingWindow());
    opening* any = mDialog.getWorkingWindow();
    if (any == nullptr) {
        return;
    }
    PropertyControl<unsigned char>* field = nullptr;
    switch (itemId) {
    case kExtLintelLengthItem:
        field = &mExtLintelLength;
        break;
    case kIntLintelLengthItem:
        field = &mIntLintelLength;
        break;
    case kExtSillLengthItem:
        field = &mExtSillLength;
        break;
    default:
        // The caller passes only the four length items, so the default case stands for the
        // interior sill depth.
        field = &mIntSillLength;
        break;
    }
    // A mixed field has no number to store, and apply skips it as well, so each window keeps its
    // own length.
    if (field->isNoChange()) {
        return;
    }
    const unsigned char value = field->getValue();
    if (itemId == kExtLintelLengthItem || itemId == kIntLintelLengthItem) {
        any->setLintelExtension(itemId == kExtLintelLengthItem ? 1 : 0, value);
    } else if (working != nullptr) {
        working->setSillProjectionOf(itemId == kExtSillLengthItem ? 1 : 0, value);
        // The Treatments page shows the same exterior sill depth.
        WindowTreatmentPanel& treatments = mDialog.getTreatmentPanel();
        // The Treatments page may not be built yet, or may lack the sill field, so both are
        // checked before its control is set.
        if (itemId == kExtSillLengthItem && treatments.isInitialised() && treatments.mSill.isAttached()) {
            treatments.mSill.setValue(value);
        }
    }
}

bool WindowLintelSillPanel::takeDefaultMarker(int32_t itemId)
{
    opening* working = mDialog.getWorkingWindow();
    switch (itemId) {
    case kExtSizeItem:
        trimLengthChanged(mExtSize, 3, true);
        return true;
    case kIntSizeItem:
        trimLengthChanged(mIntSize, 2, true);
        return true;
    case kExtLintelLengthItem:
    case kIntLintelLengthItem:
        // No default stands behind these: the working copy's comes back.
        if (working != nullptr) {
            (itemId == kExtLintelLengthItem ? mExtLintelLength : mIntLintelLength)
                .setValue(working->getLintelExtension(itemId == kExtLintelLengthItem ? 1 : 0));
        }
        // The item counts as handled even without a working copy, so that false is left for items
        // that are not length fields of this page.
        return true;
    case kExtSillLengthItem:
    case kIntSillLengthItem:
        // The cast gives null both for a missing working copy and for an opening that is no
        // nwindow, so one test covers both and the field stays unchanged.
        if (const auto* plain = dynamic_cast<const nwindow*>(working)) {
            (itemId == kExtSillLengthItem ? mExtSillLength : mIntSillLength)
                .setValue(plain->getSillProjectionOf(itemId == kExtSillLengthItem ? 1 : 0));
        }
        return true;
    default:
        return false;
    }
}

void WindowLintelSillPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    switch (itemId) {
    case kExtSizeItem:
        trimLengthChanged(mExtSize, 3, false);
        break;
    case kIntSizeItem:
        trimLengthChanged(mIntSize, 2, false);
        break;
    case kExtLintelLengthItem:
    case kIntLintelLengthItem:
    case kExtSillLengthItem:
    case kIntSillLengthItem:
        byteLengthChanged(itemId);
        break;
    default:
        break;
    }
}

int WindowLintelSillPanel::onCommand(int32_t itemId, uint32_t, wxWindow*)
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return 1;
    }
    switch (itemId) {
    case kExtLintelItem:
    case kIntLintelItem: {
        PropertyControl<bool>& box = itemId == kExtLintelItem ? mExtLintel : mIntLintel;
        const uint32_t flag = itemId == kExtLintelItem ? kExtLintelFlag : kIntLintelFlag;
        // A lintel and an arched top exclude each other. Switching a lintel on under an arch
        // clears flag and box again and reports why; switching it off passes on to flagRule.
        if (isOn(box) && (working->getStateFlags() & kTrimArchOption) != 0) {
            working->setStateFlags(flag, false);
            box.setValue(false);
            getMessagingSystem().report(kLintelSillPanelSource, __LINE__, kInformation, kLintelWithArchMessage,
                                        nullptr, {});
            // Leaving here skips flagRule, which would otherwise work on a box that has just been
            // reset.
            break;
        }
        flagRule(box, flag, false);
        break;
    }
    case kExtSecondItem:
        flagRule(mExtSecond, kExtSecondFlag, false);
        break;
    case kIntSecondItem:
        flagRule(mIntSecond, kIntSecondFlag, false);
        break;
    case kExtOptionItem:
        flagRule(mExtOption, kExtOptionFlag, true);
        break;
    case kIntOptionItem:
        flagRule(mIntOption, kIntOptionFlag, true);
        break;
    case kExtApronItem:
    case kIntApronItem:
        apronClicked(itemId == kExtApronItem, itemId == kExtApronItem ? mExtApron : mIntApron);
        break;
    case kExtSillItem:
    case kIntSillItem:
        sillClicked(itemId == kExtSillItem, itemId == kExtSillItem ? mExtSill : mIntSill);
        // An arched top takes no sill.
        if ((working->getStateFlags() & kTrimArchOption) != 0) {
            // This comes after sillClicked so that it overrides the click, also for the side not
            // shown. refreshSide follows to bring the depth and apron fields in line with the
            // result.
            setBothSills(false);
        }
        refreshSide();
        break;
    case kInteriorItem:
    case kExteriorItem:
        mDialog.setViewSide(getOwner() != nullptr && getOwner()->isButtonChecked(kExteriorItem, getPage()));
        break;
    case kLintelChooseItem:
    case kSillChooseItem:
        chooseMolding(slotOf(itemId));
        break;
    case kLintelRemoveItem:
    case kSillRemoveItem:
        removeMolding(slotOf(itemId));
        break;
    case kLintelRevertItem:
    case kSillRevertItem:
        revertMolding(slotOf(itemId));
        break;
    default:
        break;
    }
    return 1;
}

int WindowLintelSillPanel::slotOf(int32_t buttonId) const
{
    const bool lintel = buttonId == kLintelChooseItem || buttonId == kLintelRemoveItem || buttonId == kLintelRevertItem;
    // The base slot is 2 for the lintel and 4 for the sill, plus 1 for the exterior. A lintel
    // button on the exterior side gives 3, a sill button on the interior side gives 4.
    return (lintel ? 2 : 4) + (exteriorShown() ? 1 : 0);
}

void WindowLintelSillPanel::apply()
{
    // Cleared before the early return, so the request counts as served even when there is no
    // working copy to apply.
    mDialog.lintelSillNeedsApply = false;
    const opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    // Decides between two ways of applying. An opened page copies what its fields do not mark as
    // "No Change"; for a page never opened the flags and sills come from the working copy for
    // every window, and lengths and aprons are left alone.
    const bool shown = isInitialised();
    // Fields never shown carry what other pages changed on the working copy.
    const auto set = [shown](PropertyControl<bool>& box) { return !shown || !box.isNoChange(); };
    const auto* workingPlain = dynamic_cast<const nwindow*>(working);
    for (opening* window : mWindows) {
        if (shown && !mExtSize.isNoChange()) {
            window->setTrimSize(3, working->getTrimSize(3));
        }
        if (shown && !mIntSize.isNoChange()) {
            window->setTrimSize(2, working->getTrimSize(2));
        }
        if (shown && !mExtLintelLength.isNoChange()) {
            window->setLintelExtension(1, working->getLintelExtension(1));
        }
        if (shown && !mIntLintelLength.isNoChange()) {
            window->setLintelExtension(0, working->getLintelExtension(0));
        }
        auto* plain = dynamic_cast<nwindow*>(window);
        // The sill depth needs an nwindow on both sides of the copy. If either is another kind of
        // opening, the depth is skipped and the rest still applies.
        if (plain != nullptr && workingPlain != nullptr) {
            if (shown && !mExtSillLength.isNoChange()) {
                plain->setSillProjectionOf(1, workingPlain->getSillProjectionOf(1));
            }
            if (shown && !mIntSillLength.isNoChange()) {
                plain->setSillProjectionOf(0, workingPlain->getSillProjectionOf(0));
            }
        }
        for (const auto& [box, flag] : {std::pair{&mExtLintel, kExtLintelFlag}, std::pair{&mIntLintel, kIntLintelFlag},
                                        std::pair{&mExtSecond, kExtSecondFlag}, std::pair{&mIntSecond, kIntSecondFlag}}) {
            // The flags pass through the lambda and not through "shown", so lintels cleared by
            // clearLintelOptions reach the windows even if this page was never opened.
            if (set(*box)) {
                window->setStateFlags(flag, (working->getStateFlags() & flag) != 0);
            }
        }
        for (const auto& [box, flag] : {std::pair{&mExtOption, kExtOptionFlag}, std::pair{&mIntOption, kIntOptionFlag}}) {
            if (set(*box)) {
                setWindowOption(*window, flag, (windowOptionsOf(*working) & flag) != 0);
            }
        }
        if (shown) {
            applyTrimFlags(*window, mExtApron, mIntApron, mExtSill, mIntSill);
        } else {
            for (const bool exterior : {true, false}) {
                // Without boxes there is no "No Change" to respect, so both sill bits are copied
                // onto every window. This carries over the effect of setBothSills and of the
                // lintel rule in refreshSide.
                setSillOff(*window, sillBit(exterior), (working->getThirdOptions() & sillBit(exterior)) != 0);
            }
        }
        // Slots 2 to 5 are the lintel and sill mouldings. The casing slots 0 and 1 are left to the
        // casing page, so neither page overwrites the other's choice.
        applyMoldings(*window, {2, 3, 4, 5});
        window->releaseEmptyMoldings();
    }
}
