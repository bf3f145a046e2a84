// Cabinet moldings in 3D: the runs along a cabinet's exposed edges at the
// molding's elevation, joined across neighbours with the same molding, and
// their faces built once by the cabinet that owns the joined run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cabinets/CabinetFaces.h"
#include "cabinets/CabinetFloor.h"
#include "cabinets/cabinet.h"
#include "cad/ExtrusionPolyLine.h"
#include "cad/Line.h"
#include "document/SparsePtrArray.h"
#include "foundation/Units.h"
#include "shape/moldingObject.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// Wall cabinets 24 wide and 12 deep from 54 to 84 inches, facing +y with
// the middle of their back at (x, 0), each with one molding.
struct MoldingFloor : CabinetFloor {
    std::vector<std::unique_ptr<cabinet>> cabinets;

    cabinet& make(double x, double height = 3.0, double projection = 2.0, double offset = 0.0)
    {
        cabinets.push_back(std::make_unique<cabinet>(Location2(x, 0.0), inSixteenths(24), inSixteenths(-12),
                                                     inSixteenths(84), inSixteenths(54), floor));
        cabinet& made = *cabinets.back();
        made.setKind(cabinet::kWall);
        made.setDepthLine(pvector(Location2(x, 0.0), Vector2(0.0, 1.0, 12.0)));
        made.setFlatCornerWidth(0);
        made.setPullKind(3, 0);
        made.setPullKind(4, 0);
        SparsePtrArray<lobject*> moldings;
        auto* crown = new moldingObject();
        crown->setHeight(height);
        crown->setProjection(projection);
        crown->setElevation(offset);
        moldings.setAt(0, crown);
        made.setMoldings(&moldings);
        delete crown;
        return made;
    }
    static void join(cabinet& a, cabinet& b)
    {
        a.setContact(0, &b, 1);
        b.setContact(1, &a, 0);
    }
};

struct RunCount {
    int open = 0;
    int closed = 0;
    double length = 0.0;
};

RunCount countRuns(const cabinet::MoldingRunList& runs)
{
    RunCount c;
    for (const cabinet::MoldingRun& entry : runs) {
        if (entry.run == nullptr) {
            continue;
        }
        (entry.run->isClosed() ? c.closed : c.open)++;
        for (const Line* edge : entry.run->getEdges()) {
            c.length += edge->getLength();
        }
    }
    return c;
}

} // namespace

// One cabinet standing free: its molding runs once round it and closes; a
// molding without width or height, or above the cabinet, makes no run.
// Setting a list of moldings copies it; an empty list (or none) takes the
// cabinet's moldings away.
TEST(CabinetMoldings, AnEmptyListOfMoldingsRemovesTheCabinetsMoldings)
{
    for (const bool none : {false, true}) {
        SCOPED_TRACE(none ? "no list" : "an empty list");
        MoldingFloor doc;
        cabinet& cab = doc.make(0.0);
        ASSERT_NE(cab.getSubObjects(), nullptr);
        ASSERT_EQ(cab.getSubObjects()->countObjects(), 1);
        const SparsePtrArray<lobject*> empty;
        cab.setMoldings(none ? nullptr : &empty);
        EXPECT_TRUE(cab.getSubObjects() == nullptr || cab.getSubObjects()->countObjects() == 0);
    }
}

TEST(CabinetMoldings, AMoldingRunsRoundAFreeStandingCabinetAndCloses)
{
    struct Case {
        double height;
        double projection;
        double offset;
        int closed;
    };
    for (const Case c : {Case{3, 2, 0, 1}, Case{0, 2, 0, 0}, Case{3, 0, 0, 0}, Case{3, 2, 30.0625, 0},
                         Case{3, 2, -3.0625, 0}, Case{3, 2, 30, 1}}) {
        MoldingFloor f;
        cabinet& a = f.make(0.0, c.height, c.projection, c.offset);
        cabinet::MoldingRunList runs;
        a.addMoldingRuns(runs);
        const RunCount counted = countRuns(runs);
        EXPECT_EQ(counted.closed, c.closed) << c.height << " " << c.projection << " " << c.offset;
        EXPECT_EQ(counted.open, 0) << c.height << " " << c.projection << " " << c.offset;
        if (c.closed == 1) {
            EXPECT_NEAR(counted.length, 72.0, 1e-9);
        }
    }
}

// Two cabinets side by side with the same crown molding: their runs join
// into one that closes round both (the shared side carries none), also
// across a gap between them that each closes half of; another molding never
// joins.
TEST(CabinetMoldings, EqualMoldingsOfNeighboursJoinIntoOneRun)
{
    struct Case {
        const char* what;
        double gap;
        double otherHeight;
        int open;
        int closed;
        double length;
    };
    const Case cases[] = {
        {"side by side", 0.0, 3.0, 0, 1, 120.0},
        {"an inch apart", 1.0, 3.0, 0, 1, 122.0},
        {"another molding", 0.0, 4.0, 2, 0, 120.0},
    };
    for (const Case& c : cases) {
        MoldingFloor f;
        cabinet& a = f.make(0.0);
        cabinet& b = f.make(-24.0 - c.gap, c.otherHeight);
        MoldingFloor::join(a, b);
        cabinet::MoldingRunList runs;
        b.addMoldingRuns(runs);
        a.addMoldingRuns(runs);
        cabinet::joinMoldingRuns(runs);
        const RunCount counted = countRuns(runs);
        EXPECT_EQ(counted.open, c.open) << c.what;
        EXPECT_EQ(counted.closed, c.closed) << c.what;
        EXPECT_NEAR(counted.length, c.length, 1e-9) << c.what;
        a.setContact(0, nullptr, 0);
        b.setContact(1, nullptr, 0);
    }
    // Free-standing apart, each runs round itself.
    MoldingFloor f;
    cabinet::MoldingRunList runs;
    f.make(0.0).addMoldingRuns(runs);
    f.make(-24.5).addMoldingRuns(runs);
    cabinet::joinMoldingRuns(runs);
    const RunCount counted = countRuns(runs);
    EXPECT_EQ(counted.closed, 2);
    EXPECT_NEAR(counted.length, 144.0, 1e-9);
}

// Runs whose ends lie within half an inch join: in line they become one
// edge, at an angle they are cut where their edges meet; farther apart they
// stay two.
TEST(CabinetMoldings, RunsJoinWithinHalfAnInch)
{
    struct Case {
        Location2 start;
        Location2 end;
        int runs;
        int edges;
        double length;
    };
    const Case cases[] = {
        {Location2(10.5, 0), Location2(20, 0), 1, 1, 20.0},
        {Location2(10.5001, 0), Location2(20, 0), 2, 2, 19.4999},
        {Location2(10.3, 0.3), Location2(10.3, 10), 1, 2, 20.3},
        {Location2(10.3, 0.6), Location2(10.3, 10), 2, 2, 19.4},
    };
    for (const Case& c : cases) {
        moldingObject crown;
        crown.setHeight(3.0);
        crown.setProjection(2.0);
        cabinet::MoldingRunList runs;
        for (const pvector& line : {pvector(Location2(0, 0), Location2(10, 0)), pvector(c.start, c.end)}) {
            auto run = std::make_unique<ExtrusionPolyLine>();
            run->setClosed(false);
            run->addMolding(new moldingObject(crown));
            run->appendEdge(new Line(line));
            runs.push_back(cabinet::MoldingRun{std::move(run), nullptr, 0});
        }
        cabinet::joinMoldingRuns(runs);
        const RunCount counted = countRuns(runs);
        EXPECT_EQ(counted.open, c.runs) << c.start.x << " " << c.start.y;
        EXPECT_NEAR(counted.length, c.length, 1e-9) << c.start.x << " " << c.start.y;
        int edges = 0;
        for (const cabinet::MoldingRun& entry : runs) {
            edges += entry.run != nullptr ? entry.run->numEdges() : 0;
        }
        EXPECT_EQ(edges, c.edges) << c.start.x << " " << c.start.y;
    }
}

// The joined run is built once, by the cabinet that owns it: the faces
// stand outside the two boxes, from 3 inches below their top up to it.
TEST(CabinetMoldings, TheJoinedRunIsBuiltOnceOutsideTheBoxesBelowTheTop)
{
    MoldingFloor f;
    cabinet& a = f.make(0.0);
    cabinet& b = f.make(-24.0);
    a.setSequenceNumber(2);
    b.setSequenceNumber(1);
    MoldingFloor::join(a, b);
    plan3D model(f.floor, f.info);
    const size_t before = model.getFaces().size();
    b.buildMoldings(model);
    const size_t afterFirst = model.getFaces().size();
    a.buildMoldings(model);
    const size_t afterSecond = model.getFaces().size();
    EXPECT_GT(afterFirst, before);
    EXPECT_EQ(afterFirst + 0, afterSecond);
    std::vector<Face*> faces;
    for (size_t k = before; k < afterSecond; ++k) {
        faces.push_back(model.getFaces()[k].get());
    }
    const cabinet_test::Extent e = cabinet_test::extentOf(faces);
    EXPECT_NEAR(e.lowZ, 81.0, 1e-6);
    EXPECT_NEAR(e.highZ, 84.0, 1e-6);
    EXPECT_NEAR(e.lowX, -38.0, 1e-6);
    EXPECT_NEAR(e.highX, 14.0, 1e-6);
    EXPECT_NEAR(e.lowY, -2.0, 1e-6);
    EXPECT_NEAR(e.highY, 14.0, 1e-6);
    for (const Face* face : faces) {
        EXPECT_EQ(face->getOwner(), static_cast<const FaceObject*>(&b));
    }
}

namespace {

// A fixed stream of numbers, the same with every standard library.
struct MoldingJoinDice {
    std::mt19937 random{20270101U};
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(random() % n); }
    // A value in [0, 1) in steps of 1/1024, so that points fall anywhere
    // within the search cells, on their borders too.
    double fraction() { return double(random() % 1024U) / 1024.0; }
};

// Runs of every kind a join meets, as scattered pieces: chains in line
// with gaps below, at and above the join distance; zigzags whose edges meet
// at right angles with ends a little apart; boxes of four sides that close;
// forks where two runs start near one end; two-edge runs; and another
// molding among them. The pieces lie on a wide field and are listed
// shuffled.
cabinet::MoldingRunList scatteredMoldingRuns(int pieces)
{
    MoldingJoinDice dice;
    moldingObject crowns[2];
    crowns[0].setHeight(3.0);
    crowns[0].setProjection(2.0);
    crowns[1].setHeight(4.0);
    crowns[1].setProjection(2.0);
    cabinet::MoldingRunList runs;
    const auto add = [&](std::vector<pvector> lines, int crown) {
        auto run = std::make_unique<ExtrusionPolyLine>();
        run->setClosed(false);
        run->addMolding(new moldingObject(crowns[crown]));
        for (const pvector& line : lines) {
            run->appendEdge(new Line(line));
        }
        runs.push_back(cabinet::MoldingRun{std::move(run), nullptr, int32_t(runs.size())});
    };
    const double gaps[] = {0.0, 0.25, 0.5, 0.5001, 0.75};
    for (int k = 0; k < pieces; ++k) {
        const double x0 = 64.0 * dice.below(60) + dice.fraction();
        const double y0 = 64.0 * dice.below(60) + dice.fraction();
        const int crown = dice.below(8) == 0 ? 1 : 0;
        switch (dice.below(5)) {
        case 0: { // a chain in line
            double x = x0;
            for (int n = 2 + int(dice.below(5)); n > 0; --n) {
                const double length = 4.0 + 8.0 * dice.fraction();
                add({pvector(Location2(x, y0), Location2(x + length, y0))}, dice.below(10) == 0 ? 1 - crown : crown);
                x += length + gaps[dice.below(5)];
            }
            break;
        }
        case 1: { // a zigzag of right angles
            Location2 p(x0, y0);
            for (int n = 2 + int(dice.below(4)); n > 0; --n) {
                const bool across = n % 2 == 0;
                const Location2 q = across ? Location2(p.x + 6.0, p.y) : Location2(p.x, p.y + 6.0);
                add({pvector(p, q)}, crown);
                p = Location2(q.x + 0.4 * dice.fraction() - 0.2, q.y + 0.4 * dice.fraction() - 0.2);
            }
            break;
        }
        case 2: { // a box of four sides, ends meeting or a little apart
            const double w = 10.0 + 10.0 * dice.fraction();
            const double h = 10.0 + 10.0 * dice.fraction();
            const Location2 c[4] = {Location2(x0, y0), Location2(x0 + w, y0), Location2(x0 + w, y0 + h),
                                    Location2(x0, y0 + h)};
            const double jitter = dice.below(2) == 0 ? 0.0 : 0.3;
            for (int side = 0; side < 4; ++side) {
                const Location2 start(c[side].x + jitter * dice.fraction(), c[side].y);
                add({pvector(start, c[(side + 1) % 4])}, crown);
            }
            break;
        }
        case 3: { // a fork: two runs start near the end of a third
            add({pvector(Location2(x0, y0), Location2(x0 + 10.0, y0))}, crown);
            add({pvector(Location2(x0 + 10.0, y0 + 0.1), Location2(x0 + 10.0, y0 + 12.0))}, crown);
            add({pvector(Location2(x0 + 10.2, y0), Location2(x0 + 22.0, y0))}, crown);
            break;
        }
        default: { // two-edge runs that turn, one continuing the other
            const Location2 a(x0, y0);
            const Location2 b(x0 + 8.0, y0);
            const Location2 c(x0 + 8.0, y0 + 8.0);
            add({pvector(a, b), pvector(b, c)}, crown);
            add({pvector(Location2(c.x, c.y + gaps[dice.below(5)]), Location2(c.x, c.y + 16.0)),
                 pvector(Location2(c.x, c.y + 16.0), Location2(c.x - 8.0, c.y + 16.0))},
                crown);
            break;
        }
        }
    }
    for (size_t i = runs.size(); i > 1; --i) {
        std::swap(runs[i - 1], runs[dice.below(uint32_t(i))]);
    }
    return runs;
}

// The joined runs as text: each run left, in list order, with its place,
// whether it closes, its molding and each edge's ends, tag and flags.
std::string describeMoldingRuns(const cabinet::MoldingRunList& runs)
{
    std::string text;
    char buffer[160];
    for (size_t i = 0; i < runs.size(); ++i) {
        const ExtrusionPolyLine* run = runs[i].run.get();
        if (run == nullptr) {
            continue;
        }
        auto& moldings = const_cast<ExtrusionPolyLine*>(run)->getMoldings();
        const moldingObject* molding = moldings.size() > 0 ? moldings.getAt(0) : nullptr;
        std::snprintf(buffer, sizeof(buffer), "%zu %d %d %.1f:", i, runs[i].index, run->isClosed() ? 1 : 0,
                      molding != nullptr ? molding->getHeight() : -1.0);
        text += buffer;
        for (const Line* edge : run->getEdges()) {
            const Location2 a = edge->getStart();
            const Location2 b = edge->getEndPoint(ENDV);
            std::snprintf(buffer, sizeof(buffer), " (%.6f %.6f %.6f %.6f %u %u)", a.x, a.y, b.x, b.y,
                          unsigned(edge->getTag()), unsigned(edge->getLineFlags()));
            text += buffer;
        }
        text += '\n';
    }
    return text;
}

uint64_t moldingRunsDigest(const std::string& text)
{
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash = (hash ^ uint64_t(static_cast<unsigned char>(c))) * 1099511628211ULL;
    }
    return hash;
}

} // namespace

// Thousands of scattered runs listed shuffled join as they always have:
// the text of the joined runs (which run keeps each joined run, its edges
// in order and where they were cut) has the digest it had when runs near
// an end were found by a search of every run in list order.
TEST(CabinetMoldings, ShuffledRunsJoinAsTheyAlwaysHave)
{
    UnitSystemGuard units(false);
    cabinet::MoldingRunList runs = scatteredMoldingRuns(1500);
    const size_t listed = runs.size();
    cabinet::joinMoldingRuns(runs);
    const std::string text = describeMoldingRuns(runs);
    const RunCount counted = countRuns(runs);
    EXPECT_EQ(listed, 4974U);
    EXPECT_EQ(counted.open, 2042);
    EXPECT_EQ(counted.closed, 300);
    EXPECT_NEAR(counted.length, 56562.254390, 1e-5);
    EXPECT_EQ(moldingRunsDigest(text), 0xba3b8a690cb9ddb4ULL);
}

// Which run keeps a joined run, and in what order its edges come, follow
// the list: each run in list order takes in the first run in list order
// that starts near its end, again and again, so a ring is kept by the first
// of its runs listed and starts with that run's edge; a run is taken in at
// its start only, never at its end.
TEST(CabinetMoldings, TheRunListedFirstKeepsTheJoinedRunAndTakesTheFirstListedRunNearItsEnd)
{
    using Points = std::vector<Location2>;
    struct Kept {
        bool closed;
        Points points;
    };
    struct Case {
        const char* what;
        std::vector<Points> runs;
        // Each entry after the join: none when taken in.
        std::vector<std::optional<Kept>> left;
    };
    const Points a{{0, 0}, {10, 0}};
    const Points b{{10, 0}, {10, 10}};
    const Points c{{10, 10}, {0, 10}};
    const Points d{{0, 10}, {0, 0}};
    const Points inLine{{10.05, 0}, {20, 0}};
    const Points across{{10, 0.3}, {10, 10}};
    const std::vector<Case> cases = {
        {"a ring listed from its second side",
         {b, c, d, a},
         {Kept{true, {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}}}, std::nullopt, std::nullopt, std::nullopt}},
        {"the same ring listed from its third side",
         {c, d, a, b},
         {Kept{true, {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}}}, std::nullopt, std::nullopt, std::nullopt}},
        {"a run joined at both ends, the middle one listed first",
         {{{10.25, 0}, {20, 0}}, {{20.25, 0}, {30, 0}}, {{0, 0}, {10, 0}}},
         {std::nullopt, std::nullopt, Kept{false, {{0, 0}, {30, 0}}}}},
        {"two runs start near an end: the one listed first is taken in",
         {a, across, inLine},
         {Kept{false, {{0, 0}, {10, 0}, {10, 10}}}, std::nullopt, Kept{false, inLine}}},
        {"the same runs listed the other way round",
         {a, inLine, across},
         {Kept{false, {{0, 0}, {20, 0}}}, std::nullopt, Kept{false, across}}},
        {"a run pointing back ends near the end of another",
         {a, {{20, 0}, {10.2, 0}}},
         {Kept{false, a}, Kept{false, {{20, 0}, {10.2, 0}}}}},
    };
    UnitSystemGuard units(false);
    moldingObject crown;
    crown.setHeight(3.0);
    crown.setProjection(2.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cabinet::MoldingRunList runs;
        for (const Points& points : c.runs) {
            auto run = std::make_unique<ExtrusionPolyLine>();
            run->setClosed(false);
            run->addMolding(new moldingObject(crown));
            for (size_t k = 1; k < points.size(); ++k) {
                run->appendEdge(new Line(pvector(points[k - 1], points[k])));
            }
            runs.push_back(cabinet::MoldingRun{std::move(run), nullptr, int32_t(runs.size())});
        }
        cabinet::joinMoldingRuns(runs);
        ASSERT_EQ(runs.size(), c.left.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(runs[i].run != nullptr, c.left[i].has_value());
            if (!c.left[i]) {
                continue;
            }
            const ExtrusionPolyLine& run = *runs[i].run;
            EXPECT_EQ(run.isClosed(), c.left[i]->closed);
            const std::vector<Line*> edges = run.getEdges();
            const Points& points = c.left[i]->points;
            ASSERT_EQ(edges.size() + 1, points.size());
            for (size_t k = 0; k < edges.size(); ++k) {
                EXPECT_EQ(edges[k]->getOwnerPolyLine(), &run);
                EXPECT_EQ(edges[k]->getListIndex(), int32_t(k));
                EXPECT_NEAR(edges[k]->getStart().distanceTo(points[k]), 0.0, 1e-9) << k;
                EXPECT_NEAR(edges[k]->getEndPoint(ENDV).distanceTo(points[k + 1]), 0.0, 1e-9) << k;
            }
        }
    }
}

// Runs join only where their moldings are equal, however many different
// moldings the list holds: of two runs starting at the same place after a
// run's end, the one with the other molding is passed over though listed
// first. A molding with a height that is not a number equals no molding,
// not even itself: a box of its runs stays four runs where an ordinary one
// closes.
TEST(CabinetMoldings, RunsJoinOnlyWhereTheirMoldingsAreEqualHoweverManyMoldingsThereAre)
{
    UnitSystemGuard units(false);
    constexpr int kMoldings = 40;
    const auto moldingOf = [](double height) {
        auto* molding = new moldingObject();
        molding->setHeight(height);
        molding->setProjection(2.0);
        return molding;
    };
    cabinet::MoldingRunList runs;
    const auto add = [&](double height, std::vector<pvector> lines) {
        auto run = std::make_unique<ExtrusionPolyLine>();
        run->setClosed(false);
        run->addMolding(moldingOf(height));
        for (const pvector& line : lines) {
            run->appendEdge(new Line(line));
        }
        runs.push_back(cabinet::MoldingRun{std::move(run), nullptr, int32_t(runs.size())});
    };
    // The boxes first: a box of four runs, and one run round a box.
    for (const double height : {std::nan(""), 3.0}) {
        const double x = std::isnan(height) ? 0.0 : 50.0;
        const Location2 c[4] = {Location2(x, -100), Location2(x + 10, -100), Location2(x + 10, -90),
                                Location2(x, -90)};
        for (int side = 0; side < 4; ++side) {
            add(height, {pvector(c[side], c[(side + 1) % 4])});
        }
        const auto below = [&](int side) {
            const Location2 a = c[side];
            const Location2 b = c[(side + 1) % 4];
            return pvector(Location2(a.x, a.y - 30.0), Location2(b.x, b.y - 30.0));
        };
        add(height, {below(0), below(1), below(2), below(3)});
    }
    const auto heightOf = [](int k) { return 3.0 + 0.01 * double(k % kMoldings); };
    const size_t rows = runs.size();
    for (int k = 0; k < kMoldings; ++k) {
        const double y = 10.0 * k;
        add(heightOf(k), {pvector(Location2(0, y), Location2(10, y))});
        add(heightOf(k + 1), {pvector(Location2(10.25, y), Location2(20, y))});
        add(heightOf(k), {pvector(Location2(10.25, y), Location2(20, y))});
    }
    cabinet::joinMoldingRuns(runs);
    for (int k = 0; k < kMoldings; ++k) {
        SCOPED_TRACE(k);
        const size_t at = rows + size_t(3 * k);
        ASSERT_NE(runs[at].run, nullptr);
        ASSERT_EQ(runs[at].run->getEdges().size(), 1U);
        EXPECT_NEAR(runs[at].run->getLastLine()->getEndPoint(ENDV).distanceTo(Location2(20, 10.0 * k)), 0.0, 1e-9);
        ASSERT_NE(runs[at + 1].run, nullptr);
        EXPECT_NEAR(runs[at + 1].run->getFirstLine()->getStart().x, 10.25, 1e-12);
        EXPECT_EQ(runs[at + 2].run, nullptr);
    }
    // Not a number: the four runs and the run round the box stay open.
    for (size_t at = 0; at < 5; ++at) {
        ASSERT_NE(runs[at].run, nullptr) << at;
        EXPECT_FALSE(runs[at].run->isClosed()) << at;
        EXPECT_EQ(runs[at].run->getEdges().size(), at < 4 ? 1U : 4U) << at;
    }
    // An ordinary molding: both close.
    for (const size_t at : {size_t(5), size_t(9)}) {
        ASSERT_NE(runs[at].run, nullptr) << at;
        EXPECT_TRUE(runs[at].run->isClosed()) << at;
        EXPECT_EQ(runs[at].run->getEdges().size(), 4U) << at;
    }
    for (const size_t at : {size_t(6), size_t(7), size_t(8)}) {
        EXPECT_EQ(runs[at].run, nullptr) << at;
    }
}

TEST(CabinetMoldings, AMatchingMoldingIsTheFirstAtTheSameHeightWithTheSameProfileOffsetAndMaterial)
{
    struct Item {
        double offset;
        int16_t material;
    };
    struct Case {
        const char* what;
        double otherTop;
        std::vector<Item> theirs;
        bool matches;
        int32_t index;
    };
    const int16_t plain = static_cast<int16_t>(0x8000);
    const std::vector<Case> cases = {
        {"the same molding", 84.0, {{0.0, plain}}, true, 0},
        {"another material", 84.0, {{0.0, 3}}, false, -1},
        {"after one at another height", 84.0, {{5.0, plain}, {0.0, plain}}, true, 1},
        // A sixteenth higher, a sixteenth down is at this molding's height:
        // that one decides, though the next one would match.
        {"the first at its height differs", 84.0 + 1.0 / 16.0, {{1.0 / 16.0, plain}, {0.0, plain}}, false, -1},
        {"more than a tenth higher", 84.25, {{0.0, plain}}, false, -1},
        {"no moldings", 84.0, {}, false, -1},
    };
    for (const Case& c : cases) {
        MoldingFloor f;
        cabinet& mine = f.make(0.0);
        cabinet other(Location2(24.0, 0.0), inSixteenths(24), inSixteenths(-12),
                      inSixteenths(c.otherTop), inSixteenths(54), f.floor);
        other.setKind(cabinet::kWall);
        SparsePtrArray<lobject*> list;
        std::vector<std::unique_ptr<moldingObject>> made;
        for (size_t i = 0; i < c.theirs.size(); ++i) {
            made.push_back(std::make_unique<moldingObject>());
            made.back()->setHeight(3.0);
            made.back()->setProjection(2.0);
            made.back()->setElevation(c.theirs[i].offset);
            made.back()->setMaterialNumber(0, c.theirs[i].material);
            list.setAt(static_cast<int32_t>(i), made.back().get());
        }
        other.setMoldings(&list);
        const auto* own = dynamic_cast<const moldingObject*>(mine.getSubObjects()->getAt(0));
        ASSERT_NE(own, nullptr);
        int32_t index = -1;
        EXPECT_EQ(mine.findMatchingMolding(*own, other, index), c.matches) << c.what;
        EXPECT_EQ(index, c.index) << c.what;
    }
}

