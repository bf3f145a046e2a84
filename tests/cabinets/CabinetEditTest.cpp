// How a cabinet answers edits: width and depth within limits, dragged
// edges, angled fronts, mirroring.
#include <gtest/gtest.h>

#include <memory>

#include "cabinets/CabinetFloor.h"
#include "cabinets/CabinetWallFloor.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "wall/Wall.h"
#include "foundation/Units.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr double kEditClose = 1e-9;

// A base cabinet of the floor facing +y with its back middle at the origin.
std::unique_ptr<cabinet> editFloorBase(CabinetFloor& doc, double widthInches, double depthInches = 24)
{
    auto box = std::make_unique<cabinet>(cabinet::kBase, doc.info);
    box->setPlan(doc.floor);
    box->setWidth(static_cast<int32_t>(widthInches * 16));
    box->setDepthLine(pvector(Location2(0, 0), Vector2(0, 1, depthInches)));
    return box;
}

} // namespace

TEST(CabinetEdit, AnAutomaticDoorTurnsDoubleAbove24InchesOfFrontAndSingleAgainAtIt)
{
    CabinetFloor doc;
    auto box = editFloorBase(doc, 24);
    box->setCabFace(3, nullptr);
    ASSERT_TRUE(box->appendFaceItem(8, 400, 3));
    ASSERT_TRUE(box->appendFaceItem(9, 400, 3));
    box->resizeWidth(385);
    EXPECT_EQ(box->getFaceItemKind(0, 3), 10);
    EXPECT_EQ(box->getFaceItemKind(1, 3), 11);
    box->resizeWidth(384);
    EXPECT_EQ(box->getFaceItemKind(0, 3), 8);
    EXPECT_EQ(box->getFaceItemKind(1, 3), 9);
    // A front split in halves counts half the width.
    box->setCabinetFlags(box->getCabinetFlags() | 0x40000);
    box->resizeWidth(40 * 16);
    EXPECT_EQ(box->getFaceItemKind(0, 3), 8);
    box->resizeWidth(49 * 16);
    EXPECT_EQ(box->getFaceItemKind(0, 3), 10);
}

TEST(CabinetEdit, DraggingASideStopsAtTheMinimumWidthAndKeepsTheOppositeSide)
{
    CabinetFloor doc;
    auto box = editFloorBase(doc, 30);
    const pvector left = box->getSide(1);
    box->offsetEdge(0, -40.0);
    // The plan's minimum of 9 inches.
    EXPECT_EQ(box->getWidth(), 9 * 16);
    EXPECT_NEAR(box->getSide(1).getStart().x, left.getStart().x, kEditClose);
    EXPECT_NEAR(box->getSide(1).getStart().y, left.getStart().y, kEditClose);
    // Already narrower than the minimum: it stays as it is.
    auto narrow = editFloorBase(doc, 6);
    narrow->offsetEdge(1, -3.0);
    EXPECT_EQ(narrow->getWidth(), 6 * 16);
    // Widening by 2 inches on the left moves the middle 1 inch that way.
    auto wide = editFloorBase(doc, 30);
    const Location2 right = wide->getSide(0).getStart();
    wide->offsetEdge(1, 2.0);
    EXPECT_EQ(wide->getWidth(), 32 * 16);
    EXPECT_NEAR(wide->getSide(0).getStart().x, right.x, kEditClose);
}

TEST(CabinetEdit, DraggingTheBackMovesTheBackAndKeepsTheFront)
{
    CabinetFloor doc;
    auto box = editFloorBase(doc, 30);
    const Location2 front = box->getSide(3).getStart();
    box->offsetEdge(2, 2.0);
    EXPECT_NEAR(box->getDepthLine().getLength(), 26.0, kEditClose);
    EXPECT_NEAR(box->getDepthLine().getStart().y, -2.0, kEditClose);
    EXPECT_NEAR(box->getSide(3).getStart().y, front.y, kEditClose);
    // The front edge keeps the back.
    box->offsetEdge(3, -4.0);
    EXPECT_NEAR(box->getDepthLine().getLength(), 22.0, kEditClose);
    EXPECT_NEAR(box->getDepthLine().getStart().y, -2.0, kEditClose);
}

TEST(CabinetEdit, AnEndCabinetCannotBeDraggedWiderThanItsDepth)
{
    CabinetFloor doc;
    auto box = editFloorBase(doc, 12, 24);
    box->setShapeClass(1);
    box->offsetEdge(0, 30.0);
    EXPECT_EQ(box->getWidth(), 24 * 16);
}

TEST(CabinetEdit, AnAngledFrontKeepsTheStepBetweenItsSideDepths)
{
    struct Case {
        double depth;
        int16_t right;
        int16_t left;
        double stored;
    };
    for (const Case c : {Case{18, 18 * 16, 6 * 16, 18}, Case{10, 12 * 16, 0, 12}}) {
        CabinetFloor doc;
        auto box = editFloorBase(doc, 30);
        box->setShapeClass(4);
        box->setShapeParam(24 * 16, 0);
        box->setShapeParam(12 * 16, 1);
        box->resizeDepth(c.depth);
        EXPECT_EQ(box->getShapeParam(0), c.right) << c.depth;
        EXPECT_EQ(box->getShapeParam(1), c.left) << c.depth;
        EXPECT_NEAR(box->getDepthLine().getLength(), c.stored, kEditClose) << c.depth;
    }
    // The left side the longer one: it takes the depth.
    CabinetFloor doc;
    auto box = editFloorBase(doc, 30);
    box->setShapeClass(4);
    box->setShapeParam(10 * 16, 0);
    box->setShapeParam(20 * 16, 1);
    box->resizeDepth(16);
    EXPECT_EQ(box->getShapeParam(1), 16 * 16);
    EXPECT_EQ(box->getShapeParam(0), 6 * 16);
}

TEST(CabinetEdit, MirroringARightEndCabinetMakesItALeftOneAndTwiceRestoresIt)
{
    CabinetFloor doc;
    auto box = editFloorBase(doc, 24);
    box->setDepthLine(pvector(Location2(10, 5), Vector2(0, 1, 24)));
    box->setShapeClass(1);
    const pvector axis(Location2(0, 0), Location2(0, 10));
    box->mirror(axis);
    EXPECT_EQ(box->getShapeClass(), 9);
    EXPECT_NEAR(box->getDepthLine().getStart().x, -10.0, kEditClose);
    EXPECT_NEAR(box->getDepthLine().getStart().y, 5.0, kEditClose);
    box->mirror(axis);
    EXPECT_EQ(box->getShapeClass(), 1);
    EXPECT_NEAR(box->getDepthLine().getStart().x, 10.0, kEditClose);
    EXPECT_NEAR(box->getFrontDirection().dy, 1.0, kEditClose);
    // Across a slanted line the direction is reflected too.
    box->mirror(pvector(Location2(0, 0), Location2(10, 10)));
    EXPECT_NEAR(box->getFrontDirection().dx, 1.0, kEditClose);
    EXPECT_NEAR(box->getDepthLine().getStart().x, 5.0, kEditClose);
    EXPECT_NEAR(box->getDepthLine().getStart().y, 10.0, kEditClose);
}

TEST(CabinetEdit, ScalingPastTheIntegerRangeChangesNothing)
{
    CabinetFloor doc;
    auto box = editFloorBase(doc, 24);
    box->scale(Location2(0, 0), 2.0, 0.0);
    EXPECT_EQ(box->getWidth(), 48 * 16);
    EXPECT_NEAR(box->getDepthLine().getLength(), 48.0, kEditClose);
    box->scale(Location2(0, 0), 1000.0, 0.0);
    EXPECT_EQ(box->getWidth(), 48 * 16);
    EXPECT_NEAR(box->getDepthLine().getLength(), 48.0, kEditClose);
}

// Replacing same objects finds the cabinets built and listed alike: where a
// cabinet stands and what stands against it do not count; its size, shape,
// settings, materials, styles, symbols, faces and layer do.
TEST(CabinetEdit, CabinetsAreTheSameWhenTheyWouldBeBuiltAndListedAlike)
{
    CabinetFloor doc;
    const auto fresh = [&doc] {
        std::unique_ptr<cabinet> box = editFloorBase(doc, 30);
        box->setTopHeight(36 * 16);
        return box;
    };
    std::unique_ptr<cabinet> model = fresh();
    EXPECT_TRUE(model->isSameAs(model.get()));
    EXPECT_FALSE(model->isSameAs(nullptr));
    struct Change {
        const char* what;
        void (*apply)(cabinet&);
        bool same;
    };
    const Change changes[] = {
        {"nothing", [](cabinet&) {}, true},
        {"moved and turned",
         [](cabinet& c) { c.setDepthLine(pvector(Location2(90, 40), Vector2(1, 0, 24))); }, true},
        {"raised with its height kept",
         [](cabinet& c) {
             c.setBottomHeight(4 * 16);
             c.setTopHeight(40 * 16);
         },
         true},
        {"a depth within the rounding", [](cabinet& c) { c.setDepthLine(pvector({0, 0}, Vector2(0, 1, 24.01))); },
         true},
        {"wider", [](cabinet& c) { c.setWidth(31 * 16); }, false},
        {"deeper", [](cabinet& c) { c.setDepthLine(pvector({0, 0}, Vector2(0, 1, 25))); }, false},
        {"taller", [](cabinet& c) { c.setTopHeight(37 * 16); }, false},
        {"a wall cabinet", [](cabinet& c) { c.setKind(cabinet::kWall); }, false},
        {"another cabinet material", [](cabinet& c) { c.setMaterialNumber(1, 5); }, false},
        {"framed doors", [](cabinet& c) { c.setDoorStyle(1); }, false},
        {"another handle", [](cabinet& c) { c.setPullKind(0, 2); }, false},
        {"a toe kick of its own", [](cabinet& c) { c.setToeKickHeight(3 * 16); }, false},
        {"a corner", [](cabinet& c) { c.setCorner(true); }, false},
        {"glass doors", [](cabinet& c) { c.setCabinetFlags(c.getCabinetFlags() | 0x40); }, false},
        {"another layer", [](cabinet& c) { c.setLayer(LayerID(-21)); }, false},
        {"a fixture", [](cabinet& c) { c.setFixtureSymbol(new baseSymbol(nullptr)); }, false},
        {"a counted value", [](cabinet& c) { c.setAuxValue(7); }, false},
        {"a right side finish",
         [](cabinet& c) {
             c.setFaceType(0, 4);
         },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        std::unique_ptr<cabinet> other = fresh();
        change.apply(*other);
        EXPECT_EQ(model->isSameAs(other.get()), change.same);
        EXPECT_EQ(other->isSameAs(model.get()), change.same);
    }
    // A front symbol counts only on the side of the cabinet that has one.
    std::unique_ptr<cabinet> withDoor = fresh();
    withDoor->setDoorSymbol(new baseSymbol(nullptr));
    EXPECT_TRUE(model->isSameAs(withDoor.get()));
    EXPECT_FALSE(withDoor->isSameAs(model.get()));
    std::unique_ptr<cabinet> otherDoor = fresh();
    auto* wide = new baseSymbol(nullptr);
    wide->setDimension(0, 18.0);
    otherDoor->setDoorSymbol(wide);
    EXPECT_FALSE(withDoor->isSameAs(otherDoor.get()));
}

// A 42-inch cabinet whose front a cabinet round the corner covers for its
// depth and a stile (24 + 1.5 inches) shows 16 inches of front: its
// automatic door stays single, where a free-standing 42-inch cabinet's turns
// double. A 60-inch blind cabinet shows 34 inches and turns double.
TEST(CabinetEdit, ABlindCornerCountsOnlyTheFrontItsPartnerLeavesOpen)
{
    struct Case {
        double width;
        bool blind;
        int16_t kind;
    };
    for (const Case c : {Case{42, true, 8}, Case{42, false, 10}, Case{60, true, 10}}) {
        CabinetWallFloor f;
        cabinet* box = nullptr;
        if (c.blind) {
            box = f.blindCorner(c.width).first;
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->getFrCorner(0), nullptr) << c.width;
        } else {
            box = f.place(cabinet::kBase, Location2(0, 60), c.width);
            ASSERT_NE(box, nullptr);
        }
        box->setCabFace(3, nullptr);
        ASSERT_TRUE(box->appendFaceItem(8, 400, 3));
        box->resizeWidth(inSixteenths(c.width));
        EXPECT_EQ(box->getFaceItemKind(0, 3), c.kind) << c.width << (c.blind ? " blind" : " free");
    }
}

// A copy made for copying of a cabinet in a blind corner stands where the
// cabinet stands: against the same walls, joined to the same partner, its
// outline built. Releasing the copy's contacts, and the
// copy going, leave the cabinet's and its partner's.
TEST(CabinetEdit, ACopyForCopyingStandsAgainstWhatTheCabinetStandsAgainst)
{
    CabinetWallFloor f;
    const auto [corner, partner] = f.blindCorner(42);
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(partner, nullptr);
    Wall* back = corner->getAgainstWall(2);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(corner->getFrCorner(0), partner);
    {
        const std::unique_ptr<cabinet> made = corner->makeCopyClone();
        cabinet* copy = made.get();
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->isCopy());
        EXPECT_EQ(copy->getCopyState(), 2);
        EXPECT_FALSE(corner->isCopy());
        for (int16_t side = 0; side < cabinet::ALLSIDES; ++side) {
            EXPECT_EQ(copy->getNearWall(side), corner->getNearWall(side)) << side;
            EXPECT_EQ(copy->getAgainstCabinet(side), corner->getAgainstCabinet(side)) << side;
        }
        EXPECT_EQ(copy->getFrCorner(0), partner);
        ASSERT_NE(copy->getOutline(), nullptr);
        for (int16_t side = 0; side < 2; ++side) {
            for (const cabinet* standing : back->getSideCabinets(side)) {
                EXPECT_NE(standing, copy) << "the wall does not list the copy";
            }
        }
        copy->detachFrom(copy);
        EXPECT_EQ(copy->getNearWall(2), nullptr);
        EXPECT_EQ(copy->getFrCorner(0), nullptr);
    }
    EXPECT_EQ(corner->getAgainstWall(2), back);
    EXPECT_EQ(corner->getFrCorner(0), partner);
    EXPECT_EQ(partner->getFrCorner(1), corner);
    bool listed = false;
    for (int16_t side = 0; side < 2; ++side) {
        for (const cabinet* standing : back->getSideCabinets(side)) {
            listed = listed || standing == corner;
        }
    }
    EXPECT_TRUE(listed);
}
