// The faces of one front leaf as the 3D build makes them: which faces of a
// slab carry the front mark, which way their texture runs, and how the
// handles and hinges of a leaf built on their own are cleaned up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cabinets/CabinetFaces.h"
#include "cabinets/CabinetFloor.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"
#include "view3d/Face.h"
#include "view3d/FaceTexCoords.h"
#include "view3d/plan3D.h"

namespace {

using cabinet_test::facesOfKind;

// A 24 x 24 base cabinet facing +y with its back along y = 0.
struct LeafFloor : CabinetFloor {
    std::unique_ptr<cabinet> box;
    LeafFloor()
    {
        box = std::make_unique<cabinet>(Location2(0.0, 0.0), inSixteenths(24.0), inSixteenths(-24.0),
                                        inSixteenths(36.0), 0, floor);
        box->setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 24.0)));
        box->setDoorThickness(12);
    }
};

// A leaf along the cabinet's front at y = 24, from x = 12 to x = -12, so
// that its right normal points out of the front.
const pvector kLeaf(Location2(12.0, 24.0), Vector2(-1.0, 0.0, 24.0));
constexpr double kTop = 34.0;
constexpr double kBottom = 4.0;

Location3 centreOf(const Face& face)
{
    Location3 c(0.0, 0.0, 0.0);
    for (const Location3& p : face.getVertices()) {
        c = Location3(c.x + p.x, c.y + p.y, c.z + p.z);
    }
    const double n = face.getVertexCount();
    return Location3(c.x / n, c.y / n, c.z / n);
}

int32_t neighbouredFaces(const std::vector<Face*>& faces)
{
    int32_t count = 0;
    for (const Face* face : faces) {
        count += face->hasFlag(Face::kNeighboursValid) ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(CabinetFronts, ASlabMarksItsFrontAndBackAndTheSidesAlongItsBottomAndFarEnd)
{
    struct Case {
        int16_t bevel;
        size_t faces;
        size_t marked;
    };
    // Plain: front, back, bottom side and far-end side. Bevelled (1/2 in):
    // the raised centre, the back, and a bottom and a far-end face in each
    // of the two rings of sides.
    for (const Case c : {Case{0, 6, 4}, Case{8, 10, 6}}) {
        LeafFloor f;
        f.box->setBevelAmount(c.bevel);
        plan3D model(f.floor, f.info);
        ASSERT_EQ(f.box->buildSlabFront(model, kLeaf, kTop, kBottom, 3, 16), int32_t(c.faces)) << c.bevel;
        const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceDoor);
        ASSERT_EQ(faces.size(), c.faces) << c.bevel;
        size_t marked = 0;
        for (const Face* face : faces) {
            const Location3 centre = centreOf(*face);
            const Vector3& n = face->getNormal();
            // Facing out or in, lying along the bottom, or at the leaf's far
            // end (x = -12).
            const bool wanted = std::fabs(std::fabs(n.dz) + std::fabs(n.dx)) < 1e-9 || centre.z < 10.0 ||
                                centre.x < -6.0;
            EXPECT_EQ(face->mTag, wanted ? cabinet::kFrontFaceMark : 0)
                << c.bevel << " face at " << centre.x << ", " << centre.y << ", " << centre.z;
            marked += face->mTag == cabinet::kFrontFaceMark ? 1 : 0;
        }
        EXPECT_EQ(marked, c.marked) << c.bevel;
    }
}

TEST(CabinetFronts, ASlabsTextureRunsDownADoorAndAlongADrawerFront)
{
    struct Case {
        int16_t kind;
        int32_t surface;
        bool down; // from the top down, else along the top edge
    };
    for (const Case c : {Case{16, cabinet::kSurfaceDoor, true}, Case{9, cabinet::kSurfaceDoor, true},
                         Case{14, cabinet::kSurfaceDoor, true}, Case{7, cabinet::kSurfaceFrontItem, true},
                         Case{5, cabinet::kSurfaceDrawerFront, false}, Case{4, cabinet::kSurfaceDrawerFront, false}}) {
        LeafFloor f;
        plan3D model(f.floor, f.info);
        ASSERT_EQ(f.box->buildSlabFront(model, kLeaf, kTop, kBottom, 3, c.kind), 6) << c.kind;
        const std::vector<Face*> faces = facesOfKind(model, c.surface);
        ASSERT_EQ(faces.size(), 6U) << c.kind;
        for (const Face* face : faces) {
            ASSERT_NE(face->getTexCoords(), nullptr) << c.kind;
            ASSERT_EQ(face->getTexCoords()->coords.size(), size_t(face->getVertexCount())) << c.kind;
        }
        // The outer face holds the direction: its v counts down from the
        // top, or along the leaf from its start (x = 12).
        const Face& front = *faces.front();
        ASSERT_NEAR(std::fabs(front.getNormal().dy), 1.0, 1e-9);
        for (int32_t i = 0; i < front.getVertexCount(); ++i) {
            const Location3& p = front.getVertices()[size_t(i)];
            const double v = front.getTexCoords()->coords[size_t(i)].second;
            EXPECT_NEAR(v, c.down ? kTop - p.z : 12.0 - p.x, 1e-9) << c.kind << " vertex " << i;
        }
    }
}

TEST(CabinetHardware, HandlesAndHingesBuiltOnTheirOwnAreCleanedUpAsOneBuild)
{
    struct Case {
        const char* what;
        int16_t kind; // the leaf's section kind
        int16_t hardware;
        int16_t pull;
        size_t faces;
    };
    // A drawer knob (32 sides and a cap) and the two plates of a door's
    // built-in hinges.
    for (const Case& c : {Case{"knob", 5, 1, 1, 33}, Case{"hinges", 16, 2, 1, 14}}) {
        auto build = [&](cabinet& box, plan3D& model) {
            return c.hardware == 2 ? box.buildDoorHinges(model, kLeaf, c.kind, kTop, kBottom)
                                   : box.buildFrontHandle(model, kLeaf, c.kind, kTop, kBottom);
        };
        {
            // Alone: the faces are cleaned up together (neighbours found
            // across their shared edges) and no face list stays open.
            LeafFloor f;
            f.box->setPullKind(c.hardware, c.pull);
            plan3D model(f.floor, f.info);
            const uint8_t modes = model.getModeFlags();
            ASSERT_EQ(build(*f.box, model), int32_t(c.faces)) << c.what;
            const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceHardware);
            ASSERT_EQ(faces.size(), c.faces) << c.what;
            EXPECT_GT(neighbouredFaces(faces), 0) << c.what;
            EXPECT_EQ(model.getModeFlags(), modes) << c.what;
            EXPECT_FALSE(model.isBuilding()) << c.what;
            EXPECT_TRUE(model.getBuildList().empty()) << c.what;
        }
        {
            // Inside a build already collecting faces: the faces join its
            // list beside those it holds and are left to its clean-up.
            LeafFloor f;
            f.box->setPullKind(c.hardware, c.pull);
            plan3D model(f.floor, f.info);
            ScopedPlan3DFaceList outer(model);
            ASSERT_EQ(f.box->buildSlabFront(model, kLeaf, kTop, kBottom, 3, 5), 6);
            ASSERT_EQ(model.getBuildList().size(), 6U);
            ASSERT_EQ(build(*f.box, model), int32_t(c.faces)) << c.what;
            EXPECT_TRUE(model.isBuilding()) << c.what;
            EXPECT_EQ(model.getBuildList().size(), 6U + c.faces) << c.what;
            EXPECT_EQ(neighbouredFaces(facesOfKind(model, cabinet::kSurfaceHardware)), 0) << c.what;
        }
    }
}

namespace {

// The stretches along x that the box faces lying in the plane y = 24 (the
// cabinet's front) cover, in the order built.
std::vector<std::pair<double, double>> frontPlaneStretches(plan3D& model)
{
    std::vector<std::pair<double, double>> stretches;
    for (const Face* face : facesOfKind(model, cabinet::kSurfaceBox)) {
        bool inPlane = true;
        double low = 1e9;
        double high = -1e9;
        for (const Location3& p : face->getVertices()) {
            inPlane = inPlane && std::fabs(p.y - 24.0) < 1e-9;
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        if (inPlane) {
            stretches.emplace_back(low, high);
        }
    }
    return stretches;
}

} // namespace

// A partner standing across one end of the front covers it from that end to
// where its own front crosses this one (at x = -8.6 or 8.6, the front
// running from x = -12 to 12): the frame closes that part of the front, up
// to its end stiles where it has them, and never with two faces in one
// place. On a front of one edge the stile already reaches past the partner
// (the front line stops short of it); on a front of two edges it does not.
TEST(CabinetFaceFrames, APartnerAcrossAnEndHasTheCoveredPartOfTheFrontClosedBesideTheStiles)
{
    struct Case {
        int16_t end;
        double meetX;
        bool frameless;
        bool twoEdges;
        size_t faces; // box faces in the front's plane
        double closedLow; // the stretch of the front that must be closed
        double closedHigh;
    };
    for (const Case c : {Case{0, -8.6, true, false, 1, -12.0, -8.58}, Case{1, 8.6, true, false, 1, 8.62, 12.0},
                         Case{0, -8.6, false, false, 2, -12.0, -8.58}, Case{1, 8.6, false, false, 2, 8.62, 12.0},
                         Case{0, -8.6, false, true, 3, -12.0, -8.58}}) {
        const std::string what = std::to_string(c.end) + (c.frameless ? " frameless" : " framed") +
                                 (c.twoEdges ? ", two edges" : "");
        LeafFloor f;
        cabinet& a = *f.box;
        a.setCounterTopThickness(inSixteenths(1.5));
        a.setToeKickHeight(cabinet::kDefault16);
        if (c.frameless) {
            a.setSeparation(1, 0, 1);
            a.setSeparation(1, 1, 1);
            a.setSeparation(1, 4, 1);
        }
        a.getOrMakeCabFace(3).appendSection(16, inSixteenths(30.5));
        const double away = c.end == 0 ? 1.0 : -1.0;
        cabinet partner(Location2(away * -30.0, 0.0), inSixteenths(24.0), inSixteenths(-24.0), inSixteenths(36.0),
                        0, f.floor);
        partner.setDepthLine(pvector(Location2(c.meetX - away * 24.0, 24.0), Vector2(away, 0.0, 24.0)));

        polyLine face;
        if (c.twoEdges) {
            face.setFromPoints({Location2(-12.0, 24.0), Location2(0.0, 24.0), Location2(12.0, 24.0)}, false, false);
            cabinet::setEdgeTag(face.getLine(0), 3);
            cabinet::setEdgeTag(face.getLine(1), 3);
        } else {
            face.appendEdge(a.getCustomOutlineEdge(3, false).release());
            face.setClosed(false);
        }
        polyLine inner(face);
        inner.offsetOutline(-0.75);
        ASSERT_NEAR(face.getFirstLine()->getStart().x, -12.0, 1e-9);
        cabinet::FaceFrameRequest request;
        request.face = &face;
        request.inner = &inner;

        // Alone, the frame leaves the front open but for its stiles.
        plan3D alone(f.floor, f.info);
        request.model = &alone;
        a.buildFaceFrame(request);
        EXPECT_EQ(frontPlaneStretches(alone).size(), c.frameless ? 0U : 2U) << what;

        a.setEndLink(c.end, &partner);
        plan3D joined(f.floor, f.info);
        request.model = &joined;
        a.buildFaceFrame(request);
        std::vector<std::pair<double, double>> stretches = frontPlaneStretches(joined);
        EXPECT_EQ(stretches.size(), c.faces) << what;
        std::sort(stretches.begin(), stretches.end());
        // No two faces overlap, and together they close the covered part.
        for (size_t i = 0; i + 1 < stretches.size(); ++i) {
            EXPECT_LE(stretches[i].second, stretches[i + 1].first + 1e-9)
                << what << ": " << stretches[i].second << " past " << stretches[i + 1].first;
        }
        if (c.end == 1) {
            std::reverse(stretches.begin(), stretches.end());
        }
        double reach = c.end == 0 ? c.closedLow : c.closedHigh;
        for (const auto& [low, high] : stretches) {
            if (c.end == 0 && low <= reach + 1e-9) {
                reach = std::max(reach, high);
            } else if (c.end == 1 && high >= reach - 1e-9) {
                reach = std::min(reach, low);
            }
        }
        if (c.end == 0) {
            EXPECT_GE(reach, c.closedHigh - 1e-6) << what;
        } else {
            EXPECT_LE(reach, c.closedLow + 1e-6) << what;
        }
    }
}
