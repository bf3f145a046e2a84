/*
 * Holds the behaviour of a framing member: its cuts at both ends, its name, layer and sizes, its
 * file format, its 3D box, and blocking rows built on it. The axis gives the run in plan,
 * mEndHeight the slope, and the mKinds flags steer nearly every choice, from string ids to draw
 * order. Reading goes through the box part first, then readMembers, which branches on the file
 * version and hands old kind words to repairOldKinds; writing has a single layout without version
 * tests. The molding, cross box and outlines belong to the member and are cloned, dropped or
 * passed on with it. Edge fitting moves the axis first and derives cut angles from it afterwards,
 * so that order matters.
 */
#include "platform/frameBox.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/CadIntersection.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Angles.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "model/TaggedObjectStream.h"
#include "model/utility.h"
#include "platform/CrossBox.h"
#include "platform/PlatformFraming.h"
#include "roof/Roof.h"
#include "roof/trussInfo.h"
#include "shape/moldingObject.h"
#include "shell/StringTable.h"
#include "shape/OrientedBox3.h"

namespace {

// Id of one comma-separated string list; a member type is the index into it, and kMemberTypeCount
// bounds that index.
constexpr int kMemberTypeNames = 2080;
constexpr int16_t kMemberTypeCount = 10;
// "Warning": the kind word of an old member could not be right; the member
// was repaired.
constexpr int kFrameKindsRepaired = 272003090;
// The file holds damaged or unexpected data.
constexpr int kFrameAttachedRecordWrong = 272011607;
// End heights this large are garbage of old files.
constexpr double kEndHeightLimit = 1e10;

constexpr LayerID kDefaultLayer = -55;
constexpr LayerID kDeckFramingLayer = -61;
constexpr LayerID kRoofTrussLabelLayer = -67;
constexpr LayerID kFloorTrussLabelLayer = -68;

// Turns the out-parameter of getLayerId into a return value so that it can be used inside a
// condition.
LayerID storedLayerOf(const LayerObject& object)
{
    LayerID id;
    object.getLayerId(id);
    return id;
}

} // namespace

// Entry i is the bit of the old 32-bit kind word that kind i is taken from. Some bits appear more
// than once, so a single set bit can turn on several kinds. The order follows the Kind enum, so a
// kind moved there needs its entry moved here too.
const std::array<uint8_t, frameBox::kKindCount> frameBox::kOldKindBits = {
    0,  5,  6,  7,  8,  9,  10, 11, 12, 13, 15, 18, 19, 20, 21, 22, 23, 24, 25, 26,
    27, 28, 29, 30, 31, 1,  2,  3,  6,  12, 13, 14, 16, 4,  7,  5,  6,  8,  9,  10,
    12, 13, 14, 15, 16, 17, 19, 20, 7,  8,  9,  10, 11, 12, 13, 25, 26,
};

// --- Concrete reinforcement ---------------------------------------------------------

frameBox::ConcreteInfo::ConcreteInfo()
    : mainBarExtension(20.0 * gRoundUnitsPerInch), tieHookLength(5.0 * gRoundUnitsPerInch)
{
}

// The order and widths must match write exactly, since neither stores field names or a length.
void frameBox::ConcreteInfo::read(baseIOStream& stream)
{
    mainBarSize = stream.readInt16();
    mainBarCount = stream.readInt16();
    mainBarExtension = stream.readDouble();
    tieBarSize = stream.readInt16();
    tieCount = stream.readInt16();
    tieHookLength = stream.readDouble();
}

void frameBox::ConcreteInfo::write(baseIOStream& stream) const
{
    stream.writeInt16(mainBarSize);
    stream.writeInt16(mainBarCount);
    stream.writeDouble(mainBarExtension);
    stream.writeInt16(tieBarSize);
    stream.writeInt16(tieCount);
    stream.writeDouble(tieHookLength);
}

bool frameBox::ConcreteInfo::operator==(const ConcreteInfo& other) const
{
    return mainBarSize == other.mainBarSize && mainBarCount == other.mainBarCount &&
           mainBarExtension == other.mainBarExtension && tieBarSize == other.tieBarSize &&
           tieCount == other.tieCount && tieHookLength == other.tieHookLength;
}

// The bars run along the depth of a post and along the length of other members, with the extension
// added at both ends. With the default extension of 20 inches, a 120 inch beam gives 120 + 2 * 20
// = 160 inches.
double frameBox::getMainBarLength() const
{
    using enum Kind;
    const double run = getKind(isPost) ? mDepth : getLength();
    return run + 2.0 * mConcrete.mainBarExtension;
}

// Perimeter of the cross-section, less 12 inches, plus two hooks. The section of a post is width
// by length, that of other members width by depth. With default 5 inch hooks, a 12 by 24 inch
// section gives 72 - 12 + 10 = 70 inches; a tiny section is held at zero.
double frameBox::getTieLength() const
{
    using enum Kind;
    const double a = getWidth();
    const double b = getKind(isPost) ? getLength() : mDepth;
    return std::max(0.0, 2.0 * (a + b) - 12.0 * gRoundUnitsPerInch + 2.0 * mConcrete.tieHookLength);
}

// --- Construction ------------------------------------------------------------------

double frameBox::defaultDepth()
{
    return gUseMetric != 0 ? 24.0 : 9.25;
}

frameBox::frameBox() : mDepth(defaultDepth())
{
    setFill(fillStyle());
    setFlag4(true);
}

// The depth needs no default here because copyStored fills it along with the other stored fields.
frameBox::frameBox(const frameBox& other) : BoxInterface(other)
{
    copyStored(other);
}

frameBox& frameBox::operator=(const frameBox& other)
{
    // Without this test, assigning a member to itself would lose its cross box, because copyStored
    // resets mCrossSection.
    if (this != &other) {
        BoxInterface::operator=(other);
        copyStored(other);
    }
    return *this;
}

frameBox::~frameBox() = default;

// Shared by the copy constructor and the assignment, so a new stored field has to be added here or
// copies will silently lack it. Owned parts are duplicated, never shared, as both members will
// delete their own.
void frameBox::copyStored(const frameBox& other)
{
    mMemberNumber = other.mMemberNumber;
    mMemberSubNumber = other.mMemberSubNumber;
    mRoofPlaneRef = other.mRoofPlaneRef;
    // The static cast relies on clone of a moldingObject returning a moldingObject.
    mMolding.reset(other.mMolding != nullptr ? static_cast<moldingObject*>(other.mMolding->clone()) : nullptr);
    mKinds = other.mKinds;
    mEndCutAngle = other.mEndCutAngle;
    mDepth = other.mDepth;
    mEndHeight = other.mEndHeight;
    mWallEndShift = other.mWallEndShift;
    mGroupShiftX = other.mGroupShiftX;
    mGroupShiftY = other.mGroupShiftY;
    // A copy never takes the cross box: the framing that needs one makes it.
    mCrossSection.reset();
    mRotation = other.mRotation;
    mSkewAngle = other.mSkewAngle;
    mSecondCutAngle = other.mSecondCutAngle;
    mEndCutOffset = other.mEndCutOffset;
    mEndBevel = other.mEndBevel;
    mMemberType = other.mMemberType;
    mMaterialNumber = other.mMaterialNumber;
    mBoxBits = other.mBoxBits;
    mCustomOutline.reset(other.mCustomOutline != nullptr ? new polyLineS2(*other.mCustomOutline) : nullptr);
    mSecondOutline.reset(other.mSecondOutline != nullptr ? new polyLineS2(*other.mSecondOutline) : nullptr);
    mConcrete = other.mConcrete;
    mPlatformIndex = other.mPlatformIndex;
    mTrussSpecNumber = other.mTrussSpecNumber;
    mFinished = other.mFinished;
    mRaisedHeader = other.mRaisedHeader;
    mTurnedSteel = other.mTurnedSteel;
    mFaceOffset = other.mFaceOffset;
    // The solid is built again from the copied fields when it is needed.
    mCachedSolid.reset();
}

// --- Per-end values ------------------------------------------------------------------

namespace {

size_t endIndex(int16_t end)
{
    // A per-end value of an end other than 0 or 1 is a failed check; the
    // value of end 1 answers.
    constexpr uint16_t ENDS = 2;
    // The unsigned cast lets one comparison catch negative ends as well: -1 becomes 65535.
    const auto index = static_cast<uint16_t>(end);
    VIX_ASSERT(index < ENDS);
    return index < ENDS ? index : 1;
}

// Whether a per-end value may be stored at the end: an end other than 0 or
// 1 is a failed check and stores nothing.
bool storesAtEnd(int16_t end)
{
    constexpr uint16_t ENDS = 2;
    const auto index = static_cast<uint16_t>(end);
    VIX_ASSERT(index < ENDS);
    return index < ENDS;
}

} // namespace

double frameBox::getEndHeight(int16_t end) const
{
    return mEndHeight[endIndex(end)];
}

int16_t frameBox::getEndCutAngle(int16_t end) const
{
    return mEndCutAngle[endIndex(end)];
}

// The angle is in minutes, sixtieths of a degree: 2700 is 45 degrees. An end other than 0 or 1
// leaves both values as they were.
void frameBox::setEndCutAngle(int16_t end, int16_t minutes)
{
    if (storesAtEnd(end)) {
        mEndCutAngle[size_t(end)] = minutes;
    }
}

// Picks the crossing closest to the given point, the first one on a tie. When there is none it
// returns false and leaves the output point untouched.
bool nearestCrossing(const Line& first, const Line& second, const Location2& near, Location2& at)
{
    Location2 points[10];
    const int16_t count = cadObjectIntersection(first, second, points, 10);
    bool found = false;
    // The second limit keeps the index inside the ten-element array whatever count comes back.
    for (int16_t i = 0; i < count && i < 10; ++i) {
        if (!found || points[i].distanceTo(near) < at.distanceTo(near)) {
            at = points[i];
            found = true;
        }
    }
    return found;
}

namespace {

// The same for the line of a segment: a straight edge meets it where their
// lines cross (as the general search answers), without a line object made
// for the segment.
bool nearestCrossingAlong(const pvector& along, const Line& edge, const Location2& near, Location2& at)
{
    if (edge.which() == 31) {
        bool parallel = false;
        // Lines are crossed here, not segments, so the point may lie beyond the edge's ends;
        // callers that care test it with offsetBeyondNearestEnd.
        const Location2 p = along.intersect(edge.getPvector(), parallel, 0.0001);
        if (parallel) {
            return false;
        }
        at = p;
        return true;
    }
    return nearestCrossing(Line(along), edge, near, at);
}

} // namespace

// Moves the end onto the edge and sets its cut. Returns 0 with the member unchanged when the
// centre line misses the edge, 1 when both cuts of the end take one angle, 2 when the sides are
// cut along different edges at a corner. In mode, bit 1 turns off the side search on arcs, while
// bit 2 asks for it on any edge and lets neighbouring edges take part.
int16_t frameBox::fitEndToEdge(int16_t end, const Line& edge, int16_t mode)
{
    const Location2 endPoint = mAxis.getEndPoint(end);
    Location2 centre;
    if (!nearestCrossingAlong(mAxis, edge, endPoint, centre)) {
        return 0;
    }
    // The end moves before the sides are tried, since the side lines below start as copies of
    // mAxis.
    setCorner(end, centre);
    if ((edge.isArc() && (mode & 1) == 0) || (mode & 2) != 0) {
        bool lastFound = false;
        bool atCorner = false;
        Location2 sidePoint[2];
        const double inch = gRoundUnitsPerInch;
        for (int16_t k = 0; k < 2; ++k) {
            pvector line = mAxis;
            // Side 0 lies half the width to the left, side 1 half to the right: a width of 1.5
            // gives -0.75 and +0.75.
            line.offsetSideways((k == 0 ? -0.5 : 0.5) * mWidth);
            Location2& at = sidePoint[k];
            lastFound = nearestCrossingAlong(line, edge, centre, at);
            if (!lastFound) {
                // A side line that misses the edge and also ends more than 0.1 inch from it stops
                // the search. lastFound is then false, so the end falls back to the single cut
                // below.
                if (std::fabs(edge.sideOf(line.getEndPoint(end))) > 0.1 * inch) {
                    break;
                }
                continue;
            }
            // On an arc the side point stays within a third of the length.
            if (edge.isArc() && at.distanceTo(centre) > getLength() / 3.0) {
                lastFound = false;
            }
            // A side that passes the edge's end meets the outline on the
            // neighbouring edge when that one crosses it within its extent.
            int16_t past = STARTV;
            // A positive offset means the crossing lies outside the edge's extent, and past then
            // tells which end was passed and so which neighbour to try.
            if ((mode & 2) != 0 && !edge.isArc() && edge.getPvector().offsetBeyondNearestEnd(at, past) > 0.0) {
                const Line* neighbour = edge.next(past);
                Location2 onNeighbour;
                int16_t unused = STARTV;
                // The side point is replaced just when the neighbour is straight and is met within
                // its own extent; otherwise the crossing on the extended edge stays.
                if (neighbour != nullptr && !neighbour->isArc() &&
                    nearestCrossingAlong(line, *neighbour, at, onNeighbour) &&
                    neighbour->getPvector().offsetBeyondNearestEnd(onNeighbour, unused) <= 0.0) {
                    at = onNeighbour;
                    atCorner = true;
                }
            }
        }
        if (lastFound && atCorner) {
            // The two sides' cuts run from the centre crossing to each side's
            // own crossing.
            setKind(Kind::hasDoubleEndCut, true);
            setEndCutToSegment(end, 0, pvector(centre, sidePoint[0]));
            setEndCutToSegment(end, 1, pvector(centre, sidePoint[1]));
            return 2;
        }
        if (lastFound && edge.isArc()) {
            setKind(Kind::hasDoubleEndCut, true);
        }
    }
    // The cut follows the edge where the centre line meets it.
    const Vector2 normal = edge.getRightNormal(centre);
    // Turning the normal by a quarter gives the direction of the edge at the crossing, on an arc
    // its tangent there: a normal of (1, 0) leads to the segment direction (0, 1). Mode 5 stores
    // the angle for both cuts.
    setEndCutToSegment(end, 5, pvector(centre, Location2(centre.x - normal.dy, centre.y + normal.dx)));
    return 1;
}

// Fits an end that reaches past a corner between two straight edges, so that its two sides follow
// one edge each. The member stays unchanged when there is no neighbour, when either edge is an
// arc, or when the corner lies outside the member's width.
void frameBox::cutEndAlongEdge(int16_t end, const Line& edge)
{
    // The corner of the outline the end reaches past: the end of the edge
    // nearer to the member's end point.
    const pvector& along = edge.getPvector();
    const Location2 endPoint = mAxis.getEndPoint(end);
    const int16_t near =
        along.getStart().distanceTo(endPoint) <= along.getEndPoint(ENDV).distanceTo(endPoint) ? STARTV : ENDV;
    const Line* neighbour = edge.next(near);
    if (neighbour == nullptr || neighbour->isArc() || edge.isArc()) {
        return;
    }
    const Location2 corner = along.getEndPoint(near);
    // Signed distance of the corner from the centre line. Moving the end along the axis does not
    // change it, so it can still be stored as the cut offset at the end.
    const double offset = Line(mAxis).sideOf(corner);
    // The corner must lie strictly between the two sides: with a width of 1.5, a corner 0.5 off
    // the centre line goes on and one 0.75 off does not.
    if (std::fabs(offset) >= mWidth / 2.0) {
        return;
    }
    // The end moves to the corner's place along the member, whose pivot is
    // the corner; each side is cut along the outline edge that it meets.
    pvector moved = mAxis;
    moved.extendBy(end, -moved.distanceAlong(end, corner));
    // The axis is set before the cuts because setEndCutToSegment measures against the member's
    // current normal.
    setAxis(moved);
    pvector left = moved;
    left.offsetSideways(-mWidth / 2.0);
    Location2 leftCrossing;
    int16_t unused = STARTV;
    // Testing the left side is enough: if it meets this edge within its extent, the right side
    // takes the neighbour, and otherwise the two are swapped. A crossing exactly on the edge's end
    // still counts as on the edge.
    const bool edgeOnLeft = nearestCrossingAlong(left, edge, corner, leftCrossing) &&
                            along.offsetBeyondNearestEnd(leftCrossing, unused) <= 0.0;
    setKind(Kind::hasDoubleEndCut, true);
    setEndCutToSegment(end, 0, edgeOnLeft ? along : neighbour->getPvector());
    setEndCutToSegment(end, 1, edgeOnLeft ? neighbour->getPvector() : along);
    setEndCutOffset(end, offset);
}

// Stores the angle between the member's right normal and the given line, so a square cut is 0.
// Mode 0 sets the first cut, 1 the second, 5 both; other modes store nothing.
void frameBox::setEndCutToSegment(int16_t end, int16_t mode, const pvector& line)
{
    const Vector2 normal = getRightNormal();
    double degrees = signedAngleBetween(normal, line.getVector());
    // A cut line has no direction, so the angle is folded into the range above -90 up to and
    // including 90 degrees. 135 becomes -45, stored as -2700 minutes, and -90 becomes 90. The
    // largest result, 5400, fits 16 bits.
    while (degrees > 90.0) {
        degrees -= 180.0;
    }
    while (degrees <= -90.0) {
        degrees += 180.0;
    }
    const auto minutes = static_cast<int16_t>(std::lround(degrees * 60.0));
    if (mode == 0 || mode == 5) {
        setEndCutAngle(end, minutes);
    }
    if (mode == 1 || mode == 5) {
        setSecondCutAngle(end, minutes);
    }
}

int16_t frameBox::getSecondCutAngle(int16_t end) const
{
    return mSecondCutAngle[endIndex(end)];
}

void frameBox::setSecondCutAngle(int16_t end, int16_t minutes)
{
    if (storesAtEnd(end)) {
        mSecondCutAngle[size_t(end)] = minutes;
    }
}

// Sideways distance from the centre line to the point where the two cuts of this end meet, as
// cutEndAlongEdge stores it; the sign follows sideOf.
double frameBox::getEndCutOffset(int16_t end) const
{
    return mEndCutOffset[endIndex(end)];
}

void frameBox::setEndCutOffset(int16_t end, double offset)
{
    if (storesAtEnd(end)) {
        mEndCutOffset[size_t(end)] = offset;
    }
}

int16_t frameBox::getEndBevel(int16_t end) const
{
    return mEndBevel[endIndex(end)];
}

void frameBox::setEndBevel(int16_t end, int16_t bevel)
{
    if (storesAtEnd(end)) {
        mEndBevel[size_t(end)] = bevel;
    }
}

int16_t frameBox::getWallEndShift(int16_t end) const
{
    return mWallEndShift[endIndex(end)];
}

void frameBox::setWallEndShift(int16_t end, int16_t steps)
{
    if (storesAtEnd(end)) {
        mWallEndShift[size_t(end)] = steps;
    }
}

// --- Owned parts --------------------------------------------------------------------

void frameBox::setCrossSection(std::unique_ptr<CrossBox> cross)
{
    // Takes ownership, and the former box is deleted here; a null argument just removes it.
    mCrossSection = std::move(cross);
    if (mCrossSection != nullptr) {
        // A box made for a member of a document joins it, as a read one does.
        if (hasManager()) {
            mCrossSection->setDocument(getManager());
        }
        // The box gets a pointer back to this member, so it must not be handed to another member
        // without being linked again.
        mCrossSection->linkToMember(this);
    }
}

void frameBox::setCustomOutline(const polyLineS2& outline)
{
    // The new copy is made before the old outline is deleted, so the argument may even be the
    // outline being replaced. The caller keeps its own object.
    mCustomOutline = std::make_unique<polyLineS2>(outline);
}

void frameBox::clearCustomOutline()
{
    mCustomOutline.reset();
}

void frameBox::setSecondOutline(const polyLineS2& outline)
{
    mSecondOutline = std::make_unique<polyLineS2>(outline);
}

void frameBox::clearSecondOutline()
{
    mSecondOutline.reset();
}

// --- Kinds, names and layers -----------------------------------------------------------

void frameBox::setKindsFromOldWord(uint32_t word)
{
    // Overwrites the whole kind array, so nothing set earlier on the member survives.
    for (size_t i = 0; i < kKindCount; ++i) {
        mKinds[i] = (word >> kOldKindBits[i]) & 1U;
    }
}

void frameBox::setRoofPlane(Roof* plane)
{
    // A null plane clears the reference.
    mRoofPlaneRef = plane != nullptr ? SmartIDPtr<Roof>(plane) : SmartIDPtr<Roof>();
}

// The tests are ordered by precedence and the first match wins: rafter, ceiling, floor, truss,
// wall framing, post. A floor member that is also deck and beam gives 6334, without the deck kind
// 6333. A member with both rafter and floor kinds is named as a rafter.
int32_t frameBox::getTypeNameStringId() const
{
    using enum Kind;
    const bool header = getKind(isHeader) || getKind(isHeaderHighSide) || getKind(isHeaderLowSide);
    if (getKind(isRafter)) {
        return getKind(isFascia)   ? 6311
               : getKind(isRidge)   ? 6312
               : getKind(isLookout) ? 6313
               : header             ? 6314
               : getKind(isBlocking) ? 6315
                                     : 6310;
    }
    if (getKind(isCeiling)) {
        return getKind(isTruss) ? 6350 : getKind(isBeam) ? 6323 : getKind(isBlocking) ? 6325 : 6320;
    }
    if (getKind(isFloor)) {
        if (getKind(isTruss)) {
            return 6360;
        }
        if (getKind(isDeck)) {
            return getKind(isBeam)        ? 6334
                   : getKind(isBlocking)  ? 6336
                   : getKind(isSillPlate) ? 6337
                   : getKind(isPlank)     ? 6338
                   : getKind(isRimJoist)  ? 6332
                                          : 6331;
        }
        return getKind(isBeam)        ? 6333
               : getKind(isBlocking)  ? 6335
               : getKind(isSillPlate) ? 6337
               : getKind(isPlank)     ? 6338
                                      : 6330;
    }
    if (getKind(isTruss)) {
        return 6340;
    }
    // Reached only without the rafter, ceiling, floor and truss kinds, so the post name 6327 below
    // is for posts that carry none of these or the wall kind.
    if (getKind(isWallFraming)) {
        return getKind(isBlocking) ? 6375 : 6371;
    }
    return getKind(isPost) ? 6327 : 6370;
}

// The plank test has to precede the deck test, or a plank that carries the deck kind would land on
// the deck framing layer. Likewise the truss test comes late, so a floor or ceiling truss takes
// the layer of its floor or ceiling. Without a matching kind the box decides.
void frameBox::getTypeLayerId(LayerID& id) const
{
    using enum Kind;
    if (isDeckPlank()) {
        id = 31;
    } else if (getKind(isDeck)) {
        id = kDeckFramingLayer;
    } else if (getKind(isCeiling)) {
        id = 2;
    } else if (getKind(isRafter)) {
        id = 1;
    } else if (getKind(isFloor) || getKind(isPost)) {
        id = 3;
    } else if (getKind(isWallFraming)) {
        id = 4;
    } else if (getKind(isTruss) || getKind(viewType2Only)) {
        id = 5;
    } else {
        BoxInterface::getTypeLayerId(id);
    }
}

LayerID frameBox::getLabelLayer() const
{
    using enum Kind;
    return getKind(isFloor) || getKind(isCeiling) ? kFloorTrussLabelLayer : kRoofTrussLabelLayer;
}

void frameBox::addMaterialListItems(std::vector<std::string>& items) const
{
    items.push_back(getTypeName());
}

bool frameBox::isLikeMember(const frameBox& other) const
{
    // Only the depth is compared, and exactly; two depths that differ by rounding do not match.
    return other.mDepth == mDepth;
}

std::string getMemberTypeName(int16_t type)
{
    // Valid types are 0 to 9. The test stands before the cast to size_t, which would turn a
    // negative type into a huge index.
    if (type < 0 || type >= kMemberTypeCount) {
        return "unknown";
    }
    return getStringListItem(kMemberTypeNames, static_cast<size_t>(type), ',');
}

// --- Sizes -------------------------------------------------------------------------

int16_t frameBox::getLumberSize(int16_t& width, int16_t& depth, int16_t& length) const
{
    const double run = getLength();
    const double rise = std::fabs(mEndHeight[1] - mEndHeight[0]);
    double along = run;
    // A rise of up to 0.5 counts as level, and the run test keeps the division below from dividing
    // by zero.
    if (rise > 0.5 && run > 0.0) {
        // The sloped length plus the extra that end cuts need across the depth, which is depth
        // times the slope. For a run of 120, a rise of 90 and a depth of 10 this is 150 + 10 * 90
        // / 120 = 157.5.
        along = std::sqrt(rise * rise + run * run) + mDepth * rise / run;
    }
    // The three results are whole counts of subdivisions as 16-bit values. The return value
    // repeats the length written through the reference.
    width = toShort(getWidth() * gLengthSubdivisions);
    depth = toShort(mDepth * gLengthSubdivisions);
    length = toShort(along * gLengthSubdivisions);
    return length;
}

namespace {

// In inches and in ascending order; lumberSizeStep finds the next smaller size by going back one
// entry, so a new size has to go in its sorted place.
constexpr std::array<double, 9> kStandardLumberSizes = {0.75, 1.5, 2.5, 3.5, 5.5, 7.25, 9.25, 11.25, 13.25};

// The standard size nearest the value (in units of the unit scale); the
// first of equals.
size_t nearestStandardLumberSize(double value)
{
    const double s = gRoundUnitsPerInch;
    size_t nearest = 0;
    double best = std::fabs(value - kStandardLumberSizes[0] * s);
    for (size_t i = 1; i < kStandardLumberSizes.size(); ++i) {
        const double d = std::fabs(value - kStandardLumberSizes[i] * s);
        // The strict comparison keeps the smaller size on a tie: 2 lies midway between 1.5 and 2.5
        // and gives 1.5.
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

bool beyondStandardLumberSizes(double value)
{
    // The limit is the largest table size plus the 2 inches that callers take off, so results
    // carry on from the table without a jump: 15.25 gives 13.25 through the table, and anything
    // above it gives more. The tiny addition keeps rounding noise at the limit on the table's
    // side.
    return value > 15.25 * gRoundUnitsPerInch + 1.1920928955078125e-7;
}

} // namespace

// Gives the size one step below the nearest standard one: 9.25 gives 7.25. Beyond the table it
// takes off 2 inches, so 16 gives 14.
double lumberSizeStep(double value)
{
    if (beyondStandardLumberSizes(value)) {
        return value - 2.0 * gRoundUnitsPerInch;
    }
    const size_t nearest = nearestStandardLumberSize(value);
    // At the smallest size there is no entry before it, so the value comes back unchanged, not
    // rounded to 0.75.
    return nearest == 0 ? value : kStandardLumberSizes[nearest - 1] * gRoundUnitsPerInch;
}

// Maps a nominal size to the nearest standard one: 4 inches gives 3.5, 10 gives 9.25 and 12 gives
// 11.25. Above 15.25 it takes off 2 inches, so 16 gives 14.
double actualLumberSize(double nominal)
{
    if (beyondStandardLumberSizes(nominal)) {
        return nominal - 2.0 * gRoundUnitsPerInch;
    }
    return kStandardLumberSizes[nearestStandardLumberSize(nominal)] * gRoundUnitsPerInch;
}

// --- Persistence ---------------------------------------------------------------------

void frameBox::readKinds(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    if (version >= kVersionFrameKindBytes) {
        for (uint8_t& flag : mKinds) {
            // Any nonzero byte becomes 1, so the flags stay plain 0 or 1 however the file stored
            // them.
            flag = stream.readUInt8() != 0 ? 1 : 0;
        }
        return;
    }
    const uint32_t word = stream.readUInt32();
    setKindsFromOldWord(word);
    if (version <= kVersionFrameSkewInKindLast) {
        // Files this old carry the skew angle in the upper half of the kind word: 0x003C0000 gives
        // 60. Later files store it as its own field, which readMembers reads.
        mSkewAngle = static_cast<int16_t>(word >> 16);
    }
    repairOldKinds(stream);
}

// Acts on two contradictions: a member that is both beam and post, or a block style without the
// blocking kind. Other members pass through untouched. It uses mMemberNumber, which therefore has
// to be read before the kinds.
void frameBox::repairOldKinds(baseIOStream& stream)
{
    using enum Kind;
    const bool blockStyle = getKind(staggeredRight) || getKind(staggeredLeft) || getKind(crossBridging);
    if (!(getKind(isBeam) && getKind(isPost)) && !(blockStyle && !getKind(isBlocking))) {
        return;
    }
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kFrameKindsRepaired, nullptr,
                                "A framing member of this file had contradicting kinds and has been repaired.");
    // Clears a run of kinds by position, so it depends on the order of the Kind enum: a kind
    // inserted between isBlocking and isDeck would be cleared too.
    for (auto k = static_cast<size_t>(isBlocking); k <= static_cast<size_t>(isDeck); ++k) {
        mKinds[k] = 0;
    }
    setKind(endFlag56, false);
    setKind(endFlag57, false);
    if (!getKind(isRafter) && !getKind(isCeiling)) {
        // A member left without any main kind becomes a floor member, unless keepOnRebuild is set.
        if (!getKind(isFloor) && !getKind(isTruss) && !getKind(keepOnRebuild)) {
            setKind(isFloor, true);
        }
    }
    if (getKind(isCeiling) || getKind(isFloor)) {
        // -1 means that the floor count is unknown, as when the stream has no current plan; then
        // just negative numbers are corrected.
        int32_t floors = -1;
        if (basePlan* plan = stream.getCurrentPlan(); plan != nullptr) {
            if (Document* document = plan->getDocument(); document != nullptr) {
                floors = document->getFloorCount();
            }
        }
        // The number of a floor or ceiling member has to be an index below the floor count. With 3
        // floors, 0 to 2 are kept and 3 becomes 1.
        if (mMemberNumber < 0 || (floors >= 0 && mMemberNumber >= floors)) {
            mMemberNumber = 1;
        }
    }
}

baseIOStream& frameBox::read(baseIOStream& stream)
{
    BoxInterface::read(stream);
    readMembers(stream);
    return stream;
}

// The sequence of reads is the file format and has to mirror writeMembers. A new field needs a
// version test here and a write at the same place there. Where a test has no else branch, the
// field keeps the value it had before the read.
void frameBox::readMembers(baseIOStream& stream)
{
    using enum Kind;
    const int32_t version = stream.getVersion();
    // The box part of old files has just left its 16-bit flag word.
    const uint16_t boxWord = version < kVersionBoxFlagByte ? stream.legacyWords().boxFlagWord : 0;

    if (version >= kVersionFrameWide) {
        mMemberNumber = stream.readInt32();
        mMemberSubNumber = stream.readInt32();
    } else {
        mMemberNumber = stream.readInt16();
        mMemberSubNumber = stream.readInt16();
    }
    if (version >= kVersionFrameRoofPlane) {
        mRoofPlaneRef.readIdentity(stream);
    }
    if (version >= kVersionFrameMolding) {
        mMolding.reset();
        if (stream.readBool()) {
            // The member's molding reads itself.
            mMolding = std::make_unique<moldingObject>();
            mMolding->read(stream);
        }
    }
    // Has to follow the member number, which the repair checks, and precede the lookout and deck
    // tests below, which ask for kinds.
    readKinds(stream);
    mEndCutAngle[0] = stream.readInt16();
    mEndCutAngle[1] = stream.readInt16();
    // Older files store the depth as a 16-bit count of fine increments.
    mDepth = version >= kVersionFrameWide ? stream.readDouble() : stream.readInt16() * gFineIncrement;
    mEndHeight[0] = stream.readDouble();
    mEndHeight[1] = stream.readDouble();
    // One bad height makes the depth suspect too, so both heights and the depth are reset
    // together.
    if (std::fabs(mEndHeight[0]) > kEndHeightLimit || std::fabs(mEndHeight[1]) > kEndHeightLimit) {
        mEndHeight = {0.0, 0.0};
        mDepth = defaultDepth();
    }
    if (version >= kVersionFrameWallShifts) {
        mWallEndShift[0] = stream.readInt16();
        mWallEndShift[1] = stream.readInt16();
        mGroupShiftX = stream.readInt16();
        mGroupShiftY = stream.readInt16();
        if (version < kVersionFrameUnpadded) {
            stream.skip(4);
        }
    } else {
        mWallEndShift = {0, 0};
        mGroupShiftX = 0;
        mGroupShiftY = 0;
    }
    if (version >= kVersionFrameCrossSection) {
        mCrossSection.reset();
        if (stream.readBool()) {
            auto cross = std::make_unique<CrossBox>();
            // The link is made before the read, and the member takes the box just after it, so a
            // read that throws leaves mCrossSection empty and deletes the partial box.
            cross->linkToMember(this);
            cross->read(stream);
            mCrossSection = std::move(cross);
        }
    }
    if (version >= kVersionFrameRotation) {
        mRotation = stream.readDouble();
    }
    if (version >= kVersionFrameSkewAngle) {
        mSkewAngle = stream.readInt16();
        // The skips depend on two different versions: a file older than both passes over 1 + 3 + 4
        // = 8 bytes, a file older than just one passes over 5 or 3.
        if (version < kVersionFrameUnpadded) {
            stream.skip(1);
        }
        if (version < kVersionFrameSpareGone) {
            stream.skip(3);
        }
        if (version < kVersionFrameUnpadded) {
            stream.skip(4);
        }
    }
    if (version >= kVersionFrameSecondCut) {
        mSecondCutAngle[0] = stream.readInt16();
        mSecondCutAngle[1] = stream.readInt16();
    } else {
        // Without a second cut the first angles are dropped as well, although they were read
        // above; that read was still needed to move the stream past them.
        mEndCutAngle = {0, 0};
        mSecondCutAngle = {0, 0};
    }
    if (version >= kVersionFrameEndOffsets) {
        mEndCutOffset[0] = stream.readDouble();
        mEndCutOffset[1] = stream.readDouble();
    }
    if (version >= kVersionFrameBevels) {
        mEndBevel[0] = stream.readInt16();
        mEndBevel[1] = stream.readInt16();
        if (version < kVersionFrameUnpadded) {
            stream.skip(12);
        }
    } else {
        mEndBevel = {0, 0};
    }
    // Files without a member type have it from the roof defaults; the
    // framing that reads those defaults sets it, and until then a member of
    // such a file is lumber.
    mMemberType = version >= kVersionFrameMemberType ? stream.readInt16() : kLumber;
    mMaterialNumber = version >= kVersionFrameMaterial ? stream.readInt16() : kDefaultMaterial;
    if (version <= kVersionFrameLookoutTiltLast && getKind(isLookout)) {
        setKind(followsRoofPlane, true);
    }
    if (version >= kVersionFrameBoxBits) {
        mBoxBits = stream.readUInt8() & 0x03;
    } else {
        // Bits 8 and 9 of the old box word become bits 0 and 1 here: 0x0200 gives 2 and 0x0300
        // gives 3.
        mBoxBits = static_cast<uint8_t>(((boxWord >> 8) & 1U) | (((boxWord >> 9) & 1U) << 1));
    }
    if (version >= kVersionFrameOutlines) {
        mCustomOutline.reset();
        if (stream.readBool()) {
            mCustomOutline = std::make_unique<polyLineS2>();
            mCustomOutline->read(stream);
        }
        mSecondOutline.reset();
        if (stream.readBool()) {
            mSecondOutline = std::make_unique<polyLineS2>();
            mSecondOutline->read(stream);
        }
    }
    // The bool is tested last so that it is consumed only in the versions that stored it; read
    // earlier, it would shift everything after it.
    if (version >= kVersionFrameAttachedFirst && version < kVersionFrameAttachedGone && stream.readBool()) {
        lobject* attached = readObjectHeader(stream);
        // The shared null object (a record of no object) is no edge record
        // either, and is never the member's to delete.
        if (isNullObject(attached)) {
            attached = nullptr;
        }
        // Owns the object while its body is read, so that it is deleted if the read or the check
        // below throws.
        std::unique_ptr<lobject> held(attached);
        if (attached != nullptr) {
            readTaggedObjectBody(stream, attached);
        }
        auto* record = dynamic_cast<utility*>(attached);
        // The cast of a null pointer is null as well, so a record of no object ends in this error
        // just like an object of another class.
        if (record == nullptr) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kFrameAttachedRecordWrong, nullptr,
                                        "A framing member of this file holds an object of the wrong kind.");
            throw baseIOStream::exception(baseIOStream::kBadData,
                                          "A framing member holds an attached object that is no edge record.");
        }
        // Ownership passes to the member here. setUtility hands back the record it replaces, which
        // is deleted at once.
        held.release();
        record->setOwnerObject(this);
        delete setUtility(record);
    }
    // Old files could hold deck framing on layer 3, the layer getTypeLayerId gives to floor
    // members; these go to kDefaultLayer. Planks and members on other layers stay where they are.
    if (version < kVersionFrameDeckLayer && getKind(isDeck) && !isDeckPlank() && storedLayerOf(*this) == 3) {
        setLayerId(kDefaultLayer);
    }
    if (version >= kVersionFrameConcrete) {
        mConcrete.read(stream);
    }
}

// In files before kVersionFrameAttachedFirst a truss label can follow the member as a record of
// its own. This takes that record if it is one, and otherwise leaves it for the next reader.
void frameBox::convertAfterRead(pictIO& file)
{
    BoxInterface::convertAfterRead(file);
    if (file.getVersion() >= kVersionFrameAttachedFirst) {
        return;
    }
    delete setUtility(nullptr);
    int16_t length = 0;
    const uint8_t* next = file.readRecord(length, false);
    if (next == nullptr) {
        return;
    }
    // The record type is stored low byte first: the bytes 0x34 0x12 give 0x1234.
    const auto type = static_cast<int16_t>(next[2] | (next[3] << 8));
    auto label = std::make_unique<trussInfo>();
    if (length < pictIO::kHeaderSize || type != label->getRecordType()) {
        // The record belongs to something else, so it is put back for whoever reads next.
        file.unreadRecord();
        return;
    }
    if (!file.readObject(*label)) {
        // The half-read label is deleted by its unique_ptr, and the member is left without a
        // record.
        file.setFailed();
        return;
    }
    delete setUtility(label.release());
}

int frameBox::getDrawOrderGroup() const
{
    using enum Kind;
    // A marked member leaves the choice to the box, whatever its kinds are.
    if (getExclusiveMarkA() || getExclusiveMarkB()) {
        return BoxInterface::getDrawOrderGroup();
    }
    // Comes before the truss test, so a truss that is also a floor or ceiling member gets 6, 7 or
    // 8 and not the truss groups below.
    if (getKind(isFloor) || getKind(isCeiling)) {
        if (getKind(isBeam) || getKind(isSillPlate)) {
            return 6;
        }
        return isDeckPlank() ? 8 : 7;
    }
    if (getKind(isRafter)) {
        return 10;
    }
    if (!getKind(isTruss)) {
        return 5;
    }
    const picture* owner = getPicture();
    // Cast directly and not through getTrussInfo, which would report an error for a truss without
    // such a record; here that case simply gives 9.
    const auto* record = dynamic_cast<const trussInfo*>(getUtility());
    if (owner != nullptr && dynamic_cast<const plan*>(owner->getOwner()) != nullptr && record != nullptr &&
        record->hasTrussFlag(trussInfo::kFloorTrussFlag)) {
        return 10;
    }
    return 9;
}

baseIOStream& frameBox::write(baseIOStream& stream)
{
    BoxInterface::write(stream);
    writeMembers(stream);
    return stream;
}

// Has no version tests: it writes the one layout that readMembers expects from the newest files.
// Each optional part is preceded by a bool that tells whether it follows.
void frameBox::writeMembers(baseIOStream& stream) const
{
    stream.writeInt32(mMemberNumber);
    stream.writeInt32(mMemberSubNumber);
    mRoofPlaneRef.writeIdentity(stream);
    stream.writeBool(mMolding != nullptr);
    if (mMolding != nullptr) {
        mMolding->write(stream);
    }
    for (const uint8_t flag : mKinds) {
        stream.writeUInt8(flag != 0 ? 1 : 0);
    }
    stream.writeInt16(mEndCutAngle[0]);
    stream.writeInt16(mEndCutAngle[1]);
    stream.writeDouble(mDepth);
    stream.writeDouble(mEndHeight[0]);
    stream.writeDouble(mEndHeight[1]);
    stream.writeInt16(mWallEndShift[0]);
    stream.writeInt16(mWallEndShift[1]);
    stream.writeInt16(mGroupShiftX);
    stream.writeInt16(mGroupShiftY);
    stream.writeBool(mCrossSection != nullptr);
    if (mCrossSection != nullptr) {
        mCrossSection->write(stream);
    }
    stream.writeDouble(mRotation);
    stream.writeInt16(mSkewAngle);
    stream.writeInt16(mSecondCutAngle[0]);
    stream.writeInt16(mSecondCutAngle[1]);
    stream.writeDouble(mEndCutOffset[0]);
    stream.writeDouble(mEndCutOffset[1]);
    stream.writeInt16(mEndBevel[0]);
    stream.writeInt16(mEndBevel[1]);
    stream.writeInt16(mMemberType);
    stream.writeInt16(mMaterialNumber);
    // The same two-bit mask as on reading, so other bits of the byte never reach the file.
    stream.writeUInt8(mBoxBits & 0x03);
    stream.writeBool(mCustomOutline != nullptr);
    if (mCustomOutline != nullptr) {
        mCustomOutline->write(stream);
    }
    stream.writeBool(mSecondOutline != nullptr);
    if (mSecondOutline != nullptr) {
        mSecondOutline->write(stream);
    }
    mConcrete.write(stream);
}

// --- Blocking rows --------------------------------------------------------------------

void blockEntry::read(baseIOStream& stream)
{
    // An entry takes 8 + 8 + 4 = 20 bytes in wide files and 4 + 4 + 4 = 12 in older ones;
    // frameBlocking::read passes these sizes to checkCount, so both places have to change
    // together.
    if (stream.getVersion() >= kVersionFrameWide) {
        position = stream.readDouble();
        width = stream.readDouble();
    } else {
        position = stream.readFloat();
        width = stream.readFloat();
    }
    memberIndex = stream.readInt32();
}

void blockEntry::write(baseIOStream& stream) const
{
    stream.writeDouble(position);
    stream.writeDouble(width);
    stream.writeInt32(memberIndex);
}

frameBlocking::frameBlocking()
{
    using enum Kind;
    // Holds for new rows; reading one replaces the kinds with those of the file.
    setKind(isBlocking, true);
}

baseIOStream& frameBlocking::read(baseIOStream& stream)
{
    frameBox::read(stream);
    const int32_t version = stream.getVersion();
    const int32_t count = version >= kVersionBlockingCountWide ? stream.readInt32() : stream.readInt16();
    const size_t entrySize = version >= kVersionFrameWide ? 20 : 12;
    // Refused before the cast to size_t below, which would turn a negative count into an enormous
    // one.
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A blocking row holds a negative number of entries.");
    }
    stream.checkCount(count, entrySize);
    // Entries are read into a local vector, so a failing read leaves mEntries as it was.
    std::vector<blockEntry> entries(static_cast<size_t>(count));
    for (blockEntry& entry : entries) {
        entry.read(stream);
    }
    mEntries = std::move(entries);
    return stream;
}

baseIOStream& frameBlocking::write(baseIOStream& stream)
{
    frameBox::write(stream);
    stream.writeInt32(static_cast<int32_t>(mEntries.size()));
    for (const blockEntry& entry : mEntries) {
        entry.write(stream);
    }
    return stream;
}

// --- Lookups -------------------------------------------------------------------------

frameBox* findNearestFramingMember(const Location2& point, double maxDistance, picture& frames, bool postKind)
{
    // Stays null when nothing qualifies. The pointer returned is still owned by the picture.
    frameBox* best = nullptr;
    // Also an upper limit: a member whose centre line is this far away or farther is never chosen,
    // even with a larger maxDistance.
    double bestDistance = 32766.0;
    SparsePtrArray<lobject*>& objects = frames.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* member = dynamic_cast<frameBox*>(objects.getAt(i));
        // Objects that are no framing members fail the cast and are skipped; postKind chooses
        // between posts and beams.
        if (member == nullptr || !(postKind ? member->isPost() : member->isBeam())) {
            continue;
        }
        const double d = std::fabs(member->sideOf(point));
        // The limit counts from the member's face: with a maxDistance of 2 and a width of 3,
        // centre lines closer than 3.5 qualify.
        if (d >= maxDistance + member->getWidth() * 0.5) {
            continue;
        }
        int16_t nearEnd = 0;
        // A positive distance means the point lies beyond an end, so nearness to the extended
        // centre line does not count.
        if (member->signedEndDistance(point, nearEnd) > 0.0) {
            continue;
        }
        // Members are ranked by distance to the centre line, not to the face; on a tie the one
        // earlier in the list stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = member;
        }
    }
    return best;
}

void frameBox::releaseIdentity()
{
    BoxInterface::releaseIdentity();
    mRoofPlaneRef.releaseIdentity();
    for (CADObject* part : ownedParts()) {
        part->releaseIdentity();
    }
}

void frameBox::setDocument(managedDocument& document)
{
    BoxInterface::setDocument(document);
    mRoofPlaneRef.setDocument(document);
    for (CADObject* part : ownedParts()) {
        part->setDocument(document);
    }
}

// The pointers are borrowed and stop being valid once a part is replaced. releaseIdentity and
// setDocument walk this list, so a part left out of it gets neither call; empty parts are omitted
// so that they need no null test.
std::vector<CADObject*> frameBox::ownedParts() const
{
    std::vector<CADObject*> parts;
    for (CADObject* part : std::initializer_list<CADObject*>{mCrossSection.get(), mCustomOutline.get(), mSecondOutline.get()}) {
        if (part != nullptr) {
            parts.push_back(part);
        }
    }
    return parts;
}

// Turns the member in its own vertical plane, so the plan direction stays while length and height
// change. A level member 100 long turned by 30 degrees about its start becomes 86.6 long in plan
// with its far end 50 higher. Turned about its end, the start drops by 50, so the sense of the
// turn is the same.
void frameBox::rotateAboutEnd(int16_t end, double radians)
{
    const Vector2& d = mAxis.getVector();
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The other end as seen from the pivot: along the member and up.
    const double sign = end == ENDV ? -1.0 : 1.0;
    const double run = sign * getLength();
    const double rise = sign * (mEndHeight[1] - mEndHeight[0]);
    const double along = run * c - rise * s;
    const double up = run * s + rise * c;
    if (end == ENDV) {
        // Copied before setAxis replaces the axis it comes from.
        const Location2 pivot = mAxis.getEndPoint(ENDV);
        const Location2 start(pivot.x + d.dx * along, pivot.y + d.dy * along);
        // Seen from the end, the start lies at a negative distance along the member, so the sign
        // is turned to give the length.
        setAxis(pvector(start, Vector2(d.dx, d.dy, -along)));
        mEndHeight[0] = mEndHeight[1] + up;
    } else {
        setAxis(pvector(mAxis.getStart(), Vector2(d.dx, d.dy, along)));
        mEndHeight[1] = mEndHeight[0] + up;
    }
    update();
}

// --- 3D frame ---------------------------------------------------------------------------

void frameBox::getAxes(OrientedBox3& frame) const
{
    Location3& origin = frame.origin;
    Location3& xAxis = frame.x;
    Location3& yAxis = frame.y;
    Location3& zAxis = frame.z;
    using enum Kind;
    if (getKind(isWallFraming)) {
        // The wall framing code lays wall members out in their wall.
        lobject::getAxes(frame);
        return;
    }
    // Unit direction in plan; the scaled edges of the box below rely on it.
    const Vector2& v = mAxis.getVector();
    const Location2 start = mAxis.getStart();
    const double w = getWidth();
    const double length = getLength();
    const double rise = mEndHeight[1] - mEndHeight[0];
    // Points to the member's right: for a direction of (1, 0) it is (0, -w).
    xAxis = Location3(v.dy * w, -v.dx * w, 0.0);
    if (isRoofTruss()) {
        // A roof truss gets an upright box: a level run, a vertical edge equal to the rise, and
        // its origin at the height of end 0 with no depth taken off.
        yAxis = Location3(v.dx * length, v.dy * length, 0.0);
        zAxis = Location3(0.0, 0.0, rise);
        origin = Location3(start.x - xAxis.x / 2.0, start.y - xAxis.y / 2.0, mEndHeight[0]);
        return;
    }
    yAxis = Location3(v.dx * length, v.dy * length, rise);
    // Up through the depth, square to the sloped axis: X x Y.
    const double cx = xAxis.y * yAxis.z - xAxis.z * yAxis.y;
    const double cy = xAxis.z * yAxis.x - xAxis.x * yAxis.z;
    const double cz = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
    const double norm = std::sqrt(cx * cx + cy * cy + cz * cz);
    // With zero width or length the cross product vanishes; the depth then points straight up,
    // which avoids a division by zero.
    const double scale = norm > 0.0 ? mDepth / norm : 0.0;
    zAxis = Location3(cx * scale, cy * scale, norm > 0.0 ? cz * scale : mDepth);
    // End heights lie on the top face, so the origin corner goes down by the depth and half the
    // width to the left: a level member at height 100 with a depth of 10 starts at 90.
    origin = Location3(start.x - xAxis.x / 2.0 - zAxis.x, start.y - xAxis.y / 2.0 - zAxis.y,
                       mEndHeight[0] - zAxis.z);
}

// Meant for members known to be trusses: a missing or different record is reported as an internal
// error and gives null, so callers still have to test the result.
trussInfo* frameBox::getTrussInfo() const
{
    utility* record = getUtility();
    if (record == nullptr || record->getUtilityType() != utility::kTrussInfo) {
        reportInternalErrorCode("frameBox", __LINE__, kNotATrussMessage);
        return nullptr;
    }
    return dynamic_cast<trussInfo*>(record);
}
