// Distributions along paths and over regions: where the places fall, how a
// prototype is placed, drawn, measured, built and broken up at them, which
// objects can be prototypes, and the stored forms.
#include <cmath>
#include <cstring>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/PolyLineTestSupport.h"
#include "cad/polyLine.h"
#include "document/baseIOStream.h"
#include "common/PlainDrawingContext.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/transform.h"
#include "model/DistributedObject.h"
#include "model/DistributedObjectOwner.h"
#include "model/PathObjectPolyline.h"
#include "model/RegionObjectPolyline.h"
#include "model/TaggedObjectStream.h"
#include "view3d/plan3D.h"
#include "wall/WallVertex.h"
#include "ObjectStreamTestSupport.h"
#include "common/ReportWatch.h"

using object_test::countText;
using object_test::FileLikeStream;
using object_test::reportsSince;

namespace {

constexpr double kPi = 3.14159265358979323846;

// What the test prototypes did, in order.
struct PieceEvent {
    std::string what;
    Location2 position;
    double angle;
};
std::vector<PieceEvent> gEvents;

// A prototype that knows its position and the angle it was turned by, and
// tells what is done to it.
class Piece : public CADObject {
public:
    Piece() = default;
    Piece(const Piece& other) = default;
    int16_t which() const override { return 31; }
    lobject* clone() const override { return new Piece(*this); }

    Location2 getPosition() const override { return position; }
    void move(const Location3& offset) override
    {
        position.x += offset.x;
        position.y += offset.y;
    }
    void transform(const ::transform& matrix) override
    {
        position = matrix.mapPoint(position);
        angle += matrix.getRotation();
        ++transforms;
    }
    const pvector& getBox() const override { return box; }
    void setBox(const pvector& newBox) override
    {
        box = newBox;
        ++boxSets;
    }
    void drawObject(drawingContext&) override { gEvents.push_back({"draw", position, angle}); }
    void build3DFaces(plan3D&) override { gEvents.push_back({"faces", position, angle}); }
    // Sets the box rather than growing it, as polylines do.
    void addToBounds(TovelView*, BoundingBox& bounds) const override
    {
        bounds.minX = position.x - 1.0;
        bounds.maxX = position.x + 1.0;
        bounds.minY = position.y - 1.0;
        bounds.maxY = position.y + 1.0;
        bounds.minZ = 0.0;
        bounds.maxZ = 2.0;
    }
    void addMaterialListItems(std::vector<std::string>& items) const override { items.push_back("piece"); }
    basePlan* getBasePlanPtr() const override { return plan; }
    void moveToPlan(basePlan* target, basePlan*) override { movedTo = target; }

    Location2 position;
    double angle = 0.0;
    int transforms = 0;
    int boxSets = 0;
    pvector box;
    basePlan* plan = nullptr;
    basePlan* movedTo = nullptr;
};

// A plan object that cannot be a prototype.
class NotAChild : public lobject {
public:
    lobject* clone() const override { return new NotAChild(*this); }
};

std::unique_ptr<PathObjectPolyline> pathThrough(std::initializer_list<Location2> points)
{
    return poly_test::chain<PathObjectPolyline>(points, false);
}

std::unique_ptr<RegionObjectPolyline> square(double x0, double y0, double x1, double y1)
{
    return poly_test::chain<RegionObjectPolyline>({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, true);
}

DistributedPlaces placesOf(const DistributedObjectOwner& owner)
{
    DistributedPlaces places;
    owner.computePlacements(places);
    return places;
}

std::vector<double> xs(const DistributedPlaces& places)
{
    std::vector<double> result;
    for (const distributedObjectTransform& place : places) {
        result.push_back(place.x);
    }
    return result;
}

void appendDouble(std::vector<uint8_t>& bytes, double value)
{
    uint64_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    for (int i = 0; i < 8; ++i) {
        bytes.push_back(uint8_t(raw >> (8 * i)));
    }
}

class DistributedObjectTest : public ::testing::Test {
protected:
    void SetUp() override { gEvents.clear(); }
};

// --- Paths ------------------------------------------------------------------------

struct FixedCountCase {
    int32_t count;
    std::vector<double> expected;
};

class PathFixedCount : public DistributedObjectTest, public ::testing::WithParamInterface<FixedCountCase> {};

TEST_P(PathFixedCount, SpreadsTheCountFromEndToEnd)
{
    auto line = pathThrough({{0, 0}, {100, 0}});
    PathDistributedObject& spread = *line->getPathDistribution();
    spread.setFixedCount(true);
    spread.setCount(GetParam().count);
    const DistributedPlaces places = placesOf(*line);
    EXPECT_EQ(xs(places), GetParam().expected);
    for (const distributedObjectTransform& place : places) {
        EXPECT_EQ(place.y, 0.0);
    }
    EXPECT_EQ(line->getCount(), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Counts, PathFixedCount,
                         ::testing::Values(FixedCountCase{2, {0.0, 100.0}}, FixedCountCase{3, {0.0, 50.0, 100.0}},
                                           FixedCountCase{1, {50.0}}, FixedCountCase{5, {0.0, 25.0, 50.0, 75.0, 100.0}}));

TEST_F(DistributedObjectTest, PathOfNoLengthHasNoPlacesAndATinyPathOneAtItsStart)
{
    auto empty = pathThrough({{3, 4}, {3, 4}});
    EXPECT_TRUE(placesOf(*empty).empty());
    EXPECT_EQ(empty->getCount(), 0);

    auto tiny = pathThrough({{3, 4}, {3.0005, 4}});
    const DistributedPlaces places = placesOf(*tiny);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].x, 3.0);
    EXPECT_EQ(places[0].y, 4.0);

    // Three places on 0.0015 units are 0.00075 apart: too close for any.
    auto shortPath = pathThrough({{0, 0}, {0.0015, 0}});
    shortPath->getPathDistribution()->setFixedCount(true);
    shortPath->getPathDistribution()->setCount(3);
    EXPECT_TRUE(placesOf(*shortPath).empty());
}

TEST_F(DistributedObjectTest, StartOffsetIsBroughtOntoThePathByWholeSpacings)
{
    auto line = pathThrough({{0, 0}, {20, 0}});
    PathDistributedObject& spread = *line->getPathDistribution();
    spread.setSpacing(10.0);
    spread.setStartOffset(25.0);
    EXPECT_EQ(xs(placesOf(*line)), (std::vector<double>{15.0}));
    spread.setStartOffset(-25.0);
    EXPECT_EQ(xs(placesOf(*line)), (std::vector<double>{5.0, 15.0}));
    spread.setStartOffset(0.0);
    EXPECT_EQ(xs(placesOf(*line)), (std::vector<double>{0.0, 10.0, 20.0}));
    EXPECT_EQ(line->getCount(), 3);
}

TEST_F(DistributedObjectTest, AStartOffsetFarBeyondThePathDoesNotStall)
{
    auto line = pathThrough({{0, 0}, {20, 0}});
    PathDistributedObject& spread = *line->getPathDistribution();
    spread.setSpacing(10.0);
    spread.setStartOffset(1.0e300);
    const DistributedPlaces places = placesOf(*line);
    for (const distributedObjectTransform& place : places) {
        EXPECT_GE(place.x, 0.0);
        EXPECT_LE(place.x, 20.0);
    }
    spread.setStartOffset(1.0e8 + 5.0);
    EXPECT_EQ(xs(placesOf(*line)), (std::vector<double>{15.0}));
}

TEST_F(DistributedObjectTest, FirstDistanceIsComputedInOneGoForNearAndFarOffsets)
{
    struct Case {
        double startOffset;
        double spacing;
        double expected; // NaN: anywhere on the path
    };
    const double anywhere = std::nan("");
    const Case cases[] = {
        {25.0, 10.0, 15.0},  {-25.0, 10.0, 5.0},    {45.0, 10.0, 15.0},   {40.0, 10.0, 20.0},
        {-40.0, 10.0, 0.0},  {20.5, 0.25, 20.0},    {1.0e8 + 5.0, 10.0, 15.0}, {-1.0e8 - 5.0, 10.0, 5.0},
        {1.0e27, 0.01, anywhere}, {-1.0e27, 0.01, anywhere}, {1.0e300, 0.002, anywhere},
    };
    for (const Case& c : cases) {
        PathDistributedObject spread;
        spread.setSpacing(c.spacing);
        spread.setStartOffset(c.startOffset);
        const double first = spread.getFirstDistance(20.0);
        if (std::isnan(c.expected)) {
            EXPECT_GE(first, 0.0) << c.startOffset;
            EXPECT_LE(first, 20.0) << c.startOffset;
        } else {
            EXPECT_DOUBLE_EQ(first, c.expected) << c.startOffset << " by " << c.spacing;
        }
    }
}

TEST_F(DistributedObjectTest, DamagedStoredValuesAreReportedAndTheDefaultsKept)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    struct Case {
        const char* what;
        double spacing, rotation;
        int32_t mode;
        double side, start;
        int32_t count;
        int reports;
    };
    const Case cases[] = {
        {"sound", 12.5, 0.5, 2, 3.0, -1.5, 7, 0},
        {"spacing NaN", nan, 0.5, 2, 3.0, -1.5, 7, 1},
        {"spacing 0", 0.0, 0.5, 2, 3.0, -1.5, 7, 1},
        {"spacing negative", -12.5, 0.5, 2, 3.0, -1.5, 7, 1},
        {"spacing infinite", inf, 0.5, 2, 3.0, -1.5, 7, 1},
        {"rotation NaN", 12.5, nan, 2, 3.0, -1.5, 7, 1},
        {"mode 7", 12.5, 0.5, 7, 3.0, -1.5, 7, 1},
        {"mode -1", 12.5, 0.5, -1, 3.0, -1.5, 7, 1},
        {"side offset NaN", 12.5, 0.5, 2, nan, -1.5, 7, 1},
        {"start offset infinite", 12.5, 0.5, 2, 3.0, -inf, 7, 1},
        {"count 0", 12.5, 0.5, 2, 3.0, -1.5, 0, 1},
        {"count negative", 12.5, 0.5, 2, 3.0, -1.5, -3, 1},
        {"count huge", 12.5, 0.5, 2, 3.0, -1.5, 0x7fffffff, 1},
        {"count just too many", 12.5, 0.5, 2, 3.0, -1.5, int32_t(DistributedObject::kMostDistributedPlaces + 1), 1},
        {"all damaged", nan, inf, 99, nan, nan, 0, 6},
    };
    const PathDistributedObject defaults;
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = {0};
        appendDouble(bytes, c.spacing);
        appendDouble(bytes, c.rotation);
        object_test::appendInt32(bytes, c.mode);
        bytes.insert(bytes.end(), {1, 1, 0});
        appendDouble(bytes, c.side);
        appendDouble(bytes, c.start);
        bytes.push_back(1);
        object_test::appendInt32(bytes, c.count);

        testing_support::ReportWatch watch;
        memoryBufferIOStream in(bytes);
        PathDistributedObject read;
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u) << c.what << ": every field is read, damaged or not";
        EXPECT_EQ(object_test::countCode(watch.added(), 272030113), size_t(c.reports)) << c.what;
        const auto good = [](double v) { return std::isfinite(v); };
        EXPECT_EQ(read.getSpacing(), good(c.spacing) && c.spacing > 0.001 ? c.spacing : defaults.getSpacing()) << c.what;
        EXPECT_EQ(read.getRotation(), good(c.rotation) ? c.rotation : defaults.getRotation()) << c.what;
        EXPECT_EQ(read.getOrientationMode(), c.mode >= 0 && c.mode <= 2 ? c.mode : defaults.getOrientationMode())
            << c.what;
        EXPECT_EQ(read.getSideOffset(), good(c.side) ? c.side : 0.0) << c.what;
        EXPECT_EQ(read.getStartOffset(), good(c.start) ? c.start : 0.0) << c.what;
        const bool countGood = c.count >= 1 && c.count <= DistributedObject::kMostDistributedPlaces;
        EXPECT_EQ(read.getCountValue(), countGood ? c.count : defaults.getCountValue()) << c.what;
    }
}

TEST_F(DistributedObjectTest, DamagedRegionOffsetsAreReportedAndZeroKept)
{
    struct Case {
        double x, y;
        int reports;
    };
    const Case cases[] = {{2.5, -4.0, 0}, {std::nan(""), -4.0, 1}, {2.5, -INFINITY, 1}, {INFINITY, std::nan(""), 2}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = {0};
        appendDouble(bytes, 7.0);
        appendDouble(bytes, 0.0);
        object_test::appendInt32(bytes, 0);
        bytes.insert(bytes.end(), {1, 1, 0, 1});
        appendDouble(bytes, c.x);
        appendDouble(bytes, c.y);
        testing_support::ReportWatch watch;
        memoryBufferIOStream in(bytes);
        RegionDistributedObject read;
        read.read(in);
        EXPECT_EQ(object_test::countCode(watch.added(), 272030113), size_t(c.reports)) << c.x << " " << c.y;
        EXPECT_EQ(read.getXOffset(), std::isfinite(c.x) ? c.x : 0.0);
        EXPECT_EQ(read.getYOffset(), std::isfinite(c.y) ? c.y : 0.0);
        EXPECT_EQ(read.getSpacing(), 7.0);
    }
}

TEST_F(DistributedObjectTest, PlacesBeyondTheMostAreCountedFirstCutAndReportedOnce)
{
    constexpr auto kMost = size_t(DistributedObject::kMostDistributedPlaces);
    struct Case {
        const char* what;
        bool region;
        double size;
        double spacing;
        bool fixedCount;
        int32_t count;
        bool cut;
    };
    const Case cases[] = {
        {"long path, small spacing", false, 1.0e6, 0.002, false, 0, true},
        {"path with a fixed count beyond the most", false, 1.0e9, 10.0, true, 0x7fffffff, true},
        {"path of exactly the most", false, double(kMost - 1), 1.0, false, 0, false},
        {"region of 36 million lattice points", true, 3000.0, 0.5, false, 0, true},
        {"region within the most", true, 100.0, 1.0, false, 0, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<lobject> object;
        DistributedObjectOwner* owner = nullptr;
        if (c.region) {
            auto region = square(0, 0, c.size, c.size);
            region->getRegionDistribution()->setSpacing(c.spacing);
            owner = region.get();
            object = std::move(region);
        } else {
            auto line = pathThrough({{0, 0}, {c.size, 0}});
            PathDistributedObject& spread = *line->getPathDistribution();
            spread.setSpacing(c.spacing);
            spread.setFixedCount(c.fixedCount);
            spread.setCount(c.count);
            owner = line.get();
            object = std::move(line);
        }
        testing_support::ReportWatch watch;
        const DistributedPlaces places = placesOf(*owner);
        EXPECT_LE(places.size(), kMost) << c.what;
        if (c.cut) {
            EXPECT_EQ(watch.count("places <= kMostDistributedPlaces"), 1) << c.what;
            EXPECT_GT(places.size(), kMost / 2) << c.what << ": the first places are still made";
        } else {
            EXPECT_EQ(watch.count("places <= kMostDistributedPlaces"), 0) << c.what;
            EXPECT_EQ(places.size(), c.region ? size_t(99 * 99) : kMost) << c.what;
        }
        // Asked again, the same places come without a second report.
        EXPECT_EQ(placesOf(*owner).size(), places.size()) << c.what;
        EXPECT_LE(watch.count("places <= kMostDistributedPlaces"), 1) << c.what;
    }
}

TEST_F(DistributedObjectTest, SideOffsetAlternatesSidesAndMarksEverySecondPlaceInRelativeMode)
{
    auto line = pathThrough({{0, 0}, {30, 0}});
    PathDistributedObject& spread = *line->getPathDistribution();
    spread.setSpacing(10.0);
    spread.setSideOffset(5.0);
    spread.setAlternate(true);
    ASSERT_EQ(spread.getOrientationMode(), DistributedObject::kRelativeAngle);
    DistributedPlaces places = placesOf(*line);
    ASSERT_EQ(places.size(), 4u);
    for (size_t i = 0; i < places.size(); ++i) {
        const bool odd = i % 2 == 1;
        EXPECT_DOUBLE_EQ(places[i].x, 10.0 * double(i)) << i;
        EXPECT_DOUBLE_EQ(places[i].y, odd ? -5.0 : 5.0) << i;
        EXPECT_EQ(places[i].marked, odd) << i;
    }

    spread.setOrientationMode(DistributedObject::kAbsoluteAngle);
    places = placesOf(*line);
    ASSERT_EQ(places.size(), 4u);
    EXPECT_DOUBLE_EQ(places[1].y, -5.0);
    for (const distributedObjectTransform& place : places) {
        EXPECT_FALSE(place.marked);
    }
}

TEST_F(DistributedObjectTest, SideOffsetIsToTheLeftOfTheWayThePathRuns)
{
    auto line = pathThrough({{0, 0}, {0, 20}});
    PathDistributedObject& spread = *line->getPathDistribution();
    spread.setSpacing(10.0);
    spread.setSideOffset(2.0);
    const DistributedPlaces places = placesOf(*line);
    ASSERT_EQ(places.size(), 3u);
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_DOUBLE_EQ(places[i].x, -2.0);
        EXPECT_DOUBLE_EQ(places[i].y, 10.0 * double(i));
    }
}

TEST_F(DistributedObjectTest, RelativeAngleFollowsEachEdgeOfThePath)
{
    auto line = pathThrough({{0, 0}, {10, 0}, {10, 20}});
    PathDistributedObject& spread = *line->getPathDistribution();
    spread.setSpacing(5.0);
    spread.setRotation(0.25);
    const DistributedPlaces places = placesOf(*line);
    ASSERT_EQ(places.size(), 7u);
    EXPECT_DOUBLE_EQ(places[0].rotation, 0.25);
    EXPECT_DOUBLE_EQ(places[1].rotation, 0.25);
    // From the corner on, the path runs up.
    for (size_t i = 2; i < places.size(); ++i) {
        EXPECT_EQ(places[i].x, 10.0);
        EXPECT_DOUBLE_EQ(places[i].rotation, kPi / 2.0 + 0.25) << i;
    }
    spread.setOrientationMode(DistributedObject::kAbsoluteAngle);
    for (const distributedObjectTransform& place : placesOf(*line)) {
        EXPECT_EQ(place.rotation, 0.25);
    }
}

TEST_F(DistributedObjectTest, RandomAngleDependsOnlyOnTheRoundedPoint)
{
    PathDistributedObject spread;
    spread.setRotation(0.3);
    EXPECT_DOUBLE_EQ(spread.getRandomAngle({19.0, 23.0}), 0.3);
    EXPECT_DOUBLE_EQ(spread.getRandomAngle({1.0, 0.0}), 0.3 + 2.0 * kPi / 19.0);
    EXPECT_DOUBLE_EQ(spread.getRandomAngle({0.0, 1.0}), 0.3 - 2.0 * kPi / 23.0);
    // Truncating remainders: -1 rem 19 is -1.
    EXPECT_DOUBLE_EQ(spread.getRandomAngle({-1.0, 0.0}), 0.3 - 2.0 * kPi / 19.0);
    EXPECT_EQ(spread.getRandomAngle({1.4, 0.2}), spread.getRandomAngle({0.6, -0.4}));

    auto line = pathThrough({{19, 23}, {39, 23}});
    PathDistributedObject& onPath = *line->getPathDistribution();
    onPath.setRotation(0.3);
    onPath.setSpacing(1.0);
    onPath.setOrientationMode(DistributedObject::kRandomAngle);
    const DistributedPlaces places = placesOf(*line);
    ASSERT_GE(places.size(), 2u);
    EXPECT_DOUBLE_EQ(places[0].rotation, 0.3);
    EXPECT_DOUBLE_EQ(places[1].rotation, 0.3 + 2.0 * kPi / 19.0);
}

TEST_F(DistributedObjectTest, SpacingsOfAThousandthOrLessAreRefused)
{
    PathDistributedObject spread;
    const double initial = spread.getSpacing();
    EXPECT_GT(initial, 0.001);
    spread.setSpacing(0.001);
    spread.setSpacing(-4.0);
    EXPECT_EQ(spread.getSpacing(), initial);
    spread.setSpacing(0.0011);
    EXPECT_EQ(spread.getSpacing(), 0.0011);
}

// --- Regions ------------------------------------------------------------------------

TEST_F(DistributedObjectTest, SquareRegionGetsEightyOnePlacesInsideItsBorder)
{
    auto region = square(0, 0, 100, 100);
    RegionDistributedObject& grid = *region->getRegionDistribution();
    ASSERT_EQ(grid.getOrientationMode(), DistributedObject::kAbsoluteAngle);
    grid.setSpacing(10.0);
    const DistributedPlaces places = placesOf(*region);
    ASSERT_EQ(places.size(), 81u);
    for (const distributedObjectTransform& place : places) {
        EXPECT_GE(place.x, 10.0);
        EXPECT_LE(place.x, 90.0);
        EXPECT_GE(place.y, 10.0);
        EXPECT_LE(place.y, 90.0);
        EXPECT_EQ(std::fmod(place.x, 10.0), 0.0);
        EXPECT_EQ(std::fmod(place.y, 10.0), 0.0);
    }
    // Row 0 at the centre first, rightward then leftward; then the rows above.
    const std::vector<double> all = xs(places);
    const std::vector<double> firstRow(all.begin(), all.begin() + 9);
    EXPECT_EQ(firstRow, (std::vector<double>{50, 60, 70, 80, 90, 40, 30, 20, 10}));
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(places[size_t(i)].y, 50.0);
    }
    EXPECT_EQ(places[9].y, 60.0);
    EXPECT_EQ(places[45].y, 40.0);
    EXPECT_EQ(region->getCount(), 81);
}

TEST_F(DistributedObjectTest, AlternateGridHasCloserRowsWithOddRowsShiftedByHalfAStep)
{
    auto region = square(0, 0, 100, 100);
    RegionDistributedObject& grid = *region->getRegionDistribution();
    grid.setSpacing(10.0);
    grid.setAlternate(true);
    const double rowSpacing = grid.getRowSpacing();
    EXPECT_EQ(rowSpacing, 8.660254037844387);
    const DistributedPlaces places = placesOf(*region);
    ASSERT_FALSE(places.empty());
    size_t shifted = 0;
    for (const distributedObjectTransform& place : places) {
        const double row = (place.y - 50.0) / rowSpacing;
        const long k = std::lround(row);
        EXPECT_NEAR(row, double(k), 1e-9);
        const double expectedRemainder = k % 2 != 0 ? 5.0 : 0.0;
        EXPECT_NEAR(std::fmod(place.x, 10.0), expectedRemainder, 1e-9) << place.x << ", " << place.y;
        shifted += k % 2 != 0 ? 1 : 0;
        EXPECT_GT(place.y, 0.0);
        EXPECT_LT(place.y, 100.0);
    }
    EXPECT_GT(shifted, 0u);
    // Rows from 50 - 5 x 8.66 to 50 + 5 x 8.66: 11 rows; the 6 shifted rows
    // have 10 places (5 to 95), the other 5 rows 9 (10 to 90).
    EXPECT_EQ(places.size(), 6u * 10u + 5u * 9u);
}

TEST_F(DistributedObjectTest, FarOriginOffsetIsBroughtBackByWholeSteps)
{
    auto region = square(0, 0, 100, 100);
    RegionDistributedObject& grid = *region->getRegionDistribution();
    grid.setSpacing(10.0);
    grid.setXOffset(1003.0);
    grid.setYOffset(-2007.0);
    BoundingBox box;
    box.minX = 0.001;
    box.minY = 0.001;
    box.maxX = 99.999;
    box.maxY = 99.999;
    const Location2 origin = grid.getLatticeOrigin(box);
    EXPECT_EQ(origin.x, 93.0);
    EXPECT_EQ(origin.y, 3.0);
    const DistributedPlaces places = placesOf(*region);
    EXPECT_EQ(places.size(), 100u);
    for (const distributedObjectTransform& place : places) {
        EXPECT_EQ(std::fmod(place.x, 10.0), 3.0);
        EXPECT_EQ(std::fmod(place.y, 10.0), 3.0);
    }

    // An origin too far away to count steps one by one still ends in bounded
    // time, and any place is inside the region.
    grid.setXOffset(1.0e300);
    for (const distributedObjectTransform& place : placesOf(*region)) {
        EXPECT_GT(place.x, 0.0);
        EXPECT_LT(place.x, 100.0);
    }
}

TEST_F(DistributedObjectTest, OriginFromTheFirstVertex)
{
    auto region = poly_test::chain<RegionObjectPolyline>({{4, 2}, {104, 2}, {104, 102}, {4, 102}}, true);
    RegionDistributedObject& grid = *region->getRegionDistribution();
    grid.setSpacing(10.0);
    grid.setFromStart(true);
    const DistributedPlaces places = placesOf(*region);
    ASSERT_FALSE(places.empty());
    // The vertex lies on the border: its row and column are moved inside.
    EXPECT_EQ(places[0].x, 14.0);
    EXPECT_EQ(places[0].y, 12.0);
    EXPECT_EQ(places.size(), 81u);
}

TEST_F(DistributedObjectTest, RegionSpacingOfAThousandthOrLessIsNotTakenFromAStream)
{
    auto region = square(0, 0, 1, 1);
    RegionDistributedObject source;
    source.setSpacing(0.5);
    memoryBufferIOStream stream;
    source.write(stream);
    // The spacing is the 8 bytes after the prototype byte.
    std::vector<uint8_t> bytes = {0};
    appendDouble(bytes, 0.001);
    bytes.insert(bytes.end(), stream.bytes().begin() + 9, stream.bytes().end());
    memoryBufferIOStream damaged(bytes);
    RegionDistributedObject& grid = *region->getRegionDistribution();
    const double initial = grid.getSpacing();
    testing_support::ReportWatch watch;
    grid.read(damaged);
    grid.setPath(region.get());
    EXPECT_EQ(object_test::countCode(watch.added(), 272030113), 1u);
    EXPECT_EQ(damaged.remaining(), 0u);
    EXPECT_EQ(grid.getSpacing(), initial) << "a spacing that gives no places is not taken";
    // The kept spacing is wider than the unit square: one place, at its centre.
    const DistributedPlaces places = placesOf(*region);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].x, 0.5);
    EXPECT_EQ(places[0].y, 0.5);
}

TEST_F(DistributedObjectTest, HoleGetsNoPlacesAndDistributesNothingItself)
{
    auto region = square(0, 0, 100, 100);
    auto hole = square(35, 35, 65, 65);
    RegionObjectPolyline* holePtr = hole.get();
    ASSERT_TRUE(region->linkAsLoop(hole.release()));
    ASSERT_TRUE(holePtr->isContained());
    region->getRegionDistribution()->setSpacing(10.0);
    holePtr->getRegionDistribution()->setSpacing(10.0);

    const DistributedPlaces places = placesOf(*region);
    EXPECT_EQ(places.size(), 81u - 9u);
    for (const distributedObjectTransform& place : places) {
        const bool inHole = place.x >= 35.0 && place.x <= 65.0 && place.y >= 35.0 && place.y <= 65.0;
        EXPECT_FALSE(inHole) << place.x << ", " << place.y;
    }

    Piece piece;
    region->setPrototype(&piece);
    holePtr->setPrototype(&piece);
    testing_support::PlainDrawingContext context;
    holePtr->drawObject(context);
    EXPECT_TRUE(gEvents.empty());
    std::vector<std::string> items;
    holePtr->addMaterialListItems(items);
    EXPECT_TRUE(items.empty());
    BoundingBox box;
    holePtr->addToBounds(nullptr, box);
    EXPECT_EQ(box.minX, 35.0);
    EXPECT_EQ(box.maxX, 65.0);

    region->drawObject(context);
    EXPECT_EQ(gEvents.size(), 72u);
    region->addMaterialListItems(items);
    EXPECT_EQ(items.size(), 72u);
}

TEST_F(DistributedObjectTest, RegionInRelativeModeTakesTheFirstEdgesDirection)
{
    auto region = poly_test::chain<RegionObjectPolyline>({{0, 0}, {0, 100}, {-100, 100}, {-100, 0}}, true);
    RegionDistributedObject& grid = *region->getRegionDistribution();
    grid.setSpacing(10.0);
    grid.setRotation(0.5);
    grid.setOrientationMode(DistributedObject::kRelativeAngle);
    const DistributedPlaces places = placesOf(*region);
    ASSERT_EQ(places.size(), 81u);
    for (const distributedObjectTransform& place : places) {
        EXPECT_DOUBLE_EQ(place.rotation, kPi / 2.0 + 0.5);
    }
}

TEST_F(DistributedObjectTest, RegionCopyTakesItsLoopsOnlyWhenAsked)
{
    auto region = square(0, 0, 100, 100);
    region->linkAsLoop(square(35, 35, 65, 65).release());
    region->getRegionDistribution()->setSpacing(10.0);

    std::unique_ptr<lobject> cloned(region->clone());
    auto* copy = dynamic_cast<RegionObjectPolyline*>(cloned.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getNextLoop(), nullptr);
    EXPECT_NE(dynamic_cast<RegionObjectPolyline*>(copy->getNextLoop()), nullptr);
    EXPECT_EQ(copy->getNextLoop()->getNextLoop(), nullptr);
    EXPECT_EQ(copy->getRegionDistribution()->getPath(), copy);
    EXPECT_EQ(copy->getRegionDistribution()->getOwner(), copy);
    EXPECT_EQ(placesOf(*copy).size(), 72u);

    RegionObjectPolyline plain(*region);
    EXPECT_EQ(plain.getNextLoop(), nullptr);
    EXPECT_EQ(placesOf(plain).size(), 81u);

    // A loop's clone is a region of its own: the loop after it in the chain
    // belongs to the outer region.
    region->linkAsLoop(square(70, 70, 80, 80).release());
    std::unique_ptr<lobject> loopClone(region->getNextLoop()->clone());
    auto* loopCopy = dynamic_cast<RegionObjectPolyline*>(loopClone.get());
    ASSERT_NE(loopCopy, nullptr);
    EXPECT_EQ(loopCopy->getNextLoop(), nullptr);
    EXPECT_FALSE(loopCopy->isContained());
}

TEST_F(DistributedObjectTest, EmptyCopiesKeepTheDistributionWithoutGeometry)
{
    auto line = pathThrough({{0, 0}, {100, 0}});
    line->getPathDistribution()->setSpacing(7.0);
    std::unique_ptr<polyLine> emptyPath(line->cloneEmpty());
    auto* pathCopy = dynamic_cast<PathObjectPolyline*>(emptyPath.get());
    ASSERT_NE(pathCopy, nullptr);
    EXPECT_EQ(pathCopy->numEdges(), 0);
    EXPECT_EQ(pathCopy->getPathDistribution()->getSpacing(), 7.0);
    EXPECT_EQ(pathCopy->getPathDistribution()->getPath(), pathCopy);
    EXPECT_TRUE(placesOf(*pathCopy).empty());

    auto region = square(0, 0, 100, 100);
    region->linkAsLoop(square(35, 35, 65, 65).release());
    std::unique_ptr<polyLine> emptyRegion(region->cloneEmpty());
    auto* regionCopy = dynamic_cast<RegionObjectPolyline*>(emptyRegion.get());
    ASSERT_NE(regionCopy, nullptr);
    EXPECT_EQ(regionCopy->numEdges(), 0);
    EXPECT_EQ(regionCopy->getNextLoop(), nullptr);
}

// --- Prototype and placing ----------------------------------------------------------------

TEST_F(DistributedObjectTest, PlacingMovesRotatesAboutThePositionAndSetsTheBoxWhenMarked)
{
    Piece piece;
    piece.position = {1.0, 1.0};
    DistributedObject::placeObject(piece, distributedObjectTransform(10.0, 20.0, kPi / 2.0, true));
    EXPECT_NEAR(piece.position.x, 10.0, 1e-12);
    EXPECT_NEAR(piece.position.y, 20.0, 1e-12);
    EXPECT_DOUBLE_EQ(piece.angle, kPi / 2.0);
    EXPECT_EQ(piece.boxSets, 1);

    Piece still;
    DistributedObject::placeObject(still, distributedObjectTransform(5.0, 0.0, 1e-13, false));
    EXPECT_EQ(still.transforms, 0);
    EXPECT_EQ(still.boxSets, 0);
    EXPECT_EQ(still.position.x, 5.0);
}

TEST_F(DistributedObjectTest, OnlyADistributedObjectChildBecomesThePrototype)
{
    auto line = pathThrough({{0, 0}, {100, 0}});
    Piece piece;
    line->setPrototype(&piece);
    lobject* prototype = line->getPrototypeObject();
    ASSERT_NE(prototype, nullptr);
    EXPECT_NE(prototype, &piece);
    auto* child = dynamic_cast<DistributedObjectChild*>(prototype);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getDistributedObjectOwner(), line.get());
    EXPECT_EQ(prototype->getOwner(), line.get());
    EXPECT_TRUE(prototype->isOwnedPart());
    EXPECT_FALSE(piece.isOwnedPart());

    NotAChild other;
    line->setPrototype(&other);
    EXPECT_EQ(line->getPrototypeObject(), prototype);

    line->setPrototype(nullptr);
    EXPECT_EQ(line->getPrototypeObject(), nullptr);
}

TEST_F(DistributedObjectTest, CopiesOfTheOwnerCarryTheirOwnPrototype)
{
    auto line = pathThrough({{0, 0}, {100, 0}});
    Piece piece;
    line->setPrototype(&piece);
    PathObjectPolyline copy(*line);
    ASSERT_NE(copy.getPrototypeObject(), nullptr);
    EXPECT_NE(copy.getPrototypeObject(), line->getPrototypeObject());
    EXPECT_EQ(copy.getPrototypeObject()->getOwner(), &copy);
    EXPECT_EQ(copy.getPathDistribution()->getPath(), &copy);
    EXPECT_EQ(line->getPrototypeObject()->getOwner(), line.get());
}

TEST_F(DistributedObjectTest, DrawingDrawsAPlacedCopyAtEveryPlaceUnlessInSingleColourMode)
{
    auto line = pathThrough({{0, 0}, {100, 0}});
    PathDistributedObject& spread = *line->getPathDistribution();
    spread.setFixedCount(true);
    spread.setCount(3);
    Piece piece;
    line->setPrototype(&piece);
    testing_support::PlainDrawingContext context;
    line->drawObject(context);
    ASSERT_EQ(gEvents.size(), 3u);
    EXPECT_EQ(gEvents[1].what, "draw");
    EXPECT_EQ(gEvents[1].position.x, 50.0);
    // The prototype itself stays where it was.
    EXPECT_EQ(dynamic_cast<Piece*>(line->getPrototypeObject())->position.x, 0.0);

    gEvents.clear();
    context.setSingleColorMode(true);
    line->drawObject(context);
    EXPECT_TRUE(gEvents.empty());
    context.setSingleColorMode(false);
    spread.setShowObjects(false);
    line->drawObject(context);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(DistributedObjectTest, BoundsHoldThePathAndEveryPlacedCopy)
{
    auto line = pathThrough({{0, 0}, {100, 0}});
    PathDistributedObject& spread = *line->getPathDistribution();
    spread.setFixedCount(true);
    spread.setCount(3);
    BoundingBox bare;
    line->addToBounds(nullptr, bare);
    EXPECT_EQ(bare.minY, 0.0);
    EXPECT_EQ(bare.maxY, 0.0);

    Piece piece;
    line->setPrototype(&piece);
    BoundingBox box;
    line->addToBounds(nullptr, box);
    EXPECT_EQ(box.minX, -1.0);
    EXPECT_EQ(box.maxX, 101.0);
    EXPECT_EQ(box.minY, -1.0);
    EXPECT_EQ(box.maxY, 1.0);
    EXPECT_EQ(box.maxZ, 2.0);
}

TEST_F(DistributedObjectTest, FacesAreBuiltByThePrototypeAtEachPlaceAndItComesBack)
{
    auto line = pathThrough({{0, 0}, {0, 20}});
    PathDistributedObject& spread = *line->getPathDistribution();
    spread.setSpacing(10.0);
    spread.setSideOffset(1.0);
    spread.setAlternate(true);
    Piece piece;
    piece.position = {3.0, 4.0};
    line->setPrototype(&piece);
    plan3D model(nullptr, nullptr);
    line->build3DFaces(model);
    ASSERT_EQ(gEvents.size(), 3u);
    EXPECT_NEAR(gEvents[1].position.x, 1.0, 1e-12);
    EXPECT_NEAR(gEvents[1].position.y, 10.0, 1e-12);
    EXPECT_NEAR(gEvents[1].angle, kPi / 2.0, 1e-12);
    auto* prototype = dynamic_cast<Piece*>(line->getPrototypeObject());
    EXPECT_NEAR(prototype->position.x, 3.0, 1e-9);
    EXPECT_NEAR(prototype->position.y, 4.0, 1e-9);
    EXPECT_NEAR(prototype->angle, 0.0, 1e-12);
    // Marked once there and once back.
    EXPECT_EQ(prototype->boxSets, 2);
}

TEST_F(DistributedObjectTest, BreakUpGivesPlacedCopiesInThePrototypesPlan)
{
    auto line = pathThrough({{0, 0}, {100, 0}});
    PathDistributedObject& spread = *line->getPathDistribution();
    spread.setFixedCount(true);
    spread.setCount(2);
    spread.setShowPath(false);
    int planStandIn = 0;
    auto* plan = reinterpret_cast<basePlan*>(&planStandIn); // only compared, never used
    Piece piece;
    piece.plan = plan;
    line->setPrototype(&piece);
    std::vector<lobject*> parts = line->breakUp();
    ASSERT_EQ(parts.size(), 2u);
    for (size_t i = 0; i < parts.size(); ++i) {
        std::unique_ptr<lobject> part(parts[i]);
        auto* copy = dynamic_cast<Piece*>(part.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->position.x, 100.0 * double(i));
        EXPECT_EQ(copy->movedTo, plan);
        EXPECT_EQ(copy->getDistributedObjectOwner(), nullptr);
    }
    EXPECT_EQ(line->getCount(), 2);
}

TEST_F(DistributedObjectTest, BreakUpOfAPrototypeInNoPlanReportsAndGivesNothing)
{
    auto line = pathThrough({{0, 0}, {100, 0}});
    line->getPathDistribution()->setShowPath(false);
    Piece piece;
    line->setPrototype(&piece);
    const size_t before = getMessagingSystem().recordCount();
    EXPECT_TRUE(line->breakUp().empty());
    EXPECT_EQ(countText(reportsSince(before), "bPlan != NULL"), 1u);

    PathObjectPolyline bare;
    bare.getPathDistribution()->setShowPath(false);
    EXPECT_TRUE(bare.breakUp().empty());
}

TEST_F(DistributedObjectTest, MaterialsComeOncePerPlace)
{
    auto line = pathThrough({{0, 0}, {100, 0}});
    line->getPathDistribution()->setSpacing(25.0);
    std::vector<std::string> items;
    line->addMaterialListItems(items);
    EXPECT_TRUE(items.empty());
    Piece piece;
    line->setPrototype(&piece);
    line->addMaterialListItems(items);
    EXPECT_EQ(items, std::vector<std::string>(5, "piece"));
}

TEST_F(DistributedObjectTest, MaterialsOfAnAreaComeOnlyWhenTheRegionOverlapsIt)
{
    auto region = square(0, 0, 100, 100);
    region->getRegionDistribution()->setSpacing(10.0);
    Piece piece;
    region->setPrototype(&piece);
    auto away = poly_test::chain<polyLineS2>({{200, 200}, {300, 200}, {300, 300}, {200, 300}}, true);
    auto across = poly_test::chain<polyLineS2>({{50, 50}, {150, 50}, {150, 150}, {50, 150}}, true);
    std::vector<std::string> items;
    region->addDistributionMaterials(items, away.get());
    EXPECT_TRUE(items.empty());
    // An area that reaches the region lets every place count.
    region->addDistributionMaterials(items, across.get());
    EXPECT_EQ(items.size(), 81u);
}

// --- Stored forms ----------------------------------------------------------------------------

TEST_F(DistributedObjectTest, PathDistributionFieldsAreStoredInOrderLittleEndian)
{
    PathDistributedObject spread;
    spread.setSpacing(12.5);
    spread.setRotation(-0.75);
    spread.setOrientationMode(DistributedObject::kRandomAngle);
    spread.setShowObjects(false);
    spread.setShowPath(true);
    spread.setAlternate(true);
    spread.setSideOffset(3.25);
    spread.setStartOffset(-1.5);
    spread.setFixedCount(true);
    spread.setCount(0x00010203);
    memoryBufferIOStream stream;
    spread.write(stream);

    std::vector<uint8_t> expected = {0};
    appendDouble(expected, 12.5);
    appendDouble(expected, -0.75);
    object_test::appendInt32(expected, 2);
    expected.insert(expected.end(), {0, 1, 1});
    appendDouble(expected, 3.25);
    appendDouble(expected, -1.5);
    expected.push_back(1);
    object_test::appendInt32(expected, 0x00010203);
    EXPECT_EQ(stream.bytes(), expected);

    memoryBufferIOStream back(expected);
    PathDistributedObject read;
    read.read(back);
    EXPECT_EQ(back.remaining(), 0u);
    EXPECT_EQ(read.getSpacing(), 12.5);
    EXPECT_EQ(read.getRotation(), -0.75);
    EXPECT_EQ(read.getOrientationMode(), 2);
    EXPECT_FALSE(read.getShowObjects());
    EXPECT_TRUE(read.getShowPath());
    EXPECT_TRUE(read.getAlternate());
    EXPECT_EQ(read.getSideOffset(), 3.25);
    EXPECT_EQ(read.getStartOffset(), -1.5);
    EXPECT_TRUE(read.getFixedCount());
    EXPECT_EQ(read.getCountValue(), 0x00010203);
}

TEST_F(DistributedObjectTest, RegionDistributionAppendsOriginFields)
{
    RegionDistributedObject grid;
    grid.setSpacing(7.0);
    grid.setFromStart(true);
    grid.setXOffset(2.5);
    grid.setYOffset(-4.0);
    memoryBufferIOStream stream;
    grid.write(stream);
    std::vector<uint8_t> expected = {0};
    appendDouble(expected, 7.0);
    appendDouble(expected, 0.0);
    object_test::appendInt32(expected, 0);
    expected.insert(expected.end(), {1, 1, 0, 1});
    appendDouble(expected, 2.5);
    appendDouble(expected, -4.0);
    EXPECT_EQ(stream.bytes(), expected);

    memoryBufferIOStream back(expected);
    RegionDistributedObject read;
    read.read(back);
    EXPECT_TRUE(read.getFromStart());
    EXPECT_EQ(read.getXOffset(), 2.5);
    EXPECT_EQ(read.getYOffset(), -4.0);
    EXPECT_EQ(read.getSpacing(), 7.0);
}

TEST_F(DistributedObjectTest, PathObjectRoundTripsThroughTheTaggedStreamWithItsPrototype)
{
    auto line = pathThrough({{0, 0}, {40, 0}, {40, 30}});
    PathDistributedObject& spread = *line->getPathDistribution();
    spread.setSpacing(10.0);
    spread.setSideOffset(2.0);
    spread.setStartOffset(5.0);
    Line prototype(pvector(Location2(1, 1), Location2(3, 1)));
    line->setPrototype(&prototype);
    FileLikeStream stream;
    line->writeObject(stream);
    stream.seek(0);
    std::unique_ptr<lobject> object(readObject(stream));
    EXPECT_EQ(stream.remaining(), 0u);
    auto* read = dynamic_cast<PathObjectPolyline*>(object.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->numEdges(), 2);
    PathDistributedObject* readSpread = read->getPathDistribution();
    ASSERT_NE(readSpread, nullptr);
    EXPECT_EQ(readSpread->getPath(), read);
    EXPECT_EQ(readSpread->getOwner(), read);
    EXPECT_EQ(readSpread->getSideOffset(), 2.0);
    EXPECT_EQ(readSpread->getStartOffset(), 5.0);
    auto* readPrototype = dynamic_cast<Line*>(read->getPrototypeObject());
    ASSERT_NE(readPrototype, nullptr);
    EXPECT_EQ(readPrototype->getEndPoint(ENDV), Location2(3, 1));
    EXPECT_EQ(readPrototype->getOwner(), read);
    EXPECT_EQ(xs(placesOf(*read)), xs(placesOf(*line)));
}

TEST_F(DistributedObjectTest, RegionWithAHoleRoundTripsThroughTheTaggedStream)
{
    auto region = square(0, 0, 100, 100);
    region->linkAsLoop(square(35, 35, 65, 65).release());
    RegionDistributedObject& grid = *region->getRegionDistribution();
    grid.setSpacing(10.0);
    grid.setAlternate(true);
    grid.setXOffset(1.0);
    FileLikeStream stream;
    region->writeObject(stream);
    stream.seek(0);
    std::unique_ptr<lobject> object(readObject(stream));
    EXPECT_EQ(stream.remaining(), 0u);
    auto* read = dynamic_cast<RegionObjectPolyline*>(object.get());
    ASSERT_NE(read, nullptr);
    ASSERT_NE(dynamic_cast<RegionObjectPolyline*>(read->getNextLoop()), nullptr);
    EXPECT_TRUE(read->getNextLoop()->isContained());
    EXPECT_TRUE(read->getRegionDistribution()->getAlternate());
    EXPECT_EQ(read->getRegionDistribution()->getXOffset(), 1.0);
    const DistributedPlaces before = placesOf(*region);
    const DistributedPlaces after = placesOf(*read);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].x, before[i].x);
        EXPECT_EQ(after[i].y, before[i].y);
    }
}

TEST_F(DistributedObjectTest, AStoredPrototypeThatCannotBeOneIsLeftOut)
{
    RegionDistributedObject grid;
    grid.setSpacing(7.0);
    grid.setXOffset(2.5);
    memoryBufferIOStream fields;
    grid.write(fields);
    // The prototype byte set, a tagged object of a class that can be no
    // prototype, then the same fields.
    memoryBufferIOStream stream;
    stream.writeUInt8(1);
    WallVertex stranger;
    stranger.writeObject(stream);
    const std::vector<uint8_t>& rest = fields.bytes();
    stream.write(rest.data() + 1, rest.size() - 1);
    stream.seek(0);

    RegionDistributedObject read;
    Piece piece;
    read.setPrototype(&piece);
    testing_support::ReportWatch watch;
    read.read(stream);
    EXPECT_EQ(stream.remaining(), 0u);
    EXPECT_EQ(read.getPrototypeObject(), nullptr);
    EXPECT_EQ(watch.count("tobj != NULL"), 1);
    EXPECT_EQ(read.getSpacing(), 7.0);
    EXPECT_EQ(read.getXOffset(), 2.5);
}

TEST_F(DistributedObjectTest, OwnerTypeNumbersAndNames)
{
    PathObjectPolyline line;
    RegionObjectPolyline region;
    EXPECT_EQ(line.which(), 197);
    EXPECT_EQ(line.getRecordType(), 197);
    EXPECT_EQ(region.which(), 196);
    EXPECT_EQ(line.getTypeNameStringId(), 6316);
    EXPECT_EQ(line.getTypeNameStringId2(), 6290);
    EXPECT_EQ(region.getTypeNameStringId(), 6317);
    EXPECT_EQ(region.getTypeNameStringId2(), 6289);
    EXPECT_NE(line.asPathDistribution(), nullptr);
    EXPECT_EQ(line.asRegionDistribution(), nullptr);
    EXPECT_NE(region.asRegionDistribution(), nullptr);
    line.makeRegionDistribution();
    EXPECT_NE(line.asRegionDistribution(), nullptr);
    EXPECT_EQ(line.getDistribution()->getOwner(), &line);
}

} // namespace

TEST(RegionObjectPolylineFill, ARegionIsFilledAndAPathIsNot)
{
    RegionObjectPolyline region;
    EXPECT_EQ(region.getFillStyleNumber(), 0);
    EXPECT_TRUE(region.isFilled());
    EXPECT_FALSE(PathObjectPolyline().isFilled());
}
