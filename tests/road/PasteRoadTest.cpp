// A line drawn in a new plan, selected, copied with Edit > Copy and pasted
// with Edit > Paste > Paste and a click: the screen shows the copy where the
// click was, and Edit > Undo takes the copy away again and leaves the line.
// A placed fixture of a plan opened from a file, copied and pasted the same
// way, is drawn from its plan block as the original is, and the plan saved
// then holds both with their block and mesh. A fixture and a base cabinet
// pasted alone far from their originals stand at the click; a base cabinet
// pasted near a wall stands against it. A block instance copied in one plan
// and pasted into a second open plan that keeps another block at its number
// is drawn from its own block there, and is saved with it.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "wall/Wall.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "road/PlanSteps.h"
#include "road/RoadPixels.h"
#include "road/RoadSession.h"
#include "road/SavedPlans.h"
#include "road/ScreenChecks.h"
#include "road/WallPlans.h"
#include "symbols/SymbolBlockFixture.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

using road::differingPixels;

TEST(PasteRoad, ACopiedLineIsPastedAtTheClickAndUndoTakesTheCopyAway)
{
    road::RoadSession session("road-paste");
    ASSERT_TRUE(session.ready()) << session.failure();
    ASSERT_TRUE(session.startAndActivate().has_value()) << "the main frame did not show";
    // File > New Plan, then CAD > Text > Text Line with Arrow.
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    const auto empty = session.screenshot();
    ASSERT_TRUE(empty.has_value());
    const road::Box canvas = road::planCanvas(*empty);
    const int cx = empty->width / 2;
    const int cy = empty->height / 2;
    session.chooseMenu({"alt+c", "t", "a"});
    // The line, in the upper half of the plan.
    session.drag(cx - 160, cy - 120, cx + 20, cy - 120);
    session.settle();

    // Select Objects ("&Select Objects" shares its letter with "&Snap
    // Settings": the letter picks the first and Return chooses it), then a
    // click on the line.
    session.chooseMenu({"alt+e", "s", "Return"});
    session.click(cx - 70, cy - 120);
    session.settle();
    // Edit > Copy.
    session.chooseMenu({"alt+e", "c"});
    session.settle();
    // A click on empty space ends the selection: the plan shows the line alone.
    session.waitPastDoubleClick();
    session.click(canvas.left + 30, canvas.bottom - 30);
    session.settle();
    const auto copied = session.screenshot();
    ASSERT_TRUE(copied.has_value());
    EXPECT_TRUE(copied->savePng(session.folder() / "copied.png"));
    const road::Box lower{canvas.left, cy + 40, canvas.right, canvas.bottom - 60};
    ASSERT_GT(differingPixels(*empty, *copied, canvas), 50) << "no line was drawn";
    ASSERT_EQ(differingPixels(*empty, *copied, lower), 0) << "something lies where the copy goes";

    // Edit > Paste > Paste ("Copy Region As &Picture" comes first with the
    // letter of the Paste menu), then the click that puts the copy down.
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.click(cx - 70, cy + 160);
    session.settle();
    // A click on empty space ends the pasted line's selection.
    session.waitPastDoubleClick();
    session.click(canvas.left + 30, canvas.top + 30);
    session.settle();
    const auto pasted = session.screenshot();
    ASSERT_TRUE(pasted.has_value());
    EXPECT_TRUE(pasted->savePng(session.folder() / "pasted.png"));
    const road::Box around{cx - 200, cy + 120, cx + 60, cy + 200};
    EXPECT_GT(differingPixels(*empty, *pasted, around), 50) << "no copy shows where the click was";
    const road::Box upper{canvas.left, canvas.top, canvas.right, cy - 60};
    EXPECT_GT(differingPixels(*empty, *pasted, upper), 50) << "the line is gone";

    // Edit > Undo: the copy goes, the line stays.
    session.chooseMenu({"alt+e", "u"});
    const auto undone = session.screenshot();
    ASSERT_TRUE(undone.has_value());
    EXPECT_TRUE(undone->savePng(session.folder() / "undone.png"));
    EXPECT_EQ(differingPixels(*empty, *undone, lower), 0) << "the copy is still shown";
    EXPECT_GT(differingPixels(*empty, *undone, upper), 50) << "Undo took the line";
}

namespace {

// A plan of one floor holding the room of four 6-inch walls round 240 by
// 160 inches of centre lines, to be written under the path (its folder
// made).
std::unique_ptr<Document> newRoomPlan(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    auto document = std::make_unique<Document>();
    document->setGenInfo(std::make_unique<genPlanInfo>(document.get()));
    document->setFloorPlan(1, std::make_unique<plan>(document.get()));
    road::addFourJoinedWalls(*document, 6.0);
    return document;
}

// The room of four 6-inch walls round 240 by 160 inches of centre lines,
// and a fixture 36 wide and 24 deep standing at (60, 80) whose plan block
// is a cross from corner to corner of its box (its fallback outline, a
// rhombus through the sides' middles, leaves the middle empty) and whose
// mesh is one triangle; with a base cabinet 36 wide and 24 deep beside it
// when asked, its back's middle at (60, 125), facing the fixture; whether
// the plan was written.
bool writeFixturePlan(const fs::path& path, bool withBaseCabinet = false)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    auto document = newRoomPlan(path);
    genPlanInfo& info = *document->getGenInfo();
    auto* block = new cadBlock(document.get());
    block->setAxis(pvector(Location2(0.0, -24.0), Vector2(0.0, 1.0, 24.0)));
    block->setWidth(36.0);
    // The block's drawing stands one depth forward of its axis: the lines
    // run from 0 to the depth to cross the fixture's own box.
    block->addContentObject(new Line(pvector(Location2(-18.0, 0.0), Location2(18.0, 24.0))));
    block->addContentObject(new Line(pvector(Location2(18.0, 0.0), Location2(-18.0, 24.0))));
    block->registerContents();
    if (!info.addCadBlock(block, false)) {
        return false;
    }
    const int32_t meshId = info.addSymbolDxf(symbol_test::oneTriangleMesh());
    {
        baseSymbol crate(document.get());
        crate.setDimension(0, 36);
        crate.setDimension(1, 24);
        crate.setDimension(2, 30);
        crate.setSymbolKind(0);
        crate.setName("Crate");
        crate.setStoreIndices(block->getPictureIndex(), meshId);
        plan* floor = document->getFloorPlan(1);
        SymbolObject* placed = SymbolObject::createAt(nullptr, floor, Location2(60, 80), crate);
        if (placed == nullptr) {
            return false;
        }
        placed->initForPlan(floor, floor);
    }
    if (withBaseCabinet) {
        plan* floor = document->getFloorPlan(1);
        const Location2 back(60, 125);
        auto* base = new cabinet(back, 36 * 16, 24 * 16, 36 * 16, 0, floor);
        base->setKind(cabinet::kBase);
        base->setDepthLine(pvector(back, Vector2(0.0, -1.0, 24.0)));
        base->setSequenceNumber(floor->addCabinet(base));
    }
    return document->saveToFile(path.string(), true) == 0;
}

// The room of a plan written by writeFixturePlan as the screen shows it: the
// walls' outside, 246 by 166 inches, gives the plan's scale.
struct FixtureRoom {
    road::Box canvas;
    road::Rect walls;
    double perInch = 0.0;

    road::Point screenOf(double x, double y) const
    {
        return road::Point{walls.left + (x + 3.0) * perInch, walls.bottom - (y + 3.0) * perInch};
    }
    // A point outside the room, where a click ends a selection.
    road::Point outside() const { return road::Point{canvas.left + 30.0, canvas.bottom - 30.0}; }
    road::Box inside() const { return road::Box{walls.left + 8, walls.top + 8, walls.right - 8, walls.bottom - 8}; }
};

std::optional<FixtureRoom> fixtureRoomOn(const road::Screenshot& opened)
{
    FixtureRoom room;
    room.canvas = road::planCanvas(opened);
    const auto walls = road::inkBox(
        opened, {room.canvas.left, room.canvas.top, room.canvas.right, room.canvas.bottom}, 0x000000);
    if (!walls.has_value()) {
        return std::nullopt;
    }
    room.walls = *walls;
    room.perInch = (walls->right - walls->left) / 246.0;
    if (room.perInch <= 0.5) {
        return std::nullopt;
    }
    return room;
}

// A click outside the room ends the selection; answers the screen then.
std::optional<road::Screenshot> endSelection(road::RoadSession& session, const FixtureRoom& room)
{
    const road::Point outside = room.outside();
    session.waitPastDoubleClick();
    session.click(int(outside.x), int(outside.y));
    session.settle();
    session.moveOffWindow();
    session.settle();
    return session.screenshot();
}

// A click on the object selects it, Edit > Copy, and a click outside the
// room ends the selection; answers the screen then.
std::optional<road::Screenshot> copyObjectAt(road::RoadSession& session, const FixtureRoom& room,
                                             road::Point object)
{
    session.click(int(object.x), int(object.y));
    session.settle();
    session.chooseMenu({"alt+e", "c"});
    session.settle();
    return endSelection(session, room);
}

// Edit > Paste > Paste and a click at the point, then a click outside the
// room that ends the copy's selection; answers the screen then.
std::optional<road::Screenshot> pasteAt(road::RoadSession& session, const FixtureRoom& room, road::Point target)
{
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.click(int(target.x), int(target.y));
    session.settle();
    return endSelection(session, room);
}

} // namespace

TEST(PasteRoad, APastedFixtureIsDrawnFromItsBlockAndSavedWithItsBlockAndMesh)
{
    road::RoadSession session("road-paste-fixture");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path original = session.folder() / "plans" / "fixture.plan";
    ASSERT_TRUE(writeFixturePlan(original));
    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, original, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / "paste-fixture-opened.png"));
    const auto room = fixtureRoomOn(*opened);
    ASSERT_TRUE(room.has_value()) << "no walls drawn";
    const double perInch = room->perInch;
    // The original, found inside the room near where it stands, shows its
    // cross: lines through the middle of its box.
    const road::Point nearFixture = room->screenOf(20, 120);
    const road::Point farFixture = room->screenOf(100, 30);
    const auto drawn = road::inkBox(
        *opened, {int(nearFixture.x), int(nearFixture.y), int(farFixture.x), int(farFixture.y)}, 0x000000);
    ASSERT_TRUE(drawn.has_value()) << "the fixture is not drawn";
    EXPECT_NEAR(drawn->right - drawn->left, 36.0 * perInch, 8.0) << "the fixture is not drawn at its size";
    const road::Point fixture{(drawn->left + drawn->right) / 2.0, (drawn->top + drawn->bottom) / 2.0};
    ASSERT_GT(road::pixelsNear(*opened, fixture, 3.0, 0x000000), 0) << "the fixture is not drawn from its block";

    // A click inside the fixture selects it; Edit > Copy; a click outside
    // the room ends the selection.
    const auto copied = copyObjectAt(session, *room, road::Point{fixture.x + 5, fixture.y + 3});
    ASSERT_TRUE(copied.has_value());

    // Edit > Paste > Paste and a click in the room's right half.
    const auto pasted = pasteAt(session, *room, room->screenOf(170, 80));
    ASSERT_TRUE(pasted.has_value());
    EXPECT_TRUE(pasted->savePng(road::artifactFolder() / "paste-fixture-pasted.png"));
    // What changed inside the room is the copy (where it stands the
    // cabinet placing decides: it may be moved clear of the original).
    const road::Box copy = road::changedBox(*copied, *pasted, room->inside());
    ASSERT_FALSE(copy.empty()) << "no copy drawn";
    const road::Point middle{(copy.left + copy.right) / 2.0, (copy.top + copy.bottom) / 2.0};
    // (A copy standing against the original shares its edge, unchanged.)
    EXPECT_NEAR(copy.right - copy.left, drawn->right - drawn->left, 6.0) << "the copy is not the fixture's size";
    EXPECT_NEAR(copy.bottom - copy.top, drawn->bottom - drawn->top, 3.0) << "the copy is not the fixture's size";
    EXPECT_GT(road::pixelsNear(*pasted, middle, 3.0, 0x000000), 0)
        << "the copy is not drawn from the fixture's block (its middle is empty)";

    const fs::path saved = session.folder() / "plans" / "pasted.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    int fixtures = 0;
    int withBlockAndMesh = 0;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        for (int32_t i = 0; i < floor.getCabinets().size(); ++i) {
            const auto* each = dynamic_cast<const SymbolObject*>(floor.getCabinets().getAt(i));
            if (each == nullptr || each->getLinkedSymbol() == nullptr) {
                continue;
            }
            ++fixtures;
            const baseSymbol& symbol = *each->getLinkedSymbol();
            withBlockAndMesh += symbol.getPlanBlock() != nullptr && symbol.getMesh(false) != nullptr ? 1 : 0;
        }
    });
    ASSERT_EQ(why, "");
    EXPECT_EQ(fixtures, 2);
    EXPECT_EQ(withBlockAndMesh, 2);
    EXPECT_TRUE(session.programRunning());
}

// A fixture and a base cabinet, each copied and pasted alone by a click far
// from its original in the room, stand where the click was: on the screen
// and in the plan saved and read back; the originals stay where they stood.
// The base cabinet pasted again by a click 6 inches from the room's top
// wall stands with its back against that wall.
TEST(PasteRoad, AFixtureOrCabinetPastedAloneStandsAtTheClickOrAgainstTheWallNearIt)
{
    road::RoadSession session("road-paste-alone");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path original = session.folder() / "plans" / "fixture-and-base.plan";
    ASSERT_TRUE(writeFixturePlan(original, true));
    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, original, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    const auto room = fixtureRoomOn(*opened);
    ASSERT_TRUE(room.has_value()) << "no walls drawn";
    const auto screenOf = [&](double x, double y) { return room->screenOf(x, y); };
    // Copies the object and pastes it at the point; answers the box of what
    // the paste changed on the screen.
    const auto copyAndPaste = [&](road::Point object, road::Point target, const char* name) {
        const auto before = copyObjectAt(session, *room, object);
        const auto after = pasteAt(session, *room, target);
        if (!before.has_value() || !after.has_value()) {
            return road::Box{};
        }
        EXPECT_TRUE(after->savePng(road::artifactFolder() / (std::string("paste-alone-") + name + ".png")));
        return road::changedBox(*before, *after, room->inside());
    };
    // The fixture's box runs from (42, 56) to (78, 80), the cabinet's from
    // (42, 101) to (78, 125); each copy's centre goes 110 inches to the right.
    const road::Point fixtureAt = screenOf(170, 68);
    const road::Box fixtureCopy = copyAndPaste(screenOf(65, 70), fixtureAt, "fixture");
    ASSERT_FALSE(fixtureCopy.empty()) << "no copy of the fixture drawn";
    const double slack = 4.0;
    EXPECT_NEAR((fixtureCopy.left + fixtureCopy.right) / 2.0, fixtureAt.x, slack) << "the fixture is not at the click";
    EXPECT_NEAR((fixtureCopy.top + fixtureCopy.bottom) / 2.0, fixtureAt.y, slack) << "the fixture is not at the click";
    const road::Point cabinetAt = screenOf(170, 113);
    const road::Box cabinetCopy = copyAndPaste(screenOf(65, 115), cabinetAt, "cabinet");
    ASSERT_FALSE(cabinetCopy.empty()) << "no copy of the cabinet drawn";
    EXPECT_NEAR((cabinetCopy.left + cabinetCopy.right) / 2.0, cabinetAt.x, slack) << "the cabinet is not at the click";
    EXPECT_NEAR((cabinetCopy.top + cabinetCopy.bottom) / 2.0, cabinetAt.y, slack) << "the cabinet is not at the click";
    // The cabinet again (still held), its centre clicked 9 inches below the
    // top wall's centre line, 6 inches from its surface.
    ASSERT_TRUE(pasteAt(session, *room, screenOf(205, 151)).has_value());

    const fs::path saved = session.folder() / "plans" / "pasted-alone.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    // A pixel of the screen, in inches: the click lands within it.
    const double within = 1.5 / room->perInch;
    struct Placed {
        bool fixture;
        Location2 back;
        Vector2 direction;
        int32_t againstBack;
        double wallY;
    };
    std::vector<Placed> placed;
    const std::string why = road::visitSavedFirstFloor(saved, [&](plan& floor) {
        for (int32_t i = 0; i < floor.getCabinets().size(); ++i) {
            const cabinet* each = floor.getCabinets().getAt(i);
            if (each == nullptr) {
                continue;
            }
            const int32_t seq = each->getAgainstSeq(2);
            double wallY = -1.0;
            if (seq >= 0 && seq < 10000 && floor.getWalls().getAt(seq) != nullptr) {
                const pvector line = floor.getWalls().getAt(seq)->getPVector();
                wallY = (line.getStart().y + line.getEndPoint(ENDV).y) / 2.0;
            }
            placed.push_back({dynamic_cast<const SymbolObject*>(each) != nullptr, each->getDepthLine().getStart(),
                              each->getFrontDirection(), seq, wallY});
        }
    });
    ASSERT_EQ(why, "");
    ASSERT_EQ(placed.size(), 5u);
    const auto count = [&](bool fixture, double x, double y, double near) {
        int found = 0;
        for (const Placed& p : placed) {
            if (p.fixture == fixture && std::fabs(p.back.x - x) <= near && std::fabs(p.back.y - y) <= near &&
                std::fabs(p.direction.dx) < 1e-9 && std::fabs(p.direction.dy + 1.0) < 1e-9) {
                ++found;
            }
        }
        return found;
    };
    // The originals, unmoved; the copies, their backs 12 inches above the
    // click (the boxes are 24 deep and face down).
    EXPECT_EQ(count(true, 60, 80, 1e-6), 1) << "the original fixture moved";
    EXPECT_EQ(count(false, 60, 125, 1e-6), 1) << "the original cabinet moved";
    EXPECT_EQ(count(true, 170, 80, within), 1) << "the fixture does not stand at the click";
    EXPECT_EQ(count(false, 170, 125, within), 1) << "the cabinet does not stand at the click";
    int againstWall = 0;
    for (const Placed& p : placed) {
        if (!p.fixture && std::fabs(p.back.x - 205) <= within && std::fabs(p.back.y - 157) < 1e-6 &&
            p.againstBack >= 0 && std::fabs(p.wallY - 160) < 1e-9) {
            ++againstWall;
        }
    }
    EXPECT_EQ(againstWall, 1) << "the cabinet pasted near the wall does not stand against it";
    EXPECT_TRUE(session.programRunning());
}

namespace {

// The room of writeFixturePlan's walls, with block 0 of the plan 36 wide
// and 24 deep: with cross, lines from corner to corner of its box; else
// its two sides alone, which leave its middle empty. With placed, an
// instance of it stands centred on (60, 80); whether the plan was written.
bool writeBlockPlan(const fs::path& path, bool cross, bool placed)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    auto document = newRoomPlan(path);
    auto* block = new cadBlock(document.get());
    // Block coordinates start at the box's origin, the drawing lying over
    // the box.
    block->setAxis(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 24.0)));
    block->setWidth(36.0);
    block->setName(cross ? "Cross" : "Sides");
    if (cross) {
        block->addContentObject(new Line(pvector(Location2(-18.0, 0.0), Location2(18.0, 24.0))));
        block->addContentObject(new Line(pvector(Location2(18.0, 0.0), Location2(-18.0, 24.0))));
    } else {
        block->addContentObject(new Line(pvector(Location2(-18.0, 0.0), Location2(-18.0, 24.0))));
        block->addContentObject(new Line(pvector(Location2(18.0, 0.0), Location2(18.0, 24.0))));
    }
    block->registerContents();
    if (!document->getGenInfo()->addCadBlock(block, false) || block->getPictureIndex() != 0) {
        return false;
    }
    if (placed) {
        document->getFloorPlan(1)->addObject(new cadBlockInst(document.get(), 0, Location2(60.0, 80.0)));
    }
    return document->saveToFile(path.string(), true) == 0;
}

} // namespace

TEST(PasteRoad, ABlockInstancePastedIntoAnotherPlanIsDrawnFromItsOwnBlock)
{
    road::RoadSession session("road-paste-block");
    ASSERT_TRUE(session.ready()) << session.failure();
    const fs::path first = session.folder() / "plans" / "cross.plan";
    const fs::path second = session.folder() / "plans" / "sides.plan";
    ASSERT_TRUE(writeBlockPlan(first, true, true));
    ASSERT_TRUE(writeBlockPlan(second, false, false));
    std::string frame;
    std::string failure;
    const auto opened = road::openPlanInSelectObjects(session, first, frame, failure);
    ASSERT_TRUE(opened.has_value()) << failure;
    EXPECT_TRUE(opened->savePng(road::artifactFolder() / "paste-block-opened.png"));
    const auto room = fixtureRoomOn(*opened);
    ASSERT_TRUE(room.has_value()) << "no walls drawn";
    // The instance's cross, its lines meeting at (60, 80).
    const road::Point crossing = room->screenOf(60, 80);
    ASSERT_GT(road::pixelsNear(*opened, crossing, 3.0, 0x000000), 0) << "the instance is not drawn";
    // A click on one of its lines, away from its middle, selects it (its
    // handles show); Edit, seen with Copy on offer, then Copy; a click
    // outside the room ends the selection.
    const road::Point onLine = room->screenOf(51, 74);
    session.click(int(onLine.x), int(onLine.y));
    session.settle();
    session.chooseMenu({"alt+e"});
    const auto offered = session.screenshotWithMenus();
    ASSERT_TRUE(offered.has_value());
    EXPECT_TRUE(offered->savePng(road::artifactFolder() / "paste-block-selected.png"));
    session.keys({"c"});
    session.settle();
    ASSERT_TRUE(endSelection(session, *room).has_value());

    // The second plan, opened beside the first, filling the frame.
    ASSERT_TRUE(road::openPlan(session, frame, second)) << session.windowName(frame);
    session.settle();
    road::menu(session, "w", "f");
    session.settle();
    road::menu(session, "w", "o");
    session.settle();
    road::chooseSelectObjects(session);
    session.moveOffWindow();
    session.settle();
    const auto before = session.screenshot();
    ASSERT_TRUE(before.has_value());
    const auto target = fixtureRoomOn(*before);
    ASSERT_TRUE(target.has_value()) << "no walls drawn in the second plan";
    const road::Point at = target->screenOf(170, 80);
    // Its Edit menu, looked at first, offers Paste (the menu follows the
    // front window once that has shown); Escape closes it again.
    session.chooseMenu({"alt+e", "p", "p"});
    const auto offer = session.screenshotWithMenus();
    ASSERT_TRUE(offer.has_value());
    EXPECT_TRUE(offer->savePng(road::artifactFolder() / "paste-block-offered.png"));
    session.keys({"Escape", "Escape", "Escape"});
    session.settle();
    const auto pasted = pasteAt(session, *target, at);
    ASSERT_TRUE(pasted.has_value());
    EXPECT_TRUE(pasted->savePng(road::artifactFolder() / "paste-block-pasted.png"));
    const road::Box copy = road::changedBox(*before, *pasted, target->inside());
    ASSERT_FALSE(copy.empty()) << "no copy drawn";
    EXPECT_NEAR(copy.right - copy.left, 36.0 * target->perInch, 6.0) << "the copy is not the block's size";
    EXPECT_NEAR(copy.bottom - copy.top, 24.0 * target->perInch, 6.0) << "the copy is not the block's size";
    const road::Point middle{(copy.left + copy.right) / 2.0, (copy.top + copy.bottom) / 2.0};
    EXPECT_GT(road::pixelsNear(*pasted, middle, 3.0, 0x000000), 0)
        << "the copy is not drawn from the copied block (its middle is empty)";

    const fs::path saved = session.folder() / "plans" / "sides-pasted.plan";
    ASSERT_TRUE(road::saveAs(session, frame, saved)) << session.windowName(frame);
    int instances = 0;
    int blocks = 0;
    std::vector<std::string> drawn;
    const std::string why = road::visitSavedPlan(saved, [&](Document& document, plan& floor) {
        blocks = document.getGenInfo() != nullptr ? document.getGenInfo()->getCadBlocks().countObjects() : 0;
        for (lobject* object : floor.getAnnotationList()) {
            const auto* instance = dynamic_cast<const cadBlockInst*>(object);
            if (instance == nullptr) {
                continue;
            }
            ++instances;
            const cadBlock* block = instance->getBlock();
            drawn.push_back(block != nullptr ? block->getName() : std::string("(none)"));
        }
    });
    ASSERT_EQ(why, "");
    EXPECT_EQ(instances, 1);
    EXPECT_EQ(drawn, std::vector<std::string>{"Cross"});
    EXPECT_EQ(blocks, 2) << "the second plan keeps its own block beside the one pasted";
    EXPECT_TRUE(session.programRunning());
}

namespace {

// The program started with a new plan: its frame, the empty plan's
// picture, its canvas and the middle of the screen.
struct StartedPlan {
    std::string frame;
    road::Screenshot empty;
    road::Box canvas;
    int cx = 0;
    int cy = 0;
};

std::optional<StartedPlan> startWithEmptyPlan(road::RoadSession& session, std::string& failure)
{
    std::optional<road::Screenshot> empty;
    const auto frame = road::startWithNewPlan(session, empty, failure);
    if (!frame.has_value() || !empty.has_value()) {
        return std::nullopt;
    }
    return StartedPlan{*frame, *empty, road::planCanvas(*empty), empty->width / 2, empty->height / 2};
}

// The two walls' lines of a saved plan, in plan order; why not in why.
std::vector<std::pair<Location2, Location2>> savedWallLines(const fs::path& path, std::string& why)
{
    const road::SavedWalls saved = road::readSavedWalls(path);
    why = saved.why;
    return saved.lines;
}

} // namespace

// Two walls drawn with the wall tool, marquee-selected and copied with Edit >
// Copy, go through the clipboard: in a new plan Edit > Paste > Paste Hold
// Position puts them where they were (the saved plan holds them at the same
// coordinates), and Edit > Paste > Paste with a click puts a second pair
// down round the click, moved as one.
TEST(PasteRoad, TwoCopiedWallsArePastedHoldingTheirPlaceAndAgainAtTheClick)
{
    road::RoadSession session("road-paste-walls");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string failure;
    const auto started = startWithEmptyPlan(session, failure);
    ASSERT_TRUE(started.has_value()) << failure;
    const std::optional<std::string> frame = started->frame;
    const road::Box canvas = started->canvas;
    const int cx = started->cx;
    const int cy = started->cy;

    // Two walls, one above the other, in the upper left of the plan.
    session.chooseMenu({"alt+b", "w", "w"});
    session.settle();
    session.drag(cx - 240, cy - 160, cx - 40, cy - 160);
    session.settle();
    session.drag(cx - 240, cy - 80, cx - 40, cy - 80);
    session.settle();
    // Select Objects, and a marquee from empty space round both.
    road::chooseSelectObjects(session);
    session.waitPastDoubleClick();
    session.drag(cx - 300, cy - 220, cx + 20, cy - 30, 12);
    session.settle();
    // Edit > Copy.
    session.chooseMenu({"alt+e", "c"});
    session.settle();
    const fs::path original = session.folder() / "plans" / "original.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, original)) << session.windowName(*frame);
    std::string why;
    const auto drawn = savedWallLines(original, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(drawn.size(), 2u) << "the two walls were not drawn";

    // File > New Plan, then Edit > Paste > Paste Hold Position ("Copy Region
    // As &Picture" comes first with the letter of the Paste menu).
    ASSERT_TRUE(road::newPlan(session)) << "no Create New Plan dialog answered";
    ASSERT_TRUE(session.waitForName(*frame, "Olvaro 9.0 - [Untitled 2: Floor Plan]", 10s))
        << session.windowName(*frame);
    session.settle();
    const auto fresh = session.screenshot();
    ASSERT_TRUE(fresh.has_value());
    session.chooseMenu({"alt+e", "p", "p", "Right", "h"});
    session.settle();
    session.waitPastDoubleClick();
    session.click(canvas.right - 30, canvas.bottom - 30);
    session.settle();
    const auto held = session.screenshot();
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(held->savePng(road::artifactFolder() / "paste-walls-held.png"));
    // The walls show where they were drawn.
    const road::Box drawnArea{cx - 260, cy - 180, cx - 20, cy - 60};
    EXPECT_GT(differingPixels(*fresh, *held, drawnArea), 200) << "no walls show where they were copied";
    const fs::path heldPlan = session.folder() / "plans" / "held.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, heldPlan)) << session.windowName(*frame);
    const auto heldLines = savedWallLines(heldPlan, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(heldLines.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(heldLines[i].first.x, drawn[i].first.x, 1e-6);
        EXPECT_NEAR(heldLines[i].first.y, drawn[i].first.y, 1e-6);
        EXPECT_NEAR(heldLines[i].second.x, drawn[i].second.x, 1e-6);
        EXPECT_NEAR(heldLines[i].second.y, drawn[i].second.y, 1e-6);
    }

    // Edit > Paste > Paste and a click in the lower right: a second pair
    // shows round the click.
    const road::Box lowerRight{cx + 60, cy + 60, canvas.right - 20, canvas.bottom - 40};
    ASSERT_EQ(differingPixels(*fresh, *held, lowerRight), 0) << "something lies where the copy goes";
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.settle();
    session.click(cx + 200, cy + 180);
    session.settle();
    session.waitPastDoubleClick();
    session.click(canvas.left + 30, canvas.bottom - 30);
    session.settle();
    const auto placed = session.screenshot();
    ASSERT_TRUE(placed.has_value());
    EXPECT_TRUE(placed->savePng(road::artifactFolder() / "paste-walls-placed.png"));
    EXPECT_GT(differingPixels(*fresh, *placed, road::Box{cx + 60, cy + 100, cx + 340, cy + 260}), 200)
        << "no walls show round the click";
    EXPECT_GT(differingPixels(*fresh, *placed, drawnArea), 200) << "the held walls are gone";
    const fs::path placedPlan = session.folder() / "plans" / "placed.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, placedPlan)) << session.windowName(*frame);
    const auto placedLines = savedWallLines(placedPlan, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(placedLines.size(), 4u);
    // The new pair moved as one, down and to the right on the screen.
    const double dx = placedLines[2].first.x - drawn[0].first.x;
    const double dy = placedLines[2].first.y - drawn[0].first.y;
    EXPECT_GT(dx, 100.0);
    EXPECT_GT(std::abs(dy), 100.0);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(placedLines[2 + i].first.x - drawn[i].first.x, dx, 1e-6);
        EXPECT_NEAR(placedLines[2 + i].first.y - drawn[i].first.y, dy, 1e-6);
        EXPECT_NEAR(placedLines[2 + i].second.x - drawn[i].second.x, dx, 1e-6);
        EXPECT_NEAR(placedLines[2 + i].second.y - drawn[i].second.y, dy, 1e-6);
    }
    // Offset by the click: on the screen the new pair stands round the
    // click, and in the file its middle is the plan point under the click
    // (the held pair, drawn at its copied coordinates, gives the screen's
    // scale and place).
    const road::Point click{double(cx + 200), double(cy + 180)};
    const road::Box heldBox = road::changedBox(*fresh, *held, drawnArea);
    const road::Box placedBox =
        road::changedBox(*held, *placed, road::Box{cx + 60, cy + 60, canvas.right - 40, canvas.bottom - 40});
    ASSERT_FALSE(heldBox.empty());
    ASSERT_FALSE(placedBox.empty());
    EXPECT_NEAR((placedBox.left + placedBox.right) / 2.0, click.x, 8.0) << "the pair is not drawn round the click";
    EXPECT_NEAR((placedBox.top + placedBox.bottom) / 2.0, click.y, 8.0) << "the pair is not drawn round the click";
    const auto middleOf = [](const auto& lines, size_t from) {
        double minX = lines[from].first.x;
        double maxX = minX;
        double minY = lines[from].first.y;
        double maxY = minY;
        for (size_t i = from; i < from + 2; ++i) {
            for (const Location2& end : {lines[i].first, lines[i].second}) {
                minX = std::min(minX, end.x);
                maxX = std::max(maxX, end.x);
                minY = std::min(minY, end.y);
                maxY = std::max(maxY, end.y);
            }
        }
        return std::array<double, 4>{(minX + maxX) / 2.0, (minY + maxY) / 2.0, maxX - minX, maxY - minY};
    };
    const auto heldMiddle = middleOf(drawn, 0);
    ASSERT_GT(heldMiddle[2], 0.0);
    const double perUnit = (heldBox.right - heldBox.left) / heldMiddle[2];
    const double clickX = heldMiddle[0] + (click.x - (heldBox.left + heldBox.right) / 2.0) / perUnit;
    const double clickY = heldMiddle[1] - (click.y - (heldBox.top + heldBox.bottom) / 2.0) / perUnit;
    const auto placedMiddle = middleOf(placedLines, 2);
    EXPECT_NEAR(placedMiddle[0], clickX, 8.0 / perUnit) << "the pair's middle is not the plan point clicked";
    EXPECT_NEAR(placedMiddle[1], clickY, 8.0 / perUnit) << "the pair's middle is not the plan point clicked";

    // Edit > Paste > Paste Special...: the dialog offers the plan objects
    // first; OK and a click in the lower left put a third pair down there.
    session.chooseMenu({"alt+e", "p", "p", "Right", "i"});
    ASSERT_TRUE(session.waitForWindow("^Paste Special$", 10s).has_value()) << road::otherWindows(session);
    session.settle();
    session.keys({"Return"});
    session.settle();
    if (const auto chosen = session.screenshot()) {
        EXPECT_TRUE(chosen->savePng(road::artifactFolder() / "paste-walls-special.png"));
    }
    EXPECT_EQ(road::otherWindows(session), "") << "the dialog is still open";
    session.click(cx - 200, cy + 180);
    session.settle();
    const fs::path specialPlan = session.folder() / "plans" / "special.plan";
    ASSERT_TRUE(road::saveAs(session, *frame, specialPlan)) << session.windowName(*frame);
    const auto specialLines = savedWallLines(specialPlan, why);
    ASSERT_EQ(why, "");
    ASSERT_EQ(specialLines.size(), 6u);
    const double sx = specialLines[4].first.x - drawn[0].first.x;
    EXPECT_LT(sx, dx - 100.0) << "the third pair is not left of the second";
    EXPECT_NEAR(specialLines[5].first.x - drawn[1].first.x, sx, 1e-6);
}

namespace {

// The box of the pixels that differ between the two pictures inside the
// area, leaving out the cross-hair through the pointer (its row and its
// column, two pixels either side).
road::Box changedOffCrossHair(const road::Screenshot& before, const road::Screenshot& after, const road::Box& area,
                              const road::Point& pointer)
{
    road::Box found;
    found.left = area.right + 1;
    found.top = area.bottom + 1;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (std::abs(x - int(pointer.x)) <= 2 || std::abs(y - int(pointer.y)) <= 2 || !before.contains(x, y) ||
                before.at(x, y) == after.at(x, y)) {
                continue;
            }
            found.left = std::min(found.left, x);
            found.top = std::min(found.top, y);
            found.right = std::max(found.right, x);
            found.bottom = std::max(found.bottom, y);
        }
    }
    if (found.right < found.left) {
        return road::Box{};
    }
    return found;
}

} // namespace

// Edit > Paste > Paste shows, before the click, the outline of a rectangle
// round what is pasted, centred on the pointer: it follows the pointer over
// the plan, the click puts the copy down where it stood, and then it is
// gone and follows the pointer no more.
TEST(PasteRoad, ARectangleRoundTheCopyFollowsThePointerUntilTheClick)
{
    road::RoadSession session("road-paste-extent");
    ASSERT_TRUE(session.ready()) << session.failure();
    std::string failure;
    const auto started = startWithEmptyPlan(session, failure);
    ASSERT_TRUE(started.has_value()) << failure;
    const road::Screenshot& empty = started->empty;
    const road::Box canvas = started->canvas;
    const int cx = started->cx;
    const int cy = started->cy;
    const road::Box inside{canvas.left + 4, canvas.top + 4, canvas.right - 4, canvas.bottom - 4};

    // A slanting line (CAD > Text > Text Line with Arrow) in the upper left,
    // selected with Select Objects and a click on it, and Edit > Copy; a
    // click on empty space ends the selection.
    session.chooseMenu({"alt+c", "t", "a"});
    session.drag(cx - 300, cy - 220, cx - 140, cy - 120);
    session.settle();
    road::chooseSelectObjects(session);
    session.waitPastDoubleClick();
    session.click(cx - 220, cy - 170);
    session.settle();
    session.chooseMenu({"alt+e", "c"});
    session.settle();
    session.waitPastDoubleClick();
    session.click(canvas.right - 30, canvas.top + 30);
    session.settle();
    session.moveOffWindow();
    session.settle();
    const auto base = session.screenshot();
    ASSERT_TRUE(base.has_value());
    const road::Box line = road::changedBox(empty, *base, inside);
    ASSERT_FALSE(line.empty()) << "no line was drawn";
    const double lineWidth = line.right - line.left;
    const double lineHeight = line.bottom - line.top;
    ASSERT_GT(lineWidth, 100.0);
    ASSERT_GT(lineHeight, 60.0);
    // Below the line, where the copy goes.
    road::Box below = inside;
    below.top = line.bottom + 10;

    // Edit > Paste > Paste, and the pointer over the plan, no button down.
    session.chooseMenu({"alt+e", "p", "p", "Right", "p"});
    session.settle();
    // Before the pointer comes over the plan no rectangle shows, not in the
    // window's corner either.
    const road::Box corner{inside.left, inside.top, inside.left + int(lineWidth), inside.top + int(lineHeight)};
    const auto chosen = session.screenshot();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_TRUE(chosen->savePng(road::artifactFolder() / "paste-extent-chosen.png"));
    EXPECT_TRUE(road::changedBox(*base, *chosen, corner).empty())
        << "a rectangle is drawn in the window's corner before the pointer came over the plan";
    const road::Point first{double(cx + 180), double(cy + 100)};
    const road::Point second{double(cx - 160), double(cy + 200)};
    const road::Point third{double(cx + 300), double(cy + 250)};
    struct Seen {
        road::Box box;
        road::Screenshot shot;
    };
    const auto pointerAt = [&](const road::Point& at, const char* name) -> std::optional<Seen> {
        session.moveMouse(int(at.x), int(at.y));
        session.settle();
        auto shot = session.screenshot();
        if (!shot.has_value()) {
            return std::nullopt;
        }
        EXPECT_TRUE(shot->savePng(road::artifactFolder() / name));
        return Seen{changedOffCrossHair(*base, *shot, below, at), *shot};
    };
    const auto atFirst = pointerAt(first, "paste-extent-first.png");
    ASSERT_TRUE(atFirst.has_value());
    const auto atSecond = pointerAt(second, "paste-extent-second.png");
    ASSERT_TRUE(atSecond.has_value());
    for (const auto& [seen, at] : {std::pair{&*atFirst, first}, std::pair{&*atSecond, second}}) {
        const road::Box& box = seen->box;
        ASSERT_FALSE(box.empty()) << "no rectangle follows the pointer to " << at.x << ", " << at.y;
        EXPECT_NEAR((box.left + box.right) / 2.0, at.x, 6.0) << "the rectangle is not centred on the pointer";
        EXPECT_NEAR((box.top + box.bottom) / 2.0, at.y, 6.0) << "the rectangle is not centred on the pointer";
        // Round the copy: no smaller than the line drawn, and not much
        // larger.
        EXPECT_GE(box.right - box.left, lineWidth - 4.0) << "the rectangle is narrower than the copy";
        EXPECT_GE(box.bottom - box.top, lineHeight - 4.0) << "the rectangle is lower than the copy";
        EXPECT_LE(box.right - box.left, lineWidth * 1.5) << "the rectangle is far wider than the copy";
        EXPECT_LE(box.bottom - box.top, lineHeight * 1.5) << "the rectangle is far taller than the copy";
        // An outline: its left side is drawn, its middle left open.
        const int upper = (box.top + at.y) / 2;
        EXPECT_GT(road::differingPixels(*base, seen->shot, box.left - 1, upper - 8, box.left + 2, upper + 8), 5)
            << "no rectangle side at " << box.left << ", " << upper;
        EXPECT_EQ(road::differingPixels(*base, seen->shot, box.left + 8, upper - 8, int(at.x) - 8, upper + 8), 0)
            << "the rectangle hides what lies under it";
    }
    // It left the first place.
    EXPECT_TRUE(changedOffCrossHair(*base, atSecond->shot, atFirst->box, second).empty())
        << "the rectangle stays where the pointer was";

    // The click puts the copy down where the rectangle stood; then the
    // rectangle is gone and does not follow the pointer to a third place.
    const road::Box placed = atSecond->box;
    session.click(int(second.x), int(second.y));
    session.settle();
    session.moveMouse(int(third.x), int(third.y));
    session.settle();
    const auto after = session.screenshot();
    ASSERT_TRUE(after.has_value());
    EXPECT_TRUE(after->savePng(road::artifactFolder() / "paste-extent-after.png"));
    const int upper = (placed.top + int(second.y)) / 2;
    EXPECT_EQ(road::differingPixels(*base, *after, placed.left - 1, upper - 8, placed.left + 2, upper + 8), 0)
        << "the rectangle still shows after the click";
    const road::Box aroundThird{int(third.x) - 120, int(third.y) - 80, std::min(int(third.x) + 120, inside.right),
                                std::min(int(third.y) + 80, inside.bottom)};
    EXPECT_TRUE(changedOffCrossHair(*base, *after, aroundThird, third).empty())
        << "the rectangle follows the pointer after the click";
    const road::Box copy = changedOffCrossHair(
        *base, *after, road::Box{placed.left - 4, placed.top - 4, placed.right + 4, placed.bottom + 4}, third);
    ASSERT_FALSE(copy.empty()) << "no copy was pasted where the rectangle stood";
    EXPECT_NEAR((copy.left + copy.right) / 2.0, second.x, 10.0) << "the copy is not where the click was";
    EXPECT_NEAR((copy.top + copy.bottom) / 2.0, second.y, 10.0) << "the copy is not where the click was";

    // Escape ends the editing of the copy and the paste with it: with the
    // pointer moved no rectangle shows, neither in the window's corner nor at
    // the pointer, and a click on empty space pastes nothing more.
    session.keys({"Escape"});
    session.settle();
    const auto ended = session.screenshot();
    ASSERT_TRUE(ended.has_value());
    EXPECT_TRUE(ended->savePng(road::artifactFolder() / "paste-extent-ended.png"));
    EXPECT_TRUE(changedOffCrossHair(*base, *ended, corner, third).empty())
        << "a rectangle is drawn in the window's corner on Escape";
    const road::Point fourth{double(cx + 250), double(cy - 150)};
    session.moveMouse(int(fourth.x), int(fourth.y));
    session.settle();
    const auto escaped = session.screenshot();
    ASSERT_TRUE(escaped.has_value());
    EXPECT_TRUE(escaped->savePng(road::artifactFolder() / "paste-extent-escaped.png"));
    const road::Box aroundFourth{int(fourth.x) - 120, int(fourth.y) - 80, std::min(int(fourth.x) + 120, inside.right),
                                 int(fourth.y) + 80};
    EXPECT_TRUE(changedOffCrossHair(*base, *escaped, corner, fourth).empty())
        << "a rectangle is drawn in the window's corner after Escape";
    EXPECT_TRUE(changedOffCrossHair(*base, *escaped, aroundFourth, fourth).empty())
        << "a rectangle follows the pointer after Escape";
    session.waitPastDoubleClick();
    session.click(int(fourth.x), int(fourth.y));
    session.settle();
    session.moveMouse(int(third.x), int(third.y));
    session.settle();
    const auto clicked = session.screenshot();
    ASSERT_TRUE(clicked.has_value());
    EXPECT_TRUE(clicked->savePng(road::artifactFolder() / "paste-extent-escaped-click.png"));
    EXPECT_TRUE(changedOffCrossHair(*base, *clicked, corner, third).empty())
        << "a rectangle stays in the window's corner after the click";
    EXPECT_TRUE(changedOffCrossHair(*base, *clicked, aroundFourth, third).empty())
        << "the click after Escape pasted a copy";
    EXPECT_TRUE(session.programRunning());
}
