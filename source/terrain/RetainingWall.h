#pragma once
// A retaining wall in the ground: towards the terrain a break line whose two
// sides lie on the wall's faces, so that the ground may step at the wall;
// towards the wall the heights of the ground on both faces, which set its
// tops and bases.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location3.h"
#include "terrain/Break.h"
#include "terrain/TerrainObject.h"
#include "wall/WallHeightSegment.h"

class Wall;

namespace TerrainSpace {

class Terrain;

// A wall's part lives in the table beside the walls (RetainingWallParts.h).
class RetainingWall : public TerrainObject {
public:
    // The wall's part, with a new empty break (the wall is not owned), linked
    // to the terrain of the wall's plan.
    explicit RetainingWall(Wall* wall);
    RetainingWall(const RetainingWall&) = delete;
    RetainingWall& operator=(const RetainingWall&) = delete;
    // Leaves its terrain (the terrain's heights wait for a rebuild).
    ~RetainingWall() override;

    // A retaining wall feeds the terrain's elevation data; a wall not (or not
    // yet) in its plan's wall list tells the terrain of no change.
    Feeds getTerrainFeed() const override { return Feeds::ElevationData; }
    bool isOutsidePlan() const override;
    // The wall moved to another plan: the part follows to that plan's
    // terrain, or to none.
    void planChanged(const basePlan* plan) { linkToPlanTerrain(plan); }

    Wall* getWall() const { return mWall; }
    Break& getBreak() { return *mBreak; }
    const Break& getBreak() const { return *mBreak; }

    // The break becomes the wall's reference line alone (open), sampled at
    // the terrain's surface triangle size; its side lines take each sample
    // moved onto the face of side 0 and of side 1.
    void updateBreak(const Terrain& terrain);
    // The stretch of the wall's length that the walls joined at its ends do
    // not cover: from the first face crossing past the start to the last one
    // before the end.
    void getFreeRange(double& from, double& to) const;
    // The wall's tops (kind 1, on the higher ground of its two faces) and
    // bases (kind 2, one unit under the lower ground) from the terrain over
    // the free stretch; a kind whose fixed bit the wall carries keeps its
    // segments.
    void updateHeightProfile(const Terrain& terrain);
    // The segment between samples i and i + 1: the higher side a top at the
    // higher heights, else a base one unit below the lower ones; its layers
    // run from 0 to the main part's layer count less 2.
    static void appendHeightSegment(const Wall& wall, WallHeightSegmentList& list, bool higherSide, size_t i,
                                    const std::vector<Location3>& samples, const std::vector<double>& lowHeights,
                                    const std::vector<double>& highHeights);

    // The break lines of every retaining wall of the terrain's plan, in the
    // plan's wall order: walls meeting end to end share one break, whose side
    // lines follow the faces of each wall on it. Nothing without a plan.
    static void buildRetainingWallBreaks(const Terrain& terrain, std::vector<std::shared_ptr<Break>>& out);
    // Appends the retaining walls of the terrain's plan in wall order.
    static void collectRetainingWalls(const Terrain& terrain, std::vector<Wall*>& list);
    // The height profile of every wall of the terrain's plan that has a
    // retaining-wall part (after the terrain's heights are built).
    static void updateAllHeightProfiles(const Terrain& terrain);

private:
    Wall* mWall;
    std::unique_ptr<Break> mBreak;
};

} // namespace TerrainSpace
