#pragma once
// The dialogs of box-shaped objects.
//
// BoxDialogBase puts a "General" page in front of the shared pages of the
// object dialog: the centre, the angle of the axis, the length and the width
// of every selected box at once. Fields where the boxes differ show
// "No Change" and are left alone on OK, so a mixed selection changes only
// what the user typed; each box keeps its own centre.
//
// MetaFileBoxDlg is the dialog of metafile boxes: besides the box fields it
// shows width / length, can keep the picture's aspect ratio while the length
// or the width is typed, and restores the picture's own ratio on request.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "dialogwidgets/PropertyControl.h"

class BoxInterface;
class MetaFileBox;
class coreWindow;
class edit;
class wxSizer;
class wxWindow;

class BoxDialogBase : public attributesDlg {
public:
    // The selection of the edit controller; the boxes among its objects are
    // edited on the box page.
    BoxDialogBase(edit& controller, coreWindow* owner, int32_t panelMask);
    ~BoxDialogBase() override;

    static constexpr int32_t kCenterXItem = 105;
    static constexpr int32_t kCenterYItem = 106;
    static constexpr int32_t kAngleItem = 107;
    static constexpr int32_t kLengthItem = 111;
    static constexpr int32_t kWidthItem = 112;
    // The box page comes first; the shared pages follow it.
    static constexpr int kBoxPage = 0;

    const std::vector<BoxInterface*>& getBoxes() const { return mBoxes; }

    // Every box dialog opens on the page any of them showed last.
    int getStartPage() const override;
    void setCurrentPage(int page) override;
    static int getLastPage() { return sLastPage; }
    static void setLastPage(int page) { sLastPage = static_cast<int16_t>(page); }

    int getLeadingPageCount() const override { return 1; }
    std::string getPageTitle(int title) const override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void applyPage(int page) override;
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    void onValueChanged(int32_t itemId, wxWindow* control) override;
    void onClicked(int32_t itemId, wxWindow* control) override;
    // After a change of the display units: the five fields show their values
    // again, then the shared pages theirs.
    void onStyleButton() override;
    // The angle the angle field is measured from.
    virtual double getReferenceAngle() const { return 0.0; }

protected:
    // Binds the box fields to the page's items and merges every box's values.
    void fillBoxPage();
    // Writes the fields not at "No Change" into every box.
    void applyBoxPage();
    // A field of the box page gave its value (it lost the focus) or a button
    // of the page was pressed.
    virtual void boxItemCommitted(int32_t) {}
    virtual void boxItemClicked(int32_t) {}
    // Adds the page's own items after the box fields.
    virtual void buildExtraItems(wxWindow*, wxSizer*) {}
    virtual void initExtraItems() {}
    // Shows a value the dialog computed in a box field.
    void showValue(PropertyControl<double>& field, int32_t itemId, double value);
    // The field's value: the exact value the dialog last wrote while the
    // field still shows it, else what its text reads.
    double fieldValue(PropertyControl<double>& field, int32_t itemId);

    static constexpr double kLowest = std::numeric_limits<double>::lowest();
    static constexpr double kLargest = std::numeric_limits<double>::max();

public:
    PropertyControl<double> mCenterX{kLength, kLowest, kLargest};
    PropertyControl<double> mCenterY{kLength, kLowest, kLargest};
    PropertyControl<double> mAngle{kAngle, kLowest, kLargest};
    PropertyControl<double> mBoxLength{kLength, 0.0, kLargest};
    PropertyControl<double> mBoxWidth{kLength, 0.0, kLargest};

protected:
    std::vector<BoxInterface*> mBoxes;

private:
    // What the five fields show now, with the exact values behind it.
    void rememberShown();
    // The field typed into since it last gave its value gives it now.
    void commitPendingItem();

    std::map<int32_t, std::pair<std::string, double>> mShown;
    // The field typed into since it last gave its value (0: none).
    int32_t mPendingItem = 0;
    // The dialog writes a field: its change is no typing.
    bool mWriting = false;
    static int16_t sLastPage;
};

class MetaFileBoxDlg : public BoxDialogBase {
public:
    MetaFileBoxDlg(edit& controller, coreWindow* owner);
    ~MetaFileBoxDlg() override;

    static constexpr int32_t kAspectItem = 9331;
    static constexpr int32_t kRestoreAspectItem = 9332;
    static constexpr int32_t kKeepAspectItem = 9333;

    std::string getPageTitle(int title) const override;
    int getPageTemplateId(int page) const override;

    // width / length from the two fields, or "No Change" when either is.
    void updateAspect();
    // The other field follows the one typed (the width when fromWidth) by the
    // first box's picture ratio; nothing while either field is at
    // "No Change".
    void keepAspect(bool fromWidth);
    // The width field takes the first box's picture ratio on its length.
    void restoreAspect();

    PropertyControl<double> mAspect{kPlain, kLowest, kLargest};
    PropertyControl<bool> mKeepAspect{kPlain, false, true};

protected:
    void boxItemCommitted(int32_t itemId) override;
    void boxItemClicked(int32_t itemId) override;
    void buildExtraItems(wxWindow* page, wxSizer* column) override;
    void initExtraItems() override;

private:
    // The first box as a metafile box; the failed check "mfb" when it is none.
    const MetaFileBox* firstPicture() const;
    // The aspect follows the typed field, or is shown again.
    void followField(bool fromWidth);
};
