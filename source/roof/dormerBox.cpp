// The dormer object: its defaults, copies, stored form and references.
#include "roof/dormerBox.h"

#include <algorithm>
#include <limits>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "edit/EditObjectCopy.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "openings/opening.h"
#include "roof/Roof.h"
#include "roof/dormTempDraw.h"
#include "wall/Wall.h"
#include "wall/wallCorner.h"

namespace {

// The framing depths of a new dormer: 5 1/2 inches in fine units.
int32_t defaultFramingDepth()
{
    // Multiplied before it is halved, since 11 / 2 in whole numbers would drop the half inch.
    return 11 * int32_t(gStepsPerInch) / 2;
}

// Cuts a wall out of the rooms on both its sides.
void cutRoomLinks(Wall& wall)
{
    // The rooms are invalidated first, while the wall is still linked to them.
    wall.invalidateRooms();
    for (int16_t side = 0; side < 2; ++side) {
        // Asks for the first link again after every removal instead of stepping along a list that
        // is being changed; it ends when the side has none left.
        while (RoomWallSide* link = wall.getRoomSides(side)) {
            wall.unlinkRoomWallSide(*link);
        }
    }
}

} // namespace

// The wall height and the roof distances are in drawing units, while the depths, the window trim
// and the return length are whole fine steps. Records of older versions rely on these values for
// the fields they do not hold.
dormerBox::dormerBox()
    : mWallHeight(5.0 * gUnitsPerFoot), mOverhang(6.0 * gRoundUnitsPerInch), mBreakDistance(6.0 * gRoundUnitsPerInch),
      mStructureDepth(defaultFramingDepth()), mRafterDepth(defaultFramingDepth()), mJoistDepth(defaultFramingDepth()),
      mWindowTrim(2 * int32_t(gStepsPerInch)), mReturnLength(12 * int32_t(gStepsPerInch))
{
    clearMaterials();
}

void dormerBox::clearMaterials()
{
    for (auto& plane : mPlaneMaterials) {
        plane.fill(kNoMaterial);
    }
    for (auto& wall : mWallMaterials) {
        wall.fill(kNoMaterial);
    }
}

// Takes all defaults from the constructor above and then sets a width of four feet.
dormerBox::dormerBox(const pvector&, double) : dormerBox()
{
    mLastPlacement = Placement();
    setWidth(4.0 * gUnitsPerFoot);
}

// Copies the settings but not the references: the source wall, the walls and the planes stay with
// the original, and the linked lists start empty. The copy's destructor therefore cannot detach
// parts of the dormer it came from.
dormerBox::dormerBox(const dormerBox& other)
    : BoxInterface(other), mWallHeight(other.mWallHeight), mWallType(other.mWallType), mRoofType(other.mRoofType),
      mOverhang(other.mOverhang), mPitch(other.mPitch), mShedPitch(other.mShedPitch), mUpperPitch(other.mUpperPitch),
      mBreakDistance(other.mBreakDistance), mRoofFlags(other.mRoofFlags), mRoofFlags2(other.mRoofFlags2 & kRoofFlags2Mask),
      mStructureDepth(other.mStructureDepth), mRafterDepth(other.mRafterDepth), mJoistDepth(other.mJoistDepth),
      mWindowTrim(other.mWindowTrim), mReturnUse(other.mReturnUse), mReturnLength(other.mReturnLength),
      mReturnEaveExtension(other.mReturnEaveExtension), mReturnType(other.mReturnType),
      mReturnSoffitOption(other.mReturnSoffitOption), mWindowRange(other.mWindowRange), mRoomBehind(other.mRoomBehind),
      mRoomCeiling(other.mRoomCeiling), mLastPlacement(other.mLastPlacement)
{
    // The copy starts with no material on any plane or wall instead of taking the other's.
    clearMaterials();
    for (const std::unique_ptr<opening>& element : other.mHostOpenings) {
        if (element == nullptr) {
            // An empty entry is kept, so the openings after it hold their positions in the list.
            mHostOpenings.push_back(nullptr);
            continue;
        }
        // The clone stays owned while its type is checked. It is released only after the cast
        // succeeds, so a clone of another type is deleted and not leaked.
        std::unique_ptr<lobject> copy(element->clone());
        if (auto* typed = dynamic_cast<opening*>(copy.get())) {
            copy.release();
            mHostOpenings.emplace_back(typed);
        }
    }
    for (size_t i = 0; i < mKeptCornerBoards.size(); ++i) {
        if (other.mKeptCornerBoards[i] != nullptr) {
            mKeptCornerBoards[i].reset(other.mKeptCornerBoards[i]->clone());
        }
    }
    // Needs the other dormer's plane references, as this copy has none of its own.
    keepPlaneLoops(other);
    mCachedBounds.reset();
}

dormerBox::~dormerBox()
{
    // Whatever destroys the dormer (its deletion, a closed document, an undo
    // snapshot dropped, a read that stopped), its parts stop pointing to it.
    for (Wall* wall : mLinkedWalls) {
        // A part may have been given to another dormer since it was linked; its pointer is cleared
        // only while it still names this one. The lists hold plain pointers that are followed
        // here, so a wall or plane must not be destroyed while it is still listed.
        if (wall->getDormer() == this) {
            wall->setDormer(nullptr);
        }
    }
    for (Roof* plane : mLinkedPlanes) {
        if (plane->getParentDormer() == this) {
            plane->setParentDormer(nullptr);
        }
    }
}

void dormerBox::keepPlaneLoops(const dormerBox& source)
{
    // The copy takes clones: copying a dormer never changes the dormer it
    // was copied from, whose planes keep their loops.
    bool hasPlanes = false;
    // Starts at 1 because plane 0 is the footprint. Both plane arrays are read for each slot,
    // which fixes the order of the copied loops.
    for (size_t slot = 1; slot < kPlaneCount; ++slot) {
        for (const SmartIDPtr<Roof>* reference : {&source.mDormPlane[slot], &source.mDormPlaneE[slot]}) {
            const std::shared_ptr<Roof> plane = reference->getObject();
            if (plane == nullptr) {
                continue;
            }
            // Set for any plane found, even one without further loops: what counts below is
            // whether the source has planes at all.
            hasPlanes = true;
            for (polyLineS* loop = plane->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
                std::unique_ptr<lobject> copy(loop->clone());
                if (auto* line = dynamic_cast<polyLineS*>(copy.get())) {
                    copy.release();
                    mOwnedLines.emplace_back(line);
                }
            }
        }
    }
    // Planes that exist are the source of the loops, and the lines kept in mOwnedLines are then
    // not added to them. A source without planes, such as a copy of a dormer, hands on the lines
    // it keeps, so a copy of a copy still has them.
    if (hasPlanes) {
        return;
    }
    for (const std::unique_ptr<polyLineS>& line : source.mOwnedLines) {
        std::unique_ptr<lobject> copy(line != nullptr ? line->clone() : nullptr);
        if (auto* typed = dynamic_cast<polyLineS*>(copy.get())) {
            copy.release();
            mOwnedLines.emplace_back(typed);
        }
    }
}

dormerBox::Placement dormerBox::currentPlacement() const
{
    // The start, the direction and the length of the axis; the width is not part of a placement.
    const pvector& axis = getAxis();
    return {axis.getStart().x, axis.getStart().y, axis.getVector().dx, axis.getVector().dy, axis.getLength()};
}

// --- References --------------------------------------------------------------

Wall* dormerBox::getSourceWall() const
{
    // The plain pointer does not keep the wall alive, so a caller should not store it. The same
    // holds for getWall and getPlane.
    return mSourceWall.getObject().get();
}

void dormerBox::setSourceWall(Wall* wall)
{
    mSourceWall = SmartIDPtr<Wall>(wall);
}

Wall* dormerBox::getWall(size_t slot) const
{
    // A slot out of range answers null just like an empty one, so callers need a single test.
    return slot < kWallCount ? mDormWall[slot].getObject().get() : nullptr;
}

void dormerBox::setWall(size_t slot, Wall* wall)
{
    if (slot < kWallCount) {
        mDormWall[slot] = SmartIDPtr<Wall>(wall);
    }
}

const SmartIDPtr<Roof>& dormerBox::getPlaneReference(size_t slot) const
{
    // One numbering covers both arrays: slots below kPlaneCount are mDormPlane, the next
    // kPlaneCount are mDormPlaneE. The slot must be below twice kPlaneCount; getPlane checks that
    // before it calls.
    return slot < kPlaneCount ? mDormPlane[slot] : mDormPlaneE[slot - kPlaneCount];
}

Roof* dormerBox::getPlane(size_t slot) const
{
    return slot < 2 * kPlaneCount ? getPlaneReference(slot).getObject().get() : nullptr;
}

void dormerBox::setPlane(size_t slot, Roof* plane)
{
    // Sets the reference alone. The plane's pointer back to the dormer comes from linkPlane, which
    // resolveReferences calls beside this.
    if (slot < kPlaneCount) {
        mDormPlane[slot] = SmartIDPtr<Roof>(plane);
    } else if (slot < 2 * kPlaneCount) {
        mDormPlaneE[slot - kPlaneCount] = SmartIDPtr<Roof>(plane);
    }
}

void dormerBox::addHostOpening(std::unique_ptr<opening> element)
{
    // Ownership passes to the dormer. A null entry is allowed, and the copy constructor and
    // writeOwnFields both handle it.
    mHostOpenings.push_back(std::move(element));
}

void dormerBox::addOwnedLine(std::unique_ptr<polyLineS> line)
{
    mOwnedLines.push_back(std::move(line));
}

lobject* dormerBox::getKeptCornerBoard(size_t i) const
{
    return i < mKeptCornerBoards.size() ? mKeptCornerBoards[i].get() : nullptr;
}

void dormerBox::setKeptCornerBoard(size_t i, std::unique_ptr<lobject> board)
{
    if (i < mKeptCornerBoards.size()) {
        // The board that was in the slot is deleted; for a slot out of range it is the given board
        // that is deleted, on return.
        mKeptCornerBoards[i] = std::move(board);
    }
}

std::vector<SmartID*> dormerBox::references()
{
    // The order is part of the stored form: source wall, walls, mDormPlane, mDormPlaneE.
    // writeOwnFields and readOwnFields both walk this list, so reordering it would tie the
    // identities in existing files to the wrong parts.
    std::vector<SmartID*> all{&mSourceWall};
    for (SmartIDPtr<Wall>& wall : mDormWall) {
        all.push_back(&wall);
    }
    for (auto* planes : {&mDormPlane, &mDormPlaneE}) {
        for (SmartIDPtr<Roof>& plane : *planes) {
            all.push_back(&plane);
        }
    }
    return all;
}

void dormerBox::releaseIdentity()
{
    BoxInterface::releaseIdentity();
    // Goes through references(), so a reference added there is covered here, in setDocument and in
    // the stored form alike.
    for (SmartID* reference : references()) {
        reference->releaseIdentity();
    }
}

void dormerBox::setDocument(managedDocument& document)
{
    BoxInterface::setDocument(document);
    for (SmartID* reference : references()) {
        reference->setDocument(document);
    }
}

void dormerBox::resolveReferences(Document& document, plan& floorPlan, int32_t version)
{
    // Older records name their parts by index, which can be looked up only now that the floors and
    // their objects exist. Newer ones hold identities, so the references answer by themselves and
    // only the links back from the parts are made.
    if (version < kVersionDormerReferences) {
        // A plan keeps its walls in a list of their own, and its roof planes
        // among the objects of its picture.
        auto objectAt = [](const auto& list, int32_t index) {
            // An index outside the list answers null, so a damaged or outdated one leaves the slot
            // empty instead of reading past the end.
            return index >= 0 && index < list.size() ? list.getAt(index) : nullptr;
        };
        for (size_t i = 0; i < kWallCount; ++i) {
            // A negative index stands for a part the dormer does not have.
            if (mLegacyWallIndex[i] < 0) {
                continue;
            }
            Wall* wall = objectAt(floorPlan.getWalls(), mLegacyWallIndex[i]);
            mDormWall[i] = SmartIDPtr<Wall>(wall);
            if (wall == nullptr) {
                continue;
            }
            linkWall(wall);
            // Old files kept the side and back walls in the rooms unless the
            // dormer asked for it; they stand on the roof, not in a room.
            if (i != kFrontWall && (mRoofFlags & kRoofFlagsKeepWallRooms) == 0 && !wall->hasNoRoomDefinition()) {
                cutRoomLinks(*wall);
                // Marking the wall also makes the test above pass it over if it is met again.
                wall->setNoRoomDefinition(true);
            }
        }
        for (size_t i = 0; i < 2 * kPlaneCount; ++i) {
            if (mLegacyPlaneIndex[i] < 0) {
                continue;
            }
            // Each plane carries its own floor index, so it need not lie on the floor passed in;
            // the walls are looked up on that floor alone.
            plan* planeFloor = document.getFloorPlan(mLegacyPlaneFloor[i]);
            if (planeFloor == nullptr) {
                continue;
            }
            // A picture's list holds other objects too, so an index that leads to something else
            // gives null and the slot stays empty.
            auto* plane = dynamic_cast<Roof*>(objectAt(planeFloor->getPicture().getObjectList(), mLegacyPlaneIndex[i]));
            if (plane == nullptr) {
                continue;
            }
            linkPlane(plane);
            setPlane(i, plane);
        }
        return;
    }
    for (size_t i = 0; i < kWallCount; ++i) {
        if (Wall* wall = getWall(i)) {
            linkWall(wall);
        }
    }
    for (size_t i = 0; i < 2 * kPlaneCount; ++i) {
        if (Roof* plane = getPlane(i)) {
            linkPlane(plane);
        }
    }
}

// --- Persistence ----------------------------------------------------------------

baseIOStream& dormerBox::write(baseIOStream& stream)
{
    // The base part comes first, and read takes the two parts back in the same order.
    BoxInterface::write(stream);
    writeOwnFields(stream);
    return stream;
}

baseIOStream& dormerBox::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote dormers as empty records: such a
    // record reads as a new dormer.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        // Nothing is read, not even the base part, so the object stays as its constructor left it.
        return stream;
    }
    BoxInterface::read(stream);
    readOwnFields(stream);
    return stream;
}

void dormerBox::writeOwnFields(baseIOStream& stream)
{
    // The sequence and the widths are the file format and have to match readOwnFields line by
    // line. The newest layout is written without any version test; a new field needs a version
    // check on the reading side.
    stream.writeDouble(mWallHeight);
    stream.writeInt32(mWallType);
    stream.writeInt32(mRoofType);
    for (double value : {mOverhang, mPitch, mShedPitch, mUpperPitch, mBreakDistance}) {
        stream.writeDouble(value);
    }
    stream.writeUInt8(mRoofFlags);
    // Bits outside the mask are dropped here, on reading and on copying, so none of them can
    // travel between dormers or files.
    stream.writeUInt8(mRoofFlags2 & kRoofFlags2Mask);
    for (int32_t value : {mStructureDepth, mRafterDepth, mJoistDepth, mWindowTrim}) {
        stream.writeInt32(value);
    }
    stream.writeUInt8(mReturnUse);
    for (int32_t value : {mReturnLength, mReturnEaveExtension, mReturnType}) {
        stream.writeInt32(value);
    }
    stream.writeUInt8(mReturnSoffitOption);
    stream.writeDouble(mHostSpan);
    stream.writeInt32(mWindowRange[0]);
    stream.writeInt32(mWindowRange[1]);
    for (SmartID* reference : references()) {
        reference->writeIdentity(stream);
    }
    stream.writeInt32(static_cast<int32_t>(mHostOpenings.size()));
    for (const std::unique_ptr<opening>& element : mHostOpenings) {
        // The presence byte comes before each opening, so an empty entry takes one byte and keeps
        // its place.
        stream.writeUInt8(element != nullptr ? 1 : 0);
        if (element != nullptr) {
            element->writeObject(stream);
        }
    }
}

void dormerBox::readOwnFields(baseIOStream& stream)
{
    // Every field added later is read only from its version on. For an older file the member keeps
    // its earlier value, which on a new object is the default; reading it anyway would shift all
    // the fields after it.
    const int32_t version = stream.getVersion();
    mWallHeight = stream.readDouble();
    mWallType = stream.readInt32();
    if (version >= kVersionDormerRoofType) {
        mRoofType = stream.readInt32();
    }
    mOverhang = stream.readDouble();
    mPitch = stream.readDouble();
    if (version >= kVersionDormerShedPitch) {
        mShedPitch = stream.readDouble();
    }
    mUpperPitch = stream.readDouble();
    mBreakDistance = stream.readDouble();
    mRoofFlags = stream.readUInt8();
    if (version >= kVersionDormerFlags2) {
        mRoofFlags2 = stream.readUInt8() & kRoofFlags2Mask;
    }
    mStructureDepth = stream.readInt32();
    if (version >= kVersionDormerFramingDepths) {
        // A record from before this version holds only the structure depth; the rafters and joists
        // of a new object then keep 5 1/2 inches.
        mRafterDepth = stream.readInt32();
        mJoistDepth = stream.readInt32();
    }
    mWindowTrim = stream.readInt32();
    if (version >= kVersionDormerReturns) {
        mReturnUse = stream.readUInt8();
        mReturnLength = stream.readInt32();
        mReturnEaveExtension = stream.readInt32();
        mReturnType = stream.readInt32();
        mReturnSoffitOption = stream.readUInt8();
    }
    mHostSpan = stream.readDouble();
    mWindowRange[0] = stream.readInt32();
    mWindowRange[1] = stream.readInt32();
    if (version >= kVersionDormerReferences) {
        for (SmartID* reference : references()) {
            reference->readIdentity(stream);
        }
    } else {
        // All walls, then all planes, then all floors, the last as 16-bit numbers. These are only
        // kept here; resolveReferences turns them into references.
        for (int32_t& index : mLegacyWallIndex) {
            index = stream.readInt32();
        }
        for (int32_t& index : mLegacyPlaneIndex) {
            index = stream.readInt32();
        }
        for (int16_t& floor : mLegacyPlaneFloor) {
            floor = stream.readInt16();
        }
    }
    if (version >= kVersionDormerHostOpenings) {
        // Emptied first, so reading into a dormer that already has openings does not add to them.
        mHostOpenings.clear();
        const int32_t count = stream.readInt32();
        // Every element takes at least its presence byte.
        stream.checkCount(count, 1);
        for (int32_t i = 0; i < count; ++i) {
            if (stream.readUInt8() == 0) {
                mHostOpenings.push_back(nullptr);
                continue;
            }
            mHostOpenings.emplace_back(readTypedObject<opening>(stream));
        }
    }
    setFlag5(false);
    // The placement is recorded only when the footprint can be reached already, which needs its
    // identity to resolve during reading. Otherwise mLastPlacement keeps the value it had.
    if (mDormPlane[0].getObject() != nullptr) {
        mLastPlacement = currentPlacement();
    }
}

void dormerBox::move(const Location3& offset)
{
    BoxInterface::move(offset);
    // Covers the planes of both arrays. Empty slots answer null and are skipped.
    for (size_t slot = 0; slot < 2 * kPlaneCount; ++slot) {
        if (Roof* plane = getPlane(slot)) {
            plane->move(offset);
        }
    }
    for (const std::unique_ptr<polyLineS>& line : mOwnedLines) {
        if (line != nullptr) {
            line->move(offset);
        }
    }
}

void dormerBox::addToBounds(TovelView* view, BoundingBox& box) const
{
    BoxInterface::addToBounds(view, box);
    // Turned inside out, so that the first plane sets the lowest point by itself and the flat box
    // adds no height of its own.
    box.minZ = std::numeric_limits<double>::max();
    box.maxZ = -std::numeric_limits<double>::max();
    bool anyPlane = false;
    for (size_t slot = 0; slot < 2 * kPlaneCount; ++slot) {
        if (const Roof* plane = getPlane(slot)) {
            BoundingBox own(box.kind);
            plane->addToBounds(view, own);
            box.extendBox(own);
            anyPlane = true;
        }
    }
    // Without a plane the huge starting value would still be there, so the bottom falls back to 0.
    if (!anyPlane) {
        box.minZ = 0.0;
    }
    // Set after the planes, so their tops do not count: from here the walls alone raise the top,
    // starting at 0. The planes still widen the box and set its bottom.
    box.maxZ = 0.0;
    for (size_t slot = 0; slot < kWallCount; ++slot) {
        if (const Wall* wall = getWall(slot)) {
            BoundingBox own(box.kind);
            wall->addToBounds(view, own);
            box.extendBox(own);
        }
    }
}

void dormerBox::invalidate()
{
    mLastPlacement = currentPlacement();
}

int32_t dormerBox::update(int32_t flags)
{
    const int32_t result = BoxInterface::update(flags);
    // The rebuilding update builds the parts again (a deletion runs only the
    // plain update, so a dormer being deleted never rebuilds).
    if (Roof* footprint = getDormPlane(0)) {
        // The host roof is updated before the parts are built, so the dormer is laid out on the
        // host as it now stands.
        if (auto* host = footprint->getContainerAs<Roof>()) {
            host->update();
        }
        mLastPlacement = currentPlacement();
    }
    // A dormer that lies on no floor plan is not built; its fill and the document are still
    // brought up to date below.
    if (plan* onFloor = getFloorPlan()) {
        buildDormer(*onFloor, getAxis().getStart());
    }
    // A dormer without parts shows as a filled box.
    setFillStyleNumber(hasDormerParts() ? 0 : 1);
    // The dormer's own floor first, else the owner of its picture, as the preview finds its
    // document. Without a document there are no rooms or fascia to invalidate.
    basePlan* floor = getBasePlanPtr();
    if (floor == nullptr && getPicture() != nullptr) {
        floor = getPicture()->getOwner();
    }
    Document* document = floor != nullptr ? floor->getDocument() : nullptr;
    if (document != nullptr) {
        document->invalidateRooms();
        document->invalidateFascia();
    }
    return result;
}

bool dormerBox::isDepthEdge(int32_t edge)
{
    // A negative number counts back from the fourth edge: -1 is edge 3 and -3 is edge 1, so both
    // are depth edges, while -2 is edge 2 and is not.
    const int32_t e = edge < 0 ? edge + 4 : edge;
    return e == 1 || e == 3;
}

EditObjectCopy dormerBox::makeEditCopy() const
{
    // The drag works on a light copy made from this dormer, so the walls and planes stay as they
    // are until the edit ends.
    return EditObjectCopy(std::make_shared<dormTempDraw>(*this));
}

void dormerBox::moveIn(drawingContext&, const Location3& offset)
{
    // Moved first and updated after: update builds from the start of the axis, so the other order
    // would build the parts at the old place.
    move(offset);
    update(0);
}

int32_t dormerBox::offsetEdge(int32_t edge, double offset, edit* context)
{
    // The builder lays the dormer's depth out from its wall height and the
    // host roof's slope, and its front from where the box starts: an edit
    // that drags the front or the back would only shift the dormer up or
    // down the roof, or be undone by the rebuild, so it changes nothing.
    // The preview refuses those sides the same way.
    if (context != nullptr && isDepthEdge(edge)) {
        // The answer 0 means nothing changed. Only an edit is refused: a call without a context
        // may still offset the front or the back.
        return 0;
    }
    const int32_t result = BoxInterface::offsetEdge(edge, offset, context);
    // Rebuilt only for an edit that changed something; a caller without a context has to call
    // update itself when the parts should follow.
    if (context != nullptr && result != 0) {
        update(0);
    }
    return result;
}
