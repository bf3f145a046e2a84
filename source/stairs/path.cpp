#include "stairs/path.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/lineBox.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"
#include "cad/picture.h"

namespace {

constexpr const char* kPathSource = "path";
// No edge holds a distance along the path.
constexpr long long kNoEdgeAtDistance = 314005266;
// An end cap asked for an end above 1.
constexpr long long kEndCapEndBad = 314005221;
// The starting value of nearest-edge searches.
constexpr double kPathFarAway = 32766.0;

// The unit direction of travel of an edge at a point on it.
Vector2 directionOn(const Line& edge, const Location2& point)
{
    const Vector2 right = edge.getRightNormal(point);
    return Vector2(-right.dy, right.dx, 1.0);
}

Location2 pointMovedBy(const Location2& point, const Vector2& unit, double amount)
{
    return Location2(point.x + unit.dx * amount, point.y + unit.dy * amount);
}

} // namespace

path::path()
{
    setFlag5(true);
    appendEdge(Line::withLineBox());
}

path::path(const path& other, bool withHoles, bool withEdges)
    : polyLineS(other, withHoles, withEdges), mListComponent(other.mListComponent), mWidth(other.mWidth),
      mCenterOffset(other.mCenterOffset), mTopElevation(other.mTopElevation),
      mBottomElevation(other.mBottomElevation)
{
}

path::~path() = default;

// --- Stream -----------------------------------------------------------------------------

baseIOStream& path::read(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    deleteLoops();
    polyLineS::read(stream);
    if (version >= kVersionPathListComponent) {
        mListComponent.read(stream);
    }
    mWidth = stream.readDouble();
    mCenterOffset = stream.readDouble();
    const bool wideElevations = version >= kVersionStairWideElevations;
    mTopElevation = wideElevations ? stream.readInt32() : int32_t(stream.readInt16());
    mBottomElevation = wideElevations ? stream.readInt32() : int32_t(stream.readInt16());
    for (int32_t& index : mJunctionIndex) {
        index = version >= kVersionStairIndexesWide ? stream.readInt32() : int32_t(stream.readInt16());
    }
    for (int16_t& value : mReserved) {
        value = stream.readInt16();
    }
    // The edges took their records before they belonged to the path: an edge
    // stored without length gets one now.
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i) && getLine(i).getUtilityType() == utility::kLineBox) {
            lineBox::lengthenShortEdge(getLine(i));
        }
    }
    return stream;
}

baseIOStream& path::write(baseIOStream& stream)
{
    polyLineS::write(stream);
    mListComponent.write(stream);
    stream.writeDouble(mWidth);
    stream.writeDouble(mCenterOffset);
    stream.writeInt32(mTopElevation);
    stream.writeInt32(mBottomElevation);
    for (const int32_t index : mJunctionIndex) {
        stream.writeInt32(index);
    }
    for (const int16_t value : mReserved) {
        stream.writeInt16(value);
    }
    return stream;
}

void path::scale(const Location2& centre, double sx, double sy)
{
    polyLineS::scale(centre, sx, sy);
    mWidth *= sx;
}

void path::mirror(const pvector& axis)
{
    polyLineS::mirror(axis);
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i) && getLine(i).getUtilityType() == utility::kLineBox) {
            getLine(i).getLineBox()->mirror(axis);
        }
    }
}

// --- The band ---------------------------------------------------------------------------

double path::getSideOffset(int side, double extra) const
{
    const double half = (mWidth + extra) / 2.0;
    return side == 1 ? mCenterOffset + half : mCenterOffset - half;
}

pvector path::getEndCap(int end) const
{
    if (end < 0 || end > 1) {
        if (end > 1) {
            reportInternalError(kPathSource, __LINE__, kEndCapEndBad);
        }
        end = 1;
    }
    const Line* edge = end == 0 ? getFirstLine() : getLastLine();
    if (edge == nullptr) {
        return pvector();
    }
    const Location2 point = getEndPoint(int16_t(end));
    const Vector2 right = edge->getRightNormal(point);
    const Location2 start = pointMovedBy(point, right, getSideOffset(1, 0.0));
    // Across the band, from side 1 towards side 0.
    return pvector(start, Vector2(-right.dx, -right.dy, mWidth));
}

void path::resizeWidth(int side, double amount)
{
    const double least = gRoundUnitsPerInch;
    if (mWidth + amount < least) {
        const double allowed = std::fabs(mWidth - least);
        amount = amount < 0.0 ? -allowed : allowed;
        mWidth = least;
    } else {
        mWidth += amount;
    }
    moveParallel(side == 1 ? -amount / 2.0 : amount / 2.0);
}

void path::resizeEnd(int kind, double amount)
{
    if (kind == 2) {
        Line* first = getFirstLine();
        if (first != nullptr) {
            const Location2 start = first->getEndPoint(STARTV);
            const Vector2 back = directionOn(*first, start);
            first->moveEndTo(STARTV, pointMovedBy(start, back, -amount));
        }
    } else if (kind == 3) {
        Line* last = getLastLine();
        if (last != nullptr) {
            const Location2 end = last->getEndPoint(ENDV);
            const Vector2 ahead = directionOn(*last, end);
            last->moveEndTo(ENDV, pointMovedBy(end, ahead, amount));
        }
    }
    clearCache();
}

void path::resize(int kind, double amount)
{
    if (kind == 0 || kind == 1) {
        resizeWidth(kind, amount);
    } else {
        resizeEnd(kind, amount);
    }
}

void path::moveParallel(double amount)
{
    if (amount == 0.0) {
        return;
    }
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        Line& edge = getLine(i);
        if (edge.isArc()) {
            // To the left, as the straight edges go: an arc's sideways
            // offset is to its right.
            edge.offsetSideways(-amount);
            continue;
        }
        const pvector& segment = edge.getPvector();
        const Vector2 left = edge.getLeftNormal(segment.getStart());
        edge.setPvector(pvector(pointMovedBy(segment.getStart(), left, amount), segment.getVector()));
    }
    // Straight neighbours meet again where their moved lines cross.
    for (int32_t i = 0; i + 1 < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i) || isEdgeSlotEmpty(i + 1)) {
            continue;
        }
        Line& a = getLine(i);
        Line& b = getLine(i + 1);
        if (a.isArc() || b.isArc()) {
            continue;
        }
        bool parallel = false;
        const Location2 joint = a.getPvector().intersect(b.getPvector(), parallel, 1e-9);
        if (!parallel) {
            a.setPvector(pvector(a.getPvector().getStart(), joint));
            b.setPvector(pvector(joint, b.getPvector().getEndPoint(ENDV)));
        }
    }
    clearCache();
}

// --- Drawing ----------------------------------------------------------------------------

std::unique_ptr<polyLineS> path::makeBandOutline(const Line& edge, double extra) const
{
    auto outline = std::make_unique<polyLineS>(*this, false);
    const double side0 = getSideOffset(0, extra);
    const double side1 = getSideOffset(1, extra);
    auto sideLine = [&edge](double offset) -> Line* {
        Line* line = edge.copyLine();
        line->dropUtility();
        if (!edge.isArc()) {
            const pvector& segment = edge.getPvector();
            const Vector2 right = edge.getRightNormal(segment.getStart());
            line->setPvector(pvector(pointMovedBy(segment.getStart(), right, offset), segment.getVector()));
        } else {
            // Towards the left normal is negative along the right normal.
            line->offsetSideways(-offset);
        }
        return line;
    };
    Line* first = sideLine(side0);
    Line* second = sideLine(side1);
    second->reverse();
    const Location2 firstEnd = first->getEndPoint(ENDV);
    const Location2 secondStart = second->getEndPoint(STARTV);
    const Location2 secondEnd = second->getEndPoint(ENDV);
    const Location2 firstStart = first->getEndPoint(STARTV);
    outline->appendEdge(first);
    outline->appendEdge(new Line(pvector(firstEnd, secondStart)));
    outline->appendEdge(second);
    outline->appendEdge(new Line(pvector(secondEnd, firstStart)));
    outline->setClosed(true);
    return outline;
}

std::unique_ptr<Line> path::getBandLine(int kind, int32_t edgeIndex) const
{
    constexpr long long kBandLineKindBad = 314005825;
    if (kind < 0 || kind > 3) {
        reportInternalError(kPathSource, __LINE__, kBandLineKindBad);
        return nullptr;
    }
    const Line* edge = nullptr;
    if (edgeIndex >= 0 && edgeIndex < numEdges() && !isEdgeSlotEmpty(edgeIndex)) {
        edge = &getLine(edgeIndex);
    } else {
        edge = kind == 1 ? getLastLine() : getFirstLine();
    }
    if (edge == nullptr) {
        return nullptr;
    }
    // The band outline runs side 0, end cap, side 1 back, start cap: the
    // kinds in their order.
    const std::unique_ptr<polyLineS> band = makeBandOutline(*edge, 0.0);
    return std::unique_ptr<Line>(band->getLine(kind).copyLine());
}

int path::bandLineKindFor(int index)
{
    switch (index) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 1;
    default: return 0;
    }
}

void path::moveRun(const Location3& offset)
{
    std::vector<polyLineS*> members;
    auto* self = dynamic_cast<stairSection*>(this);
    if (self == nullptr) {
        move(offset);
        return;
    }
    stairRunIterator walk(self, 0);
    while (polyLineS* member = walk.next()) {
        members.push_back(member);
    }
    for (polyLineS* member : members) {
        member->move(offset);
    }
}

void path::drawObject(drawingContext& context)
{
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = getLine(i);
        const lineBox* box = edge.getUtilityType() == utility::kLineBox ? edge.getLineBox() : nullptr;
        if (box != nullptr && box->getOutline() != nullptr) {
            box->getOutline()->drawObject(context);
            continue;
        }
        makeBandOutline(edge, 0.0)->drawObject(context);
    }
}

// --- Junctions --------------------------------------------------------------------------

namespace {

lobject* objectOfFloor(const picture* floor, int32_t index)
{
    if (floor == nullptr || index < 0 || index >= floor->getObjectList().size()) {
        return nullptr;
    }
    return floor->getObjectList().getAt(index);
}

} // namespace

void path::connectEnd(int end, intersection* junction, int32_t edgeIndex)
{
    if (end != 0 && end != 1) {
        return;
    }
    const size_t e = size_t(end);
    picture* floor = getPicture();
    if (junction != nullptr) {
        if (mJunctionIndex[e] == junction->getPictureIndex() &&
            junction->findEdgeLinkedTo(getPictureIndex()) == edgeIndex) {
            return;
        }
        // A link that would close a loop: another section of the junction
        // already leads back here through the staircase.
        for (int32_t i = 0; i < junction->numEdges(); ++i) {
            const landEdge* record = junction->getEdgeRecord(i);
            if (i == edgeIndex || record == nullptr || record->sectionIndex < 0) {
                continue;
            }
            auto* other = dynamic_cast<stairSection*>(objectOfFloor(floor, record->sectionIndex));
            if (other == nullptr || other == this) {
                continue;
            }
            stairRunIterator walk(other, record->sectionEnd == 0 ? stairRunIterator::kForward
                                                                  : stairRunIterator::kBackward);
            while (polyLineS* member = walk.next()) {
                if (member == this) {
                    return;
                }
            }
        }
    }
    if (mJunctionIndex[e] >= 0) {
        VIX_ASSERT(getPicture() != NULL);
        auto* linked = dynamic_cast<landing*>(objectOfFloor(floor, mJunctionIndex[e]));
        const int32_t linkedEdge = linked != nullptr ? linked->findEdgeLinkedTo(getPictureIndex()) : -1;
        if (linked != nullptr && linkedEdge >= 0) {
            linked->unlinkEdge(linkedEdge);
        }
        if (mJunctionIndex[e] >= 0) {
            mJunctionIndex[e] = -1;
            if (auto* flight = dynamic_cast<stairSection*>(this)) {
                renumberRunFromZero(flight);
            }
        }
    }
    if (junction == nullptr) {
        return;
    }
    const bool edgeExists = edgeIndex >= 0 && edgeIndex < junction->numEdges() && !junction->isEdgeSlotEmpty(edgeIndex);
    const Line* cline = edgeExists ? &junction->getLine(edgeIndex) : nullptr;
    VIX_ASSERT(cline != NULL);
    if (cline == nullptr) {
        return;
    }
    junction->unlinkEdge(edgeIndex);
    junction->linkEdge(this, int16_t(end), edgeIndex);
}

void path::relinkJunctions(picture& floor)
{
    intersection* found[2] = {nullptr, nullptr};
    int32_t edges[2] = {-1, -1};
    auto objects = floor.getObjectList().objects();
    while (lobject* object = objects.next()) {
        auto* junction = dynamic_cast<intersection*>(object);
        if (junction == nullptr) {
            continue;
        }
        int end = -1;
        const int32_t edge = findJunctionEdge(*junction, end, true);
        if (edge >= 0 && (end == 0 || end == 1)) {
            found[end] = junction;
            edges[end] = edge;
        }
    }
    for (int end = 0; end < 2; ++end) {
        connectEnd(end, found[end], edges[end]);
    }
}

void path::relinkJunctionEdges(int32_t oldIndex)
{
    for (const int32_t index : mJunctionIndex) {
        auto* junction = dynamic_cast<intersection*>(objectOfFloor(getPicture(), index));
        if (junction == nullptr) {
            continue;
        }
        if (landEdge* record = junction->getEdgeRecord(junction->findEdgeLinkedTo(oldIndex))) {
            record->sectionIndex = getPictureIndex();
        }
    }
}

void path::releaseJunctions()
{
    for (int end = 0; end < 2; ++end) {
        const int32_t index = mJunctionIndex[size_t(end)];
        mJunctionIndex[size_t(end)] = -1;
        auto* junction = dynamic_cast<intersection*>(objectOfFloor(getPicture(), index));
        if (junction == nullptr) {
            continue;
        }
        landEdge* record = junction->getEdgeRecord(junction->findEdgeLinkedTo(getPictureIndex()));
        if (record == nullptr || record->sectionEnd != end) {
            continue;
        }
        record->sectionIndex = -1;
        if (auto* platform = dynamic_cast<landing*>(junction)) {
            renumberRunFromZero(platform);
        }
    }
}

int32_t path::findJunctionEdge(const polyLine& junction, int& end, bool loose) const
{
    const double near = 0.1 * gRoundUnitsPerInch;
    const double shortBy = 7.0 * gRoundUnitsPerInch;
    const double parallel = loose ? 0.1 : 0.0001;
    for (int e = 0; e < 2; ++e) {
        const pvector cap = getEndCap(e);
        const Location2 middle = cap.getMidPoint();
        const Vector2& capDirection = cap.getVector();
        for (int32_t i = 0; i < junction.numEdges(); ++i) {
            if (junction.isEdgeSlotEmpty(i)) {
                continue;
            }
            const Line& edge = junction.getLine(i);
            if (edge.which() != 31 || !(edge.getLength() > 0.0)) {
                continue;
            }
            const pvector& line = edge.getPvector();
            if (std::fabs(edge.sideOf(middle)) > near) {
                continue;
            }
            if (std::fabs(line.getVector().cross(capDirection)) > parallel) {
                continue;
            }
            // The stretch of the cap the edge covers.
            const double a = line.distanceAlong(STARTV, cap.getStart());
            const double b = line.distanceAlong(STARTV, cap.getEndPoint(ENDV));
            const double low = std::max(std::min(a, b), 0.0);
            const double high = std::min(std::max(a, b), line.getLength());
            if (high - low >= cap.getLength() - shortBy) {
                end = e;
                return i;
            }
        }
    }
    end = -1;
    return -1;
}

// --- Measures along the running line ----------------------------------------------------

double path::getLength() const
{
    double length = 0.0;
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i)) {
            length += getLine(i).getLength();
        }
    }
    return length;
}

Location2 path::getEndPoint(int16_t end) const
{
    const Line* edge = end == STARTV ? getFirstLine() : getLastLine();
    if (edge == nullptr) {
        return Location2();
    }
    return edge->getEndPoint(end == STARTV ? STARTV : ENDV);
}

const Line* path::getEdgeAtDistance(double distance, bool fromEnd, double& lengthBefore) const
{
    lengthBefore = 0.0;
    if (fromEnd) {
        distance = getLength() - distance;
    }
    const Line* last = nullptr;
    double before = 0.0;
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = getLine(i);
        last = &edge;
        lengthBefore = before;
        if (before + edge.getLength() >= distance) {
            return &edge;
        }
        before += edge.getLength();
    }
    if (last == nullptr) {
        reportInternalError(kPathSource, __LINE__, kNoEdgeAtDistance);
    }
    return last;
}

Location2 path::pointAtDistance(double distance, bool fromEnd) const
{
    double before = 0.0;
    const Line* edge = getEdgeAtDistance(distance, fromEnd, before);
    if (edge == nullptr) {
        return Location2();
    }
    const double along = (fromEnd ? getLength() - distance : distance) - before;
    return edge->pointAtDistance2(along, STARTV);
}

Vector2 path::getDirectionAt(double distance, bool fromEnd) const
{
    double before = 0.0;
    const Line* edge = getEdgeAtDistance(distance, fromEnd, before);
    if (edge == nullptr) {
        return Vector2(1.0, 0.0, 1.0);
    }
    const double along = (fromEnd ? getLength() - distance : distance) - before;
    const Vector2 d = directionOn(*edge, edge->pointAtDistance2(along, STARTV));
    return fromEnd ? Vector2(-d.dx, -d.dy, 1.0) : d;
}

namespace {

// How far along an edge the point's projection lies, also before its start
// or past its end. On an arc that is the turn from the arc's start to the
// point, in the arc's sense and counted from the side of the start nearer
// the arc's middle, at the given radius; a straight edge has no use for
// the radius.
double pathDistanceAlongEdge(const Line& edge, const Location2& point, double radius)
{
    const auto* arc = edge.which() == 40 ? dynamic_cast<const cirArc*>(&edge) : nullptr;
    if (arc == nullptr || !(arc->getRadius() > 0.0)) {
        return edge.distanceAlong(STARTV, point);
    }
    const Location2& centre = arc->getCenter();
    const Location2 start = edge.getEndPoint(STARTV);
    const double a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    const double a1 = std::atan2(point.y - centre.y, point.x - centre.x);
    double turn = arc->isClockwise() ? a0 - a1 : a1 - a0;
    const double sweep = std::fabs(arc->getSweep());
    const double pi = std::acos(-1.0);
    while (turn < sweep / 2.0 - pi) {
        turn += 2.0 * pi;
    }
    while (turn >= sweep / 2.0 + pi) {
        turn -= 2.0 * pi;
    }
    return turn * radius;
}

} // namespace

void path::findUsedEdgeRange(int32_t& first, int32_t& last) const
{
    first = -1;
    last = -1;
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i)) {
            first = first < 0 ? i : first;
            last = i;
        }
    }
}

double path::distanceOfPoint(bool fromEnd, const Location2& point) const
{
    const double h = mWidth / 2.0;
    double best = kPathFarAway;
    double result = 0.0;
    double sum = 0.0;
    int32_t first = -1;
    int32_t lastIndex = -1;
    findUsedEdgeRange(first, lastIndex);
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = getLine(i);
        const double l = pathDistanceAlongEdge(edge, point, edge.getRadius());
        const double L = edge.getLength();
        const double s = edge.sideOf(point);
        const double overshoot = l < 0.0 ? -l : (l > L ? l - L : 0.0);
        const bool candidate = (l > -h || i == first) && (l < L + h || i == lastIndex);
        if (candidate && overshoot + std::fabs(s) < best) {
            best = overshoot + std::fabs(s);
            result = sum + l;
        }
        sum += L;
    }
    return fromEnd ? getLength() - result : result;
}

double path::offsetDistanceOfPoint(const Location2& point, double offset) const
{
    const double position = mWidth / 2.0 - offset;
    int32_t first = -1;
    int32_t lastIndex = -1;
    findUsedEdgeRange(first, lastIndex);
    double best = kPathFarAway;
    double result = 0.0;
    double sum = 0.0;
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = getLine(i);
        double m = 0.0;
        double lateral = 0.0;
        const double L = getEdgeSideLength(edge, offset, 5);
        const auto* arc = edge.which() == 40 ? dynamic_cast<const cirArc*>(&edge) : nullptr;
        if (arc != nullptr && arc->getRadius() > 0.0) {
            const double sweep = std::fabs(arc->getSweep());
            const double radius = sweep > 0.0 ? L / sweep : arc->getRadius();
            m = pathDistanceAlongEdge(edge, point, radius);
            lateral = std::fabs(point.distanceTo(arc->getCenter()) - radius);
        } else {
            m = edge.distanceAlong(STARTV, point);
            lateral = std::fabs(edge.sideOf(point) - position);
        }
        const bool candidate = (m > 0.0 || i == first) && (m < L || i == lastIndex);
        if (candidate && lateral < best) {
            best = lateral;
            result = sum + m;
        }
        sum += L;
    }
    return result;
}

bool path::hasArcEdge() const
{
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i) && getLine(i).which() == 40) {
            return true;
        }
    }
    return false;
}

// --- The walk line ----------------------------------------------------------------------

namespace {

// The lateral position of the walk line on an edge, signed by the mode.
double walkLinePosition(const Line& edge, double position, int mode)
{
    const auto* arc = edge.which() == 40 ? dynamic_cast<const cirArc*>(&edge) : nullptr;
    if (arc == nullptr) {
        return position;
    }
    if (mode == 0 || (mode == 5 && !arc->isClockwise())) {
        return -position;
    }
    return position;
}

// An edge's length along the walk line.
double walkLineLength(const Line& edge, double position, int mode)
{
    const auto* arc = edge.which() == 40 ? dynamic_cast<const cirArc*>(&edge) : nullptr;
    if (arc == nullptr || !(arc->getRadius() > 0.0)) {
        return edge.getLength();
    }
    return std::fabs(arc->getSweep()) * (arc->getRadius() + walkLinePosition(edge, position, mode));
}

} // namespace

double path::getSideLength(double d, int mode) const
{
    const double position = mWidth / 2.0 - d;
    double length = 0.0;
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i)) {
            length += walkLineLength(getLine(i), position, mode);
        }
    }
    return length;
}

double path::getEdgeSideLength(const Line& edge, double d, int mode) const
{
    return walkLineLength(edge, mWidth / 2.0 - d, mode);
}

const Line* path::getEdgeAtSideDistance(double distance, bool fromEnd, double d, double& lengthBefore, int mode) const
{
    const double position = mWidth / 2.0 - d;
    if (fromEnd) {
        distance = getSideLength(d, 5) - distance;
    }
    lengthBefore = 0.0;
    const Line* last = nullptr;
    double before = 0.0;
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& edge = getLine(i);
        const double length = walkLineLength(edge, position, mode);
        last = &edge;
        lengthBefore = before;
        if (before + length >= distance) {
            return &edge;
        }
        before += length;
    }
    if (last == nullptr) {
        reportInternalError(kPathSource, __LINE__, kNoEdgeAtDistance);
    }
    return last;
}

double path::sideDistanceToPathDistance(double distance, double d) const
{
    constexpr int kWalkMode = 5;
    double before = 0.0;
    const Line* edge = getEdgeAtSideDistance(distance, false, d, before, kWalkMode);
    if (edge == nullptr) {
        return 0.0;
    }
    const double position = mWidth / 2.0 - d;
    const double sideLength = walkLineLength(*edge, position, kWalkMode);
    // The same share of the edge on the running line.
    const double share = sideLength > 0.0 ? (distance - before) / sideLength : 0.0;
    const Location2 on = edge->pointAtDistance2(share * edge->getLength(), STARTV);
    const Location2 walkPoint = pointMovedBy(on, edge->getRightNormal(on), position);
    return distanceOfPoint(false, walkPoint);
}
