/*
 * Shows the alignment, line spacing and numbering of a run format in a modal dialog and writes the
 * choices back on OK. The form class creates the controls and binds their events to virtual
 * handlers, which the dialog class overrides. Data goes from the shared TextRunInfo through load
 * into the controls and returns in onOK, with the scale object converting the line height both
 * ways. A field that is unset in the record leaves its control without a choice, and onOK skips
 * controls in that state.
 */
#include "text/ui/ParagraphOptionsDialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "error/VixException.h"
#include "shell/StringTable.h"

namespace {

constexpr int kParagraphOptionsTitle = 10561;
// The ids are consecutive: seven types take 10567 to 10573 and the four numbering styles follow
// from 10574 to 10577. The string order is the combo order, and the combo index is the number
// stored in the record, so reordering the strings changes what is stored.
constexpr int kFirstType = 10567;
constexpr int kTypeCount = 7;
constexpr int kFirstNumberingStyle = 10574;
constexpr int kNumberingStyleCount = 4;
constexpr long kFirstStart = 1;
// Fits the 16-bit field that onOK casts the start number to.
constexpr long kLastStart = 30000;

wxArrayString stringsFrom(int first, int count)
{
    wxArrayString out;
    for (int id = first; id < first + count; ++id) {
        out.Add(wxString::FromUTF8(loadResourceString(id)));
    }
    return out;
}

// Reports a null control by name through VIX_THROW, otherwise hands the pointer back.
template <class T>
T* require(T* control, const char* name)
{
    if (control == nullptr) {
        VIX_THROW(kVixNullPointer, name);
    }
    return control;
}

} // namespace

ParagraphOptionsForm::ParagraphOptionsForm(wxWindow* parent, const wxString& title)
    : DialogBase(parent, kWindowId, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialogBox"),
      EventSlottable(this)
{
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* alignment = new wxStaticBoxSizer(wxVERTICAL, this, "Alignment");
    // wxRB_GROUP opens a new radio group. The radios created after it belong to that group until
    // the next one with the flag, so creation order matters here.
    mLeftJustifyRadio = new wxRadioButton(alignment->GetStaticBox(), wxID_ANY, "Left", wxDefaultPosition,
                                          wxDefaultSize, wxRB_GROUP);
    mCenterJustifyRadio = new wxRadioButton(alignment->GetStaticBox(), wxID_ANY, "Center");
    mRightJustifyRadio = new wxRadioButton(alignment->GetStaticBox(), wxID_ANY, "Right");
    mJustifyRadio = new wxRadioButton(alignment->GetStaticBox(), wxID_ANY, "Justified");
    for (wxRadioButton* radio : {mLeftJustifyRadio, mCenterJustifyRadio, mRightJustifyRadio, mJustifyRadio}) {
        alignment->Add(radio, 0, wxALL, 5);
    }
    // Created within the alignment group, so turning it on turns the four visible radios off. It
    // is left out of the sizer and takes no space.
    mMixedAlignmentRadio = new wxRadioButton(alignment->GetStaticBox(), wxID_ANY, wxString());
    mMixedAlignmentRadio->Hide();
    main->Add(alignment, 0, wxEXPAND | wxALL, 5);

    auto* spacing = new wxStaticBoxSizer(wxVERTICAL, this, "Line Spacing");
    wxWindow* box = spacing->GetStaticBox();
    mSingleSpacingRadio = new wxRadioButton(box, wxID_ANY, "Single", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    mOneAndAHalfSpacingRadio = new wxRadioButton(box, wxID_ANY, "1.5 Lines");
    mDoubleSpacingRadio = new wxRadioButton(box, wxID_ANY, "Double");
    mUserLineHeightRadio = new wxRadioButton(box, wxID_ANY, "User Specified Line Height");
    mMixedSpacingRadio = new wxRadioButton(box, wxID_ANY, wxString());
    mMixedSpacingRadio->Hide();
    mLineHeight = new TextCtrl<double>(box, wxID_ANY, wxString(), wxDefaultPosition, wxSize(50, wxDefaultCoord));
    mLineHeight->setKind(kLength);
    // Stays disabled until applyEnabling finds the user height radio on.
    mLineHeight->Disable();
    const std::pair<wxRadioButton*, int> rows[] = {
        {mSingleSpacingRadio, 0}, {mOneAndAHalfSpacingRadio, 1}, {mDoubleSpacingRadio, 0}};
    for (const auto& [radio, stretch] : rows) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(radio, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        spacing->Add(row, stretch, wxEXPAND);
    }
    auto* userRow = new wxBoxSizer(wxHORIZONTAL);
    userRow->Add(mUserLineHeightRadio, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    userRow->Add(mLineHeight, 0, wxALL, 5);
    spacing->Add(userRow, 0, wxEXPAND);
    main->Add(spacing, 0, wxEXPAND | wxALL, 5);

    auto* bullets = new wxStaticBoxSizer(wxVERTICAL, this, "Bullets");
    wxWindow* bulletBox = bullets->GetStaticBox();
    mBulletTypeCombo = new wxComboBox(bulletBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                      stringsFrom(kFirstType, kTypeCount), wxCB_READONLY);
    mNumberingStyleCombo = new wxComboBox(bulletBox, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                          stringsFrom(kFirstNumberingStyle, kNumberingStyleCount), wxCB_READONLY);
    mNumberingStart = new TextCtrlInt(bulletBox, wxID_ANY, wxString(), wxDefaultPosition, wxSize(50, wxDefaultCoord));
    const std::pair<const char*, wxWindow*> bulletRows[] = {
        {"Type", mBulletTypeCombo}, {"Style", mNumberingStyleCombo}, {"Numbering Start At", mNumberingStart}};
    for (const auto& [label, control] : bulletRows) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticText(bulletBox, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // Stretch 0 keeps the number field at its 50 pixel width while the two combos fill their
        // rows.
        row->Add(control, control == mNumberingStart ? 0 : 1, wxALL, 5);
        bullets->Add(row, 1, wxEXPAND);
    }
    main->Add(bullets, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    mOkButton = new wxButton(this, wxID_ANY, "OK");
    mCancelButton = new wxButton(this, wxID_ANY, "Cancel");
    mHelpButton = new wxButton(this, wxID_ANY, "Help");
    for (wxButton* button : {mOkButton, mCancelButton, mHelpButton}) {
        buttons->Add(button, 0, wxALL, 5);
    }
    main->Add(buttons, 0, wxEXPAND | wxALL, 5);
    SetSizerAndFit(main);

    // Wraps a handler as a function object. Calling a virtual method through a member pointer
    // still dispatches on the object, so the overrides in ParagraphOptionsDialog run although the
    // binding names the base class. The parameter type also picks the onHelp overload that takes
    // an event.
    auto pass = [](void (ParagraphOptionsForm::*handler)(wxCommandEvent&), ParagraphOptionsForm* form) {
        return std::function<void(wxCommandEvent&)>([form, handler](wxCommandEvent& event) { (form->*handler)(event); });
    };
    for (wxRadioButton* radio :
         {mSingleSpacingRadio, mOneAndAHalfSpacingRadio, mDoubleSpacingRadio, mUserLineHeightRadio}) {
        radio->Bind(wxEVT_RADIOBUTTON, pass(&ParagraphOptionsForm::onLineSpacingChanged, this));
    }
    mOkButton->Bind(wxEVT_BUTTON, pass(&ParagraphOptionsForm::onOK, this));
    mCancelButton->Bind(wxEVT_BUTTON, pass(&ParagraphOptionsForm::onCancel, this));
    mHelpButton->Bind(wxEVT_BUTTON, pass(&ParagraphOptionsForm::onHelp, this));
    mBulletTypeCombo->Bind(wxEVT_COMBOBOX, pass(&ParagraphOptionsForm::onTypeChanged, this));
}

ParagraphOptionsForm::~ParagraphOptionsForm()
{
    disconnectAll();
}

// The record is shared with the caller, which is how the result gets out. A null record is
// replaced by a fresh one that the caller does not hold, and a null scale by a default one.
ParagraphOptionsDialog::ParagraphOptionsDialog(wxWindow* parent, std::shared_ptr<TextEditScaleInfo> scale,
                                               std::shared_ptr<TextRunInfo> info)
    : ParagraphOptionsForm(parent, wxString::FromUTF8(loadResourceString(kParagraphOptionsTitle))), mInfo(std::move(info)),
      mScale(scale ? std::move(scale) : std::make_shared<TextEditScaleInfo>())
{
    if (!mInfo) {
        mInfo = std::make_shared<TextRunInfo>();
    }
    require(mBulletTypeCombo, "mBulletTypeCombo");
    // Set before load puts a value into the field; load and onOK clamp to the same limits.
    mNumberingStart->setRange(kFirstStart, kLastStart);
    load();
}

void ParagraphOptionsDialog::load()
{
    require(mJustifyRadio, "mJustifyRadio");
    require(mLeftJustifyRadio, "mLeftJustifyRadio");
    require(mRightJustifyRadio, "mRightJustifyRadio");
    require(mCenterJustifyRadio, "mCenterJustifyRadio");
    const TextRunInfo& r = *mInfo;
    // No visible radio is on while the value is mixed.
    mMixedAlignmentRadio->SetValue(true);
    mMixedSpacingRadio->SetValue(true);
    // Turning on the matching radio releases the hidden one. The codes are 0 left, 1 centre, 2
    // right and 3 justified; another number matches none, so the hidden radio stays on and onOK
    // leaves the alignment alone.
    if (r.alignment) {
        mLeftJustifyRadio->SetValue(*r.alignment == 0);
        mRightJustifyRadio->SetValue(*r.alignment == 2);
        mCenterJustifyRadio->SetValue(*r.alignment == 1);
        mJustifyRadio->SetValue(*r.alignment == 3);
    }
    if (r.lineSpacing) {
        mSingleSpacingRadio->SetValue(*r.lineSpacing == TextRunInfo::kSingle);
        mOneAndAHalfSpacingRadio->SetValue(*r.lineSpacing == TextRunInfo::kOneAndAHalf);
        mDoubleSpacingRadio->SetValue(*r.lineSpacing == TextRunInfo::kDouble);
        mUserLineHeightRadio->SetValue(*r.lineSpacing == TextRunInfo::kExact);
    }
    // Shown in display units. The value is read back just when the user height radio is on, so the
    // 0 shown for an unset height does not reach the record under another choice.
    mLineHeight->setValue(r.exactLineSpacing ? mScale->toDisplay(*r.exactLineSpacing) : 0.0);
    // A missing or out-of-range index selects nothing, which onOK sees as wxNOT_FOUND and skips.
    // This keeps SetSelection within the items the combo has.
    if (r.numbering && *r.numbering >= 0 && *r.numbering < kTypeCount) {
        mBulletTypeCombo->SetSelection(*r.numbering);
    }
    if (r.numberingStyle && *r.numberingStyle >= 0 && *r.numberingStyle < kNumberingStyleCount) {
        mNumberingStyleCombo->SetSelection(*r.numberingStyle);
    }
    if (r.numberingStart) {
        // A stored start of 0 shows as 1, and one of 40000 as 30000.
        mNumberingStart->setValue(std::clamp<long>(*r.numberingStart, kFirstStart, kLastStart));
    } else {
        mNumberingStart->setNoChange();
    }
    applyEnabling();
}

void ParagraphOptionsDialog::applyEnabling()
{
    mLineHeight->Enable(mUserLineHeightRadio->GetValue());
    const int type = mBulletTypeCombo->GetSelection();
    // With no type selected the index is wxNOT_FOUND, that is -1, so the style stays enabled and
    // can be set for paragraphs of mixed types.
    mNumberingStyleCombo->Enable(type != 0 && type != 1);
}

void ParagraphOptionsDialog::onLineSpacingChanged(wxCommandEvent& event)
{
    applyEnabling();
    event.Skip();
}

void ParagraphOptionsDialog::onTypeChanged(wxCommandEvent& event)
{
    applyEnabling();
    event.Skip();
}

void ParagraphOptionsDialog::onOK(wxCommandEvent&)
{
    TextRunInfo& r = *mInfo;
    // While the hidden radio is on, no branch matches and the field keeps what it had. The line
    // spacing chain below works the same way.
    if (mLeftJustifyRadio->GetValue()) {
        r.alignment = 0;
    } else if (mRightJustifyRadio->GetValue()) {
        r.alignment = 2;
    } else if (mCenterJustifyRadio->GetValue()) {
        r.alignment = 1;
    } else if (mJustifyRadio->GetValue()) {
        r.alignment = 3;
    }
    if (mSingleSpacingRadio->GetValue()) {
        r.lineSpacing = TextRunInfo::kSingle;
    } else if (mOneAndAHalfSpacingRadio->GetValue()) {
        r.lineSpacing = TextRunInfo::kOneAndAHalf;
    } else if (mDoubleSpacingRadio->GetValue()) {
        r.lineSpacing = TextRunInfo::kDouble;
    } else if (mUserLineHeightRadio->GetValue()) {
        // toControl is the counterpart of the toDisplay call in load, so the record receives the
        // height in the control's units.
        r.setExactLineSpacing(mScale->toControl(mLineHeight->getValue()));
    }
    if (mBulletTypeCombo->GetSelection() != wxNOT_FOUND) {
        r.numbering = mBulletTypeCombo->GetSelection();
    }
    // Goes by the selection and not by whether the combo is enabled: a style chosen earlier is
    // stored even if the type now disables it.
    if (mNumberingStyleCombo->GetSelection() != wxNOT_FOUND) {
        r.numberingStyle = mNumberingStyleCombo->GetSelection();
    }
    if (!mNumberingStart->isNoChange()) {
        // Clamping to 1 through 30000 first means the narrowing cast cannot change the number.
        r.numberingStart = uint16_t(std::clamp<long>(mNumberingStart->getValue(), kFirstStart, kLastStart));
    }
    // The caller must compare the result of ShowModal with kEndOK or kEndCancel, not with wxID_OK.
    EndModal(kEndOK);
}

void ParagraphOptionsDialog::onCancel(wxCommandEvent&)
{
    // The controls are written to the record in onOK alone, so cancelling needs no undo.
    EndModal(kEndCancel);
}

void ParagraphOptionsDialog::onHelp(wxCommandEvent&)
{
    // The qualified call without arguments picks the base dialog's own help overload rather than
    // the event handler.
    DialogBase::onHelp();
}
