#pragma once
// The specification dialog of terrain features, holes and garden beds: a
// "General" page (height, thickness, clipping) in front of the polyline
// dialog's pages, left out when every feature is a hole. Cancel puts the
// first feature's material back; the dialog remembers the page shown last
// while the program runs and opens on it next time.
#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/LinePanels.h"

class RegionObjectPanel;

namespace TerrainSpace {

class TerrainFeature;
class TerrainFeaturePanel;

class TerrainFeatureDialog : public PolyLineDialog {
public:
    static constexpr int32_t kHeightItem = 100;
    static constexpr int32_t kHoleItem = 101;
    static constexpr int32_t kClipItem = 102;
    static constexpr int32_t kThicknessItem = 103;

    TerrainFeatureDialog(edit& controller, coreWindow* owner);
    ~TerrainFeatureDialog() override;

    // The features being edited: the selected ones, or the edited object.
    const std::vector<TerrainFeature*>& getFeatures() const { return mFeatures; }
    // Every feature edited is a hole: the dialog has no page of its own.
    bool isAllHoles() const { return mAllHoles; }
    // The feature the shared pages show first; null (reported) without one.
    TerrainFeature* getFirstFeature() const;
    // The plants page; null when no garden bed is edited.
    RegionObjectPanel* getPlantPanel() const { return mPlantPanel.get(); }

    int getStartPage() const override;
    void setCurrentPage(int page) override;
    static int getLastPage() { return sLastPage; }
    static void setLastPage(int page) { sLastPage = page; }

    // Runs the dialog; after Cancel the first feature's material is what it
    // was when the dialog opened.
    int doModal() override;
    void onClosing() override;

private:
    std::vector<TerrainFeature*> mFeatures;
    bool mAllHoles = false;
    // The first feature's material as the dialog opened (the plan default
    // without a feature).
    uint16_t mSavedMaterial = 0x8000;
    std::shared_ptr<TerrainFeaturePanel> mPanel;
    // The plants page of the garden beds among the features; null without
    // a bed.
    std::shared_ptr<RegionObjectPanel> mPlantPanel;
    static int sLastPage;
};

} // namespace TerrainSpace
