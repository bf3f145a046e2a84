#pragma once
// The dialog that edits walls, railings and fences: one wall, several
// selected walls, or a defaults wall (one that lives in no plan list). Its
// own pages come first ("General", "Roof", and "Railing" or "Fence Style"
// where the wall has them), then the shared Layer and Materials pages.
//
// The dialog never changes a wall while it is open: the pages write into a
// working copy of the target wall whose line is a short straight stand-in,
// and OK writes what the pages show into the real walls. With several walls
// every control shows the merged value, and a control left in its
// "no change" (or indeterminate) state changes nothing.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "dialogwidgets/PropertyControl.h"
#include "wall/WallEditLine.h"

class Wall;
class dlgPartLib;
class edit;
class coreWindow;
class wxSizer;
class wxWindow;

// The values of a wall that the dialog compares between the selected walls
// and carries from the working copy to the real walls. Entries are 32-bit;
// a same flag per entry is cleared where the selected walls differ.
struct WallDialogValues {
    enum Entry : int {
        kInvisible = 0,
        kBeam,
        kNoLocate,
        kNoRoomDefinition,
        kAtticWall,
        kFoundationWall,
        kRailing,
        kMainType,
        kLowerPitch,
        kRoofLength,
        kUpperPitch,
        kUpperPitchStart,
        kRailingFlags,
        kRailingHeight,
        kLowerType,
        kNewelWidth,
        kNewelHeight,
        kRailValue,
        kBalusterWidth,
        kPony,
        kBalusterSpacing,
        kNewelSpacing,
        kArcOption,
        kCurved,
        kWallFlag400,
        kWallFlag2,
        kWallFlag4,
        kWallFlag8,
        kWallFlag16,
        kWallFlag2048,
        kWallOption12,
        kLowerTypeForSplit,
        kWallOption15,
        kWallOption16,
        kWallOption17,
        // The ten railing option bits 8, 16, 32, 64, 128, 512, 8192, 16384,
        // 2048 and 4096, in that order.
        kRailingOptionBits,
        kUsedEntries = kRailingOptionBits + 10
    };
    static constexpr int kEntryCount = 60;
    static constexpr std::array<uint32_t, 10> kRailingOptionMasks{8, 16, 32, 64, 128, 512, 8192, 16384, 2048, 4096};

    std::array<int32_t, kEntryCount> values{};

    int32_t operator[](int entry) const { return values[size_t(entry)]; }
    void readFrom(const Wall& wall);
    // Writes back the settings the dialog carries (flags, wall types,
    // railing values, arc option, option 12 and the lower type of a split);
    // pitches, thickness and the remaining entries stay the wall's.
    void applyTo(Wall& wall) const;
};

class wallDlg : public attributesDlg {
public:
    // The page numbers of the full page table; pages the wall does not have
    // are left out of the sheet.
    enum PageKind : int {
        kGeneralPage = 0,
        kRoofPage = 1,
        kFoundationPage = 2,
        kWallTypesPage = 3,
        kRailingPage = 4,
        kNewelsPage = 5,
        // The shared Layer and Materials pages follow from here on.
        kFirstSharedPage = 6,
        kNoPage = -1
    };

    // General page items.
    static constexpr int32_t kThicknessLabel = 100;
    static constexpr int32_t kThicknessItem = 101;
    static constexpr int32_t kInvisibleItem = 111;
    static constexpr int32_t kBeamItem = 112;
    static constexpr int32_t kNoLocateItem = 113;
    static constexpr int32_t kNoRoomDefItem = 114;
    static constexpr int32_t kOptionsGroup = 130;
    static constexpr int32_t kAngleItem = 174;
    static constexpr int32_t kLengthItem = 175;
    static constexpr int32_t kPreviewNote = 499;
    static constexpr int32_t kTypePreview = 500;
    static constexpr int32_t kWallTypeList = 533;
    static constexpr int32_t kWallTypeLabel = 707;
    static constexpr int32_t kDefineButton = 804;
    // Roof page items.
    static constexpr int32_t kLowerPitchItem = 201;
    static constexpr int32_t kUpperPitchItem = 203;
    static constexpr int32_t kUpperStartItem = 204;
    static constexpr int32_t kBaselineItem = 205;
    static constexpr int32_t kFullGableItem = 231;
    static constexpr int32_t kHighShedItem = 232;
    static constexpr int32_t kKneeWallItem = 233;
    static constexpr int32_t kExtendSlopeItem = 234;
    static constexpr int32_t kUpperItem = 239;
    static constexpr int32_t kLowerUnitLabel = 291;
    static constexpr int32_t kUpperUnitLabel = 293;
    static constexpr int32_t kStartLabel = 294;
    static constexpr int32_t kHeightLabel = 295;
    static constexpr int32_t kBaselineLabel = 296;
    // Railing and Fence Style page items.
    static constexpr int32_t kRailingTypeGroup = 90;
    static constexpr int32_t kBalustersItem = 401;
    static constexpr int32_t kSolidItem = 402;
    static constexpr int32_t kOpenItem = 403;
    static constexpr int32_t kMiddleRailItem = 404;
    static constexpr int32_t kNoRailItem = 405;
    static constexpr int32_t kPanelsItem = 406;
    static constexpr int32_t kRailingOptionsGroup = 300;
    static constexpr int32_t kLargePostsItem = 410;
    static constexpr int32_t kPostToRailItem = 411;
    static constexpr int32_t kPostToBeamItem = 412;
    static constexpr int32_t kPostToCeilingItem = 413;
    static constexpr int32_t kExteriorMaterialsItem = 414;
    static constexpr int32_t kRaiseShoeItem = 415;
    static constexpr int32_t kNoShoeItem = 416;
    static constexpr int32_t kRailingHeightItem = 430;
    static constexpr int32_t kPanelPreviewItem = 433;
    static constexpr int32_t kBalusterSpacingItem = 434;
    static constexpr int32_t kNewelSpacingItem = 435;
    static constexpr int32_t kNewelHeightItem = 437;
    static constexpr int32_t kBalusterSpacingLabel = 450;
    static constexpr int32_t kNewelSpacingLabel = 451;
    static constexpr int32_t kBalusterOnCenterLabel = 453;
    static constexpr int32_t kSectionNote = 454;
    static constexpr int32_t kNewelHeightLabel = 456;
    static constexpr int32_t kRailingHeightLabel = 457;
    static constexpr int32_t kPanelLibraryItem = 462;
    static constexpr int32_t kNewelOnCenterLabel = 463;
    static constexpr int32_t kRailingPreview = 470;
    // The dialog's captions, page titles and its "no change", by entry of
    // their list in the string table ("" beyond it).
    static const std::string& dialogText(int entry);
    // The entry of the text a roof value that differs between the selected
    // walls shows.
    static constexpr int kNoChangeEntry = 8;

    // The walls of the controller's selection (the controller's object alone
    // when nothing is selected); objects of other kinds are left out.
    wallDlg(edit& controller, coreWindow* owner);
    ~wallDlg() override;

    // Runs the sheet, then brings the plan's rooms and the walls' neighbours
    // up to date after OK. 0 (nothing shown) without a document plan.
    int doModal() override;

    int getLeadingPageCount() const override { return static_cast<int>(mOwnPages.size()); }
    std::string getPageTitle(int title) const override;
    int getPageTemplateId(int page) const override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void applyPage(int page) override;
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    void onClicked(int32_t itemId, wxWindow* control) override;
    bool showsObjectPreview() const override { return true; }
    // The General page draws the preview of the working wall's type.
    void onPaint(drawingContext& context, int page) override;
    // The 3D preview of the working railing, on the Railing and Fence Style
    // pages and on the Materials page.
    void drawRailingPreview(drawingContext& context, int page);
    // A page changed what the preview shows: it is drawn again.
    void drawObjectPreview(int page) override;
    // The frame the page draws the railing preview into; null on pages
    // without one.
    wxWindow* railingPreviewFrame(int page) const;
    // The shared Materials page edits the working wall.
    lobject* getMaterialObject() override;
    // After the display style changed: the shared pages, then the General
    // page's thickness, length and angle, are shown again in the new style.
    void onStyleButton() override;

    // The kind of a sheet page (kNoPage for the shared pages).
    int pageKind(int page) const;
    // The sheet page of a kind, -1 when the wall does not have it.
    int pageOf(int kind) const;

    Wall* getTargetWall() const { return mTarget; }
    Wall* getWorkingWall() const { return mWorking.get(); }
    const std::vector<Wall*>& getSelectedWalls() const { return mSelected; }
    bool isSeveralWalls() const { return mSelected.size() > 1; }
    // Whether the entry was the same in every selected wall.
    bool isSame(int entry) const { return mSame[size_t(entry)]; }
    const WallDialogValues& getStartValues() const { return mStart; }
    // Set while applying: the document's rooms, or the plan's rooms, must be
    // made again after OK.
    bool roomsChanged() const { return mRoomsChanged; }
    bool rebuildPlanRooms() const { return mRebuildPlanRooms; }

    PropertyControl<double> mThickness;
    PropertyControl<double> mLength;
    PropertyControl<double> mAngle;
    PropertyControl<bool> mInvisible;
    PropertyControl<bool> mBeam;
    PropertyControl<bool> mNoLocate;
    PropertyControl<bool> mNoRoomDef;
    // The roof option boxes 231..234 and "Upper".
    PropertyControl<bool> mFullGable{kPlain, false, true};
    PropertyControl<bool> mHighShed{kPlain, false, true};
    PropertyControl<bool> mKneeWall{kPlain, false, true};
    PropertyControl<bool> mExtendSlope{kPlain, false, true};
    PropertyControl<bool> mUpper{kPlain, false, true};
    // The four option boxes with their ids and wall flag bits, in order.
    struct RoofOption {
        PropertyControl<bool>* box;
        int32_t itemId;
        uint32_t bit;
        int entry;
    };
    std::array<RoofOption, 4> roofOptions();

    // The roof values of the unit system: the pitch limits and default
    // pitch in the stored encoding, the default roof length, and the lowest
    // start height of an upper pitch (stored length units).
    int16_t minimumPitch() const;
    int16_t maximumPitch() const;
    int16_t defaultLowerPitch() const;
    int32_t defaultRoofLength() const;
    int32_t minimumStartHeight() const { return mMinimumStart; }
    // The rise per unit run of a stored pitch.
    static double pitchSlope(int16_t pitch);
    bool isLowerPitchDefault() const { return mLowerPitchDefault; }

    // The railing sizes (stored length units) and option boxes.
    PropertyControl<long> mRailingHeight{kIntegerLength, 32, 3200};
    PropertyControl<long> mNewelHeight{kIntegerLength, 0, 4080};
    PropertyControl<long> mBalusterSpacing{kIntegerLength, 16, 768};
    PropertyControl<long> mNewelSpacing{kIntegerLength, 16, 28800};
    PropertyControl<bool> mLargePosts{kPlain, false, true};
    PropertyControl<bool> mPostToRail{kPlain, false, true};
    PropertyControl<bool> mPostToBeam{kPlain, false, true};
    PropertyControl<bool> mPostToCeiling{kPlain, false, true};
    PropertyControl<bool> mExteriorMaterials{kPlain, false, true};
    PropertyControl<bool> mRaiseShoe{kPlain, false, true};
    PropertyControl<bool> mNoShoe{kPlain, false, true};
    // Whether the posts are drawn large (1.5 times the wall's thickness).
    bool hasLargePosts() const { return mLargePost; }
    bool postOptionsDiffer() const { return mPostOptionsDiffer; }
    dlgPartLib* getPanelChooser() const { return mPanelChooser.get(); }

    void cancelDialog(int page) override;
    // Remembers the page brought to the front, program-wide; the next wall
    // dialog opens on it when its wall has that page.
    void setCurrentPage(int page) override;
    int getStartPage() const override;
    // The remembered page, by its number in the full page table.
    static int getLastActivePage();
    static void setLastActivePage(int tablePage);
    // A sheet page's number in the full page table, and back (-1 when the
    // wall does not have it).
    int tablePageOf(int page) const;
    int sheetPageOf(int tablePage) const;

private:
    void collectSelectedWalls();
    void sortSelectionByLength();
    void makeWorkingWall();
    void choosePages();
    std::string caption() const;

    void buildGeneralPage(wxWindow* page);
    void initGeneralPage();
    void applyGeneralPage();
    void applyToSelection(int page);
    void applyRoofToSelection();

    void buildRoofPage(wxWindow* page);
    void initRoofPage();
    void applyRoofPage();
    void roofItemCommitted(int32_t itemId);
    void roofItemClicked(int32_t itemId);
    void computeMinimumStartHeight();
    // The text a stored pitch is shown as; the default mark when asked.
    std::string pitchText(int16_t pitch, bool withDefaultMark) const;
    // Reads a pitch field: clamped to the limits (a value above them is
    // reported), the field shown again; nothing for an empty field.
    std::optional<int16_t> readPitch(int32_t itemId);
    // Reads how pitches are shown: as angles or in the unit system's form.
    void readPitchDisplay();
    // A pitch typed as an angle, clamped and stored; none for an unreadable text.
    std::optional<int16_t> readPitchDegrees(int32_t itemId, const std::string& text);
    bool showsNoChange(int32_t itemId);
    void showBaselineDistance();
    void buildRailingPage(wxWindow* page, bool fence);
    // The Materials page's preview frame and its note, placed beside the
    // page's own items.
    void addMaterialsPreview(int page, wxWindow* pageWindow);
    void placeMaterialsPreview(int page);
    void initRailingPage();
    void applyRailingPage();
    void applyRailingToSelection();
    void railingItemClicked(int32_t itemId);
    // A size field lost the focus: an empty one shows the working wall's
    // value again (before the field reads it).
    void railingFieldLeaving(int32_t itemId);
    void railingItemCommitted(int32_t itemId);
    void applyRailingEnabling();
    // The railing page's item, null where the page (railing or fence) has
    // none.
    wxWindow* railingItem(int32_t itemId) const;
    struct RailingOption {
        PropertyControl<bool>* box;
        int32_t itemId;
        uint32_t bit;
    };
    std::array<RailingOption, 6> railingOptions();
    struct RailingSize {
        PropertyControl<long>* field;
        int32_t itemId;
        int entry;
    };
    std::array<RailingSize, 4> railingSizes();
    int32_t railingSizeOf(const Wall& wall, int32_t itemId) const;
    void setRailingSize(Wall& wall, int32_t itemId, int32_t value) const;
    void applyWallTypes(Wall& wall);
    void applyEditLine(Wall& wall);
    // The edit line of a wall after the length (or the angle) was typed: the
    // start stays.
    void editLineFromFields(bool fromLength);
    // A flag of a wall that changed the rooms it bounds.
    void noteRoomsChange(Wall& wall);

    edit& mController;
    Wall* mTarget = nullptr;
    std::unique_ptr<Wall> mWorking;
    std::vector<Wall*> mSelected;
    std::vector<int> mOwnPages;
    std::map<Wall*, WallEditLine> mEditLines;
    std::map<Wall*, double> mStartThickness;
    WallDialogValues mStart;
    std::array<bool, WallDialogValues::kEntryCount> mSame{};
    // The wall type choices: entry 0 stands for no wall type and carries
    // the working wall's own thickness; entry i is the document's type i.
    std::vector<std::pair<std::string, double>> mWallTypes;
    bool mWasPonyWall = false;
    bool mOptionalValue = false;
    bool mRoomsChanged = false;
    bool mRebuildPlanRooms = false;
    bool mGeneralShown = false;
    int16_t mStartLowerType = 0;
    bool mRoofShown = false;
    bool mLowerPitchDefault = false;
    int32_t mMinimumStart = 0;
    // Pitches are shown as angles (the plan's display option 34), in the
    // angle style of the program's angle precision.
    bool mPitchInDegrees = false;
    int mAnglePrecision = 1;
    bool mWriting = false;
    bool mRailingShown = false;
    bool mLargePost = false;
    bool mPostOptionsDiffer = false;
    std::unique_ptr<dlgPartLib> mPanelChooser;
};

// The dialog of the walls of the controller's selection, run modally over
// the owner; refused (0) while another dialog is up. A wall without a plan
// is the view's plan's for the time the dialog runs.
int32_t runWallDialog(Wall& wall, edit& controller, coreWindow* owner);
