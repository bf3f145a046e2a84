#pragma once
// Elevation points.
#include "model/TypedObject.h"
#include "terrain/TerrainObject.h"
#include "text/specCallout.h"

namespace TerrainSpace {

class Terrain;

class ElevationPoint : public TypedObject<ElevationPoint, "TerrainSpace::ElevationPoint", 201, 201, specCallout>,
                       public TerrainObject {
public:
    // The marker shape of elevation points.
    static constexpr int16_t kShape = 22;

    ElevationPoint(Document* document, int32_t) : TypedObject(document, nullptr) { setShape(kShape); }
    // Leaves the terrain that holds it.
    ~ElevationPoint() override;
    ElevationPoint(const ElevationPoint&) = delete;
    ElevationPoint& operator=(const ElevationPoint&) = delete;

    // The terrain that shapes its ground by the point (getTerrain); null for
    // none. A point feeds the terrain's elevation data; outside its
    // terrain's plan list it tells the terrain of no change.
    Feeds getTerrainFeed() const override { return Feeds::ElevationData; }
    bool isOutsidePlan() const override;
    // A point taken out (a preview, a deleted point) leaves its terrain.
    void detach() override;
    // A copy at the same point, in no terrain, for a gesture's feedback.
    lobject* clone() const override;
    // The copy placed into the target: an elevation point, in no terrain
    // until it joins the plan, for a floor plan or no target; a plain
    // callout with the same point and value for any other target, a layout,
    // or a document whose plans take plan objects as drawing objects.
    lobject* cloneForPlan(const lobject* target) const override;
    // Moving to or joining a plan links the point to that plan's own
    // terrain (none when it has none).
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;
    void joinPlan(basePlan* plan) override;
    // The plan the point joined last (its layers give the colour "Use
    // Default" shows); null before it joins one and once it is taken out.
    basePlan* getJoinedPlan() const { return mJoinedPlan; }

    // Exactly the stream of a callout with a value; the point adds nothing
    // of its own.
    baseIOStream& read(baseIOStream& stream) override { return specCallout::read(stream); }
    baseIOStream& write(baseIOStream& stream) override { return specCallout::write(stream); }

    // "Elevation Point".
    int32_t getTypeNameStringId() const override { return 6384; }
    // The elevation point dialog, modal; its answer.
    int32_t openDialog(edit& controller) override;
    // The sample's height: the callout's value.
    double getElevation() const { return getValue(); }
    void setElevation(double elevation) { setValue(elevation); }
    // Moves the point across the plan and its elevation by the offset's z;
    // its terrain's heights wait for a rebuild.
    void move(const Location3& offset) override;
    // After the point was added to a plan: where the plan has no terrain of
    // its own the user is told that the point shapes no ground yet; the point
    // stays.
    void afterPlaced(const basePlan* plan) const;

private:
    basePlan* mJoinedPlan = nullptr;
};

} // namespace TerrainSpace
