#pragma once
// The "Delete Objects" tool window: the kinds of objects to delete (cabinets
// by their use, electrical objects, text, dimensions, roofs, images, terrain
// objects) and where (a room, this floor or every floor). It stays up while
// the Delete Objects mode lasts: OK deletes at once, and clicks in the plan
// use its choice until Done ends the mode.
#include <cstdint>

#include "dialogs/modalDialog.h"

class TovelView;
class coreWindow;

class deleteItemsDlg : public modalDialog {
public:
    static constexpr int16_t kTemplateId = 1217;
    // The check box of kind bit i is item kFirstKindBox + i.
    static constexpr int32_t kFirstKindBox = 100;
    static constexpr int32_t kKindCount = 18;
    // The scope radio buttons, 0 single room, 1 this floor, 2 every floor.
    static constexpr int32_t kFirstScopeRadio = 150;
    static constexpr int32_t kScopeGroup = 153;
    static constexpr int32_t kKindGroup = 154;
    static constexpr int32_t kCheckAll = 155;
    static constexpr int32_t kClearAll = 156;
    enum Scope : int32_t { kSingleRoom = 0, kThisFloor = 1, kAllFloors = 2 };

    deleteItemsDlg(TovelView* view, coreWindow* owner);
    ~deleteItemsDlg() override;

    // The dialog that is open, or null.
    static deleteItemsDlg* getOpen();
    // The scope and kinds a new dialog starts with (those of the last one).
    static int32_t getRememberedScope();
    static int32_t getRememberedMask();
    static void setRemembered(int32_t scope, int32_t mask);

    int32_t getScope() const { return mScope; }
    // The kept kinds without those whose box is not checked.
    int32_t getMask() const;
    void setScope(int32_t scope);
    // Deletes the chosen kinds on the view's floor (this floor) or on every
    // floor of its document, then takes an undo snapshot; a single room is
    // not deleted here.
    void deleteOn(TovelView* view);
    // Ends the Delete Objects mode (the mode before it comes back) and the
    // dialog with it.
    void close();
    // The application's table of tool windows owns the dialog and deletes
    // it once it is finished.
    void setOwnedByApplication() { mOwnedByApplication = true; }
    bool isFinished() const override { return mClosed || modalDialog::isFinished(); }

    std::string getPageTitle(int page) const override { return page == 0 ? "Delete Objects" : " "; }
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    void applyPage(int page) override;
    void cancelDialog(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;

private:
    int32_t mScope = 0;
    int32_t mMask = 0;
    bool mClosed = false;
    bool mOwnedByApplication = false;
};

// Opens the Delete Objects dialog for the view (modeless, owned by the
// application's table of tool windows); nothing when one is open.
void openDeleteItemsDialog(TovelView* view);
