// Revision clouds: the number of arcs, the seeded sequence that lays them
// out, their side of the outline, copies, the stored form and its refusals,
// and how the arcs answer the pointer and snapping.
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "cad/RevisionCloud.h"
#include "cad/cirArc.h"
#include "common/ReportWatch.h"
#include "document/baseIOStream.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/FindInfo.h"
#include "model/SnapAlgorithm.h"
#include "edit/SnapQuery.h"
#include "shell/TovelView.h"
#include "HitTestSupport.h"
#include "RecordingContext.h"

namespace {

// A rectangle from the corner, its edges given in the order of the points.
void setRectangle(polyLine& outline, const std::vector<Location2>& corners)
{
    // The modulo wraps the last edge back to the first corner: with 4 corners, i = 3 runs from
    // corner 3 to corner 0. Without it the outline marked closed below would have a gap.
    for (size_t i = 0; i < corners.size(); ++i) {
        outline.appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    outline.setClosed(true);
    outline.recalculate();
}

// The corners start at (x, y) and run along the bottom edge first, which matters because the seed
// is worked out from the place of the outline. No rebuild is called here, so a test that changes
// settings does so first and then calls rebuild itself.
std::unique_ptr<RevisionCloud> cloudOn(double x, double y, double width, double height)
{
    auto cloud = std::make_unique<RevisionCloud>();
    setRectangle(*cloud, {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}});
    return cloud;
}

// An edge that is not an arc becomes a null entry instead of being skipped, so the result has one
// entry for each edge and a test can find the wrong one by its index. The pointers belong to the
// cloud's outline and must not outlive its edges.
std::vector<const cirArc*> arcsOf(const RevisionCloud& cloud)
{
    std::vector<const cirArc*> arcs;
    for (const Line* edge : cloud.getOutline().getEdges()) {
        arcs.push_back(dynamic_cast<const cirArc*>(edge));
    }
    return arcs;
}

} // namespace

TEST(RevisionCloud, TheNumberOfArcs)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        RevisionCloud::ArcMode mode;
        uint32_t asked;
        double arcLength;
        double side; // of a square
        uint32_t arcs;
    };
    // The perimeter is four times the side. A fixed length divides it: 400 / 10 gives 40 arcs, and
    // 4000 / 1 asks for 4000 and is cut to 1000. A length of 0 cannot divide anything and ends at
    // the lowest count, 3.
    const Case cases[] = {
        {"fixed length 0", RevisionCloud::kFixedLength, 15, 0.0, 100, 3},
        {"fixed length 10 on 400", RevisionCloud::kFixedLength, 15, 10.0, 100, 40},
        {"fixed length 1 asking beyond 1000", RevisionCloud::kFixedLength, 15, 1.0, 1000, 1000},
        {"fixed count 7", RevisionCloud::kFixedCount, 7, 0.0, 100, 7},
        {"fixed count beyond 1000 (a damaged file's)", RevisionCloud::kFixedCount, 4000000000u, 0.0, 100, 1000},
        // sqrt(400) * 15 / 16 + 3 = 21.75
        {"fixed count 2 is automatic", RevisionCloud::kFixedCount, 2, 0.0, 100, 22},
        {"automatic", RevisionCloud::kAutomaticCount, 15, 0.0, 100, 22},
        // sqrt(4e6) * 15 / 16 + 3 = 1878 asked
        {"automatic asking beyond 1000", RevisionCloud::kAutomaticCount, 15, 0.0, 500000, 1000},
    };
    for (const Case& c : cases) {
        auto cloud = cloudOn(0, 0, c.side, c.side);
        cloud->setArcMode(c.mode);
        // The count is both a request and a result: after rebuild, getNumArcs answers what was
        // laid, so 15 asked becomes 3, 40 or 22 depending on the mode. That is why each case
        // starts from a new cloud.
        cloud->setNumArcs(c.asked);
        cloud->setArcLength(c.arcLength);
        cloud->rebuild();
        EXPECT_EQ(cloud->getNumArcs(), c.arcs) << c.what;
        EXPECT_EQ(uint32_t(cloud->getOutline().numEdges()), c.arcs) << c.what;
        // When the count decides, the arc length is derived from it as the mean: 400 / 7 is about
        // 57.14. With a fixed length it is an input, so there is nothing derived to compare.
        if (c.mode != RevisionCloud::kFixedLength) {
            EXPECT_NEAR(cloud->getArcLength(), 4.0 * c.side / c.arcs, 1e-9) << c.what;
        }
    }
}

// An outline beyond measure (its perimeter infinite or not a number, as a
// damaged plan's can be) lays no arcs, in every mode, and asks no count
// beyond what a cloud lays; one far off but measurable lays its arcs.
TEST(RevisionCloud, AnOutlineBeyondMeasureLaysNoArcs)
{
    UnitSystemGuard imperial(false);
    const double huge = 1e308;
    const double nan = std::nan("");
    struct Case {
        const char* what;
        double x, y, side;
        bool laid;
    };
    // Corners at 1e308 still fit a double, but the perimeter of 4e308 is over its limit of about
    // 1.8e308 and becomes infinite. At 1e12 neighbouring doubles lie about 0.0001 apart, so a side
    // of 100 can still be measured.
    const Case cases[] = {
        {"a side of 1e308", 0, 0, huge, false},
        {"a corner not a number", nan, 0, 100, false},
        {"a side of 100 at 1e12", 1e12, 1e12, 100, true},
    };
    for (const Case& c : cases) {
        for (const auto mode :
             {RevisionCloud::kAutomaticCount, RevisionCloud::kFixedLength, RevisionCloud::kFixedCount}) {
            SCOPED_TRACE(testing::Message() << c.what << ", mode " << int(mode));
            auto cloud = cloudOn(c.x, c.y, c.side, c.side);
            cloud->setArcMode(mode);
            cloud->setNumArcs(12);
            cloud->setArcLength(10.0);
            cloud->rebuild();
            if (c.laid) {
                EXPECT_GE(cloud->getNumArcs(), RevisionCloud::kMinArcs);
                EXPECT_EQ(uint32_t(cloud->getOutline().numEdges()), cloud->getNumArcs());
                // The seed is an absolute value plus 2, so a laid cloud never has 0 or 1; those
                // are the seeds of a default cloud's fresh copy and of the default cloud itself.
                // Only the bound is checked here, since at 1e12 the sum is far beyond 32 bits.
                EXPECT_GE(cloud->getSeed(), 2u);
            } else {
                // The count left on a cloud without arcs is not fixed by this test, only kept
                // within the maximum, so nobody reading it can be led to lay or reserve more.
                EXPECT_LE(cloud->getNumArcs(), RevisionCloud::kMaxArcs);
                EXPECT_EQ(cloud->getOutline().numEdges(), 0);
            }
        }
    }
}

TEST(RevisionCloud, TheSeedComesFromTheFirstEdgeAndTheArcsFromItsSequence)
{
    UnitSystemGuard imperial(false);
    auto cloud = cloudOn(10, 20, 100, 60);
    cloud->setArcMode(RevisionCloud::kFixedCount);
    cloud->setNumArcs(12);
    cloud->rebuild();
    // The first corner is (10, 20), so the seed is 620 + 4510 + 2 = 5132. This must hold before
    // the engine below is seeded, or every later comparison would fail for the same reason.
    ASSERT_EQ(cloud->getSeed(), uint32_t(31 * 20 + 451 * 10 + 2));

    // The same lengths from the engine's own numbers, as fractions of 2^32.
    std::mt19937 engine(cloud->getSeed());
    // The standard fixes the numbers mt19937 yields but not those of its distributions, so the
    // fractions are made by hand to be the same with every library.
    std::vector<double> lengths;
    double sum = 0.0;
    for (int i = 0; i < 12; ++i) {
        const double u = double(engine()) / 4294967296.0;
        // With u from 0 up to 1 the factor runs from 4^-0.4, about 0.57, to 4^0.4, about 1.74, and
        // u = 0.5 gives exactly 1. These are relative lengths; they are scaled to the perimeter
        // further down.
        lengths.push_back(std::pow(4.0, (2.0 * u - 1.0) * 0.4));
        sum += lengths.back();
        // Every arc uses up two numbers of the sequence. The second has no part in the length, but
        // it must be drawn here too, or the next length would be read from the wrong number.
        engine();
    }
    const std::vector<const cirArc*> arcs = arcsOf(*cloud);
    ASSERT_EQ(arcs.size(), 12u);
    const double perimeter = 320.0;
    double s = 0.0;
    for (size_t i = 0; i < arcs.size(); ++i) {
        ASSERT_NE(arcs[i], nullptr);
        // Dividing by the sum makes the lengths add up to the perimeter, 2 * (100 + 60) = 320, so
        // the last arc ends where the outline began. The distance is measured along the straight
        // base, not along the arcs.
        s += lengths[i] * perimeter / sum;
        Location2 expected;
        Line* edge = nullptr;
        cloud->pointAtDistance(expected, s, edge);
        const Location2 end = arcs[i]->getEndPoint(ENDV);
        EXPECT_NEAR(end.x, expected.x, 1e-6) << i;
        EXPECT_NEAR(end.y, expected.y, 1e-6) << i;
        // Each arc starts where the one before it ends.
        const Location2 start = arcs[i]->getEndPoint(STARTV);
        // For i = 0 the index wraps to 11, so the joint between the last arc and the first is
        // checked as well.
        const Location2 before = arcs[(i + arcs.size() - 1) % arcs.size()]->getEndPoint(ENDV);
        EXPECT_NEAR(start.x, before.x, 1e-6) << i;
        EXPECT_NEAR(start.y, before.y, 1e-6) << i;
    }
    EXPECT_TRUE(cloud->getOutline().isClosed());

    // A second rebuild lays the same arcs.
    std::vector<Location2> centres;
    // The centres are copied by value because the next rebuild lays the outline again, and the
    // pointers in arcs should not be read after it.
    for (const cirArc* arc : arcs) {
        centres.push_back(arc->getCenter());
    }
    cloud->rebuild();
    const std::vector<const cirArc*> again = arcsOf(*cloud);
    ASSERT_EQ(again.size(), centres.size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i]->getCenter(), centres[i]) << i;
    }
}

TEST(RevisionCloud, ArcsBulgeOutwardsAndAReversedCloudInwards)
{
    UnitSystemGuard imperial(false);
    for (const bool reversed : {false, true}) {
        // Given clockwise in the plan's sense and the other way round: both
        // are laid out the same way.
        for (const bool otherWay : {false, true}) {
            auto cloud = std::make_unique<RevisionCloud>();
            std::vector<Location2> corners = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
            if (otherWay) {
                std::reverse(corners.begin(), corners.end());
            }
            setRectangle(*cloud, corners);
            if (reversed) {
                // No rebuild follows in this branch: reverseDirection has to lay the arcs itself,
                // as they are examined straight afterwards.
                cloud->reverseDirection();
            } else {
                cloud->rebuild();
            }
            EXPECT_GT(cloud->getArea(), 0.0) << "the base outline turned to its usual sense";
            const std::vector<const cirArc*> arcs = arcsOf(*cloud);
            ASSERT_GE(arcs.size(), 3u);
            // The base runs with the inside on its right: an arc bulges to
            // its chord's left, outwards, or to its right when reversed.
            int inside = 0;
            for (const cirArc* arc : arcs) {
                const Location2 a = arc->getEndPoint(STARTV);
                const Location2 b = arc->getEndPoint(ENDV);
                const Location2 middle = arc->pointAtDistance2(arc->getLength() / 2.0, STARTV);
                // The cross product of the chord with the way to the arc's middle is positive on
                // the chord's left. On the bottom edge, run from (20, 0) to (0, 0), a middle at
                // (10, -5) gives -20 * -5 = 100, outside; one at (10, 5) gives -100, inside.
                const double side = (b.x - a.x) * (middle.y - a.y) - (b.y - a.y) * (middle.x - a.x);
                EXPECT_EQ(side < 0.0, reversed) << (reversed ? "reversed " : "") << middle.x << ", " << middle.y;
                inside += cloud->isInside(middle) ? 1 : 0;
            }
            // Away from the corners the arcs lie outside the base, or inside.
            if (reversed) {
                EXPECT_EQ(inside, int(arcs.size()));
            } else {
                // A chord that spans a corner cuts across the inside of the base, so the middle of
                // its arc can stay inside even when it bulges outwards. Two such arcs are allowed
                // for.
                EXPECT_LE(inside, 2);
            }
        }
    }
}

TEST(RevisionCloud, CopiesKeepTheirSettingsAndTheDefaultCloudsCopyTakesItsOwnSeed)
{
    UnitSystemGuard imperial(false);
    std::unique_ptr<RevisionCloud> prototype = RevisionCloud::makeDefaultRevisionCloud(LayerID(77));
    EXPECT_EQ(prototype->getSeed(), 1u);
    EXPECT_EQ(prototype->numEdges(), 4);
    EXPECT_GT(prototype->getArea(), 0.0);
    LayerID layer;
    prototype->getLayerId(layer);
    EXPECT_EQ(layer.value(), 77);

    std::unique_ptr<RevisionCloud> copy(static_cast<RevisionCloud*>(prototype->clone()));
    // Copying the default cloud, whose seed is 1, resets the seed to 0, and the rebuild then takes
    // one from the copy's own place. From (-10, -10) that is |-310 - 4510| + 2 = 4822.
    EXPECT_EQ(copy->getSeed(), 0u);
    copy->rebuild();
    EXPECT_EQ(copy->getSeed(), uint32_t(std::fabs(31.0 * -10 + 451.0 * -10)) + 2u);

    auto cloud = cloudOn(5, 5, 50, 50);
    cloud->setLengthSpread(0.2);
    cloud->setBulges(0.1, 0.2);
    cloud->rebuild();
    std::unique_ptr<RevisionCloud> same(static_cast<RevisionCloud*>(cloud->clone()));
    // An ordinary cloud's copy keeps the seed, which is what makes its arcs fall in the same
    // places once rebuilt. The arcs themselves are not copied, so the copy has none before its own
    // rebuild.
    EXPECT_EQ(same->getSeed(), cloud->getSeed());
    EXPECT_EQ(same->getLengthSpread(), 0.2);
    EXPECT_EQ(same->getMaxBulge(), 0.2);
    EXPECT_EQ(same->getOutline().numEdges(), 0) << "built afresh";
    same->rebuild();
    EXPECT_EQ(same->getOutline().numEdges(), cloud->getOutline().numEdges());
    EXPECT_EQ(arcsOf(*same).front()->getCenter(), arcsOf(*cloud).front()->getCenter());
}

TEST(RevisionCloud, DrawsAndBoundsItsArcsNotItsBase)
{
    UnitSystemGuard imperial(false);
    auto cloud = cloudOn(0, 0, 100, 100);
    cad_test::RecordingContext context;
    cloud->drawObject(context);
    // The recorder keeps straight lines and arcs apart, so an empty list of lines shows that the
    // four edges of the base were not drawn along with the arcs.
    EXPECT_TRUE(context.lines.empty());
    EXPECT_EQ(context.arcs.size(), size_t(cloud->getNumArcs()));
    BoundingBox box(1);
    cloud->addToBounds(nullptr, box);
    EXPECT_LT(box.minX, 0.0);
    EXPECT_GT(box.maxX, 100.0);
}

TEST(RevisionCloud, TheStoredFormKeepsTheSettingsAndRefusesAnUnknownArcMode)
{
    UnitSystemGuard imperial(false);
    auto cloud = cloudOn(1, 2, 30, 40);
    cloud->setArcMode(RevisionCloud::kFixedLength);
    cloud->setArcLength(7.5);
    cloud->setLengthSpread(0.25);
    cloud->setBulges(0.2, 0.45);
    // Reversing also lays the arcs, so the count and the seed are settled before writing and can
    // be compared with what is read back.
    cloud->reverseDirection();
    memoryBufferIOStream out;
    cloud->write(out);
    std::vector<uint8_t> bytes = out.bytes();
    {
        memoryBufferIOStream in(bytes);
        RevisionCloud read;
        read.read(in);
        // Nothing may be left over: a read that stops short would leave the stream in the wrong
        // place for whatever is stored next.
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(read.getArcMode(), RevisionCloud::kFixedLength);
        EXPECT_EQ(read.getNumArcs(), cloud->getNumArcs());
        EXPECT_EQ(read.getArcLength(), 7.5);
        EXPECT_EQ(read.getLengthSpread(), 0.25);
        EXPECT_EQ(read.getMinBulge(), 0.2);
        EXPECT_EQ(read.getMaxBulge(), 0.45);
        EXPECT_TRUE(read.isReversed());
        EXPECT_EQ(read.getSeed(), cloud->getSeed());
        // The arcs are counted only after afterRead, the step that follows read and from which the
        // outline can be relied on.
        read.afterRead(in);
        EXPECT_EQ(read.getOutline().numEdges(), cloud->getOutline().numEdges());
    }
    // The mode lies 2 + 4 + 32 + 1 + 4 bytes before the end.
    const size_t mode = bytes.size() - (2 + 4 + 4 * 8 + 1 + 4);
    for (const int16_t wrong : {int16_t(3), int16_t(-1)}) {
        // The low byte goes first: 3 is stored as 03 00 and -1 as FF FF. They are the nearest
        // values on either side of the valid modes.
        bytes[mode] = uint8_t(wrong & 0xFF);
        bytes[mode + 1] = uint8_t((wrong >> 8) & 0xFF);
        memoryBufferIOStream in(bytes);
        RevisionCloud read;
        // The watch must exist before the read, since it counts the reports made while it lives.
        // The refusal is expected to report once and also to throw.
        testing_support::ReportWatch reports;
        try {
            read.read(in);
            ADD_FAILURE() << "mode " << wrong << " was read";
        } catch (const baseIOStream::exception& failure) {
            EXPECT_EQ(failure.getCode(), baseIOStream::kBadData);
        }
        EXPECT_EQ(reports.countCode(272011607), 1) << wrong;
    }
}

TEST(RevisionCloud, TheArcsAnswerThePointerAndSnapsUnlessTheSearchAsksForTheBase)
{
    UnitSystemGuard imperial(false);
    auto cloud = cloudOn(0, 0, 200, 100);
    cloud->rebuild();
    // The arc along the bottom edge that bulges furthest below it, and the
    // point of its bulge.
    const cirArc* lowest = nullptr;
    Location2 bulge;
    for (const cirArc* arc : arcsOf(*cloud)) {
        const Location2 middle = arc->pointAtDistance2(arc->getLength() / 2.0, STARTV);
        // Both ends must lie on the bottom edge, which leaves out arcs that turn a corner. The
        // null test comes before the comparison because bulge holds no point until a first arc is
        // taken.
        if (arc->getEndPoint(STARTV).y < 1e-9 && arc->getEndPoint(ENDV).y < 1e-9 &&
            (lowest == nullptr || middle.y < bulge.y)) {
            lowest = arc;
            bulge = middle;
        }
    }
    ASSERT_NE(lowest, nullptr);
    // The depth makes room for the later boxes: at exactly -5 the box halfway up would reach from
    // -3 to -2, clear of both the arc and the base.
    ASSERT_LT(bulge.y, -5.0) << "the arc bulges well below the base";
    const Line* bottom = nullptr;
    // getEdges gives the straight base, while getOutline gives the arcs laid on it.
    for (const Line* edge : cloud->getEdges()) {
        if (std::fabs(edge->getEndPoint(STARTV).y) < 1e-9 && std::fabs(edge->getEndPoint(ENDV).y) < 1e-9) {
            bottom = edge;
        }
    }
    ASSERT_NE(bottom, nullptr);

    struct Case {
        const char* what;
        int32_t mode;
        Location2 point;
        bool outline;
        double distance;
    };
    // bulge.y is negative, so -bulge.y is the depth of the bulge. In the last row the point lies
    // on the base itself, yet the distance is that depth, because in mode 0 the arcs answer first.
    const Case cases[] = {
        {"on the bulge", 0, bulge, true, 0.0},
        {"on the bulge, mode 2", 2, bulge, true, 0.0},
        {"on the bulge, mode 1: the base answers", 1, bulge, false, -bulge.y},
        {"on the bulge, mode 3", 3, bulge, false, -bulge.y},
        {"on the bulge, mode 4", 4, bulge, false, -bulge.y},
        {"on the base under the bulge", 0, Location2(bulge.x, 0), true, -bulge.y},
    };
    for (const Case& c : cases) {
        const FindInfoResult hit = cad_test::measureHit(*cloud, c.point, 1.0, c.mode);
        // wasHitOnOutline tells of the latest search on this cloud, so it has to be asked before
        // another one runs.
        EXPECT_EQ(cloud->wasHitOnOutline(), c.outline) << c.what;
        EXPECT_NEAR(std::fabs(hit.mDistance), c.distance, 0.05) << c.what;
        // Either way the edge named is the base's own under the point.
        EXPECT_EQ(hit.mSubObject, bottom) << c.what;
    }

    // Pick rectangles: after a search the arcs answered, a box round the
    // bulge hits; after one the base answered, only the base counts.
    TovelView view;
    BoundingBox pick;
    pick.extendXY(Location2(bulge.x - 0.5, bulge.y - 0.5));
    pick.extendXY(Location2(bulge.x + 0.5, bulge.y + 0.5));
    BoundingBox onBase;
    onBase.extendXY(Location2(bulge.x - 0.5, -0.5));
    onBase.extendXY(Location2(bulge.x + 0.5, 0.5));
    BoundingBox underArc;
    underArc.extendXY(Location2(bulge.x - 0.5, bulge.y / 2 - 0.5));
    underArc.extendXY(Location2(bulge.x + 0.5, bulge.y / 2 + 0.5));
    // The result is dropped on purpose: the search is run for the state it leaves in the cloud,
    // which decides whether the hitTest calls below consult the arcs. Mode 1 further down switches
    // that state to the base.
    cad_test::measureHit(*cloud, bulge, 1.0, 0);
    EXPECT_TRUE(cloud->hitTest(view, pick, 0)) << "on the bulge";
    EXPECT_FALSE(cloud->hitTest(view, underArc, 0)) << "between the arc and the base";
    EXPECT_TRUE(cloud->hitTest(view, onBase, 0)) << "the base answers when the arcs miss";
    cad_test::measureHit(*cloud, bulge, 1.0, 1);
    EXPECT_FALSE(cloud->hitTest(view, pick, 0)) << "on the bulge, the base asked";
    EXPECT_TRUE(cloud->hitTest(view, onBase, 0));

    // Snapping to a middle: the arc's after a search of the arcs, the base
    // edge's after one of the base.
    SnapExtensionList extensions;
    Location2 found;
    cad_test::measureHit(*cloud, bulge, 1.0, 0);
    // The point asked lies 1 above the arc's middle, within the reach of 3, so the answer must
    // move onto the middle and not merely repeat the point.
    ASSERT_TRUE(cloud->getSnapGeometry(kSnapMidPoint, Location2(bulge.x, bulge.y + 1), 3.0, extensions, found));
    EXPECT_NEAR(found.x, bulge.x, 1e-6);
    EXPECT_NEAR(found.y, bulge.y, 1e-6);
    cad_test::measureHit(*cloud, bulge, 1.0, 1);
    // The bottom edge runs from 0 to 200, so its middle is (100, 0), 1 away from the point asked.
    // The search in mode 1 just before is what turns the snap from the arcs to this edge.
    ASSERT_TRUE(cloud->getSnapGeometry(kSnapMidPoint, Location2(100, 1), 3.0, extensions, found));
    EXPECT_NEAR(found.x, 100.0, 1e-6);
    EXPECT_NEAR(found.y, 0.0, 1e-6);
}
