/*
 * Lets the user set the side count and size of a regular polygon, and the railing if it is a deck.
 * The size is given as a side length or as a radius to a vertex or a side; the radio buttons say
 * which, and enableFields opens only the matching field. initDialog loads the controls from the
 * caller's PolygonInfo, validateDialog asks about very high side counts, and applyPage alone
 * writes the values back. The info is held by reference, so it must outlive the dialog.
 */
#include "dialogs/PolygonInfoDialog.h"

#include <cfloat>
#include <climits>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "cad/PolygonInfo.h"
#include "dialogs/DialogUtilities.h"
#include "error/MessagingSystem.h"
#include "shell/StringTable.h"

using namespace polygon_dialog;

namespace {

// Titles by what is built.
constexpr int kPolygonDeckTitle = 8836;
constexpr int kRegularPolygonTitle = 8865;
constexpr int kPolygonRoomTitle = 8866;
// "A polygon with %1% sides may take a long time to draw ..."
constexpr int kManySidesMessage = 272031923;
// None of the three ways of giving the size is selected.
constexpr long long kNoSizeModeSelected = 314009289;

} // namespace

PolygonInfoDialog::PolygonInfoDialog(TovelView* view, coreWindow* owner, PolygonInfo& info)
    : modalDialog(view, owner, kPolygonInfoDialogId, kDialogBox), mInfo(info), mSideCountField(kCount, 3, LONG_MAX),
      mSideLengthField(kLength, -DBL_MAX, DBL_MAX), mRadiusField(kLength, -DBL_MAX, DBL_MAX)
{
    // The sizes are not clamped as they are typed: a negative one would
    // become 0, a polygon of no size; the settings refuse it instead and keep
    // the size they had.
}

// Only page 0 has a title of its own. Kinds other than deck and room share the general polygon
// title.
std::string PolygonInfoDialog::getPageTitle(int page) const
{
    if (page != 0) {
        return " ";
    }
    switch (mInfo.getKind()) {
    case PolygonInfo::kDeck: return loadResourceString(kPolygonDeckTitle);
    case PolygonInfo::kRoom: return loadResourceString(kPolygonRoomTitle);
    default: return loadResourceString(kRegularPolygonTitle);
    }
}

void PolygonInfoDialog::buildPage(int, wxWindow* window)
{
    auto* group = new wxStaticBoxSizer(new wxStaticBox(window, kDefineByGroup, "Define Polygon by"), wxVERTICAL);
    // wxRB_GROUP on the first button ties the two that follow to it, so one choice clears the
    // others.
    group->Add(new wxRadioButton(window, kSideLengthButton, "Side Length", wxDefaultPosition, wxDefaultSize,
                                 wxRB_GROUP),
               0, wxALL, 4);
    group->Add(new wxRadioButton(window, kRadiusToVertexButton, "Radius to Vertex"), 0, wxALL, 4);
    group->Add(new wxRadioButton(window, kRadiusToSideButton, "Radius to Side"), 0, wxALL, 4);

    auto* grid = new wxFlexGridSizer(2, 4, 6);
    const struct {
        int32_t labelId;
        const char* label;
        int32_t fieldId;
    } rows[] = {{-1, "Number of Sides:", kSideCountField},
                {kSideLengthLabel, "Side Length:", kSideLengthField},
                {kRadiusLabel, "Radius:", kRadiusField}};
    for (const auto& row : rows) {
        grid->Add(new wxStaticText(window, row.labelId, row.label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(new wxTextCtrl(window, row.fieldId, wxEmptyString, wxDefaultPosition, wxSize(120, -1)));
    }

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(group, 0, wxALL | wxEXPAND, 8);
    column->Add(grid, 0, wxALL, 8);
    column->Add(new wxCheckBox(window, kIncludeRailingBox, "Include Railing"), 0, wxALL, 8);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void PolygonInfoDialog::initDialog(long)
{
    mSideCountField.attach(this, kSideCountField);
    mSideCountField.setValue(mInfo.getSideCount());
    mSideLengthField.attach(this, kSideLengthField);
    mSideLengthField.setValue(mInfo.getSideLength());
    mRadiusField.attach(this, kRadiusField);
    mRadiusField.setValue(mInfo.getRadius());
    // Side length serves for any mode that is not one of the two radius modes, so one button is
    // checked in every case.
    int32_t checked = kSideLengthButton;
    if (mInfo.getMode() == PolygonInfo::kRadiusToVertex) {
        checked = kRadiusToVertexButton;
    } else if (mInfo.getMode() == PolygonInfo::kRadiusToSide) {
        checked = kRadiusToSideButton;
    }
    checkRadioButton(kSideLengthButton, kRadiusToSideButton, checked);
    // This must follow the checking of a button: enableFields reads the buttons and reports an
    // internal error if it finds none checked.
    enableFields();
    const bool deck = mInfo.getKind() == PolygonInfo::kDeck;
    setItemVisible(kIncludeRailingBox, deck);
    if (deck) {
        setItemValue(kIncludeRailingBox, mInfo.getIncludeRailing());
    }
}

// Both radius modes share one field, so the three buttons come down to a single yes or no. If no
// button is checked, the fields keep the state they had.
void PolygonInfoDialog::enableFields()
{
    bool byRadius = false;
    if (isButtonChecked(kRadiusToVertexButton) || isButtonChecked(kRadiusToSideButton)) {
        byRadius = true;
    } else if (!isButtonChecked(kSideLengthButton)) {
        reportInternalError(__FILE_NAME__, __LINE__, kNoSizeModeSelected);
        return;
    }
    setItemEnabled(kRadiusField, byRadius);
    setItemEnabled(kRadiusLabel, byRadius);
    setItemEnabled(kSideLengthField, !byRadius);
    setItemEnabled(kSideLengthLabel, !byRadius);
}

// The base class gets every click first; only the three size buttons then change which field is
// open.
void PolygonInfoDialog::onClicked(int32_t itemId, wxWindow* control)
{
    modalDialog::onClicked(itemId, control);
    if (itemId == kSideLengthButton || itemId == kRadiusToVertexButton || itemId == kRadiusToSideButton) {
        enableFields();
    }
}

bool PolygonInfoDialog::validateDialog(int)
{
    const long sides = mSideCountField.getValue();
    // The limit itself still passes without a question: with a limit of 50, 50 sides are accepted
    // and 51 ask. Any answer but OK makes the validation fail.
    if (sides > mInfo.getSideCountWarningLimit()) {
        // Many sides are allowed, but only when the user means them.
        return getMessagingSystem().ask(__FILE_NAME__, __LINE__, kWarning, kManySidesMessage, kButtonsOKCancel,
                                        MessageValues{MessageValue(sides)}) == kAnswerOK;
    }
    return true;
}

void PolygonInfoDialog::applyPage(int)
{
    const long sides = mSideCountField.getValue();
    // long can be wider than the 32 bits the info stores. A count such as 3000000000 is skipped
    // rather than cut down by the cast, and the info keeps its old one.
    if (sides > 0 && sides <= INT32_MAX) {
        mInfo.setSideCount(static_cast<int32_t>(sides));
    }
    // Negative sizes are refused by the settings themselves.
    mInfo.setRadius(mRadiusField.getValue());
    // Both sizes are handed over whatever the mode, including the one whose field is disabled; the
    // mode set below tells which was chosen.
    mInfo.setSideLength(mSideLengthField.getValue());
    if (isButtonChecked(kRadiusToVertexButton)) {
        mInfo.setMode(PolygonInfo::kRadiusToVertex);
    } else if (isButtonChecked(kRadiusToSideButton)) {
        mInfo.setMode(PolygonInfo::kRadiusToSide);
    } else if (isButtonChecked(kSideLengthButton)) {
        mInfo.setMode(PolygonInfo::kSideLength);
    }
    // The box is hidden and never loaded for other kinds, so its state would mean nothing for
    // them.
    if (mInfo.getKind() == PolygonInfo::kDeck) {
        mInfo.setIncludeRailing(isItemChecked(kIncludeRailingBox));
    }
}

// Answers whether the dialog ended with a positive result; the values themselves come back through
// info.
bool runPolygonInfoDialog(TovelView* view, coreWindow* owner, PolygonInfo& info)
{
    PolygonInfoDialog dialog(view, owner, info);
    return dialog.doModal() > 0;
}
