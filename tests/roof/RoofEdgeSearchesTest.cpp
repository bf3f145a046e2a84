// The roof edge analysis with its indexes (the plan grid of edge boxes, the
// floors' wall indexes) against the same analysis walking every pair of
// edges and every wall: on seeded plans of many roofs over walls, every
// result of every edge, in every plane's order, and the five totals come
// out the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeAnalysis.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "RoofTestPlanes.h"

namespace {

using roof_test::planeOver;

// The analysis walks plainly while one of these lives.
struct PlainSearches {
    PlainSearches() { roof_edges::setPlainSearches(true); }
    ~PlainSearches() { roof_edges::setPlainSearches(false); }
    PlainSearches(const PlainSearches&) = delete;
    PlainSearches& operator=(const PlainSearches&) = delete;
};

// A plan of sites in rows of six, each seeded: a hip roof, a gable roof
// (with or without a patch lying in the surface of its south plane), a
// gable whose second plane stops short of the first's ridge (the longer
// ridge edge is split at the shorter one's ends), or a lean-to whose upper
// edge lies along the face of a wall standing under part of it, higher or
// lower than the edge. Hip and gable houses mostly stand on four walls
// under their eaves and rakes; the roofs of neighbouring sites touch now
// and then.
void seededPlan(rooms_test::WallPlan& plan, unsigned seed, int sites)
{
    std::mt19937 random(seed);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    picture& objects = plan.floor->getPicture();
    const auto add = [&](Roof* plane) { objects.addObject(plane); };
    for (int site = 0; site < sites; ++site) {
        const double x = double(site % 6) * 100.0 + (pick(0, 3) == 0 ? -10.0 : 0.0);
        const double y = double(site / 6) * 100.0;
        const double w = 60.0 + 10.0 * pick(0, 4);
        const double d = 40.0 + 10.0 * pick(0, 4);
        const double pitch = 20.0 + 5.0 * pick(0, 4);
        const double base = 90.0 + 10.0 * pick(0, 2);
        const double h = d / 2.0;
        const int kind = pick(0, 4);
        if (kind == 0) {
            add(planeOver({{x, y}, {x + h, y + h}, {x + w - h, y + h}, {x + w, y}}, {x + w, y}, {x, y}, pitch, base));
            add(planeOver({{x + w, y + d}, {x + w - h, y + h}, {x + h, y + h}, {x, y + d}}, {x, y + d}, {x + w, y + d},
                          pitch, base));
            add(planeOver({{x, y + d}, {x + h, y + h}, {x, y}}, {x, y}, {x, y + d}, pitch, base));
            add(planeOver({{x + w, y}, {x + w - h, y + h}, {x + w, y + d}}, {x + w, y + d}, {x + w, y}, pitch, base));
        } else if (kind == 1 || kind == 2 || kind == 4) {
            // Either plane first: the shorter ridge edge may come before
            // the longer one it lies on or after it.
            const double cut = kind == 2 ? 10.0 * pick(1, 2) : 0.0;
            Roof* south = planeOver({{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}}, {x + w, y}, {x, y}, pitch, base);
            Roof* north = planeOver({{x + w - cut, y + d}, {x + w - cut, y + h}, {x + cut, y + h}, {x + cut, y + d}},
                                    {x + cut, y + d}, {x + w - cut, y + d}, pitch, base);
            const bool northFirst = pick(0, 1) == 1;
            add(northFirst ? north : south);
            add(northFirst ? south : north);
            if (kind == 4) {
                // A patch in the south plane's surface: its edges lie on
                // that plane, none on an edge of it.
                const double px = x + 10.0 * pick(1, 3);
                const double py = y + 5.0 * pick(1, 2);
                add(planeOver({{px, py}, {px, py + 10.0}, {px + 20.0, py + 10.0}, {px + 20.0, py}}, {x + w, y}, {x, y},
                              pitch, base));
            }
        } else {
            // Rising towards y + d, its upper edge on the south face of a
            // wall along y + d + 3 under part of it.
            const double from = x + 10.0 * pick(-1, 3);
            const double to = from + 10.0 * pick(2, 6);
            Wall* wall = plan.wall({from, y + d + 3.0}, {to, y + d + 3.0});
            bool failed = false;
            const double top = wall->getHeightAt({(from + to) / 2.0, y + d + 3.0}, WallHeightSegment::kTop, 0, failed);
            const double rise = d * std::tan(pitch * M_PI / 180.0);
            const double over = pick(0, 2) == 0 ? 5.0 : -5.0;
            add(planeOver({{x, y}, {x, y + d}, {x + w, y + d}, {x + w, y}}, {x + w, y}, {x, y}, pitch,
                          top + over - rise));
            continue;
        }
        // The walls of the house, their outer faces under the eaves and
        // rakes (6 thick, drawn on their middle lines).
        const double in = 3.0;
        if (pick(0, 2) != 0) {
            plan.wall({x + in, y + in}, {x + w - in, y + in});
            plan.wall({x + w - in, y + in}, {x + w - in, y + d - in});
            plan.wall({x + w - in, y + d - in}, {x + in, y + d - in});
            plan.wall({x + in, y + d - in}, {x + in, y + in});
        }
    }
}

std::string exact(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// Every result of the analysis, edge by edge in the planes' order: the
// edge's ends, its flags, joined plane, lower offset, cuts, its partners and
// end links (by plane and edge number); then the five totals.
std::vector<std::string> analysed(rooms_test::WallPlan& plan)
{
    plan.document.getRoofParms().analyseRoofEdges(false, false);
    const std::vector<Roof*> planes = roof_test::roofPlanesIn(plan.floor->getPicture());
    std::map<const Line*, std::string> names;
    for (size_t p = 0; p < planes.size(); ++p) {
        for (int32_t e = 0; e < planes[p]->numEdges(); ++e) {
            names[&planes[p]->getLine(e)] = std::to_string(p) + "." + std::to_string(e);
        }
    }
    const auto nameOf = [&](const Line* line) {
        const auto found = names.find(line);
        return line == nullptr ? std::string("-") : found != names.end() ? found->second : std::string("?");
    };
    std::vector<std::string> results;
    for (size_t p = 0; p < planes.size(); ++p) {
        for (int32_t e = 0; e < planes[p]->numEdges(); ++e) {
            const Line& line = planes[p]->getLine(e);
            std::string row = std::to_string(p) + "." + std::to_string(e) + " " + exact(line.getStart().x) + "," +
                              exact(line.getStart().y) + " " + exact(line.getEndPoint(ENDV).x) + "," +
                              exact(line.getEndPoint(ENDV).y) + " lf" + std::to_string(line.getLineFlags());
            if (const roofEd* record = dynamic_cast<const roofEd*>(line.getUtility())) {
                row += " f";
                for (size_t flag = 0; flag < roofEd::kFlagCount; ++flag) {
                    row += std::to_string(record->getFlag(roofEd::Flag(flag)));
                }
                row += " j" + std::to_string(record->getJoinedPlane()) + " o" + exact(record->getLowerOffset()) +
                       " c" + exact(record->getCut(0)) + "," + exact(record->getCut(1)) + " along";
                for (const auto& entry : record->getAlongLines()) {
                    row += " " + nameOf(dynamic_cast<const Line*>(entry.getCachedObject()));
                }
                row += " ends " + nameOf(record->getEndLink(0)) + "," + nameOf(record->getEndLink(1));
            }
            results.push_back(row);
        }
    }
    for (int32_t k = 0; k < 5; ++k) {
        results.push_back("total " + std::to_string(k) + " " + exact(plan.document.getRoofParms().getEdgeLength(k)));
    }
    return results;
}

// The zero-length edges the splits leave.
int connectors(rooms_test::WallPlan& plan)
{
    int count = 0;
    for (Roof* plane : roof_test::roofPlanesIn(plan.floor->getPicture())) {
        for (int32_t e = 0; e < plane->numEdges(); ++e) {
            count += plane->getLine(e).getLength() == 0.0 ? 1 : 0;
        }
    }
    return count;
}

// Both analyses of the seeded plan of the sites; every result the same.
void expectSameResults(unsigned seed, int sites, bool many)
{
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", sites " << sites);
    rooms_test::WallPlan quick;
    rooms_test::WallPlan plain;
    seededPlan(quick, seed, sites);
    seededPlan(plain, seed, sites);
    std::vector<std::string> expected;
    {
        PlainSearches walking;
        expected = analysed(plain);
    }
    ASSERT_FALSE(roof_edges::plainSearches());
    const std::vector<std::string> found = analysed(quick);
    if (many) {
        // The plans must show what is compared: ridges, hips, junctions
        // over walls, and splits.
        const std::string totals =
            expected[expected.size() - 4] + expected[expected.size() - 3] + expected[expected.size() - 1];
        EXPECT_EQ(totals.find("0x0p+0"), std::string::npos) << "ridges, hips and junctions: " << totals;
        EXPECT_GT(connectors(plain), 0) << "splits";
    }
    ASSERT_EQ(found.size(), expected.size());
    for (size_t k = 0; k < found.size(); ++k) {
        EXPECT_EQ(found[k], expected[k]) << k;
    }
}

TEST(EdgeSearches, TheIndexesGiveEveryResultOfThePlainWalksOnSeededPlans)
{
    for (const unsigned seed : {3u, 5u, 8u}) {
        expectSameResults(seed, 24, true);
    }
    // Single sites: one split or junction alone decides what is done.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        expectSameResults(seed, 1, false);
    }
}

} // namespace
