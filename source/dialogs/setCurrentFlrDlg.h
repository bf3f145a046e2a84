#pragma once
// The "Change Floor/Reference" dialog: the floor a plan view shows and the
// reference floor drawn behind it, each chosen from a list of the document's
// floors.
#include <cstdint>
#include <vector>

#include "dialogs/modalDialog.h"

class Document;
class TovelView;
class coreWindow;

class setCurrentFlrDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1330;
    static constexpr int32_t kCurrentList = 100;
    static constexpr int32_t kReferenceList = 101;

    setCurrentFlrDlg(TovelView* view, coreWindow* owner);

    std::string getPageTitle(int page) const override;
    void initDialog(long param) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void applyPage(int page) override;

    int32_t getSelectedFloor() const { return mSelectedFloor; }
    // The reference floor OK would set.
    int32_t referenceFloorToUse() const;

protected:
    void buildPage(int page, wxWindow* pageWindow) override;

private:
    bool hasFloor(int32_t floor) const;
    // Fills the list with the floors that have a plan, but the one left out,
    // and selects the floor; the list's entries are floor numbers.
    void fillList(int32_t itemId, int32_t leftOut, int32_t selected);
    int32_t floorOfSelection(int32_t itemId) const;

    Document* mDoc = nullptr;
    int32_t mOpenedFloor = -1;
    int32_t mSelectedFloor = -1;
    int32_t mViewReference = -1;
    int32_t mPickedReference = -1;
    bool mReferencePicked = false;
    std::vector<int32_t> mCurrentFloors;
    std::vector<int32_t> mReferenceFloors;
};

// Runs the dialog for the view over its window, modally; true after OK.
// Nothing happens without a view. With a dialog runner installed the runner
// answers in the dialog's place.
bool showFloorSelectionDialog(TovelView* view);
