#pragma once
// The link of an object to the terrain of its plan: the terrain learns of
// the object when it joins or leaves, and marks the stage the object feeds
// stale when it changes.
#include <cstdint>
#include <functional>

class basePlan;
class lobject;

namespace TerrainSpace {

class Terrain;

class TerrainObject {
public:
    // What an object feeds: the elevation data (points, lines, breaks,
    // retaining walls), the surface (features and modifiers), the terrain
    // itself, or nothing the terrain knows.
    enum class Feeds : uint8_t { ElevationData, Surface, Itself, Nothing };

    TerrainObject() = default;
    // A copy is linked to no terrain until it is placed.
    TerrainObject(const TerrainObject&) {}
    TerrainObject& operator=(const TerrainObject&) = delete;
    // The terrain forgets the object without a change notice (the object's
    // own answers are gone by now); classes that should mark their stage
    // stale when they go unlink in their own destructors.
    virtual ~TerrainObject();

    Terrain* getTerrain() const { return mTerrain; }
    // Leaves the old terrain (a change notice) and joins the new one; either
    // may be null; the same terrain again does nothing.
    virtual void setTerrain(Terrain* terrain);
    // The terrain's own terrain, or none without a plan.
    void linkToPlanTerrain(const basePlan* plan);
    // Marks the stage the object feeds stale on its terrain.
    void notifyTerrain();

    virtual Feeds getTerrainFeed() const = 0;
    // Not, or not yet, in its plan's list (a preview, an object being made):
    // the terrain takes no change notice from it.
    virtual bool isOutsidePlan() const = 0;

protected:
    // The common answer of isOutsidePlan: no terrain, a terrain without a
    // plan, or a plan whose list does not hold the object.
    bool isOutsideTerrainPlan(const lobject* object) const;

private:
    friend class Terrain;
    Terrain* mTerrain = nullptr;
};

// Visits the members of the plan's architectural blocks that are no
// cabinets (modifiers, features, ...): for each block of the plan's cabinet
// list in order, those of its nested blocks first. Nothing for a sheet that
// is no floor plan.
void forEachBlockComponent(basePlan* sheet, const std::function<void(lobject&)>& visit);

// Whether copies of terrain objects into the target stay what they are:
// with no target, or in a floor plan of a document that keeps plan objects
// as they are (not a layout, not one that takes them as drawings).
bool takesTerrainObjects(const lobject* target);

} // namespace TerrainSpace
