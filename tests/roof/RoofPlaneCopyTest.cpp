// Copies of roof planes: with and without their loops, the geometry copy,
// the full assignment, the style that roof generation hands on, and the
// framing sizes of old files.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "roof/Roof.h"
#include "roof/RoofLayer.h"
#include "shape/moldingObject.h"

namespace {

// Joins each corner to the next, and the modulo closes the last one back to the first, so n
// corners give n edges. The result is a bare pointer: richPlane wraps the outer plane in a
// unique_ptr, while holes and soffits are handed to a plane and not deleted by the tests.
Roof* outlinePlane(const std::vector<Location2>& corners)
{
    auto* plane = new Roof();
    for (size_t i = 0; i < corners.size(); ++i) {
        plane->appendEdge(new Line(pvector(corners[i], corners[(i + 1) % corners.size()])));
    }
    plane->setClosed(true);
    return plane;
}

// A plane with a hole, a soffit, a molding, layers and settings away from
// the defaults.
std::unique_ptr<Roof> richPlane()
{
    std::unique_ptr<Roof> plane(outlinePlane({{0, 0}, {0, -40}, {100, -40}, {100, 0}}));
    plane->getBaseline().setPvector(pvector(Location2(0, 0), Location2(100, 0)));
    plane->setPitchAngle(30.0);
    plane->setBaseHeight(96.0);
    plane->setBaselineSlope(4.0);
    // The normal and plane constant come from the baseline, pitch, height and slope set above, so
    // this has to follow those setters.
    plane->recompute();
    plane->setRoofFlags(0x800 | 0x20000 | 0x40 | Roof::kCeilingPlane);
    plane->setMaterialNumber(2, 55);
    plane->setFramingSize(1, true, 9.25);
    plane->setThickness(0.625);
    plane->setFineLength(7);
    plane->setBuildOption(2, 0);
    plane->setAuxOption(true);
    plane->setHoleMode(1);
    plane->setOptionByte(1, 3);
    plane->setExtraLength(2.5);
    plane->setSkylight(true);
    plane->setDisplayFlag(true);
    plane->setMolding(std::make_unique<moldingObject>());
    // A new plane starts with four layers. Cutting the list to three lets the tests tell copied
    // layers from a target's own by the count alone.
    plane->getLayers().clear();
    for (int32_t kind = 0; kind < 3; ++kind) {
        plane->getLayers().emplace_back(plane.get(), kind, kind);
    }
    Roof* hole = outlinePlane({{40, -10}, {40, -20}, {60, -20}, {60, -10}});
    // EXPECT and not ASSERT, because a fatal gtest assertion needs a function that returns void.
    EXPECT_TRUE(plane->addContained(hole, true));
    auto* soffit = outlinePlane({{0, 0}, {0, 10}, {100, 10}, {100, 0}});
    soffit->setSoffit(true);
    EXPECT_TRUE(plane->setSoffitAt(0, soffit));
    return plane;
}

// Counts the loops chained after the plane. The plane's own outline is not included, so richPlane
// gives 1 for its single hole.
int32_t loopCount(const Roof& plane)
{
    int32_t n = 0;
    for (polyLineS* loop = plane.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        EXPECT_NE(dynamic_cast<Roof*>(loop), nullptr) << "every loop is a roof plane";
        ++n;
    }
    return n;
}

} // namespace

TEST(RoofPlaneCopy, ACloneTakesTheLoopsAndACopyDoesNot)
{
    std::unique_ptr<Roof> source = richPlane();
    std::unique_ptr<lobject> cloned(source->clone());
    auto* clone = dynamic_cast<Roof*>(cloned.get());
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(loopCount(*clone), 1);
    // A different address shows that the hole was duplicated. Sharing it would leave two planes
    // holding one loop.
    EXPECT_NE(clone->getNextLoop(), source->getNextLoop());
    EXPECT_EQ(clone->getNextLoop()->numEdges(), 4);
    EXPECT_EQ(clone->getSoffit(0), nullptr) << "no soffits";
    EXPECT_EQ(clone->getNormal(), source->getNormal());
    EXPECT_EQ(clone->getLayers().size(), 3u);
    // Layers point back to their plane, so copying them must also redirect that pointer. Otherwise
    // the clone's layers would still refer to the source.
    EXPECT_EQ(clone->getLayers()[2].getOwner(), clone);
    EXPECT_NE(clone->getMolding(), nullptr);
    EXPECT_NE(clone->getMolding(), source->getMolding());

    // Unlike clone, the copy constructor leaves the hole behind, yet it still takes the four edges
    // of the outline.
    Roof copy(*source);
    EXPECT_EQ(loopCount(copy), 0);
    EXPECT_EQ(copy.numEdges(), 4);
    EXPECT_TRUE(copy.getWalls().empty());
}

TEST(RoofPlaneCopy, CopyFromTakesTheGeometryAndAssignAlsoTheKindAndStyle)
{
    std::unique_ptr<Roof> source = richPlane();
    Roof target;
    // The target gets a soffit of its own first. The null found after copyFrom then means that the
    // link was dropped, not that there was none to begin with.
    auto* ownSoffit = outlinePlane({{0, 0}, {0, 5}, {5, 5}});
    ownSoffit->setSoffit(true);
    ASSERT_TRUE(target.setSoffitAt(0, ownSoffit));
    target.copyFrom(*source);
    EXPECT_EQ(target.getBaseline().getEndPoint(ENDV), Location2(100, 0));
    EXPECT_DOUBLE_EQ(target.getBaseHeight(), 96.0);
    EXPECT_EQ(target.getNormal(), source->getNormal());
    EXPECT_DOUBLE_EQ(target.getPlaneConstant(), source->getPlaneConstant());
    EXPECT_DOUBLE_EQ(target.getBaselineSlope(), 4.0);
    EXPECT_EQ(target.getRoofFlags(), source->getRoofFlags());
    EXPECT_EQ(target.getMaterialNumber(2), 55);
    EXPECT_DOUBLE_EQ(target.getFramingSize(1, true), 9.25);
    EXPECT_NE(target.getMolding(), nullptr);
    EXPECT_EQ(target.getSoffit(0), nullptr) << "the soffit links go";
    EXPECT_FALSE(target.isSkylight()) << "the kind is not copied";
    // The source has hole mode 1, so 2 is the value the target had before the copy.
    EXPECT_EQ(target.getHoleMode(), 2);
    ASSERT_EQ(target.getLayers().size(), 4u) << "nor the layers: the target keeps its own slots";
    EXPECT_EQ(target.getLayers()[0].getOwner(), &target);

    // assign runs on a fresh plane, so each value checked below must come from the source and not
    // from the earlier copyFrom.
    Roof assigned;
    assigned.assign(*source);
    EXPECT_TRUE(assigned.isSkylight());
    EXPECT_EQ(assigned.getHoleMode(), 1);
    EXPECT_EQ(assigned.getOptionByte(1), 3);
    EXPECT_DOUBLE_EQ(assigned.getExtraLength(), 2.5);
    EXPECT_TRUE(assigned.getDisplayFlag());
    EXPECT_DOUBLE_EQ(assigned.getThickness(), 0.625);
    ASSERT_EQ(assigned.getLayers().size(), 3u);
    EXPECT_EQ(assigned.getLayers()[1].getOwner(), &assigned);
}

TEST(RoofPlaneCopy, TheStyleIsFourFlagBitsTheBuildOptionsSizesMoldingAndLayers)
{
    std::unique_ptr<Roof> style = richPlane();
    // Replaces the whole flag word. The first four bits belong to the style; 0x40 is set as well
    // to show that a bit outside the style is not handed on.
    style->setRoofFlags(0x800 | 0x20000 | 0x200000 | 0x10000 | 0x40);
    Roof plane;
    // Bits 0x1 and 0x80 are the plane's own and must survive. The expected word is 0x230800 from
    // the style plus 0x81, which makes 0x230881, without the 0x40.
    plane.setRoofFlags(0x1 | 0x80);
    plane.setPitchAngle(45.0);
    plane.setMaterialNumber(2, 9);
    plane.copyStyle(*style);
    EXPECT_EQ(plane.getRoofFlags(), 0x800u | 0x20000u | 0x200000u | 0x10000u | 0x1u | 0x80u)
        << "only the style bits change";
    EXPECT_EQ(plane.getBuildOption(2), 0);
    EXPECT_TRUE(plane.getAuxOption());
    EXPECT_EQ(plane.getFineLength(), 7);
    EXPECT_DOUBLE_EQ(plane.getFramingSize(1, true), 9.25);
    EXPECT_DOUBLE_EQ(plane.getThickness(), 0.625);
    EXPECT_NE(plane.getMolding(), nullptr);
    ASSERT_EQ(plane.getLayers().size(), 3u);
    EXPECT_EQ(plane.getLayers()[0].getOwner(), &plane);
    EXPECT_DOUBLE_EQ(plane.getPitchAngle(), 45.0) << "the geometry stays";
    EXPECT_EQ(plane.getMaterialNumber(2), 9) << "and the materials";
}

TEST(RoofPlaneCopy, LegacySizesTakeTheDefaultPlaneWhereAFileGivesNone)
{
    UnitSystemGuard units(false);
    // Stands in for the plan's default plane. Pair 0 is left alone on purpose of the check for
    // depth 0, which falls through to this plane's own 5.5.
    Roof defaults;
    defaults.setFramingSize(1, false, 2.0);
    defaults.setFramingSize(5, true, 11.0);
    defaults.setFramingSize(6, true, 12.0);
    Roof plane;
    // Sixteenths: width 0 = 1.75, depth 2 = 10 (nominal).
    plane.setLegacyFramingSizes({28, 0, 0, 0, 0}, {0, 0, 160, 0, 0}, &defaults);
    // 28 sixteenths are 1.75. A zero entry counts as not given, so width 1 below comes from the
    // default plane as 2.0.
    EXPECT_DOUBLE_EQ(plane.getFramingSize(0, false), 1.75);
    EXPECT_DOUBLE_EQ(plane.getFramingSize(1, false), 2.0) << "from the default plane";
    EXPECT_DOUBLE_EQ(plane.getFramingSize(0, true), 5.5) << "the default plane's own default";
    // The one stored depth, 160 sixteenths or 10, feeds two pairs: pair 5 keeps 10, while pair 3
    // gets 9.25, the nominal depth less 0.75.
    EXPECT_DOUBLE_EQ(plane.getFramingSize(5, true), 10.0) << "the trim board keeps the nominal depth";
    EXPECT_DOUBLE_EQ(plane.getFramingSize(3, true), 9.25) << "the member takes the actual depth";
    EXPECT_DOUBLE_EQ(plane.getFramingSize(6, true), 12.0) << "no depth 4: the default plane's";
    EXPECT_DOUBLE_EQ(plane.getFramingSize(7, false), 1.75) << "pair 7 as pair 0";

    Roof alone;
    alone.setLegacyFramingSizes({}, {}, nullptr);
    // With neither stored sizes nor a default plane, the built-in table answers. It holds two
    // entries for each pair, so the width of pair 2 is at index 2 * 2 = 4.
    EXPECT_EQ(alone.getFramingSize(2, false), Roof::defaultFramingSizes()[4]) << "the built-in size";
}
