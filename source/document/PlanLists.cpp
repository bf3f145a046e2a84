// How objects enter and leave the lists of a floor, and how they are numbered.
#include <algorithm>
#include <memory>

#include "cabinets/cabinet.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/FreePlanObject.h"
#include "electrical/Electrical.h"
#include "openings/opening.h"
#include "error/MessagingSystem.h"
#include "images/BillBoard.h"
#include "rooms/roomParam.h"
#include "wall/wallCorner.h"

namespace {

// The room defaults of a floor were made again (shown with internal errors on).
constexpr long long kRoomParamsReplaced = 314007734;

} // namespace

// Returns the slot the cabinet now holds, or -1 for null. Nothing here sets the sequence number or
// the schedule number; compactCabinets and numberCabinets do that.
int32_t plan::addCabinet(cabinet* object)
{
    if (object == nullptr) {
        return -1;
    }
    return mCabinets.setAt(mCabinets.getFirstFree(), object);
}

void plan::compactCabinets()
{
    // Compacting has to come first, since the sequence numbers written below are the slot indices
    // that result from it. A later change of slots leaves the numbers behind until this runs
    // again.
    mCabinets.compact();
    for (int32_t i = 0; i < mCabinets.size(); ++i) {
        if (cabinet* object = mCabinets.getAt(i)) {
            object->setSequenceNumber(i);
        }
    }
}

// Gives a schedule number to each cabinet of the two groups that has none, and leaves numbers
// already given alone. The groups count separately, so the same number can occur once in each. A
// cabinet in neither group stays unnumbered.
void plan::numberCabinets()
{
    // Numbers in use, per group; the arrays only mark slots and own nothing.
    SparsePtrArray<cabinet*> first;
    SparsePtrArray<cabinet*> second;
    auto byNumber = mCabinets.objects();
    while (cabinet* object = byNumber.next()) {
        const int32_t number = object->getScheduleNumber();
        if (number < 0) {
            continue;
        }
        // The number itself serves as the slot index. Two cabinets of one group with the same
        // number mark the same slot, and both keep that number.
        if (object->isInFirstScheduleGroup()) {
            first.setAt(number, object);
        } else if (object->isInSecondScheduleGroup()) {
            second.setAt(number, object);
        }
    }
    // A second walk is needed because a number may only be handed out once all numbers in use are
    // marked. With 0 and 2 taken in a group, its next two unnumbered cabinets fill the gap at 1
    // and then take 3.
    auto unnumbered = mCabinets.objects();
    while (cabinet* object = unnumbered.next()) {
        if (object->getScheduleNumber() >= 0) {
            continue;
        }
        if (object->isInFirstScheduleGroup()) {
            // Storing the cabinet in the slot also marks the number as used, so the next one gets
            // another.
            object->setScheduleNumber(first.setAt(first.getFirstFree(), object));
        } else if (object->isInSecondScheduleGroup()) {
            object->setScheduleNumber(second.setAt(second.getFirstFree(), object));
        }
    }
}

int32_t plan::addCadDetail(cadDetail* detail)
{
    const int32_t index = mCadDetails.setAt(mCadDetails.getFirstFree(), detail);
    if (detail != nullptr) {
        detail->setNumber(index);
        detail->setOwnerPlan(this);
        // An index already built is extended rather than dropped. Link 0 stands for no link and is
        // not entered, and emplace leaves an earlier detail with the same link in place.
        if (mDetailLinkIndexValid && detail->getLink() != 0) {
            mDetailsByLink.emplace(detail->getLink(), detail);
        }
    }
    return index;
}

// Puts the detail into a given slot, without setting its number or owner as addCadDetail does. The
// link index is dropped whole because it may still refer to the detail that was in that slot.
void plan::setCadDetailAt(int32_t index, cadDetail* detail)
{
    dropDetailLinkIndex();
    mCadDetails.setAt(index, detail);
}

int32_t plan::removeCadDetail(cadDetail* detail)
{
    // The index needs dropping only if it answers with this very detail. If it holds another
    // detail under that link, or none, it stays right after the removal.
    if (mDetailLinkIndexValid && detail != nullptr) {
        const auto found = mDetailsByLink.find(detail->getLink());
        if (found != mDetailsByLink.end() && found->second == detail) {
            // Another detail with the same link may stand behind it.
            dropDetailLinkIndex();
        }
    }
    const int32_t index = mCadDetails.remove(detail);
    // A detail that already names another floor as its owner keeps that owner.
    if (index >= 0 && detail->getPlanPtr() == this) {
        // Out of the list the detail belongs to no floor of its own.
        detail->setOwnerPlan(nullptr);
    }
    return index;
}

void plan::moveCadDetailsTo(plan& target, bool onlyKinds2To4)
{
    dropDetailLinkIndex();
    target.dropDetailLinkIndex();
    // The details to move are gathered first, so that the list is not changed while it is being
    // walked.
    std::vector<cadDetail*> moving;
    auto details = mCadDetails.objects();
    while (cadDetail* detail = details.next()) {
        const int32_t kind = detail->getKind();
        if (!onlyKinds2To4 || (kind >= 2 && kind <= 4)) {
            moving.push_back(detail);
        }
    }
    for (cadDetail* detail : moving) {
        mCadDetails.remove(detail);
        detail->setOwnerPlan(&target);
        // The number follows the slot in the target floor; the one from this floor means nothing
        // there.
        detail->setNumber(target.mCadDetails.setAt(target.mCadDetails.getFirstFree(), detail));
    }
}

void plan::takeDetailsOfKind2(plan& source)
{
    for (int32_t i = 0; i < source.mCadDetails.size(); ++i) {
        cadDetail* detail = source.mCadDetails.getAt(i);
        if (detail == nullptr || detail->getKind() != 2) {
            continue;
        }
        dropDetailLinkIndex();
        source.dropDetailLinkIndex();
        mCadDetails.setAt(mCadDetails.getFirstFree(), detail);
        detail->setOwnerPlan(this);
        // The slot is emptied in place, so the indices of this walk do not shift and no detail is
        // passed over.
        source.mCadDetails.setAt(i, nullptr);
    }
}

// Adding a corner twice is harmless: one already listed keeps its slot, and that slot is returned.
int32_t plan::addWallCorner(wallCorner* object)
{
    const int32_t held = mWallCorners.indexOf(object);
    if (held >= 0) {
        return held;
    }
    return mWallCorners.setAt(mWallCorners.getFirstFree(), object);
}

void plan::setWallCornerAt(int32_t index, wallCorner* object)
{
    mWallCorners.setAt(index, object);
}

int32_t plan::removeWallCorner(wallCorner* object)
{
    return mWallCorners.remove(object);
}

void plan::addBillboard(BillBoard* object)
{
    if (object == nullptr) {
        return;
    }
    object->attachToPlan(this);
    mBillboards.push_back(object);
}

void plan::copySettingsFromFloor(const plan* oldPlan)
{
    if (oldPlan == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "oldPlan != NULL");
        return;
    }
    mPlanValue = oldPlan->mPlanValue;
    // The dimension defaults belong to the document, which both floors
    // share: there is nothing of them to copy between floors.

    // The room defaults are the other floor's, but this floor keeps its own
    // flags, and its own ceiling height when it is marked to keep it.
    if (!mRoomPar) {
        // A floor without room defaults has no values to keep: it keeps
        // those a new floor is made with.
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "roomPar != NULL");
    }
    // Flags and ceiling height are read out as values now, because the assignment to mRoomPar
    // further down destroys the object that own points to. The fresh defaults stand in when this
    // floor has none.
    const roomParam* own = mRoomPar.get();
    const roomParam fresh(true);
    const uint32_t keptFlags = (own != nullptr ? own : &fresh)->getFlags();
    const int32_t keptCeiling = (own != nullptr ? own : &fresh)->getCeilingHeight();
    if (!oldPlan->mRoomPar) {
        // This floor keeps the room defaults it had.
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "oldPlan->roomPar != NULL");
        // With this, the floor has room defaults at the end whichever branch was taken.
        if (!mRoomPar) {
            mRoomPar = std::make_unique<roomParam>(true);
        }
    } else {
        mRoomPar = std::make_unique<roomParam>(*oldPlan->mRoomPar);
        if ((mPlanFlags & kPlanKeepsCeilingHeight) != 0) {
            mRoomPar->setCeilingHeight(keptCeiling);
        }
        // The copy brought the other floor's flags along, so this floor's own are put back after
        // it.
        mRoomPar->setFlags(keptFlags);
    }

    // The sheet lies where the other floor's lies.
    if (mPicture != nullptr && oldPlan->mPicture != nullptr) {
        if (const pictframe* frame = oldPlan->mPicture->findSheetFrame()) {
            mPicture->copySheetFrameFrom(*frame);
        }
    }
}

// The floor owns the result; the returned pointer is good only until the room defaults are next
// replaced, by this method, resetRoomParams, setRoomParams or copySettingsFromFloor.
roomParam* plan::createRoomParams()
{
    if (mRoomPar) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kRoomParamsReplaced);
        mRoomPar.reset();
    }
    mRoomPar = std::make_unique<roomParam>(1);
    return mRoomPar.get();
}

// Takes ownership and destroys the former defaults. Passing null leaves the floor without any, a
// state that copySettingsFromFloor and clearRoomParamLists check for.
void plan::setRoomParams(std::unique_ptr<roomParam> params)
{
    mRoomPar = std::move(params);
}

void plan::resetRoomParams()
{
    mRoomPar = std::make_unique<roomParam>(1);
}

// Parks the object until deleteDiscardedObjects runs. The list is made on first use and goes away
// with its contents, so a floor that discards nothing carries none.
void plan::discardObject(lobject* object)
{
    if (!mDiscardedObjects) {
        mDiscardedObjects = std::make_unique<SparsePtrArray<lobject*>>();
    }
    mDiscardedObjects->setAt(mDiscardedObjects->getFirstFree(), object);
}

void plan::deleteDiscardedObjects()
{
    if (mDiscardedObjects) {
        mDiscardedObjects->deleteAll();
        mDiscardedObjects.reset();
    }
}

FreePlanObject* plan::addFreeObject(lobject* object, const segment3& frame)
{
    if (object == nullptr || !object->canBeFree()) {
        return nullptr;
    }
    // An object has at most one entry here: if it is already held, that entry is returned and the
    // new frame is ignored.
    for (FreePlanObject* entry : mFreeObjects) {
        if (entry != nullptr && entry->getHeldObject() == object) {
            return entry;
        }
    }
    mFreeObjects.push_back(new FreePlanObject(this, object, frame));
    return mFreeObjects.back();
}

void plan::removeFreeObject(const lobject* object)
{
    const auto held = std::find_if(mFreeObjects.begin(), mFreeObjects.end(), [object](const FreePlanObject* entry) {
        return entry != nullptr && entry->getHeldObject() == object;
    });
    if (held == mFreeObjects.end()) {
        return;
    }
    (*held)->releaseHeldObject();
    // The entry is kept until clearPendingList instead of being deleted here, so code still using
    // it is not left with a dangling pointer. It must be stored before the erase, which
    // invalidates the iterator.
    mReleasedFreeObjects.emplace_back(*held);
    mFreeObjects.erase(held);
}

void plan::clearPendingList()
{
    mReleasedFreeObjects.clear();
}

void plan::moveFreeObjectTo(plan& target, FreePlanObject* entry)
{
    const auto held = std::find(mFreeObjects.begin(), mFreeObjects.end(), entry);
    if (entry == nullptr || held == mFreeObjects.end()) {
        return;
    }
    // Only the pointer leaves the list. The same entry goes on to the target, so pointers to it
    // stay good.
    mFreeObjects.erase(held);
    // The held object changes document only if the target has one and it differs from this
    // floor's; between floors of one document only the entry moves.
    if (lobject* object = entry->getHeldObject(); object != nullptr && target.getDocument() != nullptr &&
                                                   target.getDocument() != getDocument()) {
        object->moveToDocument(*target.getDocument());
    }
    target.mFreeObjects.push_back(entry);
    entry->setPlan(&target);
}
