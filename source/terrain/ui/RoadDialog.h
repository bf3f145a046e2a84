#pragma once
// The dialog of roads, terrain paths, driveways and medians, and of the
// plan's road, sidewalk and driveway defaults: a "General" page (height,
// width, and the corner rounding the roads keep) in front of the polyline
// dialog's pages. Every selected road is edited at once; a field
// where they differ shows "No Change" and keeps each road's value. The
// dialog remembers the page shown last while the program runs.
#include <cstdint>
#include <memory>
#include <vector>

#include "dialogs/LinePanels.h"

namespace TerrainSpace {

class Road;
class RoadPanel;

class RoadDialog : public PolyLineDialog {
public:
    static constexpr int32_t kHeightItem = 100;
    static constexpr int32_t kWidthItem = 101;
    static constexpr int32_t kRoundStartItem = 1018;
    static constexpr int32_t kRoundEndItem = 1019;
    static constexpr int32_t kStartRadiusItem = 1020;
    static constexpr int32_t kEndRadiusItem = 1021;

    RoadDialog(edit& controller, coreWindow* owner);
    ~RoadDialog() override;

    // The roads being edited: the selected ones, or the edited object.
    const std::vector<Road*>& getRoads() const { return mRoads; }
    // Some road is not an inner loop of another: the "General" page shows.
    bool hasOuterRoad() const { return mHasOuterRoad; }
    // Some road is drawn from its centre line: its width can change.
    bool hasSizedRoad() const { return mHasSizedRoad; }

    int getStartPage() const override;
    void setCurrentPage(int page) override;
    static int getLastPage() { return sLastPage; }
    static void setLastPage(int page) { sLastPage = page; }

private:
    std::vector<Road*> mRoads;
    bool mHasOuterRoad = false;
    bool mHasSizedRoad = false;
    std::shared_ptr<RoadPanel> mPanel;
    static int sLastPage;
};

} // namespace TerrainSpace
