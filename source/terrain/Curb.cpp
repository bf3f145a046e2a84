// The curb of a road: its settings, the chain of roads a median asks, and
// its stored form.
#include "terrain/Curb.h"

#include <cmath>

#include "cad/Line.h"
#include "dimensions/dimenLine.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "shape/MoldingProfile.h"
#include "shape/Extrusion.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "terrain/Road.h"
#include "terrain/Terrain.h"
#include "view3d/plan3D.h"
#include "terrain/RoadLines.h"
#include "terrain/RoadEdge.h"
#include "terrain/RoadJoint.h"

namespace TerrainSpace {

namespace {

// The name of the profile a new curb gets.
constexpr int kDefaultProfileName = 2833;

// One number serves as the new curb's height, its width and the side of its square profile.
double curbSize()
{
    return gUseMetric != 0 ? 15.0 : 6.0;
}

std::unique_ptr<MoldingProfile> squareProfile(double side)
{
    polyLineS square;
    square.setFromPoints({{0, 0}, {0, side}, {side, side}, {side, 0}}, false, true);
    auto profile = std::make_unique<MoldingProfile>(square);
    profile->setProfileName(loadResourceString(kDefaultProfileName));
    return profile;
}

// The fewest bytes one stored run takes: its three counts and two flags.
constexpr size_t kLeastRunSize = 4 + 1 + 1 + 4;

// Reads the fields in the order write stores them. Only the points changed format: older streams
// hold floats, 12 bytes a point instead of 24, while the height adjustments are doubles in both.
// Each count is checked against the stream before it sizes a vector, so a damaged count cannot ask
// for a huge allocation.
void readRun(baseIOStream& stream, CurbRun& run)
{
    const bool floats = stream.getVersion() < kVersionCurbRunDoubles;
    const int32_t count = stream.readInt32();
    stream.checkCount(count, floats ? 3 * sizeof(float) : 3 * sizeof(double));
    run.points.resize(static_cast<size_t>(count));
    for (Location3& point : run.points) {
        if (floats) {
            point.x = stream.readFloat();
            point.y = stream.readFloat();
            point.z = stream.readFloat();
        } else {
            point.read(stream);
        }
    }
    run.startFree = stream.readBool();
    run.endFree = stream.readBool();
    const int32_t adjustments = stream.readInt32();
    stream.checkCount(adjustments, sizeof(double));
    run.heightAdjust.resize(static_cast<size_t>(adjustments));
    for (double& value : run.heightAdjust) {
        value = stream.readDouble();
    }
}

} // namespace

Curb::Curb(Road* road) : mHeight(curbSize()), mWidth(curbSize()), mProfile(squareProfile(curbSize())), mRoad(road) {}

// Defined here because the header only declares MoldingProfile, and deleting the profile needs the
// full type.
Curb::~Curb() = default;

// The profile is cloned, so each curb owns its own. The copy therefore has equal settings but not
// the same profile object, which continuesAs tells apart.
void Curb::copySettings(const Curb& other)
{
    mEnabled = other.mEnabled;
    mHeight = other.mHeight;
    mWidth = other.mWidth;
    mMaterial = other.mMaterial;
    mProfile.reset(other.mProfile ? static_cast<MoldingProfile*>(other.mProfile->clone()) : nullptr);
}

// Climbs from the curb's road through the roads that contain it and answers the last one's curb.
// For a loop inside a road that is the surrounding road's curb; without a road it is this curb
// itself.
const Curb& Curb::outermost() const
{
    const Road* road = mRoad;
    // A chain of loops is short; the bound only guards a damaged chain.
    for (int step = 0; road != nullptr && road->isContained() && step < 1000; ++step) {
        // A container that is no road, or is the road itself, ends the climb at the road reached
        // so far.
        const Road* outer = road->getContainerAs<Road>();
        if (outer == nullptr || outer == road) {
            break;
        }
        road = outer;
    }
    return road != nullptr ? road->getCurb() : *this;
}

// For a contained road its own mEnabled has no say here; isEnabled gives that one.
bool Curb::hasCurb() const
{
    return outermost().mEnabled;
}

// The height comes from the outermost road, but the width does not: getWidth and the curb solid
// use this curb's own.
double Curb::getHeight() const
{
    return outermost().mHeight;
}

// The reference to an own profile holds only until the profile is replaced by setProfile,
// copySettings or read.
const MoldingProfile& Curb::getProfile() const
{
    static const MoldingProfile kEmpty;
    return mProfile ? *mProfile : kEmpty;
}

void Curb::setProfile(const MoldingProfile& profile)
{
    // The clone is made before the old profile is deleted, so the curb's own profile may be passed
    // in.
    mProfile.reset(static_cast<MoldingProfile*>(profile.clone()));
}

namespace {

// A walker without a road.
constexpr long long kWalkerWithoutRoad = 314010004;
// A walk that reached an edge the curb holds no runs for.
constexpr long long kWalkedEdgeBeyondRuns = 314010056;
// A run of the reached edge too short to have a direction.
constexpr long long kWalkedRunTooShort = 314010044;

// Steps around a closed outline. With 4 edges, back from 0 gives 3 and forward from 3 gives 0;
// adding count first keeps the remainder from going negative. No edges gives 0, which avoids a
// division by zero.
int32_t stepIndex(int32_t index, int32_t count, bool back)
{
    return count == 0 ? 0 : (back ? (index + count - 1) % count : (index + 1) % count);
}

} // namespace

// Moves to the neighbouring edge first, then looks for a road joined there. The walker keeps the
// place it reached even when the answer is false, so road and edge may differ from the start after
// a stop.
bool CurbWalker::step(bool towardStart)
{
    if (road == nullptr) {
        return false;
    }
    const std::vector<Line*> edges = road->getEdges();
    edge = stepIndex(edge, int32_t(edges.size()), towardStart);
    int32_t otherEdge = -1;
    auto* joined = edges.empty() ? nullptr : dynamic_cast<Road*>(getJoinedRoad(*road, edges[size_t(edge)], otherEdge));
    if (joined != nullptr && (joined->isDriveway() || joined->isPath())) {
        // Where the road does not cut its curb, the walk stays on this road, on the edge the
        // driveway or path joins.
        if (road->getCutsCurb()) {
            return false;
        }
    } else if (joined != nullptr && otherEdge >= 0) {
        road = joined;
        // The joined edge itself is skipped. Going forward from edge 0, if edge 1 is joined to
        // edge 2 of a road with 4 edges, the walk lands on that road's edge 3.
        edge = stepIndex(otherEdge, int32_t(joined->getEdges().size()), towardStart);
    }
    // Also met at once by a road of a single edge, whose neighbour is itself.
    if (road == startRoad && edge == startEdge) {
        loopedBack = true;
        return false;
    }
    return true;
}

// The direction is zero whenever the answer is false. Runs are tried in stored order, and the one
// that reaches the wanted end of the edge gives its outermost segment there, not normalized.
bool CurbWalker::endDirection(int which, Location3& direction) const
{
    direction = Location3(0.0, 0.0, 0.0);
    if (road == nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kWalkerWithoutRoad);
        return false;
    }
    const auto& runs = road->getCurb().getRuns();
    // The runs are indexed by road edge, so this index is valid only while the curb's runs match
    // the road's outline.
    if (edge < 0 || size_t(edge) >= runs.size()) {
        reportInternalError(__FILE_NAME__, __LINE__, kWalkedEdgeBeyondRuns);
        return false;
    }
    for (const CurbRun& run : runs[size_t(edge)]) {
        const size_t n = run.points.size();
        if (n < 2) {
            // A run that cannot give a direction ends the search.
            reportInternalError(__FILE_NAME__, __LINE__, kWalkedRunTooShort);
            return false;
        }
        if (which == 1 && !run.endFree) {
            direction = run.points[n - 1].difference(run.points[n - 2]);
            return true;
        }
        if (which == 0 && !run.startFree) {
            direction = run.points[1].difference(run.points[0]);
            return true;
        }
    }
    return false;
}

// The profile is compared by identity, not by shape. As each curb owns its profile, two different
// curbs match only when neither has one; a curb always matches itself, which keeps the corners
// within one road open.
bool Curb::continuesAs(const Curb& other) const
{
    return mEnabled == other.mEnabled && mWidth == other.mWidth && mHeight == other.mHeight &&
           mMaterial == other.mMaterial && mProfile.get() == other.mProfile.get();
}

namespace {

// A run of fewer than two points.
constexpr long long kOnePointCurbSolid = 314010002;
// Room for the profile's points, as x and y.
constexpr int32_t kProfileCapacity = 512;

Vector3 asVector(const Location3& direction)
{
    return Vector3::fromLocation3(direction);
}

} // namespace

// Walks one edge on in each direction to learn how the run's two ends meet their neighbours, sizes
// the profile, sets the end frames and caps, then lets Extrusion sweep the result into the model.
void Curb::buildCurbRun(plan3D& model, const CurbRun& run, int32_t edgeIndex) const
{
    if (run.points.size() < 2) {
        reportInternalError(__FILE_NAME__, __LINE__, kOnePointCurbSolid);
        return;
    }
    // The faces lie as far below the terrain's base elevation as the
    // terrain's own.
    const double base = mRoad != nullptr && mRoad->getTerrain() != nullptr ? mRoad->getTerrain()->getBaseElevation() : 0.0;
    // A copy, since the run keeps its true elevations: with a base of 100, a point at 103.5 is
    // built at 3.5.
    std::vector<Location3> path = run.points;
    for (Location3& point : path) {
        point.z -= base;
    }
    const size_t n = path.size();

    // Where the curb goes on, before the start and after the end.
    bool startFree = run.startFree;
    bool endFree = run.endFree;
    CurbWalker before(mRoad, edgeIndex);
    // The step stands first so that it always runs. With startFree first, a free start would skip
    // it and leave the walker on this run's own edge.
    startFree = !before.step(true) || startFree;
    Location3 incoming;
    // The previous edge is asked for the run that ends at its end, the next edge below for the one
    // that starts at its start.
    const bool hasIncoming = before.endDirection(1, incoming);
    CurbWalker after(mRoad, edgeIndex);
    endFree = !after.step(false) || endFree;
    Location3 outgoing;
    const bool hasOutgoing = after.endDirection(0, outgoing);

    // The extrusion keeps plain pointers into buffer, path and the run's adjustments, so these
    // must live until build returns.
    std::vector<double> buffer(size_t(kProfileCapacity), 0.0);
    Extrusion extrusion;
    extrusion.profile = buffer.data();
    const double size[2] = {mWidth, getHeight()};
    extrusion.setProfileFromPolyLine(&getProfile(), true, size, kProfileCapacity, 0.0);
    if (!extrusion.hasProfile()) {
        // Without a profile to sweep, the run adds nothing and reports nothing.
        return;
    }

    // Upright frames along the path; the end frames lie in the end planes,
    // square to the path where the curb ends, halfway between the two
    // directions where it goes on.
    const Location3 up(0.0, 0.0, 1.0);
    extrusion.upVectors.assign(n, asVector(up));
    extrusion.outVectors.assign(n, Vector3());
    const auto endFrame = [&](const Location3& along, bool free, bool hasOther, const Location3& other, size_t at) {
        Location3 d = along.normalized();
        if (!free && hasOther) {
            // Both directions have length 1 before they are added, so the sum points halfway
            // between them whatever the segment lengths. For (1, 0, 0) and (0, 1, 0) it is (1, 1,
            // 0), and the normal becomes about (0.71, -0.71, 0), to the right of the path.
            d = d + other.normalized();
        }
        const Location3 normal = d.cross(up).normalized();
        extrusion.outVectors[at] = asVector(normal);
        // Square to both the normal and the direction, so on a sloping path the up vector leans
        // with the slope.
        extrusion.upVectors[at] = asVector(normal.cross(d).normalized());
    };
    endFrame(path[1].difference(path[0]), startFree, hasIncoming, incoming, 0);
    endFrame(path[n - 1].difference(path[n - 2]), endFree, hasOutgoing, outgoing, n - 1);
    extrusion.perPointFrames = true;

    // An end is closed where the curb stops or goes on as another curb.
    extrusion.startCap = startFree || before.road == nullptr || !continuesAs(before.road->getCurb());
    extrusion.endCap = endFree || after.road == nullptr || !continuesAs(after.road->getCurb());

    // Adjustments count only when there is one for every point; a shorter list is left out as a
    // whole.
    extrusion.heightOffsets = run.heightAdjust.size() >= n ? &run.heightAdjust : nullptr;
    extrusion.l3 = path.data();
    extrusion.pathCount = int32_t(n);
    extrusion.faceType = kCurbFaceTag;
    extrusion.faceId = mRoad != nullptr ? mRoad->getPictureIndex() : 0;
    extrusion.faceMaterial = mRoad != nullptr ? mRoad->getRoadMaterial(1, true) : kMaterialNotSet;
    extrusion.faceOwner = mRoad;
    extrusion.build(&model);
}

// Offsets each road edge sideways by the curb width, then moves each end to the crossing with the
// offset edge the walker finds there. The new line replaces the old one only when complete.
bool Curb::rebuildCurbLine()
{
    // An earlier curb line is left in place here; draw checks hasCurb and does not show it.
    if (!hasCurb() || mRoad == nullptr) {
        return false;
    }
    auto line = std::make_unique<RoadCurbLine>(this, *mRoad);
    line->setFillStyleNumber(0);
    const std::vector<Line*> roadEdges = mRoad->getEdges();
    const std::vector<Line*> lineEdges = line->getEdges();
    const size_t count = std::min(roadEdges.size(), lineEdges.size());
    for (size_t i = 0; i < count; ++i) {
        const auto* record = dynamic_cast<const RoadEdge*>(roadEdges[i]->getUtility());
        const int16_t kind = record != nullptr ? record->getEdgeKind() : RoadEdge::kOrdinary;
        const bool joinedEnd = (kind == RoadEdge::kEndCapAtStart && findJointAtEnd(*mRoad, 0) != nullptr) ||
                               (kind == RoadEdge::kEndCapAtEnd && findJointAtEnd(*mRoad, 1) != nullptr);
        // A negative distance moves the edge to its right, which is inward on a road's outline.
        // With a width of 6 an ordinary edge moves by -6 and the edge closing a joined end by 6.
        const pvector moved = movedLeftOf(roadEdges[i]->getBox(), joinedEnd ? mWidth : -mWidth);
        Location2 start = moved.getStart();
        Location2 end = moved.getEndPoint(ENDV);
        for (const bool towardStart : {true, false}) {
            CurbWalker walker(mRoad, int32_t(i));
            // Where the curb stops, this end keeps its plain offset position.
            if (!walker.step(towardStart)) {
                continue;
            }
            if (walker.road == nullptr) {
                reportInternalError(__FILE_NAME__, __LINE__, kWalkerWithoutRoad);
                continue;
            }
            const std::vector<Line*> walked = walker.road->getEdges();
            const pvector next = movedLeftOf(walked[size_t(walker.edge)]->getBox(), -mWidth);
            Location2 at;
            // The lines are taken as endless because offset edges may fall short of each other or
            // overlap. An edge from (0, 50) to (100, 50) followed by one down to (100, 0), with
            // width 6, gives y = 44 and x = 94, so they meet at (94, 44). Without a crossing the
            // end stays as offset.
            if (infiniteLinesCross(moved, next, at)) {
                (towardStart ? start : end) = at;
            }
        }
        lineEdges[i]->setFromPoints(start, end);
    }
    // Must wait until all edges are placed: removing one earlier would break the pairing of line
    // edges and road edges by index.
    line->removeZeroLengthEdges();
    line->recalculate();
    mCurbLine = std::move(line);
    // The new line lies in the road's picture as the old one did.
    if (picture* home = mRoad->getPicture()) {
        mCurbLine->setOwner(home, true);
    }
    return true;
}

void Curb::draw(drawingContext& context)
{
    if (!hasCurb() || mCurbLine == nullptr || !context.isLayerDisplayed(Road::kCurbsLayer)) {
        return;
    }
    const drawingContext::layerSelector layer(context, Road::kCurbsLayer);
    mCurbLine->drawObject(context);
}

bool wantsDimensionTargets(const TovelView& view)
{
    const uint32_t offered = dimenLine::kDimensionPointsOption | dimenLine::kEndMarksOption;
    return !view.is3DView() && (dimenLine::getViewDimensionFlags(view) & offered) != 0;
}

void offerEdgesToDimension(polyLine& owner, dimenLine& line, TovelView& view)
{
    const int32_t before = line.getPointCount();
    for (Line* edge : owner.getEdges()) {
        if (edge != nullptr) {
            edge->addDimensionPoints(line, view);
        }
    }
    // Only points added by this call are touched. If the line held 4 points and the edges added 6,
    // points 4 to 9 are looked at, and earlier targets keep their owners.
    for (int32_t i = before; i < line.getPointCount(); ++i) {
        DimensionPoint& entry = line.getPoint(i);
        if (dynamic_cast<Line*>(entry.object) != nullptr) {
            entry.owner = &owner;
        }
    }
}

void Curb::setOwner(picture* owner, bool join)
{
    if (mCurbLine != nullptr) {
        mCurbLine->setOwner(owner, join);
    }
}

void Curb::collectDimensionTargets(dimenLine& line, TovelView& view)
{
    if (!wantsDimensionTargets(view) || !hasCurb() || mCurbLine == nullptr || mRoad == nullptr) {
        return;
    }
    const basePlan* plan = mRoad->getBasePlanPtr();
    if (plan != nullptr && plan->isLayerDisplayed(Road::kCurbsLayer)) {
        offerEdgesToDimension(*mCurbLine, line, view);
    }
}

// Reads in exactly the order write stores, with a branch for each older format. A field added to
// one must be added to the other, with a version test here.
void Curb::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    mEnabled = stream.readBool();
    // Going through the setters applies their limits to stored values too: a height of -2 becomes
    // 0 and a width of 0 becomes 1.
    setHeight(stream.readDouble());
    setWidth(stream.readDouble());
    mMaterial = stream.readInt16();

    if (version >= kVersionCurbProfileObject) {
        if (stream.readBool()) {
            // The object read belongs to this code: it is either handed to mProfile or deleted,
            // except for the null object, which is left alone.
            lobject* object = readObject(stream);
            auto* profile = dynamic_cast<MoldingProfile*>(object);
            if (profile != nullptr && profile->numEdges() == 0) {
                // Earlier builds of this program stored profiles without
                // data: the curb keeps the profile it has.
                delete profile;
            } else if (profile != nullptr) {
                mProfile.reset(profile);
            } else {
                VIX_ASSERT(profile != nullptr);
                if (object != nullptr && !isNullObject(object)) {
                    delete object;
                }
            }
        }
    } else if (version >= kVersionCurbProfile) {
        // Older curbs stored a profile of their own (a molding profile, or
        // before that its bare outline); of it the curb keeps only the name
        // and the manufacturer, on the outline it has.
        MoldingProfile stored;
        // The stored profile must be read in full even when the curb has none to rename, or the
        // fields after it would be read from the wrong place.
        if (version >= kVersionCurbMoldingProfile) {
            stored.read(stream);
        } else {
            polyLineS outline;
            outline.read(stream);
            stored.copyEdgesFrom(outline);
        }
        if (mProfile) {
            mProfile->setProfileName(stored.getProfileName());
            const ManufacturerRef* maker = stored.getGeometryManufacturer();
            mProfile->setGeometryManufacturer(maker != nullptr ? maker->getId() : ManufacturerRef::kNone);
        }
    }

    mRuns.clear();
    if (version >= kVersionCurbRuns) {
        const int32_t edges = stream.readInt32();
        // Each edge takes at least the 4 bytes of its own run count, and each run below at least
        // 10 (4 + 1 + 1 + 4), even when empty.
        stream.checkCount(edges, sizeof(int32_t));
        mRuns.resize(static_cast<size_t>(edges));
        for (std::vector<CurbRun>& runs : mRuns) {
            const int32_t count = stream.readInt32();
            stream.checkCount(count, kLeastRunSize);
            runs.resize(static_cast<size_t>(count));
            for (CurbRun& run : runs) {
                readRun(stream, run);
            }
        }
    } else if (mRoad != nullptr) {
        // The file holds no runs: the terrain cuts them at its next build.
        mRoad->notifyTerrain();
    }

    // Such files hold no curb line, so it is made from the road's outline, which must have its
    // edges by now.
    if (version < kVersionCurbLine) {
        rebuildCurbLine();
    } else {
        mCurbLine.reset();
        if (stream.readBool()) {
            auto line = std::make_unique<RoadCurbLine>(this);
            line->read(stream);
            mCurbLine = std::move(line);
        }
    }
}

// Writes the newest format only. Each optional part follows a flag and each list its count, which
// read relies on to know how far to go.
void Curb::write(baseIOStream& stream) const
{
    stream.writeBool(mEnabled);
    stream.writeDouble(mHeight);
    stream.writeDouble(mWidth);
    stream.writeInt16(mMaterial);
    stream.writeBool(mProfile != nullptr);
    if (mProfile) {
        mProfile->writeObject(stream);
    }
    stream.writeInt32(int32_t(mRuns.size()));
    for (const std::vector<CurbRun>& runs : mRuns) {
        stream.writeInt32(int32_t(runs.size()));
        for (const CurbRun& run : runs) {
            stream.writeInt32(int32_t(run.points.size()));
            for (const Location3& point : run.points) {
                point.write(stream);
            }
            stream.writeBool(run.startFree);
            stream.writeBool(run.endFree);
            stream.writeInt32(int32_t(run.heightAdjust.size()));
            for (double value : run.heightAdjust) {
                stream.writeDouble(value);
            }
        }
    }
    stream.writeBool(mCurbLine != nullptr);
    if (mCurbLine) {
        mCurbLine->write(stream);
    }
}

} // namespace TerrainSpace
