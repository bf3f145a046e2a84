/*
 * Sweeps a list of moldings along a path of 3D segments and keeps the links by which two such
 * paths meet at an end. build3DFaces() takes a trim from the neighbour linked at either end, then
 * loads each molding's profile and passes the visible stretches of a copied path to sweepRun(),
 * which works out axes and cut planes for the engine. Links are indexes into the picture's object
 * list and count only if the neighbour links back. Moldings with side flag 0 are swept along the
 * reversed path. The gutter offsets and free-end extensions alter the object itself, so they take
 * effect in faces built afterwards.
 */
#include "cad/ExtrusionPolyLine3D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "cad/picture.h"
#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/BoundingBox.h"
#include "foundation/segment3.h"
#include "materials/MaterialMoves.h"
#include "model/FindInfo.h"
#include "model/managedObject.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "shape/Extrusion.h"
#include "shape/MoldingProfile.h"
#include "shape/MoldingSymbol.h"
#include "shape/moldingObject.h"
#include "shell/StringTable.h"
#include "view3d/plan3D.h"

namespace {

// Direction components smaller than this are taken as zero.
constexpr double kDirectionNoise = 1.1920928955078125e-7;
// Pi / 4, that is 45 degrees in radians.
constexpr double kQuarterTurnHalf = 0.7853981633974483;

// Rounding noise is set to zero and the rest scaled to length 1 again, so that the exact
// comparisons in the next two functions work: (1e-9, 0, 5) becomes (0, 0, 1), which counts as
// vertical.
Location3 cleanDirection(Location3 d)
{
    d = d.normalized();
    for (double* c : {&d.x, &d.y, &d.z}) {
        if (std::fabs(*c) < kDirectionNoise) {
            *c = 0.0;
        }
    }
    return d.normalized();
}

bool isVerticalDirection(const Location3& d)
{
    // Exact, so the direction must have come through cleanDirection().
    return std::fabs(d.z) == 1.0;
}

bool sameDirection(const Location3& a, const Location3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool isZero(const Location3& v)
{
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

const Location3 kUp{0.0, 0.0, 1.0};
// "Filler"
constexpr int kFillerNameString = 8815;

const moldingObject* firstMoldingOf(const SparsePtrArray<moldingObject*>& moldings)
{
    // The list may have empty slots, so slot 0 is not necessarily the first molding.
    for (int32_t i = 0; i < moldings.size(); ++i) {
        if (const moldingObject* molding = moldings.getAt(i)) {
            return molding;
        }
    }
    return nullptr;
}

// The molding's profile from its source into the engine (the buffer holds
// ExtrusionPolyLine3D::kProfileCapacity doubles); nothing without a source.
void setMoldingProfile(Extrusion& e, const moldingObject& molding, double* buffer)
{
    // The engine is reused from one molding to the next; without this reset a molding that has no
    // source would be swept with the profile before it.
    e.lnum2 = 0;
    e.profile = nullptr;
    if (molding.getProfileSource() != nullptr) {
        e.setProfileFrom(molding.getProfileSource(), molding.getHeight(), molding.getProjection(),
                         molding.getElevation(), molding.getElevationReference() != 1, buffer,
                         ExtrusionPolyLine3D::kProfileCapacity, 0, false);
    }
}

} // namespace

ExtrusionPolyLine3D::ExtrusionPolyLine3D() = default;

// The molding part is bound to the new object, since it reads the path through its owner. The
// links are copied as plain numbers: the copy names the same neighbours, but their links still
// name the original.
ExtrusionPolyLine3D::ExtrusionPolyLine3D(const ExtrusionPolyLine3D& other)
    : PolyLine3DObject(other), MaterialObject(other), mMoldings(other.mMoldings, *this),
      generated(other.generated), startLink(other.startLink), endLink(other.endLink)
{
}

ExtrusionPolyLine3D::~ExtrusionPolyLine3D() = default;

lobject* ExtrusionPolyLine3D::getMaterialChild(int32_t index)
{
    return mMoldings.getMoldingAt(index);
}

const lobject* ExtrusionPolyLine3D::getMaterialChild(int32_t index) const
{
    return mMoldings.getMoldingAt(index);
}

// --- Stored form ------------------------------------------------------------------------

baseIOStream& ExtrusionPolyLine3D::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    PolyLine3DObject::read(stream);
    mMoldings.readMoldingList(stream);
    // Parts were added over several versions. A file that lacks one leaves the member as it was,
    // and the order has to match write().
    if (version >= kVersionMolding3DMaterials) {
        readMaterials(stream);
    }
    if (version >= kVersionMolding3DGenerated) {
        // Bit 0 alone is used; other bits in the byte are ignored.
        generated = (stream.readUInt8() & 0x01) != 0;
    }
    if (version >= kVersionMolding3DLinks) {
        const int32_t start = stream.readInt32();
        const int32_t end = stream.readInt32();
        // -1 means no link. Both values are checked before either is stored, so a damaged pair
        // changes neither link. An index too large for the picture is dealt with in
        // findLinkedNeighbour().
        if (start < -1 || end < -1) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A 3D molding polyline has a damaged link.");
        }
        startLink = start;
        endLink = end;
    }
    return stream;
}

baseIOStream& ExtrusionPolyLine3D::write(baseIOStream& stream)
{
    PolyLine3DObject::write(stream);
    mMoldings.writeMoldingList(stream);
    writeMaterials(stream);
    stream.writeUInt8(generated ? 1 : 0);
    stream.writeInt32(startLink);
    stream.writeInt32(endLink);
    return stream;
}

// --- Geometry ---------------------------------------------------------------------------

std::vector<Location3> ExtrusionPolyLine3D::pathPoints() const
{
    // n segments give n + 1 points. On a closed path the last point repeats the first, which
    // sweepRun() relies on.
    std::vector<Location3> points;
    if (mPath.segments.empty()) {
        return points;
    }
    points.reserve(mPath.segments.size() + 1);
    for (const PolyLine3DSegment& segment : mPath.segments) {
        points.push_back(segment.start);
    }
    points.push_back(mPath.segments.back().end);
    return points;
}

void ExtrusionPolyLine3D::addToBounds(TovelView* view, BoundingBox& box) const
{
    PolyLine3DObject::addToBounds(view, box);
    auto& moldings = const_cast<MoldingPart&>(mMoldings);
    moldings.updateMoldingBounds();
    // The farthest that a molding reaches from the path, sideways or in height.
    const double r = std::max({moldings.getOuterProjection(), moldings.getInnerProjection(),
                               moldings.getMoldingBottom(), moldings.getMoldingTop()});
    // Arcs are split on a copy, so the stored path keeps them.
    PolyLine3DPath copy = mPath;
    copy.tessellateArcs();
    copy.removeDegenerateSegments();
    if (copy.segments.empty()) {
        return;
    }
    std::vector<Location3> points;
    for (const PolyLine3DSegment& segment : copy.segments) {
        points.push_back(segment.start);
    }
    points.push_back(copy.segments.back().end);
    double d = r;
    const size_t n = points.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        if (i == 0 && !copy.isClosed()) {
            continue;
        }
        // The last point of a closed path repeats point 0, so the one before point 0 is at n - 2.
        const Location3 previous = i == 0 ? points[n - 2] : points[i - 1];
        const Location3 in = points[i].difference(previous).normalized();
        const Location3 out = points[i + 1].difference(points[i]).normalized();
        // The cosine of half the turn at this point. A mitred corner reaches r divided by it: a
        // right angle has dot 0 and v = 0.707, so a reach of 2 grows to about 2.83. The inner
        // max() stops rounding from putting a negative value under the root.
        const double v = std::sqrt(std::max(0.0, (in.dot(out) + 1.0) / 2.0));
        // A path that doubles back has no finite mitre, so that corner is left out.
        if (v != 0.0) {
            d = std::max(d, r / v);
        }
    }
    // One margin serves all sides, so the box can be larger than the moldings but needs no
    // direction for each of them.
    box.inflate(d);
}

void ExtrusionPolyLine3D::mirror(const Location2& lineStart, const Vector2& lineDirection)
{
    PolyLine3DObject::mirror(lineStart, lineDirection);
    // Mirroring exchanges the path's left and right, from which the side flags are counted.
    mMoldings.toggleMoldingSides();
}

void ExtrusionPolyLine3D::reverse()
{
    PolyLine3DObject::reverse();
    mMoldings.toggleMoldingSides();
    // The links belong to the start and the end, which have changed places.
    std::swap(startLink, endLink);
}

bool ExtrusionPolyLine3D::joinEnds(int32_t thisEnd, PolyLine3DObject& other, int32_t otherEnd)
{
    auto* molding = dynamic_cast<ExtrusionPolyLine3D*>(&other);
    // Joining an object to itself closes its path and needs no comparison; two different ones need
    // equal molding lists, because the joined path has one list for its whole length.
    if (molding == nullptr || (molding != this && !mMoldings.getMoldings().isEqual(&molding->mMoldings.getMoldings()))) {
        return false;
    }
    return PolyLine3DObject::joinEnds(thisEnd, other, otherEnd);
}

void ExtrusionPolyLine3D::append(PolyLine3DObject& other)
{
    if (auto* molding = dynamic_cast<ExtrusionPolyLine3D*>(&other); molding != nullptr && molding != this) {
        // The other piece's far end becomes this one's end, so its link is taken over and the
        // neighbour there is pointed back to this object. This has to come before the base class
        // joins the paths, while the other's index and vertices still describe it. If the
        // neighbour is this object, there is no third piece to redirect.
        const auto [neighbour, neighbourEnd] = molding->findLinkedNeighbour(1);
        endLink = molding->endLink;
        if (neighbour != nullptr && neighbour != this) {
            (neighbourEnd == 1 ? neighbour->endLink : neighbour->startLink) = getPictureIndex();
        }
    }
    PolyLine3DObject::append(other);
}

void ExtrusionPolyLine3D::findHit(FindInfo& info, FindInfoResult& result)
{
    PolyLine3DObject::findHit(info, result);
    if (result.mIndex >= 0 && getPickMargin(info.getBasePlanPtr()) > std::fabs(result.mDistance)) {
        // A hit within the moldings' reach is given a fixed distance from the tolerance, so that
        // pointing at the molding's body counts like pointing near its path. The sign, which tells
        // the side, is kept.
        result.mDistance = std::copysign(info.getToleranceBelow(2), result.mDistance);
    }
}

double ExtrusionPolyLine3D::getPickMargin(const basePlan* target) const
{
    if (dynamic_cast<const plan*>(target) != nullptr) {
        // With a margin of 0 the test in findHit() cannot succeed, so in a plan the distance to
        // the path itself decides.
        return 0.0;
    }
    auto& moldings = const_cast<MoldingPart&>(mMoldings);
    moldings.updateMoldingBounds();
    return std::max({moldings.getOuterProjection(), moldings.getInnerProjection(), moldings.getMoldingBottom(),
                     moldings.getMoldingTop()});
}

double ExtrusionPolyLine3D::MoldingPart::getMoldingRunLength() const
{
    double length = 0.0;
    for (const PolyLine3DSegment& segment : mOwner->getPath().segments) {
        // Hidden segments get no faces and therefore add no length; this includes the stubs from
        // extendFreeEnds().
        if (segment.isVisible()) {
            length += segment.getLength();
        }
    }
    return length;
}

void ExtrusionPolyLine3D::MoldingPart::moveToPlan(plan* target, plan* source)
{
    initMoldingsForPlan(target, source);
}

void ExtrusionPolyLine3D::MoldingPart::joinPlan(plan*)
{
}

void ExtrusionPolyLine3D::moveToPlan(basePlan* target, basePlan* source)
{
    plan* floor = target != nullptr ? target->getPlanPtr() : nullptr;
    // Without a floor plan to go to, nothing is moved, neither path nor moldings.
    if (floor == nullptr) {
        return;
    }
    // A piece that belongs to a block is put under the target's picture as its owner; a free one
    // takes the ordinary path of the base class.
    if (getOwnerLink() != nullptr) {
        setOwner(&floor->getPicture(), true);
    } else {
        PolyLine3DObject::moveToPlan(floor, source);
    }
    mMoldings.moveToPlan(floor, source != nullptr ? source->getPlanPtr() : nullptr);
}

ArchitecturalBlockComponent* ExtrusionPolyLine3D::getOwnerLink() const
{
    // The pointer leads to a member of this object, so callers must not delete it; null means the
    // piece belongs to no block.
    return mBlock.getOwner() != nullptr ? &mBlock : nullptr;
}

void ExtrusionPolyLine3D::joinPlan(basePlan* target)
{
    PolyLine3DObject::joinPlan(target);
}

void ExtrusionPolyLine3D::setFacesValid(bool valid)
{
    // Old faces and the cached plan drawing are dropped before the state is stored, so neither
    // outlasts the geometry it was made from.
    if (!valid) {
        clearFaces();
        invalidatePlanCache();
    }
    storeFacesValid(valid);
    PolyLine3DObject::setFacesValid(valid);
}

// --- Links ------------------------------------------------------------------------------

void ExtrusionPolyLine3D::linkEnds(int32_t end, ExtrusionPolyLine3D& other, int32_t otherEnd)
{
    (end == 0 ? startLink : endLink) = other.getPictureIndex();
    (otherEnd == 0 ? other.startLink : other.endLink) = getPictureIndex();
}

std::pair<ExtrusionPolyLine3D*, int32_t> ExtrusionPolyLine3D::findLinkedNeighbour(int32_t end) const
{
    const std::pair<ExtrusionPolyLine3D*, int32_t> none{nullptr, kNoNeighbourEnd};
    const int32_t link = end == 0 ? startLink : endLink;
    picture* owner = getPicture();
    // Objects may have been removed since the link was set, so the index is tested against the
    // list before use.
    if (link < 0 || owner == nullptr || link >= owner->getObjectList().size()) {
        return none;
    }
    auto* candidate = dynamic_cast<ExtrusionPolyLine3D*>(owner->getObjectList().getAt(link));
    if (candidate == nullptr || candidate == this) {
        return none;
    }
    const int32_t self = getPictureIndex();
    // The index may by now name some other object; the neighbour counts only if one of its links
    // leads back here.
    const bool viaStart = candidate->startLink == self;
    const bool viaEnd = candidate->endLink == self;
    // Two pieces joined at both ends link to each other twice, and the numbers cannot tell which
    // end is meant. The neighbour's end nearer to this vertex is taken, its start if both are
    // equally far.
    if (viaStart && viaEnd) {
        const Location3 mine = end == 0 ? getVertex(0) : getVertex(mPath.segments.size());
        const double toStart = mine.distanceTo(candidate->getVertex(0));
        const double toEnd = mine.distanceTo(candidate->getVertex(candidate->mPath.segments.size()));
        return {candidate, toEnd < toStart ? 1 : 0};
    }
    if (viaStart) {
        return {candidate, 0};
    }
    if (viaEnd) {
        return {candidate, 1};
    }
    return none;
}

void ExtrusionPolyLine3D::computeJoinDrop(double raise, int32_t end, ExtrusionPolyLine3D& other)
{
    const size_t n = mPath.segments.size();
    if (n == 0) {
        return;
    }
    const Location3 a0 = end == 1 ? getVertex(n - 1) : getVertex(1);
    const Location3 a1 = end == 1 ? getVertex(n) : getVertex(0);
    const double length = a0.distanceTo(a1);
    if (length == 0.0) {
        return;
    }
    // The fall towards the joined end per unit of length, which is the sine of the slope; b below
    // is its cosine.
    const double slope = (a0.z - a1.z) / length;
    mMoldings.updateMoldingBounds();
    const double b = std::sqrt(std::max(0.0, 1.0 - slope * slope));
    const double c = -(mMoldings.getMoldingBottom() + raise);
    const double d = -mMoldings.getMoldingBottom();
    const double e = c * b;
    // The two depths are compared after one is scaled by the slope's cosine, and one piece at most
    // is given a drop. With a bottom of -4 and b = 0.8, a raise of -2 gives c = 6, e = 4.8 and a
    // drop of -0.8 here. A raise of 0 gives c = 4, e = 3.2 and a drop of -(4 / 0.8 - 4) = -1 for
    // the other piece.
    if (d <= e) {
        joinDrop = -(e - d);
    } else if (b != 0.0) {
        other.joinDrop = -(d / b - c);
    }
}

void ExtrusionPolyLine3D::raiseMoldings(double amount)
{
    if (amount == 0.0) {
        return;
    }
    SparsePtrArray<moldingObject*>& moldings = getMoldings();
    for (int32_t i = 0; i < moldings.size(); ++i) {
        if (moldingObject* molding = moldings.getAt(i)) {
            molding->setElevation(molding->getElevation() + amount);
        }
    }
}

void ExtrusionPolyLine3D::addFillerMolding()
{
    // The moldings shift even if no filler follows. joinDrop is not reset, so a second call would
    // shift them again.
    raiseMoldings(joinDrop);
    const moldingObject* first = firstMoldingOf(getMoldings());
    if (joinDrop >= 0.0 || first == nullptr) {
        return;
    }
    // With a drop of -1 the moldings have just gone down by 1, and a rectangle 1 high closes the
    // space left at the top.
    const double h = -joinDrop;
    mMoldings.updateMoldingBounds();
    // The filler is as deep as the farthest molding on the first molding's side.
    const double w = first->getSideFlag() != 0 ? mMoldings.getInnerProjection() : mMoldings.getOuterProjection();
    polyLineS outline;
    const Location2 corners[] = {{0.0, 0.0}, {0.0, -h}, {w, -h}, {w, 0.0}, {0.0, 0.0}};
    // Five corners, the last repeating the first, make four edges.
    for (size_t i = 0; i + 1 < std::size(corners); ++i) {
        outline.appendEdge(new Line(pvector(corners[i], corners[i + 1])));
    }
    outline.setClosed(true);
    outline.recalculate();
    auto* profile = new MoldingProfile(outline);
    profile->setProfileName(loadResourceString(kFillerNameString));
    // Starting from a copy gives the filler the first molding's side and materials; the shape and
    // measures are then replaced.
    auto* filler = new moldingObject(*first);
    filler->setProfileSource(profile);
    filler->setHeight(h);
    filler->setProjection(w);
    filler->setElevation(0.0);
    mMoldings.addMolding(filler);
}

void ExtrusionPolyLine3D::applyGutterOffsets()
{
    // The filler is added first so that the raise below moves it together with the other moldings.
    addFillerMolding();
    raiseMoldings(moldingRaise);
}

void ExtrusionPolyLine3D::extendFreeEnds(bool metric)
{
    const basePlan* home = getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
    // A closed path has no free end, and a piece outside a plan is left as it is.
    if (mPath.isClosed() || mPath.segments.empty() || dynamic_cast<const plan*>(home) == nullptr) {
        return;
    }
    const double length = metric ? 2.5 : 1.0;
    // An end counts as free if nothing is linked to it; an end on an arc is not extended.
    if (!hasArc(0) && startLink == -1) {
        Location3 v = getVertex(0).difference(getVertex(1));
        // The stub keeps its heading in plan but slopes the opposite way, which makes the cut
        // between them upright. An end running out along (0.8, 0, -0.6) gets a stub along (0.8, 0,
        // 0.6); their sum (1.6, 0, 0) is the level normal that sweepRun() uses for the cut. A
        // level end is cut upright anyway and needs no stub.
        if (v.z != 0.0) {
            v.z = -v.z;
            prependPoint(getVertex(0) + v.normalized().scaled(length));
            // Hidden, the stub gives sweepRun() a direction for the cut without getting faces
            // itself.
            setVisible(0, false);
        }
    }
    // Counted anew, because a stub at the start has shifted the indexes.
    const size_t n = mPath.segments.size();
    if (!hasArc(n - 1) && endLink == -1) {
        Location3 v = getVertex(n).difference(getVertex(n - 1));
        if (v.z != 0.0) {
            v.z = -v.z;
            appendPoint(getVertex(n) + v.normalized().scaled(length));
            setVisible(n, false);
        }
    }
}

// --- Faces ------------------------------------------------------------------------------

void ExtrusionPolyLine3D::sweepVisibleRuns(plan3D* model, Extrusion& extrusion)
{
    const size_t n = mPath.segments.size();
    if (n == 0) {
        return;
    }
    size_t i = 0;
    while (i < n) {
        if (!isVisible(i)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && isVisible(j)) {
            ++j;
        }
        // Segments i to j - 1 use points i to j, so j serves as the last point. With only segments
        // 1 and 2 of four visible, the run covers points 1, 2 and 3. On a closed path with a gap,
        // a run across the closing point is swept in two parts, which share the same cut there.
        sweepRun(model, int32_t(i), int32_t(j), extrusion);
        i = j;
    }
}

void ExtrusionPolyLine3D::sweepRun(plan3D* model, int32_t first, int32_t last, Extrusion& e)
{
    if (first >= last) {
        return;
    }
    const std::vector<Location3> all = pathPoints();
    const int32_t lastPoint = int32_t(all.size()) - 1;
    // Beyond this range the iterators below would leave the point list.
    if (first < 0 || last > lastPoint) {
        return;
    }
    const bool closed = mPath.isClosed();
    if (first == 0 && last == lastPoint && closed) {
        e.closedPath = true;
    } else {
        e.closedPath = false;
        e.startCap = true;
        e.endCap = true;
    }
    // The trims belong to the ends of the whole path, so a run that stops short of an end is swept
    // without that trim. The flags are restored at the end because the same engine serves the next
    // run.
    const bool startTrim = e.endTrims[0].active;
    const bool endTrim = e.endTrims[1].active;
    e.endTrims[0].active = startTrim && first == 0;
    e.endTrims[1].active = endTrim && last == lastPoint;

    std::vector<Location3> points(all.begin() + first, all.begin() + last + 1);
    const size_t m = points.size();
    // The points just outside the run decide how its ends are cut.
    std::optional<Location3> lead;
    std::optional<Location3> trail;
    if (first > 0) {
        lead = all[size_t(first - 1)];
    } else if (closed && lastPoint >= 1) {
        // Point lastPoint is point 0 again, so the neighbours across the closing point are
        // lastPoint - 1 and 1.
        lead = all[size_t(lastPoint - 1)];
    }
    if (last < lastPoint) {
        trail = all[size_t(last + 1)];
    } else if (closed && lastPoint >= 1) {
        trail = all[1];
    }

    // d[k] runs into run point k (k = m: out of the last point).
    std::vector<Location3> d(m + 1);
    for (size_t k = 1; k < m; ++k) {
        d[k] = cleanDirection(points[k].difference(points[k - 1]));
    }
    // With no neighbour the end takes the direction of its own segment and is cut square to it.
    d[0] = lead ? cleanDirection(points[0].difference(*lead)) : d[1];
    d[m] = trail ? cleanDirection(trail->difference(points[m - 1])) : d[m - 1];

    std::vector<Location3> outs(m + 1);
    std::vector<Location3> ups(m + 1);
    if (!isVerticalDirection(d[0])) {
        // Level and to the right of the path: heading (1, 0, 0) gives (0, -1, 0). A vertical
        // direction gives no such product and is handled below.
        outs[0] = d[0].cross(kUp).normalized();
    } else {
        outs[0] = {1.0, 0.0, 0.0};
        // A vertical start takes its side from the first turn of the path. Going up and then along
        // +x, the product is (0, 1, 0), and its negative is the right-hand side of the +x part. A
        // path without a turn keeps the x axis.
        for (size_t k = 0; k + 1 <= m; ++k) {
            const Location3 c = d[k].cross(d[k + 1]);
            if (!isZero(c)) {
                outs[0] = c.normalized().scaled(-1.0);
                break;
            }
        }
    }
    ups[0] = outs[0].cross(d[0]).normalized();

    std::vector<segment3> cuts;
    cuts.reserve(m);
    const double sin45 = std::sin(kQuarterTurnHalf);
    const double cos45 = std::cos(kQuarterTurnHalf);
    for (size_t k = 1; k <= m; ++k) {
        // The sum of the two unit directions is the normal of the plane that halves the corner, so
        // adjoining segments meet in one cut.
        Location3 normal = d[k - 1] + d[k];
        if (sameDirection(d[k], d[k - 1])) {
            outs[k] = outs[k - 1];
            ups[k] = ups[k - 1];
        } else {
            const Location3 axis = d[k - 1].cross(d[k]).normalized();
            // The turn is mostly a level one, so the cut is made upright even if the segments
            // slope.
            if (std::fabs(axis.z) >= sin45) {
                normal.z = 0.0;
            }
            if (!isVerticalDirection(d[k])) {
                outs[k] = d[k].cross(kUp).normalized();
                // A path that climbs over and comes back has its right side suddenly opposite.
                // Directions (0.6, 0, 0.8) and (-0.6, 0, 0.8) give sides (0, -1, 0) and (0, 1, 0);
                // turning the second one round keeps the profile from jumping across.
                if (outs[k - 1].dot(outs[k]) < -cos45) {
                    outs[k] = outs[k].scaled(-1.0);
                }
            } else {
                outs[k] = outs[k - 1];
            }
            ups[k] = outs[k].cross(d[k]).normalized();
        }
        cuts.emplace_back(points[k - 1], normal);
    }

    e.l3 = points.data();
    e.pathCount = int32_t(m);
    // m points have m - 1 segments, whose axes are at 1 to m - 1, but m cut planes. The entries at
    // 0 and m belong to the neighbours beyond the run.
    e.segmentXAxes.assign(outs.begin() + 1, outs.begin() + long(m));
    e.segmentYAxes.assign(ups.begin() + 1, ups.begin() + long(m));
    e.cutPlanes = std::move(cuts);
    e.explicitFrames = true;
    // Without a model the axes are still worked out and left in the engine, which is what
    // computeEndTrim() calls this for.
    if (model != nullptr) {
        const bool align = e.getAlignTextures();
        e.setAlignTextures(true);
        e.build(model);
        e.setAlignTextures(align);
    }
    // The points are local to this call, so the engine must not keep a pointer to them.
    e.l3 = nullptr;
    e.pathCount = 0;
    e.endTrims[0].active = startTrim;
    e.endTrims[1].active = endTrim;
}

void ExtrusionPolyLine3D::computeEndTrim(int32_t end, Extrusion& extrusion) const
{
    EndTrim& trim = extrusion.endTrims[size_t(end == 0 ? 0 : 1)];
    // Reset first, so that the early returns below leave no trim from before.
    trim.active = false;
    trim.outlines.clear();
    if (getPicture() == nullptr) {
        return;
    }
    auto [neighbour, neighbourEnd] = findLinkedNeighbour(end);
    if (neighbour == nullptr) {
        return;
    }
    std::unique_ptr<PolyLine3DObject> copy(neighbour->getPolyLine());
    auto& piece = static_cast<ExtrusionPolyLine3D&>(*copy);
    SparsePtrArray<moldingObject*>& moldings = neighbour->getMoldings();
    const moldingObject* first = firstMoldingOf(moldings);
    if (first != nullptr && first->getSideFlag() == 0) {
        // The base version turns the path alone; this class's own would flip the moldings' sides
        // and swap the links as well. The joined end then has the other number.
        piece.PolyLine3DObject::reverse();
        neighbourEnd = 1 - neighbourEnd;
    }
    piece.tessellateArcs();
    piece.removeDegenerateSegments();
    const int32_t lastPoint = int32_t(piece.getPath().segments.size());
    if (lastPoint < 1) {
        return;
    }
    trim.active = true;
    {
        Extrusion frames;
        // Called without a model, for the axes at the joined end.
        piece.sweepRun(nullptr, 0, lastPoint, frames);
        if (frames.segmentXAxes.empty()) {
            trim.active = false;
            return;
        }
        const bool atEnd = neighbourEnd == 1;
        trim.origin = piece.getVertex(atEnd ? size_t(lastPoint) : 0);
        trim.xAxis = atEnd ? frames.segmentXAxes.back() : frames.segmentXAxes.front();
        trim.yAxis = atEnd ? frames.segmentYAxes.back() : frames.segmentYAxes.front();
    }
    std::array<double, kProfileCapacity> buffer{};
    for (int32_t i = 0; i < moldings.size(); ++i) {
        const moldingObject* molding = moldings.getAt(i);
        if (molding == nullptr) {
            continue;
        }
        Extrusion profile;
        setMoldingProfile(profile, *molding, buffer.data());
        const int32_t count = profile.getTotalCount() / 2;
        if (count <= 0 || profile.profile == nullptr) {
            continue;
        }
        // The points are copied out because the buffer is filled again for the next molding.
        std::vector<Location2> outline;
        for (int32_t k = 0; k < count; ++k) {
            const double x = profile.profile[2 * k];
            outline.emplace_back(molding->getSideFlag() == 0 ? -x : x, profile.profile[2 * k + 1]);
        }
        // Outlines are kept corner by corner: a closing point repeats the first.
        if (outline.size() > 1 && outline.front().x == outline.back().x && outline.front().y == outline.back().y) {
            outline.pop_back();
        }
        trim.outlines.push_back(std::move(outline));
    }
}

void ExtrusionPolyLine3D::build3DFaces(plan3D& model)
{
    ScopedPlan3DFaceList scope(model);
    Extrusion e;
    e.faceOwner = this;
    e.faceType = kFaceType;
    e.faceId = getPictureIndex();
    e.faceAttribute = 0;
    e.flipFaces = true;

    computeEndTrim(0, e);
    computeEndTrim(1, e);
    SparsePtrArray<moldingObject*>& moldings = getMoldings();
    const moldingObject* firstMolding = firstMoldingOf(moldings);
    if (firstMolding != nullptr && firstMolding->getSideFlag() == 0) {
        // The path is swept in reverse for this side, so its start meets the trim found for the
        // end.
        std::swap(e.endTrims[0], e.endTrims[1]);
    }

    const auto* identity = dynamic_cast<const ManagedObject*>(this);
    const bool inDocument = identity != nullptr && identity->hasManager();
    std::array<double, kProfileCapacity> buffer{};
    for (int32_t i = 0; i < moldings.size(); ++i) {
        moldingObject* molding = moldings.getAt(i);
        if (molding == nullptr) {
            continue;
        }
        // The slot number, counted with the empty slots, ties a face to its molding.
        e.faceSubtype = i;
        e.faceMaterial = molding->getMaterialNumber(0);
        const auto* moldingSymbol = dynamic_cast<const MoldingSymbol*>(molding->getProfileSource());
        e.symbol = moldingSymbol != nullptr ? moldingSymbol->getSymbol() : nullptr;
        e.symbolFit = e.symbol != nullptr && !inDocument ? 2 : 1;
        setMoldingProfile(e, *molding, buffer.data());
        if (!e.hasProfile()) {
            // A molding without a shape builds nothing; the others still do.
            continue;
        }
        // A new copy for each molding, since reversing, splitting arcs and dropping segments would
        // otherwise carry over to the next one and into the stored path.
        std::unique_ptr<PolyLine3DObject> copy(getPolyLine());
        if (molding->getSideFlag() == 0) {
            copy->PolyLine3DObject::reverse();
        }
        copy->tessellateArcs();
        copy->removeDegenerateSegments();
        static_cast<ExtrusionPolyLine3D&>(*copy).sweepVisibleRuns(&model, e);
    }
    // Run once, after the faces of all moldings are in the model.
    model.cleanUpFaces(false, -1.0, nullptr, nullptr);
}

void ExtrusionPolyLine3D::updateMaterialFromOwner()
{
    basePlan* home = getOwnerPlan();
    // For a piece in a block, the plan is found through the block's owner. This must be worked out
    // before setOwner() below cuts that connection.
    if (const ArchitecturalBlockComponent* block = getOwnerLink(); block != nullptr && block->getOwner() != nullptr) {
        const CADObject* blockObject = block->getOwner()->asCADObject();
        home = blockObject != nullptr && blockObject->getPicture() != nullptr ? blockObject->getPicture()->getOwner()
                                                                               : block->getOwner()->getBasePlanPtr();
    }
    moveMaterialsBetweenDocuments(*this, nullptr, home);
    setOwner(nullptr, true);
    mMoldings.releaseMoldingIdentities();
}
