#pragma once
// The "Import GPS Data Wizard": the user picks a GPX file, chooses which of
// its way points, routes and tracks are imported and as what, and finishes;
// the wizard converts the points to plan coordinates round an origin and
// makes elevation points, markers, polylines, a terrain perimeter and, for a
// turned map, a north pointer in the plan of its view, which become the
// selection of its edit controller.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/wizardDlg.h"
#include "dialogs/wizardRoutes.h"
#include "dialogwidgets/PathEditControl.h"
#include "foundation/BoundingBox.h"
#include "terrain/GPSImport.h"

class edit;
class lobject;
class wxListCtrl;
class wxComboBox;

// The path field of the wizard: a GPX file that opens for reading.
class GPSPathEditControl : public PathEditControl {
public:
    GPSPathEditControl();
    bool pathIsValid() override;
    // Whether the path names a file that opens for reading and ends in
    // ".gpx" (in any letter case).
    static bool isGPXFile(const std::string& path);
};

// The rows of the wizard's list and the order they are listed in.
class GPSUnitListBox {
public:
    std::vector<GPSImportRow> rows;
    // The column the rows were last sorted by and whether ascending.
    int sortColumn = 0;
    bool ascending = true;

    // A click on the column: ascending for a new column, the other way for
    // the same one; column 0 sorts by the units' names, column 1 by kind.
    void sortBy(int column);
};

class GPSWizard : public wizardDlg {
public:
    static constexpr int16_t kFirstTemplate = 1324;
    static constexpr int32_t kPathItem = 1505;
    static constexpr int32_t kBrowseItem = 1506;
    static constexpr int32_t kListItem = 1509;
    static constexpr int32_t kImportAsItem = 1510;
    static constexpr int32_t kImportAsLabelItem = 1500;
    static constexpr int32_t kLatitudeItem = 1507;
    static constexpr int32_t kLongitudeItem = 1508;
    static constexpr int32_t kLoweringItem = 1501;
    static constexpr int32_t kRotationItem = 1511;

    // The page indices of the route.
    enum Page : int { kWelcomePage = 0, kFilePage = 1, kImportAsPage = 2, kTransformPage = 3, kCompletePage = 4 };

    // The wizard of the view's plan over the owner; the controller (may be
    // null) takes the new objects as its selection.
    GPSWizard(TovelView* view, edit* controller, coreWindow* owner = nullptr);
    ~GPSWizard() override;

    // Reads the GPX file into the unit list, telling the user what went
    // wrong; true when units were read. An empty path is unreadable.
    bool loadFile(const std::string& path);
    // The plan point (x, y) and elevation of the point under the transform.
    Location3 toPlanPoint(const WayPoint& point) const;
    // The units a row stands for: every way point of the file for the way
    // points row, else its own unit.
    std::vector<std::shared_ptr<GPSUnit>> rowUnits(const GPSImportRow& row) const;
    // The points of the units, in order: a way point itself, the points of a
    // route or a track.
    static std::vector<std::shared_ptr<const WayPoint>> collectPoints(const std::vector<std::shared_ptr<GPSUnit>>& units);
    std::vector<std::shared_ptr<const WayPoint>> rowPoints(const GPSImportRow& row) const
    {
        return collectPoints(rowUnits(row));
    }
    // Whether the closed outline through the row's points has an area.
    bool rowCanBePerimeter(const GPSImportRow& row) const;
    // The new objects of the checked rows, in no plan; the caller owns them.
    std::vector<lobject*> createObjects();
    // The box of the plan points of every unit of the file.
    BoundingBox dataBounds() const;

    // The rows afresh from the units: one per route and track and one for
    // all the way points, checked, as elevation points.
    void rebuildRows();
    std::vector<GPSImportRow>& getRows() { return mList.rows; }
    GPSUnitListBox& getListBox() { return mList; }
    const std::vector<std::shared_ptr<GPSUnit>>& getUnits() const { return mContents.units; }
    // The text of a row in the list.
    std::string getRowText(const GPSImportRow& row) const;
    // The kinds the "Import As" box offers for the selected rows.
    std::vector<int32_t> importAsKinds(const std::vector<size_t>& selected) const;
    // The choice of a kind for the selected rows: a terrain perimeter is one
    // row at most, the first selected; rows that were one become polylines.
    void chooseImportKind(int32_t kind, const std::vector<size_t>& selected);
    // Whether a point of a checked elevation-point row has no height.
    bool checkedPointsLackElevation() const;
    // The origin at the first point of the first checked row.
    void setTransformDefaults();
    // Finish: the objects made, placed into the plan and selected.
    std::vector<lobject*> finishImport();

    double originLatitude = 0.0;
    double originLongitude = 0.0;
    // Subtracted from every elevation (model length units).
    double elevationLowering = 0.0;
    // Degrees, counter-clockwise.
    double northRotation = 0.0;
    bool planHasTerrain = false;
    bool rowsNeedRebuild = false;

    std::string getPageTitle(int page) const override;
    int16_t getBitmapId() const override { return 1323; }
    void buildPage(int page, wxWindow* window) override;
    void initPage(int page) override;
    void setCurrentPage(int page) override;
    int onNext(int page) override;
    bool canFinish(int page) override;

    GPSPathEditControl& getPathControl() { return mPath; }
    // The list and the "Import As" box once their page was built, else null.
    wxListCtrl* getListControl() const { return mListControl; }
    wxComboBox* getImportAsControl() const { return mImportAs; }

private:
    void showMessage(int textId, int captionId);
    // The list shows the rows again; the selected positions stay selected.
    void refreshList();
    std::vector<size_t> selectedRows() const;
    void onSelectionChanged();
    void onRowChecked(size_t row, bool checked);
    void onImportAsChosen();

    edit* mController = nullptr;
    wizardRoutes mRouteTable;
    GPSPathEditControl mPath;
    GPSUnitListBox mList;
    GPXFileContents mContents;
    wxListCtrl* mListControl = nullptr;
    wxComboBox* mImportAs = nullptr;
    // The kind of each entry of the "Import As" box.
    std::vector<int32_t> mImportAsKinds;
    bool mRefreshing = false;
    // The origin follows the rows until the transform was set for them.
    bool mTransformSet = false;
};
