// What arcs, polylines and lines answer the snap pass: their snap points by
// kind, the extensions that come with them, the vertices a dragged polyline
// offers, and where a line crosses other objects.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/CadRect.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/StateGuards.h"
#include "edit/snappingExtension.h"
#include "foundation/transform.h"
#include "model/FindInfo.h"
#include "model/SnapAlgorithm.h"
#include "model/SnapObject.h"
#include "shell/PrefMgr.h"
#include "PolyLineTestSupport.h"

namespace {

constexpr double kCadSnapPi = 3.141592653589793;
// About 7.071, both the x and the y of the point at 45 degrees on a circle of radius 10, which is
// the middle of the quarter arc.
const double kDiagonal = 10.0 * std::sqrt(0.5);

// One question to an object and the answer expected. The result is compared only when found is
// true; the number of extensions counts in either case.
struct SnapCase {
    const char* name;
    int32_t kind;
    Location2 point;
    bool found;
    Location2 result;
    size_t extensions;
};

void expectSnaps(SnapObject& object, const std::vector<SnapCase>& cases)
{
    for (const SnapCase& c : cases) {
        SnapExtensionList extensions;
        // The start value lies far from the expected points, so an object that answers true
        // without setting the result fails the comparison.
        Location2 result(-100, -100);
        EXPECT_EQ(object.getSnapPoint(result, c.kind, c.point, 1.0, extensions), c.found) << c.name;
        if (c.found) {
            EXPECT_NEAR(result.x, c.result.x, 1e-9) << c.name;
            EXPECT_NEAR(result.y, c.result.y, 1e-9) << c.name;
        }
        // A miss is held to its count as well: an object that finds nothing must not leave
        // extensions behind in the list.
        EXPECT_EQ(extensions.size(), c.extensions) << c.name;
    }
}

} // namespace

TEST(CadSnap, ArcAnswersEachKindByItsOwnRule)
{
    // A quarter circle of radius 10 about the origin, from (10, 0)
    // counter-clockwise to (0, 10); the snap radius is 1.
    cirArc arc(Location2(0, 0), 10.0, 0.0, kCadSnapPi / 2.0, false);
    // The points are chosen by their distance against the radius of 1. (9.6, 0.3) is 0.5 from the
    // end and snaps; (0.5, -0.5) is about 0.71 from the centre and snaps, (1, 1) is about 1.41
    // away and does not. (-9.8, 0.2) is close to a quarter point of the full circle, but the arc
    // does not reach it. Kind 1 has two answers, and the middle of the arc brings an extension
    // while the middle of the chord brings none.
    expectSnaps(arc, {
                         {"end", 0, {9.6, 0.3}, true, {10, 0}, 2},
                         {"other end", 0, {0.2, 9.5}, true, {0, 10}, 2},
                         {"no end", 0, {7, 7}, false, {}, 0},
                         {"arc middle", 1, {7.2, 7.0}, true, {kDiagonal, kDiagonal}, 1},
                         {"chord middle", 1, {5.2, 4.9}, true, {5, 5}, 0},
                         {"no middle", 1, {3, 3}, false, {}, 0},
                         {"centre", 2, {0.5, -0.5}, true, {0, 0}, 0},
                         {"far from the centre", 2, {1, 1}, false, {}, 0},
                         {"quarter on the arc", 3, {0.3, 9.8}, true, {0, 10}, 1},
                         {"quarter off the arc", 3, {-9.8, 0.2}, false, {}, 0},
                         {"nearest on the curve", 17, {7.5, 7.5}, true, {kDiagonal, kDiagonal}, 0},
                         {"nearest beyond the end", 17, {10.5, -0.5}, true, {10, 0}, 0},
                         {"inside the curve", 17, {5, 5}, false, {}, 0},
                         {"point objects only", 4, {10, 0}, false, {}, 0},
                     });

    // The end brings a circle along the arc besides the line extension.
    SnapExtensionList extensions;
    Location2 result;
    ASSERT_TRUE(arc.getSnapGeometry(0, Location2(9.6, 0.3), 1.0, extensions, result));
    ASSERT_EQ(extensions.size(), 2u);
    // The order in the list matters here: the line extension comes first and the circle second.
    const auto* circle = dynamic_cast<const snappingExtensionCircle*>(extensions[1].get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->mRadius, 10.0);
    EXPECT_EQ(circle->getKind(), 8);
    EXPECT_EQ(circle->getAnchor2D(), Location2(0, 0));
}

// The same points are tried in both modes. The centre counts as a hit in the snap search alone,
// while the curve is found either way.
TEST(CadSnap, ArcIsFoundByItsCentreInTheSnapSearch)
{
    cirArc arc(Location2(0, 0), 10.0, 0.0, kCadSnapPi / 2.0, false);
    struct Case {
        const char* name;
        int32_t mode;
        Location2 point;
        bool hit;
    };
    // (0.3, 0.4) is 0.5 from the centre but 9.5 from the curve, so the mode decides. (3, 4) is 5
    // from both and is missed.
    const Case cases[] = {
        {"snap search near the centre", kFindSnapObjectsMode, {0.3, 0.4}, true},
        {"snap search near the curve", kFindSnapObjectsMode, {10.5, 0.0}, true},
        {"snap search far from both", kFindSnapObjectsMode, {3.0, 4.0}, false},
        {"plain search near the centre", 0, {0.3, 0.4}, false},
        {"plain search near the curve", 0, {10.5, 0.0}, true},
    };
    for (const Case& c : cases) {
        FindInfo info(1.0);
        info.mMode = c.mode;
        info.mPoint = c.point;
        FindInfoResult result(&arc);
        arc.findHit(info, result);
        // The sign of the distance is ignored; its size must be within the radius of 1.
        EXPECT_EQ(std::fabs(result.mDistance) <= 1.0, c.hit) << c.name << ": " << result.mDistance;
    }
    // Near the centre the distance is the centre's.
    FindInfo info(1.0);
    info.mMode = kFindSnapObjectsMode;
    info.mPoint = Location2(0.3, 0.4);
    FindInfoResult result(&arc);
    arc.findHit(info, result);
    // The 3-4-5 triangle scaled down: 0.3 and 0.4 give 0.5. The distance to the curve would be
    // 9.5.
    EXPECT_NEAR(result.mDistance, 0.5, 1e-12);
}

TEST(CadSnap, PolylineSnapsOverItsEdges)
{
    // An open chain (0, 0) - (10, 0) - (10, 10).
    std::unique_ptr<polyLine> poly = poly_test::chain({{0, 0}, {10, 0}, {10, 10}}, false);
    // The corner is the end of one edge and the start of the next, yet it must bring one extension
    // and not two. (5, 5) is about 7.07 from each vertex and finds nothing.
    expectSnaps(*poly, {
                           {"start", 0, {0.4, 0.3}, true, {0, 0}, 1},
                           {"corner", 0, {9.7, 0.4}, true, {10, 0}, 1},
                           {"last end", 0, {10.2, 9.6}, true, {10, 10}, 1},
                           {"middle of the second edge", 1, {9.5, 5.2}, true, {10, 5}, 1},
                           {"nearest on the first edge", 17, {3, -0.6}, true, {3, 0}, 0},
                           {"nowhere near", 0, {5, 5}, false, {}, 0},
                       });

    // Both edges end at the corner: their extension lines become one, the
    // first edge's eight directions and the one of the second's it lacks
    // (its own direction turned by 270 degrees).
    SnapExtensionList extensions;
    Location2 result;
    ASSERT_TRUE(poly->getSnapGeometry(0, Location2(9.8, 0.1), 1.0, extensions, result));
    ASSERT_EQ(extensions.size(), 1u);
    const auto* line = dynamic_cast<const snappingExtensionLine*>(extensions.front().get());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->getAngles().size(), 9u);
    // The second edge points at 90 degrees, and turned by 270 that is 360. It is kept as 360 and
    // not brought back to 0, so it counts as a direction the first edge does not have.
    EXPECT_EQ(line->getAngles().back(), 360.0);
}

TEST(CadSnap, DraggedPolylineOffersItsVertices)
{
    struct Case {
        const char* name;
        bool closed;
        int corners;
        bool objectSnapping;
        size_t targets;
    };
    // A closed polyline of n corners has n edges and offers n targets; an open one of three
    // corners has two edges and offers three, since its start is added. Above ten the answer is
    // nothing at all, not the first ten.
    const Case cases[] = {
        {"open: the start, then every edge's end", false, 3, true, 3},
        {"closed: every edge's end", true, 4, true, 4},
        {"ten slots still offer", true, 10, true, 10},
        {"eleven slots offer nothing", true, 11, true, 0},
        {"object snapping off", false, 3, false, 0},
    };
    for (const Case& c : cases) {
        testing_support::FlagPreferenceGuard snapping(kPrefObjectSnappingEnabled, c.objectSnapping);
        // End point snapping is on in each case, so an empty answer in the last one is due to the
        // object snapping preference.
        testing_support::FlagPreferenceGuard ends(kPrefCadSnapToEndPoints, true);
        // Vertices on a circle of radius 10, at whole steps of the turn.
        std::vector<Location2> points;
        for (int i = 0; i < c.corners; ++i) {
            points.emplace_back(10.0 * std::cos(2.0 * kCadSnapPi * i / c.corners), 10.0 * std::sin(2.0 * kCadSnapPi * i / c.corners));
        }
        auto poly = std::make_unique<polyLine>();
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            poly->appendEdge(poly_test::segment(points[i], points[i + 1]));
        }
        if (c.closed) {
            // The closing edge is appended as an edge of its own; setClosed comes after it, and
            // recalculate once the edges are complete.
            poly->appendEdge(poly_test::segment(points.back(), points.front()));
        }
        poly->setClosed(c.closed);
        poly->recalculate();

        // The list is given the offset (1, 2, 0), and the targets must come back moved by it. This
        // is why the checks below add 1 and 2 to the vertex.
        SnapTargetList targets(Location3(1, 2, 0));
        poly->addEndPointSnapTargets(targets);
        ASSERT_EQ(targets.mCandidates.size(), c.targets) << c.name;
        for (size_t i = 0; i < targets.mCandidates.size(); ++i) {
            // Open: vertex i; closed: the end of edge i, vertex i + 1.
            const Location2& vertex = points[(c.closed ? i + 1 : i) % points.size()];
            const Location3& got = targets.mCandidates[i].mPoint;
            EXPECT_NEAR(got.x, vertex.x + 1.0, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(got.y, vertex.y + 2.0, 1e-9) << c.name << " " << i;
            ASSERT_EQ(targets.mCandidates[i].mAlgorithms.size(), 1u);
            EXPECT_EQ(targets.mCandidates[i].mAlgorithms[0]->getKind(), kSnapEndPoint);
        }
    }
}

TEST(CadSnap, LineCrossingsLieOnBothObjects)
{
    const ::transform identity;
    Line across(pvector(Location2(0, 0), Location2(10, 0)));
    Line upright(pvector(Location2(4, -3), Location2(4, 3)));
    Line short_(pvector(Location2(20, -3), Location2(20, 3)));

    std::vector<Location2> points;
    across.getIntersections(upright, identity, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 4.0, 1e-12);
    EXPECT_NEAR(points[0].y, 0.0, 1e-12);

    // The crossing of the lines' courses at (20, 0) lies beyond the first.
    points.clear();
    across.getIntersections(short_, identity, points);
    EXPECT_TRUE(points.empty());

    // A box is met through the line: both orders give the two crossings
    // with its outline.
    CadRect box;
    box.setFromCorners(Location2(2, -2), Location2(6, 2));
    std::vector<Location2> fromLine;
    across.getIntersections(box, identity, fromLine);
    std::vector<Location2> fromBox;
    box.getIntersections(across, identity, fromBox);
    ASSERT_EQ(fromLine.size(), 2u);
    // The vectors are compared as they are, so both orders must give the same points in the same
    // sequence.
    EXPECT_EQ(fromBox, fromLine);
    for (const Location2& p : fromLine) {
        EXPECT_NEAR(p.y, 0.0, 1e-12);
        // The box spans x 2 to 6, and the line along y = 0 enters at 2 and leaves at 6. Either may
        // come first.
        EXPECT_TRUE(std::fabs(p.x - 2.0) < 1e-9 || std::fabs(p.x - 6.0) < 1e-9) << p.x;
    }

    // Two boxes do not meet: only lines cross a box.
    CadRect other;
    // The two outlines do cross, at (6, 0) and (4, -2). The empty answer is therefore a rule about
    // boxes and not a matter of position.
    other.setFromCorners(Location2(4, -4), Location2(8, 0));
    std::vector<Location2> boxes;
    box.getIntersections(other, identity, boxes);
    EXPECT_TRUE(boxes.empty());
}

TEST(CadSnap, NoCrossingsWithAPolylineOfMoreThanAHundredEdges)
{
    const ::transform identity;
    // The line reaches well beyond the zigzag at both ends, so the number of edges is what
    // separates the two passes.
    Line across(pvector(Location2(-1, 0.5), Location2(1000, 0.5)));
    for (const int edges : {100, 101}) {
        auto poly = std::make_unique<polyLine>();
        for (int i = 0; i < edges; ++i) {
            // A zigzag that the line crosses once per edge.
            poly->appendEdge(poly_test::segment(Location2(i, i % 2), Location2(i + 1, (i + 1) % 2)));
        }
        poly->recalculate();
        std::vector<Location2> points;
        across.getIntersections(*poly, identity, points);
        if (edges == 100) {
            EXPECT_EQ(points.size(), 10u) << "at most ten crossings are taken";
        } else {
            EXPECT_TRUE(points.empty());
        }
    }
}
