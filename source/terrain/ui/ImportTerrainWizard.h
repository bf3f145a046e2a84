#pragma once
// The "Import Terrain Wizard": the user picks a text file of surveyed points,
// its column layout and the units of its coordinates; the wizard reads the
// points with the terrain importer and, on Finish, places them into the plan
// of its view as elevation points, with a terrain round them when asked.
#include <cstdint>
#include <string>

#include "dialogs/wizardDlg.h"
#include "dialogs/wizardRoutes.h"
#include "dialogwidgets/PathEditControl.h"
#include "terrain/TerrainImporter.h"

namespace TerrainSpace {

class ImportTerrainWizard : public wizardDlg {
public:
    static constexpr int16_t kFirstTemplate = 1528;
    static constexpr int32_t kPathItem = 100;
    static constexpr int32_t kBrowseItem = 101;
    static constexpr int32_t kLayoutItem = 102;
    static constexpr int32_t kPerimeterItem = 103;
    static constexpr int32_t kSummaryItem = 110;
    static constexpr int32_t kXUnitItem = 113;
    static constexpr int32_t kYUnitItem = 114;
    static constexpr int32_t kZUnitItem = 115;

    // The page indices of the route: no filter page is offered.
    enum Page : int { kWelcomePage = 0, kFilePage = 1, kScalePage = 2, kCompletePage = 3 };

    ImportTerrainWizard(TovelView* view, coreWindow* owner);
    ~ImportTerrainWizard() override;

    TerrainImporter& getImporter() { return mImporter; }
    PathEditControl& getPathControl() { return mPath; }
    const std::string& getFilePath() const { return mFilePath; }
    int getLayoutIndex() const { return mLayoutIndex; }
    bool getGeneratePerimeter() const { return mGeneratePerimeter; }
    const std::string& getUnitName(int axis) const { return mUnits[axis]; }
    // The text of the scale page about the points read.
    std::string getSummaryText() const;

    std::string getPageTitle(int page) const override;
    int16_t getBitmapId() const override { return 1323; }
    void buildPage(int page, wxWindow* window) override;
    void initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t value, wxWindow* control, int page) override;
    int onNext(int page) override;
    int onBack(int page) override;
    void setCurrentPage(int page) override;
    bool canFinish(int page) override;

private:
    // Reads the file of the path field in the chosen layout; false (told)
    // when it cannot be taken.
    bool readChosenFile();
    void takeUnits();

    wizardRoutes mRouteTable;
    PathEditControl mPath;
    TerrainImporter mImporter;
    std::string mFilePath;
    int mLayoutIndex = 0;
    bool mGeneratePerimeter = false;
    // The units of x, y and z.
    std::string mUnits[3];
};

} // namespace TerrainSpace
