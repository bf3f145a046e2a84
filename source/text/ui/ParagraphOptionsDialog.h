#pragma once
// The "Paragraph Options" of rich text: alignment, line spacing, and
// bullets or numbering. It opens on a run format and, on OK, writes the
// choices into that format; what a mixed selection leaves open stays.
#include <memory>

#include "dialogs/DialogBase.h"

#include "text/TextEditScaleInfo.h"
#include "text/TextRunInfo.h"
#include "text/ui/EventSlottable.h"
#include "text/ui/TextCtrl.h"

class wxComboBox;
class wxRadioButton;

class ParagraphOptionsForm : public DialogBase, public EventSlottable {
public:
    static constexpr int kWindowId = 15031;

    ParagraphOptionsForm(wxWindow* parent, const wxString& title);
    ~ParagraphOptionsForm() override;

protected:
    virtual void onLineSpacingChanged(wxCommandEvent& event) { event.Skip(); }
    virtual void onTypeChanged(wxCommandEvent& event) { event.Skip(); }
    virtual void onOK(wxCommandEvent& event) { event.Skip(); }
    virtual void onCancel(wxCommandEvent& event) { event.Skip(); }
    using DialogBase::onHelp;
    virtual void onHelp(wxCommandEvent& event) { event.Skip(); }

public:
    wxRadioButton* mLeftJustifyRadio = nullptr;
    wxRadioButton* mCenterJustifyRadio = nullptr;
    wxRadioButton* mRightJustifyRadio = nullptr;
    wxRadioButton* mJustifyRadio = nullptr;
    // Hidden members of each group, on while the value is mixed: the
    // toolkit keeps one radio of a group on.
    wxRadioButton* mMixedAlignmentRadio = nullptr;
    wxRadioButton* mMixedSpacingRadio = nullptr;
    wxRadioButton* mSingleSpacingRadio = nullptr;
    wxRadioButton* mOneAndAHalfSpacingRadio = nullptr;
    wxRadioButton* mDoubleSpacingRadio = nullptr;
    wxRadioButton* mUserLineHeightRadio = nullptr;
    TextCtrl<double>* mLineHeight = nullptr;
    wxComboBox* mBulletTypeCombo = nullptr;
    wxComboBox* mNumberingStyleCombo = nullptr;
    TextCtrlInt* mNumberingStart = nullptr;
    wxButton* mOkButton = nullptr;
    wxButton* mCancelButton = nullptr;
    wxButton* mHelpButton = nullptr;
};

class ParagraphOptionsDialog : public ParagraphOptionsForm {
public:
    static constexpr int kEndOK = 5100;
    static constexpr int kEndCancel = 5101;

    ParagraphOptionsDialog(wxWindow* parent, std::shared_ptr<TextEditScaleInfo> scale,
                           std::shared_ptr<TextRunInfo> info);

    // The line height field follows User Specified Line Height; the style
    // follows a numbering type.
    void applyEnabling();

protected:
    void onLineSpacingChanged(wxCommandEvent& event) override;
    void onTypeChanged(wxCommandEvent& event) override;
    void onOK(wxCommandEvent& event) override;
    void onCancel(wxCommandEvent& event) override;
    using ParagraphOptionsForm::onHelp;
    void onHelp(wxCommandEvent& event) override;

private:
    void load();

    std::shared_ptr<TextRunInfo> mInfo;
    std::shared_ptr<TextEditScaleInfo> mScale;
};
