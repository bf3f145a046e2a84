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
#include "document/genPlanInfo.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

using Member = Electrical::GangMember;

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
    symbol->setDimension(0, 2.0);
    symbol->setDimension(1, 1.0);
    symbol->setDimension(2, 4.0);
    auto mesh = std::make_unique<sym3DDxf>();
    sym3DFace face;
    face.vertCount = 3;
    face.mVertices[0] = Location3(-1, 0, 0);
    face.mVertices[1] = Location3(1, 0, 0);
    face.mVertices[2] = Location3(0, 0, 4);
    mesh->mFaces.push_back(face);
    symbol->setGeometry3D(std::move(mesh));
    return symbol;
}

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
    for (Electrical* item : {a, b, lone}) {
        const size_t before = model.getFaces().size();
        item->build3DFaces(model);
        ASSERT_EQ(model.getFaces().size(), before + 1) << "one face per item";
    }
    // The wall runs along x: each triangle's middle is where it was built.
    EXPECT_NEAR(middleAlong(model, 0, 1), 43.5, 1e-6);
    EXPECT_NEAR(middleAlong(model, 1, 1), 45.5, 1e-6);
    EXPECT_NEAR(middleAlong(model, 2, 1), 80.0, 1e-6);
    EXPECT_DOUBLE_EQ(a->getStoredPosition().x, 40.0) << "the slot is only lent while building";
}

TEST(ElectricalFaces, ASquashedSymbolIsBuiltAtHalfItsHeightAndAFreeItemAtItsPlace)
{
    UnitSystemGuard imperial(false);
    ElectricalFloor f;
    std::unique_ptr<baseSymbol> light(makeMeshSymbol(0x8 | 0x80));
    light->setScale(2, 0.3);
    auto* item = new Electrical(light.get(), Location2(30, 60), f.floor, Electrical::skNONE);
    plan3D model(nullptr, f.document.getGenInfo());
    item->build3DFaces(model);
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
    item->build3DFaces(model);
    EXPECT_TRUE(model.getFaces().empty());
}

} // namespace
