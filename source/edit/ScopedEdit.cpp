#include "edit/ScopedEdit.h"

#include <algorithm>
#include <map>

#include "document/Document.h"
#include "document/ScopedFloorWalk.h"
#include "document/plan.h"
#include "edit/PainterSettings.h"
#include "error/MessagingSystem.h"
#include "model/lobject.h"
#include "shape/moldingObject.h"
#include "view3d/Face.h"

namespace {

// "The %1% of this object could not be determined. Do you want to apply the
// change to this object only?"
constexpr int kAskChangeObjectOnly = 272032177;

// Whether the user lets the change go to the picked object alone, the
// subject ("room", "floor") being what could not be found.
bool askObjectOnly(const char* file, int line, const char* subject)
{
    return getMessagingSystem().ask(file, line, kQuestion, kAskChangeObjectOnly, kButtonsYesNo,
                                    MessageValues{subject}) == kAnswerYes;
}

int32_t roomOf(const lobject& object, plan* floorPlan)
{
    return object.findRoom(floorPlan);
}

// The scope of each scope command, made on first use and kept to the end.
std::map<int32_t, std::shared_ptr<ScopedEdit>>& scopeTable()
{
    static std::map<int32_t, std::shared_ptr<ScopedEdit>> table{
        {kPainterScopeCommands[0], std::make_shared<LayerScopedEdit>()},
        {kPainterScopeCommands[1], std::make_shared<ObjectScopedEdit>()},
        {kPainterScopeCommands[2], std::make_shared<RoomScopedEdit>()},
        {kPainterScopeCommands[3], std::make_shared<FloorScopedEdit>()},
        {kPainterScopeCommands[4], std::make_shared<PlanScopedEdit>()},
    };
    return table;
}

} // namespace

// --- The visit of one object ---------------------------------------------------------------

void ScopedEdit::filterMembers(lobject&, std::vector<lobject*>&) {}

int16_t ScopedEdit::facePart() const
{
    return mFace != nullptr ? mFace->mMaterialPart : int16_t(-1);
}

void ScopedEdit::refresh(lobject& changed) const
{
    if (mPlan == nullptr) {
        return;
    }
    lobject* root = changed.getRootOwner();
    mPlan->invalidateObject(root != nullptr ? root : &changed, -1, true);
}

bool ScopedEdit::applyRecursive(lobject* object, const ObjectCallback& callback)
{
    if (object == nullptr) {
        return false;
    }
    std::vector<lobject*> members;
    object->collectMembers(members);
    object->collectSubObjects(members);
    filterMembers(*object, members);
    int32_t changedMembers = 0;
    for (lobject* member : members) {
        if (applyRecursive(member, callback)) {
            ++changedMembers;
        }
    }
    const bool changed = callback(*object);
    return changed || changedMembers > 0;
}

bool ScopedEdit::applyTo(lobject* object, const ObjectCallback& callback)
{
    const bool changed = applyRecursive(object, callback);
    if (changed && object != nullptr) {
        refresh(*object);
    }
    return changed;
}

// --- The floor walk ------------------------------------------------------------------------

ObjectCallback RegionScopedEdit::bound(const ObjectCallback& callback)
{
    return [this, callback](lobject& object) { return applyTo(&object, callback); };
}

void RegionScopedEdit::walkFloor(const ObjectCallback& callback, int32_t floor)
{
    if (mDocument == nullptr) {
        return;
    }
    try {
        if (floor == -1) {
            if (mPlan == nullptr || mPlan->getFloorNumber() == -1) {
                throw eCannotDetermineFloor{};
            }
            floor = mPlan->getFloorNumber();
        }
    } catch (const eCannotDetermineFloor&) {
        if (askObjectOnly(__FILE_NAME__, __LINE__, "floor") && mObject != nullptr) {
            callback(*mObject);
        }
        return;
    }
    plan* floorPlan = mDocument->getFloorPlan(floor);
    if (floorPlan == nullptr) {
        return;
    }
    forEachScopedObject(*floorPlan, [&callback](lobject& object) { callback(object); });
}

// --- The five scopes -----------------------------------------------------------------------

void LayerScopedEdit::apply(const ObjectCallback& callback)
{
    if (mObject == nullptr) {
        return;
    }
    lobject* target = mObject;
    if (facePart() >= 0) {
        if (lobject* part = mObject->getPartObject(facePart())) {
            target = part;
        }
    }
    if (callback(*target)) {
        refresh(*target);
    }
}

void ObjectScopedEdit::apply(const ObjectCallback& callback)
{
    applyTo(mObject, callback);
}

void FloorScopedEdit::apply(const ObjectCallback& callback)
{
    if (mObject == nullptr) {
        return;
    }
    walkFloor(bound(callback), -1);
}

void PlanScopedEdit::apply(const ObjectCallback& callback)
{
    if (mObject == nullptr || mDocument == nullptr) {
        return;
    }
    const ObjectCallback each = bound(callback);
    // The count is read again before each floor: a change may add floors.
    for (int16_t floor = 0; floor < static_cast<int16_t>(mDocument->getFloorCount()); ++floor) {
        walkFloor(each, floor);
    }
}

void RoomScopedEdit::apply(const ObjectCallback& callback)
{
    if (mObject == nullptr) {
        return;
    }
    const ObjectCallback each = bound(callback);
    if (mRoom == -1) {
        if (askObjectOnly(__FILE_NAME__, __LINE__, "room")) {
            each(*mObject);
        }
        return;
    }
    const EditIfSameRoom guard{mRoom, mPlan, &each};
    walkFloor([&guard](lobject& object) { return guard(object); }, -1);
}

void RoomScopedEdit::filterMembers(lobject& object, std::vector<lobject*>& members)
{
    if (mRoom == -1) {
        return;
    }
    const std::vector<lobject*>* subObjects = object.getSubObjects();
    const auto isSubObject = [subObjects](const lobject* member) {
        return subObjects != nullptr && std::find(subObjects->begin(), subObjects->end(), member) != subObjects->end();
    };
    std::erase_if(members, [&](const lobject* member) {
        if (member == nullptr) {
            return true;
        }
        // A moulding listed among its parent's sub-objects runs along the
        // parent's outline: it counts with the parent's room.
        const lobject& judged =
            dynamic_cast<const moldingObject*>(member) != nullptr && isSubObject(member) ? object : *member;
        return roomOf(judged, mPlan) != mRoom;
    });
}

bool EditIfSameRoom::operator()(lobject& object) const
{
    if (mRoom == -1 || mInner == nullptr || roomOf(object, mPlan) != mRoom) {
        return false;
    }
    return (*mInner)(object);
}

// --- The current scope ---------------------------------------------------------------------

ScopedEdit& getCurrentScopedEdit()
{
    const auto& table = scopeTable();
    const auto found = table.find(getCurrentScopeCommand());
    if (found != table.end() && found->second != nullptr) {
        return *found->second;
    }
    static LayerScopedEdit fallback;
    return fallback;
}

ScopedEdit& resetCurrentScopedEdit(Document* document)
{
    ScopedEdit& scope = getCurrentScopedEdit();
    scope.setDocument(document);
    scope.setPlan(nullptr);
    scope.setTarget(nullptr, nullptr);
    scope.setRoom(-1);
    return scope;
}
