// Faces of one roof that run on under another face of it beside a valley
// are cut back to what shows; a roof of its own under an eave is not.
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
#include "roof/RoofFaceTrimming.h"
#include "roof/roofEdge.h"
#include "roof/roofSurf.h"

#include "RoofTestPlanes.h"

namespace {

// A face at 45 degrees rising square to the right of its baseline from
// height 0, through the plan corners (clockwise from above) lifted onto its
// plane; its edges take the kinds given (-1 when none is given).
std::unique_ptr<roofSurf> tfFace(const Location2& from, const Location2& to, const std::vector<Location2>& corners,
                                 const std::vector<int32_t>& kinds = {})
{
    return roof_test::faceOnPlane(from, to, 45.0, corners, kinds);
}

// The face's plan corners, "x,y" each, in order, and its edge kinds.
std::string tfOutline(const roofSurf& face)
{
    std::string text;
    std::string kinds;
    for (int32_t i = 0; i < face.getNumEdges(); ++i) {
        const Location3 p = face.edgeSegment(i).getStart();
        text += (text.empty() ? "" : " ") + std::to_string(int(std::lround(p.x))) + "," +
                std::to_string(int(std::lround(p.y)));
        kinds += (kinds.empty() ? "" : " ") + std::to_string(face.edgeKind(i) >= 0 ? 0 : face.edgeKind(i));
    }
    return text + " | " + kinds;
}

struct TfCase {
    const char* name;
    std::vector<Location2> lower;
    std::vector<int32_t> lowerKinds;
    int32_t cut;
    std::string after;
};

} // namespace

// The upper face rises from its eave (y = 0) towards +y, z = y; the lower
// one from its line x = 40 towards +x, z = x - 40: their planes meet along
// x = y + 40, where the upper face has its valley edge from (100, 60) down
// to its eave at (40, 0). West of that line the upper plane is the higher.
TEST(RoofFaceTrimming, WhatOfASlopeLiesUnderAnotherFaceOfItsRoofGoes)
{
    const std::vector<Location2> upper{{0, 0}, {0, 60}, {100, 60}, {40, 0}};
    const std::vector<int32_t> upperKinds{-1, 2, 1, -1};
    const std::vector<TfCase> cases = {
        // Its eave at x = 20, it runs on 10 past the upper face's eave, its
        // valley edge on the upper face's: the part under the upper face
        // goes, it ends under the upper face's eave (a free edge) and its
        // valley runs on down to that eave's corner.
        {"a slope running on under the eave beside the valley",
         {{20, -30}, {20, 10}, {50, 10}, {100, 60}, {100, -30}},
         {-1, -1, 3, -1, -1},
         1,
         "20,-30 20,0 40,0 100,60 100,-30 | -1 -1 0 -1 -1"},
        // The same slope outlined the other way round keeps that way.
        {"the same slope outlined the other way round",
         {{100, -30}, {100, 60}, {50, 10}, {20, 10}, {20, -30}},
         {-1, 3, -1, -1, -1},
         1,
         "100,-30 100,60 40,0 20,0 20,-30 | -1 0 -1 -1 -1"},
        // Reaching the upper face only at its eave's corner and along the
        // valley: nothing of it lies under.
        {"a slope ending at the valley",
         {{20, -30}, {20, 0}, {40, 0}, {100, 60}, {100, -30}},
         {-1, -1, 3, -1, -1},
         0,
         "20,-30 20,0 40,0 100,60 100,-30 | -1 -1 0 -1 -1"},
        // A roof of its own under the eave: it shares no edge with the
        // upper face and keeps its shape.
        {"a small roof of its own under the eave",
         {{20, -30}, {20, 10}, {45, 10}, {45, -30}},
         {-1, -1, -1, -1},
         0,
         "20,-30 20,10 45,10 45,-30 | -1 -1 -1 -1"},
    };
    for (const TfCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<roofSurf> high = tfFace({100, 0}, {0, 0}, upper, upperKinds);
        std::unique_ptr<roofSurf> low = tfFace({40, 0}, {40, 100}, c.lower, c.lowerKinds);
        const std::string highBefore = tfOutline(*high);
        const bool clockwise = low->vectorArea().z > 0.0;
        EXPECT_EQ(trimFacesUnderTheirRoof({high.get(), low.get()}), c.cut);
        EXPECT_EQ(tfOutline(*low), c.after);
        EXPECT_EQ(tfOutline(*high), highBefore) << "the face on top is never cut";
        // The cut face keeps its way round and its corners on its plane.
        EXPECT_EQ(low->vectorArea().z > 0.0, clockwise);
        for (int32_t i = 0; i < low->getNumEdges(); ++i) {
            const Location3& p = low->edgeSegment(i).getStart();
            EXPECT_NEAR(p.z, p.x - 40.0, 1e-9) << i;
            const Location3 end = low->edgeSegment(i).getEndPoint(ENDV);
            const Location3 next = low->edgeSegment((i + 1) % low->getNumEdges()).getStart();
            EXPECT_LT(end.distanceTo(next), 1e-9) << i;
        }
    }
}

// A face whose every point lies under a face of its roof (joined to it
// through a third face, in its plane) goes.
TEST(RoofFaceTrimming, AFaceWhollyUnderAnotherOfItsRoofGoes)
{
    const std::vector<Location2> upper{{0, 0}, {0, 60}, {100, 60}, {40, 0}};
    std::unique_ptr<roofSurf> high = tfFace({100, 0}, {0, 0}, upper, {-1, 2, 1, -1});
    // Joined to the upper face along the valley, and to the hidden one
    // along x = 30.
    std::unique_ptr<roofSurf> side =
        tfFace({40, 0}, {40, 100}, {{30, -30}, {30, 10}, {50, 10}, {100, 60}, {100, -30}}, {-1, 0, 3, -1, -1});
    std::unique_ptr<roofSurf> hidden = tfFace({40, 0}, {40, 100}, {{10, 5}, {10, 20}, {30, 20}, {30, 5}}, {-1, -1, -1, 1});
    EXPECT_EQ(trimFacesUnderTheirRoof({high.get(), side.get(), hidden.get()}), 2);
    EXPECT_EQ(hidden->getNumEdges(), 0);
    EXPECT_EQ(tfOutline(*side), "30,-30 30,0 40,0 100,60 100,-30 | -1 -1 0 -1 -1");
}
