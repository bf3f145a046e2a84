#pragma once
// The door dialog: one door, every door of a selection, or one of the plan's
// two default doors ("Exterior Door Defaults", "Interior Door Defaults").
// The pages edit a working copy of the first door; OK copies every value
// whose field does not show "No Change" onto each edited door, and Cancel
// leaves the doors as they were.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "dialogs/ObjectDisplayControl.h"
#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"

class TovelView;
class coreWindow;
class dlgPartLib;
class door;
class edit;

// Which casing side the Casing page edits: 0 the interior, 1 the exterior;
// kept from one door dialog to the next for the whole run.
extern uint8_t gCasingSide;

// The doors an edit works on: the doors among its selection entries in
// their order, or its one edited object when it is a door.
void collectEditedDoors(const edit& controller, std::vector<door*>& doors);

// The free stretch of the door's wall around it (model units) into start and
// end, and the widest the door may be there in length units: the span, or
// the door's own extent when the span is under six inches, at most the unit
// system's length limit (20736 imperial, 20000 metric).
int16_t maxDoorWidthInWall(const door* theDoor, double& start, double& end);

class doorDlg;

// A page of the door dialog.
class DoorPagePanel : public dialogPanel {
public:
    explicit DoorPagePanel(doorDlg& dialog);
    doorDlg& getDoorDialog() const { return mDialog; }

protected:
    // The entry of the field shows the default marker.
    bool fieldHasDefaultMarker(int32_t item) const;
    // Tells the user that the field takes no default (not when editing the
    // defaults).
    void reportNoDefault() const;
    doorDlg& mDialog;
};

// The General page: style, type, width, height, thickness, floor to bottom
// and how the door shows in 3D.
class DoorGeneralPanel : public DoorPagePanel {
public:
    static constexpr int kTemplate = 980;
    static constexpr int32_t kStyleItem = 101;
    static constexpr int32_t kTypeItem = 102;
    static constexpr int32_t kHeightItem = 104;
    static constexpr int32_t kWidthItem = 105;
    static constexpr int32_t kThicknessItem = 106;
    static constexpr int32_t kLibraryButton = 115;
    static constexpr int32_t kBottomItem = 202;
    static constexpr int32_t kDisplayGroup = 311;
    static constexpr int32_t kDrawClosedItem = 312;
    static constexpr int32_t kDrawOpenItem = 313;
    static constexpr int32_t kDisplayMixedItem = 314;
    static constexpr int32_t kCopyrightLabel = 200;
    static constexpr int32_t kCopyrightText = 201;

    explicit DoorGeneralPanel(doorDlg& dialog);
    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void apply() override;

    // The style and type lists: codes with their names.
    std::vector<std::pair<std::string, long>> styleEntries() const;
    std::vector<std::pair<std::string, long>> typeEntries() const;
    // The width field's largest value (length units).
    int32_t getWidthMaximum() const { return mWidthMaximum; }
    // Refits the width limit to the working copy's free span.
    void updateWidthLimit();
    // The 3D display options are usable for the working copy's kind.
    void enable3DDisplayOptions();

    PropertyControlStringComboBox mStyle;
    PropertyControlStringComboBox mType;
    PropertyControl<int> mWidth;
    PropertyControl<int> mHeight;
    PropertyControl<int> mThickness;
    PropertyControl<int> mBottom;
    PropertyControl<bool> mDrawClosed;

private:
    void onTypeChanged();
    void onStyleChanged();
    // Library...: a library leaf for the working copy.
    void onLibraryLeaf();
    void onWidthChanged();
    void onHeightChanged();
    void onThicknessChanged();
    void onBottomChanged();
    void onDisplayClicked();
    // -1 while the radio set shows "No Change".
    int32_t readDisplay() const;
    // A library leaf stretched to the new height (fine units).
    static void scaleSymbolToHeight(door& each, int32_t height);
    std::string mTitle;
    int32_t mWidthMaximum = 0;
    bool mDisplayMixed = false;
    // The style the list shows, kStyleShownMixed while "No Change".
    static constexpr long kStyleShownMixed = -1;
    long mShownStyle = kStyleShownMixed;
};

// The Frame & Lites page: the leaf's frame and its lites.
class DoorFrameLitesPanel : public DoorPagePanel {
public:
    static constexpr int kTemplate = 983;
    static constexpr int32_t kFrameWidthItem = 107;
    static constexpr int32_t kFrameBottomItem = 108;
    static constexpr int32_t kLitesAcrossItem = 120;
    static constexpr int32_t kLitesVerticalItem = 121;
    static constexpr int32_t kLiteTypeItem = 150;

    explicit DoorFrameLitesPanel(doorDlg& dialog);
    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void apply() override;
    // Lites only for a glass leaf, frame sizes for glass, panel and louvered
    // leaves; nothing while the door is locked.
    void enableLites();

    // The lite counts as stored in the lites word (count - 1 in three bits).
    static int32_t litesAcrossOf(uint32_t lites) { return int32_t((lites >> 5) & 7u) + 1; }
    static int32_t litesVerticalOf(uint32_t lites) { return int32_t((lites >> 2) & 7u) + 1; }
    static uint32_t withLites(uint32_t lites, int32_t across, int32_t vertical);

    PropertyControl<int> mFrameWidth;
    PropertyControl<int> mFrameBottom;
    PropertyControl<int> mLitesAcross;
    PropertyControl<int> mLitesVertical;
    PropertyControlStringComboBox mLiteType;

private:
    void onLitesChanged(int32_t item);
    std::string mTitle;
};

// The Casing page: the casing width and its suppression on the side the
// user chose.
class DoorCasingPanel : public DoorPagePanel {
public:
    static constexpr int kTemplate = 982;
    static constexpr int32_t kInteriorRadio = 604;
    static constexpr int32_t kExteriorRadio = 605;
    static constexpr int32_t kCasingLabel = 400;
    static constexpr int32_t kInteriorWidthItem = 402;
    static constexpr int32_t kExteriorWidthItem = 403;
    static constexpr int32_t kInteriorSuppressItem = 414;
    static constexpr int32_t kExteriorSuppressItem = 415;
    static constexpr uint32_t kNoInteriorCasing = 0x1000000;
    static constexpr uint32_t kNoExteriorCasing = 0x2000000;

    explicit DoorCasingPanel(doorDlg& dialog);
    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void apply() override;
    // Shows the fields of the current casing side.
    void showCasingSide();

    PropertyControl<int> mCasing[2];
    PropertyControl<bool> mSuppress[2];
    // The reveal option of the doors (opening flags 0x4000 and 0x8000), shown
    // by no field.
    PropertyControl<int> mReveal{kPlain, 0, 0xC000};

private:
    void enableCasingWidth();
    std::string mTitle;
};

// The Hardware page: the handles, locks and hinges and where they sit.
class DoorHardwarePanel : public DoorPagePanel {
public:
    static constexpr int kTemplate = 974;
    // The style choices of hardware parts 0 to 4 (symbol parts 2 to 6).
    static constexpr int32_t kFirstStyleItem = 210;
    static constexpr int32_t kFirstLibraryButton = 215;
    // The four positions: the handle in from the leaf's edge, the handle's,
    // the lock's height and the hinges in from top and bottom.
    static constexpr int32_t kFirstPositionItem = 220;

    explicit DoorHardwarePanel(doorDlg& dialog);
    int getTemplateId() const override { return kTemplate; }
    const std::string& getTitle() const override { return mTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void apply() override;
    // The style list of a hardware part: "Use Default" first outside the
    // defaults, then the built-in styles.
    std::vector<std::pair<std::string, long>> styleEntries(int part) const;
    // The limits of the positions follow the working copy's size.
    void updateHardwareLimits();
    // Usable only for a door with a leaf.
    void enableHardwareControls();

    PropertyControlStringComboBox mStyles[5];
    PropertyControl<int> mPositions[4] = {{kIntegerLength, 0, 32767},
                                          {kIntegerLength, 0, 32767},
                                          {kIntegerLength, 0, 32767},
                                          {kIntegerLength, 0, 32767}};

private:
    // Library...: the part's library symbol for the working copy.
    void takeLibraryPart(int part);
    std::string mTitle;
    bool mSharedHardware = true;
    // The style each list shows, kShownMixed while "No Change".
    static constexpr long kShownMixed = -1;
    long mShownStyles[5] = {kShownMixed, kShownMixed, kShownMixed, kShownMixed, kShownMixed};
};

// Beside the sheet a preview draws the working copy from the side the
// casing side names, and follows every change.
class doorDlg : public attributesDlg, public ObjectDisplayInterface {
public:
    // The shared pages: Materials and Manufacturer.
    static constexpr int32_t kPanelMask = 0x408;

    // defaults: the plan's default door is edited (with a single object).
    doorDlg(edit& controller, coreWindow* owner, bool defaults);
    ~doorDlg() override;

    int doModal() override;
    std::string getPageTitle(int title) const override;
    void applyPage(int page) override;
    void cancelDialog(int page) override;
    // A default marker in a General page length is refused before the
    // field reads its entry.
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void setCurrentPage(int page) override;

    // The preview: its caption and side from the casing side, then the
    // working copy drawn into it.
    void updateDisplay();
    void drawObjectPreview(int page) override;
    void onObjectPreviewSide(bool exterior) override;
    coreWindow* getObjectDisplayWindow() override { return getDisplayWindow(); }

    const std::vector<door*>& getDoors() const { return mDoors; }
    door* getWorkingDoor() const { return mTheDoor.get(); }
    edit& getController() const { return mController; }
    DoorGeneralPanel& getGeneralPanel() const { return *mGeneral; }
    DoorFrameLitesPanel& getFrameLitesPanel() const { return *mFrameLites; }
    DoorCasingPanel& getCasingPanel() const { return *mCasing; }
    DoorHardwarePanel& getHardwarePanel() const { return *mHardware; }
    // The title list entry, "" beyond it.
    std::string titleAt(size_t index) const;
    // Which default door the dialog edits (1 exterior, 2 interior), when
    // its wall's kind does not tell.
    void setDefaultsMode(int mode);
    // The casing side changed (0 interior, 1 exterior).
    void setCasingSide(int side);
    // A Library... button: the library browser, limited to the part's
    // category, gives the working copy the leaf (part 1) or the piece of
    // hardware (parts 2 to 6) of the library. True when one was taken; the
    // doors take it on OK, Cancel puts back what the working copy had.
    bool chooseLibraryPart(int part);

    // 0 a door of the plan, 1 the exterior default door, 2 the interior one.
    int defaultsMode = 0;
    bool editingDefaults() const { return defaultsMode != 0; }
    // A manufacturer fixed some edited door: its size, style and frame stay.
    bool lockedByManufacturer = false;
    bool interior = false;
    bool forcedInterior = false;

private:
    edit& mController;
    std::vector<door*> mDoors;
    std::unique_ptr<door> mTheDoor;
    std::vector<std::string> mTitles;
    std::shared_ptr<DoorGeneralPanel> mGeneral;
    std::shared_ptr<DoorCasingPanel> mCasing;
    std::shared_ptr<DoorFrameLitesPanel> mFrameLites;
    std::shared_ptr<DoorHardwarePanel> mHardware;
    bool mClosing = false;
    // Library choosers by symbol part, made when their button is first used.
    static constexpr int kLibraryPartCount = 7;
    std::unique_ptr<dlgPartLib> mPartChoosers[kLibraryPartCount];
    bool mPartsSettled = false;
    // OK gives the doors the library parts still chosen; otherwise the
    // working copy gets back its own.
    void settleLibraryParts(bool ok);
};

// The dialog of the edit's doors; true after OK.
bool openDoorDialog(edit& controller, coreWindow* owner);
// The plan's default door `index` (1 exterior, 2 interior) in the dialog,
// standing in a wall made for the dialog alone; on OK every door of its
// kind in the document takes the new defaults. True after OK; false without
// a plan.
bool editDoorDefaults(TovelView* view, coreWindow* owner, int index);
