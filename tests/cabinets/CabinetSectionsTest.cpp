// The leaves of a cabinet's front and their rows: how a front line is
// divided into doors, drawers and panels (sizes, overlaps, double leaves),
// the rows each leaf gives the materials list, and the whole cabinet built
// into a floor's model along its outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "cabinets/CabinetFaces.h"
#include "cabinets/CabinetFloor.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// Cabinets facing +y with the middle of their back at (x, 0), their front
// line at y = depth.
struct SectionFloor : CabinetFloor {
    // The vector holds pointers so that a reference returned by make stays valid when a later call
    // grows the vector. As a member of the derived struct it is destroyed before the CabinetFloor
    // base, so the cabinets go before the floor they were constructed with.
    std::vector<std::unique_ptr<cabinet>> cabinets;

    cabinet& make(double x = 0.0, double width = 30.0, double depth = 24.0, uint8_t kind = cabinet::kBase)
    {
        // The depth goes in negative here, while the depth line set below runs from the back
        // towards +y with a positive length. Both describe the same box: for the defaults, x from
        // -15 to 15 and y from 0 to 24.
        cabinets.push_back(std::make_unique<cabinet>(Location2(x, 0.0), inSixteenths(width), inSixteenths(-depth),
                                                     inSixteenths(36.0), 0, floor));
        cabinet& made = *cabinets.back();
        made.setKind(kind);
        made.setDepthLine(pvector(Location2(x, 0.0), Vector2(0.0, 1.0, depth)));
        made.setCounterTopThickness(inSixteenths(1.5));
        made.setToeKickHeight(inSixteenths(4.0));
        // Style 0 in the slots for doors and drawers gives no handle row, so a test gets handles
        // just where it sets a style itself. Hinges differ: a door with slot 2 at 0 still lists
        // hinges, as item 230.
        for (int slot = 0; slot < cabinet::cPullCount; ++slot) {
            made.setPullKind(slot, 0);
        }
        // With the overlaps of face 3 at zero, a leaf ends exactly at its opening, and the
        // expected sizes follow from the section sizes alone. Tests that need an overlap set it
        // after make: entry 0 is the side overlap, entry 1 the one at top and bottom.
        made.setDoorOverlay(0, 0, 3);
        made.setDoorOverlay(0, 1, 3);
        made.setDoorOverlay(0, 2, 3);
        return made;
    }
};

// The front's sections from the top: kind and size (fine units).
void setFront(cabinet& box, std::initializer_list<std::pair<int16_t, int32_t>> sections)
{
    cabFaceSpec& face = box.getOrMakeCabFace(3);
    // The sections given become the whole front. The size of the bottom one is not final, since it
    // takes up the height that is left: in a box from 4 to 34.5, sections of 240 and 100
    // sixteenths come out 15 and 15.5 inches high, not 15 and 6.25.
    face.clearSections();
    for (const auto& [kind, size] : sections) {
        face.appendSection(kind, size);
    }
}

using cabinet_test::facesOfKind;

struct Span {
    // The limits start inverted so that the first vertex replaces both. A span of no faces keeps
    // low above high and fails a comparison with real coordinates instead of passing as zero.
    double low = 1e9;
    double high = -1e9;
};

// The span of the faces along x (axis 0) or z (axis 2).
Span spanOf(const std::vector<Face*>& faces, size_t from, size_t to, int axis)
{
    Span span;
    // The range is half open and is also clipped to the number of faces, so a caller asking for
    // faces 6 to 12 of a shorter list reads nothing past its end.
    for (size_t i = from; i < to && i < faces.size(); ++i) {
        for (const Location3& p : faces[i]->getVertices()) {
            // Axis 1 gives y as well, which the base cabinet test uses to check how far forward
            // the door stands. Any value other than 0 or 1 measures z.
            const double v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
            span.low = std::min(span.low, v);
            span.high = std::max(span.high, v);
        }
    }
    return span;
}

size_t countRows(const std::vector<matRecord>& rows, int32_t item)
{
    // This counts rows, not pieces: a drawer with two pulls has one row of item 211 whose own
    // count is 2. Tests that care about pieces read getCount.
    return static_cast<size_t>(
        std::count_if(rows.begin(), rows.end(), [&](const matRecord& row) { return row.getItemNumber() == item; }));
}

const matRecord* rowOf(const std::vector<matRecord>& rows, int32_t item)
{
    const auto at =
        std::find_if(rows.begin(), rows.end(), [&](const matRecord& row) { return row.getItemNumber() == item; });
    // The pointer leads into the caller's vector and is good only until that vector is cleared or
    // grows, so the tests look a row up again after each refill. It is null when no row has the
    // item.
    return at != rows.end() ? &*at : nullptr;
}

// A front run of one straight edge from a to b, tagged as the front.
std::unique_ptr<polyLine> frontRun(const Location2& a, const Location2& b)
{
    auto run = std::make_unique<polyLine>();
    // The edge keeps the direction from a to b. Callers give the end with the larger x first, so
    // the run goes towards -x and the room in front of the cabinet lies on its right.
    run->addSegment(pvector(a, b), 1);
    cabinet::setEdgeTag(run->getLine(0), 3);
    cabinet::setFrontFaceEdge(run->getLine(0), true);
    return run;
}

} // namespace

TEST(CabinetSections, AFrontLineShorterThanHalfAFootBuildsNoLeaves)
{
    struct Case {
        bool metric;
        double length;
        size_t doors;
    };
    // Each pair straddles the limit, which is 6 in one unit system and 15 in the metric one. A
    // line exactly at the limit does get its door, so the comparison must leave out only shorter
    // lines.
    for (const Case c : {Case{false, 5.9, 0}, Case{false, 6.0, 1}, Case{true, 14.9, 0}, Case{true, 15.0, 1}}) {
        // The unit system is set before the cabinet is made, so that its sizes and the limit are
        // taken in the same units.
        UnitSystemGuard units(c.metric);
        SectionFloor f;
        cabinet& box = f.make();
        setFront(box, {{16, 100}});
        std::vector<matRecord> rows;
        const std::unique_ptr<polyLine> run = frontRun(Location2(c.length, 24.0), Location2(0.0, 24.0));
        // A target with no model and a row vector collects materials rows without making faces;
        // other tests pass a model and no rows to get the geometry alone. The same section code
        // serves both, so a change to the leaves shows up in either kind of test.
        box.buildFrontFaces(cabinet::BuildTarget{nullptr, &rows}, *run, 3, 0, 3);
        EXPECT_EQ(countRows(rows, 120), c.doors) << c.metric << " " << c.length;
    }
}

TEST(CabinetSections, ADoubleDoorSplitsIntoTwoLeavesByTheGapOrTheCentreStile)
{
    struct Case {
        bool stile;
        int16_t kind;
        int16_t overlap; // side overlap, sixteenths
        Span first;
        Span second;
    };
    // 30 inches of front; the centre stile is 1.5 inches wide. A double
    // drawer always spans the stile, reaching past it by the overlap.
    const double leaf = (30.0 - 0.015) / 2.0;
    // Without a stile each door is 14.9925 wide, leaving a gap of 0.015. With the stile each is
    // (30 - 1.5) / 2 = 14.25, so the second starts at 15.75. The double drawer adds its overlap of
    // 8 sixteenths on the stile side: 14.25 + 0.5 = 14.75 and 15.75 - 0.5 = 15.25. Its outer ends
    // stay at 0 and 30, because this call does not widen them.
    for (const Case& c : {Case{false, 18, 0, {0.0, leaf}, {30.0 - leaf, 30.0}},
                          Case{true, 18, 0, {0.0, 14.25}, {15.75, 30.0}},
                          Case{false, 6, 8, {0.0, 14.75}, {15.25, 30.0}}}) {
        SectionFloor f;
        cabinet& box = f.make();
        box.setSeparation(inSixteenths(1.5), 4, 3);
        box.setDoorOverlay(c.overlap, 0, 3);
        if (c.stile) {
            box.setCabinetFlags(box.getCabinetFlags() | cabinet::kStileOrGroundCover);
        }
        plan3D model(f.floor, f.info);
        const pvector line(Location2(0.0, 24.0), Vector2(1.0, 0.0, 30.0));
        box.buildDoubleLeaf(cabinet::BuildTarget{&model, nullptr}, line, 30.0, 4.0, c.kind, 3);
        const int32_t surface = c.kind == 6 ? cabinet::kSurfaceDrawerFront : cabinet::kSurfaceDoor;
        const std::vector<Face*> faces = facesOfKind(model, surface);
        // A leaf is a box of six faces and the first leaf's faces come before the second's. The
        // two spans below rely on that order, so the count is asserted before the list is split at
        // 6.
        ASSERT_EQ(faces.size(), 12U) << c.kind;
        const Span a = spanOf(faces, 0, 6, 0);
        const Span b = spanOf(faces, 6, 12, 0);
        EXPECT_NEAR(a.low, c.first.low, 1e-9) << c.stile << c.kind;
        EXPECT_NEAR(a.high, c.first.high, 1e-9) << c.stile << c.kind;
        EXPECT_NEAR(b.low, c.second.low, 1e-9) << c.stile << c.kind;
        EXPECT_NEAR(b.high, c.second.high, 1e-9) << c.stile << c.kind;
    }
}

TEST(CabinetSections, AnAutomaticDoubleDoorStaysSingleOnlyOnANarrowTrimmedLine)
{
    struct Case {
        int16_t kind;
        int32_t status;
        double length;
        size_t leaves;
    };
    // Kinds 10 and 11 are the automatic ones: with status 1 they stay single up to and including
    // 25.0 and split at 25.1. With status 0 or 2 they split even at 25 or 12. Kind 18 is double at
    // 20 and kind 16 single at 40, so neither follows the width in these cases.
    for (const Case c : {Case{10, 1, 25.0, 1}, Case{10, 1, 25.1, 2}, Case{11, 1, 24.0, 1}, Case{10, 0, 25.0, 2},
                         Case{10, 2, 12.0, 2}, Case{18, 1, 20.0, 2}, Case{16, 0, 40.0, 1}}) {
        SectionFloor f;
        cabinet& box = f.make();
        setFront(box, {{c.kind, 100}});
        std::vector<matRecord> rows;
        const pvector line(Location2(0.0, 24.0), Vector2(1.0, 0.0, c.length));
        box.buildFaceSections(cabinet::BuildTarget{nullptr, &rows}, line, c.status, 3);
        EXPECT_EQ(countRows(rows, 120), c.leaves) << c.kind << " " << c.status << " " << c.length;
    }
}

TEST(CabinetSections, LeavesReachPastTheirOpeningByTheOverlapAndInsetLeavesStayInside)
{
    struct Case {
        int16_t kind;
        bool inset;
        Span z;
    };
    // Top 36 less 1.5 of countertop: the 5-inch top section spans 29.5 to
    // 34.5; the overlap is half an inch; inset leaves lose a sixteenth at
    // each end; a cutting board keeps its opening.
    const double step = 1.0 / 16.0;
    for (const Case& c : {Case{5, false, {29.0, 35.0}}, Case{5, true, {29.5 + step, 34.5 - step}},
                          Case{3, false, {29.5, 34.5}}}) {
        SectionFloor f;
        cabinet& box = f.make();
        box.setDoorOverlay(8, 1, 3);
        if (c.inset) {
            box.setCabinetFlags(box.getCabinetFlags() | cabinet::kDoorsInset);
        }
        // The section of kind 1 below fills the rest of the front and gives no drawer front faces.
        // All the faces collected therefore belong to the top section, and their joint span is the
        // height of that one leaf.
        setFront(box, {{c.kind, inSixteenths(5.0)}, {1, 100}});
        plan3D model(f.floor, f.info);
        // The line starts at the right end of the front and runs towards -x, covering x from 15 to
        // -15, the same direction that the front runs of the other tests take.
        const pvector line(Location2(15.0, 24.0), Vector2(-1.0, 0.0, 30.0));
        box.buildFaceSections(cabinet::BuildTarget{&model, nullptr}, line, 0, 3);
        const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceDrawerFront);
        ASSERT_FALSE(faces.empty()) << c.kind << c.inset;
        const Span z = spanOf(faces, 0, faces.size(), 2);
        EXPECT_NEAR(z.low, c.z.low, 1e-9) << c.kind << c.inset;
        EXPECT_NEAR(z.high, c.z.high, 1e-9) << c.kind << c.inset;
    }
}

TEST(CabinetSections, APaneledSideFollowsTheDoorRowsOfTheFront)
{
    struct Case {
        std::vector<std::pair<int16_t, int32_t>> front;
        bool fullPanel;
        std::vector<Span> panels;
    };
    // The box runs from 4 (above the toe kick) to 34.5.
    const std::vector<Case> cases{
        {{{5, 80}, {5, 80}, {16, 100}}, false, {{4.0, 34.5}}},
        {{{16, 240}, {17, 100}}, false, {{19.5, 34.5}, {4.0, 19.5}}},
        {{{1, 160}, {16, 100}}, false, {{4.0, 24.5}}},
        {{{1, 160}, {16, 100}}, true, {{4.0, 34.5}}},
        {{{1, 160}, {15, 100}}, false, {}},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        // Drawers above a door join its panel, giving one from 4 to 34.5. Two door rows give two
        // panels meeting at 34.5 - 240/16 = 19.5. A section of kind 1 is left uncovered, so the
        // panel stops at 34.5 - 160/16 = 24.5 unless the full panel flag is on. With kind 15 in
        // place of the door there is no panel.
        const Case& c = cases[n];
        SectionFloor f;
        cabinet& box = f.make();
        cabFaceSpec& face = box.getOrMakeCabFace(3);
        face.clearSections();
        for (const auto& [kind, size] : c.front) {
            face.appendSection(kind, size);
        }
        box.setMoreFlag(7, c.fullPanel);
        plan3D model(f.floor, f.info);
        // This is the right side of the box, x = 15, taken from back to front; the last argument
        // of buildPanels names it as side 1. The front's sections are still read from face 3, so
        // the front must be set up before the panels are built.
        const pvector line(Location2(15.0, 0.0), Vector2(0.0, 1.0, 24.0));
        box.buildPanels(cabinet::BuildTarget{&model, nullptr}, line, 1);
        const std::vector<Face*> faces = facesOfKind(model, cabinet::kSurfaceFrontItem);
        // Panels are boxes of six faces, listed from the top down like the expected spans. For the
        // case without panels this demands no faces at all, and the loop below is then skipped.
        ASSERT_EQ(faces.size(), 6 * c.panels.size()) << n;
        for (size_t p = 0; p < c.panels.size(); ++p) {
            const Span z = spanOf(faces, 6 * p, 6 * p + 6, 2);
            EXPECT_NEAR(z.low, c.panels[p].low, 1e-9) << n << " " << p;
            EXPECT_NEAR(z.high, c.panels[p].high, 1e-9) << n << " " << p;
        }
    }
}

TEST(CabinetSectionRows, ALeafListsItsFrontThenItsHandleThenItsHinges)
{
    UnitSystemGuard units(false);
    SectionFloor f;
    cabinet& box = f.make();
    box.setPullKind(1, 2);
    box.setPullPosition(4, 1);
    const pvector leaf(Location2(0.0, 24.0), Vector2(1.0, 0.0, 27.0));
    std::vector<matRecord> rows;
    // The size in the row comes from the leaf line and the two heights: 27 wide and 34.5 - 29.5 =
    // 5 high. A drawer takes its handle from slot 1 and has no hinges, hence two rows.
    box.addSectionRows(rows, leaf, 34.5, 29.5, 5);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].getItemNumber(), 100);
    EXPECT_EQ(rows[0].getSize(), "27\"x5\"");
    EXPECT_EQ(rows[0].getCount(), 1);
    EXPECT_EQ(rows[0].getCategory(), 15);
    EXPECT_EQ(rows[1].getItemNumber(), 211);
    EXPECT_EQ(rows[1].getCount(), 2);
    EXPECT_EQ(rows[1].getSize(), "4\"");
    // One handle when the second-handle setting is off.
    box.setPullPosition(4, 0);
    rows.clear();
    box.addSectionRows(rows, leaf, 34.5, 29.5, 6);
    ASSERT_NE(rowOf(rows, 211), nullptr);
    EXPECT_EQ(rowOf(rows, 211)->getCount(), 1);

    // A door: hinges by height; a knob is listed an inch long.
    struct Case {
        double height;
        int32_t hinges;
    };
    box.setPullKind(0, 1);
    box.setPullKind(2, 1);
    // Two hinges hold up to and including 36 inches, and a sixteenth more brings the third. The
    // bottom is at 4, so the height has to be taken from the difference of the two heights and not
    // from the top alone.
    for (const Case c : {Case{40.0, 3}, Case{36.0, 2}, Case{36.0 + 1.0 / 16.0, 3}}) {
        rows.clear();
        box.addSectionRows(rows, leaf, 4.0 + c.height, 4.0, 16);
        ASSERT_EQ(rows.size(), 3U) << c.height;
        EXPECT_EQ(rows[0].getItemNumber(), 120);
        EXPECT_EQ(rows[1].getItemNumber(), 210);
        EXPECT_EQ(rows[1].getSize(), "1\"");
        EXPECT_EQ(rows[2].getItemNumber(), 231);
        EXPECT_EQ(rows[2].getCount(), c.hinges) << c.height;
        EXPECT_EQ(rows[2].getItemVariant(), 1);
    }
    // A panel leaf: its own row only.
    rows.clear();
    // The door, drawer and hinge styles set above are still in force here, so it is the kind of
    // the leaf that keeps the hardware rows out.
    box.addSectionRows(rows, leaf, 34.5, 4.0, 7);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].getItemNumber(), 110);
    EXPECT_EQ(rows[0].getItemVariant(), 0);
}

TEST(CabinetSectionRows, LibraryHardwareIsListedByItsSymbolAndSize)
{
    UnitSystemGuard units(false);
    SectionFloor f;
    cabinet& box = f.make();
    auto* pull = new baseSymbol(nullptr);
    pull->setSymbolName("Bar pull");
    pull->setDimension(0, 6.0);
    pull->setDimension(1, 1.25);
    // Symbol entry 4 goes with pull slot 0, and entry 7, used further down, with slot 3. The
    // listed length of a handle is the symbol's dimension 0, the 6 here; dimension 1 does not
    // appear in its size.
    box.setSymbol(4, pull);
    box.setPullKind(0, 4);
    const pvector leaf(Location2(0.0, 24.0), Vector2(1.0, 0.0, 15.0));
    std::vector<matRecord> rows;
    box.addSectionRows(rows, leaf, 34.5, 4.0, 16);
    const matRecord* handle = rowOf(rows, 220);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->getDescription(), "Bar pull handles");
    EXPECT_EQ(handle->getSize(), "6\"");
    // A pull style with a symbol is sized by the symbol.
    box.setPullKind(0, 2);
    rows.clear();
    box.addSectionRows(rows, leaf, 34.5, 4.0, 16);
    ASSERT_NE(rowOf(rows, 211), nullptr);
    EXPECT_EQ(rowOf(rows, 211)->getSize(), "6\"");
    EXPECT_EQ(rowOf(rows, 211)->getDescription(), "Pulls");
    box.setSymbol(4, nullptr);
    // The library style without its symbol is listed as a pull of 4 inches.
    box.setPullKind(0, 4);
    rows.clear();
    box.addSectionRows(rows, leaf, 34.5, 4.0, 16);
    EXPECT_EQ(rowOf(rows, 220), nullptr);
    ASSERT_NE(rowOf(rows, 211), nullptr);
    EXPECT_EQ(rowOf(rows, 211)->getSize(), "4\"");

    // Pilasters: only style 1 with a symbol; wide ones take the next entry.
    auto* pilaster = new baseSymbol(nullptr);
    pilaster->setSymbolName("Fluted");
    pilaster->setDimension(1, 3.0);
    box.setSymbol(7, pilaster);
    box.setPullKind(3, 1);
    // The row is optional and is dereferenced by the lines below, so its presence is asserted
    // first. A pilaster is sized by dimension 1 of its symbol, the 3 set above, where a handle
    // uses dimension 0.
    ASSERT_TRUE(box.makePilasterRow(3, false).has_value());
    EXPECT_EQ(box.makePilasterRow(3, false)->getItemNumber(), 250);
    EXPECT_EQ(box.makePilasterRow(3, true)->getItemNumber(), 251);
    EXPECT_EQ(box.makePilasterRow(3, false)->getDescription(), "Fluted");
    EXPECT_EQ(box.makePilasterRow(3, false)->getSize(), "3\" deep");
    box.setPullKind(3, 2);
    // The symbol is still set, so style 2 alone is enough to give no row. The last check is the
    // reverse: style 1 again, but without the symbol.
    EXPECT_FALSE(box.makePilasterRow(3, false).has_value());
    EXPECT_FALSE(box.makePilasterRow(2, false).has_value());
    box.setSymbol(7, nullptr);
    box.setPullKind(3, 1);
    EXPECT_FALSE(box.makePilasterRow(3, false).has_value());
}

TEST(CabinetSectionRows, ADoubleDoorListsEachLeafWithItsOwnWidth)
{
    UnitSystemGuard units(false);
    SectionFloor f;
    cabinet& box = f.make();
    box.setPullKind(0, 2);
    std::vector<matRecord> rows;
    const pvector line(Location2(0.0, 24.0), Vector2(1.0, 0.0, 33.0));
    // Each leaf is (33 - 0.015) / 2 = 16.4925 wide, which the list shows as 16 1/2, and 34.5 - 4.5
    // = 30 high. The three rows of the first leaf come whole before those of the second, so the
    // leaves start at rows 0 and 3.
    box.buildDoubleLeaf(cabinet::BuildTarget{nullptr, &rows}, line, 34.5, 4.5, 18, 3);
    ASSERT_EQ(rows.size(), 6U);
    for (const size_t first : {size_t(0), size_t(3)}) {
        EXPECT_EQ(rows[first].getItemNumber(), 120);
        EXPECT_EQ(rows[first].getSize(), "16 1/2\"x30\"");
        EXPECT_EQ(rows[first + 1].getItemNumber(), 211);
        EXPECT_EQ(rows[first + 2].getItemNumber(), 230);
    }
}

TEST(CabinetBuild3D, ABaseCabinetStandsOnItsToeKickUnderItsCountertop)
{
    SectionFloor f;
    cabinet& box = f.make();
    setFront(box, {{5, 96}, {16, 100}});
    plan3D model(f.floor, f.info);
    box.build3D(model);
    const std::vector<Face*> body = facesOfKind(model, cabinet::kSurfaceBox);
    ASSERT_FALSE(body.empty());
    const Span bodyZ = spanOf(body, 0, body.size(), 2);
    EXPECT_NEAR(bodyZ.low, 4.0, 1e-9);
    EXPECT_NEAR(bodyZ.high, 34.5, 1e-9);
    const std::vector<Face*> top = facesOfKind(model, cabinet::kSurfaceCountertop);
    ASSERT_FALSE(top.empty());
    const Span topZ = spanOf(top, 0, top.size(), 2);
    EXPECT_NEAR(topZ.low, 34.5, 1e-9);
    EXPECT_NEAR(topZ.high, 36.0, 1e-9);
    const std::vector<Face*> toe = facesOfKind(model, cabinet::kSurfaceToeKick);
    ASSERT_FALSE(toe.empty());
    EXPECT_NEAR(spanOf(toe, 0, toe.size(), 2).high, 4.0, 1e-9);
    // The drawer and the door stand in the front, out past its line.
    const std::vector<Face*> drawer = facesOfKind(model, cabinet::kSurfaceDrawerFront);
    const std::vector<Face*> door = facesOfKind(model, cabinet::kSurfaceDoor);
    ASSERT_FALSE(drawer.empty());
    ASSERT_FALSE(door.empty());
    // The drawer section is 96 sixteenths, 6 inches, down from the underside of the countertop at
    // 34.5. The match is exact because make left the overlaps at zero.
    EXPECT_NEAR(spanOf(drawer, 0, drawer.size(), 2).low, 34.5 - 6.0, 1e-9);
    EXPECT_GE(spanOf(door, 0, door.size(), 1).low, 24.0 - 1e-9);
}

TEST(CabinetBuild3D, ShelvesPartitionsAndSoffitsAreOnePrism)
{
    struct Case {
        uint8_t kind;
        int32_t surface;
    };
    for (const Case c : {Case{cabinet::kShelf, cabinet::kSurfaceShelfBody},
                         Case{cabinet::kPartition, cabinet::kSurfaceShelfBody},
                         Case{cabinet::kSoffit, cabinet::kSurfaceSoffit}}) {
        SectionFloor f;
        cabinet& box = f.make(0.0, 30.0, 12.0, c.kind);
        // These heights replace the 0 and 36 given by make, whose countertop and toe kick stay
        // set. The prism must still fill 80 to 96 whole, so these kinds take nothing off for
        // either.
        box.setBottomHeight(inSixteenths(80.0));
        box.setTopHeight(inSixteenths(96.0));
        plan3D model(f.floor, f.info);
        box.build3D(model);
        ASSERT_FALSE(model.getFaces().empty()) << int(c.kind);
        // Equal counts mean that every face of the model has the expected surface, so no
        // countertop, toe kick or front was built beside the prism.
        EXPECT_EQ(facesOfKind(model, c.surface).size(), model.getFaces().size()) << int(c.kind);
        const Span z = spanOf(facesOfKind(model, c.surface), 0, model.getFaces().size(), 2);
        EXPECT_NEAR(z.low, 80.0, 1e-9) << int(c.kind);
        EXPECT_NEAR(z.high, 96.0, 1e-9) << int(c.kind);
    }
}

TEST(CabinetBuild3D, TheListWalkGivesTheRowsOfTheFrontsInsideTheFrame)
{
    UnitSystemGuard units(false);
    SectionFloor f;
    cabinet& box = f.make();
    box.setPullKind(0, 2);
    box.setPullKind(1, 2);
    setFront(box, {{5, 96}, {18, 100}});
    std::vector<matRecord> rows;
    // Unlike the tests that hand over a front line, this walks the cabinet's own outline, so the
    // end stiles come off the width before the leaves are laid out. The door opening is 34.5 - 4 -
    // 6 = 24.5 high.
    box.buildAlongOutline(cabinet::BuildTarget{nullptr, &rows});
    // 30 inches less the two one-inch end stiles: a 28-inch drawer and two
    // door leaves over 24.5 inches of door opening.
    ASSERT_EQ(countRows(rows, 100), 1U);
    EXPECT_EQ(rowOf(rows, 100)->getSize(), "28\"x6\"");
    EXPECT_EQ(countRows(rows, 120), 2U);
    // One pull row for the drawer and one for each of the two door leaves; the walk keeps them as
    // separate rows.
    EXPECT_EQ(countRows(rows, 211), 3U);
    EXPECT_EQ(countRows(rows, 230), 2U);
}

TEST(CabinetBuild3D, TheCalculatedMaterialsListCountsTheFrontsAndTheirHardware)
{
    UnitSystemGuard units(false);
    CabinetFloor f;
    testing_support::ReportWatch watch{true};
    auto* box = new cabinet(cabinet::kBase, f.info);
    box->setWidth(inSixteenths(30.0));
    box->setDepthLine(pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 24.0)));
    box->setTopHeight(inSixteenths(36.0));
    box->setBottomHeight(0);
    box->setPlan(f.floor);
    // The list finds the cabinet through the floor, so it has to be in the floor's own list and
    // not just in a test's vector.
    f.floor->addCabinet(box);
    for (int slot = 0; slot < cabinet::cPullCount; ++slot) {
        box->setPullKind(slot, 0);
    }
    // Only the doors get a handle style. The two pulls expected at the end are therefore those of
    // the door leaves, and a third would mean the drawer was given one.
    box->setPullKind(0, 2);
    setFront(*box, {{5, 96}, {18, 100}});
    matList list(matColumnSet::reportDefaults(), &f.document, false);
    list.calculate(nullptr, f.floor, nullptr, false);
    int32_t drawers = 0;
    int32_t doors = 0;
    int32_t pulls = 0;
    // Counts are added up instead of rows, so the totals hold whether equal leaves are merged into
    // one row or listed apart. Category 15 is the one the leaf rows carry.
    for (const matRecord& row : list.rows(15)) {
        drawers += row.getItemNumber() == 100 ? row.getCount() : 0;
        doors += row.getItemNumber() == 120 ? row.getCount() : 0;
        pulls += row.getItemNumber() == 211 ? row.getCount() : 0;
    }
    EXPECT_EQ(drawers, 1);
    EXPECT_EQ(doors, 2);
    EXPECT_EQ(pulls, 2);
}

// The materials list measures a curved front by its length: the rows of a
// front along a quarter circle are those of a straight front as long as the
// arc, not of its chord.
TEST(CabinetSections, TheListLaysACurvedFrontOutStraightAlongItsLength)
{
    UnitSystemGuard units(false);
    SectionFloor f;
    cabinet& box = f.make();
    box.setPullKind(0, 2);
    setFront(box, {{5, 96}, {16, 100}});
    // A quarter circle of radius 24 round (0, 0): about 37.7 long, its chord
    // about 33.9.
    auto arcRun = std::make_unique<polyLine>();
    arcRun->appendEdge(new cirArc(Location2(0.0, 0.0), 24.0, 0.0, std::acos(-1.0) / 2.0, false));
    cabinet::setEdgeTag(arcRun->getLine(0), 3);
    cabinet::setFrontFaceEdge(arcRun->getLine(0), true);
    const double length = arcRun->getLine(0).getLength();
    ASSERT_NEAR(length, 12.0 * std::acos(-1.0), 1e-6);
    struct Case {
        const char* what;
        double straight;
        bool same;
    };
    // The second case keeps the first from passing for nothing: a straight front of the chord's
    // length, 24 times the square root of 2, must give other sizes than the arc, which shows that
    // the compared texts do depend on the length.
    for (const Case& c : {Case{"as long as the arc", length, true}, Case{"the chord", 24.0 * std::sqrt(2.0), false}}) {
        std::vector<matRecord> curved;
        box.buildFrontFaces(cabinet::BuildTarget{nullptr, &curved}, *arcRun, 3, 0, 3);
        std::vector<matRecord> straight;
        const std::unique_ptr<polyLine> run = frontRun(Location2(c.straight, 24.0), Location2(0.0, 24.0));
        box.buildFrontFaces(cabinet::BuildTarget{nullptr, &straight}, *run, 3, 0, 3);
        ASSERT_EQ(countRows(curved, 100), 1U) << c.what;
        ASSERT_EQ(countRows(curved, 120), 1U) << c.what;
        ASSERT_EQ(countRows(straight, 120), 1U) << c.what;
        EXPECT_EQ(rowOf(curved, 100)->getSize() == rowOf(straight, 100)->getSize(), c.same)
            << c.what << ": " << rowOf(curved, 100)->getSize() << " against " << rowOf(straight, 100)->getSize();
        EXPECT_EQ(rowOf(curved, 120)->getSize() == rowOf(straight, 120)->getSize(), c.same) << c.what;
    }
}

// The list walk of a cabinet with a paneled end lists the end's panels
// beside the front's leaves: one panel the height of the box under one row
// of doors, none for a plain end.
TEST(CabinetBuild3D, TheListWalkGivesThePanelsOfAPaneledEnd)
{
    UnitSystemGuard units(false);
    struct Case {
        int16_t leftFace; // 0 the default plain end, 4 paneled
        int16_t rightFace;
        size_t panels;
    };
    for (const Case c : {Case{0, 0, 0}, Case{4, 0, 1}, Case{4, 4, 2}}) {
        SectionFloor f;
        cabinet& box = f.make();
        setFront(box, {{5, 96}, {16, 100}});
        // Face 0 is the left end and face 1 the right. The drawer and door counts are checked in
        // each case too, so that paneling an end neither adds nor removes a row of the front.
        box.setFaceType(0, c.leftFace);
        box.setFaceType(1, c.rightFace);
        std::vector<matRecord> rows;
        box.buildAlongOutline(cabinet::BuildTarget{nullptr, &rows});
        EXPECT_EQ(countRows(rows, 110), c.panels) << c.leftFace << " " << c.rightFace;
        EXPECT_EQ(countRows(rows, 100), 1U) << c.leftFace << " " << c.rightFace;
        EXPECT_EQ(countRows(rows, 120), 1U) << c.leftFace << " " << c.rightFace;
    }
}
