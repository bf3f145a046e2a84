// A window's symbols in 3D: curtains on the inside face of the wall, blinds
// within the frame behind the sashes (stretched to it, or hanging from its
// top when short), the surround, capital and sill on the outside face; each
// face stamped with its slot's part code, the wall and the wall index.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/PanelSymbol.h"
#include "foundation/Units.h"
#include "openings/OpeningWallFixture.h"
#include "openings/nwindow.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

using opening3d_test::Extent;
using opening3d_test::facesOfCode;

// A 36 in window from 32 to 80 in at x = 60, facing side 0 (its outside is
// the wall's y = 3 face): fixed glass without a frame, a sash 1.5 deep set in by 1, casings of
// 3 in inside and 4 in outside without reveals.
struct AccessoryWall : opening3d_test::WallFixture {
    nwindow window{document.get()};
    AccessoryWall()
    {
        window.setBottomHeight(32 * 16);
        window.setTopHeight(80 * 16);
        place(window, 60.0, 36.0);
        opening3d_test::ownSashSizes(window);
        window.setWindowType(4);
        for (const auto& [n, size] : std::vector<std::pair<int, int16_t>>{{0, 48}, {1, 64}, {4, 0}, {5, 0}}) {
            window.setTrimSize(n, size);
        }
    }
    // A symbol 20 wide, 2 deep and of the height given in the slot.
    void give(int slot, double height = 10.0, int16_t state = 1)
    {
        window.setWindowSymbol(
            slot, std::unique_ptr<baseSymbol>(testing_support::makePanelSymbol(20.0, 2.0, height, 1, document.get())));
        window.setSymbolStateOf(slot, state);
    }
};

struct Box {
    double minX, maxX, minY, maxY, minZ, maxZ;
};

void expectExtent(const Extent& found, const Box& box)
{
    ASSERT_GT(found.count, 0);
    EXPECT_NEAR(found.minX, box.minX, 1e-4);
    EXPECT_NEAR(found.maxX, box.maxX, 1e-4);
    EXPECT_NEAR(found.minY, box.minY, 1e-4);
    EXPECT_NEAR(found.maxY, box.maxY, 1e-4);
    EXPECT_NEAR(found.minZ, box.minZ, 1e-4);
    EXPECT_NEAR(found.maxZ, box.maxZ, 1e-4);
}

} // namespace

// Each symbol fills its box on its own face of the wall: the curtains in
// the room off the inside face, the blinds inside the opening 3 in in from
// the outside face (sash inset, sash depth, half an inch), the sill in
// front of the outside face under the outside casing.
TEST(WindowAccessories3D, EachSymbolStandsInItsBoxOnItsFaceOfTheWall)
{
    UnitSystemGuard units(false);
    struct Case {
        const char* name;
        int slot;
        double height;
        int32_t code;
        Box box;
        uint8_t type = 4;
    };
    const std::vector<Case> cases = {
        // 18 + 3 casing + 1 each side, from 1 in over the floor to 1 in over
        // the casing.
        {"curtains", 0, 10.0, 'r', {38.0, 82.0, -5.0, -3.0, 1.0, 84.0}},
        // A tenth of an inch inside the frame; short: hangs from the top.
        {"short blind", 1, 10.0, 's', {42.1, 77.9, -2.0, 0.0, 69.9, 79.9}},
        // Three times its height fills the space: stretched to it.
        {"long blind", 1, 20.0, 's', {42.1, 77.9, -2.0, 0.0, 32.1, 79.9}},
        // A double hung window's two sashes stand one behind the other: the
        // blind keeps clear of both.
        {"blind behind two sashes", 1, 10.0, 's', {42.1, 77.9, -3.5, -1.5, 69.9, 79.9}, 7},
        // 18 + 4 casing, its top under the casing, 12 in high.
        {"sill", 4, 10.0, 'u', {38.0, 82.0, 3.0, 5.0, 16.0, 28.0}},
        // 12 + 36 wide standing on the head casing.
        {"capital", 3, 10.0, 't', {36.0, 84.0, 3.0, 5.0, 84.0, 96.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccessoryWall f;
        f.window.setWindowType(c.type);
        f.give(c.slot, c.height);
        auto model = f.model();
        const int32_t added = f.window.addAccessorySymbols(*model, 3, 0);
        EXPECT_EQ(added, int32_t(model->getFaces().size()));
        expectExtent(facesOfCode(*model, c.code), c.box);
        for (const auto& face : model->getFaces()) {
            EXPECT_EQ(int32_t(face->mKind), c.code);
            EXPECT_EQ(face->mPartIndex, 3);
            EXPECT_EQ(face->mObjectNumber, f.wall->getPlanIndex());
        }
    }
}

// Without a symbol, or with one whose slot is set to none, a window adds
// nothing; the inside and outside ones come only when asked for.
TEST(WindowAccessories3D, OnlyShownSymbolsOfTheAskedSidesAreBuilt)
{
    UnitSystemGuard units(false);
    {
        AccessoryWall f;
        auto model = f.model();
        EXPECT_EQ(f.window.addAccessorySymbols(*model, 0, 0), 0);
        f.give(1, 10.0, 0);
        EXPECT_EQ(f.window.addAccessorySymbols(*model, 0, 0), 0);
        EXPECT_TRUE(model->getFaces().empty());
    }
    struct Case {
        int16_t which;
        bool blind;
        bool sill;
    };
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(c.which);
        AccessoryWall f;
        f.give(1);
        f.give(4);
        auto model = f.model();
        f.window.addAccessorySymbols(*model, 0, c.which);
        EXPECT_EQ(facesOfCode(*model, 's').count > 0, c.blind);
        EXPECT_EQ(facesOfCode(*model, 'u').count > 0, c.sill);
    }
}

// The faces of one opening: the facing side's build brings the outside
// symbols, the inside ones come with the flag that asks for them; the
// floor's own build of the window brings both.
TEST(WindowAccessories3D, TheEntryAndTheFloorsBuildAddTheSymbols)
{
    UnitSystemGuard units(false);
    struct Case {
        int16_t side;
        uint32_t flags;
        bool blind;
        bool sill;
    };
    for (const Case& c : {Case{0, 0, false, true}, Case{1, 2, true, false}, Case{1, 0, false, false},
                          Case{2, 0, false, false}, Case{2, 2, true, false}}) {
        SCOPED_TRACE(std::to_string(c.side) + " " + std::to_string(c.flags));
        AccessoryWall f;
        f.give(1);
        f.give(4);
        auto model = f.model();
        model->addOpeningFaces(f.window, c.side, c.flags);
        EXPECT_GT(facesOfCode(*model, 'n').count, 0) << "the glass is built";
        EXPECT_EQ(facesOfCode(*model, 's').count > 0, c.blind);
        EXPECT_EQ(facesOfCode(*model, 'u').count > 0, c.sill);
    }
    AccessoryWall f;
    f.give(1);
    f.give(4);
    auto model = f.model();
    f.window.buildKindFaces(*model);
    EXPECT_GT(facesOfCode(*model, 's').count, 0);
    EXPECT_GT(facesOfCode(*model, 'u').count, 0);
    auto plain = f.model();
    f.window.build3DFaces(plain.get(), f.window.getIndexInWall());
    EXPECT_EQ(facesOfCode(*plain, 's').count, 0);
}
