// Retaining walls as breaks of the ground, and their heights from it.
#include "terrain/RetainingWall.h"

#include <algorithm>
#include <span>
#include <utility>

#include "cad/Line.h"
#include "document/plan.h"
#include "foundation/GeneratePolylineEngine.h"
#include "terrain/RetainingWallParts.h"
#include "terrain/Terrain.h"
#include "wall/Wall.h"

namespace TerrainSpace {

namespace {

// Break ends closer than this are one point.
constexpr double kRetainingBreakJoinTolerance = 1e-6;
// The direction tolerance by which a break edge runs with its wall.
constexpr double kRetainingEdgeDirectionTolerance = 0.0001;
// The wall-line modes of the two join searches at an end.
constexpr int32_t kRetainingJoinModes[2] = {1, 4};

// The cast gives null both when the terrain has no base plan and when that plan is of another
// type; the callers treat either case as having no walls.
plan* retainingPlanOf(const Terrain& terrain)
{
    return dynamic_cast<plan*>(terrain.getBasePlanPtr());
}

// The offsets of the main part's outer faces from the reference line.
std::pair<double, double> retainingFaceOffsets(const Wall& wall)
{
    // The first offset belongs to side 0 and the second to side 1. The break's side lines and the
    // ground heights are both read in this order.
    return {wall.getLayerLineOffset(0, 100, 1), wall.getLayerLineOffset(1, 100, 1)};
}

} // namespace

// The wall must not be null, as its plan is read at once. The break starts without edges and gets
// its line only from updateBreak.
RetainingWall::RetainingWall(Wall* wall) : mWall(wall), mBreak(std::make_unique<Break>())
{
    linkToPlanTerrain(wall->getBasePlanPtr());
}

RetainingWall::~RetainingWall()
{
    // Runs while mBreak still exists, since members are destroyed only after this body.
    setTerrain(nullptr);
}

// Rebuilds the break from the wall as it stands now: one open edge on the reference line, sampled
// at the terrain's triangle size, then one point per sample on each face. The sampling has to come
// before the side lines, which are derived from it.
void RetainingWall::updateBreak(const Terrain& terrain)
{
    Break& line = *mBreak;
    line.deleteAllEdges();
    // The break takes over the edge, hence the release.
    line.appendEdge(mWall->makeOffsetLine(0.0).release());
    line.setClosed(false);
    line.recalculate();
    line.refreshSampled(terrain.getProperties().surfaceTriangleSize);
    TerrainPolyline& sideA = line.getSide(0);
    TerrainPolyline& sideB = line.getSide(1);
    sideA.clear();
    sideB.clear();
    const auto [o0, o1] = retainingFaceOffsets(*mWall);
    for (const Location3& sample : line.getSampled().getPoints()) {
        const Location2 p(sample.x, sample.y);
        const Vector2 n = mWall->getRightNormalAt(p);
        // Each sample is moved along the wall's right normal by the face offset. With sample (5,
        // 0), normal (0, -1) and offsets 10 and -20 the side points are (5, -10) and (5, 20). The
        // height stays 0 here.
        sideA.append(Location3(p.x + n.dx * o0, p.y + n.dy * o0, 0.0));
        sideB.append(Location3(p.x + n.dx * o1, p.y + n.dy * o1, 0.0));
    }
}

// Gives the stretch of the wall, as distances from its start, that joined walls leave free. It
// begins as the full length and each crossing can only narrow it. The result may be empty or
// inverted (from >= to), which the caller has to check.
void RetainingWall::getFreeRange(double& from, double& to) const
{
    from = 0.0;
    to = mWall->getLength();
    for (int16_t end = 0; end < 2; ++end) {
        if (mWall->getEndVertex(end) == nullptr) {
            continue;
        }
        for (const int32_t mode : kRetainingJoinModes) {
            const Wall* joined = mWall->findJoinedWall(end, mode);
            if (joined == nullptr || joined == mWall) {
                continue;
            }
            Location2 crossing;
            if (!mWall->intersectWithJoinedWall(mode, end, *joined, crossing)) {
                continue;
            }
            const double d = mWall->getDistanceFromStart(crossing);
            if (end == 0) {
                // Both modes may find a crossing at the same end, and the one reaching furthest
                // into the wall wins: crossings at 12 and 15 from the start give from = 15.
                from = std::max(from, d);
            } else {
                to = std::min(to, d);
            }
        }
    }
}

// Covers the stretch between samples i and i + 1, so i + 1 must be a valid index in all three
// vectors. The top follows the higher of the two faces' ground and the base lies 1 below the
// lower: ground at 120 and 100 gives a top of 120 and a base of 99.
void RetainingWall::appendHeightSegment(const Wall& wall, WallHeightSegmentList& list, bool higherSide, size_t i,
                                        const std::vector<Location3>& samples, const std::vector<double>& lowHeights,
                                        const std::vector<double>& highHeights)
{
    WallHeightSegment segment;
    segment.setPosition(0, wall.getDistanceFromStart(Location2(samples[i].x, samples[i].y)));
    segment.setPosition(1, wall.getDistanceFromStart(Location2(samples[i + 1].x, samples[i + 1].y)));
    if (higherSide) {
        segment.setKind(WallHeightSegment::kTop);
        segment.setHeight(0, highHeights[i]);
        segment.setHeight(1, highHeights[i + 1]);
    } else {
        segment.setKind(WallHeightSegment::kBase);
        segment.setHeight(0, lowHeights[i] - 1.0);
        segment.setHeight(1, lowHeights[i + 1] - 1.0);
    }
    segment.setLayers(0, int16_t(int16_t(wall.getLayerCount(1)) - 2));
    list.push_back(segment);
}

// Works on the line left in mBreak, so updateBreak has to run first. An early return leaves the
// wall's present segments untouched.
void RetainingWall::updateHeightProfile(const Terrain& terrain)
{
    Wall& wall = *mWall;
    const bool topsFixed = wall.hasFixedTopHeights();
    const bool basesFixed = wall.hasFixedBaseHeights();
    if (topsFixed && basesFixed) {
        return;
    }
    bool regenerateTops = !topsFixed;
    bool regenerateBases = !basesFixed;
    double from = 0.0;
    double to = 0.0;
    getFreeRange(from, to);
    if (from >= to || mBreak->getEdges().empty()) {
        return;
    }
    // The break's line trimmed to the free stretch.
    const std::unique_ptr<lobject> copied(mBreak->clone());
    auto& trimmed = static_cast<Break&>(*copied);
    Line* first = trimmed.getFirstLine();
    // Measured before either end moves, because the shift of the far end is relative to the
    // untrimmed length. For a length of 500 and a free range of 15 to 480 the shifts are -15 and
    // -20.
    const double length = first->getLength();
    first->offsetOrExtend(2, -from);
    first->offsetOrExtend(3, to - length);
    trimmed.clearCache();
    trimmed.recalculate();

    const double spacing = terrain.getProperties().surfaceTriangleSize;
    TerrainPolyline line;
    line.buildFrom(trimmed, spacing);
    std::vector<Location3> samples;
    // A line of fewer than two points yields no samples, and then no new segments are made below.
    if (line.size() > 1) {
        samples = line.resample(spacing);
    }
    const auto [o0, o1] = retainingFaceOffsets(wall);
    std::vector<double> lowHeights;
    std::vector<double> highHeights;
    lowHeights.reserve(samples.size());
    highHeights.reserve(samples.size());
    for (const Location3& sample : samples) {
        const Location2 p(sample.x, sample.y);
        const Vector2 n = wall.getRightNormalAt(p);
        const double h0 = terrain.getHeightAt(Location2(p.x + n.dx * o0, p.y + n.dy * o0));
        const double h1 = terrain.getHeightAt(Location2(p.x + n.dx * o1, p.y + n.dy * o1));
        lowHeights.push_back(std::min(h0, h1));
        highHeights.push_back(std::max(h0, h1));
    }

    std::vector<WallHeightSegment>& current = wall.getHeightSegments();
    // With no segments there is nothing fixed to preserve, so both kinds are made even if one of
    // them is marked fixed.
    if (current.empty()) {
        regenerateTops = true;
        regenerateBases = true;
    }
    WallHeightSegmentList list;
    for (const WallHeightSegment& segment : current) {
        if ((segment.getKind() == WallHeightSegment::kTop && !regenerateTops) ||
            (segment.getKind() == WallHeightSegment::kBase && !regenerateBases)) {
            list.push_back(segment);
        }
    }
    // Written as i + 1 < size so that an empty list does not wrap the unsigned size. Four samples
    // give three stretches, or six segments when both kinds are made.
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        if (regenerateTops) {
            appendHeightSegment(wall, list, true, i, samples, lowHeights, highHeights);
        }
        if (regenerateBases) {
            appendHeightSegment(wall, list, false, i, samples, lowHeights, highHeights);
        }
    }
    // current refers to the wall's own list, so this is where the new profile takes effect.
    current = std::move(list);
    // Kept segments stand before all new ones in the list, so a mixed list needs sorting; a fully
    // regenerated one is already in sample order.
    if (!(regenerateTops && regenerateBases)) {
        sortHeightSegments(current);
    }
}

// Appends to the list without clearing it, and skips empty slots of the wall array.
void RetainingWall::collectRetainingWalls(const Terrain& terrain, std::vector<Wall*>& list)
{
    plan* floor = retainingPlanOf(terrain);
    if (floor == nullptr) {
        return;
    }
    SparsePtrArray<Wall*>& walls = floor->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        Wall* wall = walls.getAt(i);
        if (wall != nullptr && wall->isRetainingWall()) {
            list.push_back(wall);
        }
    }
}

void RetainingWall::updateAllHeightProfiles(const Terrain& terrain)
{
    plan* floor = retainingPlanOf(terrain);
    if (floor == nullptr) {
        return;
    }
    SparsePtrArray<Wall*>& walls = floor->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        if (RetainingWall* part = walls.getAt(i) != nullptr ? findRetainingWall(*walls.getAt(i)) : nullptr) {
            // The break comes first, as the height profile is cut from it.
            part->updateBreak(terrain);
            part->updateHeightProfile(terrain);
        }
    }
}

void RetainingWall::buildRetainingWallBreaks(const Terrain& terrain, std::vector<std::shared_ptr<Break>>& out)
{
    std::vector<Wall*> walls;
    collectRetainingWalls(terrain, walls);
    if (walls.empty()) {
        return;
    }
    // Each wall's break, and a loose copy of its one edge for the joining.
    std::vector<std::shared_ptr<Break>> copies;
    std::vector<std::unique_ptr<Line>> owned;
    std::vector<Line*> loose;
    for (Wall* wall : walls) {
        RetainingWall& part = *wall->getRetainingWallObject();
        part.updateBreak(terrain);
        // copies, loose and owned stay parallel to walls, so an index reported by the engine
        // identifies the wall as well as its edge.
        copies.push_back(std::make_shared<Break>(part.getBreak()));
        std::unique_ptr<Line> edge(static_cast<Line*>(copies.back()->getFirstLine()->clone()));
        edge->setListIndex(-1);
        loose.push_back(edge.get());
        owned.push_back(std::move(edge));
    }
    GeneratePolylineEngine engine(loose, kRetainingBreakJoinTolerance);
    // Requested before the run, because the chains are read back from the engine afterwards.
    engine.keepFollowedChains();
    engine.runOnLineEnds();
    const bool followed = engine.hasFollowedChains();

    // The breaks in the order of their first wall; each edge with its wall.
    std::vector<std::pair<std::shared_ptr<Break>, std::vector<const Wall*>>> joined;
    std::vector<bool> seen(followed ? size_t(engine.followedChainCount()) : 0, false);
    for (size_t i = 0; i < walls.size(); ++i) {
        const int32_t chain = followed ? engine.followedChainOf(int32_t(i)) : -1;
        // A wall that belongs to no chain contributes its own break unchanged.
        if (chain < 0) {
            joined.emplace_back(copies[i], std::vector<const Wall*>{walls[i]});
            continue;
        }
        // A chain is built once, at its first wall. If walls 0 and 2 form a chain, it is emitted
        // at wall 0 and skipped at wall 2.
        if (seen[size_t(chain)]) {
            continue;
        }
        seen[size_t(chain)] = true;
        const size_t count = size_t(engine.followedChainSize(chain));
        std::vector<int32_t> order(count);
        std::vector<uint32_t> turns(count);
        // Only one chain is requested, so its entries start at 0 and fill order and turns exactly.
        const int32_t chains[1] = {chain};
        const size_t starts[1] = {0};
        engine.fillFollowedChains(std::span<const int32_t>(chains), std::span<const size_t>(starts), order, turns);
        auto line = std::make_shared<Break>(*copies[i]);
        line->deleteAllEdges();
        std::vector<const Wall*> edgeWalls;
        for (size_t k = 0; k < count; ++k) {
            // Cloned again because owned keeps the loose edges, while the joined break needs edges
            // of its own.
            auto* edge = static_cast<Line*>(loose[size_t(order[k])]->clone());
            edge->setListIndex(-1);
            // Only an odd number of turns leaves the edge reversed; two turns cancel out.
            if (turns[k] % 2 != 0) {
                edge->reverse();
            }
            line->appendEdge(edge);
            // Kept in step with the appended edges, so that edge j can later be offset by the
            // faces of its own wall.
            edgeWalls.push_back(walls[size_t(order[k])]);
        }
        line->setClosed(engine.isFollowedChainClosed(chain));
        line->recalculate();
        joined.emplace_back(std::move(line), std::move(edgeWalls));
    }

    // The side lines follow each wall's faces: an edge turned against its
    // wall has its faces the other way round.
    for (auto& [line, edgeWalls] : joined) {
        polyLineS sideA(*line);
        polyLineS sideB(*line);
        sideA.setClosed(line->isClosed());
        sideB.setClosed(line->isClosed());
        const std::vector<Line*> edges = line->getEdges();
        for (size_t j = 0; j < edges.size() && j < edgeWalls.size(); ++j) {
            auto [h0, h1] = retainingFaceOffsets(*edgeWalls[j]);
            if (!edgeWalls[j]->isSameDirectionAsObject(*edges[j], kRetainingEdgeDirectionTolerance)) {
                std::swap(h0, h1);
            }
            // The qualified name calls polyLine's own version even if a derived class overrides
            // it.
            sideA.polyLine::offsetEdge(int32_t(j), h0);
            sideB.polyLine::offsetEdge(int32_t(j), h1);
        }
        // The three lines take the joined vertices directly here, instead of points spaced by the
        // triangle size as in updateBreak.
        line->getSampled().buildFromVertices(*line);
        line->getSide(0).buildFromVertices(sideA);
        line->getSide(1).buildFromVertices(sideB);
        out.push_back(line);
    }
}

} // namespace TerrainSpace
