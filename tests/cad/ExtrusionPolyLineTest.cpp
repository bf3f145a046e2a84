// Molding polylines: their molding outlines, sides, joins, faces and the
// records of older files.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/ExtrusionPolyLine.h"
#include "common/ByteBuilder.h"
#include "common/TestSupport.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "foundation/BoundingBox.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "shape/moldingObject.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "PolyLineRecordBytes.h"
#include "PolyLineTestSupport.h"
#include "RecordingContext.h"

using cad_test::Bytes;
using cad_test::RecordingContext;
using poly_bytes::moldingPolyLineBody;

namespace {

// A molding: its top at top (above the polyline's elevation), height high,
// projecting proj on the inner side (side set) or the outer one.
moldingObject* sideMolding(double proj, double top, double high, bool inner)
{
    auto* m = new moldingObject(nullptr);
    m->setProjection(proj);
    m->setElevation(top);
    m->setHeight(high);
    m->setSideFlag(inner ? 1 : 0);
    return m;
}

// An open molding polyline (0, 0) - (10, 0) - (10, 10) at elevation 5.
std::unique_ptr<ExtrusionPolyLine> moldingPath()
{
    auto poly = std::make_unique<ExtrusionPolyLine>();
    poly->appendEdge(poly_test::segment({0, 0}, {10, 0}));
    poly->appendEdge(poly_test::segment({10, 0}, {10, 10}));
    poly->setElevation(5.0);
    poly->recalculate();
    return poly;
}

// The y of the first edge of an outline (the polyline runs along y = 0
// there).
double firstEdgeY(const polyLine* outline)
{
    return outline->getLine(0).getStart().y;
}

} // namespace

// A new molding polyline is open, has no outlines and draws like a slab.
TEST(MoldingPolyLine, ANewOneIsOpenAndPlain)
{
    ExtrusionPolyLine fresh;
    EXPECT_FALSE(fresh.isClosed());
    EXPECT_EQ(fresh.getPolyType(), 19);
    EXPECT_EQ(fresh.which(), 108);
    EXPECT_EQ(fresh.getTypeNameStringId(), 6219);
    EXPECT_EQ(fresh.getTypeNameStringId2(), 6263);
    LayerID layer;
    fresh.getTypeLayerId(layer);
    EXPECT_EQ(layer, LayerID(19));

    auto poly = moldingPath();
    EXPECT_EQ(poly->getInnerOutline(), nullptr);
    EXPECT_EQ(poly->getOuterOutline(), nullptr);
    RecordingContext context;
    poly->drawObject(context);
    EXPECT_EQ(context.lines.size(), 2u) << "its own two edges";
}

// Each side with a projecting molding has an outline set off by its largest
// projection: inner moldings to the right of the path, outer ones to its
// left; the outlines carry the moldings' top and height.
TEST(MoldingPolyLine, OutlinesFollowTheLargestProjectionOfEachSide)
{
    struct Case {
        const char* what;
        std::vector<moldingObject*> moldings;
        double innerY; // NAN: no inner outline
        double outerY;
    };
    const std::vector<Case> cases = {
        {"no projection", {sideMolding(0.0, 10.0, 4.0, true), sideMolding(0.0, 12.0, 2.0, false)}, NAN, NAN},
        {"inner", {sideMolding(2.0, 10.0, 4.0, true), sideMolding(1.0, 8.0, 1.0, true)}, -2.0, NAN},
        {"both", {sideMolding(2.0, 10.0, 4.0, true), sideMolding(3.0, 12.0, 2.0, false)}, -2.0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto poly = moldingPath();
        for (moldingObject* m : c.moldings) {
            poly->addMolding(m);
        }
        poly->recalculate();
        ASSERT_EQ(poly->getInnerOutline() != nullptr, !std::isnan(c.innerY));
        ASSERT_EQ(poly->getOuterOutline() != nullptr, !std::isnan(c.outerY));
        if (poly->getInnerOutline() != nullptr) {
            EXPECT_NEAR(firstEdgeY(poly->getInnerOutline()), c.innerY, 1e-9);
        }
        if (poly->getOuterOutline() != nullptr) {
            EXPECT_NEAR(firstEdgeY(poly->getOuterOutline()), c.outerY, 1e-9);
        }
        for (const ExtrusionPolyLineHelper* outline : {poly->getInnerOutline(), poly->getOuterOutline()}) {
            if (outline != nullptr) {
                EXPECT_DOUBLE_EQ(outline->getElevation(), poly->getMoldingTop());
                EXPECT_DOUBLE_EQ(outline->getThickness(), poly->getMoldingTop() - poly->getMoldingBottom());
            }
        }
        // The bounds reach the moldings' heights above the elevation.
        BoundingBox box;
        poly->addToBounds(nullptr, box);
        EXPECT_DOUBLE_EQ(box.maxZ, std::max(5.0, 5.0 + poly->getMoldingTop()));
        EXPECT_DOUBLE_EQ(box.minZ, std::min(5.0, 5.0 + poly->getMoldingBottom()));
        if (!std::isnan(c.innerY)) {
            EXPECT_LE(box.minY, c.innerY) << "the inner outline widens the box";
        }
        // Hidden outlines are not drawn.
        RecordingContext shown;
        poly->drawObject(shown);
        poly->showMoldingOutlines(false);
        RecordingContext hidden;
        poly->drawObject(hidden);
        EXPECT_EQ(hidden.lines.size(), 2u);
        const size_t outlines = (std::isnan(c.innerY) ? 0 : 1) + (std::isnan(c.outerY) ? 0 : 1);
        EXPECT_EQ(shown.lines.size(), 2u + 2u * outlines);
    }
}

// Mirrored or reversed, every molding stays on the same side on the ground.
TEST(MoldingPolyLine, MirrorAndReverseKeepEachMoldingsSide)
{
    {
        auto poly = moldingPath();
        poly->addMolding(sideMolding(2.0, 10.0, 4.0, true));
        poly->recalculate();
        poly->reverse(false);
        poly->recalculate();
        EXPECT_EQ(poly->getMoldingAt(0)->getSideFlag(), 0);
        ASSERT_NE(poly->getOuterOutline(), nullptr);
        EXPECT_EQ(poly->getInnerOutline(), nullptr);
        // The reversed path runs (10, 10) - (10, 0) - (0, 0): its last edge
        // lies along y = 0, with the outline still below it.
        const polyLine* outline = poly->getOuterOutline();
        EXPECT_NEAR(outline->getLine(outline->numEdges() - 1).getStart().y, -2.0, 1e-9);
    }
    {
        auto poly = moldingPath();
        poly->addMolding(sideMolding(2.0, 10.0, 4.0, true));
        poly->recalculate();
        // Mirrored in y = 0 the outline must come out above the first edge.
        poly->mirror(pvector(Location2(0, 0), Location2(1, 0)));
        poly->recalculate();
        EXPECT_EQ(poly->getMoldingAt(0)->getSideFlag(), 0);
        const polyLine* outline = poly->getOuterOutline() != nullptr ? static_cast<const polyLine*>(poly->getOuterOutline())
                                                                     : poly->getInnerOutline();
        ASSERT_NE(outline, nullptr);
        EXPECT_NEAR(std::fabs(poly->getLine(0).getStart().y - outline->getLine(0).getStart().y), 2.0, 1e-9);
        const double along = poly->getLine(1).getEndPoint(ENDV).y;
        EXPECT_EQ(along, -10.0) << "the second edge was mirrored";
        EXPECT_NEAR(outline->getLine(0).getStart().y, 2.0, 1e-9);
    }
}

// Two molding polylines join only at the same elevation with equal moldings.
TEST(MoldingPolyLine, DifferentElevationsOrMoldingsNeverJoin)
{
    struct Case {
        const char* what;
        double elevation;
        double projection;
        bool joins;
    };
    const std::vector<Case> cases = {
        {"alike", 5.0, 2.0, true},
        {"another elevation", 6.0, 2.0, false},
        {"another molding", 5.0, 3.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = moldingPath();
        a->addMolding(sideMolding(2.0, 10.0, 4.0, true));
        auto b = std::make_unique<ExtrusionPolyLine>();
        b->appendEdge(poly_test::segment({10, 10}, {0, 10}));
        b->setElevation(c.elevation);
        b->addMolding(sideMolding(c.projection, 10.0, 4.0, true));
        EXPECT_EQ(a->canJoinWith(b->getLine(0)), c.joins);
        EXPECT_EQ(a->canJoinWith(*b), c.joins);
    }
    // A plain polyline's edge is no molding polyline: the polyline rule alone.
    auto a = moldingPath();
    auto plain = poly_test::chain({{10, 10}, {0, 10}}, false);
    EXPECT_TRUE(a->canJoinWith(plain->getLine(0)));
}

// A molding sweeps along the runs of edges that carry moldings.
TEST(MoldingPolyLine, FacesFollowTheEdgesThatCarryMoldings)
{
    auto countFaces = [](ExtrusionPolyLine& poly) {
        plan3D model(nullptr, nullptr);
        poly.build3DFaces(model);
        for (const auto& face : model.getFaces()) {
            EXPECT_EQ(face->getOwner(), &poly);
        }
        return model.getFaces().size();
    };
    auto poly = moldingPath();
    EXPECT_EQ(countFaces(*poly), 0u) << "no moldings";
    poly->addMolding(sideMolding(2.0, 10.0, 4.0, true));
    const size_t whole = countFaces(*poly);
    EXPECT_GT(whole, 0u);
    poly->setEdgeMolding(poly->getLine(1), false);
    const size_t firstOnly = countFaces(*poly);
    EXPECT_GT(firstOnly, 0u);
    EXPECT_LT(firstOnly, whole);
    EXPECT_TRUE(poly->setEdgeMolding(poly->getLine(0), false));
    EXPECT_EQ(poly->getLine(0).getLineFlags() & 0x21, 0x21) << "both marks set";
    EXPECT_EQ(countFaces(*poly), 0u) << "no edge carries a molding";
}

// Version 1000: both outline records are read, then 16 bytes are skipped,
// and the outlines are built again from the moldings.
TEST(MoldingPolyLine, Version1000ReadsBothOutlinesAndRebuildsThem)
{
    const int32_t v = 1000;
    Bytes bytes = moldingPolyLineBody(v, 0);
    bytes.i32(0); // no moldings
    bytes.u8(1).append(moldingPolyLineBody(v, 0).get()).u8(1).append(moldingPolyLineBody(v, 0).get());
    bytes.zeros(16);
    memoryBufferIOStream in(bytes.get());
    in.setVersion(v);
    ExtrusionPolyLine poly;
    poly.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_DOUBLE_EQ(poly.getElevation(), 5.0);
    EXPECT_EQ(poly.getInnerOutline(), nullptr) << "rebuilt: no molding projects";
    EXPECT_EQ(poly.getOuterOutline(), nullptr);

    // Cut short in the second outline: the stream's error.
    std::vector<uint8_t> cut = bytes.get();
    cut.resize(cut.size() - 30);
    memoryBufferIOStream shortIn(cut);
    shortIn.setVersion(v);
    ExtrusionPolyLine damaged;
    EXPECT_THROW(damaged.read(shortIn), baseIOStream::exception);
}

// Newest files keep the outlines as stored.
TEST(MoldingPolyLine, RoundTripKeepsItsOutlines)
{
    auto poly = moldingPath();
    poly->addMolding(sideMolding(2.0, 10.0, 4.0, true));
    poly->addMolding(sideMolding(3.0, 10.0, 4.0, false));
    poly->recalculate();
    object_test::FileLikeStream out;
    poly->writeObject(out);
    object_test::FileLikeStream in(out.bytes());
    std::unique_ptr<ExtrusionPolyLine> back(readTypedObject<ExtrusionPolyLine>(in));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_FALSE(back->isClosed());
    EXPECT_EQ(back->numEdges(), 2);
    EXPECT_EQ(back->countMoldings(), 2);
    ASSERT_NE(back->getInnerOutline(), nullptr);
    ASSERT_NE(back->getOuterOutline(), nullptr);
    EXPECT_NEAR(firstEdgeY(back->getInnerOutline()), -2.0, 1e-9);
    EXPECT_NEAR(firstEdgeY(back->getOuterOutline()), 3.0, 1e-9);
}

// Version 557: 32 retired bytes and the first integer follow the polyline;
// a non-zero one announced one more record, which the record file hands
// over and the object drops.
TEST(MoldingPolyLine, Version557ConsumesTheAnnouncedRecord)
{
    const int32_t v = 557;
    for (const int32_t first : {0, 7}) {
        SCOPED_TRACE(first);
        Bytes body = moldingPolyLineBody(v, 0);
        body.zeros(32).i32(first);
        memoryBufferIOStream in(body.get());
        in.setVersion(v);
        ExtrusionPolyLine poly;
        poly.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(poly.getTypeValue(1), first);

        Bytes records;
        records.i16(8).i16(200).i32(0);  // the announced record
        records.i16(7).i16(57).u8(1).u8(2).u8(3);  // the next object's
        const auto folder = testing_support::makeTempFolder("moldingrecords");
        const auto file = folder / "moldings.pl1";
        testing_support::writeFile(file, std::string(records.get().begin(), records.get().end()));
        pictIO records557;
        ASSERT_GE(records557.open(file.string(), 0), 0);
        records557.setVersion(v);
        poly.convertAfterRead(records557);
        int16_t length = 0;
        const uint8_t* next = records557.readRecord(length, false);
        ASSERT_NE(next, nullptr);
        int16_t type = 0;
        std::memcpy(&type, next + 2, 2);
        EXPECT_EQ(type, first != 0 ? 57 : 200);
    }
}
