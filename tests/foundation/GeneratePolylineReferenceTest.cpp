// Polyline generation against a plain reference: the pairs of the plain sweep
// (see AdjacencyReference.h) handed to the engine's join in the reference's
// order, on a copy of the same lines, then the owning polylines collected in
// the order of their first line. Figure-eights (four ends at one point),
// loops, chains, stars whose centre holds more ends than a window, lines that
// look different and ends a little off each other must give the same
// polylines, with the same edges in the same order and direction.
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AdjacencyReference.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/GeneratePolylineEngine.h"

namespace {

double unitRandom(std::mt19937_64& generator)
{
    return static_cast<double>(generator() >> 11) * 0x1.0p-53;
}

// Figures whose corners are shared by the ends of their sides, each side
// drawn in either direction, all sides in random order; every end is moved
// off its corner by less than a third of the tolerance, some not at all.
std::vector<Line*> makeFigures(uint64_t seed, int32_t cells = 60)
{
    std::mt19937_64 generator(seed);
    const double offset = GeneratePolylineEngine::kLineEndTolerance / 3.0;
    std::vector<Line*> lines;
    auto jitter = [&](const Location2& p) {
        if (generator() % 3 == 0) {
            return p;
        }
        return Location2(p.x + (unitRandom(generator) - 0.5) * offset, p.y + (unitRandom(generator) - 0.5) * offset);
    };
    auto side = [&](const Location2& a, const Location2& b, bool differs) {
        const bool forward = generator() % 2 == 0;
        Line* line = forward ? new Line(pvector(jitter(a), jitter(b))) : new Line(pvector(jitter(b), jitter(a)));
        if (differs) {
            line->setByLayerColor(byLayerColor(rgbColor(255, 0, 0), false));
        }
        lines.push_back(line);
    };
    auto figure = [&](const std::vector<Location2>& corners, bool closed) {
        const std::size_t count = corners.size();
        for (std::size_t k = 0; k + (closed ? 0 : 1) < count; ++k) {
            side(corners[k], corners[(k + 1) % count], generator() % 17 == 0);
        }
    };
    for (int32_t cell = 0; cell < cells; ++cell) {
        const Location2 at(100.0 * (cell % 8), 100.0 * (cell / 8));
        auto p = [&](double x, double y) { return Location2(at.x + x, at.y + y); };
        switch (generator() % 5) {
        case 0: // a figure-eight: two loops through one point
            figure({p(0, 0), p(10, 10), p(20, 0)}, true);
            figure({p(10, 10), p(0, 20), p(20, 20)}, true);
            break;
        case 1: // a loop of two sides, and a square
            side(p(0, 0), p(10, 5), false);
            side(p(10, 5), p(0, 0), false);
            figure({p(30, 0), p(40, 0), p(40, 10), p(30, 10)}, true);
            break;
        case 2: // a chain, and a chain that comes back through its start
            figure({p(0, 0), p(10, 0), p(10, 10), p(20, 10), p(20, 20)}, false);
            figure({p(40, 0), p(50, 0), p(50, 10), p(40, 0), p(40, -10)}, false);
            break;
        case 3: // a star: more ends at its centre than a window holds
            for (int32_t ray = 0; ray < 70; ++ray) {
                const double angle = 6.283185307179586 * ray / 70.0;
                side(p(30, 30), p(30 + 20 * std::cos(angle), 30 + 20 * std::sin(angle)), false);
            }
            break;
        default: // two figure-eights sharing a side
            figure({p(0, 0), p(10, 0), p(10, 10), p(0, 10)}, true);
            figure({p(10, 0), p(20, 0), p(20, 10), p(10, 10)}, true);
            figure({p(10, 10), p(20, 20), p(0, 20)}, true);
            break;
        }
    }
    for (std::size_t i = lines.size(); i > 1; --i) {
        std::swap(lines[i - 1], lines[static_cast<std::size_t>(generator() % i)]);
    }
    return lines;
}

// The reference: the plain sweep's pairs joined by the engine's own join, the
// owners collected in the order of their first line.
std::vector<std::unique_ptr<polyLineS>> referencePolylines(std::vector<Line*>& lines)
{
    GeneratePolylineEngine engine(lines, GeneratePolylineEngine::kLineEndTolerance);
    engine.addLineEnds();
    const std::vector<AdjacentPointRecord> records(engine.getRecords().begin(), engine.getRecords().end());
    const adjacency_reference::Reference reference = adjacency_reference::referenceSweep(
        records, false, engine.getTolerance(), [&engine](int32_t p, int32_t q) { return engine.areApart(p, q); });
    // The records stay in input order, so input positions are positions.
    const int32_t none[] = {-1};
    for (const adjacency_reference::Handed& pair : reference.pairs) {
        engine.handlePair(pair.first, pair.second, none);
    }

    std::vector<std::unique_ptr<polyLineS>> result;
    std::vector<polyLine*> owners;
    std::set<polyLine*> seen;
    for (Line* line : lines) {
        polyLine* owner = line->getOwnerPolyLine();
        if (owner == nullptr) {
            owner = new polyLine;
            owner->appendEdge(line);
            owner->recalculate();
        }
        if (seen.insert(owner).second) {
            owners.push_back(owner);
        }
    }
    for (polyLine* owner : owners) {
        auto copy = std::make_unique<polyLineS>(*owner);
        if (copy->isClosed()) {
            copy->fixOrientation();
        }
        result.push_back(std::move(copy));
        delete owner;
    }
    lines.clear();
    return result;
}

TEST(GeneratePolylineReference, SamePolylinesAsThePlainSweepJoined)
{
    // The last has more line ends than the caches hold, which the engine
    // orders by another way.
    const std::pair<uint64_t, int32_t> cases[] = {{1u, 60}, {2u, 60}, {3u, 60}, {4u, 1500}};
    for (const auto& [seed, cells] : cases) {
        SCOPED_TRACE(seed);
        std::vector<Line*> lines = makeFigures(seed, cells);
        std::vector<Line*> copies;
        for (const Line* line : lines) {
            copies.push_back(new Line(*line));
        }
        const std::vector<std::unique_ptr<polyLineS>> expected = referencePolylines(copies);
        const std::vector<std::shared_ptr<polyLineS>> found = generatePolylines(lines, false, false, false);
        EXPECT_TRUE(lines.empty());

        // The fixture joins, closes and leaves lines alone.
        std::size_t closed = 0;
        std::size_t single = 0;
        for (const auto& poly : expected) {
            closed += poly->isClosed() ? 1 : 0;
            single += poly->numEdges() == 1 ? 1 : 0;
        }
        EXPECT_GT(closed, 10u);
        EXPECT_GT(single, 0u);
        EXPECT_GT(expected.size(), closed + single);

        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            SCOPED_TRACE(k);
            const polyLineS& a = *found[k];
            const polyLineS& b = *expected[k];
            ASSERT_EQ(a.isClosed(), b.isClosed());
            ASSERT_EQ(a.numEdges(), b.numEdges());
            for (int32_t e = 0; e < a.numEdges(); ++e) {
                const Location2 aStart = a.getLine(e).getEndPoint(STARTV);
                const Location2 bStart = b.getLine(e).getEndPoint(STARTV);
                const Location2 aEnd = a.getLine(e).getEndPoint(ENDV);
                const Location2 bEnd = b.getLine(e).getEndPoint(ENDV);
                ASSERT_EQ(aStart.x, bStart.x) << "edge " << e;
                ASSERT_EQ(aStart.y, bStart.y) << "edge " << e;
                ASSERT_EQ(aEnd.x, bEnd.x) << "edge " << e;
                ASSERT_EQ(aEnd.y, bEnd.y) << "edge " << e;
                ASSERT_EQ(a.getLine(e).isColorByLayer(), b.getLine(e).isColorByLayer()) << "edge " << e;
            }
        }
    }
}

} // namespace

namespace {

// How the lines of a fixture are marked before they are joined: plain loose
// lines, which the engine joins in its own lists; some with arrows, which
// the results take as copies; some gable lines, whose layer changes when
// they join a polyline, so that each pair is joined as it comes.
enum class Marking { Plain, Arrows, Gables };

// Varies the look of some lines (weight, style, stored layer) and marks
// some as asked; lines that look different must stay apart.
void markLines(std::vector<Line*>& lines, Marking marking, uint64_t seed)
{
    std::mt19937_64 generator(seed);
    for (Line* line : lines) {
        const uint64_t pick = generator() % 23;
        if (pick == 0) {
            line->setLineWeight(3);
        } else if (pick == 1) {
            line->setLineStyle(2);
        } else if (pick == 2) {
            line->setLayerId(LayerID(5));
        }
        if (generator() % 11 == 0) {
            if (marking == Marking::Arrows) {
                line->makeEndRecord();
            } else if (marking == Marking::Gables) {
                line->setFlags(static_cast<uint8_t>(line->getFlags() | CADObject::kGableLine));
            }
        }
    }
}

// The owners of the lines after the engine's own run (as a caller that
// drives the engine gets them), copied in the order of their first line.
std::vector<std::unique_ptr<polyLineS>> ownersAfterRun(std::vector<Line*>& lines)
{
    {
        GeneratePolylineEngine engine(lines, GeneratePolylineEngine::kLineEndTolerance);
        engine.addLineEnds();
        engine.run();
    }
    std::vector<polyLine*> owners;
    std::set<polyLine*> seen;
    for (Line* line : lines) {
        polyLine* owner = line->getOwnerPolyLine();
        if (owner == nullptr) {
            owner = new polyLine;
            owner->appendEdge(line);
            owner->recalculate();
        }
        if (seen.insert(owner).second) {
            owners.push_back(owner);
        }
    }
    std::vector<std::unique_ptr<polyLineS>> result;
    for (polyLine* owner : owners) {
        auto copy = std::make_unique<polyLineS>(*owner);
        if (copy->isClosed()) {
            copy->fixOrientation();
        }
        result.push_back(std::move(copy));
        delete owner;
    }
    lines.clear();
    return result;
}

// Every field the joins set: the polyline's closure, box and attributes, and
// each edge's ends, attributes, slot and owner.
void expectSamePolyline(const polyLine& a, const polyLine& b)
{
    ASSERT_EQ(a.isClosed(), b.isClosed());
    ASSERT_EQ(a.numEdges(), b.numEdges());
    double box[2][4];
    a.getBox2D(box[0][0], box[0][1], box[0][2], box[0][3]);
    b.getBox2D(box[1][0], box[1][1], box[1][2], box[1][3]);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(box[0][k], box[1][k]) << "box " << k;
    }
    auto expectSameLook = [](const CADObject& x, const CADObject& y) {
        LayerID layerX;
        LayerID layerY;
        x.getLayerId(layerX);
        y.getLayerId(layerY);
        EXPECT_EQ(layerX.value(), layerY.value());
        EXPECT_EQ(x.getLineWeight(), y.getLineWeight());
        EXPECT_EQ(x.getLineStyle(), y.getLineStyle());
        EXPECT_TRUE(x.getByLayerColor() == y.getByLayerColor());
        EXPECT_EQ(x.getFlags(), y.getFlags());
        EXPECT_EQ(x.getEndRecord() != nullptr, y.getEndRecord() != nullptr);
    };
    expectSameLook(a, b);
    for (int32_t e = 0; e < a.numEdges(); ++e) {
        SCOPED_TRACE(e);
        const Line& x = a.getLine(e);
        const Line& y = b.getLine(e);
        for (const int16_t end : {STARTV, ENDV}) {
            EXPECT_EQ(x.getEndPoint(end).x, y.getEndPoint(end).x);
            EXPECT_EQ(x.getEndPoint(end).y, y.getEndPoint(end).y);
        }
        expectSameLook(x, y);
        EXPECT_EQ(x.getListIndex(), e);
        EXPECT_EQ(x.getOwnerPolyLine(), &a);
        EXPECT_EQ(y.getOwnerPolyLine(), &b);
    }
}

} // namespace

TEST(GeneratePolylineReference, EveryWayOfJoiningGivesTheSamePolylinesFieldByField)
{
    // The pairs of the plain sweep joined one by one are the yardstick; the
    // generated polylines and the owners after the engine's own run must
    // equal them in every field, whichever way the engine joined. Gable
    // lines take another layer as they join, which makes the joins depend on
    // the order of the pairs: there the engine's own run, which joins its
    // pairs one by one as it finds them, is the yardstick.
    const std::pair<uint64_t, int32_t> cases[] = {{5u, 60}, {6u, 60}, {7u, 1500}};
    for (const Marking marking : {Marking::Plain, Marking::Arrows, Marking::Gables}) {
        for (const auto& [seed, cells] : cases) {
            SCOPED_TRACE(testing::Message() << "marking " << static_cast<int>(marking) << " seed " << seed);
            std::vector<Line*> lines = makeFigures(seed, cells);
            markLines(lines, marking, seed);
            std::vector<Line*> joinedOneByOne;
            std::vector<Line*> joinedByRun;
            for (const Line* line : lines) {
                joinedOneByOne.push_back(new Line(*line));
                joinedByRun.push_back(new Line(*line));
            }
            const std::vector<std::unique_ptr<polyLineS>> expected = referencePolylines(joinedOneByOne);
            const std::vector<std::unique_ptr<polyLineS>> afterRun = ownersAfterRun(joinedByRun);
            const std::vector<std::shared_ptr<polyLineS>> found = generatePolylines(lines, false, false, false);

            std::size_t joined = 0;
            for (const auto& poly : expected) {
                joined += poly->numEdges() > 1 ? 1 : 0;
            }
            EXPECT_GT(joined, 20u);
            ASSERT_EQ(afterRun.size(), found.size());
            for (std::size_t k = 0; k < found.size(); ++k) {
                SCOPED_TRACE(k);
                expectSamePolyline(*found[k], *afterRun[k]);
            }
            if (marking != Marking::Gables) {
                ASSERT_EQ(found.size(), expected.size());
                for (std::size_t k = 0; k < expected.size(); ++k) {
                    SCOPED_TRACE(k);
                    expectSamePolyline(*found[k], *expected[k]);
                }
            }
        }
    }
}
