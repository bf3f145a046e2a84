#pragma once
// The dialog that edits elevation points: the elevation, the plan
// position, the text, the marker radius, the character height and the colour
// of one or several points at once. A field fed with differing values shows
// "No Change" and changes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/modalDialog.h"
#include "dialogwidgets/PropertyControl.h"

class basePlan;
class edit;

namespace TerrainSpace {

class ElevationPoint;

class TerrainElevationPointDlg : public modalDialog {
public:
    static constexpr int16_t kTemplate = 1525;
    static constexpr int32_t kElevationItem = 197;
    static constexpr int32_t kXItem = 198;
    static constexpr int32_t kYItem = 199;
    static constexpr int32_t kTextItem = 102;
    static constexpr int32_t kMarkerRadiusItem = 137;
    static constexpr int32_t kCharacterHeightItem = 101;
    static constexpr int32_t kColorItem = 100;
    static constexpr int32_t kUseDefaultItem = 108;
    // The smallest character height a field keeps when it is left.
    static constexpr double kLeastCharacterHeight = 0.05;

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
    // Leaving the character height raises it to the least height.
    void onEditKillFocus(int32_t itemId, wxWindow* control) override;
    // The colour button takes the colour off the layer; "Use Default" shows
    // the layer's colour while it is checked.
    void onClicked(int32_t itemId, wxWindow* control) override;

    // The colour a point shows when its colour is the layer's: the layer's
    // colour in the plan the point lies in; its own colour in no plan.
    static rgbColor layerColorOf(const ElevationPoint& point, int16_t layer);

private:

    std::vector<ElevationPoint*> mPoints;
    PropertyControl<double> mElevation;
    PropertyControl<double> mX;
    PropertyControl<double> mY;
    PropertyControl<std::string> mText;
    PropertyControl<double> mMarkerRadius;
    PropertyControl<double> mCharacterHeight;
    // Whether the points take their colour from the layer ("Use Default").
    PropertyControl<bool> mUseDefault;
    // The plan of the view the points are edited in.
    basePlan* mPlan;
    bool mInitialising = false;
    static int sLastPage;
};

} // namespace TerrainSpace
