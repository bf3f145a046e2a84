/*
 * Builds and runs the property sheet for the selected dimensions. The dialog sorts the selection
 * into lines and arcs and adds dimension pages only when a single kind is present. On a page,
 * buildPage creates the controls, initPage fills them from the objects and apply writes them back,
 * leaving alone a height or choice that still reads as mixed. The two set-up pages work on the
 * dialog's own lists by reference, while the extension page edits a private copy of one line's
 * marks and moves values between that copy and the controls whenever another mark is chosen.
 */
#include "dimensions/ui/DimEditDlg.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/modalDialog.h"
#include "dimensions/DimensionDefaults.h"
#include "dimensions/dimenArc.h"
#include "document/basePlan.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "edit/editEntry.h"
#include "foundation/SplitText.h"
#include "foundation/Units.h"
#include "host/SystemMessageBox.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr int kDimensionDialogTitle = 3800;    // "Dimension Line Specification"
constexpr int kExtensionsTitle = 3810; // "Extensions"
constexpr int kDimensionTitle = 3820; // "Dimension"
constexpr int kDimensionNoChangeText = 8068;   // "No Change"
constexpr int kPitchLabels = 2096;    // "Pitch ( x / 12),Pitch ( x / 1000)"
constexpr int kOldExtensionsCaption = 3802; // "Extension Line Editing"
constexpr int kOldExtensionsText = 3803;    // "You currently have 8.0 compatible extension lines ..."
// The display option of extension lines drawn the old fixed way, which the
// extension page cannot edit.
constexpr int kOldExtensionLinesOption = 50;
// A check box in the mixed state.
constexpr int32_t kMixed = 2;

// Null when the panel has no view, so callers must be ready to work without a plan.
const basePlan* panelPlanOf(const dialogPanel& panel)
{
    const TovelView* view = panel.getView();
    return view != nullptr ? view->getBasePlanPtr() : nullptr;
}

// Turns the display option off in the viewed floor or CAD plan.
void turnDisplayOptionOff(TovelView& view, int option)
{
    // A floor plan without its general info is left as it is: the else belongs to the outer test,
    // so the CAD plan branch is not tried for it.
    if (auto* floor = dynamic_cast<plan*>(view.getBasePlanPtr())) {
        if (floor->getGenInfo() != nullptr) {
            floor->setDisplayOption(option, false);
        }
    } else if (auto* sheet = dynamic_cast<cadPlan*>(view.getBasePlanPtr())) {
        sheet->setDisplayOption(option, false);
    }
}

// The plan's default number height in fine increments.
int16_t defaultTextSize(const basePlan* plan)
{
    if (plan == nullptr) {
        return 0;
    }
    // Rounds to the nearest whole increment. A height of 6 with a fine increment of 0.0625 gives
    // 96. Without a plan the result is 0, which readHeight would refuse as a typed size.
    return int16_t(std::lround(plan->getDefaultDimensionTextHeight() / plan->getFineIncrement()));
}

// One D in either case anywhere in the text is enough, so "d", "Default" and a number followed by
// D all count.
bool readsAsDefault(const std::string& text)
{
    return text.find_first_of("Dd") != std::string::npos;
}

// The number height field: one value for all (marked as the default when
// it is one), or "No Change".
void showHeight(modalDialog& owner, int32_t item, int page, const std::vector<std::pair<int16_t, bool>>& values)
{
    // Both halves of the pair are compared, so an explicit 96 and a default that happens to be 96
    // count as different when their flags differ. For an empty list the lambda is not called,
    // which keeps front() from being used on nothing.
    const bool same = std::all_of(values.begin(), values.end(), [&](const auto& v) { return v == values.front(); });
    if (values.empty() || !same) {
        owner.setItemString(item, loadResourceString(kDimensionNoChangeText), page);
        return;
    }
    owner.setItemLength(item, values.front().first, values.front().second, false, page);
}

// The typed height: nothing for "No Change" or an unreadable text; the
// default marker for a text with a D.
std::optional<int16_t> readHeight(modalDialog& owner, int32_t item, int page, int16_t defaultMarker)
{
    const std::string text = owner.getItemText(item, page);
    // Compared before the search for a D, so the loaded "No Change" text cannot be taken for the
    // default marker whatever letters it contains.
    if (text == loadResourceString(kDimensionNoChangeText)) {
        return std::nullopt;
    }
    if (readsAsDefault(text)) {
        return defaultMarker;
    }
    int16_t status = 0;
    const int32_t steps = owner.getItemLength(item, true, &status, page);
    // Sizes are stored as int16_t, so a count outside 1 to 32767 is dropped here rather than
    // wrapped by the cast below. The caller then leaves the objects' heights as they were.
    if (status != 1 || steps < 1 || steps > 32767) {
        return std::nullopt;
    }
    return int16_t(steps);
}

// Collects the selected objects of one type in selection order. Objects of another type, and null
// ones, fail the cast and are skipped, so the result holds no null pointers.
template <class Object>
std::vector<Object*> selectedDimensionsOf(const edit& controller)
{
    std::vector<Object*> found;
    // With no entry list the controller's single object is the selection. Once there are entries,
    // only they are looked at.
    if (controller.getEntries().empty()) {
        if (auto* object = dynamic_cast<Object*>(controller.getObject())) {
            found.push_back(object);
        }
        return found;
    }
    for (const auto& entry : controller.getEntries()) {
        if (auto* object = dynamic_cast<Object*>(entry->getEEObj())) {
            found.push_back(object);
        }
    }
    return found;
}

} // namespace

// --- Page "Dimension" of lines ----------------------------------------------------------

DimenLineSpecSetupPanel::DimenLineSpecSetupPanel(const std::vector<dimenLine*>& lines, attributesDlg* owner)
    : dialogPanel(owner), mLines(lines), mTitle(loadResourceString(kDimensionTitle))
{
}

// The item ids given here are the keys by which initPage and apply find the controls again, so
// both sides must use the same constants.
void DimenLineSpecSetupPanel::buildPage(wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(window, wxID_ANY, "Number Height"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(new wxTextCtrl(window, kHeightItem, wxEmptyString, wxDefaultPosition, wxSize(120, -1)), 0, wxALL, 4);
    column->Add(row, 0, wxALL, 4);
    // The user may also pick the third state. That makes it possible to return to the mixed state
    // after a click, and apply then leaves each line's own flag alone.
    column->Add(new wxCheckBox(window, kThicknessItem, "No Numbers Across Wall Thickness", wxDefaultPosition,
                               wxDefaultSize, wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER),
                0, wxALL, 8);
    window->SetSizer(column);
}

int DimenLineSpecSetupPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    const basePlan* plan = panelPlanOf(*this);
    std::vector<std::pair<int16_t, bool>> heights;
    // -1 means that no line has been looked at yet, which keeps the first line's bit from being
    // compared with a made-up value.
    int32_t thickness = -1;
    for (const dimenLine* line : mLines) {
        if (line == nullptr) {
            continue;
        }
        // A line on the default holds a marker instead of a height, so the plan's current default
        // is shown in its place and the flag remembers where the number came from.
        const bool fromDefault = line->getTextSize() == dimenLine::kDefaultTextSize;
        heights.emplace_back(fromDefault ? defaultTextSize(plan) : line->getTextSize(), fromDefault);
        const int32_t bit = (line->getFlags() & dimenLine::kFlagNoThicknessNumbers) != 0 ? 1 : 0;
        // Merges the bits one by one: 1, 1, 0 gives 1, 1, then kMixed. As a bit is only 0 or 1,
        // kMixed can no longer match and stays to the end.
        thickness = thickness < 0 ? bit : (thickness == bit ? bit : kMixed);
    }
    modalDialog& owner = *getOwner();
    showHeight(owner, kHeightItem, getPage(), heights);
    // If no line contributed, thickness is still -1 and the box is shown unchecked.
    owner.setItemValue(kThicknessItem, std::max(thickness, 0), getPage());
    return 1;
}

// Once the field is left, a text with a D is replaced by the plan's current default height, so the
// user sees the number it stands for.
void DimenLineSpecSetupPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    if (itemId == kHeightItem && readsAsDefault(getOwner()->getItemText(kHeightItem, getPage()))) {
        getOwner()->setItemLength(kHeightItem, defaultTextSize(panelPlanOf(*this)), true, false, getPage());
    }
}

void DimenLineSpecSetupPanel::apply()
{
    modalDialog& owner = *getOwner();
    // Passing the marker rather than a number keeps these lines tied to the plan's default:
    // initPage looks the height up again each time it meets the marker.
    const std::optional<int16_t> height = readHeight(owner, kHeightItem, getPage(), dimenLine::kDefaultTextSize);
    const int32_t thickness = owner.getItemValue(kThicknessItem, getPage());
    for (dimenLine* line : mLines) {
        if (line == nullptr) {
            continue;
        }
        if (height.has_value()) {
            line->setTextSize(*height);
        }
        // In the mixed state the lines disagree and the user has not chosen, so their flags must
        // not be evened out.
        if (thickness != kMixed) {
            const uint8_t flags = line->getFlags();
            // Only the one bit is set or cleared, and the other flags pass through. The casts
            // bring the result back from int, to which the bit operators promote it.
            line->setFlags(thickness != 0 ? uint8_t(flags | dimenLine::kFlagNoThicknessNumbers)
                                          : uint8_t(flags & ~dimenLine::kFlagNoThicknessNumbers));
        }
        // Applies to the whole list, even when neither the height nor the check box was changed. A
        // kind that is already set is kept.
        if (line->getDimensionKind() == dimenLine::kDimenUnset) {
            line->setDimensionKind(dimenLine::kDimenManual);
        }
        if (TovelView* view = getView()) {
            view->invalidateObject(line, 2);
        }
    }
}

// --- Page "Dimension" of angular dimensions -----------------------------------------------

AngDimenSpecSetupPanel::AngDimenSpecSetupPanel(const std::vector<dimenArc*>& arcs, attributesDlg* owner)
    : dialogPanel(owner), mArcs(arcs), mTitle(loadResourceString(kDimensionTitle))
{
}

// The five style buttons get consecutive ids from kFirstStyleItem, in the order of the angle style
// values 0 to 4. initPage and apply convert by adding or testing that offset, so the labels cannot
// be reordered on their own.
void AngDimenSpecSetupPanel::buildPage(wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(window, wxID_ANY, "Number Height"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(new wxTextCtrl(window, kHeightItem, wxEmptyString, wxDefaultPosition, wxSize(120, -1)), 0, wxALL, 4);
    column->Add(row, 0, wxALL, 4);
    const char* labels[] = {"Degrees, Minutes, Seconds", "Degrees, Minutes", "Degrees", "Bearing", "Pitch"};
    for (int32_t i = 0; i < 5; ++i) {
        column->Add(new wxRadioButton(window, kFirstStyleItem + i, labels[i], wxDefaultPosition, wxDefaultSize,
                                      i == 0 ? wxRB_GROUP : 0),
                    0, wxLEFT | wxRIGHT | wxTOP, 6);
    }
    // Belongs to the same radio group as the styles, because only the first button starts a group.
    // It stays hidden unless initPage finds arcs with different styles.
    auto* mixed = new wxRadioButton(window, kMixedStyleItem, loadResourceString(kDimensionNoChangeText));
    column->Add(mixed, 0, wxALL, 6);
    mixed->Hide();
    window->SetSizer(column);
}

int AngDimenSpecSetupPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    const basePlan* plan = panelPlanOf(*this);
    const int16_t defaultSize = defaultTextSize(plan);
    std::vector<std::pair<int16_t, bool>> heights;
    int style = -1;
    for (const dimenArc* arc : mArcs) {
        if (arc == nullptr) {
            continue;
        }
        // The marker is replaced by the plan's default before comparing, and the flag on the next
        // line depends only on the size. An arc that stores the default's value explicitly is
        // therefore shown as default too, unlike on the page for lines.
        const int16_t size = arc->getTextSize() == dimenArc::kDefaultTextSize ? defaultSize : arc->getTextSize();
        heights.emplace_back(size, size == defaultSize);
        // -1 means none seen yet and 5 stands for differing styles. Styles 2, 2, 3 give 2, 2, then
        // 5, and from there the result remains 5.
        style = style < 0 ? arc->getAngleStyle() : (style == arc->getAngleStyle() ? style : 5);
    }
    modalDialog& owner = *getOwner();
    showHeight(owner, kHeightItem, getPage(), heights);
    // The extra button is revealed only here. With one common style it stays hidden, and without
    // any arc no button is checked by this code.
    if (style == 5) {
        owner.setItemVisible(kMixedStyleItem, true, getPage());
        owner.checkRadioButton(kFirstStyleItem, kMixedStyleItem, kMixedStyleItem, getPage());
    } else if (style >= 0 && style < 5) {
        owner.checkRadioButton(kFirstStyleItem, kMixedStyleItem, kFirstStyleItem + style, getPage());
    }
    std::vector<std::string> pitch = splitText(loadResourceString(kPitchLabels), ',');
    // Guarantees two parts, so that index 1 exists even if the loaded text has no comma. The
    // missing part is then an empty label.
    pitch.resize(std::max<size_t>(pitch.size(), 2));
    // kPitchItem is 508, the same control as kFirstStyleItem + 4, so this relabels the last style
    // button: the second part for a metric document, the first otherwise.
    owner.setItemString(kPitchItem, pitch[plan != nullptr && plan->isMetricDocument() ? 1 : 0], getPage());
    return 1;
}

void AngDimenSpecSetupPanel::itemLostFocus(int32_t itemId, wxWindow*)
{
    if (itemId == kHeightItem && readsAsDefault(getOwner()->getItemText(kHeightItem, getPage()))) {
        getOwner()->setItemLength(kHeightItem, defaultTextSize(panelPlanOf(*this)), true, false, getPage());
    }
}

void AngDimenSpecSetupPanel::apply()
{
    modalDialog& owner = *getOwner();
    // A size typed as the default is stored as the default's value now.
    const std::optional<int16_t> height =
        readHeight(owner, kHeightItem, getPage(), defaultTextSize(panelPlanOf(*this)));
    // The mixed button is outside the loop, so while it is checked style stays -1 and the arcs
    // keep their different styles.
    int style = -1;
    for (int32_t i = 0; i < 5; ++i) {
        style = owner.isButtonChecked(kFirstStyleItem + i, getPage()) ? i : style;
    }
    for (dimenArc* arc : mArcs) {
        if (arc == nullptr) {
            continue;
        }
        if (height.has_value()) {
            arc->setTextSize(*height);
        }
        if (style >= 0) {
            arc->setAngleStyle(uint8_t(style));
        }
    }
}

// --- Page "Extensions" -------------------------------------------------------------------

DimenLineSpecExtensionPanel::DimenLineSpecExtensionPanel(dimenLine* line, attributesDlg* owner)
    : dialogPanel(owner), mLine(line), mTitle(loadResourceString(kExtensionsTitle))
{
    // The marks are copied, so edits reach the line only through apply. Without a line the list
    // stays empty, and the methods that use the current mark return early.
    if (mLine != nullptr) {
        mMarks = mLine->getMarks();
        mOffset = mLine->getReferenceOffset();
    }
}

// The gap and fixed length fields sit beside the radio button that governs them, and kindRule
// enables one of the two.
void DimenLineSpecExtensionPanel::buildPage(wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(window, wxID_ANY, "Extension Line"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    row->Add(new wxChoice(window, kMarkList), 0, wxALL, 4);
    column->Add(row, 0, wxALL, 2);
    column->Add(new wxCheckBox(window, kUseDefaults, "Use Defaults"), 0, wxALL, 4);
    auto* grid = new wxFlexGridSizer(2, 4, 8);
    grid->Add(new wxRadioButton(window, kToObject, "Gap from Object", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    grid->Add(new wxTextCtrl(window, kGap, wxEmptyString, wxDefaultPosition, wxSize(100, -1)));
    grid->Add(new wxRadioButton(window, kFixed, "Fixed Length"));
    grid->Add(new wxTextCtrl(window, kFixedLength, wxEmptyString, wxDefaultPosition, wxSize(100, -1)));
    grid->Add(new wxStaticText(window, wxID_ANY, "Extend Past Line"));
    grid->Add(new wxTextCtrl(window, kOvershoot, wxEmptyString, wxDefaultPosition, wxSize(100, -1)));
    column->Add(grid, 0, wxALL, 6);
    column->Add(new wxButton(window, kApplyToAll, "Apply to All"), 0, wxALL, 4);
    column->Add(new wxCheckBox(window, kReference, "Reference Extension Line"), 0, wxALL, 4);
    auto* offset = new wxBoxSizer(wxHORIZONTAL);
    offset->Add(new wxStaticText(window, wxID_ANY, "Offset"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    offset->Add(new wxTextCtrl(window, kOffset, wxEmptyString, wxDefaultPosition, wxSize(100, -1)), 0, wxALL, 4);
    column->Add(offset, 0, wxALL, 2);
    window->SetSizer(column);
}

int DimenLineSpecExtensionPanel::initPage(int page)
{
    dialogPanel::initPage(page);
    // Extension lines drawn the old fixed way cannot be edited: the user is
    // told, and the option goes at once (a Cancel does not bring it back).
    if (TovelView* view = getView(); view != nullptr && dimenLine::hasViewOption(*view, kOldExtensionLinesOption)) {
        host::messageBox(loadResourceString(kOldExtensionsText), loadResourceString(kOldExtensionsCaption),
                         host::kMbOk | host::kMbIconInformation);
        turnDisplayOptionOff(*view, kOldExtensionLinesOption);
    }
    if (auto* list = dynamic_cast<wxChoice*>(getOwner()->getItemHandle(kMarkList, getPage()))) {
        // Emptied first so that filling the page again does not double the entries. The position
        // in the list equals the index in mMarks, while the label counts from 1.
        list->Clear();
        for (size_t i = 0; i < mMarks.size(); ++i) {
            list->Append(std::to_string(i + 1));
        }
        if (!mMarks.empty()) {
            list->SetSelection(int(mCurrent));
        }
    }
    showMark();
    return 1;
}

void DimenLineSpecExtensionPanel::showLength(int32_t itemId, double value)
{
    getOwner()->setItemLength(itemId, int32_t(std::lround(value * gLengthSubdivisions)), false, false, getPage());
}

double DimenLineSpecExtensionPanel::readLength(int32_t itemId, double fallback)
{
    int16_t status = 0;
    const int32_t steps = getOwner()->getItemLength(itemId, true, &status, getPage());
    // Any status other than 1 means the text gave no usable length, and the caller's value
    // survives.
    return status == 1 ? double(steps) / gLengthSubdivisions : fallback;
}

// Fills the fields from the plan's defaults or from the mark itself, without changing the mark. If
// defaults are asked for but there is no plan, the mark's own values are shown.
void DimenLineSpecExtensionPanel::showValues(bool fromDefaults)
{
    if (mCurrent >= mMarks.size()) {
        return;
    }
    const MarkExtension& own = mMarks[mCurrent].mExtension;
    double gap = own.gap;
    double overshoot = own.overshoot;
    double length = own.length;
    bool toObject = own.extendToObject != 0;
    const basePlan* plan = panelPlanOf(*this);
    if (fromDefaults && plan != nullptr) {
        DimensionDefaults defaults;
        plan->getDimensionDefaults(defaults);
        gap = defaults.mExtensionGap;
        overshoot = defaults.mExtensionOvershoot;
        length = defaults.mExtensionLength;
        toObject = defaults.mExtendToObject != 0;
    }
    getOwner()->checkRadioButton(kToObject, kFixed, toObject ? kToObject : kFixed, getPage());
    showLength(kGap, gap);
    showLength(kOvershoot, overshoot);
    showLength(kFixedLength, length);
}

// Loads the current mark into the controls. The values go in first because the rules read the
// check boxes and radio buttons to decide what to enable.
void DimenLineSpecExtensionPanel::showMark()
{
    if (mCurrent >= mMarks.size()) {
        return;
    }
    // Keeps itemChanged and itemClicked from reacting while the fields are being filled. This is a
    // plain flag and not a counter: the reset at the end would also lift a block set by a caller,
    // so do not call this from inside itemClicked.
    mBlocked = true;
    const dimenMark& mark = mMarks[mCurrent];
    modalDialog& owner = *getOwner();
    owner.setItemValue(kUseDefaults, mark.mExtension.useDefaults != 0, getPage());
    showValues(mark.mExtension.useDefaults != 0);
    owner.setItemValue(kReference, mark.mExtension.isReference != 0, getPage());
    showLength(kOffset, std::fabs(mark.mDistance));
    defaultsRule();
    referenceRule();
    mBlocked = false;
}

// Copies the controls into the mark at mCurrent, so it must run before mCurrent moves. Disabled
// fields are read as well: a mark set to use defaults also takes over the default values displayed
// at that moment.
void DimenLineSpecExtensionPanel::storeMark()
{
    if (mCurrent >= mMarks.size()) {
        return;
    }
    modalDialog& owner = *getOwner();
    MarkExtension& extension = mMarks[mCurrent].mExtension;
    extension.useDefaults = owner.isItemChecked(kUseDefaults, getPage()) ? 1 : 0;
    extension.gap = readLength(kGap, extension.gap);
    extension.overshoot = readLength(kOvershoot, extension.overshoot);
    extension.length = readLength(kFixedLength, extension.length);
    extension.extendToObject = owner.isButtonChecked(kToObject, getPage()) ? 1 : 0;
    extension.isReference = owner.isItemChecked(kReference, getPage()) ? 1 : 0;
    // The offset belongs to the line and not to a mark, so it is taken over only while the
    // reference mark is the one shown.
    if (extension.isReference != 0) {
        mOffset = readLength(kOffset, mOffset);
    }
}

void DimenLineSpecExtensionPanel::kindRule()
{
    const bool toObject = getOwner()->isButtonChecked(kToObject, getPage());
    setItemEnabled(kFixedLength, !toObject);
    setItemEnabled(kGap, toObject);
}

void DimenLineSpecExtensionPanel::defaultsRule()
{
    const bool defaults = getOwner()->isItemChecked(kUseDefaults, getPage());
    // The gap and the fixed length are left out of this loop because at most one of them may be
    // enabled. Without defaults, kindRule picks which.
    for (const int32_t item : {kToObject, kFixed, kOvershoot}) {
        setItemEnabled(item, !defaults);
    }
    if (defaults) {
        setItemEnabled(kGap, false);
        setItemEnabled(kFixedLength, false);
    } else {
        kindRule();
    }
}

void DimenLineSpecExtensionPanel::referenceRule()
{
    // At most one mark is the reference: the first that says so.
    bool seen = false;
    bool any = false;
    for (dimenMark& mark : mMarks) {
        if (mark.mExtension.isReference == 0) {
            continue;
        }
        // Flags 0, 1, 1 become 0, 1, 0. The order of the marks decides, not which one was ticked
        // last.
        if (seen) {
            mark.mExtension.isReference = 0;
        }
        seen = any = true;
    }
    modalDialog& owner = *getOwner();
    if (mCurrent < mMarks.size()) {
        // The loop may just have cleared the current mark's flag, so the box is set again from the
        // data before its state is used below.
        owner.setItemValue(kReference, mMarks[mCurrent].mExtension.isReference != 0, getPage());
    }
    const bool current = mCurrent < mMarks.size() && mMarks[mCurrent].mExtension.isReference != 0;
    // While another mark is the reference the box is locked. To move the reference, the user
    // clears it on the mark that holds it and then ticks it on the new one.
    setItemEnabled(kReference, !any || current);
    setItemEnabled(kOffset, owner.isItemChecked(kReference, getPage()));
}

void DimenLineSpecExtensionPanel::selectMark(size_t index)
{
    if (index >= mMarks.size()) {
        return;
    }
    // Saves the fields to the old mark while mCurrent still points at it. Swapping this with the
    // next line would write the old mark's values into the new one.
    storeMark();
    mCurrent = index;
    if (auto* list = dynamic_cast<wxChoice*>(getOwner()->getItemHandle(kMarkList, getPage()))) {
        list->SetSelection(int(index));
    }
    showMark();
}

void DimenLineSpecExtensionPanel::applyToAll()
{
    if (mCurrent >= mMarks.size()) {
        return;
    }
    // Brings in what has been typed but not yet stored, so the other marks receive what the user
    // sees.
    storeMark();
    const MarkExtension source = mMarks[mCurrent].mExtension;
    for (size_t i = 0; i < mMarks.size(); ++i) {
        if (i == mCurrent) {
            continue;
        }
        MarkExtension& target = mMarks[i].mExtension;
        // The fields are copied singly because assigning the whole structure would carry
        // isReference along and give several marks the flag.
        target.gap = source.gap;
        target.overshoot = source.overshoot;
        target.length = source.length;
        target.useDefaults = source.useDefaults;
        target.extendToObject = source.extendToObject;
    }
}

void DimenLineSpecExtensionPanel::itemChanged(int32_t itemId, wxWindow* control)
{
    if (mBlocked) {
        return;
    }
    if (itemId == kMarkList) {
        if (auto* list = dynamic_cast<wxChoice*>(control)) {
            const int chosen = list->GetSelection();
            // wxChoice reports a missing selection as -1, which would turn into a huge index when
            // cast to size_t.
            if (chosen >= 0) {
                selectMark(size_t(chosen));
            }
        }
    }
}

void DimenLineSpecExtensionPanel::itemClicked(int32_t itemId, wxWindow*)
{
    if (mBlocked) {
        return;
    }
    // The handlers below set other controls, and events from those must not come back in here.
    // Every case therefore ends with break, so that the reset after the switch is reached.
    mBlocked = true;
    switch (itemId) {
    case kApplyToAll:
        applyToAll();
        break;
    case kReference:
        if (mCurrent < mMarks.size()) {
            // The flag has to be in the working marks before referenceRule runs, because that
            // method judges by the marks and then overwrites the box from them.
            mMarks[mCurrent].mExtension.isReference = getOwner()->isItemChecked(kReference, getPage()) ? 1 : 0;
        }
        referenceRule();
        break;
    case kToObject:
    case kFixed:
        kindRule();
        break;
    case kUseDefaults:
        // Ticking the box shows the plan's defaults at once. Clearing it leaves those numbers in
        // the fields as a starting point for the mark's own values.
        if (getOwner()->isItemChecked(kUseDefaults, getPage())) {
            showValues(true);
        }
        defaultsRule();
        break;
    default:
        break;
    }
    mBlocked = false;
}

void DimenLineSpecExtensionPanel::apply()
{
    if (mLine == nullptr) {
        return;
    }
    // The mark on display is saved only when another is chosen or applied to all, so its latest
    // edits have to be fetched first.
    storeMark();
    // Replaces the line's whole list with the copy taken in the constructor, so any change made to
    // the line's marks in between is overwritten.
    mLine->getMarks() = mMarks;
    mLine->setReferenceOffset(readLength(kOffset, mOffset));
}

// --- The dialog --------------------------------------------------------------------------

DimEditDlg::DimEditDlg(edit& controller)
    : attributesDlg(controller.getSelection(), false, &controller.getView(), nullptr, kHasLayerPanel | kHasArrowPanel,
                    -1, -1),
      mLines(selectedDimensionsOf<dimenLine>(controller)), mArcs(selectedDimensionsOf<dimenArc>(controller))
{
    setTitle(loadResourceString(kDimensionDialogTitle));
    std::vector<PanelPtr> panels;
    // A selection holding both lines and arcs gets neither kind of page, and only what the base
    // dialog provides remains. The extension page is further limited to a single line, since it
    // edits one list of marks.
    if (mArcs.empty() && !mLines.empty()) {
        // The page keeps a reference to mLines and not a copy, so the list passed in must be the
        // dialog's member and never a temporary.
        panels.push_back(std::make_shared<DimenLineSpecSetupPanel>(mLines, this));
        if (mLines.size() == 1) {
            panels.push_back(std::make_shared<DimenLineSpecExtensionPanel>(mLines.front(), this));
        }
    } else if (mLines.empty() && !mArcs.empty()) {
        panels.push_back(std::make_shared<AngDimenSpecSetupPanel>(mArcs, this));
    }
    if (!panels.empty()) {
        insertPanels(panels);
    }
}

// The dialog sorts the selection itself, so it makes no difference to the pages whether it is
// opened through a line or an arc.
int32_t dimenLine::openDialog(edit& context)
{
    DimEditDlg dialog(context);
    return dialog.doModal();
}

int32_t dimenArc::openDialog(edit& context)
{
    DimEditDlg dialog(context);
    return dialog.doModal();
}
