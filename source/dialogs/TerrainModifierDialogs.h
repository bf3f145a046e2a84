#pragma once
// The dialogs of the terrain's hills, valleys and raised or lowered regions
// and of its flat regions: the polyline dialog with titles of their own; the
// hill's has a page in front for its height. Each remembers the page shown
// last while the program runs and opens on it next time.
#include <vector>

#include "dialogs/LinePanels.h"

namespace TerrainSpace {

class Hill;

class TerrainHillDialog : public PolyLineDialog {
public:
    TerrainHillDialog(edit& controller, coreWindow* owner);
    ~TerrainHillDialog() override;

    // The hills being edited: the selected ones, or the edited object.
    const std::vector<Hill*>& getHills() const { return mHills; }
    // Every hill edited is a raised or lowered region.
    bool isRegionMode() const { return mRegionMode; }

    int getStartPage() const override;
    void setCurrentPage(int page) override;
    static int getLastPage() { return sLastPage; }
    static void setLastPage(int page) { sLastPage = page; }

private:
    std::vector<Hill*> mHills;
    bool mRegionMode = false;
    static int sLastPage;
};

class TerrainFlatRegionDialog : public PolyLineDialog {
public:
    TerrainFlatRegionDialog(edit& controller, coreWindow* owner);
    ~TerrainFlatRegionDialog() override;

    int getStartPage() const override;
    void setCurrentPage(int page) override;
    static int getLastPage() { return sLastPage; }
    static void setLastPage(int page) { sLastPage = page; }

private:
    static int sLastPage;
};

} // namespace TerrainSpace
