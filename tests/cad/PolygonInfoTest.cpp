// Regular polygons: the vertices from the settings, the sizes kept, and the
// stored record.
#include <cmath>
#include <vector>

#include <memory>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"

#include "cad/PolygonInfo.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Vector2.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "shell/TovelView.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

TEST(PolygonInfo, FourSidesOfTenMakeASquareAlongTheAxesClosedOnItsFirstPoint)
{
    PolygonInfo square;
    square.setSideCount(4);
    square.setMode(PolygonInfo::kSideLength);
    square.setSideLength(10.0);
    square.setCentre(Location2(3, -2));
    std::vector<Location2> points;
    square.buildPoints(points);
    // Four sides give five points, the last repeating the first. The comparison is exact, so the
    // closing point has to be the same value and not one computed again with rounding.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[4].x, points[0].x);
    EXPECT_EQ(points[4].y, points[0].y);
    double sumX = 0.0;
    double sumY = 0.0;
    for (size_t i = 0; i < 4; ++i) {
        const double dx = points[i + 1].x - points[i].x;
        const double dy = points[i + 1].y - points[i].y;
        EXPECT_NEAR(std::hypot(dx, dy), 10.0, 1e-9) << i;
        // A side along an axis has one of its two differences at zero, whichever way it runs.
        EXPECT_NEAR(std::min(std::fabs(dx), std::fabs(dy)), 0.0, 1e-9) << i;
        sumX += points[i].x;
        sumY += points[i].y;
    }
    // The closing point is left out of the sums; counted twice, it would pull the mean away from
    // the centre.
    EXPECT_NEAR(sumX / 4, 3.0, 1e-9);
    EXPECT_NEAR(sumY / 4, -2.0, 1e-9);
}

TEST(PolygonInfo, AnOddPolygonHasAVertexStraightAboveTheCentre)
{
    PolygonInfo pentagon;
    pentagon.setSideCount(5);
    pentagon.setMode(PolygonInfo::kRadiusToVertex);
    pentagon.setRadius(10.0);
    pentagon.setCentre(Location2(1, 1));
    std::vector<Location2> points;
    pentagon.buildPoints(points);
    ASSERT_EQ(points.size(), 6u);
    // The top vertex is the second point, at the centre's x and one radius of 10 above its y of 1.
    EXPECT_NEAR(points[1].x, 1.0, 1e-9);
    EXPECT_NEAR(points[1].y, 11.0, 1e-9);
}

TEST(PolygonInfo, ARadiusToTheSidePutsEverySideThatFarFromTheCentre)
{
    PolygonInfo hexagon;
    hexagon.setSideCount(6);
    hexagon.setMode(PolygonInfo::kRadiusToSide);
    hexagon.setRadius(10.0);
    std::vector<Location2> points;
    hexagon.buildPoints(points);
    ASSERT_EQ(points.size(), 7u);
    for (size_t i = 0; i < 6; ++i) {
        const double mx = (points[i].x + points[i + 1].x) / 2;
        const double my = (points[i].y + points[i + 1].y) / 2;
        // The centre is left unset, so the distances are taken from the origin. The foot of the
        // perpendicular from the centre is the middle of a side, which is why the midpoints are
        // measured.
        EXPECT_NEAR(std::hypot(mx, my), 10.0, 1e-9) << i;
    }
}

TEST(PolygonInfo, AnAngleRangeRunningBackwardsGivesThePointsInReverse)
{
    PolygonInfo forward;
    forward.setStandardOrientation(false);
    forward.setAngles(0.0, Vector2::kPi);
    // Copying first keeps all other settings equal, so the swapped angles are the sole difference
    // between the two.
    PolygonInfo backward = forward;
    backward.setAngles(Vector2::kPi, 0.0);
    std::vector<Location2> a;
    std::vector<Location2> b;
    forward.buildPoints(a);
    backward.buildPoints(b);
    ASSERT_EQ(a.size(), b.size());
    // Two empty lists would pass the size check and skip the loop, so there must be points to
    // compare.
    ASSERT_FALSE(a.empty());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x, b[b.size() - 1 - i].x, 1e-9);
        EXPECT_NEAR(a[i].y, b[b.size() - 1 - i].y, 1e-9);
    }
}

TEST(PolygonInfo, NoSidesOrNoSizeGiveNoPointsAndANegativeSizeIsNotStored)
{
    PolygonInfo info(PolygonInfo::kDeck);
    EXPECT_EQ(info.getSideCount(), 8);
    EXPECT_DOUBLE_EQ(info.getRadius(), 60.0);
    info.setRadius(-5.0);
    info.setSideLength(-1.0);
    EXPECT_DOUBLE_EQ(info.getRadius(), 60.0);
    EXPECT_DOUBLE_EQ(info.getSideLength(), 60.0);
    // The list starts with an old point, so it must be emptied even when the polygon has no sides.
    std::vector<Location2> points{Location2(1, 1)};
    info.setSideCount(0);
    info.buildPoints(points);
    EXPECT_TRUE(points.empty());
    info.setSideCount(3);
    // Zero is accepted where a negative length was ignored. With three sides set again, the zero
    // size is what leaves the list empty.
    info.setSideLength(0.0);
    info.buildPoints(points);
    EXPECT_TRUE(points.empty());
    // Decks and rooms warn above 256 sides, plain polygons above 16384.
    EXPECT_EQ(info.getSideCountWarningLimit(), 256);
    EXPECT_EQ(PolygonInfo(PolygonInfo::kRoom).getSideCountWarningLimit(), 256);
    EXPECT_EQ(PolygonInfo(PolygonInfo::kRegularPolygon).getSideCountWarningLimit(), 16384);
    EXPECT_EQ(PolygonInfo(PolygonInfo::kRegularPolygon).getSideCount(), 12);
}

TEST(PolygonInfo, TheRecordReadsBackAndACutRecordIsRefused)
{
    PolygonInfo info(PolygonInfo::kDeck);
    info.setMode(PolygonInfo::kRadiusToSide);
    info.setRadius(33.5);
    info.setSideCount(7);
    info.setCentre(Location2(-4, 9));
    info.setAngles(0.5, 2.5);
    info.setStandardOrientation(false);
    info.setIncludeRailing(false);
    memoryBufferIOStream out;
    info.write(out);
    // The terms add up to 62 bytes, with no padding between the fields. A change to the stored
    // fields has to change this sum as well.
    ASSERT_EQ(out.bytes().size(), 4u + 8 + 8 + 4 + 16 + 8 + 8 + 1 + 4 + 1);

    // This one starts as a plain polygon with 12 sides, so the deck kind and the 7 sides can only
    // have come from the record.
    PolygonInfo back;
    memoryBufferIOStream in(out.bytes());
    back.read(in);
    EXPECT_EQ(back.getMode(), PolygonInfo::kRadiusToSide);
    EXPECT_DOUBLE_EQ(back.getRadius(), 33.5);
    EXPECT_EQ(back.getSideCount(), 7);
    EXPECT_DOUBLE_EQ(back.getCentre().x, -4.0);
    EXPECT_DOUBLE_EQ(back.getCentre().y, 9.0);
    EXPECT_DOUBLE_EQ(back.getStartAngle(), 0.5);
    EXPECT_DOUBLE_EQ(back.getEndAngle(), 2.5);
    EXPECT_FALSE(back.isStandardOrientation());
    EXPECT_EQ(back.getKind(), PolygonInfo::kDeck);
    EXPECT_FALSE(back.getIncludeRailing());

    // One byte short is the hardest cut to notice, because every other field can still be read in
    // full. The target must keep its defaults of 12 sides and side length mode, so a read that
    // fails may not leave part of the record behind.
    std::vector<uint8_t> cut(out.bytes().begin(), out.bytes().end() - 1);
    memoryBufferIOStream shortIn(cut);
    PolygonInfo target;
    EXPECT_THROW(target.read(shortIn), baseIOStream::exception);
    EXPECT_EQ(target.getSideCount(), 12);
    EXPECT_EQ(target.getMode(), PolygonInfo::kSideLength);
}

// A document with plan defaults and a first floor, on which decks are built.
struct DeckFloor {
    // Both objects are handed to the document, which they also point back to. The fixture
    // therefore has to outlive every reference taken from floor().
    DeckFloor()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
    }
    Document document;
    plan& floor() { return *document.getFloorPlan(1); }
};

TEST(PolygonInfo, ADeckPolygonBuildsARingOfJoinedRailingsRoundTheCentre)
{
    DeckFloor deckFloor;
    plan& floor = deckFloor.floor();
    PolygonInfo deck(PolygonInfo::kDeck);
    deck.setSideCount(6);
    deck.setSideLength(60.0);
    deck.setCentre(Location2(100, 50));
    // The answer is the number of railings built, one for each side. The null view means that no
    // layer check is asked for here.
    EXPECT_EQ(deck.buildWalls(floor, nullptr), 6);
    std::vector<Wall*> railings;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        // Slots in the wall list can be null, so the size of the list is not the number of walls.
        if (Wall* wall = floor.getWalls().getAt(i)) {
            railings.push_back(wall);
        }
    }
    ASSERT_EQ(railings.size(), 6u);
    for (Wall* railing : railings) {
        EXPECT_TRUE(railing->isRailing());
        EXPECT_FALSE(railing->isInvisible());
        EXPECT_NEAR(railing->getLength(), 60.0, 1e-6);
        // Each end lies on an end of another railing round the deck.
        for (int16_t end = 0; end < 2; ++end) {
            const Location2 at = railing->getEndPoint(end);
            int32_t meeting = 0;
            for (Wall* other : railings) {
                if (other != railing && (other->getEndPoint(0).distanceTo(at) < 1e-9 ||
                                         other->getEndPoint(1).distanceTo(at) < 1e-9)) {
                    ++meeting;
                }
            }
            // In a closed ring exactly one other railing meets each end. None would be a gap, and
            // two would mean a railing too many at that corner.
            EXPECT_EQ(meeting, 1) << railing->getPlanIndex() << " end " << end;
        }
        const Location2 middle = railing->getReferenceLine().getMidPoint();
        // The middle of a side of a hexagon is side * sqrt(3) / 2 from the centre, which for 60 is
        // about 51.96.
        EXPECT_NEAR(std::hypot(middle.x - 100.0, middle.y - 50.0), 30.0 * std::sqrt(3.0), 1e-6);
    }
}

// The railings' reference lines lie on the polygon as the plan's wall
// reference setting says: on it for the wall line, half a railing inside it
// for the first surface, half outside for the second; the sizes are the
// user's again afterwards.
TEST(PolygonInfo, TheRailingsReferenceLinesFollowThePlansWallReferenceSetting)
{
    struct Case {
        int32_t setting;
        double halves; // the offset inward in half thicknesses
    };
    for (const Case c : {Case{0, 0.0}, Case{1, 1.0}, Case{4, -1.0}}) {
        for (const int32_t mode : {PolygonInfo::kSideLength, PolygonInfo::kRadiusToVertex, PolygonInfo::kRadiusToSide}) {
            SCOPED_TRACE(testing::Message() << "setting " << c.setting << " mode " << mode);
            // Each of the nine combinations gets its own document, so walls and settings from one
            // cannot reach the next.
            DeckFloor deckFloor;
            Document& document = deckFloor.document;
            document.getGenInfo()->setWallResizeAbout(c.setting);
            // The deck's railings are copies of a template 4 thick.
            auto* railingTemplate = new Wall;
            railingTemplate->setThickness(4.0);
            document.getGenInfo()->setDefaultObject(23, railingTemplate);
            plan& floor = deckFloor.floor();
            PolygonInfo deck(PolygonInfo::kDeck);
            deck.setSideCount(6);
            deck.setMode(mode);
            // Both sizes are set, and to different values, so a mode that read the wrong one would
            // put the sides at the wrong distance.
            deck.setSideLength(60.0);
            deck.setRadius(50.0);
            deck.setCentre(Location2(100, 50));
            ASSERT_EQ(deck.buildWalls(floor, nullptr), 6);
            // Building may work with adjusted sizes to shift the reference lines, but the settings
            // must read exactly as before once it returns.
            EXPECT_EQ(deck.getSideLength(), 60.0);
            EXPECT_EQ(deck.getRadius(), 50.0);
            // The distance of each side from the centre at the user's size.
            const double apothem = mode == PolygonInfo::kSideLength     ? 30.0 * std::sqrt(3.0)
                                   : mode == PolygonInfo::kRadiusToSide ? 50.0
                                                                        : 25.0 * std::sqrt(3.0);
            for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
                if (const Wall* railing = floor.getWalls().getAt(i)) {
                    // A thickness of 4 confirms that the template was used; the expected offset
                    // below depends on it.
                    ASSERT_EQ(railing->getThickness(), 4.0);
                    const Location2 middle = railing->getReferenceLine().getMidPoint();
                    // With a radius of 50 to the side, setting 0 expects 50, setting 1 expects 50
                    // - 2 = 48, and setting 4 expects 50 + 2 = 52.
                    EXPECT_NEAR(std::hypot(middle.x - 100.0, middle.y - 50.0),
                                apothem - c.halves * railing->getThickness() / 2.0, 1e-6);
                }
            }
        }
    }
}

// A view that refuses the railings' layer (it is locked) gets no deck.
TEST(PolygonInfo, NoRailingsAreBuiltOnALayerTheViewRefuses)
{
    DeckFloor deckFloor;
    Document& document = deckFloor.document;
    plan& floor = deckFloor.floor();
    TovelView view;
    view.setDocument(&document);
    view.setBasePlanPtr(&floor);
    const auto* model = dynamic_cast<const Wall*>(document.getGenInfo()->getDefaultObject(23));
    // The layer is taken from the default railing when there is one, and otherwise from the
    // fallback number, so that the lock falls on the layer the new railings would use.
    const LayerID layer = model != nullptr ? model->getEffectiveLayerId() : LayerID(-23);
    const std::shared_ptr<layerSet> layers = view.getLayerSet();
    ASSERT_NE(layers, nullptr);
    const std::shared_ptr<layerSpec> spec = layers->getLayer(layer);
    ASSERT_NE(spec, nullptr);
    spec->setLocked(true);
    // The watch must exist before the build, or the report would go uncounted.
    testing_support::ReportWatch watch;
    PolygonInfo deck(PolygonInfo::kDeck);
    deck.setSideCount(6);
    EXPECT_EQ(deck.buildWalls(floor, &view), 0);
    EXPECT_EQ(floor.getWalls().countObjects(), 0);
    // One report is expected for the whole deck, not one for each of its six sides.
    EXPECT_EQ(watch.countCode(272032252), 1);

    spec->setLocked(false);
    // The same deck object builds once the lock is off, so the refusal left its settings usable.
    EXPECT_EQ(deck.buildWalls(floor, &view), 6);
}

} // namespace
