#pragma once
// The specification dialog of elevation points: the elevation and the plan
// position of one or several points at once. A field fed with differing
// values shows "No Change" and changes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/PropertyControl.h"

class edit;

namespace TerrainSpace {

class ElevationPoint;

class TerrainElevationPointDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1525;
    static constexpr int32_t kElevationItem = 197;
    static constexpr int32_t kXItem = 198;
    static constexpr int32_t kYItem = 199;

    explicit TerrainElevationPointDlg(edit& controller);
    ~TerrainElevationPointDlg() override;

    const std::vector<ElevationPoint*>& getPoints() const { return mPoints; }

    // 0 the caption, 1 "General", 2 "Attributes".
    std::string getPageTitle(int title) const override;
    int getPageTemplateId(int page) const override;
    int getStartPage() const override;
    void setCurrentPage(int page) override;
    static int getLastPage() { return sLastPage; }
    // Opened from a point, like the other object dialogs, over no window
    // of its own.
    bool ownerlessOK() const override { return true; }

    // Runs the dialog; an installed dialog runner answers in place of the
    // user.
    int doModal() override;
    void buildPage(int page, wxWindow* pageWindow) override;
    void initDialog(long param) override;
    bool validateDialog(int page) override;
    void applyPage(int page) override;

private:
    std::vector<ElevationPoint*> mPoints;
    PropertyControl<double> mElevation;
    PropertyControl<double> mX;
    PropertyControl<double> mY;
    static int sLastPage;
};

} // namespace TerrainSpace
