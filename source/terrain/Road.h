#pragma once
// Roads, their edge records and road markings.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/TypedObject.h"
#include "terrain/Curb.h"
#include "terrain/RoadEdge.h"
#include "terrain/RoadPolyLine.h"
#include "terrain/TerrainFeature.h"

class genPlanInfo;

namespace TerrainSpace {

// A strip of paving on the terrain: a road, a terrain path, a driveway or a
// median inside a road.
class Road : public TypedObject<Road, "TerrainSpace::Road", 209, 209, RoadPolyLine> {
public:
    // A new road, path or driveway with the kind's width, both corner radii
    // 60 / 24, top height 1 and no curb; a defaults template carries bit 5.
    Road(genPlanInfo* info, bool path, bool driveway, bool defaultsTemplate);
    // A copy keeps the settings and the curb's settings, not bit 5; with
    // its loops, each inner loop of the source (its medians, a ring road's
    // inner side) comes as a copy in the copy's chain.
    Road(const Road& other);
    Road(const Road& other, bool withLoops);
    Road& operator=(const Road&) = delete;
    ~Road() override;
    // A copy of the road with its loops, as copies of other polylines are.
    lobject* clone() const override { return new Road(*this, true); }

    // Road settings: kinds, corner radii, curb, heights and materials.
    // Bits of the road flag word.
    static constexpr uint32_t kAreaRoad = 0x01;
    static constexpr uint32_t kTerrainPath = 0x02;
    static constexpr uint32_t kRoundStart = 0x04;
    static constexpr uint32_t kRoundEnd = 0x08;
    static constexpr uint32_t kDriveway = 0x10;
    static constexpr uint32_t kDefaultsTemplate = 0x20;
    static constexpr uint32_t kKeepCurb = 0x40;
    static constexpr uint32_t kMedian = 0x80;
    bool hasRoadFlag(uint32_t bit) const { return (getRoadFlags() & bit) != 0; }
    void setRoadFlag(uint32_t bit, bool on) { setRoadFlags(on ? (getRoadFlags() | bit) : (getRoadFlags() & ~bit)); }
    bool isAreaRoad() const { return hasRoadFlag(kAreaRoad); }
    bool isPath() const { return hasRoadFlag(kTerrainPath); }
    bool isDriveway() const { return hasRoadFlag(kDriveway); }
    bool isMedian() const { return hasRoadFlag(kMedian); }
    bool getRoundCorners(int end) const { return hasRoadFlag(end == 0 ? kRoundStart : kRoundEnd); }
    void setRoundCorners(int end, bool on) { setRoadFlag(end == 0 ? kRoundStart : kRoundEnd, on); }
    bool getCutsCurb() const { return !hasRoadFlag(kKeepCurb); }
    void setCutsCurb(bool on) { setRoadFlag(kKeepCurb, !on); }
    double getCornerRadius(int end) const { return mCornerRadius[end == 0 ? 0 : 1]; }
    void setCornerRadius(int end, double radius) { mCornerRadius[end == 0 ? 0 : 1] = radius; }
    // 6390 path, 6397 driveway, 6361 median, 6380 road.
    int32_t getTypeNameStringId() const override;
    // Paths match paths, driveways driveways, roads and medians each other.
    bool isSameRoadKind(const lobject& other) const;
    // Every road but an area road counts as a managed object (an area road
    // is a shape of the ground more than a road of its own).
    bool isManagedObject() const override { return !isAreaRoad(); }
    // The road polyline part (with its centre line), then the curb's line
    // join or leave the picture with the road.
    void setOwner(picture* owner, bool join) override;
    // A copy whose outline is the shape: with the source's loops, each a
    // road of its own, and its defining line recalculated.
    Road(const Road& other, const polyLine& shape);
    // A road of the same settings (curb, radii, materials) and kind whose
    // outline is the shape, unfilled and without loops: the inner side of a
    // ring road.
    RoadPolyLine* cloneWithShape(const polyLine& shape) const override;
    // A road takes roads of its own kind.
    bool canJoinWith(const RoadPolyLine& other) const override { return isSameRoadKind(other); }

    // Rounded corners where the road's end meets another road. With that
    // end's switch on, the corners before and after the edge (the cap fitted
    // to the other road) become arcs of the end's radius; corners whose
    // moved lines do not cross (parallel lines) stay sharp.
    void roundCorners(int end, Line& edge);
    // Rounds the corner at the edge's start (side 0) or end (side 1) where
    // the neighbour meets it: the arc (edge kind 5) touches both lines the
    // radius in from the edge and out from the neighbour; false, and nothing
    // changed, when those lines do not cross.
    bool filletCorner(Line& edge, Line& neighbour, int side, double radius);
    // The cap at the end straight across the centre line's end again, its
    // arcs gone and its neighbours meeting its ends; nothing when it has no
    // arcs. False when the outline has no cap at that end.
    bool removeCornerRounding(int end);
    void onCapFitting(int16_t end) override { removeCornerRounding(end); }
    void onCapFitted(int16_t end, Line& cap) override
    {
        roundCorners(end, cap);
        mCurb->rebuildCurbLine();
    }
    // The curb line follows the outline.
    void onOutlineRebuilt() override { mCurb->rebuildCurbLine(); }
    void onJointRemoved(int16_t end) override { removeCornerRounding(end); }

    // Laid on the terrain. How much this road pulls a point of a road
    // joined to it: 1 on its outline, falling as a raised cosine to 0 half a
    // width away.
    double falloff(const Location2& point, double halfWidth) const;
    // The road's own height at a point: the ground's at the nearest point of
    // its centre line (an area road's at the point), plus the surface offset.
    double getOwnHeightAt(const Location2& point) const;
    // The own height blended with the heights of the roads its ends are
    // joined into, near them; a road already asked on the chain of asks is
    // not asked again, so that roads joined round a ring still answer.
    double getBlendedHeightAt(const Location2& point, const Road* excluded) const;
    // Takes its piece of the terrain's surface and lies level across its
    // centre line, blended into the roads it is joined into; the curb runs
    // are cut along its edges (and the edges of its inner loops), and the
    // road markings over it are laid on its surface.
    void buildFromTerrain(const TerrainFeatureList& features, TerrainSurface& terrainSurface) override;

    // A boundary loop of the road's surface, with the loop of the road it
    // runs along: -1 the outline, 0, 1, ... the inner loops in their order.
    struct SurfaceBoundary {
        std::vector<Location3> points;
        int32_t loopKey = -1;
    };
    // The boundary loops of the road's own surface, each with its key; a
    // loop that runs along none of the road's loops is left out.
    void collectSurfaceBoundaries(std::vector<SurfaceBoundary>& out) const;
    // The curb runs made anew: one (possibly empty) list per edge; with a
    // curb, every edge that no road joins, or that a path or a driveway
    // joins, gets its runs along the first boundary of the key. The surface
    // is the one the curb lies on (a loop's is its outer road's).
    void rebuildCurbRuns(TerrainSurface& surface, const std::vector<SurfaceBoundary>& boundaries, int32_t loopKey);
    // The runs of one edge: the stretches of the boundary that lie along the
    // edge, from its start to its end, each point with the curb-cut
    // adjustment there (the surface at the point moves by it too). A
    // stretch of a single point makes no run and is an internal error.
    void buildCurbRunsForEdge(TerrainSurface& surface, const SurfaceBoundary& boundary, int32_t edgeIndex);
    // How far a point of a curb run along the edge moves up or down where a
    // road without a curb (a driveway, a sidewalk) cuts through the curb:
    // false, and 0, when nothing cuts it there or this road keeps its curb.
    bool getCurbCutAdjustment(const Location3& point, int32_t edgeIndex, double& adjustment) const;
    // The width of a new path: the cut width where the plan has no default
    // sidewalk.
    static double defaultPathWidth();

    // Road and marking surfaces are faces of their own kind.
    static constexpr int16_t kRoadFaceTag = 102;
    int16_t getFaceTag() const override { return kRoadFaceTag; }
    // The surface's faces, and with a top height above 0 the sides that
    // height deep round it.
    void build3DFaces(plan3D& model) override;

    // The loop after this one in the road's chain, and the road this one
    // is a loop of: null when there is none, and null with a report when
    // that loop is no road.
    Road* getNextRoadLoop() const { return getFirstHoleAs<Road>(); }
    Road* getOuterRoad() const { return isContained() ? getContainerAs<Road>() : nullptr; }

    Curb& getCurb() { return *mCurb; }
    const Curb& getCurb() const { return *mCurb; }
    // The top height (the polyline's elevation) less the curb's height when
    // there is a curb; the base offset starts from a top height of at least 0.
    double getSurfaceOffset() const;
    double getBaseOffset() const;

    // Part 0 is the surface (a median's is its curb), part 1 the curb;
    // an unset number gives the plan's default for the part.
    using polyLineS2::getMaterialNumber;
    using polyLineS2::setMaterialNumber;
    int16_t getMaterialNumber(int32_t part) const override { return getRoadMaterial(part, true); }
    int16_t getRoadMaterial(int32_t part, bool useDefault) const;
    void setMaterialNumber(int32_t part, int16_t material) override;
    int16_t getDefaultMaterialNumber(int32_t part) const override;
    // One part: the materials list and pages see part 0 only; the curb
    // solid asks for part 1 itself.
    int32_t numMaterialParts() const override { return 1; }
    std::string getMaterialPartName(int32_t part) const override;
    void setPlanInfo(genPlanInfo* info) { mInfo = info; }

    // The road polyline part, then the curb and the two corner radii;
    // files older than 494 hold the centre line, the terrain feature part
    // (from 406), the curb (410), the width (422), the radii (472) and the
    // flag word with the two joined-road ids (428). An empty record (earlier
    // builds wrote roads so) leaves the road as made. Damaged input throws a
    // stream error.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // A median read from a file older than 679, where medians were roads of
    // their own: it is marked so that no polyline takes it as its container
    // and becomes a loop of the road around it in its picture. False, and
    // nothing done, for other roads and versions.
    bool convertOldMedian(int32_t version);
    // The road's own fields: the curb and the corner radii after the road
    // polyline part; in older layouts everything after the terrain feature
    // part, in its order.
    void readRoadFields(baseIOStream& stream);
    void writeRoadFields(baseIOStream& stream) const;
    // The features joined at the start and the end, as old files name them.
    int32_t getStoredJoin(int end) const { return getLegacyJoinedId(end); }

    // Paths lie on "Roads, Sidewalks", every other kind on "Roads"; the
    // curb line adds "Roads, Curbs" when there is a curb, and the centre
    // line of a road or median "Roads, Center Lines".
    static constexpr int32_t kRoadsLayer = 26;
    static constexpr int32_t kCurbsLayer = 27;
    static constexpr int32_t kCenterLinesLayer = 28;
    static constexpr int32_t kSidewalksLayer = 30;
    void getTypeLayerId(LayerID& id) const override;
    void addToLayerList(std::set<LayerID>& layers) const override;
    // Whether the centre line is a part of the road that shows: not for area
    // roads, paths and driveways.
    bool showsCentreLine() const;

    // The outline on the road's layer, the curb line on its own, then the
    // centre line of a road or median on its own.
    void drawObject(drawingContext& context) override;
    // Selected: the road polyline's selection, then, when the centre line
    // is a spline, its curve selected too.
    using RoadPolyLine::drawSelected;
    void drawSelected(drawingContext& context, edit& controller) override;
    // The outline's bounds, and with a curb its curb line's across (the
    // curb line reaches beyond the outline where a road is joined).
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The places a dimension may attach to in a plan view that offers them,
    // when the road shows there: the outline's edges, the curb line's, then
    // a road's or median's centre line's when its plan shows "Roads, Center
    // Lines".
    void addDimensionPoints(dimenLine& line, TovelView& view) override;
    // The road polyline's answer; in a mode-3 search the curb line, and
    // then a road's or median's centre line where its plan (or the search's)
    // shows "Roads, Center Lines", answer instead when they lie nearer.
    void findHit(FindInfo& info, FindInfoResult& result) override;
    // The road dialog, on the selected roads.
    int32_t openDialog(edit& controller) override;

protected:
    // In a copied chain a loop is a road of its own.
    polyLineS* copyAsLoop() const override { return new Road(*this); }

private:
    // What every copy takes from its source after the road polyline part.
    void copyRoadSettings(const Road& other);
    // Copies of the source's loops, each a road of its own, in its order.
    void copyLoopsOf(const Road& other);
    double blendedHeight(const Location2& point, const Road* excluded, std::vector<const Road*>& chain) const;
    // The width the curb is cut for a road joined at the edge, found from
    // the roads joined to that road next to its joining edge.
    double curbCutWidth(const Road& joined, int32_t joiningEdge, int step) const;

    std::unique_ptr<Curb> mCurb;
    double mCornerRadius[2];
    int16_t mSurfaceMaterial = Curb::kMaterialNotSet;
    genPlanInfo* mInfo = nullptr;
};

// A painted line on a road: a centre line and a width like a road's, with
// no curb and no corners of its own. The road under it lays it on its own
// surface; it does not shape the terrain by itself.
class RoadMarking : public TypedObject<RoadMarking, "TerrainSpace::RoadMarking", 255, 255, RoadPolyLine> {
public:
    // 15 / 6 wide; the plan's default marking carries bit 5.
    explicit RoadMarking(bool defaultsTemplate);
    // A copy asks the plan it joins for its settings, as copies of roads do.
    RoadMarking(const RoadMarking& other) : TypedObject(other) {}
    lobject* clone() const override { return new RoadMarking(*this); }
    // The plan's default marking lies in no plan: it reads its default paint
    // from the settings it is kept with.
    void setPlanInfo(const genPlanInfo* info) { mInfo = info; }
    // A copy whose outline is the shape, with the source's loops, each a
    // marking of its own, and its defining line recalculated.
    RoadMarking(const RoadMarking& other, const polyLine& shape);
    // Of the same settings, its outline the shape, unfilled and without
    // loops.
    RoadPolyLine* cloneWithShape(const polyLine& shape) const override;

    static constexpr int32_t kMarkingsLayer = 29;
    // "Road Marking".
    int32_t getTypeNameStringId() const override { return 6392; }
    void getTypeLayerId(LayerID& id) const override { id = kMarkingsLayer; }
    // No dialog of its own.
    int32_t openDialog(edit&) override { return 0; }
    int16_t getFaceTag() const override { return Road::kRoadFaceTag; }
    // Asked by the terrain it does nothing: the road under it lays it on
    // the road's own surface.
    void buildFromTerrain(const TerrainFeatureList&, TerrainSurface&) override {}

    // One part, the paint: the plan's "Road Marking" default unless set.
    using polyLineS2::getMaterialNumber;
    using polyLineS2::setMaterialNumber;
    int16_t getMaterialNumber(int32_t part) const override;
    void setMaterialNumber(int32_t part, int16_t material) override;
    int16_t getDefaultMaterialNumber(int32_t part) const override;
    int32_t numMaterialParts() const override { return 1; }

    // The loop after this one in the marking's chain: null when there is
    // none, and null with a report when that loop is no marking.
    RoadMarking* getNextMarkingLoop() const { return getFirstHoleAs<RoadMarking>(); }

    // The road polyline part; files older than 494 hold the terrain feature
    // part alone, which becomes an area marking. An empty record (earlier
    // builds wrote markings so) leaves a new marking.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override { return RoadPolyLine::write(stream); }

private:
    const genPlanInfo* mInfo = nullptr;
};

// Whether an object may join a rectangle selection whose first object is
// first: only the road pieces a road is drawn from go together (a road with
// its markings, or roads with roads).
bool isRoadPolylineCompanion(const lobject& object, const lobject& first);

} // namespace TerrainSpace
