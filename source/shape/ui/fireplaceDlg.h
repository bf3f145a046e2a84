#pragma once
// The fireplace dialog: a "General" page with the body's and the hearth's
// sizes and where the fireplace stands, and a "Firebox" page with the mouth's
// sizes and side, in front of the shared material and layer pages. It edits
// every selected fireplace, in a wall or standing free, at once: values the
// fireplaces do not share show "No Change" and stay as they are. Changes
// act on a working copy of the first fireplace, within the limits its other
// sizes set, until OK writes them into every fireplace; Cancel leaves them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/attributesDlg.h"
#include "dialogwidgets/PropertyControl.h"
#include "dialogwidgets/PropertyControlRadioSet.h"
#include "shape/FireplaceSettings.h"

class coreWindow;
class edit;
class firePlace;
class firePlaceC;
class firePlaceO;
class lobject;

class fireplaceDlg : public attributesDlg {
public:
    static constexpr int kGeneralPage = 0;
    static constexpr int kFireboxPage = 1;
    static constexpr int kGeneralTemplate = 1000;
    static constexpr int kFireboxTemplate = 1001;
    // "General".
    static constexpr int32_t kHeightItem = 100;
    static constexpr int32_t kWidthItem = 101;
    static constexpr int32_t kDepthItem = 102;
    static constexpr int32_t kHearthDepthItem = 103;
    static constexpr int32_t kHearthHeightItem = 104;
    static constexpr int32_t kFloorToBottomItem = 105;
    static constexpr int32_t kFollowTerrainItem = 118;
    // "Firebox".
    static constexpr int32_t kFireboxHeightItem = 106;
    static constexpr int32_t kFireboxWidthItem = 107;
    static constexpr int32_t kFireboxDepthItem = 108;
    static constexpr int32_t kDistanceItem = 109;
    static constexpr int32_t kLeftItem = 131;
    static constexpr int32_t kRightItem = 132;
    // The Firebox page's labels and group boxes.
    static constexpr int32_t kFireboxHeightLabel = 139;
    static constexpr int32_t kFireboxWidthLabel = 140;
    static constexpr int32_t kFireboxDepthLabel = 141;
    static constexpr int32_t kDistanceLabel = 142;
    static constexpr int32_t kSizeGroup = 145;
    static constexpr int32_t kSideGroup = 146;

    // The fireplaces among the controller's selection (or its one edited
    // object), in selection order.
    fireplaceDlg(edit& controller, coreWindow* owner);
    ~fireplaceDlg() override;

    // Whether a fireplace was found to edit.
    bool hasFireplaces() const { return !mObjects.empty(); }
    const FireplaceSettings& getSettings() const { return *mSettings; }
    // Whether the first fireplace, whose copy the dialog works on, stands
    // in a wall.
    bool editsInWall() const { return mFirstInWall; }

    // The page the next fireplace dialog opens on: the one shown last.
    static int getRememberedPage() { return sLastPage; }
    static void setRememberedPage(int page) { sLastPage = page; }

    int getLeadingPageCount() const override { return 2; }
    std::string getPageTitle(int title) const override;
    int getPageTemplateId(int page) const override;
    int getStartPage() const override;
    void setCurrentPage(int page) override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    void applyPage(int page) override;

private:
    void buildGeneralPage(wxWindow* pageWindow);
    void buildFireboxPage(wxWindow* pageWindow);
    // The length field of an item of either page; null for other items.
    PropertyControl<short>* lengthControl(int32_t itemId);
    // A committed entry of a length field: the working copy takes it within
    // its limits and the field shows what was taken.
    void takeLength(int32_t itemId);
    // The firebox's sizes and side are offered while the fireplaces have a
    // firebox.
    void enableFireboxItems();
    // OK: the values shown go into every fireplace, each fireplace's kind
    // follows, and the plan shows them.
    void applyToFireplaces();

    std::vector<lobject*> mObjects;
    std::vector<firePlace*> mParts;
    std::unique_ptr<FireplaceSettings> mSettings;
    bool mFirstInWall = false;
    bool mApplied = false;
    // Caption, "General", "Firebox".
    std::vector<std::string> mTitles;

    // Lengths in the dialog's integer length steps; the fireplace keeps
    // whole plan units.
    PropertyControl<short> mHeight;
    PropertyControl<short> mWidth;
    PropertyControl<short> mDepth;
    PropertyControl<short> mHearthDepth;
    PropertyControl<short> mHearthHeight;
    PropertyControl<long> mFloorToBottom;
    PropertyControl<short> mFireboxHeight;
    PropertyControl<short> mFireboxWidth;
    PropertyControl<short> mFireboxDepth;
    PropertyControl<short> mDistance;
    PropertyControlRadioSet mSide;

    static int sLastPage;
};

// Runs the dialog for the controller's fireplaces; true after OK.
bool openFireplaceDialog(edit& controller, coreWindow* owner);
