#pragma once
// The specification dialog of elevation lines and of the regions made of
// closed ones: its "Elevation" page comes in front of the polyline dialog's
// pages.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/LinePanels.h"
#include "dialogwidgets/PropertyControl.h"

namespace TerrainSpace {

class ElevationLine;

class TerrainElevationLineDlg : public PolyLineDialog {
public:
    static constexpr int32_t kElevationItem = 100;
    static constexpr int32_t kInteriorFlatItem = 101;
    static constexpr int32_t kTangentItem = 102;
    static constexpr int kElevationPage = 0;

    TerrainElevationLineDlg(edit& controller, coreWindow* owner);
    ~TerrainElevationLineDlg() override;

    const std::vector<ElevationLine*>& getLines() const { return mLines; }
    PropertyControl<double>& getElevationControl() { return mElevation; }

    int getLeadingPageCount() const override { return 1; }
    std::string getPageTitle(int title) const override;
    int getPageTemplateId(int page) const override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void applyPage(int page) override;
    void onClosing() override;

private:
    std::vector<ElevationLine*> mLines;
    PropertyControl<double> mElevation;
    bool mAllClosed = false;
    bool mAllFlat = false;
};

} // namespace TerrainSpace
