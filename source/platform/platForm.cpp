/*
 * Implements the closed outline of a floor or ceiling platform, with its holes as further loops,
 * and the searches that find a platform at a point. Every way of building a platform or adding an
 * edge here gives the edge a platEd record, which the wall and rim queries then read. Reading
 * takes older layouts by version, and the oldest files deliver their edges only in
 * convertAfterRead. The searches first choose which floor's list to look in, because a storey's
 * ceiling may be stored with the floor above, then weigh the platforms whose outline holds the
 * point.
 */
#include "platform/platForm.h"

#include <memory>
#include <vector>

#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/LayerID.h"
#include "platform/FloorPlatformBoxes.h"
#include "platform/platEd.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kPlatFormSource = "platForm";
// The layer of platforms of the oldest files: the type's default then.
constexpr int16_t kLegacyPlatformLayer = -55;
constexpr int16_t kFloorPlatformLayer = -58;
constexpr int16_t kOtherPlatformLayer = -59;

} // namespace

platForm::platForm()
{
    setClosed(true);
}

// Copies the outline and, on request, its holes. A contained source is copied alone, since its
// next loops are its siblings and not holes of its own.
platForm::platForm(const platForm& src, bool withHoles) : polyLineS(src, false, true)
{
    setClosed(true);
    copyMembersFrom(src);
    giveEdgesRecords();
    if (!withHoles || src.isContained()) {
        return;
    }
    for (polyLineS* loop = src.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        const auto* hole = dynamic_cast<const platForm*>(loop);
        if (hole == nullptr) {
            getMessagingSystem().assertionFailed(kPlatFormSource, __LINE__, -1, "temp != NULL");
            continue;
        }
        // The hole is copied with withHoles set, but being contained it returns at the test above,
        // so later holes are not copied twice.
        addContained(new platForm(*hole, true), true);
    }
}

platForm::platForm(const polyLine& src) : polyLineS(src, true)
{
    setClosed(true);
    giveEdgesRecords();
}

// Leaves mPlatformPlan alone: a copy takes over the values, not the membership in a plan. A new
// member that copies should keep must be added here.
void platForm::copyMembersFrom(const platForm& src)
{
    mElevation = src.mElevation;
    mThickness = src.mThickness;
    mFloorNo = src.mFloorNo;
    mPlatKind = src.mPlatKind;
    mPlatFlags = src.mPlatFlags;
    mRoomNo = src.mRoomNo;
    mRoomNo2 = src.mRoomNo2;
    mLinkedPlatNo = src.mLinkedPlatNo;
    mAuxVector = src.mAuxVector;
    mMaterialNo = src.mMaterialNo;
    mFloorType = src.mFloorType;
    mExtraThickness = src.mExtraThickness;
    mTagByte = src.mTagByte;
}

// Restores the rule that each edge has a platEd record owned by that same edge. A missing record
// or one of another type is replaced by a blank one; a platEd record keeps its data and is only
// pointed at its present edge.
void platForm::giveEdgesRecords()
{
    for (Line* edge : getEdges()) {
        if (edge->getUtilityType() != utility::kPlatformEdge) {
            platEd::attachNew(*edge);
        } else {
            edge->getUtility()->setOwnerObject(edge);
        }
    }
}

lobject* platForm::clone() const
{
    return new platForm(*this, false);
}

// Gives a platform with the same values but no edges or holes.
polyLine* platForm::cloneEmpty() const
{
    auto* copy = new platForm();
    copy->copyMembersFrom(*this);
    return copy;
}

polyLineS* platForm::copyAsLoop() const
{
    return new platForm(*this, false);
}

int16_t platForm::getDefaultLayer() const
{
    return mPlatKind == kFloor ? kFloorPlatformLayer : kOtherPlatformLayer;
}

// Takes over values from another platform and joins its plan; a source of another type is ignored.
// Unlike copyMembersFrom, it leaves mLinkedPlatNo, mAuxVector and mTagByte as they are.
void platForm::assignValuesFrom(const polyLine& src)
{
    const auto* other = dynamic_cast<const platForm*>(&src);
    if (other == nullptr) {
        return;
    }
    mElevation = other->mElevation;
    mThickness = other->mThickness;
    mFloorNo = other->mFloorNo;
    mPlatKind = other->mPlatKind;
    mPlatFlags = other->mPlatFlags;
    mExtraThickness = other->mExtraThickness;
    mMaterialNo = other->mMaterialNo;
    mFloorType = other->mFloorType;
    mRoomNo = other->mRoomNo;
    mRoomNo2 = other->mRoomNo2;
    attachToPlan(other->mPlatformPlan);
}

// The record is attached before the base class takes the edge, so no edge enters the outline
// without one. An edge that already has a platEd record keeps it, and null goes straight to the
// base class.
int32_t platForm::appendEdge(Line* edge)
{
    if (edge != nullptr && edge->getUtilityType() != utility::kPlatformEdge) {
        platEd::attachNew(*edge);
    }
    return polyLineS::appendEdge(edge);
}

int32_t platForm::insertEdge(Line* edge, int32_t index)
{
    if (edge != nullptr && edge->getUtilityType() != utility::kPlatformEdge) {
        platEd::attachNew(*edge);
    }
    return polyLineS::insertEdge(edge, index);
}

Line* platForm::makeEdge(bool arc)
{
    Line* edge = arc ? new cirArc() : new Line();
    platEd::attachNew(*edge);
    return edge;
}

// A target that is null or not a plan leaves mPlatformPlan null, which the other methods take as
// standing in no plan.
void platForm::joinPlan(basePlan* target)
{
    mPlatformPlan = dynamic_cast<plan*>(target);
    // The holes learn the same plan.
    polyLineS::joinPlan(target);
}

void platForm::detach()
{
    // Only outlines stand in the list; a hole goes with its outline.
    if (mPlatformPlan != nullptr && isNotContained()) {
        // The removal comes before the base class detaches, while mPlatformPlan still names the
        // plan whose list holds this platform.
        mPlatformPlan->removePlatform(this);
    }
    polyLineS::detach();
}

basePlan* platForm::getBasePlanPtr() const
{
    return mPlatformPlan;
}

double platForm::getThickness() const
{
    return mThickness * gFineIncrement;
}

platForm* platForm::nextHole() const
{
    for (polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        if (auto* hole = dynamic_cast<platForm*>(loop)) {
            return hole;
        }
    }
    return nullptr;
}

// Finds the wall that forms an edge, or null when the platform has no plan, the index is out of
// range, the slot is empty or the record names no wall. wallNo is an index into one plan's walls,
// so it means nothing without the right plan.
Wall* platForm::getEdgeWall(int32_t edge) const
{
    if (mPlatformPlan == nullptr || edge < 0 || edge >= numEdges() || isEdgeSlotEmpty(edge)) {
        return nullptr;
    }
    const platEd* record = platEd::of(getLine(edge));
    if (record == nullptr || record->wallNo < 0) {
        return nullptr;
    }
    plan* walls = mPlatformPlan;
    const int16_t floor = mPlatformPlan->getFloorNumber();
    // A kCeilingBelow platform is stored with the floor above the walls it rests on: one on floor
    // 2 has its wallNo looked up in floor 1. On floor 0 there is no lower plan, so its own is
    // used.
    if (mPlatKind == kCeilingBelow && floor > 0) {
        Document* document = mPlatformPlan->getDocument();
        walls = document != nullptr ? document->getFloorPlan(floor - 1) : nullptr;
    }
    return walls != nullptr ? walls->getWalls().getAt(record->wallNo) : nullptr;
}

// Answers the plan below the platform for side 1 and the one above for other sides. With mFloorNo
// 2, a top ceiling lies between floors 2 and 3, and the other kinds lie between floors 1 and 2.
plan* platForm::getAdjacentFloorPlan(const Document& document, int32_t side) const
{
    const bool below = side == 1;
    if (mPlatKind == kTopCeiling) {
        return document.getFloorPlan(below ? mFloorNo : mFloorNo + 1);
    }
    return document.getFloorPlan(below ? mFloorNo - 1 : mFloorNo);
}

// Finds the largest rim height over the outline and its holes, whichever of these loops is asked.
// Edges with a rimCount of 0 don't count. Heights of 152 and 184 sixteenths give 184, or 11.5 in,
// in model units; with no rim the height is 0.0 and the answer false.
bool platForm::getMaxRimHeight(double& height) const
{
    bool any = false;
    int16_t most = 0;
    const platForm* outline = dynamic_cast<const platForm*>(getFirstLoop());
    for (const polyLineS* loop = outline != nullptr ? outline : this; loop != nullptr; loop = loop->getNextLoop()) {
        for (const Line* edge : loop->getEdges()) {
            const platEd* record = platEd::of(*edge);
            if (record == nullptr || record->rimCount == 0) {
                continue;
            }
            // The first rim is taken whatever its height, so the starting 0 never competes with
            // stored values.
            if (!any || record->rimHeight > most) {
                most = record->rimHeight;
            }
            any = true;
        }
    }
    height = any ? most * gFineIncrement : 0.0;
    return any;
}

// --- Stream ----------------------------------------------------------------------------------

baseIOStream& platForm::read(baseIOStream& stream)
{
    polyLineS::read(stream);
    readMembers(stream);
    return stream;
}

// Field order and widths must match writeMembers for the current version. Each version test keeps
// the stream position right for older files, so a new field needs its own test and a default.
void platForm::readMembers(baseIOStream& stream)
{
    const int32_t version = stream.getVersion();
    mElevation = version >= kVersionPlatformWide ? stream.readDouble() : double(stream.readFloat());
    mThickness = stream.readInt16();
    mInteriorPoint.read(stream);
    mFloorNo = stream.readInt16();
    mPlatKind = stream.readUInt8();
    mPlatFlags = version >= kVersionPlatformFlagsWide ? stream.readUInt32() : uint32_t(stream.readUInt8());
    if (version >= kVersionPlatformWide) {
        mRoomNo = stream.readInt32();
        mRoomNo2 = stream.readInt32();
    } else {
        mRoomNo = stream.readInt16();
        mRoomNo2 = stream.readInt16();
    }
    mLinkedPlatNo = stream.readInt32();
    if (version >= kVersionPlatformAuxVector) {
        mAuxVector.read(stream);
    } else {
        mAuxVector = Vector2(1.0, 0.0, 0.0);
    }
    if (version >= kVersionPlatformFloorValues) {
        mMaterialNo = stream.readInt16();
        mFloorType = stream.readInt16();
        mExtraThickness = stream.readInt16();
    } else {
        mMaterialNo = -32768;
        mFloorType = 32766;
        mExtraThickness = 0;
    }
    mTagByte = 0;
    if (version >= kVersionPlatformTagByte) {
        // Versions between the two limits store the byte but its value is dropped; it must still
        // be read so that what follows lines up.
        const uint8_t tag = stream.readUInt8();
        if (version >= kVersionPlatformTagKept) {
            mTagByte = tag;
        }
    }
    // Files this old hold their edges in later records, so convertAfterRead calculates again once
    // these have been appended.
    if (version < kVersionPlatformEdgeSegments) {
        clearCache();
        recalculate();
    }
    // Set after the base class has read its part, so it replaces whatever layer that left.
    if (version < kVersionPlatformDefaultLayer) {
        setLayerId(LayerID(kLegacyPlatformLayer));
    }
}

baseIOStream& platForm::write(baseIOStream& stream)
{
    polyLineS::write(stream);
    writeMembers(stream);
    return stream;
}

// Puts out the widest layout only, with no version tests; the narrow branches of readMembers serve
// older files.
void platForm::writeMembers(baseIOStream& stream) const
{
    stream.writeDouble(mElevation);
    stream.writeInt16(mThickness);
    mInteriorPoint.write(stream);
    stream.writeInt16(mFloorNo);
    stream.writeUInt8(uint8_t(mPlatKind));
    stream.writeUInt32(mPlatFlags);
    stream.writeInt32(mRoomNo);
    stream.writeInt32(mRoomNo2);
    stream.writeInt32(mLinkedPlatNo);
    mAuxVector.write(stream);
    stream.writeInt16(mMaterialNo);
    stream.writeInt16(mFloorType);
    stream.writeInt16(mExtraThickness);
    stream.writeUInt8(mTagByte);
}

// For old files, collects the edge records that follow the platform in the file and builds the
// outline from them. This must run while the file stands right behind this platform's record.
void platForm::convertAfterRead(pictIO& file)
{
    polyLineS::convertAfterRead(file);
    if (file.getVersion() < kVersionPlatformEdgeSegments) {
        // Every edge record that follows is an edge of this platform; the
        // first record of another type is the next reader's.
        bool noChainWord = false;
        while (Line* edge = takeLegacyEdgeRecord(file, noChainWord)) {
            // The index from the file's list is cleared before the edge becomes part of this
            // outline.
            edge->setListIndex(-1);
            platEd::attachNew(*edge);
            appendEdge(edge);
        }
        recalculate();
    }
    if (isContained()) {
        setPictureIndex(-1);
    }
}

// --- Lookups ---------------------------------------------------------------------------------

bool loopHoldsPoint(const polyLine& loop, const Location2& point)
{
    // The loop's box (kept with its edges) rules most points out at once.
    BoundingBox box;
    loop.addToBounds(nullptr, box);
    // A loop without a valid box holds no point. A point exactly on the box's border passes on to
    // the exact test.
    if (!box.isValid() || point.x < box.minX || point.x > box.maxX || point.y < box.minY || point.y > box.maxY) {
        return false;
    }
    return loop.isInside(point);
}

namespace {

// Whether any hole of the platform holds the point.
bool inPlatformHole(const platForm& platform, const Location2& point)
{
    // Starts at the loop after the given one, so the platform passed in should be the outline.
    for (const polyLineS* hole = platform.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        if (loopHoldsPoint(*hole, point)) {
            return true;
        }
    }
    return false;
}

} // namespace

// Chooses the plan whose platforms serve as the floor underfoot (mode 2) or the ceiling overhead
// (other modes), and tells whether only top ceilings count there. Null means there is no such
// list, as for the ceiling of an attic.
plan* platformListFor(plan* floor, int mode, bool& topCeilingsOnly)
{
    topCeilingsOnly = false;
    if (floor == nullptr) {
        return nullptr;
    }
    const int32_t f = floor->getFloorNumber();
    Document* document = floor->getDocument();
    if (mode == 2) {
        // An attic stands on the top ceilings of the floor below, so attic floor 3 is answered
        // with floor 2's list.
        if (floor->isAtticFloor()) {
            topCeilingsOnly = true;
            return document != nullptr ? document->getFloorPlan(f - 1) : nullptr;
        }
        return floor;
    }
    if (floor->isAtticFloor()) {
        return nullptr;
    }
    plan* above = document != nullptr ? document->getFloorPlan(f + 1) : nullptr;
    const int32_t last = document != nullptr ? document->getFloorCount() - 1 : f;
    // Without an ordinary floor above, the ceiling is stored with this floor as a top ceiling.
    // Otherwise it is among the platforms of the floor above. A missing document ends up here as
    // well.
    if (f == last || above == nullptr || above->isAtticFloor()) {
        topCeilingsOnly = true;
        return floor;
    }
    return above;
}

// Finds the platform over or under a point by weighing each candidate that holds it. Mode 1
// prefers the highest and other modes the lowest; reverse turns this round for modes 1 and 2. Null
// means that no platform of a fitting kind holds the point.
platForm* findPlatformAt(plan* floor, const Location2& point, int mode, bool reverse, bool skipHoles,
                         const FloorPlatformBoxes* boxes)
{
    bool kind3Only = false;
    plan* list = platformListFor(floor, mode, kind3Only);
    if (list == nullptr) {
        return nullptr;
    }
    // Multiplying by the sign lets one comparison serve both directions: at elevations 96 and 108,
    // a sign of 1 picks 108, while -1 compares -96 with -108 and picks 96.
    const double sign = mode == 2 ? (reverse ? 1.0 : -1.0) : mode == 1 ? (reverse ? -1.0 : 1.0) : -1.0;
    platForm* best = nullptr;
    bool bestInHole = false;
    const auto weigh = [&](platForm* candidate) {
        if (candidate == nullptr) {
            return;
        }
        const int32_t kind = candidate->getPlatKind();
        if (kind3Only ? kind != platForm::kTopCeiling
                      : kind != platForm::kCeilingBelow && kind != platForm::kFloor) {
            return;
        }
        if (!loopHoldsPoint(*candidate, point)) {
            return;
        }
        const bool inHole = inPlatformHole(*candidate, point);
        if (inHole && skipHoles) {
            return;
        }
        // A platform solid at the point beats one with a hole there, whatever the elevations.
        // Elevation decides only between two of the same sort, and on a tie the earlier one stays.
        if (best == nullptr || (bestInHole && !inHole) ||
            (sign * candidate->getElevation() > sign * best->getElevation() && (bestInHole || !inHole))) {
            best = candidate;
            bestInHole = inHole;
        }
    };
    // Boxes made for another plan would give the wrong platforms, so they are dropped for those of
    // the lookup scope. If that has none either, the whole list is scanned below.
    if (boxes == nullptr || !boxes->standsFor(*list)) {
        boxes = PlatformLookupScope::boxesFor(*list);
    }
    if (boxes != nullptr) {
        // The platforms whose boxes hold the point, in list order.
        BoundingBox at;
        at.extendPoint(Location3(point.x, point.y, 0.0));
        std::vector<platForm*> near;
        // List order matters because ties go to the first candidate; both ways of searching thus
        // agree.
        boxes->collect(at, near);
        for (platForm* candidate : near) {
            weigh(candidate);
        }
        return best;
    }
    SparsePtrArray<platForm*>& platforms = list->getPlatforms();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        weigh(platforms.getAt(i));
    }
    return best;
}

// Searches just the given plan, without moving to a neighbouring floor, and passes over platforms
// with a hole at the point. For kCeilingBelow the highest wins, for other kinds the lowest.
platForm* findPlanPlatformAt(plan& floor, const Location2& point, int32_t kind)
{
    const double sign = kind == platForm::kCeilingBelow ? 1.0 : -1.0;
    platForm* best = nullptr;
    SparsePtrArray<platForm*>& platforms = floor.getPlatforms();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        platForm* candidate = platforms.getAt(i);
        if (candidate == nullptr) {
            continue;
        }
        const bool floorKind = candidate->getPlatKind() == platForm::kFloor;
        // Only floor or non-floor is compared, so asking for either ceiling kind accepts both.
        if ((kind == platForm::kFloor) != floorKind) {
            continue;
        }
        if (!loopHoldsPoint(*candidate, point) || inPlatformHole(*candidate, point)) {
            continue;
        }
        if (best == nullptr || sign * candidate->getElevation() > sign * best->getElevation()) {
            best = candidate;
        }
    }
    return best;
}

// Gives the elevation of the smallest platform of the kind at the point. status ends as 0 when one
// is found, 1 when none is there and 2 when the only ones there were passed over for their flags.
// The 0.0 returned on failure is also a possible elevation, so callers must look at status.
double getPlatformElevationAt(plan& floor, const Location2& point, int32_t kind, bool attic, bool checkFlags,
                              int32_t& status)
{
    status = 1;
    Document* document = floor.getDocument();
    if (document == nullptr) {
        getMessagingSystem().assertionFailed(kPlatFormSource, __LINE__, -1, "cMa != NULL");
        return 0.0;
    }
    const int32_t f = floor.getFloorNumber();
    plan* search = &floor;
    if (kind == platForm::kCeilingBelow) {
        plan* above = document->getFloorPlan(f + 1);
        // The ceiling of the uppermost ordinary floor is kept in its own plan as a top ceiling, so
        // the search stays here and changes kind.
        if (above == nullptr || above->isAtticFloor()) {
            kind = platForm::kTopCeiling;
        } else {
            search = above;
        }
    } else if (kind == platForm::kFloor && floor.isAtticFloor()) {
        // An attic's floor is the top ceiling of the storey below. Setting attic makes the end of
        // the method answer its elevation instead of its underside.
        search = document->getFloorPlan(f - 1);
        kind = platForm::kTopCeiling;
        attic = true;
    }
    if (search == nullptr) {
        return 0.0;
    }
    // Larger platforms never qualify.
    double smallest = 2.0e8 * gRoundUnitsPerInch * gRoundUnitsPerInch;
    const platForm* winner = nullptr;
    SparsePtrArray<platForm*>& platforms = search->getPlatforms();
    for (int32_t i = 0; i < platforms.size(); ++i) {
        const platForm* candidate = platforms.getAt(i);
        if (candidate == nullptr || candidate->getPlatKind() != kind || !loopHoldsPoint(*candidate, point)) {
            continue;
        }
        if (checkFlags && candidate->hasPlatFlag(platForm::kNoFaces | platForm::kNoFacesShared)) {
            if (status != 0) {
                status = 2;
            }
            continue;
        }
        // The absolute value keeps the sign of the area from affecting the choice. For equal areas
        // the earlier platform stays.
        const double area = std::abs(candidate->getArea());
        if (area < smallest) {
            smallest = area;
            winner = candidate;
        }
    }
    if (winner == nullptr) {
        return 0.0;
    }
    status = 0;
    // Seen from the room below, a ceiling is met at its underside; a floor, or a ceiling walked on
    // from the attic, is met at its elevation.
    if (kind != platForm::kFloor && !attic) {
        return winner->getUnderside();
    }
    return winner->getElevation();
}
