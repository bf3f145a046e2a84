// The sweep engine: passes, side faces, caps, collapsed vertices, frames,
// trims and lead points.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "common/ReportWatch.h"
#include "shape/Extrusion.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

std::vector<Face*> facesOf(plan3D& model)
{
    std::vector<Face*> faces;
    for (const std::unique_ptr<Face>& face : model.getFaces()) {
        if (face) {
            faces.push_back(face.get());
        }
    }
    return faces;
}

// A straight path along x with the standard frame: out = -y, up = z.
struct StraightSweep {
    std::vector<Location3> path;
    Extrusion extrusion;

    explicit StraightSweep(std::vector<Location3> points) : path(std::move(points))
    {
        extrusion.l3 = path.data();
        extrusion.pathCount = int32_t(path.size());
        Vector3 out;
        out.dy = -1.0;
        out.length = 1.0;
        out.normalized = 1;
        extrusion.outVectors.assign(2, out);
    }
};

int countIf(const std::vector<Face*>& faces, bool (*test)(const Face&))
{
    int n = 0;
    for (const Face* face : faces) {
        n += test(*face) ? 1 : 0;
    }
    return n;
}

} // namespace

TEST(ExtrusionPasses, SmallProfileOnceLargeProfileTwiceWithTheirPassFlags)
{
    // A closed square of five points (the closing point repeated): no box.
    const std::vector<double> square{0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    {
        StraightSweep sweep({{0, 0, 0}, {10, 0, 0}});
        sweep.extrusion.setProfile(square.data(), 10, 10, false);
        EXPECT_TRUE(sweep.extrusion.boxProfile.empty());
        plan3D model(nullptr, nullptr);
        sweep.extrusion.build(&model);
        const std::vector<Face*> faces = facesOf(model);
        ASSERT_EQ(faces.size(), 4u);
        EXPECT_EQ(countIf(faces, [](const Face& f) { return f.mBoxPass; }), 0);
        EXPECT_EQ(countIf(faces, [](const Face& f) { return f.mProfilePass; }), 0)
            << "a single pass sets neither pass bit";
        EXPECT_EQ(sweep.extrusion.passFlags, 0) << "the pass bits are clear after the build";
    }
    // Six points: a pentagon-like closed ring; the rectangle pass comes first.
    const std::vector<double> six{0, 0, 0, 1, 0.5, 1.5, 1, 1, 1, 0, 0, 0};
    StraightSweep sweep({{0, 0, 0}, {10, 0, 0}});
    sweep.extrusion.setProfile(six.data(), 12, 12, false);
    ASSERT_EQ(sweep.extrusion.boxProfile.size(), 10u);
    EXPECT_EQ(sweep.extrusion.boxProfile,
              (std::vector<double>{0, 1.5, 1, 1.5, 1, 0, 0, 0, 0, 1.5}));
    plan3D model(nullptr, nullptr);
    sweep.extrusion.build(&model);
    const std::vector<Face*> faces = facesOf(model);
    ASSERT_EQ(faces.size(), 4u + 5u);
    for (size_t i = 0; i < faces.size(); ++i) {
        EXPECT_EQ(faces[i]->mBoxPass, i < 4) << i;
        EXPECT_EQ(faces[i]->mProfilePass, i >= 4) << i;
    }
    EXPECT_EQ(sweep.extrusion.passFlags, 0);

    Extrusion reversed;
    reversed.setProfile(six.data(), 12, 12, true);
    EXPECT_EQ(reversed.boxProfile, (std::vector<double>{0, 1.5, 0, 0, 1, 0, 1, 1.5, 0, 1.5}));
}

TEST(ExtrusionFaces, OpenProfileSidesAndClosedCaps)
{
    // An open L of three points: sides along its two legs; the closing point
    // closes the caps only.
    const std::vector<double> open{0, 0, 0, 2, 3, 2, 0, 0};
    StraightSweep sweep({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}});
    sweep.extrusion.passFlags = Extrusion::kOpenProfile;
    sweep.extrusion.setProfile(open.data(), 6, 8, false);
    sweep.extrusion.startCap = true;
    sweep.extrusion.endCap = true;
    plan3D model(nullptr, nullptr);
    sweep.extrusion.build(&model);
    const std::vector<Face*> faces = facesOf(model);
    // (6 / 2 - 1) = 2 side faces for each of the 3 segments, and two caps of
    // the 3 ring points.
    ASSERT_EQ(faces.size(), 2u * 3u + 2u);
    EXPECT_EQ(faces.front()->getVertexCount(), 3) << "the start cap comes first";
    EXPECT_EQ(faces.back()->getVertexCount(), 3) << "the end cap comes last";
    EXPECT_EQ(countIf(faces, [](const Face& f) { return f.mOpenProfile; }), 8);
    for (const Face* face : faces) {
        EXPECT_EQ(face->mSweepAttribute, 255);
        EXPECT_EQ(face->mMaterialIndex, static_cast<int16_t>(0x8000));
    }
    // The mitre at the corner: the first segment's edges end where the
    // second's start, on the plane through (10, 0) at 45 degrees.
    const pvector3& firstEnd = sweep.extrusion.edgeRings[0][2];
    const pvector3& secondStart = sweep.extrusion.edgeRings[1][2];
    const Location3 a = firstEnd.getEndPoint(ENDV);
    const Location3 b = secondStart.getEndPoint(STARTV);
    EXPECT_NEAR(a.distanceTo(b), 0.0, 1e-9);
    // Profile point (3, 2) lies 3 to the right (-y) of the path at height 2.
    EXPECT_NEAR(a.x, 13.0, 1e-9);
    EXPECT_NEAR(a.y, -3.0, 1e-9);
    EXPECT_NEAR(a.z, 2.0, 1e-9);
}

TEST(ExtrusionFaces, CoincidentRingPointsDropAndTwoLeftMakeNoFace)
{
    // Points 1 and 2 coincide within 0.001: the quad between them keeps two
    // vertices (none of its ring edges has length) and makes no face; the
    // quads beside it keep all four.
    const std::vector<double> ring{0, 0, 0, 1, 0.0005, 1, 1, 1, 1, 0, 0, 0};
    StraightSweep sweep({{0, 0, 0}, {10, 0, 0}});
    sweep.extrusion.setProfile(ring.data(), 12, 12, false);
    sweep.extrusion.boxProfile.clear();
    plan3D model(nullptr, nullptr);
    sweep.extrusion.build(&model);
    const std::vector<Face*> faces = facesOf(model);
    ASSERT_EQ(faces.size(), 4u);
    for (const Face* face : faces) {
        EXPECT_EQ(face->getVertexCount(), 4);
    }

    // Explicit frames: each edge runs between the cut planes of its segment.
    const std::vector<double> tapered{0, 0, 0, 1, 1, 1, 0, 0};
    std::vector<Location3> path{{0, 0, 0}, {10, 0, 0}};
    Extrusion e;
    e.l3 = path.data();
    e.pathCount = 2;
    e.explicitFrames = true;
    e.segmentXAxes = {{0, -1, 0}};
    e.segmentYAxes = {{0, 0, 1}};
    e.cutPlanes = {segment3({0, 0, 0}, {1, 0, 0}), segment3({10, 0, 0}, {1, 0, 0})};
    e.setProfile(tapered.data(), 8, 8, false);
    e.build(nullptr);
    ASSERT_EQ(e.edges.size(), 4u);
    EXPECT_NEAR(e.edges[1].getEndPoint(ENDV).distanceTo({10, 0, 1}), 0.0, 1e-12);
}

TEST(ExtrusionFaces, AConcaveProfileIsCappedByConvexPiecesWithTheCutHidden)
{
    // An L of six corners (area 5) and its closing point: a box pass and a
    // profile pass, both capped at both ends.
    const std::vector<double> lProfile{0, 0, 3, 0, 3, 1, 1, 1, 1, 3, 0, 3, 0, 0};
    StraightSweep sweep({{0, 0, 0}, {10, 0, 0}});
    sweep.extrusion.setProfile(lProfile.data(), 14, 14, false);
    sweep.extrusion.startCap = true;
    sweep.extrusion.endCap = true;
    sweep.extrusion.faceMaterial = 17;
    plan3D model(nullptr, nullptr);
    {
        // The caller's scope leaves the model's clean-up to it, so the edge
        // flags seen are the sweep's own.
        ScopedPlan3DFaceList outer(model);
        sweep.extrusion.build(&model);
        model.clearBuildList();
    }
    // The L's corners as (y, z) in the end planes: out is -y, up is z.
    const std::vector<std::array<double, 2>> lSides{{0, 0}, {-3, 0}, {-3, 1}, {-1, 1}, {-1, 3}, {0, 3}};
    auto onSegment = [](const Location3& p, const Location3& a, const Location3& b) {
        const double length = a.distanceTo(b);
        return std::fabs(p.distanceTo(a) + p.distanceTo(b) - length) < 1e-9;
    };
    // The faces lying in an end plane of the profile pass.
    for (const double x : {0.0, 10.0}) {
        SCOPED_TRACE(x);
        double area = 0.0;
        int pieces = 0;
        for (const Face* face : facesOf(model)) {
            bool inPlane = face->mProfilePass;
            for (const Location3& v : face->getVertices()) {
                inPlane = inPlane && std::fabs(v.x - x) < 1e-9;
            }
            if (!inPlane) {
                continue;
            }
            ++pieces;
            EXPECT_EQ(face->mMaterialIndex, 17);
            const std::vector<Location3>& v = face->getVertices();
            double twice = 0.0;
            int hidden = 0;
            for (size_t i = 0; i < v.size(); ++i) {
                const Location3& p = v[i];
                const Location3& q = v[(i + 1) % v.size()];
                twice += p.y * q.z - q.y * p.z;
                bool onOutline = false;
                for (size_t k = 0; k < lSides.size(); ++k) {
                    const Location3 s0{x, lSides[k][0], lSides[k][1]};
                    const Location3 s1{x, lSides[(k + 1) % lSides.size()][0], lSides[(k + 1) % lSides.size()][1]};
                    onOutline = onOutline || (onSegment(p, s0, s1) && onSegment(q, s0, s1));
                }
                EXPECT_EQ(face->isEdgeHidden(int32_t(i)), !onOutline) << "edge " << i;
                hidden += face->isEdgeHidden(int32_t(i)) ? 1 : 0;
            }
            EXPECT_EQ(hidden, 1) << "one cut between the two pieces";
            area += 0.5 * std::fabs(twice);
        }
        EXPECT_EQ(pieces, 2);
        EXPECT_NEAR(area, 5.0, 1e-9);
    }
    // The model's own clean-up keeps the pieces.
    StraightSweep again({{0, 0, 0}, {10, 0, 0}});
    again.extrusion.setProfile(lProfile.data(), 14, 14, false);
    again.extrusion.startCap = true;
    plan3D cleaned(nullptr, nullptr);
    again.extrusion.build(&cleaned);
    int capFaces = 0;
    for (const Face* face : facesOf(cleaned)) {
        bool inPlane = face->mProfilePass;
        for (const Location3& v : face->getVertices()) {
            inPlane = inPlane && std::fabs(v.x) < 1e-9;
        }
        capFaces += inPlane ? 1 : 0;
    }
    EXPECT_EQ(capFaces, 2);
}

TEST(ExtrusionFaces, PerPointFramesMakeTwoTrianglesWithAHiddenDiagonal)
{
    const std::vector<double> square{0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    StraightSweep sweep({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    Vector3 up;
    up.dz = 1.0;
    up.length = 1.0;
    up.normalized = 1;
    sweep.extrusion.upVectors.assign(3, up);
    ASSERT_TRUE(sweep.extrusion.hasPerPointFrames());
    sweep.extrusion.setProfile(square.data(), 10, 10, false);
    plan3D model(nullptr, nullptr);
    {
        // An open scope of the caller: the model's clean-up (which hides
        // edges between coplanar faces) is left to it, so the flags seen are
        // the sweep's own.
        ScopedPlan3DFaceList outer(model);
        sweep.extrusion.build(&model);
        model.clearBuildList();
    }
    const std::vector<Face*> faces = facesOf(model);
    ASSERT_EQ(faces.size(), 2u * 4u * 2u);
    for (const Face* face : faces) {
        ASSERT_EQ(face->getVertexCount(), 3);
        EXPECT_TRUE(face->isEdgeHidden(2)) << "the diagonal";
        EXPECT_TRUE(face->isEdgeDrawn(1)) << "the edge along the path";
    }
    for (const Face* face : faces) {
        EXPECT_TRUE(face->isEdgeDrawn(0)) << "ring edges";
    }
    // The same sweep with frames carried along makes quads.
    StraightSweep carried({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    ASSERT_FALSE(carried.extrusion.hasPerPointFrames());
    carried.extrusion.setProfile(square.data(), 10, 10, false);
    plan3D quads(nullptr, nullptr);
    carried.extrusion.build(&quads);
    ASSERT_EQ(facesOf(quads).size(), 8u);
    EXPECT_EQ(facesOf(quads).front()->getVertexCount(), 4);
}

TEST(ExtrusionFaces, EdgesAlongJoinsAndClosedPathsAreHidden)
{
    const std::vector<double> square{0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    StraightSweep sweep({{0, 0, 0}, {10, 0, 0}});
    sweep.extrusion.setProfile(square.data(), 10, 10, false);
    sweep.extrusion.startJoined = true;
    plan3D model(nullptr, nullptr);
    sweep.extrusion.build(&model);
    for (const Face* face : facesOf(model)) {
        EXPECT_TRUE(face->isEdgeHidden(0)) << "the start ring edge";
        EXPECT_TRUE(face->isEdgeDrawn(2)) << "the end ring edge";
    }
}

TEST(ExtrusionFaces, TrimmedEndGetsNoCapAndReachesTheOutline)
{
    const std::vector<double> square{0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    StraightSweep sweep({{0, 0, 0}, {10, 0, 0}});
    sweep.extrusion.setProfile(square.data(), 10, 10, false);
    sweep.extrusion.startCap = true;
    sweep.extrusion.endCap = true;
    EndTrim& trim = sweep.extrusion.endTrims[1];
    trim.active = true;
    // In the plan (the horizontal plane), an outline the end edges run into
    // at x = 12.
    trim.origin = {0, 0, 0};
    trim.xAxis = {1, 0, 0};
    trim.yAxis = {0, 1, 0};
    trim.outlines = {{{12, -5}, {12, 5}}};
    plan3D model(nullptr, nullptr);
    sweep.extrusion.build(&model);
    EXPECT_FALSE(sweep.extrusion.endCap);
    EXPECT_TRUE(sweep.extrusion.startCap);
    const std::vector<Face*> faces = facesOf(model);
    ASSERT_EQ(faces.size(), 4u + 1u) << "four sides and the start cap";
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(sweep.extrusion.edgeRings[0][k].getEndPoint(ENDV).x, 12.0, 1e-9) << k;
    }
}

TEST(ExtrusionLeadPoints, WithoutThemBothCapsWithThemThePathIsLeftAsItWas)
{
    const std::vector<double> square{0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    {
        StraightSweep sweep({{0, 0, 0}, {10, 0, 0}});
        sweep.extrusion.setProfile(square.data(), 10, 10, false);
        plan3D model(nullptr, nullptr);
        sweep.extrusion.buildWithLeadPoints(&model, false);
        EXPECT_TRUE(sweep.extrusion.startCap);
        EXPECT_TRUE(sweep.extrusion.endCap);
        EXPECT_EQ(facesOf(model).size(), 4u + 2u);
    }
    // The caller's array has a free slot at either end.
    std::vector<Location3> storage{{-99, -99, -99}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {77, 77, 77}};
    Extrusion e;
    e.l3 = storage.data() + 1;
    e.pathCount = 3;
    e.leadPoints = true;
    Vector3 out;
    out.dy = -1.0;
    out.length = 1.0;
    out.normalized = 1;
    e.outVectors.assign(2, out);
    e.setProfile(square.data(), 10, 10, false);
    plan3D model(nullptr, nullptr);
    e.buildWithLeadPoints(&model, false);
    EXPECT_EQ(e.pathCount, 3);
    EXPECT_EQ(e.l3, storage.data() + 1);
    EXPECT_EQ(storage[0].x, -99.0);
    EXPECT_EQ(storage[4].x, 77.0);
    EXPECT_EQ(e.outVectors.front().dy, -1.0);
    // Four segments were swept (lead-in, two real, lead-out).
    EXPECT_EQ(e.edgeRings.size(), 4u);
}

TEST(ExtrusionErrors, CountsThatDoNotFitAreReported)
{
    testing_support::ReportWatch watch(true);
    const std::vector<double> square{0, 0, 0, 1, 1, 1, 1, 0, 0, 0};
    StraightSweep sweep({{0, 0, 0}, {10, 0, 0}});
    sweep.extrusion.setProfile(square.data(), 10, 8, false);
    sweep.extrusion.build(nullptr);
    EXPECT_GE(watch.count("314010011"), 1);

    testing_support::ReportWatch quiet(true);
    StraightSweep fine({{0, 0, 0}, {10, 0, 0}});
    fine.extrusion.setProfile(square.data(), 10, 10, false);
    fine.extrusion.build(nullptr);
    EXPECT_EQ(quiet.count("314010011"), 0);
    EXPECT_EQ(fine.extrusion.edges.size(), 5u);

    // A single path point builds nothing.
    StraightSweep single({{0, 0, 0}});
    single.extrusion.setProfile(square.data(), 10, 10, false);
    plan3D model(nullptr, nullptr);
    single.extrusion.build(&model);
    EXPECT_TRUE(single.extrusion.edges.empty());
    EXPECT_TRUE(facesOf(model).empty());
}

TEST(ExtrusionFrames, TransportedFrameIgnoresTinyTurns)
{
    const std::vector<double> point{0, 1, 0, 1};
    // A turn whose sine is below 0.01 leaves the frame as it was: the up
    // vector stays vertical, so profile point (0, 1) stays at height 1.
    StraightSweep sweep({{0, 0, 0}, {10, 0, 0}, {20, 0, 0.05}});
    sweep.extrusion.setProfile(point.data(), 4, 4, false);
    sweep.extrusion.build(nullptr);
    ASSERT_EQ(sweep.extrusion.edgeRings.size(), 2u);
    const Location3 end = sweep.extrusion.edgeRings[1][0].getEndPoint(ENDV);
    EXPECT_NEAR(end.z, 1.05, 1e-3);
    // A right-angle turn up carries up onto -x; the last frame gives the
    // plane the run ends on (z = 10).
    StraightSweep turning({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    turning.extrusion.upVectors.back().dx = -1.0;
    turning.extrusion.upVectors.back().dz = 0.0;
    turning.extrusion.setProfile(point.data(), 4, 4, false);
    turning.extrusion.build(nullptr);
    const Location3 top = turning.extrusion.edgeRings[1][0].getEndPoint(ENDV);
    EXPECT_NEAR(top.x, 9.0, 1e-9);
    EXPECT_NEAR(top.z, 10.0, 1e-9);
}

TEST(ExtrusionFrames, CollapsedEdgeMakesItsNeighboursMeet)
{
    const std::vector<double> point{0, 1, 0, 1};
    StraightSweep sweep({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 20, 0}});
    sweep.extrusion.upVectors.back() = sweep.extrusion.upVectors.front();
    Vector3 lastOut;
    lastOut.dx = 1.0;
    lastOut.length = 1.0;
    lastOut.normalized = 1;
    sweep.extrusion.outVectors.back() = lastOut;
    sweep.extrusion.setProfile(point.data(), 4, 4, false);
    sweep.extrusion.build(nullptr);
    ASSERT_EQ(sweep.extrusion.edgeRings.size(), 3u);
    // The middle edge of the point collapses: the edges before and after it
    // run on to where their lines meet, and it shrinks to that point.
    const Location3 at = sweep.extrusion.edgeRings[1][0].getEndPoint(STARTV);
    sweep.extrusion.edgeRings[1][0] = pvector3(at, at);
    plan3D model(nullptr, nullptr);
    sweep.extrusion.buildFaces(&model);
    const Location3 joint{10, 0, 1};
    EXPECT_NEAR(sweep.extrusion.edgeRings[0][0].getEndPoint(ENDV).distanceTo(joint), 0.0, 1e-9);
    EXPECT_NEAR(sweep.extrusion.edgeRings[2][0].getEndPoint(STARTV).distanceTo(joint), 0.0, 1e-9);
    EXPECT_NEAR(sweep.extrusion.edgeRings[1][0].getEndPoint(STARTV).distanceTo(joint), 0.0, 1e-9);
    EXPECT_NEAR(sweep.extrusion.edgeRings[1][0].getEndPoint(ENDV).distanceTo(joint), 0.0, 1e-9);
}
