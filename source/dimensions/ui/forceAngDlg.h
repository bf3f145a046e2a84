#pragma once
// The rotate dialog of the angular dimensions: it shows the angle a
// dimension measures, takes a new one, and may ask whether one part (an
// edge, a corner) or the whole object turns.
#include <cstdint>
#include <string>

#include "dialogs/modalDialog.h"

class TovelView;
class edit;

class forceAngDlg : public modalDialog {
public:
    static constexpr int16_t kDialogId = 889;
    static constexpr int32_t kShownAngleItem = 102;
    static constexpr int32_t kAngleItem = 105;
    static constexpr int32_t kFirstChoiceItem = 106;
    static constexpr int32_t kSecondChoiceItem = 107;
    // Label pairs of the two choices.
    static constexpr int kFramingLabels = 0;
    static constexpr int kEdgeLabels = 1;
    static constexpr int kCornerLabels = 2;
    static constexpr int kStairLabels = 3;

    // The angle shown (degrees), the sense of the rotation (a negative sign
    // turns the change round), and the caller's choice (0 the part, 1 the
    // whole object) or null for a dialog without the choice.
    forceAngDlg(TovelView* view, edit* controller, int16_t* choice, int labelPair, double shownAngle,
                int16_t rotationSign);

    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    void cancelDialog(int page) override;
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    void onClicked(int32_t itemId, wxWindow* control) override;
    std::string getPageTitle(int page) const override { return page == 0 ? "Rotate" : " "; }
    bool ownerlessOK() const override { return true; }

    // The change of the angle the user asked for, in degrees, with the
    // rotation's sense; 0 until an angle was typed.
    double getChange() const { return mChange; }

private:
    // Reads the typed angle into the change; an unreadable text is reported
    // and counts as the shown angle.
    void readAngle();

    edit* mEdit;
    int16_t* mChoice;
    int mLabelPair;
    double mShownAngle;
    double mChange = 0.0;
    int16_t mSign;
    // The field's text as last read.
    std::string mReadText;
    std::string mFirstLabel;
    std::string mSecondLabel;
};

// Shows the rotate dialog for the view and the edit controller (both must
// be given: the failed checks "view != NULL" and "editObj != NULL" are
// reported otherwise, and nothing is shown); true after OK, with the change
// in degrees stored.
bool showRotateDialog(TovelView* view, edit* controller, int16_t* choice, int labelPair, double shownAngle,
                      int16_t rotationSign, double& change);
