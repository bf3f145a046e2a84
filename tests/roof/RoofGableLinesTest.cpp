// Gable lines drawn along walls: the roof edges they split and the gables
// the roof gets there.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "roof/RoofGableLines.h"
#include "roof/roofSurf.h"

namespace {

// A gable line from a to b.
std::unique_ptr<Line> gableLine(Location2 a, Location2 b)
{
    auto line = std::make_unique<Line>(pvector(a, b));
    line->setFlags(uint8_t(line->getFlags() | CADObject::kGableLine));
    return line;
}

struct PieceShape {
    double from;
    double to;
    bool vertical;
};

// The pieces of a 300-unit edge along y = 0 running in -x (the roof lies on
// its right, at y > 0) when the line lies over [from, to] of x at height y.
std::vector<PieceShape> split(double y, double from, double to, bool secondRules = false, size_t* linesLeft = nullptr)
{
    roofSurf edge(Line(pvector(Location2(300, 0), Location2(0, 0))));
    edge.setPitchAngle(26.5);
    std::unique_ptr<Line> line = gableLine({from, y}, {to, y});
    std::vector<const Line*> lines{line.get()};
    std::vector<roofSurf*> pieces;
    edge.splitAtGableLines(pieces, lines, secondRules);
    std::vector<PieceShape> shapes;
    for (roofSurf* piece : pieces) {
        const pvector& p = piece->getPvector();
        shapes.push_back({p.getStart().x, p.getEndPoint(ENDV).x, piece->isVertical()});
        if (piece->isVertical()) {
            EXPECT_EQ(piece->getPitchAngle(), 90.0);
            EXPECT_NE(piece->getSurfFlags() & roofSurf::kGableLinePiece, 0u);
        } else {
            EXPECT_EQ(piece->getPitchAngle(), 26.5);
        }
    }
    EXPECT_EQ(pieces.back(), &edge);
    for (roofSurf* piece : pieces) {
        if (piece != &edge) {
            delete piece;
        }
    }
    if (linesLeft != nullptr) {
        *linesLeft = lines.size();
    }
    return shapes;
}

} // namespace

TEST(RoofGableLines, ALineJustInsideAWallMakesTheStretchAlongItVertical)
{
    struct Case {
        const char* what;
        double y, from, to;
        bool secondRules;
        std::vector<PieceShape> pieces;
    };
    const std::vector<Case> cases = {
        {"over the whole wall, 5 inside", 5, 0, 300, false, {{300, 0, true}}},
        {"drawn the other way", 5, 300, 0, false, {{300, 0, true}}},
        {"over the middle third", 5, 100, 200, false, {{300, 200, false}, {200, 100, true}, {100, 0, false}}},
        {"stopping 4 short of the wall's end", 5, 4, 200, false, {{300, 200, false}, {200, 0, true}}},
        {"stopping 6 short of the wall's end", 5, 6, 200, false,
         {{300, 200, false}, {200, 6, true}, {6, 0, false}}},
        {"starting 4 after the wall's start", 5, 0, 296, false, {{300, 0, true}}},
        {"outside the roof", -5, 0, 300, false, {{300, 0, false}}},
        {"a unit inside", 1, 0, 300, false, {{300, 0, false}}},
        {"just under 19 inside", 18.9, 0, 300, false, {{300, 0, true}}},
        {"19 inside", 19, 0, 300, false, {{300, 0, false}}},
        {"19 inside, second rules", 19, 0, 300, true, {{300, 0, true}}},
        {"24 long", 5, 100, 124, false, {{300, 0, false}}},
        {"25 long", 5, 100, 125, false, {{300, 125, false}, {125, 100, true}, {100, 0, false}}},
        {"running past the wall's end", 5, -100, 200, false, {{300, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t left = 0;
        const std::vector<PieceShape> got = split(c.y, c.from, c.to, c.secondRules, &left);
        ASSERT_EQ(got.size(), c.pieces.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].from, c.pieces[i].from, 1e-9) << i;
            EXPECT_NEAR(got[i].to, c.pieces[i].to, 1e-9) << i;
            EXPECT_EQ(got[i].vertical, c.pieces[i].vertical) << i;
        }
        // A line that split the edge acts once.
        const bool splitIt = got.size() > 1 || got.front().vertical;
        EXPECT_EQ(left, splitIt ? 0u : 1u);
    }
}

TEST(RoofGableLines, OnlyStraightLinesWithTheGableMarkAreCollected)
{
    picture floorPicture;
    floorPicture.addObject(gableLine({0, 0}, {10, 0}).release());
    floorPicture.addObject(new Line(pvector(Location2(0, 5), Location2(10, 5))));
    floorPicture.addObject(gableLine({0, 9}, {10, 9}).release());
    std::vector<const Line*> lines;
    EXPECT_EQ(collectGableLines(floorPicture, lines), 3);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->getPvector().getStart().y, 0.0);
    EXPECT_EQ(lines[1]->getPvector().getStart().y, 9.0);
}
