#pragma once
// The curb of a road: whether there is one, its height, width, material and
// profile, the runs that terrain grading cuts along each road edge, and the
// curb line that shows the curb's inner face in plan views.
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/polyLine.h"
#include "foundation/Location3.h"
#include "model/Visitor.h"

class MoldingProfile;
class picture;
class TovelView;
class baseIOStream;
class dimenLine;
class drawingContext;
class plan3D;

namespace TerrainSpace {

class Curb;
class Road;

// The road outline moved inward by the curb width.
class RoadCurbLine : public polyLineS2 {
public:
    VISITABLE_AS(RoadCurbLine, polyLineS2)

    explicit RoadCurbLine(Curb* curb = nullptr) : mCurb(curb) {}
    RoadCurbLine(Curb* curb, const polyLineS2& shape) : polyLineS2(shape), mCurb(curb) {}
    lobject* clone() const override { return new RoadCurbLine(*this); }

    // Picks of this kind are resolved on the curb line.
    static constexpr int32_t kPickPartKind = 10;
    int32_t getPickPartKind() const { return kPickPartKind; }
    Curb* getCurb() const { return mCurb; }

private:
    Curb* mCurb;
};

// A stretch of curb along one road edge, on the graded terrain.
struct CurbRun {
    std::vector<Location3> points;
    bool startFree = false; // the run does not reach the edge's start
    bool endFree = false;   // nor its end
    std::vector<double> heightAdjust; // one per point
};

// Walks a curb from one road edge to the next, across the roads joined to
// it, and tells where the curb stops.
struct CurbWalker {
    CurbWalker(Road* at, int32_t edgeIndex) : road(at), edge(edgeIndex), startRoad(at), startEdge(edgeIndex) {}
    // One edge on toward the road's start or its end: across a joined road
    // of the same kind onto its edge beyond the junction; a joined driveway
    // or path stops the curb unless the road keeps its curb. False where the
    // curb stops, or when the walk is back where it began (then loopedBack).
    bool step(bool towardStart);
    // The way the curb runs where the walk arrived: with 1 along the last
    // segment of the first run on the reached edge that ends at the edge's
    // end, with 0 along the first segment of the first run that starts at
    // the edge's start. False when the edge has no such run.
    bool endDirection(int which, Location3& direction) const;

    Road* road;
    int32_t edge;
    Road* startRoad;
    int32_t startEdge;
    bool loopedBack = false;
};

// Whether a view asks objects for the places dimensions may attach to: a
// plan view that offers dimension points or end marks.
bool wantsDimensionTargets(const TovelView& view);
// The edges of the polyline offered to the dimension line, as the
// polyline's.
void offerEdgesToDimension(polyLine& owner, dimenLine& line, TovelView& view);

class Curb {
public:
    // A curb 15 / 6 high and wide with a square profile named "Default".
    explicit Curb(Road* road);
    Curb(const Curb&) = delete;
    Curb& operator=(const Curb&) = delete;
    virtual ~Curb();

    // The settings of another curb (not its runs nor its curb line).
    void copySettings(const Curb& other);

    // Whether there is a curb and its height: a median asks the road around
    // it, up to the outermost road.
    bool hasCurb() const;
    double getHeight() const;
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool on) { mEnabled = on; }
    double getOwnHeight() const { return mHeight; }
    // Heights below 0 are stored as 0, widths of 0 or less as 1.
    void setHeight(double height) { mHeight = height < 0.0 ? 0.0 : height; }
    double getWidth() const { return mWidth; }
    void setWidth(double width) { mWidth = width <= 0.0 ? 1.0 : width; }
    // The curb part's material; kMaterialNotSet lets the road's default apply.
    static constexpr int16_t kMaterialNotSet = int16_t(-32768);
    int16_t getMaterial() const { return mMaterial; }
    void setMaterial(int16_t material) { mMaterial = material; }
    // The own profile, or a shared empty one without.
    const MoldingProfile& getProfile() const;
    bool hasOwnProfile() const { return mProfile != nullptr; }
    void setProfile(const MoldingProfile& profile);

    Road* getRoad() const { return mRoad; }
    std::vector<std::vector<CurbRun>>& getRuns() { return mRuns; }
    const std::vector<std::vector<CurbRun>>& getRuns() const { return mRuns; }
    RoadCurbLine* getCurbLine() const { return mCurbLine.get(); }
    void setCurbLine(std::unique_ptr<RoadCurbLine> line) { mCurbLine = std::move(line); }

    // The curb line made anew from the road's outline: each edge moved in by
    // the curb width (out at an end where another road is joined), its ends
    // meeting the neighbouring edges the curb goes on along. Nothing without
    // a curb. Answers whether there is a curb.
    bool rebuildCurbLine();
    // The curb line on "Roads, Curbs", when there is a curb and that layer
    // shows.
    void draw(drawingContext& context);

    // The curb line's edges as places a dimension may attach to: in a plan
    // view that offers dimension points or end marks, when there is a curb
    // and the road's plan shows "Roads, Curbs".
    void collectDimensionTargets(dimenLine& line, TovelView& view);
    // The curb line, if any, joins and leaves the picture with its road.
    virtual void setOwner(picture* owner, bool join);

    // The solid of one run along the edge: the profile, sized to the curb's
    // width across and its height upward, swept along the run's points
    // (each raised or lowered by its adjustment). Where the curb goes on
    // along the next edge the end is mitred on the plane halfway between the
    // two directions; where it stops, or goes on as a different curb, the
    // end is closed with a face. A run of fewer than two points adds nothing
    // and is an internal error.
    void buildCurbRun(plan3D& model, const CurbRun& run, int32_t edgeIndex) const;
    // The same settings, the very same profile: one curb goes on into the
    // other without an end.
    bool continuesAs(const Curb& other) const;
    // Road solids of curbs are faces of their own kind.
    static constexpr int32_t kCurbFaceTag = 103;

    // Settings, profile, runs and curb line, by the stream's version; counts
    // larger than the data throw a stream error.
    virtual void read(baseIOStream& stream);
    virtual void write(baseIOStream& stream) const;

private:
    // The outermost road of the chain the curb's road is a loop of.
    const Curb& outermost() const;

    bool mEnabled = true;
    double mHeight;
    double mWidth;
    int16_t mMaterial = kMaterialNotSet;
    std::unique_ptr<MoldingProfile> mProfile;
    Road* mRoad;
    std::vector<std::vector<CurbRun>> mRuns;
    std::unique_ptr<RoadCurbLine> mCurbLine;
};

} // namespace TerrainSpace
