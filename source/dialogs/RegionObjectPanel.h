#pragma once
// The dialog page of region distributions (garden beds, distribution
// regions): which object fills the region, how far apart its copies stand,
// on which grid, turned how, and from where the grid starts. Several
// distributions are edited together; a field where they differ shows "No
// Change" and leaves each its own value.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialogPanel.h"
#include "dialogwidgets/PropertyControl.h"

class RegionDistributedObject;
class coreWindow;
class libObjectElement;
class lobject;

class RegionObjectPanel : public dialogPanel {
public:
    // Item ids of the page.
    static constexpr int32_t kShowObjectsItem = 100;
    static constexpr int32_t kPositioningGroup = 101;
    static constexpr int32_t kXOffsetLabel = 102;
    static constexpr int32_t kXOffsetItem = 103;
    static constexpr int32_t kYOffsetLabel = 104;
    static constexpr int32_t kYOffsetItem = 105;
    static constexpr int32_t kSpacingGroup = 106;
    static constexpr int32_t kDistanceLabel = 107;
    static constexpr int32_t kDistanceItem = 108;
    static constexpr int32_t kOrientationGroup = 109;
    static constexpr int32_t kAngleLabel = 110;
    static constexpr int32_t kAngleItem = 111;
    static constexpr int32_t kCurrentObjectGroup = 112;
    static constexpr int32_t kNameItem = 114;
    static constexpr int32_t kSelectItem = 115;
    static constexpr int32_t kDeleteItem = 116;
    static constexpr int32_t kAbsoluteAngleItem = 117;
    static constexpr int32_t kRelativeAngleItem = 118;
    static constexpr int32_t kRandomAngleItem = 119;
    static constexpr int32_t kAngleNoChangeItem = 120;
    static constexpr int32_t kStandardGridItem = 121;
    static constexpr int32_t kAlternateGridItem = 122;
    static constexpr int32_t kFromCenterItem = 123;
    static constexpr int32_t kFromStartItem = 124;
    static constexpr int32_t kEditItem = 125;
    static constexpr int32_t kPreviewItem = 126;
    static constexpr int32_t kShowRegionItem = 127;

    // The distributions edited together; a null entry is refused. In plant
    // mode (garden beds) the page is "Distributed Plant", the library offers
    // plants and "Show Region" is hidden.
    RegionObjectPanel(modalDialog* owner, std::vector<RegionDistributedObject*> distributions, bool plantMode);
    ~RegionObjectPanel() override;

    int getTemplateId() const override { return 891; }
    const std::string& getTitle() const override { return mPanelTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    bool validate() override;
    // Each distribution takes every field that is not "No Change", and the
    // chosen object when it changed.
    void apply() override;
    void itemClicked(int32_t itemId, wxWindow* control) override;

    // The object the page holds for the distributions (a copy), null for
    // none.
    const lobject* getPrototype() const { return mPrototype.get(); }
    bool isPrototypeChanged() const { return mPrototypeChanged; }

    // What "Select" asks the library for: the element chosen over the owner
    // window among the categories of the mask, null when nothing was
    // chosen. Tests put their own in place; answers the one it replaces.
    using LibraryPick = std::function<std::shared_ptr<libObjectElement>(coreWindow* owner, uint32_t typeMask)>;
    static LibraryPick setLibraryPick(LibraryPick pick);

private:
    void chooseFromLibrary();
    void deletePrototype();
    void editPrototype();
    void showName();
    void applyEnabling();
    void paintPreview();
    // The orientation mode the radio buttons show: 0 to 2, -1 for "No Change".
    int32_t shownMode() const;

    std::vector<RegionDistributedObject*> mDistributions;
    bool mPlantMode;
    std::string mPanelTitle;
    std::unique_ptr<lobject> mPrototype;
    bool mPrototypeChanged = false;
    // Whether the distributions differ in their object names.
    bool mNamesDiffer = false;
    PropertyControl<bool> mShowObjects{kPlain, false, true};
    PropertyControl<bool> mShowRegion{kPlain, false, true};
    PropertyControl<double> mDistance{kLength, 0.0, 1e12};
    PropertyControl<double> mAngle{kAngle, -1e12, 1e12};
    PropertyControl<double> mXOffset{kLength, -1e12, 1e12};
    PropertyControl<double> mYOffset{kLength, -1e12, 1e12};
    // The radio groups: the common value, or none where they differ.
    int32_t mMode = -1;
    int32_t mAlternate = -1;
    int32_t mFromStart = -1;
};
