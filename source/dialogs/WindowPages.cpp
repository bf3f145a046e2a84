// The window dialog's Lites, Sash & Frame, Options, Shape and Treatments
// pages.
#include "dialogs/WindowPages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/DialogUtilities.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "materials/matIO.h"
#include "shell/StringTable.h"
#include "symbols/baseSymbol.h"
#include "symbols/dlgPartLib.h"
#include "wall/Wall.h"

namespace {

// These names reach the messaging system as the source of a report or failed assertion, together
// with the line number of the call.
constexpr const char* kLitesPanelSource = "WindowLitesPanel";
constexpr const char* kShapePanelSource = "WindowShapePanel";
constexpr const char* kTreatmentPanelSource = "WindowTreatmentPanel";
constexpr const char* kOptionsPanelSource = "WindowOptionsPanel";
// The title numbers are string resources read with loadResourceString. The pattern list is one
// resource holding several texts, which loadCommaFields takes apart.
constexpr int kLitesTitle = 2062;
constexpr int kLitePatternList = 2023;
constexpr int kSashTitle = 2104;
constexpr int kOptionsTitle = 2063;
// The window symbol choosers: the "Use Default" entry, and the notification
// of a list's new selection.
constexpr int kWindowSymbolDefaultText = 2903;
constexpr uint32_t kWindowSymbolListChanged = 1;
constexpr int kShapeTitle = 2079;
constexpr int kTreatmentTitle = 2103;
// A default marker where none is offered; shutters on a window of an
// interior wall; an option that does nothing for the window's type.
constexpr int32_t kPageNoDefaultMessage = 272015411;
constexpr int32_t kShuttersInInteriorWallMessage = 272015417;
constexpr int32_t kOptionWithoutEffectMessage = 272028016;
// A choice's selection changed, in the high half of the command word.
constexpr uint32_t kPageChoiceChanged = 1;
// Opening flags of the curve mode of a window in a curved wall.
constexpr uint32_t kCurveModeOneFlag = 0x4000;
constexpr uint32_t kCurveModeTwoFlag = 0x8000;

// Turns a length into whole subdivisions, rounded to the nearest, and pins the result to the
// 16-bit range so that a huge length becomes 32767 instead of wrapping to a negative number. With
// 16 subdivisions to the unit, 36.53 gives 584.48 and so 584.
int16_t pageFineShort(double length)
{
    return static_cast<int16_t>(std::clamp<long>(std::lround(length * gLengthSubdivisions), -32768, 32767));
}

int32_t pageNominal(double inches)
{
    return static_cast<int32_t>(std::lround(inches * gStepsPerInch));
}

// Answers null for a null pointer as well as for an opening that is not an nwindow, so the result
// has to be tested before it is used.
const nwindow* asWindow(const opening* window)
{
    return dynamic_cast<const nwindow*>(window);
}

// The same cast for an opening that may be changed. The constness of the argument picks the
// overload, so a loop over const openings cannot get a writable window by accident.
nwindow* asWindow(opening* window)
{
    return dynamic_cast<nwindow*>(window);
}

// Members of a bay and of a bow are treated alike: the Options page refuses them wrapped outer
// layers and the Treatments page refuses them shutters.
bool pageWindowInBayOrBow(const opening& window)
{
    return window.isBayWindowComponent() || window.isBowWindowComponent();
}

// The line is a parameter because __LINE__ has to be expanded where the message is raised; used in
// here it would give the same number for each message.
void pageReport(const char* source, int line, int32_t code)
{
    getMessagingSystem().report(source, line, kInformation, code, nullptr, {});
}

// The size is in dialog units, which wxWidgets scales by the font of the page, so the fields grow
// with the font instead of keeping a fixed number of pixels.
wxSize pageField(wxWindow* page)
{
    return page->ConvertDialogToPixels(wxSize(60, 12));
}

// The third state shows that the selected windows differ. With wxCHK_3STATE alone wxWidgets lets
// code set that state but not a click; that would take wxCHK_ALLOW_3RD_STATE_FOR_USER.
wxCheckBox* pageBox(wxWindow* page, int32_t id, const char* caption)
{
    return new wxCheckBox(page, id, caption, wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
}

} // namespace

// Half the opening's width in subdivisions, so two shutters of this width together are as wide as
// the window. A window 36 units wide with 16 subdivisions to the unit gives 18 * 16 = 288.
int16_t automaticShutterWidth(const opening& window)
{
    return pageFineShort(window.getWidth() / 2.0);
}

// --- Lites --------------------------------------------------------------------------

WindowLitesPanel::WindowLitesPanel(windowDlg& dialog, edit& controller)
    : WindowPagePanel(dialog, controller),
      mAcross(kCount, 1, 8),
      mUp(kCount, 1, 8),
      mInFixed(kPlain, false, true),
      mInMovable(kPlain, false, true)
{
    // Merges the settings of the selected windows into the controls. A control that ends up in the
    // no-change state is skipped by apply, so windows that differ keep their own settings. An
    // opening that is not an nwindow counts as one lite each way, without lite bits and with
    // pattern 0.
    for (const opening* window : mWindows) {
        const nwindow* plain = asWindow(window);
        const uint32_t lites = plain != nullptr ? plain->getLiteSettings() : 0;
        // The getters answer one less than the count the field shows, so 1 is added wherever this
        // page reads them: a window that answers 2 shows 3 lites. The setters are handed the count
        // as it is shown.
        mAcross.mergeValue(static_cast<short>(plain != nullptr ? plain->getLitesAcross() + 1 : 1));
        mUp.mergeValue(static_cast<short>(plain != nullptr ? plain->getLitesVertical() + 1 : 1));
        // Bit 0x2 stands for lites in the fixed part and bit 0x1 for lites in the movable part;
        // onCommand and apply use the same two bits.
        mInFixed.mergeValue((lites & 0x2) != 0);
        mInMovable.mergeValue((lites & 0x1) != 0);
        mPattern.mergeValue(plain != nullptr ? plain->getLitePattern() : 0);
    }
}

// A window drawn by a library symbol gets 0 instead of the page's own template. The Sash & Frame
// and Treatments pages answer by the same rule.
int WindowLitesPanel::getTemplateId() const
{
    return mDialog.hasLibrarySymbol ? 0 : kTemplate;
}

const std::string& WindowLitesPanel::getTitle() const
{
    // Loaded at the first call and kept for the run, which is what lets the method return a
    // reference.
    static const std::string title = loadResourceString(kLitesTitle);
    return title;
}

// The item ids given here are the ones initPage attaches to, so an id has to change in both
// places. The labels have numbers of their own, 192 to 194, because applyEnabling greys them
// together with the fields. The controls belong to pageWindow as their parent and SetSizer hands
// it the sizers, so nothing is deleted by hand.
void WindowLitesPanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Lites");
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    grid->Add(new wxStaticText(pageWindow, 193, "Lites Across"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(pageWindow, kAcrossItem, wxEmptyString, wxDefaultPosition, pageField(pageWindow)));
    grid->Add(new wxStaticText(pageWindow, 194, "Lites Vertical"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(pageWindow, kUpItem, wxEmptyString, wxDefaultPosition, pageField(pageWindow)));
    grid->Add(new wxStaticText(pageWindow, 192, "Type:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxChoice(pageWindow, kPatternItem));
    box->Add(grid, 0, wxALL, 8);
    box->Add(pageBox(pageWindow, kInFixedItem, "Lites in Fixed"), 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    box->Add(pageBox(pageWindow, kInMovableItem, "Lites in Movable"), 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    column->Add(box, 0, wxEXPAND | wxALL, 8);
    pageWindow->SetSizer(column);
}

int WindowLitesPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    mAcross.attach(dialog, kAcrossItem);
    mUp.attach(dialog, kUpItem);
    mInFixed.attach(dialog, kInFixedItem);
    mInMovable.attach(dialog, kInMovableItem);
    mPattern.attach(dialog, kPatternItem);
    mPattern.setItems(loadCommaFields(kLitePatternList, 4));
    applyEnabling();
    return 1;
}

// Lites need a plain rectangular outline. The Shape page stores an empty list of head points for a
// level top over a level bottom, so a point found here means a sloped or shouldered window. A
// mulled unit and a missing working window are refused too.
bool WindowLitesPanel::isUsable() const
{
    const opening* working = mDialog.getWorkingWindow();
    return !mDialog.isMulledUnit && working != nullptr && working->getHeadPoints().empty();
}

// The Shape page calls this as well after it has changed the working copy, because a new outline
// can make the lites usable or not. On a page that is not initialised yet the call does nothing.
void WindowLitesPanel::applyEnabling()
{
    if (!isInitialised()) {
        return;
    }
    const bool usable = isUsable() && !mDialog.lockedByManufacturer;
    for (const int32_t id : {kAcrossItem, kUpItem, kInFixedItem, kInMovableItem, kPatternItem, 193, 194, 192}) {
        setItemEnabled(id, usable);
    }
}

// Takes a default marker typed into one of the count fields. These counts have no default to
// follow, so outside Window Defaults the user is told, and the field returns to the working copy's
// count. The answer is false for an item that is not a count field.
bool WindowLitesPanel::takeDefaultMarker(int32_t itemId)
{
    if (itemId != kAcrossItem && itemId != kUpItem) {
        return false;
    }
    if (!mDialog.editingDefaults) {
        pageReport(kLitesPanelSource, __LINE__, kPageNoDefaultMessage);
    }
    // The count of the working copy comes back.
    if (const nwindow* working = mDialog.getWorkingNWindow()) {
        PropertyControl<short>& field = itemId == kAcrossItem ? mAcross : mUp;
        field.setValue(static_cast<short>(
            (itemId == kAcrossItem ? working->getLitesAcross() : working->getLitesVertical()) + 1));
    }
    return true;
}

// Brings a typed count into the working copy when the field loses the focus. A field in the
// no-change state has no count to offer, so the first selected window's count is used, and the
// setter runs only if the count differs from the present one.
void WindowLitesPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    nwindow* working = mDialog.getWorkingNWindow();
    const nwindow* first = mWindows.empty() ? nullptr : asWindow(mWindows.front());
    if (working == nullptr || first == nullptr || (itemId != kAcrossItem && itemId != kUpItem)) {
        return;
    }
    const bool across = itemId == kAcrossItem;
    PropertyControl<short>& field = across ? mAcross : mUp;
    const short count = field.isNoChange()
                            ? static_cast<short>((across ? first->getLitesAcross() : first->getLitesVertical()) + 1)
                            : field.getValue();
    const short current = static_cast<short>((across ? working->getLitesAcross() : working->getLitesVertical()) + 1);
    if (count != current) {
        if (across) {
            working->setLitesAcross(count);
        } else {
            working->setLitesVertical(count);
        }
    }
}

// The boxes and the pattern list change the working copy at once, while the selected windows wait
// for apply. Without a working window, or when the first selected opening is not an nwindow,
// nothing changes and the answer is still 1.
int WindowLitesPanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    nwindow* working = mDialog.getWorkingNWindow();
    const nwindow* first = mWindows.empty() ? nullptr : asWindow(mWindows.front());
    if (working == nullptr || first == nullptr) {
        return 1;
    }
    if (itemId == kInFixedItem || itemId == kInMovableItem) {
        const uint32_t bit = itemId == kInFixedItem ? 0x2 : 0x1;
        PropertyControl<bool>& box = itemId == kInFixedItem ? mInFixed : mInMovable;
        // A mixed box has no value of its own, so the first selected window's bit is used. One bit
        // is changed and the rest stay: from 0x3, clearing the fixed bit leaves 0x1.
        const bool on = box.isNoChange() ? (first->getLiteSettings() & bit) != 0 : box.getValue();
        const uint32_t lites = working->getLiteSettings();
        working->setLiteSettings(on ? (lites | bit) : (lites & ~bit));
    } else if (itemId == kPatternItem && (command >> 16) == kPageChoiceChanged) {
        const long chosen = mPattern.isNoChange() ? first->getLitePattern() : mPattern.getValue();
        working->setLitePattern(static_cast<int16_t>(chosen));
    }
    return 1;
}

// Writes the controls, not the working copy, into the selected windows. Openings that are not an
// nwindow are passed over.
void WindowLitesPanel::apply()
{
    for (opening* window : mWindows) {
        nwindow* plain = asWindow(window);
        if (plain == nullptr) {
            continue;
        }
        if (!mAcross.isNoChange()) {
            plain->setLitesAcross(mAcross.getValue());
        }
        if (!mUp.isNoChange()) {
            plain->setLitesVertical(mUp.getValue());
        }
        // Starts from the window's own bits, so a mixed box leaves its bit alone and bits other
        // than 0x1 and 0x2 survive.
        uint32_t lites = plain->getLiteSettings();
        if (!mInFixed.isNoChange()) {
            lites = mInFixed.getValue() ? (lites | 0x2) : (lites & ~uint32_t{0x2});
        }
        if (!mInMovable.isNoChange()) {
            lites = mInMovable.getValue() ? (lites | 0x1) : (lites & ~uint32_t{0x1});
        }
        plain->setLiteSettings(lites);
        // A negative value is taken as no choice made, and the window keeps its pattern.
        if (!mPattern.isNoChange() && mPattern.getValue() >= 0) {
            plain->setLitePattern(static_cast<int16_t>(mPattern.getValue()));
        }
    }
}

// --- Sash & Frame -------------------------------------------------------------------

namespace {

// The sash lengths of the page in the order of WindowSashPanel::lengthControl.
int16_t sashLengthOf(const nwindow& window, int index)
{
    // From index 5 on the number less one is the frame length, so index 8 reads getFrameSize(7).
    // This order is shared by setSashLengthOf, the ids in itemOf and the ranges in the
    // constructor; a length added or moved in one has to be added or moved in the others.
    switch (index) {
    case 0:
        return window.getSashDepth();
    case 1:
        return window.getSashSideWidth();
    case 2:
        return window.getSashBottomWidth();
    case 3:
        return window.getSashTopWidth();
    case 4:
        return window.getSashMiddleWidth();
    default:
        return window.getFrameSize(index - 1);
    }
}

// The writing side of sashLengthOf. The value goes in as it is, also when it is
// opening::kSizeFromDefault, which stands for a length that follows the default window.
void setSashLengthOf(nwindow& window, int index, int16_t value)
{
    switch (index) {
    case 0:
        window.setSashDepth(value);
        break;
    case 1:
        window.setSashSideWidth(value);
        break;
    case 2:
        window.setSashBottomWidth(value);
        break;
    case 3:
        window.setSashTopWidth(value);
        break;
    case 4:
        window.setSashMiddleWidth(value);
        break;
    default:
        window.setFrameSize(index - 1, value);
        break;
    }
}

} // namespace

WindowSashPanel::WindowSashPanel(windowDlg& dialog, edit& controller) : WindowPagePanel(dialog, controller)
{
    // The limits are written in inches and converted, so they follow gStepsPerInch. The frame
    // inset, at index 8, is the one length that may be negative, down to 12 inches the other way,
    // and the side widths of sash and frame have to be at least 1.
    const auto inches = [](double n) { return static_cast<short>(pageNominal(n)); };
    // Depth, side, bottom, top, middle, then frame lengths 4 to 9.
    const std::array<std::pair<short, short>, kLengthCount> ranges{{
        {0, inches(12)},
        {1, inches(12)},
        {0, inches(120)},
        {0, 32767},
        {0, 32767},
        {0, inches(12)},
        {1, inches(12)},
        {0, inches(12)},
        {static_cast<short>(-inches(12)), inches(12)},
        {0, inches(12)},
        {0, inches(12)},
    }};
    for (int i = 0; i < kLengthCount; ++i) {
        mLengths[size_t(i)] =
            std::make_unique<PropertyControl<short>>(kIntegerLength, ranges[size_t(i)].first, ranges[size_t(i)].second);
    }
    bool first = true;
    for (const opening* window : mWindows) {
        const nwindow* plain = asWindow(window);
        for (int i = 0; i < kLengthCount; ++i) {
            mLengths[size_t(i)]->mergeValue(plain != nullptr ? sashLengthOf(*plain, i) : short{0});
        }
        // The glass setting is compared by hand instead of being merged: the first window sets the
        // value and a later one that differs makes the group mixed. Windows with 1, 1 and 0 give
        // mCurvedMixed, and apply then leaves the flag of each window alone.
        const int32_t curved = (window->getStateFlags() & kCurvedGlassFlag) != 0 ? 1 : 0;
        if (first) {
            mCurvedValue = curved;
            first = false;
        } else if (curved != mCurvedValue) {
            mCurvedMixed = true;
        }
    }
    if (mCurvedMixed) {
        mCurved.setMixed();
    } else {
        mCurved.setValue(mCurvedValue);
    }
}

int WindowSashPanel::getTemplateId() const
{
    return mDialog.hasLibrarySymbol ? 0 : kTemplate;
}

const std::string& WindowSashPanel::getTitle() const
{
    static const std::string title = loadResourceString(kSashTitle);
    return title;
}

// Gives the item id for an index in the order of sashLengthOf. The index is not checked, so it has
// to lie between 0 and kLengthCount - 1.
int32_t WindowSashPanel::itemOf(int index)
{
    static constexpr std::array<int32_t, kLengthCount> kItems{kDepthItem, kSideItem, kBottomItem, kTopItem,
                                                              kMiddleItem, 249, 250, 251, 252, 253, 254};
    return kItems[size_t(index)];
}

// The way back from an item id to its index. The answer -1 means the item is not one of the
// lengths, and takeDefaultMarker and itemLostFocus pass over such items.
int WindowSashPanel::indexOf(int32_t itemId)
{
    for (int i = 0; i < kLengthCount; ++i) {
        if (itemOf(i) == itemId) {
            return i;
        }
    }
    return -1;
}

void WindowSashPanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxHORIZONTAL);
    // Makes one captioned box of label and field rows. The controls are created in the order of
    // the rows, and wxWidgets moves the Tab key through them in that order, so moving a row also
    // changes the way through the page.
    const auto fields = [&](const char* caption, const std::vector<std::tuple<const char*, int32_t, int32_t>>& rows) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, pageWindow, caption);
        auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
        for (const auto& [label, labelId, id] : rows) {
            grid->Add(new wxStaticText(pageWindow, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(new wxTextCtrl(pageWindow, id, wxEmptyString, wxDefaultPosition, pageField(pageWindow)));
        }
        box->Add(grid, 0, wxALL, 8);
        return box;
    };
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(fields("Sash Width", {{"Side", 210, kSideItem},
                                    {"Middle", 214, kMiddleItem},
                                    {"Top", 213, kTopItem},
                                    {"Bottom", 211, kBottomItem},
                                    {"Sash Depth", 212, kDepthItem}}),
              0, wxEXPAND | wxALL, 8);
    auto* curved = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "");
    curved->Add(new wxStaticText(pageWindow, 58, "Glass in Curved Walls"), 0, wxALL, 4);
    // wxRB_GROUP begins a new group and the two radio buttons made after it join in. Giving one of
    // them the same style would split the choice in two.
    curved->Add(new wxRadioButton(pageWindow, kCurvedOffItem, "Flat", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
                wxALL, 4);
    curved->Add(new wxRadioButton(pageWindow, kCurvedOnItem, "Curved"), 0, wxALL, 4);
    curved->Add(new wxRadioButton(pageWindow, kCurvedMixedItem, "No Change"), 0, wxALL, 4);
    left->Add(curved, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
    column->Add(left);
    column->Add(fields("Frame", {{"Bottom Width", 219, 249},
                                 {"Side Width", 220, 250},
                                 {"Top Width", 221, 251},
                                 {"Inset", 222, 252},
                                 {"Depth", 223, 253},
                                 {"Sash Inset", 224, 254}}),
                0, wxALL, 8);
    pageWindow->SetSizer(column);
}

// The length as it is stored, so the answer may be opening::kSizeFromDefault and not a size to
// show. Without a working nwindow it is 0.
int16_t WindowSashPanel::workingValue(int index) const
{
    const nwindow* working = mDialog.getWorkingNWindow();
    return working != nullptr ? sashLengthOf(*working, index) : 0;
}

// The size to show for a length that follows the default window; 0 when there is no default
// nwindow.
int16_t WindowSashPanel::defaultValue(int index) const
{
    const nwindow* fallback = asWindow(mDialog.getDefaultWindow());
    return fallback != nullptr ? sashLengthOf(*fallback, index) : 0;
}

int WindowSashPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    for (int i = 0; i < kLengthCount; ++i) {
        mLengths[size_t(i)]->attach(dialog, itemOf(i));
    }
    // The pairs tie two of the radio buttons to the values 1 and 0, and the last id is the button
    // for windows that differ. Unless the whole selection stands in curved walls the choice is
    // greyed, and apply tests the same allInCurvedWall before it writes the flag.
    mCurved.attach(dialog, {{kCurvedOnItem, 1}, {kCurvedOffItem, 0}}, kCurvedMixedItem);
    if (!mDialog.allInCurvedWall) {
        mCurved.disable();
        setItemEnabled(58, false);
    }
    // The lengths of a mulled unit are greyed with their labels, matching apply, which writes no
    // length to a unit. The glass choice is left alone here; a manufacturer's lock greys that as
    // well.
    if (mDialog.isMulledUnit) {
        for (const int32_t id : {240, 241, 242, 243, 244, 250, 251, 253, 252, 254, 219, 249, 210, 214, 213, 211, 212,
                                 224, 220, 221, 223, 222}) {
            setItemEnabled(id, false);
        }
    }
    if (mDialog.lockedByManufacturer) {
        for (const int32_t id : {240, 241, 242, 243, 244, 250, 251, 249, 253, 252, 254, 210, 211, 212, 213, 214, 219,
                                 220, 221, 222, 223, 224, 58}) {
            setItemEnabled(id, false);
        }
        mCurved.disable();
    }
    // A length that follows the default window shows the default's value.
    for (int i = 0; i < kLengthCount; ++i) {
        // The stored value is what tells a length that follows the default from one that merely
        // has the same size. The second argument true marks the number shown as coming from the
        // default, as lengthChanged does for a typed marker. A mixed length is left as it is.
        PropertyControl<short>& field = *mLengths[size_t(i)];
        if (!field.isNoChange() && field.getStoredValue() == opening::kSizeFromDefault) {
            field.setValue(defaultValue(i), true);
        }
    }
    return 1;
}

// Compares with the stored length and not with the size it comes to. If the default is 48 and the
// working copy follows it, a typed 48 is still written and the length no longer follows the
// default.
void WindowSashPanel::storeLength(int index, int16_t value)
{
    nwindow* working = mDialog.getWorkingNWindow();
    if (working != nullptr && sashLengthOf(*working, index) != value) {
        setSashLengthOf(*working, index, value);
    }
}

bool WindowSashPanel::takeDefaultMarker(int32_t itemId)
{
    if (indexOf(itemId) < 0) {
        return false;
    }
    lengthChanged(itemId, true);
    return true;
}

void WindowSashPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    if (indexOf(itemId) >= 0) {
        lengthChanged(itemId, false);
    }
}

// Carries one edited length into the working copy: a mixed field takes the first window's stored
// length, a marker ties the length to the default, and a number is first limited by the window's
// height. The selected windows are not touched, but apply copies from the working copy, so what is
// stored here is what they get.
void WindowSashPanel::lengthChanged(int32_t itemId, bool marker)
{
    const int index = indexOf(itemId);
    const opening* working = mDialog.getWorkingWindow();
    const nwindow* first = mWindows.empty() ? nullptr : asWindow(mWindows.front());
    if (index < 0 || working == nullptr || first == nullptr) {
        return;
    }
    PropertyControl<short>& field = *mLengths[size_t(index)];
    if (field.isNoChange()) {
        storeLength(index, sashLengthOf(*first, index));
        return;
    }
    if (marker) {
        const int16_t fallback = defaultValue(index);
        // In Window Defaults there is nothing further to follow, so the number itself is stored.
        // Elsewhere the field shows the default's size while the working copy gets the marker, and
        // the two differ from then on.
        if (mDialog.editingDefaults) {
            field.setValue(fallback, false);
            storeLength(index, fallback);
        } else {
            field.setValue(fallback, true);
            storeLength(index, opening::kSizeFromDefault);
        }
        return;
    }
    int16_t value = field.getValue();
    // Half the window's height bounds the sash widths.
    const int32_t half = (working->getTopHeight() - working->getBottomHeight()) / 2;
    // Bottom, top and middle widths have to stay a little under half the height. For a window 480
    // high, half is 240 and the limit 238, or 235 in metric. A side width of 300 is cut to 240 in
    // field and working copy; a bottom width of 300 is stored as 238.
    const int32_t rails = half - (gUseMetric != 0 ? 5 : 2);
    if (index == 1 && value > half) {
        value = static_cast<int16_t>(half);
        field.setValue(value);
    } else if (index == 2 && value > rails) {
        // The field keeps what was typed.
        value = static_cast<int16_t>(rails);
    } else if ((index == 3 || index == 4) && value > rails) {
        value = static_cast<int16_t>(rails);
        field.setValue(value);
    }
    storeLength(index, value);
    // A frame depth of none shows the depth the window takes.
    if (index == 9 && value == 0) {
        // Index 9 is frame length 8. The working copy keeps its 0 and just the field gets the
        // resolved depth, so apply hands the 0 on to the selected windows.
        if (const nwindow* plain = mDialog.getWorkingNWindow()) {
            field.setValue(plain->getResolvedFrameSize(8));
        }
    }
}

// Handles the three glass buttons and ignores other items. With No Change chosen the working copy
// shows the first window's setting, and mCurvedMixed keeps apply from writing the flag.
int WindowSashPanel::onCommand(int32_t itemId, uint32_t, wxWindow*)
{
    if (itemId != kCurvedOffItem && itemId != kCurvedOnItem && itemId != kCurvedMixedItem) {
        return 1;
    }
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || mWindows.empty()) {
        return 1;
    }
    modalDialog* dialog = getOwner();
    mCurvedMixed = dialog != nullptr && dialog->isButtonChecked(kCurvedMixedItem, getPage());
    const int32_t value = mCurvedMixed ? ((mWindows.front()->getStateFlags() & kCurvedGlassFlag) != 0 ? 1 : 0)
                                       : mCurved.getValue();
    mCurvedValue = value;
    // Mode one is switched on only when neither mode is set, so a window that already has one of
    // them keeps it. Going back to flat glass leaves the mode as it is.
    if (value != 0 && (working->getStateFlags() & (kCurveModeOneFlag | kCurveModeTwoFlag)) == 0) {
        // Curved glass needs the window to follow its wall's curve.
        working->setStateFlags(kCurveModeOneFlag, true);
        working->setStateFlags(kCurveModeTwoFlag, false);
    }
    working->setStateFlags(kCurvedGlassFlag, value != 0);
    return 1;
}

// Takes the lengths from the working copy because a field can show something else: the default's
// size where the marker is stored, a bottom width beyond its limit, or the resolved depth for a
// stored 0. The fields decide just which lengths are written; one in the no-change state leaves
// each window its own.
void WindowSashPanel::apply()
{
    const nwindow* working = mDialog.getWorkingNWindow();
    if (working == nullptr) {
        return;
    }
    for (opening* window : mWindows) {
        nwindow* plain = asWindow(window);
        if (!mDialog.isMulledUnit && plain != nullptr) {
            for (int i = 0; i < kLengthCount; ++i) {
                if (!mLengths[size_t(i)]->isNoChange()) {
                    setSashLengthOf(*plain, i, sashLengthOf(*working, i));
                }
            }
        }
        if (mDialog.allInCurvedWall && !mCurvedMixed) {
            window->setStateFlags(kCurvedGlassFlag, mCurvedValue != 0);
        }
    }
}

// --- Options ------------------------------------------------------------------------

WindowOptionsPanel::WindowOptionsPanel(windowDlg& dialog, edit& controller)
    : WindowPagePanel(dialog, controller),
      mNoTrim(kPlain, false, true),
      mNoHead(kPlain, false, true),
      mOption(kPlain, false, true),
      mUpdate(kPlain, false, true),
      mOuterLayers(kPlain, false, true),
      mMullDoors(kPlain, false, true),
      mMullLabel(kPlain, false, true),
      mMullHole(kPlain, false, true),
      mMullSide(kIntegerLength, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()),
      mMullTop(kIntegerLength, std::numeric_limits<short>::min(), std::numeric_limits<short>::max()),
      mSymbolFlag(kPlain, false, true)
{
    // The symbol's option is read only when the dialog deals with library symbols, the same
    // condition under which initPage enables the box and apply writes it. A window without a
    // symbol counts as not having the option.
    if (dialog.hasLibrarySymbol) {
        for (const opening* window : mWindows) {
            const baseSymbol* symbol = window->getSymbolPtr();
            mSymbolFlag.mergeValue(symbol != nullptr && (symbol->getSymbolFlags() & kSymbolFlagBit) != 0);
        }
    }
    if (dialog.isMulledUnit) {
        // A control serves here as a tally that is never attached to the dialog. It ends as a
        // plain true if the windows agree in being a mullOpening; with one ordinary window among
        // them mAllowsMullOption is false and apply writes the doors flag to none of them.
        PropertyControl<bool> allows{kPlain, false, true};
        for (const opening* window : mWindows) {
            const uint32_t flags = window->getStateFlags();
            mMullDoors.mergeValue((flags & kMullDoorsFlag) != 0);
            mMullLabel.mergeValue((flags & kMullLabelFlag) != 0);
            mMullHole.mergeValue((flags & kMullHoleFlag) != 0);
            const nwindow* plain = asWindow(window);
            mMullSide.mergeValue(plain != nullptr ? plain->getFrameSize(kMullSideLength) : short{0});
            mMullTop.mergeValue(plain != nullptr ? plain->getFrameSize(kMullTopLength) : short{0});
            allows.mergeValue(allowsMullOption(*window));
        }
        mAllowsMullOption = !allows.isNoChange() && allows.getValue();
    }
    bool first = true;
    int32_t choice = 0;
    // These settings live in different places: trim, header and outer layers are state flags, the
    // opening indicator is a window flag and so needs an nwindow, and Keep Frame Depth is a bit of
    // the second flags. apply writes each one back to the place it was read from.
    for (const opening* window : mWindows) {
        const uint32_t flags = window->getStateFlags();
        const nwindow* plain = asWindow(window);
        mNoTrim.mergeValue((flags & kNoTrimFlag) != 0);
        mNoHead.mergeValue((flags & kNoHeadFlag) != 0);
        mOption.mergeValue(plain != nullptr && (plain->getWindowFlags() & kWindowOption) != 0);
        mUpdate.mergeValue((window->getFlags2() & kUpdateBit) != 0);
        mOuterLayers.mergeValue((flags & kOuterLayersFlag) != 0);
        const int32_t outer = (flags & kOuterChoiceFlag) != 0 ? 1 : 0;
        if (first) {
            choice = outer;
            first = false;
        } else if (outer != choice) {
            mOuterChoiceMixed = true;
        }
    }
    if (mOuterChoiceMixed) {
        mOuterChoice.setMixed();
    } else {
        mOuterChoice.setValue(choice);
    }
}

const std::string& WindowOptionsPanel::getTitle() const
{
    static const std::string title = loadResourceString(kOptionsTitle);
    return title;
}

void WindowOptionsPanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(pageBox(pageWindow, kNoTrimItem, "No Trim in Wall"), 0, wxALL, 6);
    column->Add(pageBox(pageWindow, kNoHeadItem, "No Header"), 0, wxALL, 6);
    column->Add(pageBox(pageWindow, kOptionItem, "Opening Indicator"), 0, wxALL, 6);
    column->Add(pageBox(pageWindow, kUpdateItem, "Keep Frame Depth"), 0, wxALL, 6);
    column->Add(pageBox(pageWindow, kOuterLayersItem, "Wrap Outer Wall Layers"), 0, wxALL, 6);
    column->Add(new wxRadioButton(pageWindow, kOuterOnItem, "Into the Opening", wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP),
                0, wxLEFT, 24);
    column->Add(new wxRadioButton(pageWindow, kOuterOffItem, "Around the Casing"), 0, wxLEFT, 24);
    column->Add(new wxRadioButton(pageWindow, kOuterMixedItem, "No Change"), 0, wxLEFT, 24);
    column->Add(pageBox(pageWindow, kSymbolFlagItem, "Reverse Symbol"), 0, wxALL, 6);
    column->Add(pageBox(pageWindow, kMullDoorsItem, "Mulled Unit of Doors"), 0, wxALL, 6);
    column->Add(pageBox(pageWindow, kMullLabelItem, "Use One Plan View Label For Mulled Opening"), 0, wxALL, 6);
    column->Add(pageBox(pageWindow, kMullHoleItem, "Cut One Hole for Mulled Opening"), 0, wxALL, 6);
    auto* frame = new wxFlexGridSizer(2, wxSize(6, 4));
    frame->Add(new wxStaticText(pageWindow, kMullSideLabel, "Mull Frame Side"), 0, wxALIGN_CENTER_VERTICAL);
    frame->Add(new wxTextCtrl(pageWindow, kMullSideItem, wxEmptyString, wxDefaultPosition, pageField(pageWindow)));
    frame->Add(new wxStaticText(pageWindow, kMullTopLabel, "Mull Frame Top"), 0, wxALIGN_CENTER_VERTICAL);
    frame->Add(new wxTextCtrl(pageWindow, kMullTopItem, wxEmptyString, wxDefaultPosition, pageField(pageWindow)));
    column->Add(frame, 0, wxALL, 6);
    pageWindow->SetSizer(column);
}

// The kind of the object decides, not a flag: a mullOpening takes the option and other openings do
// not.
bool WindowOptionsPanel::allowsMullOption(const opening& window)
{
    return dynamic_cast<const mullOpening*>(&window) != nullptr;
}

// Puts the working copy's stored frame length back into its field, which drops what was typed
// there. An id other than the side's is taken for the top, so the caller has to check the id
// first.
void WindowOptionsPanel::showWorkingFrameLength(int32_t itemId)
{
    const nwindow* working = asWindow(mDialog.getWorkingWindow());
    if (working == nullptr) {
        return;
    }
    PropertyControl<short>& field = itemId == kMullSideItem ? mMullSide : mMullTop;
    field.setValue(working->getFrameSize(itemId == kMullSideItem ? kMullSideLength : kMullTopLength));
}

bool WindowOptionsPanel::takeDefaultMarker(int32_t itemId)
{
    if (itemId != kMullSideItem && itemId != kMullTopItem) {
        return false;
    }
    // No default stands behind these lengths: the field shows the working
    // copy's again.
    showWorkingFrameLength(itemId);
    return true;
}

// A changed mull frame length goes into the working copy when its field loses the focus. A mixed
// field uses the first window's length, or 0 if that window is not an nwindow.
void WindowOptionsPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    if ((itemId != kMullSideItem && itemId != kMullTopItem) || mWindows.empty()) {
        return;
    }
    nwindow* working = asWindow(mDialog.getWorkingWindow());
    const nwindow* first = asWindow(mWindows.front());
    if (working == nullptr) {
        return;
    }
    const int index = itemId == kMullSideItem ? kMullSideLength : kMullTopLength;
    PropertyControl<short>& field = itemId == kMullSideItem ? mMullSide : mMullTop;
    const short value = field.isNoChange() ? (first != nullptr ? first->getFrameSize(index) : short{0})
                                           : field.getValue();
    if (value != working->getFrameSize(index)) {
        working->setFrameSize(index, value);
    }
}

// Decides whether wrapping the outer wall layers can apply. Window Defaults allow it without
// asking for a wall; otherwise the window needs a wall whose type index is not 0, must not belong
// to a bay or bow, and with a library symbol needs symbolKeepsCasing. Both initPage and apply ask
// here, so what is greyed and what is written follow one rule.
bool WindowOptionsPanel::outerLayersUsable() const
{
    if (mDialog.editingDefaults) {
        return true;
    }
    const opening* working = mDialog.getWorkingWindow();
    const Wall* wall = working != nullptr ? working->getWall() : nullptr;
    if (wall == nullptr || pageWindowInBayOrBow(*working) || wall->getWallTypeIndex() == 0) {
        return false;
    }
    return !mDialog.hasLibrarySymbol || mDialog.symbolKeepsCasing;
}

int WindowOptionsPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    mNoTrim.attach(dialog, kNoTrimItem);
    mNoHead.attach(dialog, kNoHeadItem);
    mOption.attach(dialog, kOptionItem);
    mUpdate.attach(dialog, kUpdateItem);
    mOuterLayers.attach(dialog, kOuterLayersItem);
    mOuterChoice.attach(dialog, {{kOuterOnItem, 1}, {kOuterOffItem, 0}}, kOuterMixedItem);
    mOptionChecked = !mOption.isNoChange() && mOption.getValue();
    // The choice of how the layers wrap hangs on the box above it: it is usable when the box is
    // plainly checked and greyed when it is clear or mixed. onCommand applies the same rule after
    // each click.
    if (outerLayersUsable()) {
        setItemEnabled(kOuterLayersItem, true);
        if (!mOuterLayers.isNoChange() && mOuterLayers.getValue()) {
            mOuterChoice.enable();
        } else {
            mOuterChoice.disable();
        }
    } else {
        // The option cannot hold here: the working copy loses it at once.
        setItemEnabled(kOuterLayersItem, false);
        // A plain false also has an effect at OK: the box is no longer in the no-change state, so
        // apply clears the flag in each selected window, and the choice flag with it, as long as
        // outerLayersUsable still says no.
        mOuterLayers.setValue(false);
        mOuterChoice.setValue(0);
        mOuterChoice.disable();
        mOuterChoiceMixed = false;
        if (opening* working = mDialog.getWorkingWindow()) {
            working->setStateFlags(kOuterLayersFlag | kOuterChoiceFlag, false);
        }
    }
    setItemEnabled(kNoTrimItem, !mDialog.hasLibrarySymbol);
    setItemEnabled(kNoHeadItem, !mDialog.hasLibrarySymbol);
    mMullDoors.attach(dialog, kMullDoorsItem);
    mMullLabel.attach(dialog, kMullLabelItem);
    mMullHole.attach(dialog, kMullHoleItem);
    mMullSide.attach(dialog, kMullSideItem);
    mMullTop.attach(dialog, kMullTopItem);
    const opening* working = mDialog.getWorkingWindow();
    // The items for mulled units are usable when the selection is a unit and no manufacturer's
    // lock holds it. The doors option asks in addition that the working copy is a mullOpening.
    const bool unit = mDialog.isMulledUnit && !mDialog.lockedByManufacturer;
    for (const int32_t id : {kMullLabelItem, kMullHoleItem, kMullSideLabel, kMullTopLabel, kMullSideItem, kMullTopItem}) {
        setItemEnabled(id, unit);
    }
    setItemEnabled(kMullDoorsItem, unit && working != nullptr && allowsMullOption(*working));
    mSymbolFlag.attach(dialog, kSymbolFlagItem);
    setItemEnabled(kSymbolFlagItem, mDialog.hasLibrarySymbol && !mDialog.lockedByManufacturer);
    return 1;
}

// Trim, header, frame depth and mull boxes need nothing here, since apply reads their controls at
// OK. Handled at once are the wrapped layers, which change the working copy and other items, the
// message about the opening indicator, and the No Change state of the radio group.
int WindowOptionsPanel::onCommand(int32_t itemId, uint32_t, wxWindow*)
{
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr || mWindows.empty()) {
        return 1;
    }
    if (itemId == kOuterLayersItem) {
        const bool mixed = mOuterLayers.isNoChange();
        // For a mixed box the working copy takes the first window's setting, while the radio
        // choice is greyed because the windows do not agree.
        const bool on = mixed ? (mWindows.front()->getStateFlags() & kOuterLayersFlag) != 0 : mOuterLayers.getValue();
        if (!mixed && on) {
            mOuterChoice.enable();
        } else {
            mOuterChoice.disable();
        }
        if (on != ((working->getStateFlags() & kOuterLayersFlag) != 0)) {
            working->setStateFlags(kOuterLayersFlag, on);
            if (on) {
                // The wrapped layers leave no room for the exterior lintel's
                // second box or the exterior sill option.
                WindowLintelSillPanel& lintel = mDialog.getLintelSillPanel();
                // The Lintel & Sill page has boxes for the two settings cleared below, so they are
                // cleared along with the flags. If that page is not initialised, the flags alone
                // are changed.
                if (lintel.isInitialised()) {
                    lintel.mExtSecond.setValue(false);
                    lintel.mExtOption.setValue(false);
                }
                working->setStateFlags(0x400000, false);
                if (nwindow* plain = asWindow(working)) {
                    plain->setWindowFlags(plain->getWindowFlags() & ~uint32_t{0x200});
                }
            }
        }
    } else if (itemId == kOptionItem) {
        const nwindow* plain = asWindow(working);
        // A working copy that is not an nwindow counts as type 0, which brings no message.
        const uint8_t type = plain != nullptr ? getEffectiveWindowType(*plain) : 0;
        const bool checked = !mOption.isNoChange() && mOption.getValue();
        // Told once as the box becomes checked, however many notifications
        // the click brings.
        if (checked && !mOptionChecked && (type == 3 || type == 4 || type == 31)) {
            pageReport(kOptionsPanelSource, __LINE__, kOptionWithoutEffectMessage);
        }
        // Remembers the box as it was at the last command. Clearing the box and checking it again
        // therefore brings the message once more.
        mOptionChecked = checked;
    } else if (itemId == kOuterOnItem || itemId == kOuterOffItem || itemId == kOuterMixedItem) {
        modalDialog* dialog = getOwner();
        // The group's own value is 1 or 0, so the No Change button is asked for directly. While it
        // is checked, apply leaves the choice flag of each window as it is.
        mOuterChoiceMixed = dialog != nullptr && dialog->isButtonChecked(kOuterMixedItem, getPage());
    }
    return 1;
}

// Goes through the selected windows and writes the controls that are not in the no-change state.
// Whether wrapping is possible is asked once, for the working copy, and the answer is used for the
// whole selection.
void WindowOptionsPanel::apply()
{
    const opening* working = mDialog.getWorkingWindow();
    const bool outerUsable = outerLayersUsable();
    const int32_t choice = mOuterChoice.getValue();
    for (opening* window : mWindows) {
        if (!mNoTrim.isNoChange()) {
            window->setStateFlags(kNoTrimFlag, mNoTrim.getValue());
        }
        if (!mNoHead.isNoChange()) {
            window->setStateFlags(kNoHeadFlag, mNoHead.getValue());
        }
        if (nwindow* plain = asWindow(window); plain != nullptr && !mOption.isNoChange()) {
            const uint32_t flags = plain->getWindowFlags();
            plain->setWindowFlags(mOption.getValue() ? (flags | kWindowOption) : (flags & ~kWindowOption));
        }
        if (!mUpdate.isNoChange()) {
            const uint32_t flags = window->getFlags2();
            window->setFlags2(mUpdate.getValue() ? (flags | kUpdateBit) : (flags & ~kUpdateBit));
        }
        if (!mOuterLayers.isNoChange()) {
            const bool on = outerUsable && mOuterLayers.getValue();
            window->setStateFlags(kOuterLayersFlag, on);
            // Where wrapping is not possible the choice flag goes as well, so that no half of the
            // setting stays behind.
            if (!outerUsable) {
                window->setStateFlags(kOuterChoiceFlag, false);
            }
            // Repeats on the selected window what onCommand did to the working copy: with wrapped
            // layers, state flag 0x400000 and window flag 0x200 are cleared.
            if (on && working != nullptr) {
                window->setStateFlags(0x400000, false);
                if (nwindow* plain = asWindow(window)) {
                    plain->setWindowFlags(plain->getWindowFlags() & ~uint32_t{0x200});
                }
            }
        }
        if (!mOuterChoiceMixed && outerUsable) {
            window->setStateFlags(kOuterChoiceFlag, choice != 0);
        }
        // The working copy shares its symbol with the first window, so the
        // symbol's option changes only here, at OK.
        if (mDialog.hasLibrarySymbol && !mSymbolFlag.isNoChange()) {
            if (baseSymbol* symbol = window->getSymbolPtr()) {
                const uint32_t flags = symbol->getSymbolFlags();
                symbol->setSymbolFlags(mSymbolFlag.getValue() ? (flags | kSymbolFlagBit) : (flags & ~kSymbolFlagBit));
            }
        }
        if (!mDialog.isMulledUnit) {
            continue;
        }
        // Both tests are needed: mAllowsMullOption speaks for the selection as it was when the
        // panel was made, the call for the window at hand.
        if (!mMullDoors.isNoChange() && mAllowsMullOption && allowsMullOption(*window)) {
            window->setStateFlags(kMullDoorsFlag, mMullDoors.getValue());
        }
        if (!mMullLabel.isNoChange()) {
            window->setStateFlags(kMullLabelFlag, mMullLabel.getValue());
        }
        if (!mMullHole.isNoChange()) {
            window->setStateFlags(kMullHoleFlag, mMullHole.getValue());
        }
        if (nwindow* plain = asWindow(window)) {
            if (!mMullSide.isNoChange()) {
                plain->setFrameSize(kMullSideLength, mMullSide.getValue());
            }
            if (!mMullTop.isNoChange()) {
                plain->setFrameSize(kMullTopLength, mMullTop.getValue());
            }
        }
    }
}

// --- Shape --------------------------------------------------------------------------

WindowShapePanel::WindowShapePanel(windowDlg& dialog, edit& controller) : WindowPagePanel(dialog, controller)
{
    // The model is read from the first window, so without one the constructor stops here and the
    // model keeps its initial values.
    if (mWindows.empty()) {
        getMessagingSystem().assertionFailed(kShapePanelSource, __LINE__, -1, "!windows.empty()");
        return;
    }
    // Builds the model of the page: the heights of the two top corners, up to two shoulders, and
    // the rise of one bottom corner. A head point holds a distance along the top and a rise
    // measured from the window's top, so adding the initial height gives a height above the
    // bottom: a rise of -240 in a window 1200 high is 960.
    const opening& first = *mWindows.front();
    Model& m = mModel;
    m.initialHeight = first.getTopHeight() - first.getBottomHeight();
    const int32_t rounded = pageFineShort(first.getWidth());
    const auto truncated = static_cast<int32_t>(first.getWidth() * gLengthSubdivisions);
    std::vector<opening::HeadPoint> points = first.getHeadPoints();
    // Fewer than two points means a plain rectangle. Two corners with a rise of 0 stand in for it,
    // so that the first and last point can be read below; for a width of 576 they are (0, 0) and
    // (576, 0).
    if (points.size() < 2) {
        points = {{0, 0}, {static_cast<int16_t>(rounded), 0}};
    }
    const size_t count = points.size();
    m.leftHeight = points.front().rise + m.initialHeight;
    m.rightHeight = points.back().rise + m.initialHeight;
    m.leftShoulderHeight = m.initialHeight;
    m.rightShoulderHeight = m.initialHeight;
    m.leftShoulderWidth = rounded / 3;
    // A shoulder that is not there gets a third of the width, ready for its box to be checked. The
    // right one is taken from the truncated width because applyShapeTo subtracts it from that:
    // with 577 rounded and 576 truncated it is 576 - (577 - 192) = 191, which puts the point at
    // 385.
    m.rightShoulderWidth = truncated - (rounded - rounded / 3);
    // One signed number holds the slope of the bottom. A negative one raises the left corner and a
    // positive one the right, so at most one of the two offsets is on: -48 becomes a left rise of
    // 48.
    const int16_t offset = first.getSillSlope();
    m.leftOffset = offset < 0;
    m.leftOffsetValue = offset < 0 ? -offset : 0;
    m.rightOffset = offset > 0;
    m.rightOffsetValue = offset > 0 ? offset : 0;
    if (count == 3) {
        const int32_t at = points[1].along;
        // A single point between the corners can be either shoulder, and its place decides. In a
        // width of 576 a point at 400 is a right shoulder 176 from its side; a point at 288, the
        // exact middle, is a left one.
        if (rounded / 2 < at) {
            m.rightShoulder = true;
            m.rightShoulderHeight = points[1].rise + m.initialHeight;
            m.rightShoulderWidth = truncated - at;
        } else {
            m.leftShoulder = true;
            m.leftShoulderHeight = points[1].rise + m.initialHeight;
            m.leftShoulderWidth = at;
        }
    } else if (count == 4) {
        m.leftShoulder = true;
        m.rightShoulder = true;
        m.leftShoulderHeight = points[1].rise + m.initialHeight;
        m.leftShoulderWidth = points[1].along;
        m.rightShoulderHeight = points[2].rise + m.initialHeight;
        m.rightShoulderWidth = truncated - points[2].along;
    }
}

// The model describes one opening, so a selection of several windows gets 0 here, as do library
// symbols, mulled units and members of a mull group. apply likewise writes only when a single
// window is selected.
int WindowShapePanel::getTemplateId() const
{
    if (mDialog.hasLibrarySymbol || mDialog.isMulledUnit || mDialog.inMullGroup || mWindows.size() > 1) {
        return 0;
    }
    return kTemplate;
}

const std::string& WindowShapePanel::getTitle() const
{
    static const std::string title = loadResourceString(kShapeTitle);
    return title;
}

void WindowShapePanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(4, wxSize(6, 4));
    const auto field = [&](int32_t id) {
        return new wxTextCtrl(pageWindow, id, wxEmptyString, wxDefaultPosition, pageField(pageWindow));
    };
    grid->Add(new wxStaticText(pageWindow, 151, "Width"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field(kWidthItem));
    grid->AddSpacer(1);
    grid->AddSpacer(1);
    grid->Add(new wxStaticText(pageWindow, 153, "Left Height"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field(kLeftHeightItem));
    grid->Add(new wxStaticText(pageWindow, 155, "Right Height"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field(kRightHeightItem));
    // These boxes have two states, unlike those of the other pages, since the page works on one
    // window and has nothing mixed to show.
    grid->Add(new wxCheckBox(pageWindow, kLeftShoulderItem, "Left Shoulder"), 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(1);
    grid->Add(new wxCheckBox(pageWindow, kRightShoulderItem, "Right Shoulder"), 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(1);
    grid->Add(new wxStaticText(pageWindow, 161, "Height"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field(kLeftShoulderHeightItem));
    grid->Add(new wxStaticText(pageWindow, 166, "Height"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field(kRightShoulderHeightItem));
    grid->Add(new wxStaticText(pageWindow, 163, "From Side"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field(kLeftShoulderWidthItem));
    grid->Add(new wxStaticText(pageWindow, 168, "From Side"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field(kRightShoulderWidthItem));
    grid->Add(new wxCheckBox(pageWindow, kLeftOffsetItem, "Raise Left Bottom"), 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(1);
    grid->Add(new wxCheckBox(pageWindow, kRightOffsetItem, "Raise Right Bottom"), 0, wxALIGN_CENTER_VERTICAL);
    grid->AddSpacer(1);
    grid->Add(new wxStaticText(pageWindow, 879, "Rise"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field(kLeftOffsetValueItem));
    grid->Add(new wxStaticText(pageWindow, 880, "Rise"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(field(kRightOffsetValueItem));
    column->Add(grid, 0, wxALL, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(pageWindow, kResetItem, "Rectangle"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(pageWindow, kFitToRoofItem, "Fit to Roof"));
    column->Add(buttons, 0, wxALL, 8);
    pageWindow->SetSizer(column);
}

// Mirrors the model between the view from outside and the view from inside, and shows it. Two
// calls restore the model, which applyShapeTo relies on. A new value that differs between left and
// right has to be swapped here too.
void WindowShapePanel::flip()
{
    Model& m = mModel;
    std::swap(m.leftHeight, m.rightHeight);
    std::swap(m.leftShoulder, m.rightShoulder);
    std::swap(m.leftShoulderHeight, m.rightShoulderHeight);
    std::swap(m.leftShoulderWidth, m.rightShoulderWidth);
    std::swap(m.leftOffset, m.rightOffset);
    std::swap(m.leftOffsetValue, m.rightOffsetValue);
    m.flipped = !m.flipped;
    showModel();
}

// Writes the model into a window, either the working copy or the selected window itself. Windows
// store their shape as seen from outside, so a flipped model is turned back first and flipped
// again near the end; a return in between would leave the page mirrored.
void WindowShapePanel::applyShapeTo(opening& window)
{
    const bool flipped = mModel.flipped;
    if (flipped) {
        flip();
    }
    Model& m = mModel;
    int32_t highest = std::max(m.leftHeight, m.rightHeight);
    if (m.leftShoulder) {
        highest = std::max(highest, m.leftShoulderHeight);
    }
    if (m.rightShoulder) {
        highest = std::max(highest, m.rightShoulderHeight);
    }
    // The tallest corner or shoulder becomes the top and the others become drops below it. With
    // 960 on the left and 1200 on the right, the top lies 1200 above the bottom and the rises are
    // -240 and 0. The bottom is read from the window, so it needs its final height before this
    // call.
    window.setTopHeight(window.getBottomHeight() + highest);
    const auto width = static_cast<int32_t>(window.getWidth() * gLengthSubdivisions);
    // No height exceeds the highest, so a rise is 0 or negative. The lower limit keeps a very deep
    // drop from wrapping round to a positive number in 16 bits.
    const auto rise = [highest](int32_t height) {
        return static_cast<int16_t>(std::clamp(height - highest, -32768, 0));
    };
    std::vector<opening::HeadPoint> points;
    points.push_back({0, rise(m.leftHeight)});
    if (m.leftShoulder) {
        points.push_back({static_cast<int16_t>(m.leftShoulderWidth), rise(m.leftShoulderHeight)});
    }
    if (m.rightShoulder) {
        // The model keeps the distance from the right side and the window the distance from the
        // left. The constructor turns it back with the same truncated width, so the value does not
        // drift when the dialog is opened again.
        points.push_back({static_cast<int16_t>(width - m.rightShoulderWidth), rise(m.rightShoulderHeight)});
    }
    points.push_back({static_cast<int16_t>(std::min(width, 32767)), rise(m.rightHeight)});
    int32_t offset = 0;
    if (m.leftOffset) {
        // A bottom corner cannot rise above the top corner of its own side. The limit is written
        // into the model, so the field shows it as well: a rise of 1000 on a left side 960 high
        // becomes 960, stored as -960.
        m.leftOffsetValue = std::min(m.leftOffsetValue, m.leftHeight);
        offset = -m.leftOffsetValue;
    } else if (m.rightOffset) {
        m.rightOffsetValue = std::min(m.rightOffsetValue, m.rightHeight);
        offset = m.rightOffsetValue;
    }
    if (offset != 0) {
        // A rising bottom takes no sill and no lintel option.
        window.setStateFlags(0x80000 | 0x100000, false);
        window.setThirdOptions(static_cast<uint8_t>(window.getThirdOptions() | 0x21));
        // The Lintel & Sill page shows the working copy, so its controls follow a change to that
        // copy and are left alone when the selected window is written.
        if (&window == mDialog.getWorkingWindow()) {
            mDialog.getLintelSillPanel().setBothSills(false);
            mDialog.getLintelSillPanel().clearLintelOptions();
        }
    }
    window.setSillSlope(static_cast<int16_t>(offset));
    // A level top over a level bottom is stored as no points at all. The constructor reads that as
    // a rectangle, and the Lites page takes the empty list as its sign that lites are possible.
    if (points.size() == 2 && offset == 0 && m.leftHeight == m.rightHeight) {
        points.clear();
    }
    window.setHeadPoints(std::move(points));
    if (flipped) {
        flip();
    }
    // The other pages follow once the working copy has its new height, slope and points; called
    // any earlier, they would still find the old shape.
    if (&window == mDialog.getWorkingWindow()) {
        mDialog.getLintelSillPanel().applyEnabling();
        mDialog.getGeneralPanel().showHeights();
        mDialog.getLitesPanel().applyEnabling();
        mDialog.getArchPanel().recompute();
    }
    showModel();
    enableItems();
}

// Keeps the shoulders within the window, with the one being edited giving way to the other, and
// then applies the shape. With a unit of 16, a width of 576 and a left shoulder of 300, a right
// one typed as 400 passes the limit of 544 and is cut to 576 - 16 - 300 = 260. Its point lies at
// 316, one unit from the left one.
void WindowShapePanel::refitShoulders(bool editingRight)
{
    mDialog.shapeNeedsApply = true;
    opening* working = mDialog.getWorkingWindow();
    if (working == nullptr) {
        return;
    }
    Model& m = mModel;
    const int32_t c = pageFineShort(working->getWidth());
    const auto u = static_cast<int32_t>(std::lround(gLengthSubdivisions));
    if (m.leftShoulder && m.rightShoulder) {
        m.leftShoulderWidth = std::min(m.leftShoulderWidth, c - 2 * u);
        m.rightShoulderWidth = std::min(m.rightShoulderWidth, c - 2 * u);
        if (editingRight) {
            m.rightShoulderWidth = std::min(m.rightShoulderWidth, c - u - m.leftShoulderWidth);
        } else {
            m.leftShoulderWidth = std::min(m.leftShoulderWidth, c - u - m.rightShoulderWidth);
        }
    }
    // This limit also covers a shoulder standing alone, which has to end one unit before the far
    // side.
    if (m.leftShoulder) {
        m.leftShoulderWidth = std::min(m.leftShoulderWidth, c - u);
    }
    if (m.rightShoulder) {
        m.rightShoulderWidth = std::min(m.rightShoulderWidth, c - u);
    }
    applyShapeTo(*working);
}

// Moves both top corners by the same amount so that the taller one reaches the new height and the
// slope stays: 960 and 1200 with a new height of 1080 become 840 and 1080. A corner that would
// fall below the bottom stops at 0, and the slope then grows flatter.
void WindowShapePanel::heightChanged(int32_t newHeight)
{
    Model& m = mModel;
    const int32_t larger = std::max(m.leftHeight, m.rightHeight);
    const int32_t by = newHeight - larger;
    m.leftHeight = std::max(m.leftHeight + by, 0);
    m.rightHeight = std::max(m.rightHeight + by, 0);
    if (opening* working = mDialog.getWorkingWindow()) {
        applyShapeTo(*working);
    }
}

// Only writes the model to the items and reads nothing back. It does nothing on a page that is not
// initialised, which lets heightChanged and apply work on the model of a page that was not opened.
void WindowShapePanel::showModel()
{
    modalDialog* dialog = getOwner();
    if (dialog == nullptr || !isInitialised()) {
        return;
    }
    const Model& m = mModel;
    const int page = getPage();
    for (const auto& [id, value] : {std::pair{kLeftHeightItem, m.leftHeight},
                                    std::pair{kRightHeightItem, m.rightHeight},
                                    std::pair{kLeftShoulderHeightItem, m.leftShoulderHeight},
                                    std::pair{kRightShoulderHeightItem, m.rightShoulderHeight},
                                    std::pair{kLeftShoulderWidthItem, m.leftShoulderWidth},
                                    std::pair{kRightShoulderWidthItem, m.rightShoulderWidth},
                                    std::pair{kLeftOffsetValueItem, m.leftOffsetValue},
                                    std::pair{kRightOffsetValueItem, m.rightOffsetValue}}) {
        dialog->setItemLength(id, value, false, false, page);
    }
    for (const auto& [id, on] : {std::pair{kLeftShoulderItem, m.leftShoulder},
                                 std::pair{kRightShoulderItem, m.rightShoulder},
                                 std::pair{kLeftOffsetItem, m.leftOffset}, std::pair{kRightOffsetItem, m.rightOffset}}) {
        dialog->setButtonChecked(id, on, page);
    }
}

// Greys the fields and labels of shoulders and rises that are switched off. It goes by the model
// and not by the boxes, so the model has to be up to date first.
void WindowShapePanel::enableItems()
{
    if (!isInitialised()) {
        return;
    }
    const Model& m = mModel;
    for (const int32_t id : {162, 164, 161, 163}) {
        setItemEnabled(id, m.leftShoulder);
    }
    for (const int32_t id : {167, 169, 166, 168}) {
        setItemEnabled(id, m.rightShoulder);
    }
    setItemEnabled(877, m.leftOffset);
    setItemEnabled(879, m.leftOffset);
    setItemEnabled(878, m.rightOffset);
    setItemEnabled(880, m.rightOffset);
}

int WindowShapePanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    opening* working = mDialog.getWorkingWindow();
    if (dialog == nullptr || working == nullptr) {
        return 1;
    }
    dialog->setItemLength(kWidthItem, pageFineShort(working->getWidth()), false, false, page);
    setItemEnabled(kWidthItem, false);
    // Unless windows are viewed from outside, the page shows its sides mirrored. The test of
    // flipped keeps a second initPage from mirroring them back.
    if (gWindowViewFromOutside == 0 && !mModel.flipped) {
        flip();
    }
    // Brings the working copy in line with the model, and through it the pages that show heights,
    // arch, lites and lintels. It also fills and enables the items of this page.
    applyShapeTo(*working);
    if (mDialog.editingDefaults) {
        dialog->hideItem(kFitToRoofItem, page);
    }
    // This has to come after applyShapeTo, whose enableItems would switch the fields of a checked
    // shoulder on again.
    if (mDialog.lockedByManufacturer) {
        for (const int32_t id : {152, 154, 162, 167, 164, 169, 160, 165, 877, 878, 161, 163, 166, 168, 151, 153, 172,
                                 173, 170, 111, 880, 879}) {
            setItemEnabled(id, false);
        }
    }
    return 1;
}

// Finds the model's value behind the field that lost the focus. The model holds the sides as they
// are shown, so the left field belongs to the left value whether the view is mirrored or not;
// applyShapeTo does the turning.
void WindowShapePanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    modalDialog* dialog = getOwner();
    opening* working = mDialog.getWorkingWindow();
    if (dialog == nullptr || working == nullptr) {
        return;
    }
    Model& m = mModel;
    int32_t* slot = nullptr;
    switch (itemId) {
    case kLeftHeightItem:
        slot = &m.leftHeight;
        break;
    case kRightHeightItem:
        slot = &m.rightHeight;
        break;
    case kLeftShoulderHeightItem:
        slot = &m.leftShoulderHeight;
        break;
    case kRightShoulderHeightItem:
        slot = &m.rightShoulderHeight;
        break;
    case kLeftShoulderWidthItem:
        slot = &m.leftShoulderWidth;
        break;
    case kRightShoulderWidthItem:
        slot = &m.rightShoulderWidth;
        break;
    case kLeftOffsetValueItem:
        slot = &m.leftOffsetValue;
        break;
    case kRightOffsetValueItem:
        slot = &m.rightOffsetValue;
        break;
    default:
        return;
    }
    const std::string text = dialog->getItemText(itemId, getPage());
    // A default marker, an empty field or no length puts the model's value
    // back.
    int16_t status = 0;
    // For a marker nothing is read and the status stays 0, so it leaves by the same way as text
    // that is not a length. An unchanged length also ends there, without marking the shape as
    // changed.
    const int32_t value = hasDefaultMarker(text) ? *slot : dialog->getItemLength(itemId, false, &status, getPage());
    if (status != 1 || value == *slot) {
        showModel();
        return;
    }
    *slot = std::max(value, 0);
    // refitShoulders marks the shape as changed and applies it itself, so the steps below are not
    // needed for a width.
    if (itemId == kLeftShoulderWidthItem || itemId == kRightShoulderWidthItem) {
        refitShoulders(itemId == kRightShoulderWidthItem);
        return;
    }
    // A raised bottom makes applyShapeTo switch off sill and lintel settings, so that page is
    // marked as having something to apply too.
    if (itemId == kLeftOffsetValueItem || itemId == kRightOffsetValueItem) {
        mDialog.lintelSillNeedsApply = true;
    }
    mDialog.shapeNeedsApply = true;
    applyShapeTo(*working);
}

int WindowShapePanel::onCommand(int32_t itemId, uint32_t, wxWindow*)
{
    modalDialog* dialog = getOwner();
    opening* working = mDialog.getWorkingWindow();
    if (dialog == nullptr || working == nullptr) {
        return 1;
    }
    Model& m = mModel;
    const int page = getPage();
    switch (itemId) {
    case kLeftShoulderItem:
    case kRightShoulderItem:
        (itemId == kLeftShoulderItem ? m.leftShoulder : m.rightShoulder) = dialog->isButtonChecked(itemId, page);
        // The box that was clicked names the side that gives way if the two shoulders do not fit
        // next to each other.
        refitShoulders(itemId == kRightShoulderItem);
        break;
    case kLeftOffsetItem:
    case kRightOffsetItem: {
        const bool on = dialog->isButtonChecked(itemId, page);
        (itemId == kLeftOffsetItem ? m.leftOffset : m.rightOffset) = on;
        // The bottom has a single slope, so raising one corner lowers the other. Clearing a box
        // leaves the other one as it is.
        if (on) {
            (itemId == kLeftOffsetItem ? m.rightOffset : m.leftOffset) = false;
        }
        mDialog.shapeNeedsApply = true;
        applyShapeTo(*working);
        break;
    }
    case kFitToRoofItem: {
        // The roof's heights are those seen from outside.
        int32_t left = 0;
        int32_t right = 0;
        // If the fit fails, model and window stay as they were. If it succeeds, its two heights
        // replace the corners and the shoulders are switched off, while a raised bottom stays.
        if (!working->fitShapeToRoof(left, right)) {
            break;
        }
        if (m.flipped) {
            std::swap(left, right);
        }
        m.leftHeight = std::max(left, 0);
        m.rightHeight = std::max(right, 0);
        m.leftShoulder = false;
        m.rightShoulder = false;
        mDialog.shapeNeedsApply = true;
        applyShapeTo(*working);
        break;
    }
    // Returns to a rectangle of the height the window had when the panel was made. The sizes of
    // shoulders and rises keep their numbers, so checking a box brings them back. Equal heights
    // without an offset make applyShapeTo store an empty list of points.
    case kResetItem:
        m.leftShoulder = false;
        m.rightShoulder = false;
        m.leftHeight = m.initialHeight;
        m.rightHeight = m.initialHeight;
        m.leftOffset = false;
        m.rightOffset = false;
        mDialog.shapeNeedsApply = true;
        applyShapeTo(*working);
        break;
    default:
        break;
    }
    return 1;
}

// The mark for a pending change is taken down even if nothing is written. The model goes straight
// to the selected window, so the shape is worked out from that window's own bottom and width and
// not copied from the working copy.
void WindowShapePanel::apply()
{
    mDialog.shapeNeedsApply = false;
    if (mWindows.size() == 1) {
        applyShapeTo(*mWindows.front());
    }
}

// --- Treatments ---------------------------------------------------------------------

WindowTreatmentPanel::WindowTreatmentPanel(windowDlg& dialog, edit& controller)
    : WindowPagePanel(dialog, controller),
      mUseShutters(kPlain, false, true),
      mOutsideCasing(kPlain, false, true),
      mArchShutter(kPlain, false, true),
      mLouver(kPlain, false, true),
      mByWindow(kPlain, false, true),
      mWidth(kIntegerLength, 1, 32767),
      mSill(kIntegerLength, 0, static_cast<unsigned char>(gUseMetric != 0 ? 250 : 160))
{
    for (auto& position : mPositions) {
        position = std::make_unique<PropertyControl<short>>(kIntegerLength, -32768, 32767);
    }
    for (const opening* window : mWindows) {
        const nwindow* plain = asWindow(window);
        const uint32_t flags = plain != nullptr ? plain->getTreatmentFlags() : 0;
        mUseShutters.mergeValue((flags & kShutterBits) != 0);
        mOutsideCasing.mergeValue((flags & kOutsideCasingBit) != 0);
        mArchShutter.mergeValue((flags & kArchShutterBit) != 0);
        mLouver.mergeValue((flags & kLouverBit) != 0);
        // A stored width of 0 means that the window sets the width, so one number feeds both the
        // box and the field. apply writes the 0 back when the box is checked.
        const int16_t width = plain != nullptr ? plain->getShutterWidth() : 0;
        mByWindow.mergeValue(width == 0);
        mWidth.mergeValue(width);
        mSill.mergeValue(plain != nullptr ? plain->getSillProjectionOf(1) : 0);
        for (int n = 1; n <= kPositionFieldCount; ++n) {
            mPositions[size_t(n - 1)]->mergeValue(plain != nullptr ? plain->getTreatmentPosition(n) : short{0});
        }
    }
    // The first window speaks for the selection. In a bay or bow the shutter controls are neither
    // attached nor written.
    mInBayOrBow = !mWindows.empty() && pageWindowInBayOrBow(*mWindows.front());
}

int WindowTreatmentPanel::getTemplateId() const
{
    return mDialog.hasLibrarySymbol ? 0 : kTemplate;
}

const std::string& WindowTreatmentPanel::getTitle() const
{
    static const std::string title = loadResourceString(kTreatmentTitle);
    return title;
}

// Positions count from 1 and the table from 0, so position 3 is item 824. The range is not
// checked.
int32_t WindowTreatmentPanel::positionItem(int position)
{
    static constexpr std::array<int32_t, kPositionFieldCount> kItems{822, 823, 824, 825, 826};
    return kItems[size_t(position - 1)];
}

int16_t WindowTreatmentPanel::defaultPosition(int position) const
{
    // What the edited window takes from the default window, as its window
    // symbols are placed by it.
    const nwindow* working = mDialog.getWorkingNWindow();
    return working != nullptr ? working->getDefaultTreatmentPosition(position) : int16_t{0};
}

// The position a window really uses: its own, or the default's where the marker is stored. The
// default is taken by way of the working copy even if the window asked about is another one, such
// as the first selected.
int16_t WindowTreatmentPanel::effectivePosition(const nwindow& window, int position) const
{
    const int16_t own = window.getTreatmentPosition(position);
    return own != opening::kSizeFromDefault ? own : defaultPosition(position);
}

void WindowTreatmentPanel::buildPage(wxWindow* pageWindow)
{
    auto* column = new wxBoxSizer(wxHORIZONTAL);
    auto* shutters = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Shutters");
    // The group boxes get their ids after they are made, because initPage and applyEnabling grey
    // them by id together with the controls inside.
    shutters->GetStaticBox()->SetId(kShutterGroup);
    shutters->Add(pageBox(pageWindow, kUseShuttersItem, "Use Shutters"), 0, wxALL, 6);
    auto* width = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Shutter Width");
    width->GetStaticBox()->SetId(kWidthGroup);
    width->Add(pageBox(pageWindow, kByWindowItem, "Set Width by Window"), 0, wxALL, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(pageWindow, kWidthLabel, "Specify Width"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    row->Add(new wxTextCtrl(pageWindow, kWidthItem, wxEmptyString, wxDefaultPosition, pageField(pageWindow)));
    width->Add(row, 0, wxALL, 4);
    shutters->Add(width, 0, wxEXPAND | wxALL, 6);
    auto* options = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Shutter Options");
    options->GetStaticBox()->SetId(kOptionsGroup);
    options->Add(pageBox(pageWindow, kOutsideCasingItem, "Outside Casing"), 0, wxALL, 4);
    options->Add(pageBox(pageWindow, kLouverItem, "Louver"), 0, wxALL, 4);
    options->Add(pageBox(pageWindow, kArchShutterItem, "Follow Arch"), 0, wxALL, 4);
    shutters->Add(options, 0, wxEXPAND | wxALL, 6);
    column->Add(shutters, 0, wxALL, 8);
    auto* right = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Treatment Positions");
    auto* grid = new wxFlexGridSizer(2, wxSize(6, 4));
    for (int n = 1; n <= kPositionFieldCount; ++n) {
        grid->Add(new wxStaticText(pageWindow, wxID_ANY, wxString::Format("Position %d", n)), 0,
                  wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(pageWindow, positionItem(n), wxEmptyString, wxDefaultPosition, pageField(pageWindow)));
    }
    grid->Add(new wxStaticText(pageWindow, wxID_ANY, "Sill Depth"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(pageWindow, kSillItem, wxEmptyString, wxDefaultPosition, pageField(pageWindow)));
    right->Add(grid, 0, wxALL, 8);
    column->Add(right, 0, wxALL, 8);
    auto* symbols = new wxStaticBoxSizer(wxVERTICAL, pageWindow, "Window Symbols");
    auto* choosers = new wxFlexGridSizer(3, wxSize(6, 4));
    static constexpr const char* kSymbolNames[] = {"Curtains", "Blinds", "Surround", "Capital", "Sill"};
    // Chooser k has the k-th list and the k-th button, so the ids of each kind have to stay in one
    // unbroken row. makeSymbolChoosers and onCommand work out their index by the same arithmetic.
    for (int k = 1; k <= kSymbolChooserCount; ++k) {
        choosers->Add(new wxStaticText(pageWindow, wxID_ANY, kSymbolNames[k - 1]), 0, wxALIGN_CENTER_VERTICAL);
        choosers->Add(new wxChoice(pageWindow, kFirstSymbolList + k - 1, wxDefaultPosition,
                                   pageWindow->ConvertDialogToPixels(wxSize(70, 12))));
        choosers->Add(new wxButton(pageWindow, kFirstSymbolButton + k - 1, "Library..."));
    }
    symbols->Add(choosers, 0, wxALL, 6);
    column->Add(symbols, 0, wxALL, 8);
    pageWindow->SetSizer(column);
}

// Defined where dlgPartLib is a complete type, which destroying the owned choosers requires.
WindowTreatmentPanel::~WindowTreatmentPanel() = default;

// Choosers count from 1. The answer is null for a number outside the range and also as long as
// initPage has not made the choosers.
dlgPartLib* WindowTreatmentPanel::getSymbolChooser(int k) const
{
    return k >= 1 && k <= kSymbolChooserCount ? mSymbolChoosers[size_t(k - 1)].get() : nullptr;
}

// Makes the symbol choosers for the working copy. Without a working nwindow none are made, so code
// that uses them has to test for null. A second call replaces existing choosers, and the earlier
// ones are destroyed.
void WindowTreatmentPanel::makeSymbolChoosers()
{
    nwindow* working = mDialog.getWorkingNWindow();
    if (working == nullptr) {
        return;
    }
    // The styles every chooser offers: the default window's symbol (not in
    // Window Defaults), then the data file's names; read once per run.
    static const std::vector<std::string> styles = [] {
        std::vector<std::string> names;
        readMatFileItem("WINDSYMSTYLE", 2, names, false);
        // Fills a short list up with empty names and cuts a long one, so that the two styles read
        // below exist whatever the data file holds.
        names.resize(2);
        return names;
    }();
    const bool defaults = mDialog.editingDefaults;
    const std::vector<std::string> texts = {defaults ? std::string() : loadResourceString(kWindowSymbolDefaultText), styles[0],
                                            styles[1]};
    const std::vector<lobject*> selection(mWindows.begin(), mWindows.end());
    for (int k = 1; k <= kSymbolChooserCount; ++k) {
        mSymbolChoosers[size_t(k - 1)] =
            std::make_unique<dlgPartLib>(working, k, selection, getOwner(), kFirstSymbolList + k - 1,
                                         kFirstSymbolButton + k - 1, !defaults, texts, defaults ? 1 : 0, true);
    }
}

// Passes the cancel on to each chooser that was made; on a page that was never opened there are
// none.
void WindowTreatmentPanel::cancel()
{
    for (const auto& chooser : mSymbolChoosers) {
        if (chooser) {
            chooser->cancel();
        }
    }
}

int WindowTreatmentPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    modalDialog* dialog = getOwner();
    makeSymbolChoosers();
    // The shutter controls of a bay or bow window are greyed and left unattached, and
    // applyEnabling, onCommand and apply leave them out by the same mInBayOrBow. Positions, sill
    // and window symbols stay usable.
    if (mInBayOrBow) {
        for (const int32_t id : {kUseShuttersItem, kOutsideCasingItem, kArchShutterItem, kLouverItem, kByWindowItem,
                                 kWidthLabel, kWidthItem, kWidthGroup, kShutterGroup, kOptionsGroup}) {
            setItemEnabled(id, false);
        }
    } else {
        mUseShutters.attach(dialog, kUseShuttersItem);
        mOutsideCasing.attach(dialog, kOutsideCasingItem);
        mArchShutter.attach(dialog, kArchShutterItem);
        mLouver.attach(dialog, kLouverItem);
        mByWindow.attach(dialog, kByWindowItem);
        mWidth.attach(dialog, kWidthItem);
        mShuttersChecked = !mUseShutters.isNoChange() && mUseShutters.getValue();
        // Where the window sets the width, the working copy gets a real number as soon as the page
        // opens instead of the stored 0. A mixed box is treated likewise.
        if (mByWindow.isNoChange() || mByWindow.getValue()) {
            applyAutomaticWidth();
        }
    }
    // applyEnabling does not touch this box, so it stays greyed for a member of a mull group.
    if (mDialog.inMullGroup) {
        setItemEnabled(kUseShuttersItem, false);
    }
    for (int n = 1; n <= kPositionFieldCount; ++n) {
        PropertyControl<short>& field = *mPositions[size_t(n - 1)];
        field.attach(dialog, positionItem(n));
        // A position that follows the default window shows the default's.
        if (!field.isNoChange() && field.getStoredValue() == opening::kSizeFromDefault) {
            field.setValue(defaultPosition(n), true);
        }
    }
    mSill.attach(dialog, kSillItem);
    applyEnabling();
    return 1;
}

// Gives the working copy half its present width. The field follows if it is attached and shows one
// value; a mixed field stays mixed, so that apply does not write one width over several different
// ones.
void WindowTreatmentPanel::applyAutomaticWidth()
{
    nwindow* working = mDialog.getWorkingNWindow();
    if (working == nullptr) {
        return;
    }
    const int16_t width = automaticShutterWidth(*working);
    working->setShutterWidth(width);
    if (mWidth.isAttached() && !mWidth.isNoChange()) {
        mWidth.setValue(width);
    }
}

// Switches the shutter items by the state of the controls. A mixed Use Shutters counts as on,
// since the options then still matter to some of the windows.
void WindowTreatmentPanel::applyEnabling()
{
    if (!isInitialised() || mInBayOrBow) {
        return;
    }
    const bool on = mUseShutters.isNoChange() || mUseShutters.getValue();
    for (const int32_t id :
         {kOutsideCasingItem, kLouverItem, kByWindowItem, kWidthItem, kWidthLabel, kWidthGroup, kOptionsGroup}) {
        setItemEnabled(id, on);
    }
    // Has to follow the loop, which has just enabled the width with the rest: a width set by the
    // window is not for typing.
    if (!mByWindow.isNoChange() && mByWindow.getValue()) {
        setItemEnabled(kWidthItem, false);
        setItemEnabled(kWidthLabel, false);
    }
    const opening* working = mDialog.getWorkingWindow();
    // Following the arch needs an arch with a height; a type alone, with a height of 0, leaves the
    // box greyed.
    const bool arch = working != nullptr && working->getArchType() != 0 && working->getArchHeight() > 0;
    setItemEnabled(kArchShutterItem, on && arch);
}

// Sets or clears one treatment bit in the working copy, taking the first window's bit when the box
// is mixed. With rejoin the joins to neighbouring openings are worked out again, though only after
// the bit is switched on; the louver option does without.
void WindowTreatmentPanel::flagClicked(uint32_t bit, PropertyControl<bool>& box, bool rejoin)
{
    nwindow* working = mDialog.getWorkingNWindow();
    const nwindow* first = mWindows.empty() ? nullptr : asWindow(mWindows.front());
    if (working == nullptr || first == nullptr) {
        return;
    }
    const bool on = box.isNoChange() ? (first->getTreatmentFlags() & bit) != 0 : box.getValue();
    const uint32_t flags = working->getTreatmentFlags();
    working->setTreatmentFlags(on ? (flags | bit) : (flags & ~bit));
    if (on && rejoin) {
        working->updateNeighbourJoins();
    }
}

// Mixed, the box leaves the width free for typing and the working copy takes the first window's
// width. Checked, the width is computed and its field greyed. Cleared, the typed width counts. A
// width of 0 or less is not usable as a number, so the computed one takes its place.
void WindowTreatmentPanel::byWindowClicked()
{
    nwindow* working = mDialog.getWorkingNWindow();
    const nwindow* first = mWindows.empty() ? nullptr : asWindow(mWindows.front());
    if (working == nullptr || first == nullptr) {
        return;
    }
    if (mByWindow.isNoChange()) {
        setItemEnabled(kWidthItem, true);
        setItemEnabled(kWidthLabel, true);
        if (first->getShutterWidth() <= 0) {
            applyAutomaticWidth();
        } else {
            working->setShutterWidth(first->getShutterWidth());
        }
    } else if (mByWindow.getValue()) {
        applyAutomaticWidth();
        setItemEnabled(kWidthItem, false);
        setItemEnabled(kWidthLabel, false);
    } else {
        setItemEnabled(kWidthItem, true);
        setItemEnabled(kWidthLabel, true);
        const int16_t width = mWidth.isNoChange() ? first->getShutterWidth() : mWidth.getValue();
        if (width <= 0) {
            applyAutomaticWidth();
        } else {
            working->setShutterWidth(width);
        }
    }
}

// Keeps the box and the field in agreement, which apply depends on. A number clears the box, so
// the number is written; a marker checks it, so 0 is written; a mixed field makes the box mixed
// too, so the windows keep their widths.
void WindowTreatmentPanel::widthChanged(bool marker)
{
    nwindow* working = mDialog.getWorkingNWindow();
    const nwindow* first = mWindows.empty() ? nullptr : asWindow(mWindows.front());
    if (working == nullptr || first == nullptr) {
        return;
    }
    if (!marker && mWidth.isNoChange()) {
        mByWindow.setNoChange();
        working->setShutterWidth(first->getShutterWidth() < 1 ? automaticShutterWidth(*working)
                                                              : first->getShutterWidth());
        return;
    }
    if (marker) {
        // The default width is the window's own: the width follows it again.
        mByWindow.setValue(true);
        applyAutomaticWidth();
        applyEnabling();
        return;
    }
    mByWindow.setValue(false);
    working->setShutterWidth(mWidth.getValue());
    applyEnabling();
}

// Compares with the position in effect and not the stored one. If the default is 40 and the
// working copy follows it, a typed 40 writes nothing and the position goes on following, while 45
// is stored as a number. A marker is stored as opening::kSizeFromDefault, with the default's
// number in the field.
void WindowTreatmentPanel::positionChanged(int position, bool marker)
{
    nwindow* working = mDialog.getWorkingNWindow();
    const nwindow* first = mWindows.empty() ? nullptr : asWindow(mWindows.front());
    if (working == nullptr || first == nullptr) {
        return;
    }
    PropertyControl<short>& field = *mPositions[size_t(position - 1)];
    int16_t value = 0;
    if (field.isNoChange()) {
        value = effectivePosition(*first, position);
    } else if (marker) {
        field.setValue(defaultPosition(position), true);
        value = opening::kSizeFromDefault;
    } else {
        value = field.getValue();
    }
    if (value != effectivePosition(*working, position)) {
        working->setTreatmentPosition(position, value);
    }
}

// Writes the exterior sill depth to the working copy if it has changed, or the first window's
// depth while the field is mixed.
void WindowTreatmentPanel::sillChanged()
{
    nwindow* working = mDialog.getWorkingNWindow();
    const nwindow* first = mWindows.empty() ? nullptr : asWindow(mWindows.front());
    if (working == nullptr || first == nullptr) {
        return;
    }
    const uint8_t value = mSill.isNoChange() ? first->getSillProjectionOf(1) : mSill.getValue();
    if (value != working->getSillProjectionOf(1)) {
        working->setSillProjectionOf(1, value);
        // The Lintel & Sill page shows the same exterior sill depth.
        WindowLintelSillPanel& lintel = mDialog.getLintelSillPanel();
        if (lintel.isInitialised()) {
            lintel.mExtSillLength.setValue(value);
        }
    }
}

// Answers whether the item is one of this page's lengths. A marker in the width or a position has
// something to fall back on, so it goes through the same method as a typed number, with the flag
// set.
bool WindowTreatmentPanel::takeDefaultMarker(int32_t itemId)
{
    if (itemId == kWidthItem) {
        widthChanged(true);
        return true;
    }
    if (itemId == kSillItem) {
        // No default stands behind the sill: the working copy's comes back.
        if (const nwindow* working = mDialog.getWorkingNWindow()) {
            mSill.setValue(working->getSillProjectionOf(1));
        }
        return true;
    }
    for (int n = 1; n <= kPositionFieldCount; ++n) {
        if (itemId == positionItem(n)) {
            positionChanged(n, true);
            return true;
        }
    }
    return false;
}

void WindowTreatmentPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    if (itemId == kWidthItem) {
        widthChanged(false);
    } else if (itemId == kSillItem) {
        sillChanged();
    } else {
        for (int n = 1; n <= kPositionFieldCount; ++n) {
            if (itemId == positionItem(n)) {
                positionChanged(n, false);
            }
        }
    }
}

int WindowTreatmentPanel::onCommand(int32_t itemId, uint32_t command, wxWindow*)
{
    nwindow* working = mDialog.getWorkingNWindow();
    if (working == nullptr) {
        return 1;
    }
    // Lists and buttons are told apart by their id ranges, and the distance from the first id is
    // the chooser's index from 0. This comes before the test for bays and bows, so symbols can be
    // chosen for those windows too.
    const bool list = itemId >= kFirstSymbolList && itemId < kFirstSymbolList + kSymbolChooserCount;
    const bool button = itemId >= kFirstSymbolButton && itemId < kFirstSymbolButton + kSymbolChooserCount;
    if (list || button) {
        const int index = list ? itemId - kFirstSymbolList : itemId - kFirstSymbolButton;
        dlgPartLib* chooser = mSymbolChoosers[size_t(index)].get();
        if (chooser == nullptr) {
            getMessagingSystem().assertionFailed(kTreatmentPanelSource, __LINE__, -1,
                                                 "windSymControl[symbolControlIndex] != NULL");
        } else if (list && (command >> 16) == kWindowSymbolListChanged) {
            chooser->onSelectionChanged();
        } else if (button) {
            chooser->chooseFromLibrary();
        }
        return 1;
    }
    if (mInBayOrBow) {
        return 1;
    }
    switch (itemId) {
    case kUseShuttersItem: {
        const bool on = mUseShutters.isNoChange()
                            ? (!mWindows.empty() && asWindow(mWindows.front()) != nullptr &&
                               (asWindow(mWindows.front())->getTreatmentFlags() & kShutterBits) != 0)
                            : mUseShutters.getValue();
        // Told once as the box becomes checked, however many notifications
        // the click brings.
        const bool checked = !mUseShutters.isNoChange() && mUseShutters.getValue();
        // The message comes for a window on a side above 2. It does not stop the click: the flag
        // is set below all the same.
        if (checked && !mShuttersChecked && working->getSide() > 2) {
            pageReport(kTreatmentPanelSource, __LINE__, kShuttersInInteriorWallMessage);
        }
        mShuttersChecked = checked;
        const uint32_t flags = working->getTreatmentFlags();
        // The bits are written before the joins are worked out, so that updateNeighbourJoins finds
        // the shutters switched on.
        working->setTreatmentFlags(on ? (flags | kShutterBits) : (flags & ~kShutterBits));
        if (on) {
            working->updateNeighbourJoins();
        }
        applyEnabling();
        break;
    }
    case kOutsideCasingItem:
        flagClicked(kOutsideCasingBit, mOutsideCasing, true);
        break;
    case kArchShutterItem:
        flagClicked(kArchShutterBit, mArchShutter, true);
        break;
    case kLouverItem:
        flagClicked(kLouverBit, mLouver, false);
        break;
    case kByWindowItem:
        byWindowClicked();
        break;
    default:
        break;
    }
    return 1;
}

// Writes the page into the selected windows. Positions come from the working copy, since that
// holds the marker where a field shows the default's number; sill, flags and widths come from the
// controls.
void WindowTreatmentPanel::apply()
{
    const nwindow* working = mDialog.getWorkingNWindow();
    if (working == nullptr) {
        return;
    }
    for (opening* window : mWindows) {
        nwindow* plain = asWindow(window);
        if (plain == nullptr) {
            continue;
        }
        // Each window takes the symbols and styles chosen.
        for (const auto& chooser : mSymbolChoosers) {
            if (chooser) {
                chooser->applyTo(plain);
            }
        }
        for (int n = 1; n <= kPositionFieldCount; ++n) {
            if (!mPositions[size_t(n - 1)]->isNoChange()) {
                plain->setTreatmentPosition(n, working->getTreatmentPosition(n));
            }
        }
        if (!mSill.isNoChange()) {
            plain->setSillProjectionOf(1, mSill.getValue());
        }
        if (!mInBayOrBow) {
            uint32_t flags = plain->getTreatmentFlags();
            // Changes one bit of the collected flags unless its box is mixed, so the window is
            // written once, with its own bits kept where the selection differs.
            const auto take = [&](PropertyControl<bool>& box, uint32_t bit) {
                if (!box.isNoChange()) {
                    flags = box.getValue() ? (flags | bit) : (flags & ~bit);
                }
            };
            take(mUseShutters, kShutterBits);
            take(mOutsideCasing, kOutsideCasingBit);
            take(mArchShutter, kArchShutterBit);
            take(mLouver, kLouverBit);
            plain->setTreatmentFlags(flags);
            if (!mUseShutters.isNoChange() && mUseShutters.getValue()) {
                // A side that meets another opening takes no shutter.
                plain->updateNeighbourJoins();
            }
            // Stores 0 and not the working copy's computed number, so the window goes on setting
            // the width itself. If the box is mixed or clear, the field decides, and a mixed field
            // leaves the window's width alone.
            if (!mByWindow.isNoChange() && mByWindow.getValue()) {
                plain->setShutterWidth(0);
            } else if (!mWidth.isNoChange()) {
                plain->setShutterWidth(mWidth.getValue());
            }
        }
    }
}
