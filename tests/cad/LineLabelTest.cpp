// What lines add to their plan: joist and segment labels by pixels, end-point
// snap candidates, default layers, copies among copies, old record files and
// dimension attachments.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cad/CadRect.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "draw/DrawFixture.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "foundation/devTrans.h"
#include "model/ObjectCopyMap.h"
#include "model/SnapAlgorithm.h"
#include "model/utility.h"
#include "rooms/roomLine.h"
#include "PolyLineTestSupport.h"

using namespace draw_test;

namespace {

// The pixels off the row of a horizontal line at y, between x0 and x1.
std::vector<std::pair<int32_t, int32_t>> offRow(const Target& target, int32_t y, int32_t x0, int32_t x1)
{
    // Both x bounds are exclusive: with 40 and 160 a pixel in column 40 is left out and one in
    // column 41 counts. The joist test relies on that margin to keep the marks at x 20 and x 180
    // out of the result.
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& [x, py] : target.painted()) {
        if (py != y && x > x0 && x < x1) {
            out.emplace_back(x, py);
        }
    }
    return out;
}

// A floor plan of a document whose floor framing is 2x10 at 16. New
// defaults set the program's pick distance; it is put back.
struct FramedFloor {
    // The framing is stored for floor 1 and the plan is given the same number. The two must agree,
    // because the tests ask for floor 1 and compare with the spacing of 16 set here.
    FramedFloor()
    {
        auto info = std::make_unique<genPlanInfo>(&document);
        FramingDefaults framing;
        framing.floorJoistWidth = 1.5;
        framing.floorJoistDepth = 9.25;
        framing.floorJoistSpacing = 16;
        info->setFramingDefaults(1, framing);
        document.setGenInfo(std::move(info));
        floor.setFloorNumber(1);
    }
    // The member order matters. The guard is built before the document, so it reads the pick
    // distance before the new defaults change it, and it is destroyed last, so it puts the value
    // back after everything else is gone. The plan and the picture each take the address of the
    // member above them and must follow it.
    testing_support::VariableGuard<double> pickDistance{gPickDistance};
    Document document;
    plan floor{&document};
    picture objects{&floor};
};

// Draws the line in black under the mapping of a plan window: plan y runs
// up the screen, plan (0, 120) at the top left.
::testing::AssertionResult samePoint(const Location3& a, const Location3& b)
{
    // The comparison is exact, without a tolerance. That suits the points used here, which are
    // sums of small whole numbers such as 1 + 10.
    if (a.x == b.x && a.y == b.y && a.z == b.z) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// A plan point at height y lands on screen row 120 - y, so the test lines at plan y 60 also lie on
// pixel row 60. A larger row number means lower on the screen.
void drawBlack(Scene& scene, Line& line)
{
    devTrans mapping;
    mapping.scaleBy(1.0, -1.0);
    mapping.translate(0.0, 120.0);
    scene.context.setTransform(mapping);
    scene.context.setTransparentBackground(true);
    // The selector is a named local so that it still exists while the line is drawn; a temporary
    // would be gone before the next statement.
    drawingContext::layerSelector layer(scene.context, 0, 1, 0, rgbColor(0, 0, 0));
    line.drawObject(scene.context);
}

} // namespace

TEST(LinePixels, AJoistLineInAPlanWritesItsLabelBesideItsMiddle)
{
    UnitSystemGuard metric(true); // label text 10 units high: 10 pixels here
    FramedFloor floor;
    // Swapping the ends turns the line's direction around while it covers the same pixels, so a
    // label placed by direction alone would jump to the other side in the second pass.
    for (const bool rightwards : {true, false}) {
        const Location2 a(20, 60);
        const Location2 b(180, 60);
        Line line(rightwards ? pvector(a, b) : pvector(b, a));
        line.setFlags(CADObject::kJoistDirectionLine);
        line.setJoistSpacing(Line::kJoistDefault);
        line.setJoistSize(Line::kJoistDefault);
        // An empty label would leave nothing to draw, and the pixel checks below would then fail
        // for a reason that has nothing to do with placement.
        ASSERT_FALSE(line.getJoistLabel(floor.document.getGenInfo(), 1).empty());

        // Outside a plan only the line and its two end marks.
        Scene loose;
        drawBlack(loose, line);
        EXPECT_TRUE(offRow(loose.target, 60, 40, 160).empty()) << rightwards;

        // Being owned by the picture of a floor plan is the one thing that differs from the first
        // drawing, so the extra pixels come from that.
        line.setOwner(&floor.objects, false);
        Scene placed;
        drawBlack(placed, line);
        const auto label = offRow(placed.target, 60, 40, 160);
        // The count only tells a written text from a few stray pixels; it does not depend on the
        // exact glyphs.
        EXPECT_GT(label.size(), 20u) << rightwards;
        // Both ways the text stands below the line, clear of it, and about
        // its middle.
        int32_t left = 200;
        int32_t right = 0;
        for (const auto& [x, y] : label) {
            EXPECT_GT(y, 60) << x << ", " << y << (rightwards ? " rightwards" : " leftwards");
            // Rows 61 to 78 are allowed, which leaves room for text 10 pixels high and a gap under
            // the line.
            EXPECT_LE(y, 60 + 18) << x << ", " << y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        EXPECT_NEAR((left + right) / 2.0, 100.0, 6.0) << rightwards;
        // The line is detached before it dies at the end of this pass, while the picture lives on
        // and takes the line of the next pass.
        line.setOwner(nullptr, false);
    }
}

// Here a bare picture, with no plan behind it, is owner enough for the labels to appear, unlike
// the joist label, which is tested with a floor that has framing values.
TEST(LinePixels, LengthAndAngleLabelsStandOnEitherSideOfTheLine)
{
    UnitSystemGuard metric(true);
    picture objects;
    struct Case {
        bool length;
        bool angle;
        int above; // pixels above the line on the screen expected: 1 some, 0 none
        int below;
    };
    // The length above the line, the angle below.
    const Case cases[] = {
        {false, false, 0, 0},
        {true, false, 1, 0},
        {false, true, 0, 1},
        {true, true, 1, 1},
    };
    for (const Case& c : cases) {
        Line line(pvector(Location2(20, 60), Location2(180, 60)));
        line.setShowLength(c.length);
        line.setShowAngle(c.angle);
        line.setOwner(&objects, false);
        Scene scene;
        drawBlack(scene, line);
        int above = 0;
        int below = 0;
        for (const auto& [x, y] : offRow(scene.target, 60, 0, 200)) {
            EXPECT_GT(x, 40) << "labels stay about the middle";
            // The conditional picks which counter to raise. Row 60 cannot occur here, since offRow
            // has dropped it, so whatever is not above is below.
            EXPECT_LT(x, 160);
            (y < 60 ? above : below) += 1;
        }
        // Only some against none is compared, as the number of pixels depends on the digits
        // written and on the font.
        EXPECT_EQ(above > 0, c.above == 1) << c.length << c.angle << " above " << above;
        EXPECT_EQ(below > 0, c.below == 1) << c.length << c.angle << " below " << below;
        // The line itself is drawn in every case.
        EXPECT_EQ(scene.target.at(100, 60), kBlack);

        // Outside a picture no label at all.
        line.setOwner(nullptr, false);
        Scene loose;
        drawBlack(loose, line);
        EXPECT_TRUE(offRow(loose.target, 60, 0, 200).empty()) << c.length << c.angle;
    }
}

// Each segment runs from the origin to the case's end point, and angles count counterclockwise
// from the x axis. Reversing adds half a turn, so 45 becomes 225. An angle of -0.5 radians is
// -28.65 degrees and is written as 331.35: negative angles wrap into the full circle, decimals
// stop at two places, and whole degrees show none.
TEST(LineLabels, AngleLabelTexts)
{
    struct Case {
        Location2 end;
        // Lines along an axis give no angle text unless this is set: (1, 0) yields an empty string
        // without it and 0 degrees with it.
        bool axisToo;
        bool reversed;
        const char* text;
    };
    const Case cases[] = {
        {Location2(1, 1), false, false, "45\u00B0"},
        {Location2(1, 1), false, true, "225\u00B0"},
        {Location2(-1, -1), false, false, "225\u00B0"},
        {Location2(std::cos(M_PI / 6), std::sin(M_PI / 6)), false, false, "30\u00B0"},
        {Location2(std::cos(-0.5), std::sin(-0.5)), false, false, "331.35\u00B0"},
        {Location2(1, 0), false, false, ""},
        {Location2(1, 0), true, false, "0\u00B0"},
        {Location2(0, 5), true, false, "90\u00B0"},
        {Location2(0, 5), false, false, ""},
    };
    for (const Case& c : cases) {
        Line line(pvector(Location2(0, 0), c.end));
        line.setShowAngle(true);
        line.setShowAxisAngle(c.axisToo);
        line.setAngleReversed(c.reversed);
        EXPECT_EQ(line.getSegmentAngleLabel(line.getPvector()), c.text) << c.end.x << ", " << c.end.y;
        // With the main flag off the text is empty even in the cases where the axis flag is still
        // on.
        line.setShowAngle(false);
        EXPECT_EQ(line.getSegmentAngleLabel(line.getPvector()), "");
    }
}

// The wording of a length is not checked, only that 12 and 30 give different texts and that equal
// lengths give equal ones.
TEST(LineLabels, LengthLabelsFollowTheLength)
{
    Line shorter(pvector(Location2(0, 0), Location2(12, 0)));
    Line longer(pvector(Location2(0, 0), Location2(30, 0)));
    EXPECT_EQ(shorter.getSegmentLengthLabel(shorter.getPvector()), "") << "flag off";
    shorter.setShowLength(true);
    longer.setShowLength(true);
    const std::string a = shorter.getSegmentLengthLabel(shorter.getPvector());
    const std::string b = longer.getSegmentLengthLabel(longer.getPvector());
    EXPECT_FALSE(a.empty());
    EXPECT_NE(a, b);
    // The segment passed in is measured, not the line's own: (5, 5) to (5, 17) is vertical and
    // elsewhere, but also 12 long, so it must read the same as the line from 0 to 12.
    EXPECT_EQ(a, shorter.getSegmentLengthLabel(pvector(Location2(5, 5), Location2(5, 17))))
        << "only the length counts";
}

TEST(LineLabels, BoundsMakeRoomForLabels)
{
    UnitSystemGuard imperial(false);
    FramedFloor floor;
    Line line(pvector(Location2(0, 0), Location2(100, 0)));
    line.setOwner(&floor.objects, false);
    // Without labels the bounds of a horizontal line have no height at all, which is the baseline
    // for the labelled box.
    BoundingBox plain;
    line.addToBounds(nullptr, plain);
    EXPECT_EQ(plain.minY, 0.0);
    EXPECT_EQ(plain.maxY, 0.0);

    line.setShowLength(true);
    BoundingBox labelled;
    line.addToBounds(nullptr, labelled);
    // The box grows on both sides of the line, although the length label is drawn on one side
    // only.
    EXPECT_LT(labelled.minY, 0.0);
    EXPECT_GT(labelled.maxY, 0.0);

    // A short joist line is stretched to its label's estimated width, on the
    // label side (below a rightward line) beyond the end marks.
    Line joist(pvector(Location2(0, 0), Location2(4, 0)));
    joist.setFlags(CADObject::kJoistDirectionLine);
    joist.setJoistSpacing(Line::kJoistDefault);
    joist.setJoistSize(Line::kJoistDefault);
    joist.setOwner(&floor.objects, false);
    const std::string label = joist.getJoistLabel(floor.document.getGenInfo(), 1);
    BoundingBox box;
    joist.addToBounds(nullptr, box);
    // The width is estimated at 4.0 units for each character and centred on the line's middle at x
    // 2. A label of ten characters gives a half width of 20, so the box would run from -18 to 22
    // although the line itself covers only 0 to 4. Downwards it reaches 7.5.
    const double halfText = label.size() * 4.0 / 2.0;
    EXPECT_DOUBLE_EQ(box.minX, 2.0 - halfText);
    EXPECT_DOUBLE_EQ(box.maxX, 2.0 + halfText);
    EXPECT_DOUBLE_EQ(box.minY, -(1.5 + 6.0));
    EXPECT_DOUBLE_EQ(box.maxY, 6.0) << "the end marks' square above";
}

// Candidates appear only when object snapping as a whole and end-point snapping are both on;
// either one switched off leaves the list empty.
TEST(LineSnapTargets, BothEndsMovedByTheDragWhenEndPointSnappingIsOn)
{
    Line line(pvector(Location2(1, 2), Location2(5, 2)));
    CadRect box;
    box.setAxisPoints(Location2(0, 0), Location2(4, 0));
    box.setWidth(2);
    struct Case {
        bool objectSnapping;
        bool endPoints;
        size_t lineTargets;
        size_t boxTargets;
    };
    const Case cases[] = {
        {true, true, 2, 4},
        {false, true, 0, 0},
        {true, false, 0, 0},
        {false, false, 0, 0},
    };
    for (const Case& c : cases) {
        testing_support::FlagPreferenceGuard snapping(kPrefObjectSnappingEnabled, c.objectSnapping);
        testing_support::FlagPreferenceGuard ends(kPrefCadSnapToEndPoints, c.endPoints);
        // The list is built with the offset of the drag, and candidates are stored already moved
        // by it: the start (1, 2) becomes (11, 22) and the end (5, 2) becomes (15, 22).
        SnapTargetList targets(Location3(10, 20, 0));
        line.addEndPointSnapTargets(targets);
        // This has to stop the test on a mismatch, since the candidates are read by index right
        // after it.
        ASSERT_EQ(targets.mCandidates.size(), c.lineTargets);
        if (c.lineTargets != 0) {
            EXPECT_TRUE(samePoint(targets.mCandidates[0].mPoint, Location3(11, 22, 0)));
            EXPECT_TRUE(samePoint(targets.mCandidates[1].mPoint, Location3(15, 22, 0)));
            for (const SnapCandidate& candidate : targets.mCandidates) {
                ASSERT_EQ(candidate.mAlgorithms.size(), 1u);
                EXPECT_EQ(candidate.mAlgorithms[0]->getKind(), kSnapEndPoint);
            }
        }
        // With no offset the candidates must equal the box's corners directly, in the same order
        // in which getCorners lists them.
        SnapTargetList corners(Location3(0, 0, 0));
        box.addEndPointSnapTargets(corners);
        ASSERT_EQ(corners.mCandidates.size(), c.boxTargets);
        const auto expected = box.getCorners();
        for (size_t i = 0; i < corners.mCandidates.size(); ++i) {
            EXPECT_TRUE(samePoint(corners.mCandidates[i].mPoint, Location3(expected[i].x, expected[i].y, 0))) << i;
        }
    }
}

// The order of precedence is what counts: either exclusive mark wins over arrows, arrows win over
// the default layer 4, and the bearing flag alone changes nothing.
TEST(LineDefaultLayer, MarksThenArrowsThenTheObjectDefault)
{
    struct Case {
        uint8_t flags;
        uint8_t flags2;
        int16_t layer;
    };
    const Case cases[] = {
        {0, 0, 4},
        {CADObject::kHasArrows, 0, 11},
        {CADObject::kHasArrows, CADObject::kExclusiveMarkA, 1},
        {CADObject::kHasArrows, CADObject::kExclusiveMarkB, 13},
        {0, CADObject::kExclusiveMarkB, 13},
        {CADObject::kBearingLine, 0, 4},
    };
    for (const Case& c : cases) {
        Line line;
        line.setFlags(c.flags);
        line.setFlags2(c.flags2);
        EXPECT_EQ(line.getDefaultLayer(), c.layer) << int(c.flags) << " " << int(c.flags2);
    }
}

// Only the polyline is entered in the map, not its edges. An edge is therefore found by going to
// the copy of its polyline and taking the edge with the same index there, while a line without a
// polyline is looked up directly.
TEST(LineCopies, AnEdgeFindsItsCopyThroughItsPolylinesCopy)
{
    auto source = poly_test::chain({Location2(0, 0), Location2(4, 0), Location2(4, 3)}, false);
    std::unique_ptr<lobject> copy(source->clone());
    auto* copiedPoly = dynamic_cast<polyLine*>(copy.get());
    ASSERT_NE(copiedPoly, nullptr);
    ObjectCopyMap copies;
    copies.add(source.get(), copiedPoly);
    for (int32_t i = 0; i < source->numEdges(); ++i) {
        // Addresses are compared, so an equal line somewhere else would not pass.
        EXPECT_EQ(source->getLine(i).getCopyInMap(copies), &copiedPoly->getLine(i)) << i;
    }
    // With nothing recorded the answer is null, for an edge as well as for a loose line, so
    // callers must be ready for that.
    ObjectCopyMap without;
    EXPECT_EQ(source->getLine(0).getCopyInMap(without), nullptr);

    Line loose;
    Line looseCopy(loose);
    copies.add(&loose, &looseCopy);
    EXPECT_EQ(loose.getCopyInMap(copies), &looseCopy);
    EXPECT_EQ(loose.getCopyInMap(without), nullptr);
}

// In files of version 300 the records wait in a queue and are matched to lines purely by order, so
// each line has to take exactly one, whether it has use for it or not.
TEST(LineRecordFiles, EachOldLineTakesTheNextWaitingRecord)
{
    pictIO file;
    file.setVersion(300);
    file.queueLegacyRecord(40);
    file.queueLegacyRecord(41);
    Line first;
    // Only the first line gets a record of its own, so the test can tell a queue entry tied to an
    // object from one that is merely used up.
    first.getOrCreateRoomLine();
    Line second;
    Line third;
    first.convertAfterRead(file);
    EXPECT_FALSE(file.hasFailed());
    second.convertAfterRead(file);
    EXPECT_FALSE(file.hasFailed());
    // Taken entries stay in the list; what changes is the object stored in them. Both are
    // therefore still there to be inspected after two conversions.
    ASSERT_EQ(file.getLegacyRecords().size(), 2u);
    EXPECT_EQ(file.getLegacyRecords()[0].object, first.getUtility());
    EXPECT_NE(first.getUtility(), nullptr);
    EXPECT_EQ(first.getUtility()->getOwnerObject(), &first);
    // The second line has nothing to tie to its entry but uses it up all the same. If it skipped
    // the entry, every later line would be matched with the record of the line before it.
    EXPECT_EQ(file.getLegacyRecords()[1].object, nullptr) << "a line without an edge record";
    third.convertAfterRead(file);
    EXPECT_TRUE(file.hasFailed()) << "no record left";

    // Files from lines as tagged objects on take nothing.
    pictIO newer;
    // The queue is empty here just as it was for the third line, so the version alone decides that
    // this is no failure.
    newer.setVersion(404);
    Line current;
    current.convertAfterRead(newer);
    EXPECT_FALSE(newer.hasFailed());
}

// A base segment running along the line gives kind 4, even though the point (9, 0) is close to the
// end. Base segments across the line give 104 when the start is nearer to the point and 105 when
// the end is.
TEST(LineDimensions, AttachKindsAndDistances)
{
    Document document;
    dimenLine dimension(&document, nullptr);
    Line line(pvector(Location2(0, 0), Location2(10, 0)));
    struct Case {
        pvector base;
        Location2 point;
        int16_t kind;
    };
    const Case cases[] = {
        {pvector(Location2(2, 0), Location2(5, 0)), Location2(9, 0), 4},
        {pvector(Location2(0, 3), Location2(0, 8)), Location2(1, 3), 104},
        {pvector(Location2(0, 3), Location2(0, 8)), Location2(9, -3), 105},
        {pvector(Location2(0, 3), Location2(0, 8)), Location2(5, 0), 105}, // a tie gives the end
    };
    for (const Case& c : cases) {
        dimension.setBaseSegment(c.base);
        EXPECT_EQ(line.getDimensionAttachKind(dimension, c.point), c.kind) << c.point.x << ", " << c.point.y;
    }

    // Kinds 4-103 measure from the start, others from their point.
    dimension.setBaseSegment(pvector(Location2(-2, -5), Location2(-2, 5)));
    const double fromStart = dimension.pointSide(Location2(0, 0));
    const double fromEnd = dimension.pointSide(Location2(10, 0));
    ASSERT_NE(fromStart, fromEnd);
    EXPECT_EQ(line.distanceToDimensionPoint(dimension, 4), fromStart);
    EXPECT_EQ(line.distanceToDimensionPoint(dimension, 50), fromStart);
    // 103 is the last kind of the range and 104 the start's own kind, so both read the start. Kind
    // 3 lies just below the range and reads the end, as 105 does.
    EXPECT_EQ(line.distanceToDimensionPoint(dimension, 103), fromStart);
    EXPECT_EQ(line.distanceToDimensionPoint(dimension, 104), fromStart);
    EXPECT_EQ(line.distanceToDimensionPoint(dimension, 105), fromEnd);
    EXPECT_EQ(line.distanceToDimensionPoint(dimension, 3), fromEnd);

    // A free line is a target of its own; an edge one of its polyline's, by
    // its index.
    int32_t index = -7;
    EXPECT_EQ(line.getDimensionMarkKind(index), 5);
    auto poly = poly_test::chain({Location2(0, 0), Location2(4, 0), Location2(4, 3)}, false);
    EXPECT_EQ(poly->getLine(1).getDimensionMarkKind(index), 5);
    EXPECT_EQ(index, 1);
}

TEST(LineLabels, OnlyFloorsGiveJoistValues)
{
    FramedFloor floor;
    Line joist(pvector(Location2(0, 0), Location2(40, 0)));
    joist.setFlags(CADObject::kJoistDirectionLine);
    joist.setJoistSpacing(Line::kJoistDefault);
    joist.setJoistSize(Line::kJoistDefault);
    // The values start at -1 so that an output left untouched would show.
    double width = -1;
    double depth = -1;
    double spacing = -1;
    EXPECT_EQ(joist.getJoistInfo(floor.document.getGenInfo(), 1, width, depth, spacing), 1);
    EXPECT_EQ(spacing, 16.0);
    EXPECT_EQ(joist.getJoistInfo(floor.document.getGenInfo(), -1, width, depth, spacing), 0) << "a sheet, no floor";
    // A call that finds no floor also clears its outputs: the spacing was 16 after the call
    // before, and the sum is 0 now.
    EXPECT_EQ(width + depth + spacing, 0.0);
}
