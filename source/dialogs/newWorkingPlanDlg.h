#pragma once
// The "New Floor" dialog: whether a new floor's plan is derived from the
// neighbouring floor's plan or made blank, and whether the highest floor's
// roof moves up with it.
#include <cstdint>
#include <string>

#include "dialogs/FloorDialogs.h"
#include "dialogs/modalDialog.h"

// Items of the dialog.
namespace new_floor_dialog {
constexpr int32_t kDeriveButton = 111;
constexpr int32_t kBlankButton = 112;
constexpr int32_t kMoveRoofBox = 114;
} // namespace new_floor_dialog

class newWorkingPlanDlg : public modalDialog {
public:
    // The new floor's number (0 the foundation) and the caller's reference
    // floor; insert when the floor goes between existing floors.
    newWorkingPlanDlg(TovelView* view, coreWindow* owner, int32_t newFloor, int32_t referenceFloor, bool insert);

    std::string getPageTitle(int page) const override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    int32_t getInitialFocus(int32_t itemId) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void cancelDialog(int page) override;
    bool ownerlessOK() const override { return true; }

    // 0 cancelled, kNewFloorFromBelow or kNewFloorBlank.
    int32_t getResult() const { return mResult; }
    bool getMoveRoof() const { return mMoveRoof; }
    // The floor the new plan would be derived from.
    int32_t getSourceFloor() const { return mSourceFloor; }

private:
    // The nearest floor with a plan, looking up from below the second floor
    // and down from it and above.
    int32_t findSourceFloor() const;
    // The floor's name: its label, with " Floor" unless it is the
    // foundation or the attic.
    std::string floorName(int32_t floor, bool checkAttic) const;
    bool roofMayMove() const;

    int32_t mNewFloor;
    int32_t mReferenceFloor;
    bool mInsert;
    int32_t mSourceFloor = -1;
    int32_t mResult = kNewFloorFromBelow;
    bool mMoveRoof = true;
    bool mRoofLocked = false;
};
