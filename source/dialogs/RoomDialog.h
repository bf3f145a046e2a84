#pragma once
// The room dialog: the room's type and name, the heights that
// place its floor and ceiling between the floors below and above, whether a
// ceiling and a roof stand over it, its deck values, and the shared Fill
// Style and Materials pages. The own pages edit the first selected room (and
// the rooms above and below it where heights are shared); Cancel puts the
// room back as it was when the dialog opened.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "dialogs/dialogPanel.h"
#include "dialogs/RoomSection.h"
#include "foundation/Location2.h"

class DeckPanel;
class plan;
class room;
class roomParam;

// The room types list 120 offers, in its order.
const std::vector<int32_t>& roomDialogTypeCodes();

class RoomDialog;

// The General page: type, name, the heights A to H and their "Default"
// boxes.
class RoomGeneralPanel : public dialogPanel {
public:
    static constexpr int kTemplate = 990;
    static constexpr int32_t kTypeItem = 120;
    static constexpr int32_t kNameItem = 123;
    static constexpr int32_t kUseTypeItem = 124;
    static constexpr int32_t kSectionItem = 170;
    static constexpr int32_t kStemLabel = 171;

    explicit RoomGeneralPanel(RoomDialog& dialog);
    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void itemClicked(int32_t itemId, wxWindow* control) override;
    void apply() override;
    // Shows the dialog's heights, flags and name again.
    void showValues();

private:
    RoomDialog& mDialog;
};

// The Structure page: roof over, ceiling over and the soffit surface.
class RoomStructurePanel : public dialogPanel {
public:
    static constexpr int kTemplate = 992;
    static constexpr int32_t kCeilingOverItem = 131;
    static constexpr int32_t kRoofOverItem = 132;
    static constexpr int32_t kSoffitItem = 137;

    explicit RoomStructurePanel(RoomDialog& dialog);
    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void itemClicked(int32_t itemId, wxWindow* control) override;
    void apply() override;
    // Shows the dialog's structure state again.
    void refresh();

private:
    RoomDialog& mDialog;
};

class RoomDialog : public attributesDlg {
public:
    // The heights of the General page, by their letters.
    enum Height { kA, kB, kC, kD, kE, kF, kG, kH, kHeightCount };
    // The edit and "Default" box of each height (G and H have no box).
    static int32_t heightItem(Height which);
    static int32_t defaultItem(Height which);
    // Warnings of the Structure page and of the ceiling refit.
    static constexpr int32_t kCeilingOverFoundationFloorMessage = 272015426;
    static constexpr int32_t kCeilingFloorMismatchMessage = 272015427;
    static constexpr int32_t kCeilingNeededMessage = 272015422;
    static constexpr int32_t kCeilingRaisedMessage = 272003812;

    RoomDialog(room& edited, std::vector<lobject*> objects, TovelView* view, coreWindow* owner,
               const Location2& location);
    ~RoomDialog() override;

    int doModal() override;
    std::string getPageTitle(int title) const override;
    void setCurrentPage(int page) override;
    void applyPage(int page) override;
    lobject* getMaterialObject() override;

    room& getRoom() const { return mRoom; }
    room* getRoomAbove() const { return mRoomAbove; }
    room* getRoomBelow() const { return mRoomBelow; }
    bool hasOwnPages() const { return mGeneral != nullptr; }
    DeckPanel& getDeckPanel() const { return *mDeck; }
    RoomGeneralPanel* getGeneralPanel() const { return mGeneral.get(); }
    RoomStructurePanel* getStructurePanel() const { return mStructure.get(); }
    bool isFoundationRoom() const { return mIsFoundationRoom; }
    bool isAboveFoundation() const { return mRoomBelow != nullptr && mBelowIsFoundation; }

    // --- The General page's values -------------------------------------------
    int32_t getHeight(Height which) const { return mHeights[which]; }
    bool isHeightDefault(Height which) const { return mDefaults[which]; }
    // The user entered a value (the edit lost the focus): the height's rule
    // runs against the value it had before.
    void enterHeight(Height which, int32_t value);
    // The user set a "Default" box: the height takes its default and its
    // rule runs; clearing a box changes nothing else.
    void setHeightDefault(Height which, bool on);
    int32_t heightDefault(Height which) const;
    bool isSlabOmitted() const { return mSlabOmitted; }
    // What the section drawing shows of the room now.
    RoomSectionValues sectionValues() const;
    // A foundation room (or the room over one) lower than six feet keeps no
    // slab, and its slab thickness cannot be edited.
    void updateSlabState();

    int32_t getChosenType() const;
    // The user chose a room type in list 120.
    void chooseRoomType(int32_t type);
    std::string mName;
    bool mUseTypeName = true;

    // --- The Structure page's state ------------------------------------------
    bool mCeilingOver = true;
    bool mRoofOver = true;
    bool mSoffitSurface = false;
    bool mFloorUnder = true;
    bool mSlabFoundation = false;
    bool mFloorFromFoundation = false;
    void setCeilingOver(bool on);
    void setRoofOver(bool on);
    // 0 no deck platform under the room, 1 a deck platform over the room
    // (the room needs a ceiling), 2 one below it.
    int32_t platformKindAtRoom() const;

private:
    void saveRoomState();
    void restoreRoomState();
    void gatherHeights();
    void stemWallConstraint();
    void applyGeneral();
    void applyStructure();
    // The ceiling of the room fitted to the rooms above after OK.
    void refitCeilings();
    int32_t floorBase(const plan* floor) const;
    void showPages();

    room& mRoom;
    Location2 mLocation;
    plan* mPlan = nullptr;
    int16_t mFloorIndex = 0;
    plan* mFloorAbove = nullptr;
    plan* mFloorBelow = nullptr;
    room* mRoomAbove = nullptr;
    room* mRoomBelow = nullptr;
    bool mBelowIsFoundation = false;
    bool mIsFoundationRoom = false;
    bool mCeilingWarned = false;
    bool mSlabOmitted = false;
    std::array<int32_t, kHeightCount> mHeights{};
    std::array<bool, kHeightCount> mDefaults{};
    // The plan's base elevation and the defaults the heights fall back to.
    int32_t mBase = 0;
    int32_t mDefaultCeiling = 0;
    int32_t mDefaultStemWall = 0;
    int32_t mDefaultE = 0;
    int32_t mDefaultFloorBelowCeiling = 0;
    int32_t mDefaultLowered = 0;
    int32_t mDefaultSlab = 0;

    // What Cancel puts back.
    bool mStateSaved = false;
    int32_t mSavedRoomType = 0;
    std::unique_ptr<roomParam> mSavedRoomParam;
    std::vector<int16_t> mSavedMaterials;
    std::string mSavedName;
    bool mSavedUseTypeName = true;

    std::vector<std::string> mTitles;
    std::shared_ptr<RoomGeneralPanel> mGeneral;
    std::shared_ptr<RoomStructurePanel> mStructure;
    std::shared_ptr<DeckPanel> mDeck;
};

// Opens the dialog on the room (and the other rooms of the selection) and
// answers its result.
int openRoomDialog(room& edited, std::vector<lobject*> objects, TovelView* view, coreWindow* owner,
                   const Location2& location);
