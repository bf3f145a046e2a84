/*
 * Records what the edit tools do to the outline of an edit area, so that the objects inside can
 * take it later in one step. The overrides of move, transform and setBox only store a value and
 * raise a flag; applyPendingTo replays whatever is flagged on any object handed to it. A duplicate
 * of the whole document travels with the area, made by setCopiedDocument and owned here alone. The
 * stream methods carry the settings, the floor number and, outside compact streams, that
 * duplicate, in an order that write and read must share.
 */
#include "edit/EditAreaPolyline.h"

#include "cad/picture.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "edit/EditObjectCopy.h"
#include "model/managedObject.h"

namespace {

// The document of the plan whose drawing holds the area; for an area that
// a plan lists outside its drawing, the document that numbers it.
Document* documentOfArea(const EditAreaPolyline& area)
{
    const basePlan* holder = area.getPicture() != nullptr ? area.getPicture()->getOwner() : area.getBasePlanPtr();
    if (holder != nullptr) {
        return holder->getDocument();
    }
    // The manager comes back as a reference, so hasManager has to be asked first; a manager that
    // is no Document gives null.
    const auto& managed = static_cast<const ManagedObject&>(area);
    return managed.hasManager() ? dynamic_cast<Document*>(&managed.getManager()) : nullptr;
}

} // namespace

EditAreaPolyline::EditAreaPolyline() = default;

EditAreaPolyline::EditAreaPolyline(const EditAreaPolyline& other)
    : polyLineS2(other),
      mVisibleLayersOnly(other.mVisibleLayersOnly),
      mIsCopy(other.mIsCopy),
      mDeleteContents(other.mDeleteContents),
      mBoxPending(other.mBoxPending),
      mMovePending(other.mMovePending),
      mTransformPending(other.mTransformPending),
      mAllFloors(other.mAllFloors),
      mWriteEnabled(other.mWriteEnabled),
      mSourceFloor(other.mSourceFloor)
{
    // The floor number is already copied at this point, which matters because setCopiedDocument
    // ends in getSourceFloor, and that asserts on a negative floor when no picture holds the new
    // area.
    if (other.mSavedDocument != nullptr) {
        setCopiedDocument(*other.mSavedDocument);
    }
}

EditAreaPolyline::~EditAreaPolyline() = default;

lobject* EditAreaPolyline::clone() const
{
    auto* copy = new EditAreaPolyline(*this);
    copy->mIsCopy = true;
    return copy;
}

EditObjectCopy EditAreaPolyline::makeEditCopy() const
{
    // Building a plain polyLineS2 drops the recording overrides, so moving the feedback really
    // moves its points.
    return EditObjectCopy(std::make_shared<polyLineS2>(static_cast<const polyLineS2&>(*this)));
}

// --- Recorded operations -----------------------------------------------------------------------

void EditAreaPolyline::move(const Location3& offset)
{
    // Offsets do not add up: a move by (10, 0) followed by one by (0, 5) leaves (0, 5) recorded.
    mPendingMove = offset;
    mMovePending = true;
}

void EditAreaPolyline::moveBy(const Vector2& offset)
{
    // The vector is a unit direction and a length.
    move(Location3(offset.dx * offset.length, offset.dy * offset.length, 0.0));
}

void EditAreaPolyline::transform(const ::transform& matrix)
{
    mPendingTransform = matrix;
    mTransformPending = true;
}

void EditAreaPolyline::setBox(const pvector& box)
{
    mPendingBox = box;
    mBoxPending = true;
}

bool EditAreaPolyline::applyPendingTo(lobject& object) const
{
    // The order matters: a quarter turn about the origin takes (1, 0) to (0, 1) and a move by (10,
    // 0) then gives (10, 1), while moving first would give (0, 11). The flags stay raised, so the
    // same operations can go to many objects; runTransfer lowers them at the end.
    if (mBoxPending) {
        object.setBox(mPendingBox);
    }
    if (mTransformPending) {
        object.transform(mPendingTransform);
    }
    if (mMovePending) {
        object.move(mPendingMove);
    }
    return mBoxPending || mTransformPending || mMovePending;
}

bool EditAreaPolyline::applyPendingTo(lobject& object, bool record)
{
    const bool applied = applyPendingTo(object);
    if (applied && record) {
        // An object without a manager still takes the operations but is not recorded. An object
        // reached twice in one plan is held once, since the set is keyed by plan and number.
        if (const auto* managed = dynamic_cast<const ManagedObject*>(&object); managed != nullptr && managed->hasManager()) {
            mChangedObjects.emplace(mDestinationPlan, managed->getID().value());
        }
    }
    return applied;
}

// --- The saved document ------------------------------------------------------------------------

void EditAreaPolyline::setCopiedDocument(Document& document)
{
    // The copy being made must not hold this area again.
    const bool wasWriteEnabled = mWriteEnabled;
    // With the flag down, isWrittenAsRecord answers false for this area while the duplicate is
    // made.
    mWriteEnabled = false;
    std::unique_ptr<Document> copied = document.duplicate(true);
    mWriteEnabled = wasWriteEnabled;
    // The check comes before the assignment, so a failed duplicate leaves the earlier saved
    // document in place.
    if (copied == nullptr) {
        VIX_THROW(kVixNullPointer, "copiedDocument");
    }
    mSavedDocument = std::move(copied);
    // Called for its side effect of refreshing mSourceFloor from the picture's plan.
    getSourceFloor();
}

int16_t EditAreaPolyline::getSourceFloor()
{
    if (picture* holder = getPicture()) {
        basePlan* floorPlan = holder->getOwner();
        if (floorPlan == nullptr) {
            VIX_THROW(kVixNullPointer, "pict->getPlan()");
        }
        mSourceFloor = floorPlan->getFloorNumber();
    }
    // A negative floor is reported but still returned, so callers can receive -1.
    if (mSourceFloor < 0) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getSourceFloor() >= 0");
    }
    return mSourceFloor;
}

// --- Streams -----------------------------------------------------------------------------------

bool EditAreaPolyline::isWrittenAsRecord() const
{
    const Document* document = documentOfArea(*this);
    if (document == nullptr || document->isWritingUndo() ||
        (document->getDocFlags() & Document::kClipboardDocumentFlag) == 0) {
        return false;
    }
    return mWriteEnabled;
}

baseIOStream& EditAreaPolyline::write(baseIOStream& stream)
{
    polyLineS2::write(stream);
    for (const bool flag : {mVisibleLayersOnly, mIsCopy, mDeleteContents, mBoxPending, mMovePending,
                            mTransformPending, mAllFloors}) {
        stream.writeBool(flag);
    }
    stream.writeInt16(mSourceFloor);
    if (stream.isCompactObjects()) {
        return stream;
    }
    // read expects a document after the floor number in a full stream, so an area that has none
    // yet makes one here before going on.
    if (mSavedDocument == nullptr) {
        Document* own = documentOfArea(*this);
        if (own == nullptr) {
            VIX_THROW(kVixNullPointer, "getDocPtr()");
        }
        setCopiedDocument(*own);
    }
    if (mSavedDocument == nullptr) {
        VIX_THROW(kVixNullPointer, "mSavedDocument.get()");
    }
    mSavedDocument->writeToStream(stream);
    return stream;
}

baseIOStream& EditAreaPolyline::read(baseIOStream& stream)
{
    polyLineS2::read(stream);
    for (bool* flag : {&mVisibleLayersOnly, &mIsCopy, &mDeleteContents, &mBoxPending, &mMovePending,
                       &mTransformPending, &mAllFloors}) {
        *flag = stream.readBool();
    }
    mSourceFloor = stream.readInt16();
    if (stream.isCompactObjects()) {
        // A compact stream ends here for the area, and any saved document it already holds is
        // kept.
        return stream;
    }
    auto saved = std::make_unique<Document>();
    bool cancelled = false;
    // Reading goes into a local document first: on failure or cancellation the exception leaves
    // mSavedDocument as it was, though the flags and floor have already been replaced.
    if (!saved->readFromStream(stream, cancelled) || cancelled) {
        throw baseIOStream::exception(baseIOStream::kBadData, "The edit area's document cannot be read.");
    }
    mSavedDocument = std::move(saved);
    return stream;
}
