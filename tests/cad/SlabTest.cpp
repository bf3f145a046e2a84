// Slabs: their footing outline, bounds, names, layers, the copy shown on
// another floor, their 3D faces, their record and the slabs of old files.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Slab.h"
#include "cad/picture.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "PolyLineTestSupport.h"
#include "RecordingContext.h"

using cad_test::RecordingContext;
using poly_test::loopsOf;
using testing_support::ReportWatch;

namespace {

// A 192 x 144 slab, 4 thick, with its top at 10; kind 4 with a footing 16
// wide and 8 deep (in length steps of the current units).
std::unique_ptr<Slab> footingSlab(double width = 16.0, double depth = 8.0)
{
    auto slab = poly_test::square<Slab>(0, 0, 144);
    slab->setElevation(10.0);
    slab->setThickness(4.0);
    slab->setPolyType(Slab::kFootingSlabKind);
    slab->setFootingSize(int32_t(std::lround(width / gFineIncrement)), int32_t(std::lround(depth / gFineIncrement)));
    return slab;
}

double slabLoopArea(polyLineS& loop)
{
    return std::fabs(loop.getSignedArea());
}

std::vector<uint8_t> slabRecordBytes(lobject& object)
{
    object_test::FileLikeStream out;
    object.writeObject(out);
    return out.bytes();
}

// Records the layer that every line is drawn on.
class LayerRecordingContext : public RecordingContext {
public:
    void drawLine(const Location2& p1, const Location2& p2) override
    {
        RecordingContext::drawLine(p1, p2);
        layers.push_back(getCurrentLayer());
    }
    std::vector<LayerID> layers;
};

} // namespace

// A kind-3 slab never has a footing outline; kind 4 has one set in by the
// footing width, and going back to kind 3 drops it.
TEST(Slab, OnlyAFootingSlabHasAFootingOutline)
{
    auto slab = footingSlab();
    slab->setPolyType(Slab::kSlabKind);
    EXPECT_EQ(slab->getFootingOutline(), nullptr);

    slab->setPolyType(Slab::kFootingSlabKind);
    Slab* footing = slab->getFootingOutline();
    ASSERT_NE(footing, nullptr);
    EXPECT_NEAR(slabLoopArea(*footing), 112.0 * 112.0, 1e-6) << "16 in from each side";
    for (const Line* edge : footing->getEdges()) {
        EXPECT_TRUE(slab->isInside(edge->getStart())) << edge->getStart().x << ", " << edge->getStart().y;
    }
    EXPECT_EQ(slab->getFootingOutline(), footing) << "kept until the slab changes";

    slab->setPolyType(Slab::kSlabKind);
    slab->clearCache();
    EXPECT_EQ(slab->getFootingOutline(), nullptr);

    // An outline of the other sense has its footing inside too.
    auto turned = footingSlab();
    turned->reverse();
    Slab* inside = turned->getFootingOutline();
    ASSERT_NE(inside, nullptr);
    EXPECT_NEAR(slabLoopArea(*inside), 112.0 * 112.0, 1e-6);
}

// The bounds of a footing slab reach down to the footing's bottom, with or
// without a footing outline; a plain slab's only down by its thickness.
TEST(Slab, BoundsReachTheFootingBottom)
{
    struct Case {
        const char* what;
        uint8_t kind;
        double width;
        bool footingOutline;
        double bottom;
    };
    const std::vector<Case> cases = {
        {"footing", Slab::kFootingSlabKind, 16.0, true, 10.0 - 4.0 - 8.0},
        {"footing wider than the slab", Slab::kFootingSlabKind, 100.0, false, 10.0 - 4.0 - 8.0},
        {"plain slab", Slab::kSlabKind, 16.0, false, 6.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto slab = footingSlab(c.width);
        slab->setPolyType(c.kind);
        EXPECT_EQ(slab->getFootingOutline() != nullptr, c.footingOutline);
        BoundingBox box;
        slab->addToBounds(nullptr, box);
        EXPECT_DOUBLE_EQ(box.minZ, c.bottom);
        EXPECT_DOUBLE_EQ(box.maxZ, 10.0);
        EXPECT_DOUBLE_EQ(box.minX, 0.0);
        EXPECT_DOUBLE_EQ(box.maxX, 144.0);
    }
}

// The footing outline is drawn on the footings layer, but not in single
// colour mode and never for a plain slab.
TEST(Slab, TheFootingOutlineIsDrawnOnTheFootingsLayer)
{
    auto countOnFootings = [](const LayerRecordingContext& context) {
        int n = 0;
        for (const LayerID layer : context.layers) {
            n += layer == LayerID(Slab::kFootingsLayer) ? 1 : 0;
        }
        return n;
    };
    auto slab = footingSlab();
    LayerRecordingContext colour;
    slab->drawObject(colour);
    EXPECT_EQ(countOnFootings(colour), 4) << "the four sides of the footing outline";
    EXPECT_GE(colour.lines.size(), 8u) << "the outline and the footing";

    LayerRecordingContext single;
    single.setSingleColorMode(true);
    slab->drawObject(single);
    EXPECT_EQ(countOnFootings(single), 0);
    EXPECT_EQ(single.lines.size(), 4u);

    slab->setPolyType(Slab::kSlabKind);
    LayerRecordingContext plain;
    slab->drawObject(plain);
    EXPECT_EQ(countOnFootings(plain), 0);
    EXPECT_EQ(plain.lines.size(), 4u);
}

// The outline names its kind; a hole names its container's kind.
TEST(Slab, TypeNamesAndLayers)
{
    for (const uint8_t kind : {Slab::kSlabKind, Slab::kFootingSlabKind}) {
        SCOPED_TRACE(int(kind));
        auto slab = poly_test::square<Slab>(0, 0, 100);
        slab->setPolyType(kind);
        auto* hole = poly_test::square<Slab>(10, 10, 10).release();
        hole->setHole(true);
        // A hole's own kind does not count.
        hole->setPolyType(kind == Slab::kSlabKind ? Slab::kFootingSlabKind : Slab::kSlabKind);
        ASSERT_TRUE(slab->addContained(hole, true));
        const bool footing = kind == Slab::kFootingSlabKind;
        EXPECT_EQ(slab->getTypeNameStringId(), footing ? 6204 : 6203);
        EXPECT_EQ(hole->getTypeNameStringId(), footing ? 6247 : 6246);
        EXPECT_EQ(slab->getTypeNameStringId2(), 6263);
        EXPECT_EQ(slab->which(), 263);
    }
    Slab slab;
    EXPECT_EQ(slab.getPolyType(), Slab::kSlabKind) << "a new slab";
    EXPECT_TRUE(slab.isClosed());
    for (const int32_t mode : {0, 1, 2, 3, 4}) {
        slab.setSlabMode(mode);
        LayerID layer;
        slab.getTypeLayerId(layer);
        EXPECT_EQ(layer, LayerID(mode == 2 || mode == 3 ? 32 : -49)) << mode;
    }
}

// A slab shown on another floor moves by the difference of the floors'
// bases, unless its elevation follows the defaults.
TEST(Slab, ShownOnAnotherFloorItMovesByTheFloorsBases)
{
    Document document;
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    document.setFloorPlan(2, std::make_unique<plan>(&document));
    plan* first = document.getFloorPlan(1);
    plan* second = document.getFloorPlan(2);
    ASSERT_NE(first->getRoomParam(), nullptr);
    ASSERT_NE(second->getRoomParam(), nullptr);
    first->getRoomParam()->setFloorHeight(0);
    second->getRoomParam()->setFloorHeight(1000);
    const double rise = getRoomFloorLevel(nullptr, second, true) - getRoomFloorLevel(nullptr, first, true);
    ASSERT_GT(rise, 0.0);

    auto* slab = poly_test::square<Slab>(0, 0, 100).release();
    slab->setElevation(5.0);
    first->getPicture().addObject(slab, -1, 0);
    struct Case {
        const char* what;
        basePlan* target;
        uint8_t defaults;
        double elevation;
    };
    const std::vector<Case> cases = {
        {"another floor", second, 0, 5.0 + rise},
        {"its own floor", first, 0, 5.0},
        {"elevation by the defaults", second, polyLineS2::kElevationDefault, 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        slab->setDefaultBits(c.defaults);
        std::unique_ptr<polyLine> copy(slab->getPolyLineFor(c.target));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(dynamic_cast<Slab*>(copy.get()), nullptr);
        EXPECT_DOUBLE_EQ(copy->getElevation(), c.elevation);
    }
}

// A plain slab is a prism; a footing slab reaches down to the footing's
// bottom with the footing's inner outline under the slab; a hole builds
// nothing of its own.
TEST(Slab, FacesOfPlainAndFootingSlabs)
{
    auto lowest = [](plan3D& model) {
        double z = 1e300;
        for (const auto& face : model.getFaces()) {
            for (const Location3& v : face->getVertices()) {
                z = std::min(z, v.z);
            }
        }
        return z;
    };
    auto levels = [](plan3D& model, bool side) {
        std::vector<double> z;
        for (const auto& face : model.getFaces()) {
            if (face->mSide == side && !face->getVertices().empty()) {
                z.push_back(face->getVertices().front().z);
            }
        }
        std::sort(z.begin(), z.end());
        return z;
    };
    {
        auto slab = footingSlab();
        slab->setPolyType(Slab::kSlabKind);
        plan3D model(nullptr, nullptr);
        slab->build3DFaces(model);
        EXPECT_EQ(model.getFaces().size(), 6u) << "top, bottom and four sides";
        EXPECT_DOUBLE_EQ(lowest(model), 6.0);
    }
    {
        auto slab = footingSlab();
        plan3D model(nullptr, nullptr);
        slab->build3DFaces(model);
        EXPECT_DOUBLE_EQ(lowest(model), -2.0) << "10 - 4 - 8";
        // Flat: the top, the footing's inner outline under the slab and
        // the ring at the footing's bottom.
        const std::vector<double> flat = levels(model, false);
        ASSERT_FALSE(flat.empty());
        EXPECT_DOUBLE_EQ(flat.front(), -2.0);
        EXPECT_DOUBLE_EQ(flat.back(), 10.0);
        EXPECT_NE(std::find(flat.begin(), flat.end(), 6.0), flat.end()) << "under the slab";
        EXPECT_EQ(levels(model, true).size(), 8u) << "four outer and four footing sides";
        for (const auto& face : model.getFaces()) {
            EXPECT_EQ(face->getOwner(), slab.get());
        }
    }
    {
        auto slab = footingSlab();
        auto* hole = poly_test::square<Slab>(50, 50, 10).release();
        hole->setHole(true);
        ASSERT_TRUE(slab->addContained(hole, true));
        plan3D model(nullptr, nullptr);
        hole->build3DFaces(model);
        EXPECT_TRUE(model.getFaces().empty());
    }
}

// A slab of no height cannot become a solid.
TEST(Slab, ASlabOfNoHeightRefusesToBecomeASolid)
{
    auto slab = footingSlab();
    {
        ReportWatch watch;
        EXPECT_TRUE(slab->canConvertToSolid());
        EXPECT_EQ(watch.countCode(Slab::kNoHeightMessage), 0);
    }
    slab->setThickness(0.0);
    ReportWatch watch;
    EXPECT_FALSE(slab->canConvertToSolid());
    EXPECT_EQ(watch.countCode(Slab::kNoHeightMessage), 1);
}

// A slab is stored as its polyline record under its own type, holes and
// footing values with it; a record cut short is refused and what follows it
// still reads.
TEST(Slab, RecordRoundTripAndDamagedRecords)
{
    auto slab = footingSlab();
    slab->setSlabMode(Slab::kModeFootingPad);
    auto* hole = poly_test::square<Slab>(50, 50, 10).release();
    hole->setHole(true);
    ASSERT_TRUE(slab->addContained(hole, true));
    const std::vector<uint8_t> bytes = slabRecordBytes(*slab);

    object_test::FileLikeStream in(bytes);
    std::unique_ptr<Slab> back(readTypedObject<Slab>(in));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->which(), 263);
    EXPECT_EQ(back->getPolyType(), Slab::kFootingSlabKind);
    EXPECT_EQ(back->getFootingWidth(), slab->getFootingWidth());
    EXPECT_EQ(back->getFootingDepth(), slab->getFootingDepth());
    EXPECT_EQ(back->getSlabMode(), Slab::kModeFootingPad);
    EXPECT_DOUBLE_EQ(back->getElevation(), 10.0);
    EXPECT_DOUBLE_EQ(back->getThickness(), 4.0);
    const std::vector<polyLineS*> holes = loopsOf(*back);
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_NE(dynamic_cast<Slab*>(holes[0]), nullptr) << "the hole is a slab too";
    EXPECT_NEAR(slabLoopArea(*holes[0]), 100.0, 1e-9);
    EXPECT_EQ(in.remaining(), 0u);

    // Cut short inside its record, followed by another object.
    // The record's length stays: the data ends early.
    const size_t keep = bytes.size() - 12;
    std::vector<uint8_t> cut;
    object_test::appendRecord(cut, 263, std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + long(keep)));
    object_test::appendRecord(cut, 6, {});
    object_test::FileLikeStream damagedIn(cut);
    ReportWatch watch;
    std::unique_ptr<lobject> refused(readObject(damagedIn));
    EXPECT_EQ(refused, nullptr);
    EXPECT_GE(watch.added().size(), 1u) << "the damage is reported";
    std::unique_ptr<lobject> after(readObject(damagedIn));
    ASSERT_NE(after, nullptr) << "what follows still reads";
    EXPECT_EQ(after->which(), 6);
}

// Files of version 918 held slabs as plain polylines of kinds 3 and 4: a
// picture of such a slab with two holes holds three slabs in the same slots,
// chained as before; newer files are left alone.
TEST(Slab, OldSlabsBecomeSlabsInTheirPlaces)
{
    for (const int32_t version : {918, 919}) {
        SCOPED_TRACE(version);
        picture pict;
        auto outline = poly_test::square<polyLineS2>(0, 0, 100);
        outline->setPolyType(Slab::kFootingSlabKind);
        outline->setTypeValue(1, 128);
        outline->setTypeValue(2, 256);
        outline->setElevation(3.0);
        for (const double at : {10.0, 50.0}) {
            auto* hole = poly_test::square<polyLineS2>(at, at, 10).release();
            hole->setHole(true);
            ASSERT_TRUE(outline->addContained(hole, true));
        }
        auto* plain = poly_test::square<polyLineS2>(300, 0, 10).release();
        pict.addObject(plain, -1, 0);
        polyLineS2* old = outline.release();
        pict.addObject(old, -1, 0);
        ASSERT_EQ(old->getPictureIndex(), 1);

        Slab::convertOldSlabs(pict, version);
        const SparsePtrArray<lobject*>& list = pict.getObjectList();
        EXPECT_EQ(list.getAt(0), plain) << "kind 0 stays a polyline";
        auto* slab = dynamic_cast<Slab*>(list.getAt(1));
        ASSERT_EQ(slab != nullptr, version == 918);
        if (slab == nullptr) {
            EXPECT_EQ(list.getAt(1), old);
            continue;
        }
        EXPECT_EQ(slab->getPolyType(), Slab::kFootingSlabKind);
        EXPECT_EQ(slab->getFootingDepth(), 128);
        EXPECT_EQ(slab->getFootingWidth(), 256);
        EXPECT_DOUBLE_EQ(slab->getElevation(), 3.0);
        EXPECT_EQ(slab->getPicture(), &pict);
        const std::vector<polyLineS*> holes = loopsOf(*slab);
        ASSERT_EQ(holes.size(), 2u);
        for (size_t i = 0; i < holes.size(); ++i) {
            EXPECT_NE(dynamic_cast<Slab*>(holes[i]), nullptr) << i;
            EXPECT_EQ(holes[i]->getContainer(), slab) << i;
            EXPECT_EQ(list.getAt(int32_t(2 + i)), holes[i]) << "in the hole's slot";
            EXPECT_EQ(holes[i]->getLine(0).getStart(), Location2(i == 0 ? 10.0 : 50.0, i == 0 ? 10.0 : 50.0));
        }
        EXPECT_EQ(slab->getTypeNameStringId(), 6204);
        EXPECT_EQ(holes[0]->getTypeNameStringId(), 6247);
    }
}

// A picture read back holds a slab and its hole in the slots they had, and
// the hole in its outline's chain, without a failed check on the way.
TEST(Slab, APictureReadBackKeepsTheHolesSlot)
{
    picture pict;
    auto* slab = footingSlab().release();
    auto* hole = poly_test::square<Slab>(50, 50, 10).release();
    hole->setHole(true);
    ASSERT_TRUE(slab->addContained(hole, true));
    pict.addObject(poly_test::square<polyLineS2>(300, 0, 10).release(), -1, 0);
    pict.addObject(slab, -1, 0);
    ASSERT_EQ(slab->getPictureIndex(), 1);
    ASSERT_EQ(hole->getPictureIndex(), 2);
    object_test::FileLikeStream out;
    pict.write(out);

    object_test::FileLikeStream in(out.bytes());
    picture back;
    ReportWatch watch;
    back.read(in);
    EXPECT_EQ(watch.added().size(), 0u) << (watch.added().empty() ? "" : watch.added().front().text);
    auto* readSlab = dynamic_cast<Slab*>(back.getObjectList().getAt(1));
    ASSERT_NE(readSlab, nullptr);
    auto* readHole = dynamic_cast<Slab*>(back.getObjectList().getAt(2));
    ASSERT_NE(readHole, nullptr) << "the hole is back in its slot";
    EXPECT_EQ(readSlab->getNextLoop(), readHole);
    EXPECT_EQ(readHole->getContainer(), readSlab);
    EXPECT_EQ(readHole->getPicture(), &back);
    EXPECT_EQ(readSlab->getFootingWidth(), slab->getFootingWidth());
}
