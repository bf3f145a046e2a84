// Where a window's symbols stand on the faces of its wall: the curtains
// from the treatment positions round the inside casing, the blinds within
// the frame, the surround round the outside casing with the capital on its
// head and the sill under it; positions the window leaves to the default
// window are the default window's, or the usual ones where it has none.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/nwindow.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// A 36 in window from 32 to 80 in over its floor, in a wall of a plan whose
// default window is made as a new plan's is.
struct TreatmentPlan {
    TreatmentPlan()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.getGenInfo()->ensureDefaultObjects();
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        floor = document.getFloorPlan(1);
        wall = new Wall();
        wall->initFromLine(pvector(Location2(0, 0), Location2(240, 0)), {}, {}, 8.0, floor, 8);
        wall->initForPlan(floor, floor);
        floor->getWalls().setAt(floor->getWalls().getFirstFree(), wall);
        window = new nwindow(&document);
        window->setPositionAlong(120.0);
        window->setWidth(36.0);
        window->setTopHeight(80 * 16);
        window->setBottomHeight(32 * 16);
        wall->addOpening(window, 0, false);
        // Casings of 3 in inside and 4 in outside, no reveals; frame
        // widths of 1 in at the sides, 2 in at the bottom, 1.5 in on top.
        for (const auto& [n, size] : std::vector<std::pair<int, int16_t>>{{0, 48}, {1, 64}, {4, 0}, {5, 0}}) {
            window->setTrimSize(n, size);
        }
        window->setFrameSize(4, 32);
        window->setFrameSize(5, 16);
        window->setFrameSize(6, 24);
        window->setSillProjectionOf(1, 16 * 3);
    }
    nwindow* defaults() const { return dynamic_cast<nwindow*>(document.getGenInfo()->getDefaultObject(3)); }
    void giveSymbol(int slot, double height = 10.0)
    {
        auto symbol = std::make_unique<baseSymbol>(&document);
        symbol->setDimension(0, 20.0);
        symbol->setDimension(1, 2.0);
        symbol->setDimension(2, height);
        window->setWindowSymbol(slot, std::move(symbol));
        window->setSymbolStateOf(slot, 1);
    }
    std::optional<nwindow::TreatmentBox> box(int slot, bool exterior, bool presentOnly = true) const
    {
        for (const nwindow::TreatmentBox& each : window->getTreatmentBoxes(exterior, presentOnly)) {
            if (each.slot == slot) {
                return each;
            }
        }
        return std::nullopt;
    }

    Document document;
    plan* floor = nullptr;
    Wall* wall = nullptr;
    nwindow* window = nullptr;
};

void expectBox(const std::optional<nwindow::TreatmentBox>& box, double halfWidth, double bottom, double top)
{
    ASSERT_TRUE(box.has_value());
    EXPECT_NEAR(box->left, -halfWidth, 1e-6);
    EXPECT_NEAR(box->right, halfWidth, 1e-6);
    EXPECT_NEAR(box->bottom, bottom, 1e-6);
    EXPECT_NEAR(box->top, top, 1e-6);
}

} // namespace

// A new plan's default window leaves every position to the usual ones; the
// window's own positions and then the default window's take their place.
TEST(WindowTreatmentBoxes, PositionsComeFromTheWindowThenTheDefaultWindowThenTheUsualOnes)
{
    TreatmentPlan scene;
    ASSERT_NE(scene.defaults(), nullptr);
    const std::vector<int16_t> usual = {16, 16, 16, 12 * 16, 12 * 16, 36 * 16 + 12 * 16, 0, 0};
    for (int n = 0; n < nwindow::kPositionCount; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(scene.window->getTreatmentPosition(n), opening::kSizeFromDefault);
        EXPECT_EQ(scene.window->getResolvedTreatmentPosition(n), usual[size_t(n)]);
    }
    scene.defaults()->setTreatmentPosition(1, 40);
    scene.defaults()->setTreatmentPosition(3, 100);
    scene.window->setTreatmentPosition(3, 64);
    EXPECT_EQ(scene.window->getResolvedTreatmentPosition(1), 40);
    EXPECT_EQ(scene.window->getResolvedTreatmentPosition(3), 64);
    EXPECT_EQ(scene.defaults()->getResolvedTreatmentPosition(3), 100);
}

// Every slot of a face has its box; the two faces never share a slot.
TEST(WindowTreatmentBoxes, EachFaceHasTheBoxesOfItsOwnSymbols)
{
    TreatmentPlan scene;
    std::vector<int> inside;
    for (const auto& box : scene.window->getTreatmentBoxes(false, false)) {
        inside.push_back(box.slot);
    }
    std::vector<int> outside;
    for (const auto& box : scene.window->getTreatmentBoxes(true, false)) {
        outside.push_back(box.slot);
    }
    EXPECT_EQ(inside, (std::vector<int>{0, 1}));
    EXPECT_EQ(outside, (std::vector<int>{2, 3, 4}));
    // Without symbols nothing shows; a symbol shows in its slot alone, and
    // not while its state is none.
    EXPECT_TRUE(scene.window->getTreatmentBoxes(false, true).empty());
    scene.giveSymbol(0);
    ASSERT_EQ(scene.window->getTreatmentBoxes(false, true).size(), 1u);
    EXPECT_TRUE(scene.window->getTreatmentBoxes(true, true).empty());
    scene.window->setSymbolStateOf(0, 0);
    EXPECT_TRUE(scene.window->getTreatmentBoxes(false, true).empty());
}

// The sizes of each box, by the rules of its slot.
TEST(WindowTreatmentBoxes, EachSymbolIsFittedToTheWindowByItsSlotsRule)
{
    TreatmentPlan scene;
    for (int slot = 0; slot < nwindow::kSymbolCount; ++slot) {
        scene.giveSymbol(slot);
    }
    scene.window->setTreatmentPosition(0, 2 * 16);
    scene.window->setTreatmentPosition(1, 6 * 16);
    scene.window->setTreatmentPosition(2, 4 * 16);
    // Curtains: 2 in beyond the 3 in casing on either side, from 6 in over
    // the floor to 4 in above the casing over the 80 in head.
    expectBox(scene.box(0, false), 18.0 + 3.0 + 2.0, 6.0, 80.0 + 4.0 + 3.0);
    // A lintel inside in place of the casing sets the curtains' top from
    // the lintel's width.
    scene.window->setTrimSize(2, 5 * 16);
    scene.window->setStateFlags(0x80000, true);
    expectBox(scene.box(0, false), 23.0, 6.0, 80.0 + 4.0 + 5.0);
    // A blind of 10 in is less than a third of the 44.3 in within the
    // frame: it hangs from the top of the frame at its own height.
    expectBox(scene.box(1, false), 18.0 - 1.0 - 0.1, 80.0 - 1.5 - 0.1 - 10.0, 80.0 - 1.5 - 0.1);
    // One of 20 in is stretched down to the bottom of the frame.
    scene.giveSymbol(1, 20.0);
    expectBox(scene.box(1, false), 16.9, 32.0 + 2.0 + 0.1, 78.4);
    // Outside: the surround round the 4 in casing; the capital on its head,
    // as wide as the window and 12 in more, 12 in high; the sill under it,
    // as wide as the surround and twice the projection beyond one inch.
    expectBox(scene.box(2, true), 22.0, 28.0, 84.0);
    expectBox(scene.box(3, true), 24.0, 84.0, 96.0);
    expectBox(scene.box(4, true), 22.0 + 2.0, 28.0 - 12.0, 28.0);
    // Without an outside casing they hug the opening itself.
    scene.window->setStateFlags(opening::kExteriorCasingSuppressed, true);
    expectBox(scene.box(2, true), 18.0, 32.0, 80.0);
    expectBox(scene.box(3, true), 24.0, 80.0, 92.0);
    expectBox(scene.box(4, true), 20.0, 20.0, 32.0);
}
