/*
 * Keeps a mulled unit: one opening that owns a row or a stack of other openings, which may
 * themselves be such units. The owned members sit in the slots of mOpenA and mNopens tells how
 * many are in use; nearly everything else works from those slots, directly, through getParts or
 * through a WallOpeningIterator. Moves, flags and wall changes are passed down to the members,
 * while updateEdges and refreshFlatTop carry the members' shape back up to the unit. Holes and
 * mullions are worked out afresh from the members' positions whenever cutting, area or 3D code
 * asks for them.
 */
#include "openings/mullOpening.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "document/pictIO.h"
#include "openings/OpeningFaceBuilder.h"
#include "openings/OpeningLegacyRecords.h"
#include "openings/WallOpeningIterator.h"
#include "openings/door.h"
#include "wall/Wall.h"

mullOpening::mullOpening(Document* document)
    : TypedObject<mullOpening, "mullOpening", 55, 55, nwindow>(document)
{
}

mullOpening::mullOpening(const mullOpening& other)
    : TypedObject<mullOpening, "mullOpening", 55, 55, nwindow>(other), mLayoutFlags(other.mLayoutFlags),
      mAuxSize(other.mAuxSize), mTopEdge(other.mTopEdge), mBottomEdge(other.mBottomEdge),
      mTopEdgeLength(other.mTopEdgeLength), mBottomEdgeLength(other.mBottomEdgeLength),
      mMullionSizes(other.mMullionSizes), mDoorMaterial(other.mDoorMaterial), mAuxMaterial(other.mAuxMaterial)
{
    // Members are owned, so the copy clones each one instead of sharing the pointer. Empty slots
    // of the source are not carried over: the copy's members stand closed up from slot 0. addPart
    // also makes the copy their parent.
    for (const opening* part : other.getParts()) {
        std::unique_ptr<lobject> copy(part->clone());
        // The clone stays owned by copy until the cast has succeeded, so a clone that is no
        // opening is deleted at the end of the pass.
        if (auto* copiedPart = dynamic_cast<opening*>(copy.get())) {
            copy.release();
            addPart(std::unique_ptr<opening>(copiedPart));
        }
    }
}

mullOpening::~mullOpening()
{
    // Goes through the whole array rather than the first mNopens slots; deleting an empty slot
    // does nothing.
    for (opening*& part : mOpenA) {
        delete part;
        part = nullptr;
    }
}

// Gives the members in slot order with empty slots left out, so a position in this list can differ
// from the slot index after releasePart. The pointers stay owned by the unit.
std::vector<opening*> mullOpening::getParts() const
{
    std::vector<opening*> parts;
    for (int32_t i = 0; i < mNopens; ++i) {
        if (opening* part = mOpenA[static_cast<size_t>(i)]) {
            parts.push_back(part);
        }
    }
    return parts;
}

opening* mullOpening::getOpening(int32_t index) const
{
    // The check is against the capacity, not mNopens: an index past the last used slot but below
    // kMostParts is answered from the array without an assertion.
    if (index < 0 || index >= kMostParts) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "element < mOpenA.size()");
        return nullptr;
    }
    return mOpenA[static_cast<size_t>(index)];
}

// Takes ownership in every case: a part refused because the unit is full is destroyed when the
// parameter goes out of scope, and null is returned. An accepted part goes to slot mNopens, after
// the existing ones, and gets this unit as parent and the unit's wall.
opening* mullOpening::addPart(std::unique_ptr<opening> part)
{
    if (part == nullptr || mNopens >= kMostParts) {
        return nullptr;
    }
    opening* member = part.release();
    mOpenA[static_cast<size_t>(mNopens)] = member;
    ++mNopens;
    member->setParentO(this);
    member->setWall(getWall());
    return member;
}

// Hands a member back to the caller. The slot is set to null and mNopens stays as it is, so the
// other members keep their indexes; code that reads mOpenA directly must therefore expect null
// entries below mNopens.
std::unique_ptr<opening> mullOpening::releasePart(int32_t index)
{
    if (index < 0 || index >= mNopens) {
        return nullptr;
    }
    std::unique_ptr<opening> part(mOpenA[static_cast<size_t>(index)]);
    mOpenA[static_cast<size_t>(index)] = nullptr;
    if (part != nullptr) {
        part->setParentO(nullptr);
    }
    return part;
}

void mullOpening::reverseParts()
{
    std::reverse(mOpenA.begin(), mOpenA.begin() + mNopens);
}

// Gathers the walk into a list first, so that a caller can change the openings without a walk
// being under way.
std::vector<opening*> mullOpening::everyOpening()
{
    std::vector<opening*> all;
    WallOpeningIterator walk(this, WallOpeningIterator::kWithMembers);
    for (opening* each = walk.next(); each != nullptr; each = walk.next()) {
        all.push_back(each);
    }
    return all;
}

baseIOStream& mullOpening::write(baseIOStream& stream)
{
    // The fields go out in the order of the newest layout, and read takes them in that same order;
    // a field added or moved here needs the same change there, with a version test for older
    // files.
    nwindow::write(stream);
    // The count is that of the members written, so that an empty entry
    // cannot leave the reader looking for a member that is not there.
    const std::vector<opening*> members = getParts();
    stream.writeInt32(static_cast<int32_t>(mLayoutFlags));
    stream.writeInt16(static_cast<int16_t>(members.size()));
    stream.writeInt16(mAuxSize);
    for (const int32_t edge : mTopEdge) {
        stream.writeInt32(edge);
    }
    for (const int32_t edge : mBottomEdge) {
        stream.writeInt32(edge);
    }
    for (const double edge : mTopEdgeLength) {
        stream.writeDouble(edge);
    }
    for (const double edge : mBottomEdgeLength) {
        stream.writeDouble(edge);
    }
    stream.writeInt16(mDoorMaterial);
    for (const int16_t size : mMullionSizes) {
        stream.writeInt16(size);
    }
    stream.writeInt16(mAuxMaterial);
    for (opening* member : members) {
        member->writeObject(stream);
    }
    return stream;
}

baseIOStream& mullOpening::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for units: the unit
    // keeps its defaults.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    nwindow::read(stream);
    const int32_t v = stream.getVersion();
    // Each version test below undoes one difference of an older layout. The skips have to stay
    // exactly where they are, since a wrong offset here shifts every field after it.
    if (v < kVersionMullUnpadded) {
        stream.skip(2);
    }
    mLayoutFlags = static_cast<uint32_t>(stream.readInt32());
    const int16_t count = stream.readInt16();
    if (v < kVersionMullMemberRecords) {
        stream.skip(80);
    }
    mAuxSize = stream.readInt16();
    // Older files hold the edges as 16-bit integers and the lengths as floats; both are widened to
    // the types of the fields while reading.
    const bool wide = v >= kVersionMullWideEdges;
    for (int32_t& edge : mTopEdge) {
        edge = wide ? stream.readInt32() : stream.readInt16();
    }
    for (int32_t& edge : mBottomEdge) {
        edge = wide ? stream.readInt32() : stream.readInt16();
    }
    for (double& edge : mTopEdgeLength) {
        edge = wide ? stream.readDouble() : stream.readFloat();
    }
    for (double& edge : mBottomEdgeLength) {
        edge = wide ? stream.readDouble() : stream.readFloat();
    }
    if (v >= kVersionMullDoorMaterial) {
        mDoorMaterial = stream.readInt16();
        for (int16_t& size : mMullionSizes) {
            size = stream.readInt16();
        }
    } else {
        mDoorMaterial = kMaterialFromDefault;
        // The fallback is a negative size, which buildMullions3D turns into mullions standing out
        // beyond both wall faces.
        mMullionSizes.fill(static_cast<int16_t>(-gStepsPerInch / 2));
    }
    mAuxMaterial = v >= kVersionMullAuxMaterial ? stream.readInt16() : kMaterialFromDefault;
    // Reading replaces what the unit held. The old members are deleted and mNopens goes back to 0
    // before addPart is called, so new members fill the slots from 0.
    for (opening*& part : mOpenA) {
        delete part;
        part = nullptr;
    }
    mNopens = 0;
    mLegacyMemberCount = 0;
    if (v < kVersionMullTaggedMembers) {
        // Older files keep the members in records of their own after the
        // unit, read once the unit is (a unit holds kMostParts at most).
        mLegacyMemberCount = std::clamp<int16_t>(count, 0, kMostParts);
        return stream;
    }
    // Each member takes at least its type word: a count the record cannot
    // hold, or beyond what a unit holds, is damage.
    const bool fits = !stream.hasRecordLength() || static_cast<uint64_t>(count) * 2 <= stream.bytesLeftInRecord();
    if (count < 0 || count > kMostParts || !fits) {
        throw baseIOStream::exception(baseIOStream::kReadPastEnd, "A mulled unit holds more members than it can.");
    }
    for (int16_t i = 0; i < count; ++i) {
        // A member never reaches past the unit's own record.
        if (stream.hasRecordLength() && stream.bytesLeftInRecord() < 2) {
            throw baseIOStream::exception(baseIOStream::kReadPastEnd, "A mulled unit lacks members it counts.");
        }
        lobject* read = readObject(stream);
        // A null entry is passed over, so the unit may end up with fewer members than the count in
        // the file.
        if (read == nullptr || isNullObject(read)) {
            continue;
        }
        auto* member = dynamic_cast<opening*>(read);
        if (member == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "tobj != NULL");
            delete read;
            continue;
        }
        addPart(std::unique_ptr<opening>(member));
    }
    return stream;
}

// Members are compared slot by slot, so the same members in another order make a different unit.
// Two empty slots match each other, and an empty one never matches a filled one. The cheap tests
// come first, before the base comparison and the members.
bool mullOpening::isSameAs(const lobject* other) const
{
    if (other == this) {
        return true;
    }
    const auto* that = dynamic_cast<const mullOpening*>(other);
    if (that == nullptr || that->mNopens != mNopens || that->isStacked() != isStacked() ||
        that->mDoorMaterial != mDoorMaterial || !nwindow::isSameAs(other)) {
        return false;
    }
    for (int32_t i = 0; i < mNopens; ++i) {
        const opening* mine = mOpenA[static_cast<size_t>(i)];
        const opening* theirs = that->mOpenA[static_cast<size_t>(i)];
        if (mine == nullptr ? theirs != nullptr : !mine->isSameAs(theirs)) {
            return false;
        }
    }
    return true;
}

void mullOpening::setWall(Wall* wall)
{
    for (opening* part : getParts()) {
        part->setWall(wall);
    }
    opening::setWall(wall);
}

void mullOpening::moveAlongWall(double distance)
{
    // The shift has to be taken before the unit itself moves, or it would come out as 0. A unit at
    // 100 with members at 80 and 120, moved to 130, has a shift of 30 and leaves its members at
    // 110 and 150.
    const double shift = distance - getPositionAlong();
    opening::moveAlongWall(distance);
    for (opening* part : getParts()) {
        part->moveAlongWall(part->getPositionAlong() + shift);
    }
}

void mullOpening::setTop(int32_t top)
{
    // One shift is worked out before any height changes and then applied to top and bottom alike,
    // so each opening keeps its height and its place relative to the others. It moves the unit and
    // does not stretch it.
    const int32_t shift = top - getTopHeight();
    for (opening* each : everyOpening()) {
        each->setTopHeight(each->getTopHeight() + shift);
        each->setBottomHeight(each->getBottomHeight() + shift);
    }
}

void mullOpening::setBottom(int32_t bottom)
{
    // Turns the wanted bottom into the top that goes with it at the present height. With top 80
    // and bottom 30, a new bottom of 40 gives setTop(90), a shift of 10.
    setTop(bottom + getTopHeight() - getBottomHeight());
}

void mullOpening::setExteriorSide(int16_t side)
{
    opening::setExteriorSide(side);
    for (opening* part : getParts()) {
        part->setExteriorSide(side);
    }
}

void mullOpening::setFlag(uint32_t mask, bool on)
{
    setStateFlags(mask, on);
    for (opening* part : getParts()) {
        // An inner unit needs setFlag so that its own members are reached too; setStateFlags on it
        // would not be passed down by this code.
        if (auto* unit = dynamic_cast<mullOpening*>(part)) {
            unit->setFlag(mask, on);
        } else {
            part->setStateFlags(mask, on);
        }
    }
}

namespace {

// The side flags of the two jambs exchanged: bit 0 with bit 1, bit 2 with
// bit 3.
uint32_t swappedSideFlags(uint32_t flags)
{
    const uint32_t sides = flags & 0xFu;
    // Mask 0x5 picks bits 0 and 2 and moves them up, 0xA picks bits 1 and 3 and moves them down.
    // Sides 0x6 (bits 1 and 2) give 0x8 | 0x1 = 0x9, which is bits 0 and 3. Higher bits pass
    // through unchanged.
    const uint32_t swapped = ((sides & 0x5u) << 1) | ((sides & 0xAu) >> 1);
    return (flags & ~0xFu) | swapped;
}

} // namespace

// Mirrors the members about the middle of the unit, which itself stays where it is. Inner units
// are moved as a whole and then mirrored about their own middle. Without a wall nothing happens.
void mullOpening::mirrorSides()
{
    if (getWall() == nullptr) {
        return;
    }
    if (!isStacked()) {
        // A row is kept in order along the wall, and addOwnMullionHoles relies on that to find the
        // gap between neighbours, so the order turns round with the positions. A stack is ordered
        // by height, which mirroring does not touch.
        reverseParts();
    }
    const double middle = getPositionAlong();
    for (opening* part : getParts()) {
        // Reflection about the middle: with the unit at 100, a member at 80 goes to 120.
        const double mirrored = 2.0 * middle - part->getPositionAlong();
        if (auto* unit = dynamic_cast<mullOpening*>(part)) {
            unit->moveAlongWall(mirrored);
            unit->mirrorSides();
        } else {
            part->setPositionAlong(mirrored);
        }
        // The flags are read before the four side bits are cleared. Clearing comes first because
        // setStateFlags with true only adds bits, and the old ones would otherwise remain.
        const uint32_t flags = part->getStateFlags();
        part->setStateFlags(0xFu, false);
        part->setStateFlags(swappedSideFlags(flags) & 0xFu, true);
    }
}

// Sets the heights, edges and flat head of the units it walks from their members. An outer unit
// reads the heights of its inner units, so those must be settled before it, which is why the walk
// asks for kUnitsAfter.
void mullOpening::updateEdges()
{
    WallOpeningIterator walk(this, WallOpeningIterator::kUnitsAfter);
    for (opening* each = walk.next(); each != nullptr; each = walk.next()) {
        auto* unit = dynamic_cast<mullOpening*>(each);
        if (unit == nullptr) {
            continue;
        }
        const std::vector<opening*> parts = unit->getParts();
        if (parts.empty()) {
            continue;
        }
        int32_t top = std::numeric_limits<int32_t>::min();
        int32_t bottom = std::numeric_limits<int32_t>::max();
        for (const opening* part : parts) {
            top = std::max(top, part->getTopHeight());
            bottom = std::min(bottom, part->getBottomHeight());
        }
        // A stack takes its top edge from the top member and its bottom
        // edge from the lowest; a row the first jamb from the first member
        // and the second from the last.
        for (int jamb = 0; jamb < 2; ++jamb) {
            const opening* topPart = unit->isStacked() ? parts.back() : (jamb == 0 ? parts.front() : parts.back());
            const opening* bottomPart =
                unit->isStacked() ? parts.front() : (jamb == 0 ? parts.front() : parts.back());
            unit->mTopEdge[size_t(jamb)] = topPart->getTopHeight() - bottom;
            unit->mBottomEdge[size_t(jamb)] = bottomPart->getBottomHeight() - bottom;
            unit->mTopEdgeLength[size_t(jamb)] = unit->mTopEdge[size_t(jamb)] * gFineIncrement;
            unit->mBottomEdgeLength[size_t(jamb)] = unit->mBottomEdge[size_t(jamb)] * gFineIncrement;
        }
        unit->setTopHeight(top);
        unit->setBottomHeight(bottom);
        unit->updateOwnFlatTop();
    }
}

// Brings the unit's flat head flag in line with its members and tells whether it changed. A stack
// depends on its last member alone, the uppermost; a row is flat only when each member has a flat
// head and all tops are equal. A unit without members keeps its flag.
bool mullOpening::updateOwnFlatTop()
{
    const std::vector<opening*> parts = getParts();
    if (parts.empty()) {
        return false;
    }
    bool level = true;
    if (isStacked()) {
        level = parts.back()->hasFlatHead();
    } else {
        for (size_t i = 0; i < parts.size() && level; ++i) {
            level = parts[i]->hasFlatHead() && (i == 0 || parts[i]->getTopHeight() == parts[i - 1]->getTopHeight());
        }
    }
    if (level == hasFlatHead()) {
        return false;
    }
    // Flipping gives the wanted value only because the test above found the present one to be
    // wrong; this depends on hasFlatHead answering from the same bit.
    mLayoutFlags ^= kFlatHead;
    return true;
}

bool mullOpening::refreshFlatTop()
{
    bool changed = false;
    mullOpening* unit = this;
    // Units nest no deeper than a walk enters them.
    for (int level = 0; unit != nullptr && level < WallOpeningIterator::kMostLevels; ++level) {
        // The call stands to the left of the || on purpose: the other way round, one change would
        // keep the units further out from being updated.
        changed = unit->updateOwnFlatTop() || changed;
        unit = dynamic_cast<mullOpening*>(unit->getParentO());
    }
    return changed;
}

void mullOpening::collectMembers(std::vector<lobject*>& members)
{
    nwindow::collectMembers(members);
    // Its own members only: an inner unit names its own in turn, so that a
    // walk through members meets each opening once.
    for (opening* part : getParts()) {
        members.push_back(part);
    }
}

LayerID mullOpening::getLabelLayer() const
{
    return (getStateFlags() & kDoorLabelLayerFlag) != 0 ? LayerID(-39) : opening::getLabelLayer();
}

void mullOpening::addToBounds(TovelView* view, BoundingBox& box) const
{
    opening::addToBounds(view, box);
    // A unit inside adds its own members in turn.
    for (const opening* part : getParts()) {
        part->addToBounds(view, box);
    }
}

void mullOpening::drawObject(drawingContext& context)
{
    WallOpeningIterator walk(this, WallOpeningIterator::kMembersOnly, true);
    for (opening* each = walk.next(); each != nullptr; each = walk.next()) {
        // Drawing the unit itself from here would call this method again without end.
        if (each == this) {
            continue;
        }
        // The members' own labels give way to the unit's.
        const uint32_t flags = each->getStateFlags();
        each->setStateFlags(kLabelSuppressedFlag, true);
        each->drawObject(context);
        // All flags are cleared and the saved ones set again, since one call can only set or only
        // clear. The member ends with exactly the flags it had, whatever the drawing did to them.
        each->setStateFlags(0xFFFFFFFFu, false);
        each->setStateFlags(flags, true);
    }
    // One label for the whole unit, or each member's own.
    if (isSingleUnit()) {
        drawPlanLabel(context);
        return;
    }
    WallOpeningIterator members(this, WallOpeningIterator::kMembersOnly);
    for (opening* each = members.next(); each != nullptr; each = members.next()) {
        each->drawPlanLabel(context);
    }
}

void mullOpening::buildKindFaces(plan3D& model)
{
    // The members stand in the wall at the unit's place in its list.
    const mullOpening* outer = this;
    // Climbs to the outermost unit, because that one stands in the wall's list; an inner unit's
    // faces must carry the same index.
    while (const auto* enclosing = dynamic_cast<const mullOpening*>(outer->getParentO())) {
        outer = enclosing;
    }
    const int16_t index = outer->getIndexInWall();
    WallOpeningIterator walk(this, WallOpeningIterator::kMembersOnly);
    for (opening* each = walk.next(); each != nullptr; each = walk.next()) {
        if (each->getOpeningSymbol() != nullptr) {
            // A member drawn by a library symbol stands as its symbol.
            each->buildSymbol3D(&model, 0, nullptr);
        } else if (auto* leaf = dynamic_cast<door*>(each)) {
            leaf->build3DFaces(&model);
        } else if (auto* window = dynamic_cast<nwindow*>(each); window != nullptr && each->which() == 10) {
            window->build3DFaces(&model, index);
        }
    }
    buildMullions3D(model, index);
}

namespace {

// A unit with an arch of its own cuts the arched hole whole.
bool hasOwnArch(const opening& unit)
{
    // Both values must be set: an arch type with a height of 0 counts as no arch, and the members
    // then cut their own holes.
    return unit.getArchType() != 0 && unit.getArchHeight() != 0;
}

} // namespace

std::vector<const opening*> mullOpening::getHoleOpenings(bool oneHoleWhenFlagged) const
{
    if (hasOwnArch(*this)) {
        return {this};
    }
    std::vector<const opening*> holes;
    // The walk only reads what it passes.
    WallOpeningIterator walk(const_cast<mullOpening*>(this), WallOpeningIterator::kMembersOnly, false,
                             oneHoleWhenFlagged ? kOneHoleFlag : 0u);
    for (opening* each = walk.next(); each != nullptr; each = walk.next()) {
        holes.push_back(each);
    }
    return holes;
}

namespace {

using FramedHole = mullOpening::FramedHole;

// Turns centre and width into sides along the wall: a hole 36 wide at 100 reaches from 82 to 118.
// Heights are stored as whole steps and scaled by gFineIncrement, so that all four sides can be
// compared in the same unit.
FramedHole framedHoleOf(const opening& hole)
{
    FramedHole framed;
    framed.openings.push_back(&hole);
    const double half = hole.getWidth() / 2.0;
    framed.left = hole.getPositionAlong() - half;
    framed.right = hole.getPositionAlong() + half;
    framed.bottom = hole.getBottomHeight() * gFineIncrement;
    framed.top = hole.getTopHeight() * gFineIncrement;
    return framed;
}

// How two holes of a unit meet: not at all, side by side (the first
// before the second along the wall) or stacked (the first under the
// second).
enum class HoleMeeting { none, row, stack };

// Holes meet where nothing but a mullion stands between them: they touch,
// or one of the unit's mullion holes fills the gap between their facing
// sides, over a stretch both share.
HoleMeeting holesMeet(const FramedHole& a, const FramedHole& b, const std::vector<mullOpening::MullionHole>& mullions)
{
    constexpr double near = 1e-4;
    const auto filled = [&](double from, double to, bool row) {
        // A gap below kNarrowestMullion gets no mullion hole in a row, so it counts as touching.
        // An overlap larger than the tolerance does not count as meeting.
        if (to - from < mullOpening::kNarrowestMullion) {
            return to - from > -near;
        }
        return std::any_of(mullions.begin(), mullions.end(), [&](const mullOpening::MullionHole& hole) {
            return row ? std::fabs(hole.left - from) < near && std::fabs(hole.right - to) < near
                       : std::fabs(hole.bottom - from) < near && std::fabs(hole.top - to) < near;
        });
    };
    // The order of the arguments matters: a must come before b along the wall, or lie under it.
    // Callers try both orders of a pair to find a meeting.
    if (std::min(a.top, b.top) - std::max(a.bottom, b.bottom) > near && filled(a.right, b.left, true)) {
        return HoleMeeting::row;
    }
    if (std::min(a.right, b.right) - std::max(a.left, b.left) > near && filled(a.top, b.bottom, false)) {
        return HoleMeeting::stack;
    }
    return HoleMeeting::none;
}

} // namespace

// Gives the holes to be framed, each with the openings it covers. Matching neighbours are joined
// into one hole across their mullion; neighbours that do not match stay apart and record where
// their frames meet. The result is empty when the unit has an arch of its own or is flagged as one
// hole.
std::vector<mullOpening::FramedHole> mullOpening::getFramedHoles() const
{
    if (hasOwnArch(*this) || (getStateFlags() & kOneHoleFlag) != 0) {
        return {};
    }
    std::vector<FramedHole> alone;
    for (const opening* hole : getHoleOpenings(true)) {
        if (hole->getWidth() > 0.0 && hole->getTopHeight() > hole->getBottomHeight()) {
            alone.push_back(framedHoleOf(*hole));
        }
    }
    std::vector<MullionHole> mullions;
    buildMullionHoles(mullions, true);
    constexpr double near = 1e-4;
    const auto flat = [](const FramedHole& hole) {
        return hole.openings.front()->hasFlatHead() && hole.openings.front()->hasFlatBottom();
    };
    // Neighbours that match where they meet join (each names the first
    // of its group); the others meet at their mullion's middle.
    std::vector<size_t> group(alone.size());
    for (size_t i = 0; i < group.size(); ++i) {
        group[i] = i;
    }
    // Follows the links until an entry names itself. For three matching holes in a row, group goes
    // from 0,1,2 to 0,0,2 and then to 0,0,0, leaving one group led by 0.
    const auto groupOf = [&group](size_t i) {
        while (group[i] != i) {
            i = group[i];
        }
        return i;
    };
    // The indexes refer to alone, not to the joined holes, since the middle of a mullion is
    // measured between the two single openings that face each other.
    struct Meeting {
        size_t first;
        size_t second;
        HoleMeeting how;
    };
    std::vector<Meeting> meetings;
    for (size_t i = 0; i < alone.size(); ++i) {
        for (size_t j = 0; j < alone.size(); ++j) {
            const HoleMeeting how = i == j ? HoleMeeting::none : holesMeet(alone[i], alone[j], mullions);
            if (how == HoleMeeting::none) {
                continue;
            }
            const FramedHole& a = alone[i];
            const FramedHole& b = alone[j];
            const bool matches = flat(a) && flat(b) &&
                                 (how == HoleMeeting::row
                                      ? std::fabs(a.bottom - b.bottom) < near && std::fabs(a.top - b.top) < near
                                      : std::fabs(a.left - b.left) < near && std::fabs(a.right - b.right) < near);
            if (matches) {
                const size_t ga = groupOf(i);
                const size_t gb = groupOf(j);
                // The smaller index always leads. The loop that builds holes depends on this: it
                // must come upon the leader, and create its hole, before any other member of the
                // group.
                group[std::max(ga, gb)] = std::min(ga, gb);
            } else {
                meetings.push_back(Meeting{i, j, how});
            }
        }
    }
    std::vector<FramedHole> holes;
    std::vector<size_t> holeOf(alone.size(), 0);
    for (size_t i = 0; i < alone.size(); ++i) {
        const size_t g = groupOf(i);
        if (g == i) {
            holeOf[i] = holes.size();
            holes.push_back(alone[i]);
            continue;
        }
        FramedHole& joined = holes[holeOf[g]];
        holeOf[i] = holeOf[g];
        joined.openings.push_back(alone[i].openings.front());
        joined.left = std::min(joined.left, alone[i].left);
        joined.right = std::max(joined.right, alone[i].right);
        joined.bottom = std::min(joined.bottom, alone[i].bottom);
        joined.top = std::max(joined.top, alone[i].top);
    }
    for (const Meeting& meeting : meetings) {
        FramedHole& a = holes[holeOf[meeting.first]];
        FramedHole& b = holes[holeOf[meeting.second]];
        // Two openings that do not match each other can still land in one group through other
        // neighbours; a hole has no meeting with itself.
        if (&a == &b) {
            continue;
        }
        const FramedHole& lower = alone[meeting.first];
        const FramedHole& upper = alone[meeting.second];
        if (meeting.how == HoleMeeting::row) {
            // Halfway across the mullion: sides at 40 and 42 meet at 41.
            const double middle = (lower.right + upper.left) / 2.0;
            a.meets[FramedHole::kHighEnd] = b.meets[FramedHole::kLowEnd] = true;
            a.meetAt[FramedHole::kHighEnd] = b.meetAt[FramedHole::kLowEnd] = middle;
        } else if (flat(lower)) {
            const double middle = (lower.top + upper.bottom) / 2.0;
            a.meets[FramedHole::kHead] = b.meets[FramedHole::kBottom] = true;
            a.meetAt[FramedHole::kHead] = b.meetAt[FramedHole::kBottom] = middle;
        }
    }
    return holes;
}

void mullOpening::buildMullionHoles(std::vector<MullionHole>& holes, bool oneHoleWhenFlagged) const
{
    if (!hasOwnArch(*this)) {
        collectMullions(holes, oneHoleWhenFlagged ? kOneHoleFlag : 0u);
    }
}

// Adds up the members' holes and the mullion holes between them. Two windows 30 wide and 40 high
// with a gap of 2 give 1200 + 1200 + 80 = 2480. Each width is limited to the wall's length. Both
// lists are asked for with the same flag, so a unit cut as one hole does not have its inner
// mullions counted again.
double mullOpening::getCutArea(double wallLength) const
{
    double area = 0.0;
    for (const opening* hole : getHoleOpenings(true)) {
        const double height = (hole->getTopHeight() - hole->getBottomHeight()) * gFineIncrement;
        area += height * std::min(hole->getWidth(), wallLength);
    }
    std::vector<MullionHole> mullions;
    buildMullionHoles(mullions, true);
    for (const MullionHole& hole : mullions) {
        area += (hole.top - hole.bottom) * std::min(hole.right - hole.left, wallLength);
    }
    return area;
}

void mullOpening::collectMullions(std::vector<MullionHole>& holes, uint32_t stop) const
{
    WallOpeningIterator walk(const_cast<mullOpening*>(this), WallOpeningIterator::kWithMembers, false, stop);
    for (opening* each = walk.next(); each != nullptr; each = walk.next()) {
        auto* unit = dynamic_cast<mullOpening*>(each);
        // A unit held by the stop mask counts as one hole, so the mullions inside it are left out.
        // With a mask of 0 no unit is held back.
        if (unit != nullptr && (unit->getStateFlags() & stop) == 0) {
            unit->addOwnMullionHoles(holes);
        }
    }
}

void mullOpening::addOwnMullionHoles(std::vector<MullionHole>& holes) const
{
    // The list may already hold mullions of other units; remembering where this unit's begin keeps
    // the alignment below from touching those.
    const size_t first = holes.size();
    const auto left = [](const opening& part) { return part.getPositionAlong() - part.getWidth() / 2.0; };
    const auto right = [](const opening& part) { return part.getPositionAlong() + part.getWidth() / 2.0; };
    const auto bottom = [](const opening& part) { return part.getBottomHeight() * gFineIncrement; };
    const auto top = [](const opening& part) { return part.getTopHeight() * gFineIncrement; };
    for (int32_t i = 0; i + 1 < mNopens; ++i) {
        const opening* lower = mOpenA[static_cast<size_t>(i)];
        const opening* upper = mOpenA[static_cast<size_t>(i) + 1];
        if (lower == nullptr || upper == nullptr) {
            continue;
        }
        MullionHole hole;
        if (isStacked()) {
            // Between stacked members the hole spans only the width both share, from the head of
            // the lower to the bottom of the upper. In a row it spans the height both share.
            hole.left = std::max(left(*lower), left(*upper));
            hole.right = std::min(right(*lower), right(*upper));
            hole.bottom = top(*lower);
            hole.top = bottom(*upper);
        } else {
            hole.left = right(*lower);
            hole.right = left(*upper);
            hole.bottom = std::max(bottom(*lower), bottom(*upper));
            hole.top = std::min(top(*lower), top(*upper));
            if (hole.right - hole.left < kNarrowestMullion) {
                continue;
            }
        }
        // Members that touch, overlap or share no stretch leave nothing between them and add no
        // hole.
        if (hole.right > hole.left && hole.top > hole.bottom) {
            holes.push_back(hole);
        }
    }
    if (isStacked()) {
        return;
    }
    const double alignment = kMullionAlignmentInches * gRoundUnitsPerInch;
    for (size_t k = first + 1; k < holes.size(); ++k) {
        MullionHole& before = holes[k - 1];
        MullionHole& after = holes[k];
        // Evens out small differences between one mullion and the next in a row. The lower top and
        // the higher bottom win, so a hole only shrinks: tops of 80 and 79.9, if within the
        // alignment, both become 79.9.
        if (std::fabs(before.top - after.top) < alignment) {
            before.top = after.top = std::min(before.top, after.top);
        }
        if (std::fabs(before.bottom - after.bottom) < alignment) {
            before.bottom = after.bottom = std::max(before.bottom, after.bottom);
        }
    }
}

void mullOpening::buildMullions3D(plan3D& model, int16_t wallIndex)
{
    Wall* wall = getWall();
    if (wall == nullptr) {
        return;
    }
    std::vector<MullionHole> mullions;
    // Goes straight to collectMullions with no stop mask, so mullions are built even inside units
    // that cut a single hole or have an arch of their own.
    collectMullions(mullions, 0u);
    if (mullions.empty()) {
        return;
    }
    // The heights of the boxes stand where the members' bodies do: on the
    // floor the unit's room limits give.
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(floor, ceiling, bottom, top);
    // The difference between the bottom the room gives and the stored one. With a stored bottom of
    // 30 and a room bottom of 36, each box is raised by 6.
    const double lift = bottom - getBottomHeight() * gFineIncrement;
    // Across the wall from face 0 to face 1, each face's mullion offset in
    // from its surface.
    const int part = wall->getCurrentPart();
    const double thickness = std::fabs(wall->getSurfaceOffset(1, part) - wall->getSurfaceOffset(0, part));
    const double front = getMullionSize(0) * gFineIncrement;
    // Measured from face 0, so the offset of face 1 is taken off the thickness. A positive size
    // sets the mullion back into the wall; a negative one makes it stand out.
    const double back = thickness - getMullionSize(1) * gFineIncrement;
    const opening3d::LocalFrame frame = opening3d::openingSideFrame(*this, 0);
    const opening3d::FaceTags tags{wall->getPlanIndex(), wallIndex, this};
    const double middle = getPositionAlong();
    for (const MullionHole& hole : mullions) {
        // The holes are measured along the wall, while the box is given relative to the unit's
        // centre, hence the subtraction of middle.
        opening3d::addBox(model, frame, hole.left - middle, hole.right - middle, front, back, hole.bottom + lift,
                          hole.top + lift, opening3d::kCodeFrame, opening3d::kCodeFrame, tags);
    }
}

// Adds to the two totals without clearing them, so the caller must start them at 0. An inner unit
// adds only its members' areas, never an area of its own. An empty slot below mNopens throws here,
// where getParts would pass over it.
void mullOpening::sumOpeningAreas(double& doors, double& windows) const
{
    for (int32_t i = 0; i < mNopens; ++i) {
        const opening* part = mOpenA[static_cast<size_t>(i)];
        if (part == nullptr) {
            VIX_THROW(kVixNullPointer, "pCurOpen");
        }
        switch (part->which()) {
        case 9:
            doors += part->getFaceArea();
            break;
        case 10:
            windows += part->getFaceArea();
            break;
        case 55:
            if (const auto* inner = dynamic_cast<const mullOpening*>(part)) {
                inner->sumOpeningAreas(doors, windows);
            }
            break;
        default:
            break;
        }
    }
}

void mullOpening::convertAfterRead(pictIO& file)
{
    constexpr int16_t kMemberUnitRecord = 55;
    constexpr int16_t kMemberDoorRecord = 9;
    constexpr int16_t kMemberWindowRecord = 10;
    constexpr long long kMemberNotMarked = 314007902;
    constexpr int32_t kLastVersionOfUnitDoorMaterial = 442;
    // The unit's own symbol records come before its members'.
    nwindow::convertAfterRead(file);
    const int16_t count = mLegacyMemberCount;
    // The count is cleared once taken, so a second call reads no further members.
    mLegacyMemberCount = 0;
    for (int16_t i = 0; i < count && file.getVersion() < kVersionMullTaggedMembers; ++i) {
        bool met = false;
        std::unique_ptr<opening> member = legacy_openings::readFollowingOpening(
            file, {kMemberUnitRecord, kMemberDoorRecord, kMemberWindowRecord}, getWall(), file.getDocument(), met);
        // No member record followed, so the rest of the count cannot be met either; the unit keeps
        // the members it has.
        if (!met) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
            break;
        }
        if (!member) {
            // A damaged member was told by its reader; the others still join.
            continue;
        }
        // A missing mark is only reported; the member still joins the unit.
        if ((member->getStateFlags() & kMulledMemberFlag) == 0) {
            reportInternalError(__FILE_NAME__, __LINE__, kMemberNotMarked);
        }
        // Doors of the oldest units took the unit's door material.
        if (auto* hinged = dynamic_cast<door*>(member.get());
            hinged != nullptr && file.getVersion() <= kLastVersionOfUnitDoorMaterial) {
            hinged->setDoorMaterial(mDoorMaterial);
        }
        addPart(std::move(member));
    }
}
