#pragma once
// The specification dialog of a terrain: its "General" page (the building
// pad) in front of the polyline dialog's pages. What the user changed tells
// which stages of the terrain are stale; Cancel puts the materials back.
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/LinePanels.h"
#include "dialogs/dialogPanel.h"
#include "terrain/TerrainProperties.h"

namespace TerrainSpace {

class Terrain;

// The building pad of the terrain: flatten it, find its elevation or take
// the one given.
class SurfacePanel : public dialogPanel {
public:
    static constexpr int32_t kElevationItem = 140;
    static constexpr int32_t kAutoElevationItem = 141;
    static constexpr int32_t kFlattenPadItem = 142;
    static constexpr int32_t kElevationLabelItem = 143;

    SurfacePanel(modalDialog* owner, Terrain& terrain);

    int getTemplateId() const override { return 1521; }
    const std::string& getTitle() const override { return mPanelTitle; }
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    void itemClicked(int32_t itemId, wxWindow* control) override;
    void apply() override;

private:
    void enableElevation();

    Terrain& mTerrain;
    // The properties as the dialog opened.
    TerrainProperties mProperties;
    std::string mPanelTitle;
};

class TerrainPropertiesDialog : public PolyLineDialog {
public:
    TerrainPropertiesDialog(edit& controller, coreWindow* owner);
    ~TerrainPropertiesDialog() override;

    Terrain* getTerrain() const { return mTerrain; }
    // Runs the dialog: after OK the terrain's faces are stale when its
    // materials changed, and a terrain that was not rebuilt is drawn again;
    // after Cancel its materials are what they were.
    int doModal() override;

private:
    Terrain* mTerrain = nullptr;
    // The surface's material and the skirt's as the dialog opened.
    uint16_t mSavedMaterial = 0;
    int16_t mSavedSkirtMaterial = 0;
};

} // namespace TerrainSpace
