// Faces of the roof build that lie in one plane and meet along an edge
// become one face; faces that only share the plane, meet at a corner or
// along separate stretches, or differ in what their planes take from them
// stay apart.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/pvector.h"
#include "roof/RoofFaceJoining.h"
#include "roof/roofEdge.h"
#include "roof/roofSurf.h"

#include "RoofTestPlanes.h"

namespace {

// A face through the plan corners (clockwise from above), on the plane
// rising from the baseline (100, 0) to (0, 0) at the pitch: uphill is +y.
// Its edges take the kind given for each (-1 when none is given).
std::unique_ptr<roofSurf> fjFace(const std::vector<Location2>& corners, double pitch = 45.0,
                                 const std::vector<int32_t>& kinds = {})
{
    return roof_test::faceOnPlane(Location2(100, 0), Location2(0, 0), pitch, corners, kinds);
}

// The face's plan corners, "x,y" each, in order.
std::string fjCorners(const roofSurf& face)
{
    std::string text;
    for (int32_t i = 0; i < face.getNumEdges(); ++i) {
        const Location3 p = face.edgeSegment(i).getStart();
        text += (text.empty() ? "" : " ") + std::to_string(int(std::lround(p.x))) + "," +
                std::to_string(int(std::lround(p.y)));
    }
    return text;
}

struct FjCase {
    const char* name;
    std::vector<std::vector<Location2>> faces;
    // Set up the faces beyond their corners (pitch, kinds, materials).
    void (*adjust)(std::vector<std::unique_ptr<roofSurf>>&);
    int32_t joins;
    // The corners of every face after, "" for a face left without edges.
    std::vector<std::string> after;
};

} // namespace

TEST(RoofFaceJoining, FacesOfOnePlaneMeetingAlongAnEdgeBecomeOne)
{
    // Rectangles of the plane: right x 50..100, left x 0..50, 40 deep.
    const std::vector<Location2> right{{100, 0}, {50, 0}, {50, 40}, {100, 40}};
    const std::vector<Location2> left{{50, 0}, {0, 0}, {0, 40}, {50, 40}};
    const std::vector<Location2> leftAbove{{50, 40}, {0, 40}, {0, 80}, {50, 80}};
    const auto none = [](std::vector<std::unique_ptr<roofSurf>>&) {};
    const std::vector<FjCase> cases{
        {"two halves of a rectangle", {right, left}, none, 1, {"100,0 0,0 0,40 100,40", ""}},
        {"the top edges of other kinds keep their corner",
         {right, left},
         [](std::vector<std::unique_ptr<roofSurf>>& f) {
             f[0]->setEdgeKind(2, 0);
             f[1]->setEdgeKind(2, -3);
         },
         1,
         {"100,0 0,0 0,40 50,40 100,40", ""}},
        {"three in a row",
         {right, left, {{150, 0}, {100, 0}, {100, 40}, {150, 40}}},
         none,
         2,
         {"150,0 0,0 0,40 150,40", "", ""}},
        {"an L round a rectangle, along two edges",
         {right, {{50, 0}, {0, 0}, {0, 80}, {100, 80}, {100, 40}, {50, 40}}},
         none,
         1,
         {"100,0 0,0 0,80 100,80", ""}},
        {"a valley's notch: the pieces meet above it",
         {{{100, 0}, {60, 0}, {50, 10}, {50, 40}, {100, 40}}, {{40, 0}, {0, 0}, {0, 40}, {50, 40}, {50, 10}}},
         none,
         1,
         {"100,0 60,0 50,10 40,0 0,0 0,40 100,40", ""}},
        {"another pitch across the edge they share",
         {left, {{50, -40}, {0, -40}, {0, 0}, {50, 0}}},
         [](std::vector<std::unique_ptr<roofSurf>>& f) { f[1] = fjFace({{50, -40}, {0, -40}, {0, 0}, {50, 0}}, 30.0); },
         0,
         {"50,0 0,0 0,40 50,40", "50,-40 0,-40 0,0 50,0"}},
        {"another material",
         {right, left},
         [](std::vector<std::unique_ptr<roofSurf>>& f) { f[1]->setMaterial(0, 7); },
         0,
         {"100,0 50,0 50,40 100,40", "50,0 0,0 0,40 50,40"}},
        {"another floor",
         {right, left},
         [](std::vector<std::unique_ptr<roofSurf>>& f) { f[1]->setFloor(2); },
         0,
         {"100,0 50,0 50,40 100,40", "50,0 0,0 0,40 50,40"}},
        {"meeting at a corner",
         {right, leftAbove},
         none,
         0,
         {"100,0 50,0 50,40 100,40", "50,40 0,40 0,80 50,80"}},
        {"meeting along an edge and again at a corner",
         {right, {{50, 0}, {0, 0}, {0, 80}, {150, 80}, {100, 40}, {80, 70}, {50, 40}}},
         none,
         0,
         {"100,0 50,0 50,40 100,40", "50,0 0,0 0,80 150,80 100,40 80,70 50,40"}},
        {"meeting along two stretches round a hole",
         {{{30, 0}, {0, 0}, {0, 60}, {10, 60}, {10, 20}, {20, 20}, {20, 60}, {30, 60}},
          {{30, 60}, {20, 60}, {10, 60}, {0, 60}, {0, 80}, {30, 80}}},
         none,
         0,
         {"30,0 0,0 0,60 10,60 10,20 20,20 20,60 30,60", "30,60 20,60 10,60 0,60 0,80 30,80"}},
    };
    for (const FjCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<roofSurf>> owned;
        for (const std::vector<Location2>& corners : c.faces) {
            owned.push_back(fjFace(corners));
        }
        c.adjust(owned);
        std::vector<roofSurf*> faces;
        double before = 0.0;
        for (const auto& face : owned) {
            faces.push_back(face.get());
            before += face->vectorArea().z;
        }
        EXPECT_EQ(joinFacesInOnePlane(faces), c.joins);
        double after = 0.0;
        for (size_t i = 0; i < faces.size(); ++i) {
            EXPECT_EQ(fjCorners(*faces[i]), c.after[i]) << "face " << i;
            after += faces[i]->getNumEdges() > 0 ? faces[i]->vectorArea().z : 0.0;
        }
        EXPECT_NEAR(after, before, 1e-6) << "the faces cover another area";
    }
}
