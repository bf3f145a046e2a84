// Calculating a plan's materials list: which floors are collected, the floor
// each row is filed under, what happens without a data file or when an
// object's counting fails, calculating by areas and their categories, the
// floor area rows of walled rooms, and handing the list to its window.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExportLines.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/ViewTestSupport.h"
#include "document/Document.h"
#include "document/DocumentMaterials.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "materials/MatMgr.h"
#include "materials/matDesc.h"
#include "materials/matList.h"
#include "model/lobject.h"
#include "rooms/WallPlanFixture.h"
#include "shell/AppPaths.h"

using testing_support::HookGuard;
using testing_support::ReportWatch;

namespace {

constexpr int32_t kFlooring = 11;
constexpr int32_t kMasonry = 4;
constexpr int32_t kMaterialsCalculationSubfloor = 5;

// An object of a floor that counts one surface material over its area.
class SurfaceProbe : public lobject {
public:
    SurfaceProbe(uint8_t type, double area, int32_t category, int32_t item)
        : mArea(area), mCategory(category), mItem(item)
    {
        mMaterial.setName("Oak");
        mMaterial.setNumber(5);
        mMaterial.setMaterialType(type);
    }
    void addMaterialListItems(matList& list) override
    {
        if (mThrows) {
            throw std::runtime_error("counting failed");
        }
        // A placed probe counts only inside the list's area, as the
        // gatherers do.
        const polyLineS* area = list.getAreaPolyline();
        if (mPlace && area != nullptr) {
            if (!area->isInside(*mPlace)) {
                return;
            }
            mAreaWasClosed = area->isClosed();
            for (int32_t i = 0; i < area->numEdges(); ++i) {
                if (!area->isEdgeSlotEmpty(i) && (area->getLine(i).getLineFlags() & 0x20) == 0) {
                    mAreaEdgesMarked = false;
                }
            }
        }
        list.addSurfaceRow(mCategory, mItem, &mMaterial, mArea, 0.0, 0.0, "");
        if (mSecondCategory >= 0) {
            list.addSurfaceRow(mSecondCategory, mItem, &mMaterial, mArea, 0.0, 0.0, "");
        }
    }
    lobject* clone() const override { return new SurfaceProbe(*this); }
    void unit(int16_t length, int16_t height, int16_t joint, int16_t thickness)
    {
        mMaterial.setUnitLength(length);
        mMaterial.setUnitHeight(height);
        mMaterial.setJoint(joint);
        mMaterial.setUnitThickness(thickness);
    }
    bool mThrows = false;
    std::optional<Location2> mPlace;
    int32_t mSecondCategory = -1;
    bool mAreaWasClosed = false;
    bool mAreaEdgesMarked = true;

private:
    matDesc mMaterial;
    double mArea;
    int32_t mCategory;
    int32_t mItem;
};

// A document of empty floors; a calculation leaves no open data file and no
// floor number behind.
class FloorsTest : public ::testing::Test {
protected:
    void makeFloors(int32_t count)
    {
        for (int32_t floor = 0; floor < count; ++floor) {
            mDocument.setFloorPlan(floor, std::make_unique<plan>(&mDocument));
        }
    }
    void TearDown() override
    {
        EXPECT_EQ(MatMgr::getDataFileUses(), 0);
        EXPECT_EQ(getCollectingFloor(), -1);
    }

    Document mDocument;
};

// A document of three floors (0 to 2); each of floors 1 and 2 holds one
// object counting 10 square feet of flooring.
class Calculation : public FloorsTest {
protected:
    void SetUp() override
    {
        makeFloors(3);
        for (int32_t floor = 1; floor < 3; ++floor) {
            mDocument.getFloorPlan(floor)->getAnnotationList().push_back(
                new SurfaceProbe(matDesc::kTypeArea, 1440.0, kFlooring, 40));
        }
    }
};

} // namespace

TEST_F(Calculation, OneFloorFilesItsRowsUnderItsNumber)
{
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, mDocument.getFloorPlan(2), nullptr, false);
    ASSERT_EQ(list.rows(kFlooring).size(), 1u);
    EXPECT_EQ(list.rows(kFlooring)[0].getCount(), 10);
    EXPECT_EQ(list.rows(kFlooring)[0].getFloor(), 2);
    EXPECT_EQ(list.getCollectedPlan(), nullptr);
}

TEST_F(Calculation, AllFloorsMergeOnlyWithinAFloorWhileFloorShows)
{
    {
        matList list(matColumnSet::reportDefaults(), &mDocument, false);
        ASSERT_FALSE(list.isFloorHidden());
        list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, true);
        ASSERT_EQ(list.rows(kFlooring).size(), 2u);
        EXPECT_EQ(list.rows(kFlooring)[0].getFloor(), 1);
        EXPECT_EQ(list.rows(kFlooring)[1].getFloor(), 2);
        EXPECT_EQ(list.rows(kFlooring)[0].getCount(), 10);
        EXPECT_EQ(list.rows(kFlooring)[1].getCount(), 10);
    }
    {
        matColumnSet columns = matColumnSet::reportDefaults();
        columns.columns()[matColumnSet::kColumnFloor].visible = false;
        matList list(columns, &mDocument, false);
        list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, true);
        ASSERT_EQ(list.rows(kFlooring).size(), 1u);
        EXPECT_EQ(list.rows(kFlooring)[0].getCount(), 20);
    }
}

// A second calculation counts afresh: rows stay, their counts do not add up.
TEST_F(Calculation, RecalculatingCountsAgain)
{
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, false);
    list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, false);
    ASSERT_EQ(list.rows(kFlooring).size(), 1u);
    EXPECT_EQ(list.rows(kFlooring)[0].getCount(), 10);
}

TEST_F(Calculation, WithoutADataFileTheListStaysEmpty)
{
    const std::string old = getProgramFolder();
    const auto folder = testing_support::makeTempFolder("no-material-data");
    setProgramFolder(folder.string());
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, true);
    setProgramFolder(old);
    EXPECT_EQ(list.rowCount(), 0u);
}

// An exception out of an object's counting leaves no floor number, plan or
// open data file behind.
TEST_F(Calculation, AFailingObjectLeavesNoStateBehind)
{
    auto* failing = new SurfaceProbe(matDesc::kTypeArea, 1440.0, kFlooring, 40);
    failing->mThrows = true;
    mDocument.getFloorPlan(1)->getAnnotationList().push_back(failing);
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    EXPECT_THROW(list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, false), std::runtime_error);
    EXPECT_EQ(list.getCollectedPlan(), nullptr);
}

TEST_F(Calculation, TheDocumentHandsTheListToItsWindow)
{
    mDocument.getFloorPlan(1)->getAnnotationList().push_back(new SurfaceProbe(1, 4396.875, kMasonry, 30));
    std::unique_ptr<matList> shown;
    {
        HookGuard opener(setMatListWindowOpener, [&](matList& list, Document* document, wxWindow*) {
            EXPECT_EQ(document, &mDocument);
            shown.reset(&list);
            return true;
        });
        mDocument.calculateMaterials(nullptr, mDocument.getFloorPlan(1), false);
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->hasWindow());
    EXPECT_EQ(shown->getDocument(), &mDocument);
    ASSERT_EQ(shown->rows(kFlooring).size(), 1u);
    EXPECT_EQ(shown->rows(kFlooring)[0].getCount(), 10);
    // The brick object has no unit size: its count is the area itself.
    ASSERT_EQ(shown->rows(kMasonry).size(), 1u);
    EXPECT_EQ(shown->rows(kMasonry)[0].getCount(), 4397);
}

// A floor with a brick face, a floor finish and subfloor sheets calculates to
// rows whose text export gives each row's floor, size, name, count and unit.
TEST_F(Calculation, TheCalculatedListExportsItsRows)
{
    plan& floor = *mDocument.getFloorPlan(2);
    auto* brick = new SurfaceProbe(1, 4396.875, kMasonry, 30);
    brick->unit(128, 36, 6, 56);
    floor.getAnnotationList().push_back(brick);
    auto* sheets = new SurfaceProbe(3, 4608.0 * 3, kMaterialsCalculationSubfloor, 25);
    sheets->unit(768, 1536, 0, 12);
    floor.getAnnotationList().push_back(sheets);
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, &floor, nullptr, false);

    matExportOptions options;
    options.noHeader = true;
    bool complete = false;
    const std::vector<std::vector<std::string>> lines = exportLines(list.exportText(options), complete);
    ASSERT_TRUE(complete);
    ASSERT_EQ(lines.size(), 3u);
    // ID, floor, size, description, count and unit, in category order: the
    // 12 quarter sheets show as 3 sheets, the area in its decimal form.
    const std::vector<std::vector<std::string>> expected = {
        {"M1", "2", "8\" x 2 1/4\" x 3 1/2\"", "Oak", "200", "EA"},
        {"SF1", "2", "4'x8' 3/4\"", "Oak", "3", "EA"},
        {"FL1", "2", "", "Oak", "10.000000", "SF"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_GE(lines[i].size(), 7u);
        const std::vector<std::string> shown = {lines[i][0], lines[i][1], lines[i][2],
                                                lines[i][3], lines[i][4], lines[i][6]};
        EXPECT_EQ(shown, expected[i]) << i;
    }
}

TEST_F(Calculation, AWindowThatCannotShowTheListIsReported)
{
    ReportWatch watch;
    int asked = 0;
    {
        HookGuard opener(setMatListWindowOpener, [&](matList&, Document*, wxWindow*) {
            ++asked;
            return false;
        });
        mDocument.calculateMaterials(nullptr, mDocument.getFloorPlan(1), true);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(watch.countCode(272012035), 1);
}

namespace {

constexpr int kAreasOverlap = 272003811;

uint32_t categoryBit(int32_t category)
{
    return uint32_t{1} << category;
}

// A square area polyline of corner (x, y) and side; with a category mask
// unless mask is none.
std::unique_ptr<polyLineS> squareArea(double x, double y, double side, std::optional<uint32_t> mask)
{
    auto area = std::make_unique<polyLineS2>();
    area->setFromPoints({Location2(x, y), Location2(x + side, y), Location2(x + side, y + side), Location2(x, y + side)},
                        false, true);
    if (mask) {
        area->setCategoryMask(*mask);
    }
    return area;
}

// A document of two floors (0 and 1); floor 1 holds probes at (50, 50) and
// (250, 250), each counting 10 square feet of flooring and of masonry.
class AreaCalculation : public FloorsTest {
protected:
    void SetUp() override
    {
        makeFloors(2);
        mNear = addProbe(1, Location2(50.0, 50.0));
        mFar = addProbe(1, Location2(250.0, 250.0));
    }
    SurfaceProbe* addProbe(int32_t floor, const Location2& place)
    {
        auto* probe = new SurfaceProbe(matDesc::kTypeArea, 1440.0, kFlooring, 40);
        probe->mPlace = place;
        probe->mSecondCategory = kMasonry;
        mDocument.getFloorPlan(floor)->getAnnotationList().push_back(probe);
        return probe;
    }
    // The count of the one row of a category, 0 without one.
    int32_t countOf(const matList& list, int32_t category) const
    {
        const auto& rows = list.rows(category);
        EXPECT_LE(rows.size(), 1u) << category;
        return rows.empty() ? 0 : rows[0].getCount();
    }
    void calculate(matList& list, const std::vector<std::unique_ptr<polyLineS>>& areas, bool allFloors = false)
    {
        std::vector<polyLineS*> pointers;
        for (const auto& area : areas) {
            pointers.push_back(area.get());
        }
        list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, nullptr, pointers, allFloors);
    }

    SurfaceProbe* mNear = nullptr;
    SurfaceProbe* mFar = nullptr;
};

} // namespace

// Each area collects what lies inside it, in its own categories only, on a
// closed copy whose edges are marked; afterwards the list keeps every
// category and no area.
TEST_F(AreaCalculation, DisjointAreasAreCollectedApartInTheirOwnCategories)
{
    std::vector<std::unique_ptr<polyLineS>> areas;
    areas.push_back(squareArea(0.0, 0.0, 100.0, categoryBit(kFlooring)));
    areas.push_back(squareArea(200.0, 200.0, 100.0, categoryBit(kMasonry)));
    // Open outlines are collected as closed copies.
    areas[1]->setClosed(false);
    ReportWatch watch;
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    calculate(list, areas);
    EXPECT_EQ(countOf(list, kFlooring), 10);
    EXPECT_EQ(countOf(list, kMasonry), 10);
    EXPECT_EQ(watch.countCode(kAreasOverlap), 0);
    EXPECT_EQ(list.getAcceptedCategories(), 0xFFFFFFFFu);
    EXPECT_EQ(list.getAreaPolyline(), nullptr);
    EXPECT_TRUE(mNear->mAreaWasClosed);
    EXPECT_TRUE(mFar->mAreaWasClosed);
    EXPECT_TRUE(mNear->mAreaEdgesMarked);
    EXPECT_TRUE(mFar->mAreaEdgesMarked);
    // The caller's polylines are left as they were.
    EXPECT_FALSE(areas[1]->isClosed());
    EXPECT_EQ(areas[0]->getLine(0).getLineFlags() & 0x20, 0);
}

// A polyline without a mask, and one of another type than the plain area
// polyline, keep every category.
TEST_F(AreaCalculation, AreasWithoutAMaskKeepEveryCategory)
{
    std::vector<std::unique_ptr<polyLineS>> areas;
    areas.push_back(squareArea(0.0, 0.0, 100.0, std::nullopt));
    auto plain = std::make_unique<polyLineS>();
    plain->setFromPoints({Location2(200, 200), Location2(300, 200), Location2(300, 300), Location2(200, 300)}, false,
                         true);
    areas.push_back(std::move(plain));
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    calculate(list, areas);
    EXPECT_EQ(countOf(list, kFlooring), 20);
    EXPECT_EQ(countOf(list, kMasonry), 20);
}

// Corner points limit the list to their area.
TEST_F(AreaCalculation, CornerPointsLimitTheListToTheirArea)
{
    const std::vector<Location2> corners = {Location2(200, 200), Location2(300, 200), Location2(300, 300),
                                            Location2(200, 300)};
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    list.calculate(nullptr, mDocument.getFloorPlan(1), nullptr, &corners, {}, false);
    EXPECT_EQ(countOf(list, kFlooring), 10);
    EXPECT_EQ(countOf(list, kMasonry), 10);
    EXPECT_EQ(list.getAreaPolyline(), nullptr);
}

// Overlapping areas that share a category are both collected (what lies in
// both counts twice) and reported once per calculation, however many pairs
// overlap on however many floors.
TEST_F(AreaCalculation, OverlapsSharingACategoryAreReportedOncePerCalculation)
{
    addProbe(0, Location2(75.0, 75.0));
    std::vector<std::unique_ptr<polyLineS>> areas;
    areas.push_back(squareArea(0.0, 0.0, 100.0, categoryBit(kFlooring)));
    areas.push_back(squareArea(40.0, 40.0, 100.0, categoryBit(kFlooring) | categoryBit(kMasonry)));
    areas.push_back(squareArea(45.0, 45.0, 60.0, std::nullopt));
    ReportWatch watch;
    matList list(matColumnSet::reportDefaults(), &mDocument, false);
    calculate(list, areas, true);
    EXPECT_EQ(watch.countCode(kAreasOverlap), 1);
    // The probe of floor 1 at (50, 50) lies in all three areas, that of
    // floor 0 at (75, 75) too; masonry is kept by the last two.
    ASSERT_EQ(list.rows(kFlooring).size(), 2u);
    EXPECT_EQ(list.rows(kFlooring)[0].getCount(), 30);
    EXPECT_EQ(list.rows(kFlooring)[1].getCount(), 30);
    ASSERT_EQ(list.rows(kMasonry).size(), 2u);
    EXPECT_EQ(list.rows(kMasonry)[0].getCount(), 20);
    calculate(list, areas, true);
    EXPECT_EQ(watch.countCode(kAreasOverlap), 2);
}

// Which pairs of areas are reported: they must share a category, their
// boxes must meet, and one must hold the other's centre or their outlines
// must cross.
TEST_F(AreaCalculation, OnlyOverlapsOfSharedCategoriesAreReported)
{
    const auto lShape = [] {
        auto area = std::make_unique<polyLineS2>();
        area->setFromPoints({Location2(0, 0), Location2(100, 0), Location2(100, 40), Location2(40, 40),
                             Location2(40, 100), Location2(0, 100)},
                            false, true);
        return std::unique_ptr<polyLineS>(std::move(area));
    };
    struct Case {
        const char* name;
        std::unique_ptr<polyLineS> first;
        std::unique_ptr<polyLineS> second;
        int reports;
    };
    Case cases[] = {
        {"crossing, disjoint masks", squareArea(0, 0, 100, categoryBit(kFlooring)),
         squareArea(50, 50, 100, categoryBit(kMasonry)), 0},
        {"crossing, shared category", squareArea(0, 0, 100, categoryBit(kFlooring) | categoryBit(kMaterialsCalculationSubfloor)),
         squareArea(50, 50, 100, categoryBit(kMaterialsCalculationSubfloor)), 1},
        {"one inside the other", squareArea(0, 0, 100, categoryBit(kFlooring)),
         squareArea(20, 20, 10, std::nullopt), 1},
        {"apart", squareArea(0, 0, 100, std::nullopt), squareArea(300, 300, 100, std::nullopt), 0},
        {"boxes meet, outlines apart", lShape(), squareArea(60, 60, 30, std::nullopt), 0},
    };
    for (Case& c : cases) {
        std::vector<std::unique_ptr<polyLineS>> areas;
        areas.push_back(std::move(c.first));
        areas.push_back(std::move(c.second));
        ReportWatch watch;
        matList list(matColumnSet::reportDefaults(), &mDocument, false);
        calculate(list, areas);
        EXPECT_EQ(watch.countCode(kAreasOverlap), c.reports) << c.name;
    }
}

// The document's calculation within corner points hands its list to the
// window; refused while every view slot is taken.
TEST_F(AreaCalculation, TheDocumentCalculatesWithinCornerPoints)
{
    const std::vector<Location2> corners = {Location2(0, 0), Location2(100, 0), Location2(100, 100),
                                            Location2(0, 100)};
    int opened = 0;
    std::unique_ptr<matList> shown;
    HookGuard opener(setMatListWindowOpener, [&](matList& list, Document* document, wxWindow*) {
        ++opened;
        EXPECT_EQ(document, &mDocument);
        shown.reset(&list);
        return true;
    });
    calculateMaterials(mDocument, nullptr, mDocument.getFloorPlan(1), &corners, {}, false);
    ASSERT_EQ(opened, 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(countOf(*shown, kFlooring), 10);
    EXPECT_EQ(shown->getAreaPolyline(), nullptr);
    calculateMaterials(mDocument, nullptr, mDocument.getFloorPlan(1), nullptr, {}, false);
    ASSERT_EQ(opened, 2);
    EXPECT_EQ(countOf(*shown, kFlooring), 20);

    view_test::ViewTableGuard table;
    std::vector<std::unique_ptr<view_test::TestWindow>> windows;
    for (int i = 0; i < 10; ++i) {
        windows.push_back(std::make_unique<view_test::TestWindow>());
        table.open(i, &mDocument, 1, windows.back().get());
    }
    ReportWatch watch;
    calculateMaterials(mDocument, nullptr, mDocument.getFloorPlan(1), &corners, {}, false);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(watch.countCode(272012035), 1);
}

namespace {

// A house 240 x 120 (wall centres, walls 6 thick) on floor 1: 234 x 114
// inside, 185 square feet.
struct WalledFloorCalculation : ::testing::Test, rooms_test::WallPlan {
    void SetUp() override { loop({{0, 0}, {240, 0}, {240, 120}, {0, 120}}); }
    // The floor area row of the general category; -1 without one.
    static int32_t floorAreaRow(const matList& list)
    {
        for (const auto& row : list.rows(0)) {
            if (row.getItemNumber() == 540) {
                return row.getCount();
            }
        }
        return -1;
    }
};

} // namespace

// The floor area row counts the rooms under the roof, inside the list's
// area when it has one, given as an area polyline or by corner points.
TEST_F(WalledFloorCalculation, TheFloorAreaRowCountsTheRoomsUnderTheRoofWithinTheListsArea)
{
    matList whole(matColumnSet::reportDefaults(), &document, false);
    whole.calculate(nullptr, floor, nullptr, false);
    EXPECT_EQ(floorAreaRow(whole), 185);

    // x up to 75: 72 x 114 inside, 57 square feet.
    const std::vector<Location2> corners = {Location2(-10, -10), Location2(75, -10), Location2(75, 130),
                                            Location2(-10, 130)};
    matList cornered(matColumnSet::reportDefaults(), &document, false);
    cornered.calculate(nullptr, floor, nullptr, &corners, {}, false);
    EXPECT_EQ(floorAreaRow(cornered), 57);

    auto area = std::make_unique<polyLineS>();
    area->setFromPoints(corners, false, true);
    matList bounded(matColumnSet::reportDefaults(), &document, false);
    bounded.calculate(nullptr, floor, nullptr, nullptr, {area.get()}, false);
    EXPECT_EQ(floorAreaRow(bounded), 57);
}
