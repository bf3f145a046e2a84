// Electrical items in 3D: switches and outlets side by side on a wall share
// a gang centred on them, others stand at their own places; the symbol's
// mesh is placed at the item, facing its way, never squashed below half
// its height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/ElectricalFloor.h"
#include "cabinets/cabinet.h"
#include "document/genPlanInfo.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

using Member = Electrical::GangMember;

// The default sizes describe a plate higher than it is wide, the form that can join a gang; a case
// changes just the value it is about.
Member at(double along, int32_t height = 184, int32_t width = 32, int32_t tall = 64)
{
    Member m;
    m.along = along;
    m.height = height;
    m.width = width;
    m.tall = tall;
    return m;
}

TEST(ElectricalGangs, NeighboursWithinNineUnitsShareTheGangsMiddle)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        std::vector<Member> members;
        std::vector<double> slots;
    };
    // The mean of 40, 44 and 47, the middle of the gang of three.
    const double third = 131.0 / 3.0;
    const std::vector<Case> cases = {
        {"a lone switch", {at(40)}, {40}},
        {"three in a row", {at(40), at(44), at(47)}, {third - 2.0, third, third + 2.0}},
        {"nine apart", {at(40), at(49)}, {43.5, 45.5}},
        {"ten apart", {at(40), at(50)}, {40, 50}},
        {"another height", {at(40), at(44, 200)}, {40, 44}},
        {"another size", {at(40), at(44, 184, 40)}, {40, 44}},
        {"a first wider than high", {at(40, 184, 64, 32), at(44, 184, 64, 32)}, {40, 44}},
        {"a gang then one alone", {at(40), at(44), at(60)}, {41, 43, 60}},
    };
    // A gang's members are set 2 apart round the mean of their places: 40 and 49 have the mean
    // 44.5 and go to 43.5 and 45.5. A gap of ten, another height or another width keeps them
    // apart, and so does a first member wider than it is high. Items outside a gang keep their own
    // place, as 60 does after the gang of 40 and 44.
    for (const Case& c : cases) {
        const std::vector<double> slots = Electrical::gangSlots(c.members);
        ASSERT_EQ(slots.size(), c.slots.size()) << c.what;
        for (size_t i = 0; i < slots.size(); ++i) {
            EXPECT_NEAR(slots[i], c.slots[i], 1e-9) << c.what << " " << i;
        }
    }
}

// A symbol 2 wide, 1 deep and 4 high whose mesh is one upright triangle at
// its origin.
baseSymbol* makeMeshSymbol(uint32_t flags)
{
    auto* symbol = new baseSymbol(nullptr);
    symbol->setSymbolFlags(flags);
    // Dimension 0 is the width, 1 the depth and 2 the height.
    symbol->setDimension(0, 2.0);
    symbol->setDimension(1, 1.0);
    symbol->setDimension(2, 4.0);
    auto mesh = std::make_unique<sym3DDxf>();
    sym3DFace face;
    face.vertCount = 3;
    // The corners' x values average to 0 and their y values are all 0, so the average of a built
    // face gives the place it was put at. The height of 4 matches the symbol's, so a change of
    // scale can be read from the face.
    face.mVertices[0] = Location3(-1, 0, 0);
    face.mVertices[1] = Location3(1, 0, 0);
    face.mVertices[2] = Location3(0, 0, 4);
    mesh->mFaces.push_back(face);
    symbol->setGeometry3D(std::move(mesh));
    return symbol;
}

// Averages x over the corners of the given run of faces, stopping at the end of the model. With no
// corners to average it gives -1, which no test here expects as a place. The casts are there to
// call getFaces on a const model, which is only read.
double middleAlong(const plan3D& model, size_t first, size_t count)
{
    double sum = 0.0;
    int n = 0;
    for (size_t i = first; i < first + count && i < const_cast<plan3D&>(model).getFaces().size(); ++i) {
        const Face& face = *const_cast<plan3D&>(model).getFaces()[i];
        for (int v = 0; v < face.getVertexCount(); ++v) {
            sum += face.getVertex(v).x;
            ++n;
        }
    }
    return n > 0 ? sum / n : -1.0;
}

TEST(ElectricalGangs, OutletsNineApartAreBuiltSideBySideAndALoneOneAtItsPlace)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    std::unique_ptr<baseSymbol> outlet(makeMeshSymbol(0x10 | 0x40));
    // The wall owns its items.
    auto* a = new Electrical(outlet.get(), f.wall, 40.0, 0, f.floor, Electrical::skNONE);
    auto* b = new Electrical(outlet.get(), f.wall, 49.0, 0, f.floor, Electrical::skNONE);
    auto* lone = new Electrical(outlet.get(), f.wall, 80.0, 0, f.floor, Electrical::skNONE);
    plan3D model(nullptr, f.document.getGenInfo());
    // All three items are on the wall before the first is built, because a gang is worked out from
    // the neighbours present at that moment.
    for (Electrical* item : {a, b, lone}) {
        const size_t before = model.getFaces().size();
        item->build3DFaces(model);
        // With exactly one face per item, the face's index is also the item's, which the lookups
        // below depend on.
        ASSERT_EQ(model.getFaces().size(), before + 1) << "one face per item";
    }
    // The wall runs along x: each triangle's middle is where it was built.
    EXPECT_NEAR(middleAlong(model, 0, 1), 43.5, 1e-6);
    // The mean of 40 and 49 is 44.5, and the second item stands 1 beyond it; the item at 80 is 31
    // away from its neighbour and joins no gang.
    EXPECT_NEAR(middleAlong(model, 1, 1), 45.5, 1e-6);
    EXPECT_NEAR(middleAlong(model, 2, 1), 80.0, 1e-6);
    EXPECT_DOUBLE_EQ(a->getStoredPosition().x, 40.0) << "the slot is only lent while building";
}

TEST(ElectricalFaces, ASquashedSymbolIsBuiltAtHalfItsHeightAndAFreeItemAtItsPlace)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    std::unique_ptr<baseSymbol> light(makeMeshSymbol(0x8 | 0x80));
    // At 0.3 the triangle would be 1.2 high; the least scale of 0.5 makes it 2.
    light->setScale(2, 0.3);
    auto* item = new Electrical(light.get(), Location2(30, 60), f.floor, Electrical::skNONE);
    plan3D model(nullptr, f.document.getGenInfo());
    item->build3DFaces(model);
    // The raised scale is also kept in the item's symbol after the build, not just used for the
    // faces.
    EXPECT_DOUBLE_EQ(item->getSymbol()->getScale(2), 0.5);
    ASSERT_EQ(model.getFaces().size(), 1u);
    const Face& face = *model.getFaces()[0];
    double low = 1e9;
    double high = -1e9;
    for (int v = 0; v < face.getVertexCount(); ++v) {
        low = std::min(low, face.getVertex(v).z);
        high = std::max(high, face.getVertex(v).z);
    }
    EXPECT_NEAR(high - low, 2.0, 1e-6) << "four high at half scale";
    EXPECT_NEAR(middleAlong(model, 0, 1), 30.0, 1e-6);
    // A ceiling item hangs from the ceiling: it was built at that elevation.
    int16_t code = -1;
    EXPECT_DOUBLE_EQ(item->getBuiltElevation(), item->getCenterElevation(code));
    EXPECT_EQ(code, 1);
}

TEST(ElectricalFaces, AnItemWithoutASymbolBuildsNothing)
{
    ElectricalFloor f;
    auto* item = new Electrical(nullptr, Location2(30, 60), f.floor, Electrical::skNONE);
    plan3D model(nullptr, f.document.getGenInfo());
    // A missing symbol is a valid state: the build returns with the model unchanged.
    item->build3DFaces(model);
    EXPECT_TRUE(model.getFaces().empty());
}

TEST(ElectricalFaces, CounterAndUnderCabinetItemsCountFromTheCabinetAtTheirPlace)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    // Cabinet sizes and item heights are whole steps, while places and elevations are in inches,
    // so the sizes below are multiplied by this.
    const int32_t inch = gStepsPerInch;
    // A base cabinet (top 36) round (30, 60), a wall cabinet (bottom 54)
    // round (90, 60) and a full-height one (bottom 0) round (150, 60), each
    // 24 wide and deep.
    struct Unit {
        double x;
        uint8_t kind;
        int32_t top, bottom;
    };
    for (const Unit u : {Unit{30, cabinet::kBase, 36, 0}, Unit{90, cabinet::kWall, 84, 54},
                         Unit{150, cabinet::kFullHeight, 84, 0}}) {
        // The place given is the middle of the cabinet's back, and the negative depth makes it
        // reach towards larger y. At x 30 it covers x from 18 to 42 and y from 48 to 72, so an
        // item at (30, 60) is in its middle.
        auto* cab = new cabinet(Location2(u.x, 48), 24 * inch, -24 * inch, u.top * inch, u.bottom * inch, f.floor);
        cab->setKind(u.kind);
        cab->setSequenceNumber(f.floor->addCabinet(cab));
    }
    // The ceiling an item hangs from where no cabinet carries it.
    baseSymbol ceilingSymbol(nullptr);
    ceilingSymbol.setSymbolFlags(0x8);
    auto* hanging = new Electrical(&ceilingSymbol, Location2(200, 60), f.floor, Electrical::skNONE);
    int16_t code = -1;
    // The ceiling's elevation is measured with an item clear of all three cabinets, so the cases
    // below don't depend on how high the floor's rooms are.
    const double ceiling = hanging->getCenterElevation(code);
    ASSERT_EQ(code, 1);

    // The code tells which way the item's height counts: 2 is up from the reference, 1 is down
    // from it.
    struct Case {
        const char* name;
        uint32_t flags;
        Location2 at;
        int16_t code;
        double elevation;
    };
    // Each item 2 units from its reference.
    const Case cases[] = {
        {"on the base cabinet's counter", 0x2, {30, 60}, 2, 38.0},
        {"on a counter where none stands", 0x2, {90, 100}, 2, 2.0},
        {"from the floor offset over the cabinet", 0x4, {30, 60}, 2, 2.0},
        {"under the wall cabinet", 0x2000000, {90, 60}, 1, 52.0},
        {"under the full-height cabinet", 0x2000000, {150, 60}, 1, ceiling - 2.0},
        {"under no cabinet", 0x2000000, {90, 100}, 1, ceiling - 2.0},
    };
    // On the counter, 36 + 2 gives 38, and where no cabinet stands the floor gives 0 + 2. The 0x4
    // item takes no notice of the cabinet below it. Under the wall cabinet it is 54 - 2 = 52. The
    // full-height cabinet reaches the floor and leaves no room beneath, so its item hangs from the
    // ceiling, as does the one with no cabinet.
    for (const Case& c : cases) {
        baseSymbol symbol(nullptr);
        symbol.setSymbolFlags(c.flags);
        auto* item = new Electrical(&symbol, c.at, f.floor, Electrical::skNONE);
        item->setHeight(2 * inch);
        // Cleared each time, so that a code left over from the item before cannot pass.
        code = -1;
        EXPECT_NEAR(item->getCenterElevation(code), c.elevation, 1e-9) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
    }
}

TEST(ElectricalFaces, AWallOutletAtACabinetsHeightIsBuiltOnTheCabinetsFront)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    const int32_t inch = gStepsPerInch;
    // A base cabinet 24 deep (top 36) with its back on the wall's left face
    // (y = 3) at 20..44 along it.
    cabinet cab(Location2(32, 3), 24 * inch, -24 * inch, 36 * inch, 0, f.floor);
    cab.setKind(cabinet::kBase);
    // The cabinet has to be on the wall before the outlets are built, as the build looks there for
    // a front to stand on.
    f.wall->addSideCabinet(&cab, 0);
    std::unique_ptr<baseSymbol> outlet(makeMeshSymbol(0x10 | 0x40));
    struct Case {
        double along;
        int32_t height;
        double faceY;
    };
    // Behind the cabinet at 12 (the front at 27), above its top, beside it.
    for (const Case c : {Case{30, 12 * inch, 27.0}, Case{30, 40 * inch, 3.0}, Case{60, 12 * inch, 3.0}}) {
        auto* item = new Electrical(outlet.get(), f.wall, c.along, 0, f.floor, Electrical::skNONE);
        item->setHeight(c.height);
        // A fresh model for each outlet makes face 0 the one just built.
        plan3D model(nullptr, f.document.getGenInfo());
        item->build3DFaces(model);
        ASSERT_EQ(model.getFaces().size(), 1u);
        const Face& face = *model.getFaces()[0];
        double y = 0.0;
        for (int v = 0; v < face.getVertexCount(); ++v) {
            y += face.getVertex(v).y / face.getVertexCount();
        }
        // The outlet stands 0.1 in front of the surface that carries it.
        EXPECT_NEAR(y, c.faceY + 0.1, 1e-6) << c.along << " at " << c.height;
    }
    // The cabinet is a local declared after the floor, so it is destroyed first; the wall has to
    // let go of it before that.
    f.wall->unregisterCabinet(&cab);
}

} // namespace
