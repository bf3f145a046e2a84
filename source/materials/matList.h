#pragma once
// The materials list: the bill of materials of a plan (a report list), the
// master list of priced materials, or the private components list of one
// object. Rows live in 32 categories; equal rows merge when added.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "materials/matRecord.h"

class CounterTop;
class Document;
class Slab;
class Wall;
class foundation;
class room;
class baseIOStream;
class TovelView;
class basePlan;
class matDesc;
class materialsListBuilder;
class matSheetAccess;
struct matSheetOptions;
class pictIO;
class plan;
class wxWindow;
class frameBox;
class polyLineS;
class Location2;
class lobject;
struct matFloorAreaTotals;
struct railingSpec;
struct stairSpec;

constexpr int32_t kMatCategoryCount = 32;

// One column of a list's sheet.
struct matColumnInfo {
    int32_t position = 0;
    int32_t width = 0;
    std::string title;
    bool visible = true;
    uint8_t cellKind = 4;
    bool fixedDisplay = false;
    bool operator==(const matColumnInfo&) const = default;
};

// The columns a list shows and exports, by column id (1-20), and its layout
// kind: 1 report list, 2 master list, 3 components list.
class matColumnSet {
public:
    static constexpr int32_t kReportLayout = 1;
    static constexpr int32_t kMasterLayout = 2;
    static constexpr int32_t kComponentsLayout = 3;

    // Column ids.
    static constexpr int32_t kColumnId = 1;
    static constexpr int32_t kColumnFloor = 3;
    static constexpr int32_t kColumnLabor = 12;
    static constexpr int32_t kColumnDefault = 15;
    static constexpr int32_t kColumnEquipment = 19;
    static constexpr int32_t kColumnUse = 20;

    // Cell kinds.
    static constexpr uint8_t kCellInteger = 1;
    static constexpr uint8_t kCellMoney = 2;
    static constexpr uint8_t kCellPercent = 3;
    static constexpr uint8_t kCellText = 4;
    static constexpr uint8_t kCellCheck = 7;

    static matColumnSet reportDefaults();
    static matColumnSet masterDefaults();
    static matColumnSet componentsDefaults();
    // The preferences that hold the user's column set of each layout kind.
    static constexpr int kPrefReportColumns = 18;
    static constexpr int kPrefMasterColumns = 20;
    static constexpr int kPrefComponentsColumns = 62;
    // The user's column set kept in one of those preferences (the stored
    // file version, then the set); the kind's default set when the
    // preference holds none or a damaged one.
    static matColumnSet ofPreference(int number);
    // Keeps the set in one of those preferences, as ofPreference reads it.
    static void storePreference(int number, const matColumnSet& columns);

    std::map<int32_t, matColumnInfo>& columns() { return mColumns; }
    const std::map<int32_t, matColumnInfo>& columns() const { return mColumns; }
    const matColumnInfo* find(int32_t id) const;
    int32_t getLayoutKind() const { return mLayoutKind; }
    void setLayoutKind(int32_t kind) { mLayoutKind = kind; }
    // The title of a column id from the column headings, "" for others.
    static std::string columnTitle(int32_t id);

    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    bool operator==(const matColumnSet&) const = default;

private:
    std::map<int32_t, matColumnInfo> mColumns;
    int32_t mLayoutKind = kReportLayout;
};

// The program-wide options of the text export.
struct matExportOptions {
    static constexpr int32_t kText = 0;
    static constexpr int32_t kCommaSeparated = 1;
    // Written from the window's sheet.
    static constexpr int32_t kWorkbook = 2;
    static constexpr int32_t kWebPage = 3;
    int32_t kind = kText;
    bool openAfterExport = false;
    bool noHeader = false;
    bool noUseColumn = false;
};
matExportOptions& getMatExportOptions();

class matList {
public:
    // Results of addRecord.
    static constexpr int kNotAdded = 0;
    static constexpr int kAppended = 1;
    static constexpr int kReused = 2;

    static constexpr long long kCategoryOutOfRange = 314007985;
    static constexpr long long kNothingToReduce = 314000233;
    static constexpr long long kNoExportOutput = 314003337;
    static constexpr long long kUnknownMaterial = 272032156;

    matList();
    matList(const matColumnSet& columns, Document* document, bool master);
    matList(const matList&) = delete;
    matList& operator=(const matList&) = delete;
    ~matList();

    // Adds an amount of a row to a category: kNotAdded, kAppended (the
    // vector grew) or kReused (an equal row or a free slot took it).
    int addRecord(const matRecord& row, int32_t category, int32_t& ioCount, int32_t amount, bool keepData,
                  bool resetManual, bool markMixed);
    // Adds the rows of another list that take part; a mask of the results.
    uint8_t addList(const matList& other, bool keepData, bool resetManual, bool markMixed);
    // The row of a surface material over an area (square plan units): its
    // size text and the count of its units by the material's type; a count
    // hint of 0 takes the material's thickness where the type shows one,
    // the depth (plan units) gives volumes. A missing material gives an
    // unknown-material row. The result is addRecord's.
    int addSurfaceRow(int32_t category, int32_t itemNumber, const matDesc* material, double area, double countHint,
                      double depth, const std::string& name);
    // The row that stands for a material that cannot be found; reported.
    int addUnknownMaterialRow(int32_t category, int32_t itemNumber, double amount, const std::string& name);

    // --- Rows computed from the building ---------------------------------------
    // Lengths are in base units, areas in square base units. The countertop
    // and slab rows need the plan being collected and do nothing without it.
    // The surface row and the two edge rows of a countertop.
    void addCountertopRows(const CounterTop& top);
    // A countertop edge or backsplash row of the cabinets category: the
    // entry's text, the material as its variant, the amount rounded.
    int addCountertopPieceRow(int32_t itemNumber, int16_t materialNumber, double amount, int8_t unitType);
    // The concrete or surface rows of a slab, its footing and its pieces.
    void addSlabRows(const Slab& slab);
    // The rows of a wall and of what is set into it and placed against it,
    // within a range of places along the wall (or all of it), on side 0, 1
    // or both (4, which also counts the wall itself).
    void addWallRows(Wall& wall, std::optional<std::pair<double, double>> range, int16_t side);
    void addWallOpenings(Wall& wall, std::optional<std::pair<double, double>> range);
    // The wall surface rows of a room.
    void addRoomRows(room& counted);
    // The roof covering, sheathing and roof edge rows of the document, and
    // the rows of the planes themselves (collected with floor 1).
    void addRoofRows(const basePlan* plan);
    // The insulation and area rows of a floor.
    void addFloorGeneralRows(const basePlan* plan, int16_t floor);
    // Foundation rows: the footing forms along a length and the concrete of
    // a footing.
    void addFootingLengthRow(double length);
    void addFootingRow(const foundation& footing, double length, double width, double depth);
    // The row of a layer of a surface material over an area (count layers
    // of it), its thickness in length steps and in base units; without a
    // material an unknown-material row. The result is addRecord's.
    int addMaterialRow(int32_t category, int32_t count, const matDesc* material, double area, int32_t thicknessSteps,
                       double thickness);
    // The concrete of a foundation wall of a length and side area: its
    // footing (width and height) and its forms on both sides, a thin wall
    // (kind 1) or a thick one (2) by its own entry.
    void addFoundationWallRows(const foundation& footing, double length, double area, const basePlan& floorPlan,
                               double footingWidth, double footingHeight, int32_t thickness);
    // Area fastening rows (kind 5 floors, 7 walls, 9 roofs), the slab
    // volume row and one row of the roof parameters.
    void addAreaSpecRows(const basePlan& floorPlan, int32_t kind, double area);
    void addSlabVolumeRow(double area, double volume);
    void addRoofParmRow(int32_t itemNumber, int32_t variant, double amount);

    // Counts the list afresh from the plan's floor, or from every floor of
    // the document, and hands it to its window. Corner points (or none)
    // limit it to their area; with area polylines each floor is collected
    // once per polyline, inside it and, where it carries a category mask,
    // only in those categories. Overlapping polylines that share a category
    // count their common part twice: that is reported once.
    void calculate(TovelView* view, basePlan* target, wxWindow* parent, const std::vector<Location2>* areaPoints,
                   const std::vector<polyLineS*>& areaPolylines, bool allFloors);
    void calculate(TovelView* view, basePlan* target, wxWindow* parent, bool allFloors)
    {
        calculate(view, target, parent, nullptr, {}, allFloors);
    }
    // Message of overlapping area polylines that share a category.
    static constexpr long long kAreasOverlap = 272003811;
    // Adds the rows of the floor being collected (getCollectedPlan), kind
    // by kind; nothing while the materials data file cannot be opened.
    void collectPlan();
    // Opens or refreshes the list's window; false (reported when a window
    // could not show it) without one.
    bool showWindow(Document* document, wxWindow* parent);
    bool hasWindow() const { return mHasWindow; }
    // The builder a list was started with from a plan (its area, objects and
    // flag); the list, and with it its window, owns it.
    void setBuilder(std::unique_ptr<materialsListBuilder> builder);
    const materialsListBuilder* getBuilder() const { return mBuilder.get(); }
    void takeCategoryRow(matRecord& row);
    bool findCategoryRow(matRecord& row, int32_t category) const;
    void updateFrom(const matList& other, bool keepManual);
    void copyRowsFrom(const matList& other);
    void collectManualRows(std::vector<matRecord>& rows) const;
    void appendRowsTo(std::vector<matRecord>& rows, int32_t category) const;
    void forEachRow(const std::function<void(matRecord&)>& function, int32_t category);
    void forEachRow(const std::function<void(const matRecord&)>& function, int32_t category) const;
    void resetCounts(bool force);
    void renumberCategories();
    // The row shown in a sheet row (top-level rows and their first level of
    // sub-rows) and its category.
    matRecord* findRowBySheetRow(int32_t sheetRow, int32_t* category);
    size_t rowCount() const;

    std::vector<matRecord>& rows(int32_t category) { return mRows[static_cast<size_t>(category)]; }
    const std::vector<matRecord>& rows(int32_t category) const { return mRows[static_cast<size_t>(category)]; }
    void clearRows();

    uint32_t getShownCategories() const { return mShownCategories; }
    void setShownCategories(uint32_t mask) { mShownCategories = mask; }
    uint32_t getAcceptedCategories() const { return mAcceptedCategories; }
    void setAcceptedCategories(uint32_t mask) { mAcceptedCategories = mask; }
    bool isMaster() const { return mMaster; }
    void setMaster(bool master) { mMaster = master; }
    Document* getDocument() const { return mDocument; }
    const basePlan* getCollectedPlan() const { return mCollectedPlan; }
    void setCollectedPlan(const basePlan* plan) { mCollectedPlan = plan; }
    const matColumnSet& getColumns() const { return mColumns; }
    void setColumns(const matColumnSet& columns);
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    bool getMergeDetails() const { return mMergeDetails; }
    void setMergeDetails(bool merge) { mMergeDetails = merge; }
    std::optional<std::pair<double, double>> getReferenceRange() const;
    void setReferenceRange(double from, double to);
    void clearReferenceRange() { mHasReferenceRange = false; }
    int16_t getReferenceSide() const { return mReferenceSide; }
    void setReferenceSide(int16_t side) { mReferenceSide = side; }
    bool isModified() const { return mModified; }
    void setModified() { mModified = true; }
    void clearModified();
    // Whether the Floor column is absent or hidden (rows of different floors
    // then merge).
    bool isFloorHidden() const;

    // --- Gathered rows of floors, framing members, stairs and railings --------
    // The area a plan's list is restricted to (a closed polyline the caller
    // keeps); null for the whole plan.
    polyLineS* getAreaPolyline() const { return mAreaPolyline; }
    void setAreaPolyline(polyLineS* area) { mAreaPolyline = area; }
    // The member groups addFloorRows and addFramingRows found.
    static constexpr uint8_t kFloorMembersSeen = 0x1;
    static constexpr uint8_t kRoofMembersSeen = 0x2;
    static constexpr uint8_t kTrussesSeen = 0x4;
    // The skip flags of addFramingRows.
    static constexpr uint8_t kSkipFloorMembers = 0x1;
    static constexpr uint8_t kSkipRoofMembers = 0x2;
    // The floor's platforms, boards, framing members and slab concrete.
    uint8_t addFloorRows(plan& floorPlan);
    // The rows of the framing members of a plan, but those the flags skip.
    uint8_t addFramingRows(plan& floorPlan, uint8_t skipFlags);
    // The row of a truss built to a named truss detail; false without one.
    bool addTrussRow(Document& document, const frameBox& member);
    // The fastening rows of one framing member.
    void addWallRecords(const frameBox& member, const plan& floorPlan);
    // The surface rows of the plan's platforms, and the totals their boards
    // and slabs are counted from.
    void collectFloorAreas(plan& floorPlan, matFloorAreaTotals& totals);
    // The rows of a railing: a posts, b rails of the first and c of the
    // second kind.
    void addRailingRows(const railingSpec& spec, int32_t posts, int32_t firstRails, int32_t secondRails);
    // The rails of one run of a railing wall between two places along it
    // (base units): a handrail, and a bottom rail unless the railing is solid.
    void addRailingRun(double start, double end, const railingSpec& spec);
    // The baluster and post rows of a railing wall (newels and end posts
    // are both posts).
    void addRailingCounts(const railingSpec& spec, int32_t balusters, int32_t newels, int32_t endPosts);
    // A stair's railing: the handrail row of its length (model units), and
    // its baluster and newel rows.
    void addRailingLengthRow(const railingSpec& spec, double length);
    void addBalusterAndNewelRows(const railingSpec& spec, int32_t balusters, int32_t newels);
    // The rows of a stair run of the length (in treads); the stop flag ends
    // the tread parts at the first shallow one.
    void addStairRunRows(const stairSpec& spec, double run, bool stop);
    // A stair run between two heights and its stringers.
    void addStringerRows(double startHeight, double endHeight, double secondLength,
                         const std::vector<int16_t>& stairKinds, const stairSpec& spec);

    void read(baseIOStream& stream);
    void write(baseIOStream& stream);

    // The export as tab- or comma-separated text, one line per row.
    bool writeText(pictIO* output, const matExportOptions& options) const;
    // The export lines as text (what writeText writes).
    std::string exportText(const matExportOptions& options) const;
    // Reads the master-list file; sub-category lines go to the manager.
    void readMasterList(pictIO& input);

    // --- The window's sheet ---------------------------------------------------
    // Shows the rows in the sheet, grouped by category, with cost formulas,
    // subtotals and a grand total; the floor filter -1 passes every floor, an
    // empty supplier filter every supplier. False when the materials data
    // file cannot be opened.
    bool fillSheet(matSheetAccess& sheet, int16_t floorFilter, const std::string& supplierFilter,
                   const matSheetOptions& options);
    // Takes every shown row back from the sheet.
    void readFromSheet(const matSheetAccess& sheet);
    // After the user edited a sheet row: the row is marked edited, all rows
    // are read back and the list counts as modified.
    void recountRow(matSheetAccess& sheet, int32_t sheetRow);
    // The sheet's column letter of a column id after a fill.
    std::string columnLetter(int32_t id) const;
    // Whether a row of the list is shown by a fill with these filters.
    bool isRowShown(const matRecord& row, int16_t floorFilter, const std::string& supplierFilter) const;

private:
    void applyColumns(const matColumnSet& columns);
    void buildSheetColumns();
    void writeSheetRow(matSheetAccess& sheet, matRecord& row, int32_t sheetRow, const std::string& id, int32_t depth);
    // Writes the shown sub-rows below the row from nextRow on; the number of
    // sheet rows written.
    int32_t writeSubRows(matSheetAccess& sheet, matRecord& row, int32_t nextRow, const std::string& prefix,
                         std::vector<int32_t>& counters);
    // The document's floor that is being collected; null when none is.
    plan* findCollectedFloor() const;
    // Whether a point lies in the area being collected (always without one).
    bool isInsideArea(const Location2& point) const;
    // Collects the floor being collected inside a closed copy of the area,
    // in the area's categories only; the area and categories come back.
    void collectArea(const polyLineS& area);
    // The categories an area keeps: the mask of a type-49 polyline that
    // carries one, else all.
    static uint32_t categoriesOfArea(const polyLineS& area);
    // Reports (and answers true) when area k overlaps a later area that
    // shares one of its categories.
    bool reportOverlap(TovelView* view, const std::vector<polyLineS*>& areas, size_t k);

    static constexpr uint32_t kAllCategories = 0xFFFFFFFFu;
    static constexpr int16_t kAreaPolylineType = 49;

    uint32_t mShownCategories = 0xFFFFFFFFu;
    uint32_t mAcceptedCategories = 0xFFFFFFFFu;
    Document* mDocument = nullptr;
    std::array<std::vector<matRecord>, kMatCategoryCount> mRows;
    bool mMaster = false;
    const basePlan* mCollectedPlan = nullptr;
    matColumnSet mColumns;
    std::string mName;
    double mReferenceFrom = 0.0;
    double mReferenceTo = 0.0;
    bool mHasReferenceRange = false;
    int16_t mReferenceSide = 4;
    bool mMergeDetails = true;
    bool mModified = false;
    bool mHasWindow = false;
    polyLineS* mAreaPolyline = nullptr;
    std::unique_ptr<materialsListBuilder> mBuilder;
    // Sheet position of each column id, as the last fill laid them out.
    std::vector<int32_t> mSheetColumns;

public:
    // --- Gaps shared by two objects, counted once (matCountedPairs.cpp) --------------------------
    // Enters the pair of sides that share a gap; a pair entered already
    // (either way round) keeps its state.
    void enterCountedPair(const lobject* first, int16_t firstSide, const lobject* second, int16_t secondSide);
    // The state of the side's pair: 0 when it was not entered, 1 the first
    // time it is met (it is then marked counted), 2 when it was counted
    // already.
    int takeCountedPair(const lobject* object, int16_t side);
    // Every pair forgotten; each calculation starts with none.
    void clearCountedPairs() { mCountedPairs.clear(); }

private:
    struct CountedPair {
        const lobject* first = nullptr;
        int16_t firstSide = 0;
        const lobject* second = nullptr;
        int16_t secondSide = 0;
        bool counted = false;
    };
    std::vector<CountedPair> mCountedPairs;
};

// Numbers of cells and list files: blanks around them and a leading '+' or
// '-' taken, the point as decimal separator whatever the user's locale; 0
// when no number starts the text (integers clamped to 32 bits).
double readDecimalText(const std::string& text);
int32_t readIntegerText(const std::string& text);
// A count or extra amount as the sheet shows it: rounded up to the decimals
// (unless less than a thousandth is left over), ten characters wide.
std::string sheetAmountText(double value, int32_t decimals);
// A supplier filter passes every row when it is empty, else rows of that
// supplier (case and white space aside).
bool supplierFilterPasses(const std::string& filter, const std::string& supplier);

// Opens the window of a calculated list: true when a window shows it, which
// then owns the list. Every list that a plan starts (a whole plan, all floors
// or an area) reaches its window through this one opener. Installed by the
// window layer; without one a list is not shown.
using matListWindowOpener = std::function<bool(matList& list, Document* document, wxWindow* parent)>;
// Answers the opener it replaces.
matListWindowOpener setMatListWindowOpener(matListWindowOpener opener);

// The floor that rows added to a list are filed under while a plan's list is
// calculated; -1 otherwise.
int16_t getCollectingFloor();
void setCollectingFloor(int16_t floor);

// Drops the size formats of the material types read from the data file, so
// that the next surface row reads them from the file then open.
void forgetSurfaceSizeFormats();
