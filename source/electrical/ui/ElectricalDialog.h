#pragma once
// The electrical dialog: the selected electrical items'
// height, distance from their wall, size and automatic switch type on a
// "Service Data" page in front of the layer, label and material pages.
#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/attributesDlg.h"

class Electrical;
class ElectricalPanel;
class edit;

class ElectricalDialog : public attributesDlg {
public:
    // The items of the page's layout.
    static constexpr int32_t kHeightToCenterItem = 101;
    static constexpr int32_t kHeightLabelItem = 102;
    static constexpr int32_t kDistanceItem = 105;
    static constexpr int32_t kDistanceLabelItem = 106;
    static constexpr int32_t kAutoSwitchItem = 107;
    static constexpr int32_t kNameItem = 108;
    static constexpr int32_t kCopyrightItem = 109;
    static constexpr int32_t kCopyrightLabelItem = 110;
    static constexpr int32_t kSizeHeightItem = 248;
    static constexpr int32_t kWidthItem = 249;
    static constexpr int32_t kDepthItem = 250;
    static constexpr int32_t kSizeHeightLabelItem = 251;
    static constexpr int32_t kWidthLabelItem = 252;
    static constexpr int32_t kDepthLabelItem = 253;
    static constexpr int32_t kResetItem = 255;

    // Light fixtures among the selected items that have no light gain one,
    // switched off, as the dialog opens.
    ElectricalDialog(edit& controller, coreWindow* owner);
    ~ElectricalDialog() override;

    const std::vector<Electrical*>& getItems() const { return mItems; }
    // A copy of the first item that the size fields change at once; null
    // without items.
    Electrical* getPreviewItem() const { return mPreviewItem.get(); }

private:
    std::vector<Electrical*> mItems;
    std::unique_ptr<Electrical> mPreviewItem;
    std::shared_ptr<ElectricalPanel> mPanel;
};

// The dialog over the selected electrical items; false without any, else
// whether it was closed with OK.
bool openElectricalDialog(coreWindow* owner, edit& controller);
