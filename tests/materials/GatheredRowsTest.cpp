// Rows computed from the building: fastenings per area, the objects of a
// wall, the wall surfaces of a room, roof coverings and edges, the area and
// insulation rows of a floor, countertops, slabs and foundations. Every
// expected count is worked out by hand from the sizes the test sets.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wall/CurvedTurns.h"
#include "ExportLines.h"
#include "cabinets/CounterTop.h"
#include "cabinets/cabinet.h"
#include "cad/PolyLineSolid.h"
#include "cad/cirArc.h"
#include "cad/cadDetail.h"
#include "cad/Slab.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/MatDataFolder.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "materials/NamedRows.h"
#include "document/Document.h"
#include "document/WallAreaClip.h"
#include "document/WallType.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "materials/MatMgr.h"
#include "materials/matDesc.h"
#include "materials/matGatheredRow.h"
#include "materials/matLumberSize.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "openings/pierO.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "roof/Roof.h"
#include "roof/roofParms.h"
#include "rooms/RoomMaterialRows.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shape/firePlaceO.h"
#include "shell/AppPaths.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallHeightSegment.h"
#include "wall/WallVertex.h"
#include "wall/foundation.h"
#include "wall/wallFrameSpec.h"

using testing_support::DataFolderGuard;
using testing_support::ReportWatch;

namespace {

constexpr int32_t kGeneral = 0;
constexpr int32_t kFoundation = 3;
constexpr int32_t kGatheredRowsSubfloor = 5;
constexpr int32_t kWallCategory = 7;
constexpr int32_t kExterior = 8;
constexpr int32_t kRoof = 9;
constexpr int32_t kInsulation = 10;
constexpr int32_t kCabinets = 15;
constexpr int32_t kInterior = 16;
constexpr double kFoot = 12.0;

// The entries the gatherers read, with texts that tell them apart.
constexpr const char* kEntries = "\n"
                                 "ITEM\nGN\n6\n140 Wall Area\n340 Window Area\n440 Door Area\n540 Floor Area\n"
                                 "640 Living Area\n740 Ceiling Area\n"
                                 "ITEM\nFO\n13\n11 Thin Wall Forms\n12 Wall Forms\n30 Grade Beam,%d wide,%d mm\n"
                                 "40 Footing,%s x %s,%s by %s\n70 Forms\n80 Slab,%s sq ft,%s sq m\n"
                                 "120 Pier,%d x %d deep,%d x %d mm deep\n140 Pier Concrete\n"
                                 "170 Hearth Pad,%d x %d x %d,%d x %d x %d mm\n150 Pad\n180 Slab Surface\n190 Solid Surface\n230 Rebar,%s bar,%s mm bar\n"
                                 "ITEM\nIN\n3\n140 Floor Batts,%s/%s/%s\n160 Attic Batts,%s/%s/%s\n"
                                 "180 Under Batts,%s/%s/%s\n"
                                 "ITEM\nS\n5\n10 Wall Sheathing,4'x8'\n25 Wall Nails\n26 Wall Screws\n27 Wall Wrap\n"
                                 "40 Drywall\n"
                                 "ITEM\nSF\n3\n25 Floor Nails\n26 Floor Screws\n27 Floor Glue\n"
                                 "ITEM\nR\n8\n25 Roof Nails\n26 Roof Screws\n27 Roof Felt\n100 Shingles\n"
                                 "120 Roof Sheathing,4'x8',1220x2440\n190 Ridge,%dx%d,%d by %d\n"
                                 "200 Valley,%dx%d,%d by %d\n201 Valley Flashing,24 ga\n"
                                 "ITEM\nC\n6\n150 Edge\n154 Kitchen Edge\n160 Splash\n164 Kitchen Splash\n"
                                 "151 Bath Edge\n161 Bath Splash\n"
                                 "ITEM\nWB\n3\n10 Sheets,4'x8'\n30 Garage Sheets,4'x8'\n50 Cabinet Sheets,4'x8'\n"
                                 "ITEM\nT\n7\n110 Base,%d in,%d mm\n120 Chair,%d in,%d mm\n130 Crown,%d in,%d mm\n"
                                 "121 Handrail,%s high\n151 Bottom Rail,%s high\n181 Posts,%s long\n"
                                 "182 Balusters,%s long\n"
                                 "ITEM\nF\n7\n1 Stud,%dx%d x %s\n2 Short Stud,%dx%d\n3 Plate,%dx%d\n"
                                 "4 Curved Plate,%dx%d\n5 Blocking,%dx%d\n10 Header,%dx%d x %s\n11 Header Run,%dx%d\n";

// The program's own named lists (the size formats of the surface rows)
// followed by the entries above.
std::string fixtureText()
{
    const std::string program = testing_support::readFile(getProgramDataFolder() + "/material.dat");
    return program.substr(0, program.find("\nITEM\n")) + kEntries;
}

std::vector<const matRecord*> rowsOf(const matList& list, int32_t category)
{
    std::vector<const matRecord*> rows;
    for (const matRecord& row : list.rows(category)) {
        rows.push_back(&row);
    }
    return rows;
}

const matRecord* findItemInGatheredRows(const matList& list, int32_t category, int32_t item)
{
    for (const matRecord& row : list.rows(category)) {
        if (row.getItemNumber() == item) {
            return &row;
        }
    }
    return nullptr;
}

int32_t countOf(const matList& list, int32_t category, int32_t item)
{
    const matRecord* row = findItemInGatheredRows(list, category, item);
    return row != nullptr ? row->getCount() : 0;
}

std::string sizeOf(const matList& list, int32_t category, int32_t item)
{
    const matRecord* row = findItemInGatheredRows(list, category, item);
    return row != nullptr ? row->getSize() : "(no row)";
}

std::vector<Location2> rectangle(double x0, double y0, double x1, double y1)
{
    return {Location2(x0, y0), Location2(x1, y0), Location2(x1, y1), Location2(x0, y1)};
}

int16_t addWallTypeOf(genPlanInfo& defaults, std::shared_ptr<WallType> type);

// A document of two floors (0 and 1) with defaults and a data file of the
// test's entries.
class Gathered : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(MatMgr::getDataFileUses(), 0);
        mDocument.setGenInfo(std::make_unique<genPlanInfo>(&mDocument));
        for (int32_t floor = 0; floor < 2; ++floor) {
            mDocument.setFloorPlan(floor, std::make_unique<plan>(&mDocument));
        }
        forgetSurfaceSizeFormats();
    }
    void TearDown() override
    {
        EXPECT_EQ(MatMgr::getDataFileUses(), 0);
        forgetSurfaceSizeFormats();
    }

    plan& floor(int32_t n) { return *mDocument.getFloorPlan(n); }
    genPlanInfo& defaults() { return *mDocument.getGenInfo(); }
    int16_t addMaterial(const std::string& name, uint8_t type)
    {
        auto material = std::make_shared<matDesc>();
        material->setName(name);
        material->setMaterialType(type);
        return defaults().addMatDesc(material);
    }
    // A material counted in square units of `steps` sixteenths, without
    // joints.
    int16_t unitMaterial(const std::string& name, uint8_t kind, int16_t steps)
    {
        const int16_t number = addMaterial(name, kind);
        matDesc* material = defaults().getDefaultMatDesc(number);
        material->setUnitLength(steps);
        material->setUnitHeight(steps);
        material->setJoint(0);
        material->setUnitThickness(8);
        return number;
    }
    // A frame wall type 6 thick for curved walls: lap siding (a unit to the
    // square inch) over studs on side 0, gypsum board (a quarter sheet to
    // the square inch) on side 1.
    struct CurvedFrame {
        int16_t siding = 0;
        int16_t drywall = 0;
        int16_t typeIndex = 0;
    };
    CurvedFrame addCurvedFrameType()
    {
        CurvedFrame frame;
        frame.siding = unitMaterial("Lap", 8, 16);
        frame.drywall = unitMaterial("Gypsum", 3, 32);
        auto type = std::make_shared<WallType>("Curved frame");
        type->clearLines();
        for (const auto& [offset, material] :
             std::vector<std::pair<double, int16_t>>{{0.0, frame.siding},
                                                     {1.0, addMaterial("Studs", 0)},
                                                     {5.5, frame.drywall},
                                                     {6.0, static_cast<int16_t>(0x8000)}}) {
            WallTypeLayer line;
            line.wloOffset = offset;
            line.wloMaterialID = material;
            type->addLine(line);
        }
        type->setMain(1);
        frame.typeIndex = addWallTypeOf(defaults(), type);
        return frame;
    }
    double roomHeight() { return getRoomCeilingLevel(nullptr, &floor(1), 1) - getRoomFloorLevel(nullptr, &floor(1), true); }
    // A list collecting a floor, as the calculation sets it.
    std::unique_ptr<matList> collecting(int32_t n)
    {
        auto list = std::make_unique<matList>(matColumnSet::reportDefaults(), &mDocument, false);
        list->setCollectedPlan(&floor(n));
        return list;
    }

    std::string mFixture = fixtureText();
    DataFolderGuard mData{mFixture};
    Document mDocument;
};

// --- Fastenings per area -------------------------------------------------------

TEST_F(Gathered, AreaRowsCountSheetsOfTheClassEntry)
{
    defaults().ensureWallFrameSpec();
    wallFrameSpec& spec = *defaults().getWallFrameSpec();
    spec.setHardwareEntry(9, {2, 0, 0, 0, 0, 0, 0, 0});
    spec.setHardwareEntry(10, {1, 3, 0, 0, 0, 0, 1, 0});
    spec.setHardwareEntry(12, {4, 0, 9, 9, 0, 0, 0, 0});
    struct Case {
        const char* what;
        int32_t kind;
        double area;
        bool metric;
        std::vector<std::pair<int32_t, int32_t>> items;
    };
    const std::vector<Case> cases = {
        // One full sheet of floor, two nails a sheet; no second item.
        {"floor", 5, 4608.0, false, {{25, 2}}},
        // Two sheets of wall, one and three a sheet, and the wrap by area.
        {"wall", 7, 9216.0, false, {{25, 2}, {26, 6}, {27, 64}}},
        // 28,800 square centimetres are one metric sheet.
        {"metric roof", 9, 28800.0, true, {{25, 4}}},
        // Half a sheet of two nails rounds to one, a quarter of four to one.
        {"half floor", 5, 2304.0, false, {{25, 1}}},
        {"other kind", 6, 4608.0, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitSystemGuard units(c.metric);
        matList list;
        list.addAreaSpecRows(floor(0), c.kind, c.area);
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const matRecord* row : rowsOf(list, c.kind)) {
            got.emplace_back(row->getItemNumber(), row->getCount());
        }
        EXPECT_EQ(got, c.items);
        EXPECT_EQ(list.rowCount(), c.items.size());
    }
    matList list;
    list.addAreaSpecRows(floor(0), 7, 9216.0);
    EXPECT_EQ(findItemInGatheredRows(list, kWallCategory, 25)->getDescription(), "Wall Nails");
    EXPECT_EQ(findItemInGatheredRows(list, kWallCategory, 27)->getUnitType(), 5);
    EXPECT_EQ(findItemInGatheredRows(list, kWallCategory, 25)->getUnitType(), 0);
}

TEST_F(Gathered, AreaRowsNeedTheSettingsAndTheHardwareTable)
{
    {
        ReportWatch watch;
        matList list;
        list.addAreaSpecRows(floor(0), 5, 4608.0);
        EXPECT_EQ(watch.count("gen->wallSpec != NULL"), 1);
        EXPECT_EQ(list.rowCount(), 0u);
    }
    {
        Document bare;
        bare.setFloorPlan(0, std::make_unique<plan>(&bare));
        ReportWatch watch;
        matList list;
        list.addAreaSpecRows(*bare.getFloorPlan(0), 5, 4608.0);
        EXPECT_EQ(watch.count("gen != NULL"), 1);
        EXPECT_EQ(list.rowCount(), 0u);
    }
}

// --- Walls -------------------------------------------------------------------------

// A row of its own that tells which object gave it.
void addProbeRow(matList& list, int32_t item)
{
    matRecord row;
    row.setItemNumber(item);
    row.setDescription("probe " + std::to_string(item));
    int32_t io = 0;
    list.addRecord(row, kGeneral, io, 1, false, false, false);
}

class ProbeWall : public Wall {
public:
    void addMaterialListItems(matList& list) override { addProbeRow(list, 1); }
};

class ProbeOutlet : public Electrical {
public:
    ProbeOutlet(int32_t item, int16_t side, double along) : Electrical(nullptr), mItem(item)
    {
        setWallSide(side);
        setStoredPosition(Location2(along, 0.0));
    }
    void addMaterialListItems(matList& list) override { addProbeRow(list, mItem); }

private:
    int32_t mItem;
};

class ProbeOpening : public opening {
public:
    ProbeOpening(int32_t item, int16_t type, double along) : mItem(item), mType(type) { setPositionAlong(along); }
    int16_t getRecordType() const override { return mType; }
    void addMaterialListItems(matList& list) override { addProbeRow(list, mItem); }
    lobject* clone() const override { return new ProbeOpening(*this); }

private:
    int32_t mItem;
    int16_t mType;
};

// The items of the general rows, in the order they came.
std::vector<int32_t> probeItems(const matList& list)
{
    std::vector<int32_t> items;
    for (const matRecord& row : list.rows(kGeneral)) {
        items.push_back(row.getItemNumber());
    }
    return items;
}

struct WallWithObjects {
    WallWithObjects()
    {
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
        for (auto* outlet : {new ProbeOutlet(10, 0, 20.0), new ProbeOutlet(11, 1, 30.0), new ProbeOutlet(12, 0, 80.0)}) {
            wall.getMountedObjects().push_back(outlet);
        }
        openings.push_back(new ProbeOpening(20, 12, 40.0));
        openings.push_back(new ProbeOpening(21, 15, 90.0));
        for (const auto& unit : openings) {
            wall.getOpeningList().push_back(unit);
        }
    }
    std::vector<ProbeOpening*> openings;
    ProbeWall wall;
};

TEST(WallRows, TheSideChoosesTheObjectsAndTheWholeWallAddsItself)
{
    struct Case {
        int16_t side;
        std::optional<std::pair<double, double>> range;
        std::vector<int32_t> items;
    };
    const std::vector<Case> cases = {
        {0, std::nullopt, {20, 21, 10, 12}},
        {1, std::nullopt, {20, 21, 11}},
        {4, std::nullopt, {1, 20, 21, 10, 11, 12}},
        // The range keeps the objects whose place lies in it, ends included.
        {4, std::pair{20.0, 40.0}, {1, 20, 10, 11}},
        {0, std::pair{25.0, 90.0}, {20, 21, 12}},
    };
    for (const Case& c : cases) {
        WallWithObjects w;
        matList list;
        list.addWallRows(w.wall, c.range, c.side);
        EXPECT_EQ(probeItems(list), c.items) << "side " << c.side;
        EXPECT_EQ(list.getReferenceSide(), c.side);
        EXPECT_EQ(list.getReferenceRange(), c.range);
    }
}

TEST(WallRows, InvisibleWallsAndRailings)
{
    {
        WallWithObjects w;
        w.wall.setInvisible(true);
        matList list;
        list.addWallRows(w.wall, std::nullopt, 4);
        EXPECT_EQ(list.rowCount(), 0u);
    }
    {
        // A railing counts itself only.
        WallWithObjects w;
        w.wall.setRailing(true);
        matList list;
        list.addWallRows(w.wall, std::nullopt, 4);
        EXPECT_EQ(probeItems(list), std::vector<int32_t>{1});
    }
}

TEST(WallRows, OpeningsInTheRangeButNeverPiersHatchesOrPlatformOpenings)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
    std::vector<ProbeOpening*> units;
    units.push_back(new ProbeOpening(30, 12, 10.0));
    units.push_back(new ProbeOpening(31, 14, 20.0));
    units.push_back(new ProbeOpening(32, 28, 30.0));
    units.push_back(new ProbeOpening(33, 54, 35.0));
    units.push_back(new ProbeOpening(34, 15, 50.0));
    units.push_back(new ProbeOpening(35, 12, 50.001));
    for (const auto& unit : units) {
        wall.getOpeningList().push_back(unit);
    }
    matList list;
    list.addWallOpenings(wall, std::pair{10.0, 50.0});
    EXPECT_EQ(probeItems(list), (std::vector<int32_t>{30, 34})) << "both ends of the range are in";
    matList all;
    all.addWallOpenings(wall, std::nullopt);
    EXPECT_EQ(probeItems(all), (std::vector<int32_t>{30, 34, 35}));
}

TEST(WallRows, AWallOfFiftyOpeningsListsThemAll)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(1000, 0)));
    std::vector<ProbeOpening*> units;
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 50; ++i) {
        units.push_back(new ProbeOpening(100 + i, 12, 10.0 + 10.0 * i));
        wall.getOpeningList().push_back(units.back());
        expected.push_back(100 + i);
    }
    matList list;
    list.addWallRows(wall, std::nullopt, 4);
    EXPECT_EQ(probeItems(list), expected);
}

// --- Rooms -------------------------------------------------------------------------

// Four walls round a room of 12 x 16 feet, 8 feet high, on a floor; the room
// lies on side 0 of each wall.
struct WalledRoom {
    WalledRoom(plan& floor, double x0 = 0.0)
    {
        const std::vector<Location2> corners = rectangle(x0, 0, x0 + 12 * kFoot, 16 * kFoot);
        for (const Location2& corner : corners) {
            points.push_back(std::make_shared<WallVertex>(corner));
        }
        for (size_t i = 0; i < 4; ++i) {
            auto* wall = new Wall;
            wall->setReferenceLine(pvector(corners[i], corners[(i + 1) % 4]));
            wall->getVertices().push_back(points[i]);
            wall->getVertices().push_back(points[(i + 1) % 4]);
            // The top runs the whole length of the wall.
            wall->getHeightSegments().emplace_back(WallHeightSegment::kTop, 8 * kFoot, 8 * kFoot);
            wall->getHeightSegments().back().setPosition(1, wall->getLength());
            wall->setFloor(&floor);
            floor.getWalls().setAt(floor.getWalls().getFirstFree(), wall);
            walls.push_back(wall);
        }
        counted = new room;
        counted->joinPlan(&floor);
        counted->setOutline(corners);
        for (size_t i = 0; i < 4; ++i) {
            counted->addWallSide(walls[i], 0, points[i].get(), points[(i + 1) % 4].get());
        }
        floor.getRooms().setAt(floor.getRooms().getFirstFree(), counted);
    }
    std::vector<WallVertexPtr> points;
    std::vector<Wall*> walls;
    room* counted = nullptr;
};

std::unique_ptr<polyLineS> areaOf(const std::vector<Location2>& corners)
{
    auto area = std::make_unique<polyLineS>();
    area->setFromPoints(corners, false, true);
    return area;
}

constexpr int32_t kWallboard = 12;
constexpr int32_t kFloorLayers = 11;
constexpr int32_t kDeckLayers = 25;
// The floor's default ceiling (97 1/8 in) less the floor, less a sixteenth,
// rounded: 96 in, four courses of two-foot sheets. A 12-ft wall is 6 two-foot
// pieces (24 pieces over four courses: 12 sheets' halves), a 16-ft wall 8 (16).
constexpr int32_t kRoomSheetHalves = 12 + 16 + 12 + 16;

TEST_F(Gathered, TenFeetOfWallInARoomEightFeetOneInchHighTakeThreeSheets)
{
    WalledRoom walled(floor(1));
    walled.counted->getRoomPar()->setCeilingHeight(97 * 16);
    // Only the bottom wall from 12 to 132 lies in the area.
    polyLineS area;
    area.setFromPoints(rectangle(12, -10, 132, 10), false, true);
    matList list;
    list.setAreaPolyline(&area);
    list.addRoomRows(*walled.counted);
    EXPECT_EQ(countOf(list, kWallboard, 10), 3);
    EXPECT_EQ(sizeOf(list, kWallboard, 10), "4'x8'");
    // The base molding (5 1/2 in by default) runs the 120 inches.
    EXPECT_EQ(countOf(list, kInterior, 110), 120);
    EXPECT_EQ(sizeOf(list, kInterior, 110), "6 in");
    EXPECT_EQ(findItemInGatheredRows(list, kInterior, 120), nullptr);
}

TEST_F(Gathered, AWalledRoomsWallboardAndTrim)
{
    WalledRoom walled(floor(1));
    matList list;
    list.addRoomRows(*walled.counted);
    EXPECT_EQ(countOf(list, kWallboard, 10), (kRoomSheetHalves + 3) / 4);
    EXPECT_EQ(countOf(list, kInterior, 110), 2 * (144 + 192));
    EXPECT_EQ(countOf(list, kWallboard, 50), 0);
    // No sheathing rows of the walls' own come from the room.
    EXPECT_EQ(findItemInGatheredRows(list, kWallCategory, 10), nullptr);
}

// Molding heights in sixteenths are listed in whole inches, rounded up from
// 7/16, and 5 in is listed as 6.
TEST_F(Gathered, MoldingHeightsAreListedInWholeInches)
{
    struct Case {
        int16_t sixteenths;
        const char* size;
    };
    for (const Case& c : {Case{7, "1 in"}, Case{5, "0 in"}, Case{80, "6 in"}, Case{96, "6 in"}, Case{112, "7 in"}}) {
        WalledRoom walled(floor(1));
        walled.counted->getRoomPar()->setMoldingHeight(0, c.sixteenths);
        walled.counted->getRoomPar()->setMoldingHeight(2, c.sixteenths);
        matList list;
        list.addRoomRows(*walled.counted);
        EXPECT_EQ(sizeOf(list, kInterior, 110), c.size) << c.sixteenths;
        EXPECT_EQ(sizeOf(list, kInterior, 130), c.size) << c.sixteenths;
        floor(1).getRooms().setAt(walled.counted->getSequence() >= 0 ? walled.counted->getSequence() : 0, nullptr);
    }
}

// The wallboard count of a walled room on a floor of a document of its own
// after a change to its first wall (12 feet: 12 halves of sheets).
int32_t roomWallboardAfter(int16_t floorNumber, void (*change)(Wall&))
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(floorNumber, std::make_unique<plan>(&document));
    WalledRoom walled(*document.getFloorPlan(floorNumber));
    change(*walled.walls[0]);
    matList list;
    list.addRoomRows(*walled.counted);
    return countOf(list, kWallboard, 10);
}

TEST_F(Gathered, RoomWallsThatAreNotCounted)
{
    struct Case {
        const char* what;
        int16_t floor;
        void (*change)(Wall&);
        int32_t halves;
    };
    const std::vector<Case> cases = {
        {"plain", 1, [](Wall&) {}, kRoomSheetHalves},
        {"invisible", 1, [](Wall& wall) { wall.setInvisible(true); }, kRoomSheetHalves - 12},
        {"wall type", 1, [](Wall& wall) { wall.setWallTypeIndexes(3, 0, 0); }, kRoomSheetHalves - 12},
        {"railing", 1, [](Wall& wall) { wall.setRailing(true); }, kRoomSheetHalves - 12},
        // A railing with a wall under it counts its pieces and half again
        // (6 + 2 = 8 pieces, 4 halves), without courses.
        {"railing on a wall", 1,
         [](Wall& wall) {
             wall.setRailing(true);
             wall.setStateFlags(0x4);
         },
         kRoomSheetHalves - 12 + 4},
        // An untyped room's foundation walls on the lowest floor are not lined.
        {"foundation on the ground", 0, [](Wall& wall) { wall.setFoundationWall(true); }, kRoomSheetHalves - 12},
        {"foundation upstairs", 1, [](Wall& wall) { wall.setFoundationWall(true); }, kRoomSheetHalves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(roomWallboardAfter(c.floor, c.change), (c.halves + 3) / 4);
    }
}

TEST_F(Gathered, FloorAndCeilingLayersByArea)
{
    WalledRoom walled(floor(1));
    room& counted = *walled.counted;
    const int16_t oak = addMaterial("Oak", matDesc::kTypeArea);
    const int16_t ply = addMaterial("Plywood", matDesc::kTypeArea);
    const int16_t board = addMaterial("Board", matDesc::kTypeArea);
    const int16_t joists = addMaterial("Subfloor", matDesc::kTypeArea);
    counted.setMaterialNumber(1, oak);
    counted.setMaterialNumber(4, ply);
    // The subfloor is the floor structure's, not a layer of the room.
    counted.setMaterialNumber(7, joists);
    counted.setMaterialNumber(2, board);
    struct Case {
        const char* what;
        int16_t type;
        uint8_t deckLevel;
        int32_t floorCategory;
        bool floorRows;
    };
    for (const Case& c : {Case{"room", 11, 0, kFloorLayers, true}, Case{"deck", 4, 0, kDeckLayers, true},
                          Case{"deck at floor level", 4, 1, kDeckLayers, false}}) {
        SCOPED_TRACE(c.what);
        counted.setRoomType(c.type);
        counted.setDeckLevelFlag(c.deckLevel);
        matList list;
        list.addRoomRows(counted);
        EXPECT_EQ(findItemInGatheredRows(list, c.floorCategory, oak) != nullptr, c.floorRows);
        EXPECT_EQ(findItemInGatheredRows(list, c.floorCategory, ply) != nullptr, c.floorRows);
        // Layers that stand for the next one (underlayments 2 and 3) add nothing.
        EXPECT_EQ(rowsOf(list, c.floorCategory).size(), c.floorRows ? 2u : 0u);
        EXPECT_EQ(findItemInGatheredRows(list, c.floorCategory, joists), nullptr);
        if (c.floorRows) {
            EXPECT_GT(findItemInGatheredRows(list, c.floorCategory, oak)->getCount(), 0);
        }
    }
    counted.setRoomType(11);
    matList list;
    list.addRoomRows(counted);
    const matRecord* ceiling = findItemInGatheredRows(list, kWallboard, board);
    ASSERT_NE(ceiling, nullptr);
    EXPECT_EQ(ceiling->getDescription(), "Board");
    // The room's 12 x 16 feet.
    EXPECT_EQ(ceiling->getCount(), 192);
    EXPECT_EQ(findItemInGatheredRows(list, kFloorLayers, oak)->getCount(), 192);
    // A floor with platforms lists the surfaces through them.
    floor(1).addPlatform(new platForm(), -1);
    matList withPlatforms;
    withPlatforms.addRoomRows(counted);
    EXPECT_TRUE(rowsOf(withPlatforms, kFloorLayers).empty());
    EXPECT_EQ(findItemInGatheredRows(withPlatforms, kWallboard, board), nullptr);
    EXPECT_EQ(countOf(withPlatforms, kWallboard, 10), (kRoomSheetHalves + 3) / 4);
}

TEST_F(Gathered, AnAtticWallAboveARoomGivesItsSurface)
{
    WalledRoom walled(floor(0));
    // Over the first wall an attic wall 4 feet high on its whole length.
    auto* attic = new Wall;
    attic->setReferenceLine(pvector(Location2(0, 0), Location2(12 * kFoot, 0)));
    attic->getHeightSegments().emplace_back(WallHeightSegment::kTop, 4 * kFoot, 4 * kFoot);
    attic->getHeightSegments().back().setPosition(1, attic->getLength());
    attic->setAtticWall(true);
    attic->setFloor(&floor(1));
    floor(1).getWalls().setAt(0, attic);
    Wall* above = nullptr;
    EXPECT_NEAR(atticWallAreaAbove(*walled.counted->getWallSides()[0], 0.0, 144.0, above), 48.0 * 144.0, 1e-6);
    EXPECT_EQ(above, attic);
    attic->setAtticWall(false);
    EXPECT_EQ(atticWallAreaAbove(*walled.counted->getWallSides()[0], 0.0, 144.0, above), 0.0);
}

// With an area, only the pieces of the wall sides inside it count.
TEST_F(Gathered, RoomWallsCountTheirPiecesInsideTheArea)
{
    struct Case {
        const char* what;
        std::vector<Location2> area;
        int32_t halves;
    };
    const std::vector<Case> cases = {
        // The left half: 6 feet of the bottom and the top walls (3 pieces,
        // 6 halves each) and the whole left wall (16).
        {"left half", rectangle(-10, -10, 72, 300), 6 + 6 + 16},
        {"outside", rectangle(500, 0, 600, 100), 0},
        {"around it", rectangle(-10, -10, 200, 300), kRoomSheetHalves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WalledRoom walled(floor(1));
        const auto area = areaOf(c.area);
        matList list;
        list.setAreaPolyline(area.get());
        list.addRoomRows(*walled.counted);
        EXPECT_EQ(countOf(list, kWallboard, 10), (c.halves + 3) / 4);
    }
}

// With an area, the room's floor and ceiling layers count the part of the
// room inside it: a room outside it lists none.
TEST_F(Gathered, RoomFloorAndCeilingLayersCountTheirPartInsideTheArea)
{
    struct Case {
        const char* what;
        std::vector<Location2> area;
        int32_t squareFeet;
    };
    const std::vector<Case> cases = {
        {"no area", {}, 12 * 16},
        // The left half: 6 of the room's 12 feet across.
        {"left half", rectangle(-10, -10, 72, 300), 6 * 16},
        {"outside", rectangle(500, 0, 600, 100), 0},
        {"around it", rectangle(-10, -10, 200, 300), 12 * 16},
    };
    const int16_t oak = addMaterial("Oak", matDesc::kTypeArea);
    const int16_t board = addMaterial("Board", matDesc::kTypeArea);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WalledRoom walled(floor(1));
        walled.counted->setRoomType(11);
        walled.counted->setMaterialNumber(1, oak);
        walled.counted->setMaterialNumber(2, board);
        const auto area = c.area.empty() ? nullptr : areaOf(c.area);
        matList list;
        list.setAreaPolyline(area.get());
        list.addRoomRows(*walled.counted);
        for (const int16_t material : {oak, board}) {
            const matRecord* row = findItemInGatheredRows(list, material == oak ? kFloorLayers : kWallboard, material);
            EXPECT_EQ(row != nullptr ? row->getCount() : 0, c.squareFeet) << (material == oak ? "floor" : "ceiling");
        }
        floor(1).getRooms().setAt(walled.counted->getSequence() >= 0 ? walled.counted->getSequence() : 0, nullptr);
    }
}

// A side cut by the area several times gives a piece per stretch inside,
// as places along the wall from its start.
TEST_F(Gathered, AWallSideCutByTheAreaGivesItsPiecesInside)
{
    WalledRoom walled(floor(0));
    // A notch across the bottom wall: inside from 0 to 24 and from 96 to 144.
    const auto area = areaOf({{-10, -10}, {154, -10}, {154, 50}, {96, 50}, {96, -5}, {24, -5}, {24, 50}, {-10, 50}});
    std::vector<std::pair<double, double>> pieces;
    ASSERT_EQ(roomWallSidePieces(area.get(), *walled.counted->getWallSides()[0], pieces), 2);
    EXPECT_NEAR(pieces[0].first, 0.0, 1e-9);
    EXPECT_NEAR(pieces[0].second, 24.0, 1e-9);
    EXPECT_NEAR(pieces[1].first, 96.0, 1e-9);
    EXPECT_NEAR(pieces[1].second, 144.0, 1e-9);
    ASSERT_EQ(roomWallSidePieces(nullptr, *walled.counted->getWallSides()[0], pieces), 1);
    EXPECT_NEAR(pieces[0].second - pieces[0].first, 144.0, 1e-9);
}

// --- The envelope -----------------------------------------------------------------

constexpr int32_t kEnvelopeStep = 16;

// The walled room with the exterior room round it, on side 1 of every wall
// (the walls run anticlockwise: side 1 is outside). With north up the
// plan the first wall (12 ft) faces south and holds a window 3 ft wide and
// 5 ft high; the second (16 ft) faces east and holds a door of 3 ft by 6 ft
// 8 in; the walls are 4 in thick.
struct EnvelopedRoom {
    explicit EnvelopedRoom(plan& floor, int32_t outsideType = RoomType::kExterior) : walled(floor)
    {
        outside = new room;
        outside->joinPlan(&floor);
        outside->setRoomType(static_cast<int16_t>(outsideType));
        for (size_t i = 0; i < 4; ++i) {
            walled.walls[i]->setThickness(4.0);
            outside->addWallSide(walled.walls[i], 1, walled.points[(i + 1) % 4].get(), walled.points[i].get());
        }
        floor.getRooms().setAt(floor.getRooms().getFirstFree(), outside);
        // Each wall side lists its room, so that the rooms see each other
        // across the walls.
        EXPECT_TRUE(walled.counted->linkWallSides());
        EXPECT_TRUE(outside->linkWallSides());
        place(window, *walled.walls[0], 100.0, 36.0, 20, 80);
        place(entry, *walled.walls[1], 60.0, 36.0, 0, 80);
    }
    ~EnvelopedRoom()
    {
        for (Wall* wall : walled.walls) {
            wall->getOpeningList().clear();
        }
    }
    EnvelopedRoom(const EnvelopedRoom&) = delete;
    EnvelopedRoom& operator=(const EnvelopedRoom&) = delete;
    // Heights in inches above the floor.
    static void place(opening& hole, Wall& wall, double along, double width, int32_t bottom, int32_t top)
    {
        hole.setPositionAlong(along);
        hole.setWidth(width);
        hole.setBottomHeight(bottom * kEnvelopeStep);
        hole.setTopHeight(top * kEnvelopeStep);
        wall.getOpeningList().push_back(&hole);
    }

    WalledRoom walled;
    room* outside = nullptr;
    nwindow window{nullptr};
    door entry{nullptr};
};

// The envelope rows of a list: description and count.
std::map<std::string, int32_t> envelopeRows(const matList& list)
{
    std::map<std::string, int32_t> rows;
    for (const matRecord& row : list.rows(kGeneral)) {
        if (row.getItemNumber() == 140 || row.getItemNumber() == 340 || row.getItemNumber() == 440) {
            EXPECT_EQ(row.getUnitType(), 5) << row.getDescription();
            rows[row.getDescription()] += row.getCount();
        }
    }
    return rows;
}

// The exterior room lists, for each direction, the wall it shares with the
// house less its openings, the windows and the doors, in square feet; the
// north of the picture decides which direction each wall counts under.
TEST_F(Gathered, TheExteriorRoomListsTheHousesWallsWindowsAndDoorsByDirection)
{
    constexpr int32_t kDegree = 3600;
    // South wall 12 x 8 ft less the 15 sq ft window, east 16 x 8 ft less the
    // 20 sq ft door, north 96 and west 128 sq ft.
    const std::map<std::string, int32_t> northUp = {
        {"Wall Area - South", 81}, {"Wall Area - East", 108}, {"Wall Area - North", 96},
        {"Wall Area - West", 128}, {"Window Area - South", 15}, {"Door Area - East", 20}};
    const std::map<std::string, int32_t> northRight = {
        {"Wall Area - East", 81}, {"Wall Area - North", 108}, {"Wall Area - West", 96},
        {"Wall Area - South", 128}, {"Window Area - East", 15}, {"Door Area - North", 20}};
    struct Case {
        int32_t northAngle;
        const std::map<std::string, int32_t>* expected;
    };
    for (const Case& c : {Case{90 * kDegree, &northUp}, Case{0, &northRight}, Case{45 * kDegree + 1, &northUp},
                          Case{45 * kDegree - 1, &northRight}}) {
        EnvelopedRoom house(floor(1));
        floor(1).getPicture().setNorthAngle(c.northAngle);
        matList list;
        list.addRoomRows(*house.outside);
        EXPECT_EQ(envelopeRows(list), *c.expected) << c.northAngle;
        // The exterior room lists nothing of its own.
        EXPECT_EQ(findItemInGatheredRows(list, kWallboard, 10), nullptr);
        // The house lists no envelope: it is inside it.
        matList inside;
        inside.addRoomRows(*house.walled.counted);
        EXPECT_TRUE(envelopeRows(inside).empty()) << c.northAngle;
        EXPECT_GT(countOf(inside, kWallboard, 10), 0);
    }
}

// Walls of a main layer under 4.5 in are thin, others thick: each wall's
// areas go to its own kind only.
TEST_F(Gathered, ThinAndThickWallsAreTalliedApart)
{
    struct Case {
        double thickness;
        bool thin;
    };
    for (const Case& c : {Case{4.0, true}, Case{4.49, true}, Case{4.5, false}, Case{6.0, false}}) {
        EnvelopedRoom house(floor(1));
        house.walled.walls[0]->setThickness(c.thickness);
        EnvelopeTally tally;
        house.outside->tallyEnvelope(tally, nullptr);
        const EnvelopeTally::ByDirection& walls = c.thin ? tally.thinWalls : tally.thickWalls;
        const EnvelopeTally::ByDirection& windows = c.thin ? tally.thinWindows : tally.thickWindows;
        const EnvelopeTally::ByDirection& otherWalls = c.thin ? tally.thickWalls : tally.thinWalls;
        const EnvelopeTally::ByDirection& otherWindows = c.thin ? tally.thickWindows : tally.thinWindows;
        EXPECT_NEAR(walls[2], 144.0 * 96.0, 1e-6) << c.thickness;
        EXPECT_NEAR(windows[2], 36.0 * 60.0, 1e-6) << c.thickness;
        EXPECT_EQ(otherWalls[2], 0.0) << c.thickness;
        EXPECT_EQ(otherWindows[2], 0.0) << c.thickness;
        // The other three walls stay thin at 4 in, the door in the east one.
        EXPECT_NEAR(tally.thinWalls[1], 192.0 * 96.0, 1e-6);
        EXPECT_NEAR(tally.thinDoors[1], 36.0 * 80.0, 1e-6);
        EXPECT_NEAR(tally.thinWalls[0], 144.0 * 96.0, 1e-6);
        EXPECT_EQ(tally.thickDoors[1] + tally.thinDoors[0] + tally.thinDoors[2] + tally.thinDoors[3], 0.0);
    }
}

// What leaves the envelope out: walls that are invisible, beams or
// railings; rooms across that are outside themselves; pieces outside the
// list's area and openings in them; the lowest floor.
TEST_F(Gathered, TheEnvelopeCountsOnlyTheHousesWallsInsideTheArea)
{
    struct Case {
        const char* what;
        void (*change)(EnvelopedRoom&);
        std::map<std::string, int32_t> expected;
        int16_t floor = 1;
    };
    const std::map<std::string, int32_t> withoutSouth = {
        {"Wall Area - East", 108}, {"Wall Area - North", 96}, {"Wall Area - West", 128}, {"Door Area - East", 20}};
    const Case cases[] = {
        {"invisible", [](EnvelopedRoom& h) { h.walled.walls[0]->setInvisible(true); }, withoutSouth},
        {"beam", [](EnvelopedRoom& h) { h.walled.walls[0]->setBeam(true); }, withoutSouth},
        {"railing", [](EnvelopedRoom& h) { h.walled.walls[0]->setRailing(true); }, withoutSouth},
        // The room inside is a garage, an attic or a porch: nothing is
        // inside the envelope.
        {"garage inside", [](EnvelopedRoom& h) { h.walled.counted->setRoomType(26); }, {}},
        {"attic inside", [](EnvelopedRoom& h) { h.walled.counted->setRoomType(28); }, {}},
        {"porch inside", [](EnvelopedRoom& h) { h.walled.counted->setRoomType(2); }, {}},
        {"lowest floor", [](EnvelopedRoom&) {}, {}, 0},
    };
    for (const Case& c : cases) {
        EnvelopedRoom house(floor(c.floor));
        c.change(house);
        matList list;
        list.addRoomRows(*house.outside);
        EXPECT_EQ(envelopeRows(list), c.expected) << c.what;
    }
    // An area over 6 ft of the south wall (from 10 to 82 in): 6 x 8 ft of
    // it, the window (at 100 in) outside.
    EnvelopedRoom house(floor(1));
    const auto area = areaOf(rectangle(10, -10, 82, 10));
    matList list;
    list.setAreaPolyline(area.get());
    list.addRoomRows(*house.outside);
    EXPECT_EQ(envelopeRows(list), (std::map<std::string, int32_t>{{"Wall Area - South", 48}}));
}

// A garage outside the house counts the walls it shares with it.
TEST_F(Gathered, AGarageAgainstTheHouseListsTheSharedWallsAsEnvelope)
{
    EnvelopedRoom house(floor(1), 26);
    matList list;
    list.addRoomRows(*house.outside);
    EXPECT_EQ(envelopeRows(list).at("Window Area - South"), 15);
    EXPECT_EQ(envelopeRows(list).at("Door Area - East"), 20);
}

// A mulled unit of a door and a window, with a unit of two windows inside
// it, counts its doors as doors and its windows as windows.
TEST_F(Gathered, AMulledUnitAddsItsDoorsAndWindowsApart)
{
    EnvelopedRoom house(floor(1));
    house.walled.walls[2]->getOpeningList().clear();
    mullOpening unit(nullptr);
    unit.setPositionAlong(72.0);
    auto part = [](double width, int32_t top) {
        auto made = std::make_unique<nwindow>(nullptr);
        made->setWidth(width);
        made->setBottomHeight(0);
        made->setTopHeight(top * kEnvelopeStep);
        return made;
    };
    auto entry = std::make_unique<door>(nullptr);
    entry->setWidth(36.0);
    entry->setBottomHeight(0);
    entry->setTopHeight(84 * kEnvelopeStep);
    unit.addPart(std::move(entry));
    unit.addPart(part(24.0, 48));
    auto inner = std::make_unique<mullOpening>(nullptr);
    inner->addPart(part(12.0, 36));
    inner->addPart(part(12.0, 24));
    unit.addPart(std::move(inner));
    double doors = 0.0;
    double windows = 0.0;
    unit.sumOpeningAreas(doors, windows);
    EXPECT_NEAR(doors, 36.0 * 84.0, 1e-9);
    EXPECT_NEAR(windows, 24.0 * 48.0 + 12.0 * 36.0 + 12.0 * 24.0, 1e-9);
    // In the north wall: 21 sq ft of door, 12 of windows.
    house.walled.walls[2]->getOpeningList().push_back(&unit);
    matList list;
    list.addRoomRows(*house.outside);
    const auto rows = envelopeRows(list);
    EXPECT_EQ(rows.at("Door Area - North"), 21);
    EXPECT_EQ(rows.at("Window Area - North"), 13);
    EXPECT_EQ(rows.at("Wall Area - North"), 96 - 21 - 13);
}

// --- Roofs -------------------------------------------------------------------------

Roof* addRoofPlane(plan& floor, const std::vector<Location2>& corners, int16_t material, double pitch)
{
    auto* plane = new Roof;
    plane->setFromPoints(corners, false, true);
    plane->setMaterialNumber(0, material);
    plane->setPitch(pitch);
    floor.getPicture().addObject(plane);
    return plane;
}

TEST(NominalLumber, SixteenthsToNominalInches)
{
    const std::vector<std::pair<int32_t, int32_t>> cases = {
        {24, 2}, {56, 4}, {88, 6}, {116, 8}, {16, 1}, {0, 1}, {-24, 2}, {184, 12}};
    for (const auto& [sixteenths, nominal] : cases) {
        EXPECT_EQ(nominalLumberSize(sixteenths), nominal) << sixteenths;
    }
}

TEST_F(Gathered, RoofRowsByMaterialSheetsAndEdges)
{
    const int16_t shingles = addMaterial("Cedar Shingles", matDesc::kTypeArea);
    // 12 x 16 feet flat and 12 x 12 feet at 60 degrees (twice its plan area).
    Roof* first = addRoofPlane(floor(1), rectangle(0, 0, 144, 192), shingles, 0.0);
    first->setEdgeLength(0, 100.4);
    first->setEdgeLength(1, 50.0);
    Roof* second = addRoofPlane(floor(1), rectangle(200, 0, 344, 144), -32768, std::acos(0.5));
    second->setEdgeLength(0, 20.0);
    // Too steep to count.
    addRoofPlane(floor(1), rectangle(400, 0, 500, 100), shingles, 89.95 * 3.14159265358979 / 180.0);
    defaults().ensureWallFrameSpec();
    auto& framing = mDocument.getRoofParms().getMaterialListValues().edgeFraming;
    framing = {1.5, 5.5, 1.5, 7.25};
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.addRoofRows(&floor(1));

    const std::vector<const matRecord*> rows = rowsOf(list, kRoof);
    ASSERT_GE(rows.size(), 2u);
    // The no-material slot comes first: 288 square feet, then 192.
    EXPECT_EQ(rows[0]->getItemNumber(), 100);
    EXPECT_EQ(rows[0]->getDescription(), "Shingles");
    EXPECT_EQ(rows[0]->getCount(), 288);
    EXPECT_EQ(rows[1]->getDescription(), "Cedar Shingles");
    EXPECT_EQ(rows[1]->getCount(), 192);
    EXPECT_EQ(rows[1]->getUnitType(), 5);
    // 480 square feet: 15 sheets.
    const matRecord* sheathing = findItemInGatheredRows(list, kRoof, 120);
    ASSERT_NE(sheathing, nullptr);
    EXPECT_EQ(sheathing->getCount(), 15);
    EXPECT_EQ(sheathing->getSize(), "4'x8'");
    const matRecord* ridge = findItemInGatheredRows(list, kRoof, 190);
    ASSERT_NE(ridge, nullptr);
    EXPECT_EQ(ridge->getCount(), 120) << "the edge lengths truncated";
    EXPECT_EQ(ridge->getUnitType(), 11);
    // 1.5 and 5.5 inches are 24 and 88 sixteenths: a 2x6.
    EXPECT_EQ(ridge->getSize(), "2x6");
    EXPECT_EQ(sizeOf(list, kRoof, 200), "2x8");
    EXPECT_EQ(countOf(list, kRoof, 200), 50);
}

TEST_F(Gathered, MetricRoofsCountSquareMetresAndTakeTheFramingAsItIs)
{
    UnitSystemGuard metric(true);
    defaults().ensureWallFrameSpec();
    Roof* plane = addRoofPlane(floor(1), rectangle(0, 0, 120, 240), -32768, 0.0);
    plane->setEdgeLength(0, 240.0);
    plane->setEdgeLength(1, 120.0);
    mDocument.getRoofParms().getMaterialListValues().edgeFraming = {4.0, 14.0, 4.0, 19.0};
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.addRoofRows(&floor(1));
    // 28,800 square centimetres: one sheet; 288 counted units of 100.
    EXPECT_EQ(countOf(list, kRoof, 120), 1);
    EXPECT_EQ(sizeOf(list, kRoof, 120), "1220x2440");
    EXPECT_EQ(countOf(list, kRoof, 100), 288);
    EXPECT_EQ(sizeOf(list, kRoof, 190), "140 by 40") << "the second value first";
    EXPECT_EQ(sizeOf(list, kRoof, 200), "190 by 40");
}

// A roof plane that counts a row of its own.
class ListedPlane : public Roof {
public:
    explicit ListedPlane(int32_t item) : mItem(item) {}
    void addMaterialListItems(matList& list) override { addProbeRow(list, mItem); }

private:
    int32_t mItem;
};

TEST_F(Gathered, RoofPlanesOutOfTheAreasAndPlanesWithRowsOfTheirOwn)
{
    defaults().ensureWallFrameSpec();
    // Counted: 144 square feet on floor 0 and 16 on floor 1, each listed.
    for (const auto& [n, item, x0] : {std::tuple{0, 301, 0.0}, std::tuple{1, 302, 0.0}}) {
        auto* plane = new ListedPlane(item);
        plane->setFromPoints(rectangle(x0, 0, x0 + (n == 0 ? 144 : 48), n == 0 ? 144 : 48), false, true);
        plane->setListed(true);
        floor(n).getPicture().addObject(plane);
    }
    // Flagged out of the areas, and an open plane: neither counts its area,
    // and the open one adds no rows of its own.
    for (const uint32_t flags : {Roof::kNotCounted, Roof::kNotCountedSecond}) {
        Roof* out = addRoofPlane(floor(1), rectangle(300, 0, 444, 144), -32768, 0.0);
        out->setRoofFlags(flags);
    }
    auto* open = new ListedPlane(303);
    open->setFromPoints(rectangle(600, 0, 744, 144), false, false);
    open->setListed(true);
    floor(1).getPicture().addObject(open);
    auto* unlisted = new ListedPlane(304);
    unlisted->setFromPoints(rectangle(800, 0, 944, 144), false, true);
    floor(1).getPicture().addObject(unlisted);

    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.addRoofRows(&floor(1));
    // 144 + 16 + the unlisted 144 square feet (an open outline still has
    // edges: its area counts); planes with rows add theirs in floor order.
    EXPECT_EQ(countOf(list, kRoof, 100), 144 + 16 + 144 + 144);
    EXPECT_EQ(probeItems(list), (std::vector<int32_t>{301, 302}));
}

// With an area, roof planes count their area inside it, planes wholly
// outside count neither area nor edges, and only planes whose position lies
// inside add rows of their own.
TEST_F(Gathered, RoofPlanesCountTheirPartInsideTheArea)
{
    defaults().ensureWallFrameSpec();
    // 12 x 16 feet, half of it inside.
    Roof* half = addRoofPlane(floor(1), rectangle(0, 0, 144, 192), -32768, 0.0);
    half->setEdgeLength(0, 30.0);
    Roof* outside = addRoofPlane(floor(1), rectangle(400, 0, 544, 144), -32768, 0.0);
    outside->setEdgeLength(0, 70.0);
    // Listed planes: one wholly inside, one whose position (its middle)
    // lies outside while a corner of 12 x 10 inches reaches in.
    auto* listedInside = new ListedPlane(311);
    listedInside->setFromPoints(rectangle(0, 200, 48, 248), false, true);
    listedInside->setListed(true);
    floor(1).getPicture().addObject(listedInside);
    auto* listedOutside = new ListedPlane(312);
    listedOutside->setFromPoints(rectangle(60, 250, 204, 394), false, true);
    listedOutside->setListed(true);
    floor(1).getPicture().addObject(listedOutside);
    const auto area = areaOf(rectangle(-10, -10, 72, 260));
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.setAreaPolyline(area.get());
    list.addRoofRows(&floor(1));
    // 72 x 192 + 48 x 48 + 12 x 10 = 16,248 square inches: 112.8 square
    // feet, 3.5 sheets.
    EXPECT_EQ(countOf(list, kRoof, 100), 113);
    EXPECT_EQ(countOf(list, kRoof, 120), 4);
    EXPECT_EQ(countOf(list, kRoof, 190), 30) << "the outside plane's edges do not count";
    EXPECT_EQ(probeItems(list), (std::vector<int32_t>{311}));
}

TEST_F(Gathered, RoofSettingsRows)
{
    matList list;
    list.addRoofParmRow(200, 1, 12.5);
    list.addRoofParmRow(200, 1, 13.5);
    const std::vector<const matRecord*> rows = rowsOf(list, kRoof);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->getItemNumber(), 200);
    EXPECT_EQ(rows[0]->getItemVariant(), 1);
    EXPECT_EQ(rows[0]->getDescription(), "Valley Flashing");
    EXPECT_EQ(rows[0]->getSize(), "24 ga");
    EXPECT_EQ(rows[0]->getUnitType(), 11);
    // 12.5 rounds to the even 12, 13.5 to 14.
    EXPECT_EQ(rows[0]->getCount(), 26);
}

// --- General rows of a floor -----------------------------------------------------

TEST_F(Gathered, FloorAreasAndInsulation)
{
    auto& values = mDocument.getRoofParms().getMaterialListValues();
    values.floorAreas = {720.0, 27648.0};
    values.secondFloorAreas = {0.0, 13824.0};
    values.totalArea = 28368.0;
    // Batts 16 and 24 inches wide (length steps).
    values.floorLengths = {{256.0, 384.0}, {256.0, 256.0}};
    values.totalLength = 256.0;
    {
        matList list(matColumnSet::reportDefaults(), &mDocument, false);
        list.addFloorGeneralRows(&floor(0), 0);
        // 5 square feet is the least area row.
        EXPECT_EQ(countOf(list, kGeneral, 540), 5);
        EXPECT_EQ(findItemInGatheredRows(list, kGeneral, 740), nullptr);
        // 720 / (16 x 48) = 0.9 sheets: none.
        EXPECT_EQ(list.rows(kInsulation).size(), 0u);
    }
    {
        matList list(matColumnSet::reportDefaults(), &mDocument, false);
        list.addFloorGeneralRows(&floor(1), 1);
        EXPECT_EQ(countOf(list, kGeneral, 540), 192);
        EXPECT_EQ(countOf(list, kGeneral, 740), 96);
        EXPECT_EQ(countOf(list, kGeneral, 640), 197);
        // 27,648 / (16 x 48) = 36 batts, sized 12" by 16" by 48".
        const matRecord* floorBatts = findItemInGatheredRows(list, kInsulation, 140);
        ASSERT_NE(floorBatts, nullptr);
        EXPECT_EQ(floorBatts->getCount(), 36);
        EXPECT_EQ(floorBatts->getSize(), "12/16/48");
        // The second pass takes the second length of the floor below: 24".
        EXPECT_EQ(countOf(list, kInsulation, 180), 12);
        EXPECT_EQ(sizeOf(list, kInsulation, 180), "12/24/48");
        EXPECT_EQ(countOf(list, kInsulation, 160), 36);
    }
    {
        matList list(matColumnSet::reportDefaults(), &mDocument, false);
        values.floorAreas = {576.0};
        list.addFloorGeneralRows(&floor(0), 0);
        EXPECT_EQ(findItemInGatheredRows(list, kGeneral, 540), nullptr) << "4 square feet add nothing";
    }
}

// --- Countertops -------------------------------------------------------------------

TEST_F(Gathered, CountertopRowsByRoomWithEdgesAndBacksplash)
{
    const int16_t granite = addMaterial("Granite", matDesc::kTypeArea);
    defaults().setDefaultMaterialNumber(9, granite);
    auto* kitchen = new room;
    kitchen->setOutline(rectangle(0, 0, 240, 240));
    kitchen->setRoomTypeGroup(7);
    floor(0).getRooms().setAt(0, kitchen);
    // 96 x 24 inches: the back edge a backsplash, the left end against a
    // wall; front and right edge finished.
    CounterTop top;
    top.setFromPoints(rectangle(12, 12, 108, 36), false, true);
    ASSERT_EQ(top.numEdges(), 4);
    top.setThickness(1.5);
    top.setEdgeFlags(2, CounterTop::kBacksplashEdge);
    top.setEdgeFlags(3, CounterTop::kUnfinishedEdge);
    auto list = collecting(0);
    list->addCountertopRows(top);
    const std::vector<const matRecord*> rows = rowsOf(*list, kCabinets);
    ASSERT_EQ(rows.size(), 3u);
    // 2,304 square inches of granite: 16 square feet.
    EXPECT_EQ(rows[0]->getItemNumber(), 144);
    EXPECT_EQ(rows[0]->getDescription(), "Granite");
    EXPECT_EQ(rows[0]->getCount(), 16);
    EXPECT_EQ(rows[1]->getItemNumber(), 154);
    EXPECT_EQ(rows[1]->getDescription(), "Kitchen Edge");
    EXPECT_EQ(rows[1]->getCount(), 120);
    EXPECT_EQ(rows[1]->getItemVariant(), granite);
    EXPECT_EQ(rows[1]->getUnitType(), 11);
    EXPECT_EQ(rows[2]->getItemNumber(), 164);
    EXPECT_EQ(rows[2]->getCount(), 96);

    // In a bath (room type 11) the same top counts under kind 1.
    kitchen->setRoomType(11);
    auto bath = collecting(0);
    bath->addCountertopRows(top);
    EXPECT_EQ(countOf(*bath, kCabinets, 141), 16);
    EXPECT_EQ(findItemInGatheredRows(*bath, kCabinets, 151)->getDescription(), "Bath Edge");
}

TEST_F(Gathered, ACountertopWithoutAMaterialIsReported)
{
    CounterTop top;
    top.setFromPoints(rectangle(0, 0, 96, 24), false, true);
    ReportWatch watch;
    auto list = collecting(0);
    list->addCountertopRows(top);
    EXPECT_EQ(watch.countCode(314007815), 1);
    EXPECT_EQ(list->rowCount(), 0u);
    // Without a plan being collected nothing happens at all.
    matList idle(matColumnSet::reportDefaults(), &mDocument, false);
    idle.addCountertopRows(top);
    EXPECT_EQ(watch.countCode(314007815), 1);
}

TEST_F(Gathered, TheCabinetUnderACountertopGivesItsMaterialAndThickness)
{
    const int16_t laminate = addMaterial("Laminate", matDesc::kTypeArea);
    auto* base = new cabinet;
    base->setCounterTopMaterial(laminate);
    base->setCounterTopThickness(24);
    floor(0).getCabinets().setAt(0, base);
    CounterTop top;
    top.setFromPoints(rectangle(0, 0, 96, 24), false, true);
    top.setCabinetIndex(0);
    auto list = collecting(0);
    list->addCountertopRows(top);
    const matRecord* surface = findItemInGatheredRows(*list, kCabinets, 140);
    ASSERT_NE(surface, nullptr) << "no room around the cabinet";
    EXPECT_EQ(surface->getDescription(), "Laminate");
    EXPECT_EQ(surface->getItemVariant(), laminate);
}

// --- Slabs and foundations ---------------------------------------------------------

// A foundation slab of 12 x 16 feet, 4 inches thick.
Slab* foundationSlab(plan& floor, int16_t material)
{
    auto* slab = new Slab;
    slab->setFromPoints(rectangle(0, 0, 12 * kFoot, 16 * kFoot), false, true);
    slab->setThickness(4.0);
    slab->setPolyType(Slab::kFootingSlabKind);
    slab->setMaterialNumber(static_cast<uint16_t>(material));
    floor.getPicture().addObject(slab);
    return slab;
}

TEST_F(Gathered, AFoundationSlabAddsItsConcreteVolume)
{
    const int16_t concrete = addMaterial("Concrete", 7);
    Slab* slab = foundationSlab(floor(0), concrete);
    auto list = collecting(0);
    list->addSlabRows(*slab);
    const std::vector<const matRecord*> rows = rowsOf(*list, kFoundation);
    ASSERT_EQ(rows.size(), 1u) << "no footing rows without a default foundation";
    // 27,648 square inches x 4 inches / 466.56: 237 hundredths of a yard.
    EXPECT_EQ(rows[0]->getItemNumber(), 80);
    EXPECT_EQ(rows[0]->getCount(), 237);
    EXPECT_EQ(rows[0]->getUnitType(), 8);
    EXPECT_EQ(rows[0]->getDescription(), "Slab");
    EXPECT_EQ(rows[0]->getSize(), "192 sq ft");
}

TEST_F(Gathered, FoundationRows)
{
    {
        matList list;
        // Four square feet are too little for a slab row; the fifth counts.
        list.addSlabVolumeRow(576.0, 576.0 * 4.0);
        EXPECT_EQ(list.rowCount(), 0u);
        list.addSlabVolumeRow(577.0, 466.56 * 3.0);
        EXPECT_EQ(countOf(list, kFoundation, 80), 3);
    }
    {
        // 56 feet of outline plus 10 feet, in 6-foot forms: 11.
        matList list;
        list.addFootingLengthRow(672.0);
        EXPECT_EQ(countOf(list, kFoundation, 70), 11);
        EXPECT_EQ(findItemInGatheredRows(list, kFoundation, 70)->getDescription(), "Forms");
    }
    {
        foundation footing;
        matList list;
        // 56 feet of a footing 16 x 8 inches: 86,016 cubic inches, 184.36.
        list.addFootingRow(footing, 672.0, 16.0, 8.0);
        const matRecord* row = findItemInGatheredRows(list, kFoundation, 40);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getCount(), 184);
        EXPECT_EQ(row->getSize(), "16 x 8");
        EXPECT_EQ(row->getUnitType(), 8);
        footing.setKind(1);
        matList other;
        other.addFootingRow(footing, 672.0, 16.0, 8.0);
        EXPECT_EQ(other.rowCount(), 0u) << "only footings of kinds 0 and 2";
    }
    {
        UnitSystemGuard metric(true);
        matList list;
        // 2 square metres, 10 cm deep: 20 hundredths of a cubic metre.
        list.addSlabVolumeRow(20000.0, 200000.0);
        EXPECT_EQ(countOf(list, kFoundation, 80), 20);
        EXPECT_EQ(sizeOf(list, kFoundation, 80), "2.00 sq m");
    }
}

// A foundation wall adds the forms along it and the concrete of its footing,
// over the stretch of it that is gathered, unless the foundation stands on
// piers.
TEST_F(Gathered, FoundationWallsAddTheirFootings)
{
    auto* settings = dynamic_cast<foundation*>(defaults().getDefault(26));
    ASSERT_NE(settings, nullptr);
    struct Case {
        const char* what;
        bool foundationWall;
        int16_t kind;
        std::optional<std::pair<double, double>> range;
        int32_t forms;
        int32_t concrete;
    };
    // A 20-foot wall on a footing 16 x 8 inches: (240 + 120) / 72 forms,
    // 240 x 16 x 8 / 466.56 = 65.8 hundredths of a cubic yard; half of it
    // (120 + 120) / 72 = 3.3 and 32.9.
    const std::vector<Case> cases = {
        {"foundation wall", true, 0, std::nullopt, 5, 66},
        {"slab foundation", true, foundation::kSlab, std::nullopt, 5, 66},
        {"half of it gathered", true, 0, std::pair{60.0, 180.0}, 3, 33},
        {"a range beyond its end", true, 0, std::pair{120.0, 400.0}, 3, 33},
        {"piers", true, foundation::kPiers, std::nullopt, 0, 0},
        {"not a foundation wall", false, 0, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings->setKind(c.kind);
        Wall wall;
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(20 * kFoot, 0)));
        wall.setFloor(&floor(0));
        wall.setFoundationWall(c.foundationWall);
        wall.setFootingThickness(16.0);
        wall.setFootingHeight(8.0);
        matList list;
        list.addWallRows(wall, c.range, 4);
        EXPECT_EQ(countOf(list, kFoundation, 70), c.forms);
        EXPECT_EQ(countOf(list, kFoundation, 40), c.concrete);
        EXPECT_EQ(sizeOf(list, kFoundation, 40), c.concrete > 0 ? "16 x 8" : "(no row)");
    }
    // Metric: 6 m of a footing 40 x 20 cm is 0.48 cubic metres; forms of
    // 180 cm along 600 + 300 cm.
    settings->setKind(0);
    const UnitSystemGuard metric(true);
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(600, 0)));
    wall.setFloor(&floor(0));
    wall.setFoundationWall(true);
    wall.setFootingThickness(40.0);
    wall.setFootingHeight(20.0);
    matList list;
    list.addWallRows(wall, std::nullopt, 4);
    EXPECT_EQ(countOf(list, kFoundation, 70), 5);
    EXPECT_EQ(countOf(list, kFoundation, 40), 48);
}

// Every wall that stands gives one row named after its height at the
// middle of the gathered run, counting the run's length.
TEST_F(Gathered, AWallAddsItsRowNamedByItsHeightCountingItsRun)
{
    constexpr int32_t kFraming = 6;
    constexpr int32_t kWallItem = 100;
    struct Case {
        const char* what;
        double top;
        double bottom;
        std::optional<std::pair<double, double>> range;
        bool invisible;
        uint32_t railing; // 0 none, else the railing flags
        bool foundationWall;
        int32_t category;
        int32_t count;
        const char* size;
        const char* description;
    };
    // A 20-foot wall; its top 8 feet over its bottom unless the case says.
    const std::vector<Case> cases = {
        {"an 8-foot wall", 96, 0, std::nullopt, false, 0, false, kFraming, 240, "96 high Wall",
         "Adjustable Thickness (wood frame)"},
        {"its bottom raised", 96, 12.5, std::nullopt, false, 0, false, kFraming, 240, "83 1/2 high Wall",
         "Adjustable Thickness (wood frame)"},
        {"a part of it gathered", 96, 0, std::pair{30.0, 130.0}, false, 0, false, kFraming, 100, "96 high Wall",
         "Adjustable Thickness (wood frame)"},
        {"a foundation wall", 96, 0, std::nullopt, false, 0, true, kFoundation, 240, "96 high Wall",
         "Adjustable Thickness (concrete)"},
        {"a solid railing", 36, 0, std::nullopt, false, 0x4, false, kFraming, 240, "36 high Wall",
         "Adjustable Thickness (wood frame)"},
        {"an open railing", 36, 0, std::nullopt, false, 0x1, false, kFraming, 0, "(no row)", ""},
        {"an invisible wall", 96, 0, std::nullopt, true, 0, false, kFraming, 0, "(no row)", ""},
        {"top on its bottom", 40, 40, std::nullopt, false, 0, false, kFraming, 0, "(no row)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wall wall;
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(20 * kFoot, 0)));
        wall.setFloor(&floor(1));
        wall.setInvisible(c.invisible);
        wall.setRailing(c.railing != 0);
        wall.setRailingFlags(c.railing);
        wall.setFoundationWall(c.foundationWall);
        wall.getHeightSegments() = {WallHeightSegment(WallHeightSegment::kTop, c.top, c.top),
                                    WallHeightSegment(WallHeightSegment::kBase, c.bottom, c.bottom)};
        for (WallHeightSegment& segment : wall.getHeightSegments()) {
            segment.setPosition(0, 0.0);
            segment.setPosition(1, 20 * kFoot);
        }
        matList list;
        if (c.range) {
            list.setReferenceRange(c.range->first, c.range->second);
        }
        wall.addMaterialListRows(list);
        EXPECT_EQ(countOf(list, c.category, kWallItem), c.count);
        EXPECT_EQ(sizeOf(list, c.category, kWallItem), c.size);
        const matRecord* row = findItemInGatheredRows(list, c.category, kWallItem);
        EXPECT_EQ(row != nullptr ? row->getDescription() : std::string(), c.description);
        // The row counts a running length, shown in feet.
        if (row != nullptr) {
            EXPECT_EQ(row->getUnitType(), 11);
        }
    }
}

// A curved wall is as long as its arc: a quarter turn of 10 ft radius
// counts 188 in of wall row (not its 170 in chord), and its footing of
// 16 x 8 in 188.5 x 16 x 8 / 466.56 = 51.7 hundredths of a cubic yard.
TEST_F(Gathered, ACurvedWallCountsItsRunAndItsFootingRoundItsArc)
{
    const cirArc quarter(Location2(0, 0), 10 * kFoot, 0.0, 1.5707963267948966, false);
    Wall wall;
    wall.setReferenceLine(quarter);
    ASSERT_TRUE(wall.isCurved());
    wall.setFloor(&floor(1));
    wall.getHeightSegments() = {WallHeightSegment(WallHeightSegment::kTop, 96, 96),
                                WallHeightSegment(WallHeightSegment::kBase, 0, 0)};
    for (WallHeightSegment& segment : wall.getHeightSegments()) {
        // Heights are placed round the arc.
        segment.setPosition(0, 0.0);
        segment.setPosition(1, wall.getLength());
    }
    matList list;
    wall.addMaterialListRows(list);
    EXPECT_EQ(countOf(list, 6, 100), 188);
    EXPECT_EQ(sizeOf(list, 6, 100), "96 high Wall");

    auto* settings = dynamic_cast<foundation*>(defaults().getDefault(26));
    ASSERT_NE(settings, nullptr);
    settings->setKind(0);
    Wall footed;
    footed.setReferenceLine(quarter);
    footed.setFloor(&floor(0));
    footed.setFoundationWall(true);
    footed.setFootingThickness(16.0);
    footed.setFootingHeight(8.0);
    matList footings;
    footings.addWallRows(footed, std::nullopt, 4);
    EXPECT_EQ(countOf(footings, kFoundation, 40), 52);
}

TEST_F(Gathered, AFoundationSlabWithTheDefaultFoundationAddsItsFootings)
{
    const int16_t concrete = addMaterial("Concrete", 7);
    ASSERT_NE(dynamic_cast<foundation*>(defaults().getDefault(26)), nullptr);
    Slab* slab = foundationSlab(floor(0), concrete);
    slab->setFootingSize(256, 128);
    auto list = collecting(0);
    list->addSlabRows(*slab);
    // The outline is 672 inches, the footing's inner outline 16 inches in
    // 544: a mean of 608 inches of a footing 16 x 8 inches.
    EXPECT_EQ(countOf(*list, kFoundation, 80), 237);
    EXPECT_EQ(countOf(*list, kFoundation, 70), 11);
    EXPECT_EQ(countOf(*list, kFoundation, 40), 167);
    EXPECT_EQ(sizeOf(*list, kFoundation, 40), "16 x 8");
}

TEST_F(Gathered, OtherSlabsCountTheirSurfaceByWhereTheyLie)
{
    const int16_t concrete = addMaterial("Concrete", 7);
    defaults().setDefaultMaterialNumber(7, concrete);
    auto* inside = new room;
    inside->setOutline(rectangle(0, 0, 200, 200));
    floor(0).getRooms().setAt(0, inside);
    struct Case {
        const char* what;
        double x0;
        uint8_t mode;
        int32_t category;
        int32_t item;
        const char* description;
    };
    const std::vector<Case> cases = {
        {"in a room", 0.0, 0, kInterior, 180, "Slab Surface - concrete"},
        {"outside", 500.0, 0, kExterior, 180, "Slab Surface - concrete"},
        {"footing pad", 0.0, Slab::kModeFootingPad, kFoundation, 150, "Pad - concrete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slab slab;
        slab.setFromPoints(rectangle(c.x0, 0, c.x0 + 144, 144), false, true);
        slab.setThickness(6.0);
        slab.setSlabMode(c.mode);
        auto list = collecting(0);
        list->addSlabRows(slab);
        const std::vector<const matRecord*> rows = rowsOf(*list, c.category);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->getItemNumber(), c.item);
        EXPECT_EQ(rows[0]->getDescription(), c.description);
        // 20,736 square inches 6 inches deep: 266.67 hundredths of a yard.
        EXPECT_EQ(rows[0]->getCount(), 267);
        EXPECT_EQ(rows[0]->getSize(), "6\" thick");
    }
    // A polyline solid swept along a path counts where its path is.
    PolyLineSolid solid(false);
    solid.setFromPoints(rectangle(500, 0, 644, 144), false, true);
    solid.setThickness(6.0);
    solid.setPathPosition(Location2(100, 100));
    auto list = collecting(0);
    list->addSlabRows(solid);
    EXPECT_EQ(countOf(*list, kInterior, 190), 267);
}

// With an area for the list, only the part of a slab inside it counts.
TEST_F(Gathered, ASlabCountsOnlyItsPartInsideTheListsArea)
{
    const int16_t concrete = addMaterial("Concrete", 7);
    defaults().setDefaultMaterialNumber(7, concrete);
    Slab slab;
    slab.setFromPoints(rectangle(500, 0, 644, 144), false, true);
    slab.setThickness(6.0);
    polyLineS area;
    area.setFromPoints(rectangle(572, -100, 800, 300), false, true);
    struct Case {
        const char* what;
        polyLineS* area;
        int32_t count;
    };
    // 20,736 square inches 6 inches deep: 266.67 hundredths of a yard; half
    // of it 133.33.
    for (const Case& c : {Case{"no area", nullptr, 267}, Case{"half inside", &area, 133}}) {
        SCOPED_TRACE(c.what);
        auto list = collecting(0);
        list->setAreaPolyline(c.area);
        slab.addMaterialListItems(*list);
        EXPECT_EQ(countOf(*list, kExterior, 180), c.count);
        list->setAreaPolyline(nullptr);
    }
}

// A polyline solid counts whole: with an area for the list, only an upright
// one whose rectangle stands inside it.
TEST_F(Gathered, APolylineSolidCountsWholeWhereItsRectangleStands)
{
    const int16_t concrete = addMaterial("Concrete", 7);
    defaults().setDefaultMaterialNumber(7, concrete);
    PolyLineSolid flat(false);
    flat.setFromPoints(rectangle(500, 0, 644, 144), false, true);
    flat.setThickness(6.0);
    // Standing in the plane y = 10, facing -y: its rectangle runs from
    // (572, 10) to (572, 16).
    PolyLineSolid upright(true);
    upright.setFromPoints(rectangle(500, 0, 644, 144), false, true);
    upright.setFrame(Location3(1, 0, 0), Location3(0, 0, 1), Location3(0, -1, 0));
    upright.setElevation(-10.0);
    upright.Slab::setThickness(6.0);
    upright.recalculate();
    ASSERT_NEAR(upright.getVerticalPolyLine()->getPosition().x, 572.0, 1e-9);

    polyLineS around;
    around.setFromPoints(rectangle(560, -100, 800, 300), false, true);
    polyLineS beside;
    beside.setFromPoints(rectangle(600, -100, 800, 300), false, true);
    struct Case {
        const char* what;
        PolyLineSolid* solid;
        polyLineS* area;
        int32_t count;
    };
    // 20,736 square inches 6 inches deep: 266.67 hundredths of a yard.
    const Case cases[] = {
        {"flat, no area", &flat, nullptr, 267},
        {"flat, with an area", &flat, &around, 0},
        {"upright, no area", &upright, nullptr, 267},
        {"upright, its rectangle inside", &upright, &around, 267},
        {"upright, its rectangle outside", &upright, &beside, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto list = collecting(0);
        list->setAreaPolyline(c.area);
        c.solid->addMaterialListItems(*list);
        EXPECT_EQ(countOf(*list, kExterior, 190) + countOf(*list, kInterior, 190), c.count);
        list->setAreaPolyline(nullptr);
    }
}

TEST_F(Gathered, AFootingSlabAddsItsRebarRow)
{
    const int16_t concrete = addMaterial("Concrete", 7);
    auto& values = mDocument.getRoofParms().getMaterialListValues();
    values.footingSize = 8.0;
    values.footingCount = 2.0;
    Slab slab;
    slab.setFromPoints(rectangle(0, 0, 144, 24), false, true);
    slab.setThickness(12.0);
    slab.setSlabMode(Slab::kModeFooting);
    slab.setMaterialNumber(static_cast<uint16_t>(concrete));
    auto list = collecting(0);
    list->addSlabRows(slab);
    // (336 x 0.25 - 36) x 2 = 96.
    const matRecord* rebar = findItemInGatheredRows(*list, kFoundation, 230);
    ASSERT_NE(rebar, nullptr);
    EXPECT_EQ(rebar->getCount(), 96);
    EXPECT_EQ(rebar->getSize(), "1/2 bar");
    EXPECT_EQ(rebar->getUnitType(), 11);
    EXPECT_EQ(countOf(*list, kFoundation, 150), 89) << "its concrete: 41,472 cubic inches";
}

TEST_F(Gathered, SlabsWithoutAreaOrMaterial)
{
    ReportWatch watch;
    Slab empty;
    auto list = collecting(0);
    list->addSlabRows(empty);
    EXPECT_EQ(list->rowCount(), 0u);
    EXPECT_EQ(watch.countCode(314007815), 0) << "no area, no question of material";
    Slab bare;
    bare.setFromPoints(rectangle(0, 0, 144, 144), false, true);
    list->addSlabRows(bare);
    EXPECT_EQ(list->rowCount(), 0u);
    EXPECT_EQ(watch.countCode(314007815), 1);
}

// --- A whole plan --------------------------------------------------------------

// A door or window that counts itself as one unit of its category.
class CountedUnit : public opening {
public:
    CountedUnit(const char* name, int32_t category, double along) : mName(name), mCategory(category)
    {
        setPositionAlong(along);
    }
    int16_t getRecordType() const override { return 12; }
    void addMaterialListItems(matList& list) override { testing_support::addNamedRow(list, mName, mCategory); }
    lobject* clone() const override { return new CountedUnit(*this); }

private:
    std::string mName;
    int32_t mCategory;
};

// The upper floor of a house: four walls round a room of 12 x 16 feet with a
// door and a window, and a foundation slab under it.
TEST_F(Gathered, ASmallPlanCalculatesToItsRows)
{
    // The program's unit table, as start-up reads it: the counts show in
    // the units of their rows.
    readUnitsFile(std::filesystem::path(OLVARO_SOURCE_DATA_DIR) / "units.dat");
    defaults().ensureWallFrameSpec();
    const int16_t concrete = addMaterial("Concrete", 7);
    WalledRoom walled(floor(1));
    CountedUnit door("Entry Door", 14, 36.0);
    CountedUnit window("Picture Window", 13, 96.0);
    walled.walls[0]->getOpeningList().push_back(&door);
    walled.walls[2]->getOpeningList().push_back(&window);
    foundationSlab(floor(1), concrete);
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, &floor(1), nullptr, false);
    walled.walls[0]->getOpeningList().clear();
    walled.walls[2]->getOpeningList().clear();

    matExportOptions options;
    options.noHeader = true;
    const auto path = testing_support::makeTempFolder("gathered-plan") / "plan.TXT";
    testing_support::writeFile(path, "");
    pictIO output;
    ASSERT_GE(output.open(path.string(), 1), 0);
    ASSERT_TRUE(list.writeText(&output, options));
    output.close();
    bool complete = false;
    const std::vector<std::vector<std::string>> lines = exportLines(testing_support::readFile(path), complete);
    std::filesystem::remove_all(path.parent_path());
    ASSERT_TRUE(complete);
    // ID, floor, size, description, count and unit of each line, in
    // category order: the slab's 237 hundredths of a cubic yard show as
    // cubic yards, the walls' run in feet, the wall area in square feet,
    // pieces as they are.
    const std::vector<std::vector<std::string>> expected = {
        {"FO1", "1", "192 sq ft", "Slab", "2.370000", "CY"},
        {"F1", "1", "96 high Wall", "Adjustable Thickness (wood frame)", "56", "EA"},
        {"WB1", "1", "4'x8'", "Sheets", "14", "EA"},
        {"W1", "1", "", "Picture Window", "1", "EA"},
        {"D1", "1", "", "Entry Door", "1", "EA"},
        {"T1", "1", "6 in", "Base", "56", "EA"},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_GE(lines[i].size(), 7u);
        const std::vector<std::string> shown = {lines[i][0], lines[i][1], lines[i][2],
                                                lines[i][3], lines[i][4], lines[i][6]};
        EXPECT_EQ(shown, expected[i]) << i;
    }
    struct Counted {
        int32_t category;
        int32_t item;
        int32_t count;
        int8_t unitType;
    };
    for (const Counted& c : {Counted{kFoundation, 80, 237, 8}, Counted{kWallboard, 10, 14, 0},
                             Counted{kInterior, 110, 672, 11}, Counted{13, 1, 1, 0},
                             Counted{14, 1, 1, 0}}) {
        const matRecord* row = findItemInGatheredRows(list, c.category, c.item);
        ASSERT_NE(row, nullptr) << c.category << " " << c.item;
        EXPECT_EQ(row->getCount(), c.count) << c.category << " " << c.item;
        EXPECT_EQ(row->getUnitType(), c.unitType) << c.category << " " << c.item;
        EXPECT_EQ(row->getFloor(), 1);
    }
}


// The list as the user gets it from the whole plan: the envelope lines of
// the house seen from the exterior room, each direction's in square feet,
// with the house's own wallboard line beside them.
TEST_F(Gathered, TheCalculatedListShowsTheEnvelopeByDirection)
{
    readUnitsFile(std::filesystem::path(OLVARO_SOURCE_DATA_DIR) / "units.dat");
    defaults().ensureWallFrameSpec();
    EnvelopedRoom house(floor(1));
    floor(1).getPicture().setNorthAngle(0);
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, &floor(1), nullptr, false);

    matExportOptions options;
    options.noHeader = true;
    const auto path = testing_support::makeTempFolder("gathered-envelope") / "plan.TXT";
    testing_support::writeFile(path, "");
    pictIO output;
    ASSERT_GE(output.open(path.string(), 1), 0);
    ASSERT_TRUE(list.writeText(&output, options));
    output.close();
    bool complete = false;
    const std::vector<std::vector<std::string>> lines = exportLines(testing_support::readFile(path), complete);
    std::filesystem::remove_all(path.parent_path());
    ASSERT_TRUE(complete);
    std::vector<std::vector<std::string>> shown;
    bool wallboard = false;
    for (const auto& line : lines) {
        ASSERT_GE(line.size(), 7u);
        if (line[0].rfind("GN", 0) == 0) {
            shown.push_back({line[3], line[4], line[6]});
        }
        wallboard = wallboard || (line[0].rfind("WB", 0) == 0 && line[3] == "Sheets");
    }
    // North to the right of the plan: the south wall faces east, the east
    // wall north.
    const std::vector<std::vector<std::string>> expected = {
        {"Wall Area - East", "81.000000", "SF"},    {"Wall Area - North", "108.000000", "SF"},
        {"Wall Area - South", "128.000000", "SF"},  {"Wall Area - West", "96.000000", "SF"},
        {"Window Area - East", "15.000000", "SF"},  {"Door Area - North", "20.000000", "SF"},
    };
    std::sort(shown.begin(), shown.end());
    std::vector<std::vector<std::string>> sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(shown, sortedExpected);
    EXPECT_TRUE(wallboard);
}


// --- Calculating by an area ---------------------------------------------------

class CountedOutlet : public Electrical {
public:
    CountedOutlet(const char* name, const Location2& place) : Electrical(nullptr), mName(name)
    {
        setStoredPosition(place);
    }
    void addMaterialListItems(matList& list) override { testing_support::addNamedRow(list, mName, 20); }

private:
    std::string mName;
};

class CountedCabinet : public cabinet {
public:
    CountedCabinet(const char* name, const Location2& back) : mName(name)
    {
        setDepthLine(pvector(back, Location2(back.x, back.y + 24.0)));
    }
    void addMaterialListItems(matList& list) override { testing_support::addNamedRow(list, mName, kCabinets); }

private:
    std::string mName;
};

// A stair section (type 46) or landing (47) of the floor's picture.
class CountedStairPart : public lobject {
public:
    CountedStairPart(const char* name, int16_t type, const Location2& place) : mName(name), mType(type), mPlace(place)
    {
    }
    int16_t getRecordType() const override { return mType; }
    Location2 getPosition() const override { return mPlace; }
    void addMaterialListItems(matList& list) override { testing_support::addNamedRow(list, mName, kInterior); }
    lobject* clone() const override { return new CountedStairPart(*this); }

private:
    std::string mName;
    int16_t mType;
    Location2 mPlace;
};

// A foundation wall of 20 feet along y = 0 on a footing of 16 x 8 inches,
// with a door 5 feet from each end; an outlet, a cabinet, a stair section
// and a landing near its start and the same far from it. Calculated within
// an area, the wall counts only its pieces inside (each piece its own
// footing rows) and every other object only when it stands inside.
TEST_F(Gathered, ACalculationByAreaCountsWallPiecesAndObjectsInside)
{
    defaults().ensureWallFrameSpec();
    auto* settings = dynamic_cast<foundation*>(defaults().getDefault(26));
    ASSERT_NE(settings, nullptr);
    settings->setKind(0);
    auto* wall = new Wall;
    wall->setReferenceLine(pvector(Location2(0, 0), Location2(20 * kFoot, 0)));
    wall->setFloor(&floor(0));
    wall->setFoundationWall(true);
    wall->setFootingThickness(16.0);
    wall->setFootingHeight(8.0);
    floor(0).getWalls().setAt(floor(0).getWalls().getFirstFree(), wall);
    CountedUnit nearDoor("Near Door", 14, 60.0);
    CountedUnit farDoor("Far Door", 14, 180.0);
    wall->getOpeningList().push_back(&nearDoor);
    wall->getOpeningList().push_back(&farDoor);
    floor(0).getElectricals().push_back(new CountedOutlet("Near Outlet", Location2(60, 24)));
    floor(0).getElectricals().push_back(new CountedOutlet("Far Outlet", Location2(600, 600)));
    floor(0).addCabinet(new CountedCabinet("Near Cabinet", Location2(36, 12)));
    floor(0).addCabinet(new CountedCabinet("Far Cabinet", Location2(600, 12)));
    floor(0).getPicture().addObject(new CountedStairPart("Near Stair", 46, Location2(24, 30)));
    floor(0).getPicture().addObject(new CountedStairPart("Far Stair", 46, Location2(400, 30)));
    floor(0).getPicture().addObject(new CountedStairPart("Near Landing", 47, Location2(100, 30)));
    floor(0).getPicture().addObject(new CountedStairPart("Far Landing", 47, Location2(400, -300)));

    struct Case {
        const char* what;
        std::vector<Location2> area;
        // Forms round((l + 120) / 72) and concrete round(l x 128 / 466.56)
        // of each piece l inside.
        int32_t forms;
        int32_t concrete;
        std::vector<std::string> doors;
        std::vector<std::string> outlets;
        std::vector<std::string> cabinets;
        std::vector<std::string> stairs;
    };
    const std::vector<std::string> none;
    const std::vector<Case> cases = {
        {"no area", {}, 5, 66,
         {"Near Door", "Far Door"}, {"Near Outlet", "Far Outlet"}, {"Near Cabinet", "Far Cabinet"},
         {"Near Stair", "Far Stair", "Near Landing", "Far Landing"}},
        {"the wall wholly inside", rectangle(-12, -12, 252, 48), 5, 66, {"Near Door", "Far Door"}, {"Near Outlet"},
         {"Near Cabinet"}, {"Near Stair", "Near Landing"}},
        // The piece 0-120: 3.33 forms, 32.9 hundredths.
        {"its first half", rectangle(-12, -12, 120, 48), 3, 33, {"Near Door"}, {"Near Outlet"}, {"Near Cabinet"},
         {"Near Stair", "Near Landing"}},
        // 40-200, crossing it twice: 3.89 and 43.9.
        {"its middle", rectangle(40, -12, 200, 48), 4, 44, {"Near Door", "Far Door"}, {"Near Outlet"}, none,
         {"Near Landing"}},
        // Both ends but not the middle: pieces 0-40 and 200-240, 2 forms
        // and 11 hundredths each.
        {"both ends", {Location2(-12, -12), Location2(40, -12), Location2(40, 6), Location2(200, 6),
                       Location2(200, -12), Location2(252, -12), Location2(252, 48), Location2(-12, 48)},
         4, 22, none, {"Near Outlet"}, {"Near Cabinet"}, {"Near Stair", "Near Landing"}},
        {"apart from it", rectangle(0, 100, 240, 200), 0, 0, none, none, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        matList list(matColumnSet::reportDefaults(), &mDocument, false);
        list.calculate(nullptr, &floor(0), nullptr, c.area.empty() ? nullptr : &c.area, {}, false);
        EXPECT_EQ(countOf(list, kFoundation, 70), c.forms);
        EXPECT_EQ(countOf(list, kFoundation, 40), c.concrete);
        EXPECT_EQ(testing_support::namesIn(list, 14), c.doors);
        EXPECT_EQ(testing_support::namesIn(list, 20), c.outlets);
        EXPECT_EQ(testing_support::namesIn(list, kCabinets), c.cabinets);
        EXPECT_EQ(testing_support::namesIn(list, kInterior), c.stairs);
    }
    wall->getOpeningList().clear();
}

// Clips the wall to the area of the corners and checks whether it meets it,
// the crossings (left in crossings) and whether the line starts inside.
void expectClip(const Wall& wall, const std::vector<Location2>& corners, bool meets,
                const std::vector<double>& expected, bool startsInside, std::vector<double>& crossings)
{
    polyLineS area;
    area.setFromPoints(corners, false, true);
    crossings = {-1.0};
    bool inside = !startsInside;
    ASSERT_EQ(clipWallToArea(wall, area, crossings, inside), meets);
    ASSERT_EQ(crossings.size(), expected.size());
    for (size_t i = 0; i < crossings.size(); ++i) {
        EXPECT_NEAR(crossings[i], expected[i], 1e-9);
    }
    if (meets) {
        EXPECT_EQ(inside, startsInside);
    }
}

// Where a wall's line runs through an area: the crossings along it, whether
// it starts inside, and the ranges they make.
TEST(WallAreaClip, CrossingsAndRangesAlongTheWall)
{
    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(240, 0)));
    struct Case {
        const char* what;
        std::vector<Location2> area;
        bool meets;
        std::vector<double> crossings;
        bool startsInside;
        std::vector<std::pair<double, double>> ranges;
    };
    const std::vector<Case> cases = {
        {"wholly inside", rectangle(-10, -10, 250, 10), true, {}, true, {{0.0, 240.0}}},
        {"start inside", rectangle(-10, -10, 100, 10), true, {100.0}, true, {{0.0, 100.0}}},
        {"end inside", rectangle(100, -10, 300, 10), true, {100.0}, false, {{100.0, 240.0}}},
        {"through it", rectangle(50, -10, 150, 10), true, {50.0, 150.0}, false, {{50.0, 150.0}}},
        {"both ends",
         {Location2(-10, -10), Location2(40, -10), Location2(40, 5), Location2(200, 5), Location2(200, -10),
          Location2(260, -10), Location2(260, 10), Location2(-10, 10)},
         true, {40.0, 200.0}, true, {{0.0, 40.0}, {200.0, 240.0}}},
        {"apart", rectangle(0, 20, 240, 40), false, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> crossings;
        ASSERT_NO_FATAL_FAILURE(expectClip(wall, c.area, c.meets, c.crossings, c.startsInside, crossings));
        if (c.meets) {
            const auto ranges = wallRangesInside(crossings, c.startsInside, wall.getLength());
            ASSERT_EQ(ranges.size(), c.ranges.size());
            for (size_t i = 0; i < ranges.size(); ++i) {
                EXPECT_NEAR(ranges[i].first, c.ranges[i].first, 1e-9);
                EXPECT_NEAR(ranges[i].second, c.ranges[i].second, 1e-9);
            }
        }
    }
}

// A curved wall runs through an area along its arc: a half-round wall of
// radius 120 over the top of the origin, whose chord (y = 0) lies elsewhere
// than its arc; the places are distances round the arc.
TEST(WallAreaClip, ACurvedWallCrossesTheAreaAlongItsArc)
{
    const double pi = std::acos(-1.0);
    struct Case {
        const char* what;
        bool clockwise;
        std::vector<Location2> area;
        bool meets;
        std::vector<double> crossings;
        bool startsInside;
    };
    const std::vector<Case> cases = {
        {"wholly inside", false, rectangle(-130, -10, 130, 130), true, {}, true},
        // y >= 60 holds the arc from 30 to 150 degrees, and not the chord.
        {"the crown only", false, rectangle(-200, 60, 200, 200), true, {20.0 * pi, 100.0 * pi}, false},
        // x >= 60 holds the arc up to 60 degrees, a quarter of the chord.
        {"the start's end", false, rectangle(60, -10, 200, 200), true, {40.0 * pi}, true},
        {"the end's end, turning clockwise", true, rectangle(60, -10, 200, 200), true, {80.0 * pi}, false},
        // Within the hollow: the chord runs through it, the arc never.
        {"inside the hollow", false, rectangle(-50, -10, 50, 100), false, {}, false},
        {"apart", false, rectangle(-200, 130, 200, 200), false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wall wall;
        wall.setReferenceLine(c.clockwise ? cirArc(Location2(0, 0), 120.0, pi, 0.0, true)
                                          : cirArc(Location2(0, 0), 120.0, 0.0, pi, false));
        ASSERT_TRUE(wall.isCurved());
        ASSERT_NEAR(wall.getLength(), 120.0 * pi, 1e-9);
        std::vector<double> crossings;
        expectClip(wall, c.area, c.meets, c.crossings, c.startsInside, crossings);
    }
}

} // namespace

// --- A wall's layers, framing, foundation and railing rows -----------------------

namespace {

constexpr int32_t kFramingRows = 6;
constexpr int32_t kWallBoard = 12;

// An opening of a size of its own: its width along the wall and its height
// in length steps.
class SizedOpening : public opening {
public:
    SizedOpening(int16_t type, double along, double width, int32_t heightSteps) : mType(type)
    {
        setPositionAlong(along);
        setWidth(width);
        setBottomHeight(0);
        setTopHeight(heightSteps);
    }
    int16_t getRecordType() const override { return mType; }
    int16_t which() const override { return mType; }
    void addMaterialListItems(matList&) override {}
    lobject* clone() const override { return new SizedOpening(*this); }

private:
    int16_t mType;
};

// Sets the wall's top and bottom along all of its length.
void setWallHeights(Wall& wall, double top, double bottom)
{
    wall.getHeightSegments() = {WallHeightSegment(WallHeightSegment::kTop, top, top),
                                WallHeightSegment(WallHeightSegment::kBase, bottom, bottom)};
    for (WallHeightSegment& segment : wall.getHeightSegments()) {
        segment.setPosition(0, 0.0);
        segment.setPosition(1, wall.getLength());
    }
}

// Adds the wall type to the plan defaults; its index (index 0 stands for
// no wall type and is filled first).
int16_t addWallTypeOf(genPlanInfo& defaults, std::shared_ptr<WallType> type)
{
    if (defaults.getWallTypeCount() == 0) {
        defaults.addWallType(std::make_shared<WallType>());
    }
    defaults.addWallType(std::move(type));
    return static_cast<int16_t>(defaults.getWallTypeCount() - 1);
}

} // namespace

// The layers of a wall type are listed by where they lie: before the main
// layer as siding (as wall board when no outdoor room touches the wall),
// the main layer with the framing, after it as wall board; each over its
// side's area less the openings its material's kind subtracts.
TEST_F(Gathered, AWallListsItsLayersByWhereTheyLieAroundTheMainLayer)
{
    // Units of 1 x 1 inch (kinds 8) and quarter sheets of 2 x 2 inches
    // (kind 3): each counts one per square inch.
    const int16_t siding = unitMaterial("Lap", 8, 16);
    const int16_t sheathing = unitMaterial("Board", 8, 16);
    const int16_t studs = addMaterial("Studs", 0);
    const int16_t drywall = unitMaterial("Gypsum", 3, 32);
    auto type = std::make_shared<WallType>("Frame");
    type->clearLines();
    const std::vector<std::pair<double, int16_t>> lines = {
        {0.0, siding}, {0.5, sheathing}, {1.0, studs}, {4.5, drywall}, {5.0, static_cast<int16_t>(0x8000)}};
    for (const auto& [offset, material] : lines) {
        WallTypeLayer line;
        line.wloOffset = offset;
        line.wloMaterialID = material;
        type->addLine(line);
    }
    type->setMain(2);
    const int16_t typeIndex = addWallTypeOf(defaults(), type);

    room outdoor;
    outdoor.setRoomTypeGroup(0);
    room inside;
    room across;
    struct Case {
        const char* what;
        room* side0;
        room* side1;
        int32_t sidingCategory;
    };
    const std::vector<Case> cases = {
        {"an outer wall", &outdoor, &inside, kWallCategory},
        {"rooms on both sides", &across, &inside, kWallBoard},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomWallSide links[2];
        links[0].roomPtr = c.side0;
        links[1].roomPtr = c.side1;
        Wall wall;
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(100, 0)));
        wall.setFloor(&floor(1));
        wall.setWallTypeIndexes(typeIndex, 0, 0);
        setWallHeights(wall, 96, 0);
        for (int16_t side = 0; side < 2; ++side) {
            links[side].side = side;
            *wall.getRoomSideHead(side) = &links[side];
        }
        // 30 wide and 50 high: 1,500 of openings on a side of 9,600.
        wall.getOpeningList().push_back(new SizedOpening(15, 50.0, 30.0, 50 * 16));
        matList list;
        wall.addMaterialListRows(list);
        // The units (kind 8) less all openings, the sheets (kind 3) less
        // platform openings only; studs counted by members list nothing
        // without framing.
        EXPECT_EQ(countOf(list, c.sidingCategory, siding), 8100);
        EXPECT_EQ(countOf(list, c.sidingCategory, sheathing), 8100);
        EXPECT_EQ(countOf(list, kWallBoard, drywall), 9600);
        EXPECT_EQ(findItemInGatheredRows(list, kFramingRows, studs), nullptr);
        EXPECT_EQ(countOf(list, kFramingRows, Wall::kWallRowItem), 100) << "the wall's own row first";
        EXPECT_EQ(list.rows(c.sidingCategory == kWallCategory ? kWallBoard : kWallCategory).size(),
                  c.sidingCategory == kWallCategory ? 1u : 0u);
    }
}

namespace {

// A curved wall of the type on the floor, an outdoor room on side 0 and a
// room on side 1, with a window 30 wide and 50 high at 15 (1,500 of
// openings).
struct CurvedWallSides {
    room outdoor;
    room inside;
    RoomWallSide links[2];
};

void setUpCurvedWall(Wall& wall, const Line& line, plan& on, int16_t typeIndex, CurvedWallSides& sides)
{
    sides.outdoor.setRoomTypeGroup(0);
    sides.links[0].roomPtr = &sides.outdoor;
    sides.links[1].roomPtr = &sides.inside;
    wall.setReferenceLine(line);
    wall.setFloor(&on);
    wall.setWallTypeIndexes(typeIndex, 0, 0);
    for (int16_t side = 0; side < 2; ++side) {
        sides.links[side].side = side;
        *wall.getRoomSideHead(side) = &sides.links[side];
    }
    wall.getOpeningList().push_back(new SizedOpening(15, 50.0, 30.0, 50 * 16));
}

} // namespace

// A curved wall's siding and wall board cover each side round its own arc:
// a quarter turn of 10 ft radius, 6 in thick, whose outer layer faces lie
// 117 in and 123 in from the centre, standing the room's height, with a
// window of 30 x 50 in taken out of the siding.
TEST_F(Gathered, ACurvedWallsLayersCoverEachSideRoundItsOwnArc)
{
    const CurvedFrame frame = addCurvedFrameType();
    Wall wall;
    CurvedWallSides sides;
    setUpCurvedWall(wall, cirArc(Location2(0, 0), 10 * kFoot, 0.0, kQuarterTurn, false), floor(1), frame.typeIndex,
                    sides);
    ASSERT_TRUE(wall.isCurved());
    const double height = roomHeight();
    ASSERT_GT(height, 1.0);
    matList list;
    wall.addMaterialListRows(list);
    // One unit or quarter sheet to the square inch.
    EXPECT_NEAR(countOf(list, kWallCategory, frame.siding), 117.0 * kQuarterTurn * height - 1500.0, 1.0);
    EXPECT_NEAR(countOf(list, kWallBoard, frame.drywall), 123.0 * kQuarterTurn * height, 1.0);
}

// The same wall counted by the plan's own materials calculation, as the
// user gets the list: a quarter and a half turn of radius 120 standing in
// the plan, either way round. The siding covers side 0 round its arc and
// the wall board side 1 round its own (117 or 123 from the centre,
// whichever lies inside), the window taken out of the siding only.
TEST_F(Gathered, TheCalculatedListCoversACurvedWallsSidesRoundTheirOwnArcs)
{
    const CurvedFrame frame = addCurvedFrameType();
    const double height = roomHeight();
    ASSERT_GT(height, 1.0);
    for (const CurvedTurn& c : kCurvedTurns) {
        SCOPED_TRACE(c.what);
        // Side 0 lies outside a turn to the right, inside a turn to the left.
        const double sidingRadius = c.clockwise ? 123.0 : 117.0;
        const double boardRadius = c.clockwise ? 117.0 : 123.0;
        auto* wall = new Wall;
        CurvedWallSides sides;
        setUpCurvedWall(*wall, c.line(120.0), floor(1), frame.typeIndex, sides);
        ASSERT_TRUE(wall->isCurved());
        const int32_t slot = floor(1).getWalls().getFirstFree();
        floor(1).getWalls().setAt(slot, wall);
        matList list(matColumnSet::reportDefaults(), &mDocument, false);
        list.calculate(nullptr, &floor(1), nullptr, false);
        EXPECT_NEAR(countOf(list, kWallCategory, frame.siding), sidingRadius * c.turn * height - 1500.0, 1.0);
        EXPECT_NEAR(countOf(list, kWallBoard, frame.drywall), boardRadius * c.turn * height, 1.0);
        floor(1).getWalls().setAt(slot, nullptr);
        for (int16_t side = 0; side < 2; ++side) {
            *wall->getRoomSideHead(side) = nullptr;
        }
        delete wall;
    }
}

namespace {

// A member of a wall's framing detail on the axis (in the detail's
// elevation: x along the wall, y up), of the section given, with roles.
frameBox* addMember(picture& drawing, Location2 a, Location2 b, double width, double depth,
                    std::initializer_list<FramingRole> roles)
{
    FramingRoleFlags flags;
    for (const FramingRole role : roles) {
        flags.set(role);
    }
    WallFramingInfo info;
    frameBox* member = makeWallFramingMember(pvector(a, b), width, drawing, flags, false, info);
    member->setDepth(depth);
    return member;
}

} // namespace

// A framed wall whose main layer is counted by framing members lists each
// member of its framing by its role: studs one by one with their length,
// plates, headers and short studs by running length; the doors' widths go
// once onto the first plate.
// A 10 ft wall 96 high on the floor, of a wall type that is one layer of a
// material counted by its framing members.
Wall* addStudWall(Document& document, plan& floor, int16_t studs)
{
    auto type = std::make_shared<WallType>("Studs");
    type->clearLines();
    for (const auto& [offset, material] : std::vector<std::pair<double, int16_t>>{{0.0, studs}, {3.5, studs}}) {
        WallTypeLayer line;
        line.wloOffset = offset;
        line.wloMaterialID = material;
        type->addLine(line);
    }
    type->setMain(0);
    const int16_t typeIndex = addWallTypeOf(*document.getGenInfo(), type);
    auto* wall = new Wall();
    wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 3.5, &floor, 8);
    wall->setDocument(document);
    wall->setWallTypeIndexes(typeIndex, 0, 0);
    setWallHeights(*wall, 96, 0);
    return wall;
}

TEST_F(Gathered, AFramedWallListsItsMembersByTheirRoles)
{
    defaults().ensureWallFrameSpec();
    Wall* wall = addStudWall(mDocument, floor(1), addMaterial("Studs", 0));
    for (const double width : {36.0, 32.0}) {
        wall->getOpeningList().push_back(new SizedOpening(9, 60.0, width, 80 * 16));
    }

    // Without framing the layer lists nothing.
    {
        matList list;
        wall->addMaterialListRows(list);
        EXPECT_EQ(list.rows(kFramingRows).size(), 1u) << "the wall's own row only";
    }

    cadDetail* detail = createWallFramingDetail(*wall);
    ASSERT_NE(detail, nullptr);
    picture& drawing = detail->getPicture();
    addMember(drawing, {0, 0.75}, {120, 0.75}, 1.5, 3.5, {FramingRole::plate});
    addMember(drawing, {0, 95.25}, {120, 95.25}, 1.5, 3.5, {FramingRole::plate});
    addMember(drawing, {10, 1.5}, {10, 1.5 + 92.625}, 1.5, 3.5, {});
    addMember(drawing, {30, 1.5}, {30, 1.5 + 80}, 1.5, 3.5, {FramingRole::jackStud});
    frameBox* header = addMember(drawing, {30, 84}, {69, 84}, 5.5, 1.5, {});
    header->setKind(frameBox::Kind::isHeader, true);

    matList list;
    wall->addMaterialListRows(list);
    struct Row {
        int32_t item;
        const char* description;
        const char* size;
        int32_t count;
    };
    // Two plates of 120, the first carrying the 68 of the doors; a stud of
    // 1 1/2 x 3 1/2 named 2x4 (rounded up to whole inches) with its length.
    const std::vector<Row> expected = {{Wall::kPlateEntry, "Plate", "2x4", 120 + 68 + 120},
                                       {Wall::kStudEntry, "Stud", "2x4 x 92 5/8", 1},
                                       {Wall::kCrippleEntry, "Short Stud", "2x4", 80},
                                       {Wall::kHeaderRunEntry, "Header Run", "2x6", 39}};
    for (const Row& row : expected) {
        SCOPED_TRACE(row.description);
        const matRecord* got = findItemInGatheredRows(list, kFramingRows, row.item);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->getDescription(), row.description);
        EXPECT_EQ(got->getSize(), row.size);
        EXPECT_EQ(got->getCount(), row.count);
    }
    EXPECT_EQ(list.rows(kFramingRows).size(), expected.size() + 1);

    // A range along the wall takes the members that reach into it, and the
    // plates over their part inside it.
    matList part;
    part.setReferenceRange(0.0, 20.0);
    wall->addMaterialListRows(part);
    EXPECT_EQ(countOf(part, kFramingRows, Wall::kPlateEntry), 20 + 68 + 20);
    EXPECT_EQ(countOf(part, kFramingRows, Wall::kStudEntry), 1);
    EXPECT_EQ(findItemInGatheredRows(part, kFramingRows, Wall::kHeaderRunEntry), nullptr);
}

// A framed wall's mid-height blocking is listed by the length of its row,
// from the face of one end stud to the face of the other, and its fastenings
// count one for the row and one for each stud it crosses: one per block.
TEST_F(Gathered, AFramedWallsBlockingIsListedByItsRowWithAFasteningPerBlock)
{
    defaults().ensureWallFrameSpec();
    wallFrameSpec& framing = *defaults().getWallFrameSpec();
    framing.options = wallFrameSpec::kBlockInteriorWalls;
    framing.setHardwareEntry(8, {1, 0, 0, 0, 0, 0, 0, 0});
    Wall* wall = addStudWall(mDocument, floor(1), addMaterial("Studs", 0));
    ASSERT_TRUE(wall->noRoomOfGroupZero());
    cadDetail* detail = frameWallPart(*wall, framing);
    ASSERT_NE(detail, nullptr);

    matList list;
    wall->addMaterialListRows(list);
    // End studs at 3/4 and 119 1/4, seven studs on 16 centres between.
    EXPECT_EQ(countOf(list, kFramingRows, Wall::kBlockingEntry), 117);
    EXPECT_EQ(countOf(list, kFramingRows, 21), 8);
}

// Foundation walls add their footing, the concrete of their layers and their
// forms; a grade beam its own row sized by its thickness.
TEST_F(Gathered, FoundationWallsAndGradeBeamsAddTheirConcrete)
{
    const int16_t concrete = addMaterial("Concrete", 7);
    defaults().setDefaultMaterialNumber(7, concrete);
    auto* settings = dynamic_cast<foundation*>(defaults().getDefault(26));
    ASSERT_NE(settings, nullptr);
    settings->setKind(0);

    Wall beam;
    beam.setReferenceLine(pvector(Location2(0, 0), Location2(120.4, 0)));
    beam.setFloor(&floor(0));
    beam.setBeam(true);
    beam.getMainPart().setOwnThickness(8.0);
    setWallHeights(beam, 8, 0);
    matList beamList;
    beam.addMaterialListRows(beamList);
    EXPECT_EQ(sizeOf(beamList, kFoundation, Wall::kGradeBeamEntry), "8 wide");
    EXPECT_EQ(countOf(beamList, kFoundation, Wall::kGradeBeamEntry), 120) << "its length, the fraction cut off";

    Wall wall;
    wall.setReferenceLine(pvector(Location2(0, 0), Location2(20 * kFoot, 0)));
    wall.setFloor(&floor(0));
    wall.setFoundationWall(true);
    wall.getMainPart().setOwnThickness(8.0);
    wall.setFootingThickness(16.0);
    wall.setFootingHeight(8.0);
    setWallHeights(wall, 96, 0);
    matList list;
    wall.addMaterialListRows(list);
    const matRecord* own = findItemInGatheredRows(list, kFoundation, Wall::kWallRowItem);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getDescription(), "Adjustable Thickness (concrete)");
    // The layer in the plan's concrete: 240 x 96 x 8 / 466.56 hundredths
    // of a cubic yard.
    EXPECT_EQ(countOf(list, kFoundation, concrete), 395);
    EXPECT_EQ(sizeOf(list, kFoundation, concrete), "8\" thick");
    EXPECT_EQ(countOf(list, kFoundation, 12), 320) << "forms on both faces, in square feet";
    EXPECT_EQ(findItemInGatheredRows(list, kFoundation, 11), nullptr) << "a wall over 6 thick is no thin wall";
    EXPECT_EQ(countOf(list, kFoundation, 70), 5);
    EXPECT_EQ(countOf(list, kFoundation, 40), 66);

    // A wall without height adds nothing at all.
    setWallHeights(wall, 40, 40);
    matList none;
    wall.addMaterialListRows(none);
    EXPECT_EQ(none.rowCount(), 0u);
}

// The piers and fireplaces set in a grade beam add their concrete: a row
// for each round pier and fireplace footing, and the closing row of all the
// pier concrete (square piers add to it without a row of their own).
TEST_F(Gathered, PiersAndFireplacesInAFoundationAddTheirConcrete)
{
    auto* settings = dynamic_cast<foundation*>(defaults().getDefault(26));
    ASSERT_NE(settings, nullptr);
    struct Case {
        const char* what;
        bool metric;
        int16_t kind;
        double pierWidth;
        int16_t pierDepth;
        double fireplaceWidth;
        double fireplaceDepth;
        int16_t hearth;
        const char* pierSize;
        const char* fireplaceSize;
        int32_t fireplaceCount;
        int32_t closingEntry;
        int32_t closing;
    };
    // Imperial: the round pier 12 x 12 x pi / 4 x 96 and the square one
    // 16 x 16 make 11,113.3 / 144; the footing is (60 + 24) x (18 + 20 + 24)
    // x 12 / 144. Metric: 30 x 30 x pi / 4 x 100 and 40 x 40 over 100; the
    // footing (150 + 60) x (45 + 50 + 60) x 30 / 100, its sizes in mm.
    const std::vector<Case> cases = {
        {"piers", false, foundation::kPiers, 12, 96 * 16, 60, 18, 20, "12 x 96 deep", "84 x 62 x 12", 434,
         Wall::kPierConcreteEntry, 77},
        {"walls with footings", false, foundation::kWallsWithFootings, 12, 96 * 16, 60, 18, 20, "12 x 96 deep",
         "84 x 62 x 12", 434, Wall::kPadConcreteEntry, 77},
        {"metric", true, foundation::kPiers, 30, 1000, 150, 45, 50, "300 x 1000 mm deep", "2100 x 1550 x 300 mm", 9765,
         Wall::kPierConcreteEntry, 723},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitSystemGuard units(c.metric);
        settings->setKind(c.kind);
        settings->setPierDepth(c.pierDepth);
        Wall beam;
        beam.setReferenceLine(pvector(Location2(0, 0), Location2(400, 0)));
        beam.setFloor(&floor(0));
        beam.setBeam(true);
        beam.getMainPart().setOwnThickness(8.0);
        setWallHeights(beam, 8, 0);
        beam.getOpeningList().push_back(new pierO(nullptr, 50, c.pierWidth, 1, beam));
        beam.getOpeningList().push_back(new pierO(nullptr, 120, c.pierWidth + 4 * gRoundUnitsPerInch, 2, beam));
        beam.getOpeningList().push_back(new pierO(nullptr, 180, 30, pierO::kOpenRun, beam));
        auto* fireplace = new firePlaceO(nullptr, beam, 300, c.fireplaceWidth, 0);
        fireplace->setDepth(c.fireplaceDepth);
        fireplace->getFirePlace().mHearthDepth = c.hearth;
        beam.getOpeningList().push_back(fireplace);
        matList list;
        beam.addMaterialListRows(list);
        EXPECT_EQ(sizeOf(list, kFoundation, Wall::kRoundPierEntry), c.pierSize);
        EXPECT_EQ(countOf(list, kFoundation, Wall::kRoundPierEntry), 1) << "one round pier; the others add no row";
        EXPECT_EQ(sizeOf(list, kFoundation, Wall::kFireplaceFootingEntry), c.fireplaceSize);
        EXPECT_EQ(countOf(list, kFoundation, Wall::kFireplaceFootingEntry), c.fireplaceCount);
        EXPECT_EQ(countOf(list, kFoundation, c.closingEntry), c.closing);
        const int32_t other =
            c.closingEntry == Wall::kPierConcreteEntry ? Wall::kPadConcreteEntry : Wall::kPierConcreteEntry;
        EXPECT_EQ(findItemInGatheredRows(list, kFoundation, other), nullptr);

        // Only what stands within the list's range counts.
        matList part;
        part.setReferenceRange(100, 200);
        beam.addMaterialListRows(part);
        EXPECT_EQ(findItemInGatheredRows(part, kFoundation, Wall::kRoundPierEntry), nullptr);
        EXPECT_EQ(findItemInGatheredRows(part, kFoundation, Wall::kFireplaceFootingEntry), nullptr);
        const double square = (c.pierWidth + 4 * gRoundUnitsPerInch) * (c.pierWidth + 4 * gRoundUnitsPerInch);
        EXPECT_EQ(countOf(part, kFoundation, c.closingEntry), roundAmount(square / gAreaFactor));
    }
}

// A railing lists its rails run by run between its openings, then its
// balusters and posts; a solid railing its wall row and a handrail only.
TEST_F(Gathered, ARailingListsItsRunsBetweenItsOpenings)
{
    constexpr int32_t kTrim = 16;
    struct Case {
        const char* what;
        uint32_t flags;
        bool door;
        int32_t rails;
        bool bottomRail;
        bool wallRow;
    };
    const std::vector<Case> cases = {
        {"open railing", 0x1, false, 120, true, false},
        {"a door in the middle", 0x1, true, 90, true, false},
        {"solid railing", 0x4, true, 90, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(120, 0)), {}, {}, 3.5, &floor(1), 8);
        wall->setDocument(mDocument);
        wall->setRailing(true);
        wall->setRailingFlags(c.flags);
        setWallHeights(*wall, 36, 0);
        if (c.door) {
            wall->getOpeningList().push_back(new SizedOpening(9, 60.0, 30.0, 80 * 16));
        }
        matList list;
        wall->addMaterialListRows(list);
        EXPECT_EQ(countOf(list, kTrim, 121), c.rails) << "the runs 0 to 45 and 75 to 120 with the door";
        EXPECT_EQ(findItemInGatheredRows(list, kTrim, 151) != nullptr, c.bottomRail);
        EXPECT_EQ(findItemInGatheredRows(list, kTrim, 182) != nullptr, c.bottomRail) << "balusters of open railings";
        EXPECT_EQ(findItemInGatheredRows(list, kFramingRows, Wall::kWallRowItem) != nullptr, c.wallRow);
    }
}
