// What an edit controller edits: the single object or the list of entries,
// the picked object, the selected edge, the bounding box of a list, and the
// operations the selection tools use.
#include <algorithm>
#include <memory>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "shell/WindowShell.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "dimensions/DimensionBookkeeping.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "edit/EditAreaPolyline.h"
#include "edit/EditBehavior.h"
#include "edit/EditInfo.h"
#include "edit/FrameCommands.h"
#include "edit/edit.h"
#include "edit/MakeEditProxyObjectVisitor.h"
#include "edit/editEntry.h"
#include "electrical/LightSourceOwner.h"
#include "edit/UndoSnapshot.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/GetObjectOwnerVisitor.h"
#include "foundation/pvector.h"
#include "model/FindInfo.h"
#include "model/idManager.h"
#include "model/lobject.h"
#include "platform/PlatformDeletion.h"
#include "platform/platForm.h"
#include "shape/ShapeObject.h"

namespace {

// Deletes an object for good. CAD objects drawn on the plan itself (in no
// picture) know no plan of their own, so the plan's list lets go of them
// here, with its dimensions' marks on them and on their parts, before the
// object deletes itself; its own deletion would leave the list pointing at
// it.
void deleteHeldObject(lobject& object, basePlan* plan)
{
    if (plan != nullptr && object.getBasePlanPtr() == nullptr && plan->holdsObject(&object)) {
        cleanUpDimensionsOfParts(object, plan);
        plan->removeObject(&object);
    }
    object.deleteFromPlan();
}

constexpr int32_t kFirstObjectNotEntry = 314007880;

// Without its member objects and nulls, order kept.
void pruneOwnedObjects(std::vector<lobject*>& objects)
{
    std::unordered_map<const lobject*, size_t> positions;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i] != nullptr) {
            positions.emplace(objects[i], i);
        }
    }
    for (lobject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        std::vector<lobject*> members;
        object->collectMembers(members);
        for (lobject* member : members) {
            const auto found = positions.find(member);
            if (found != positions.end() && member != object) {
                objects[found->second] = nullptr;
                positions.erase(found);
            }
        }
    }
    objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
}

// The plan's object order: its plain objects, then its dimensions.
std::vector<lobject*> planObjects(const basePlan* plan)
{
    std::vector<lobject*> all;
    if (plan != nullptr) {
        const auto& annotations = plan->getAnnotationList();
        const auto& dimensions = plan->getDimensionList();
        all.insert(all.end(), annotations.begin(), annotations.end());
        all.insert(all.end(), dimensions.begin(), dimensions.end());
    }
    return all;
}

// Whether two objects may be selected together.
bool canShareSelection(const lobject& a, const lobject& b)
{
    const basePlan* planA = a.getBasePlanPtr();
    const basePlan* planB = b.getBasePlanPtr();
    if (planA != nullptr && planB != nullptr && planA != planB) {
        return false;
    }
    return a.canJoinWith(b) && b.canJoinWith(a);
}

double segmentDistance(const pvector& segment, const Location2& point)
{
    const Location2& start = segment.getStart();
    const Vector2& v = segment.getVector();
    const double lengthSquared = v.dx * v.dx + v.dy * v.dy;
    double t = 0.0;
    if (lengthSquared > 0.0) {
        t = std::clamp(((point.x - start.x) * v.dx + (point.y - start.y) * v.dy) / lengthSquared, 0.0, 1.0);
    }
    return std::hypot(start.x + t * v.dx - point.x, start.y + t * v.dy - point.y);
}

// The edge nearest the point, the first on ties; -1 without edges.
int32_t nearestEdge(const lobject& object, const Location2& point)
{
    int32_t best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < object.numEdges(); ++i) {
        const double distance = segmentDistance(object.getEdgeBox(i), point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// Type codes 13 and 17 are one kind.
int16_t kindOf(const lobject& object)
{
    const int16_t type = object.which();
    return type == 17 ? int16_t(13) : type;
}

} // namespace

// --- Reading the selection ----------------------------------------------------------------

lobject* edit::getFirstObject() const
{
    if (mObject != nullptr || mEntries.empty()) {
        return mObject;
    }
    const editEntry* first = mEntries.front().get();
    if (first == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kFirstObjectNotEntry);
        return nullptr;
    }
    return first->getEEObj();
}

void edit::collectSelectedObjects(std::vector<lobject*>& objects) const
{
    objects.clear();
    if (mEntries.empty()) {
        if (mObject != nullptr) {
            objects.push_back(mObject);
        }
        return;
    }
    for (const auto& entry : mEntries) {
        if (lobject* object = entry->getEEObj()) {
            objects.push_back(object);
        }
    }
}

std::vector<lobject*> edit::getSelection() const
{
    std::vector<lobject*> objects;
    collectSelectedObjects(objects);
    return objects;
}

basePlan* edit::getBasePlanPtr() const
{
    for (lobject* object : getSelection()) {
        if (basePlan* plan = object->getBasePlanPtr()) {
            return plan;
        }
    }
    return mPlan;
}

bool edit::isHomogeneous() const
{
    if (isSingleObjectEdit()) {
        return true;
    }
    const lobject* first = nullptr;
    for (lobject* object : getSelection()) {
        if (first == nullptr) {
            first = object;
            continue;
        }
        if (kindOf(*object) != kindOf(*first)) {
            return false;
        }
    }
    return true;
}

bool edit::isEditArea() const
{
    return isSingleObjectEdit() && dynamic_cast<const EditAreaPolyline*>(mObject) != nullptr;
}

// --- Changing the selection ---------------------------------------------------------------

void edit::deleteEntries()
{
    mEntries.clear();
    mPicked = nullptr;
    mSelectedEdgeLine = nullptr;
}

void edit::registerObject(lobject* object)
{
    if (object == nullptr || dynamic_cast<const EditAreaPolyline*>(object) == nullptr) {
        return;
    }
    auto* managed = dynamic_cast<ManagedObject*>(object);
    if (managed == nullptr) {
        VIX_THROW(kVixNullPointer, "mo");
    }
    Document* document = getDocPtr();
    if (document == nullptr) {
        return;
    }
    managed->setDocument(*document);
    const simpleID id = managed->getID();
    if (std::shared_ptr<ManagedObject> reference = document->getIDManager().findObject(id)) {
        mRegisteredObjects[id.value()] = std::move(reference);
    }
}

void edit::setObject(lobject* object)
{
    registerObject(object);
    deleteEntries();
    mObject = nullptr;
    mEntryCount = 0;
    if (object == nullptr) {
        return;
    }
    mObject = object;
    setPicked(object);
    selectEdgeAt(mPickPoint);
    surfaceFromSelection();
    makeEditProxy(*this, *object);
}

void edit::selectObjects(std::vector<lobject*> objects)
{
    pruneOwnedObjects(objects);
    const bool wasSingle = mEntryCount == 0;
    deleteEntries();
    mObject = nullptr;
    mEntryCount = 0;
    if (wasSingle && objects.size() < 2) {
        setObject(objects.empty() ? nullptr : objects.front());
        return;
    }
    for (lobject* object : objects) {
        registerObject(object);
        mEntries.push_back(std::make_unique<editEntry>(object, *this));
    }
    mEntryCount = static_cast<int32_t>(objects.size());
    buildEditBoundingBox();
    surfaceFromSelection();
}

void edit::clearSelection()
{
    deleteEntries();
    mObject = nullptr;
    mEntryCount = 0;
}

void edit::toggleSelection(std::vector<lobject*> objects)
{
    const std::vector<lobject*> current = getSelection();
    if (!current.empty()) {
        const lobject& first = *current.front();
        std::erase_if(objects, [&](const lobject* object) {
            return object == nullptr || (object != &first && !canShareSelection(first, *object));
        });
    }
    // Symmetric difference, in the plan's object order; objects the plan
    // does not hold follow in the order they came.
    std::vector<lobject*> result;
    for (lobject* object : current) {
        if (std::find(objects.begin(), objects.end(), object) == objects.end()) {
            result.push_back(object);
        }
    }
    for (lobject* object : objects) {
        if (std::find(current.begin(), current.end(), object) == current.end() &&
            std::find(result.begin(), result.end(), object) == result.end()) {
            result.push_back(object);
        }
    }
    std::map<const lobject*, size_t> order;
    const std::vector<lobject*> inPlan = planObjects(mView->getBasePlanPtr());
    for (size_t i = 0; i < inPlan.size(); ++i) {
        order.emplace(inPlan[i], i);
    }
    const auto rank = [&](const lobject* object) {
        const auto found = order.find(object);
        return found == order.end() ? inPlan.size() : found->second;
    };
    std::stable_sort(result.begin(), result.end(),
                     [&](const lobject* a, const lobject* b) { return rank(a) < rank(b); });
    mEntryCount = 1;
    selectObjects(result);
    if (getPrefMgr().getFlag(kPrefPolyEdit)) {
        polyEditSelect(getSelection());
    }
    updateEntryCount();
}

bool edit::polyEditSelect(const std::vector<lobject*>& objects)
{
    const bool polyEdit = getPrefMgr().getFlag(kPrefPolyEdit);
    std::vector<lobject*> kept;
    for (lobject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        lobject* owner = object;
        if (polyEdit) {
            GetObjectOwnerVisitor finder;
            object->accept(finder);
            if (finder.getOwner() != nullptr) {
                owner = finder.getOwner();
            }
            // An edge line is edited as its polyline.
            if (const auto* line = dynamic_cast<const Line*>(owner); line != nullptr && isPolyEditLine(*line)) {
                owner = line->getOwnerPolyLine();
            }
            if (owner != object) {
                invalidateInView(*owner);
            }
        }
        if (std::find(kept.begin(), kept.end(), owner) == kept.end()) {
            kept.push_back(owner);
        }
    }
    mEntryCount = std::max<int32_t>(mEntryCount, 1);
    selectObjects(kept);
    // Without connected or chained objects to add nothing changed in the
    // plan: the windows only show the new selection.
    if (basePlanWindow* window = mView->getWindow()) {
        windowRefresh(*window);
    }
    return false;
}

bool edit::toggleAtPoint(const Location2& devicePoint)
{
    std::vector<lobject*> picked;
    pickListAt(picked, devicePoint);
    if (!picked.empty()) {
        toggleSelection(picked);
        postFrameCommand(kEditStateChangedCommand);
    }
    return false;
}

void collectObjectsInRect(TovelView& view, const BoundingBox& rectangle, int32_t mode, std::vector<lobject*>& objects)
{
    FindInfo::Filter accepted;
    modeObjectFilterOf(accepted, mode, view);
    std::vector<lobject*> gathered;
    if (basePlan* sheet = view.getBasePlanPtr()) {
        sheet->visitObjects(gathered);
    }
    for (lobject* object : gathered) {
        // The sheet boundary is where the paper lies, picked by a click on
        // its edge; a rectangle round the drawing takes only the drawing.
        if (object == nullptr || picture::isSheetFrame(*object) || (accepted && !accepted(object))) {
            continue;
        }
        BoundingBox bounds(0);
        object->addToBounds(&view, bounds);
        if (bounds.minX <= bounds.maxX && bounds.minX >= rectangle.minX && bounds.maxX <= rectangle.maxX &&
            bounds.minY >= rectangle.minY && bounds.maxY <= rectangle.maxY) {
            objects.push_back(object);
        }
    }
}

bool edit::toggleInRect(const BoundingBox& rectangle)
{
    std::vector<lobject*> inside;
    collectObjectsInRect(*mView, rectangle, mMode, inside);
    if (!inside.empty()) {
        toggleSelection(inside);
        postFrameCommand(kEditStateChangedCommand);
    }
    return false;
}

bool edit::pickAt(const Location2& devicePoint, FindInfoResult& result)
{
    basePlanWindow* window = mView->getWindow();
    if (window == nullptr) {
        return false;
    }
    auto query = std::make_unique<FindInfo>(*mView);
    query->mMode = 2;
    query->mPoint = toPlanPoint(devicePoint);
    query->mPoint2 = query->mPoint;
    // Only what the window's mode works on is picked.
    if (const EditInfo* info = windowEditInfo(*window)) {
        modeObjectFilterOf(query->mFilter, info->getMode(), *mView);
    }
    windowPickAtPoint(*window, *query, result);
    for (; result.mObject != nullptr; query->takeBest(result)) {
        // An object answers isLockedIn true where the view lets it be edited.
        if (result.mObject->isVisibleIn(*mView) && result.mObject->isLockedIn(*mView)) {
            break;
        }
    }
    // The candidates left are those Select Next Object goes through.
    windowKeepPickQuery(*window, std::move(query));
    if (result.mObject == nullptr) {
        return false;
    }
    const lobject* current = getFirstObject();
    return current == nullptr || canShareSelection(*current, *result.mObject);
}

void edit::pickListAt(std::vector<lobject*>& objects, const Location2& devicePoint)
{
    FindInfoResult result(nullptr);
    if (!pickAt(devicePoint, result) || result.mObject == nullptr) {
        return;
    }
    lobject* picked = result.mObject;
    if (const auto* line = dynamic_cast<const Line*>(picked); line != nullptr && isPolyEditLine(*line)) {
        picked = line->getOwnerPolyLine();
    }
    objects.push_back(picked);
}

bool edit::isPolyEditLine(const Line& line) const
{
    return line.getOwnerPolyLine() != nullptr && getPrefMgr().getFlag(kPrefPolyEdit);
}

void edit::setPicked(lobject* object)
{
    mPicked = object;
}

lobject* edit::getPickedOrBox()
{
    if (!isSingleObjectEdit()) {
        return getEditBoundingBox();
    }
    return mPicked;
}

lobject* edit::peekPickedOrBox() const
{
    if (!isSingleObjectEdit()) {
        return mEditBoundingBox.get();
    }
    return mPicked;
}

Box3DObject* edit::getEditBoundingBox()
{
    if (!mEditBoundingBox) {
        buildEditBoundingBox();
    }
    return mEditBoundingBox.get();
}

void edit::buildEditBoundingBox()
{
    const std::vector<lobject*> objects = getSelection();
    if (isSingleObjectEdit() || objects.empty()) {
        return;
    }
    BoundingBox bounds;
    for (const lobject* object : objects) {
        object->addToBounds(mView, bounds);
    }
    auto box = std::make_unique<Box3DObject>();
    if (bounds.minX <= bounds.maxX && bounds.minY <= bounds.maxY) {
        // Objects without heights give a flat box.
        const bool hasZ = bounds.minZ <= bounds.maxZ;
        const double minZ = hasZ ? bounds.minZ : 0.0;
        const double maxZ = hasZ ? bounds.maxZ : 0.0;
        box->setAxes(Location3(bounds.minX, bounds.minY, minZ), Location3(bounds.maxX - bounds.minX, 0.0, 0.0),
                     Location3(0.0, bounds.maxY - bounds.minY, 0.0), Location3(0.0, 0.0, maxZ - minZ));
    }
    mEditBoundingBox = std::move(box);
}

void edit::setEditProxy(std::unique_ptr<lobject> proxy)
{
    mEditProxy = std::move(proxy);
}

std::unique_ptr<lobject> edit::takeEditProxy()
{
    return std::move(mEditProxy);
}

// --- Selected edge and side ---------------------------------------------------------------

void edit::setSelectedEdge(int32_t edge)
{
    if (mCommandMode) {
        mSelectedEdge = -1;
        return;
    }
    mSelectedEdge = edge;
    lobject* target = peekPickedOrBox();
    if (auto* poly = dynamic_cast<polyLine*>(target); poly != nullptr && edge >= 0 && edge < poly->numEdges()) {
        mSelectedEdgeLine = &poly->getLine(edge);
    } else if (dynamic_cast<Line*>(target) != nullptr) {
        mSelectedEdge = -1;
    } else if (edge >= 0 && edge <= 3) {
        mSelectedSide = static_cast<int16_t>(edge);
    }
}

void edit::selectEdgeAt(const Location2& planPoint)
{
    const lobject* target = peekPickedOrBox();
    if (target == nullptr) {
        target = mObject;
    }
    if (target == nullptr) {
        return;
    }
    // Edited on a surface through a stand-in, the edges are the stand-in's
    // (a wall's outline), in the surface's own coordinates as the point is.
    const bool onSurface = mSurfaceParams != nullptr && mSurfaceParams != FindInfoData::sharedDefault();
    if (mEditProxy != nullptr && onSurface && isSingleObjectEdit()) {
        target = mEditProxy.get();
    }
    const int32_t edge = nearestEdge(*target, planPoint);
    if (edge >= 0) {
        setSelectedEdge(edge);
    }
}

bool edit::validate()
{
    if (mClosing) {
        return false;
    }
    if (!isSingleObjectEdit()) {
        return true;
    }
    if (mObject == nullptr) {
        return false;
    }
    selectEdgeAt(mPickPoint);
    return true;
}

// --- Acting on the selection --------------------------------------------------------------

bool edit::openSelection()
{
    lobject* first = getFirstObject();
    if (first == nullptr) {
        mClosing = true;
        return false;
    }
    // Lights of different owners (plan lights, fixtures, symbols) are edited
    // together in the light dialog.
    if (!isHomogeneous()) {
        const std::vector<lobject*> objects = getSelection();
        if (std::all_of(objects.begin(), objects.end(),
                        [](lobject* object) { return dynamic_cast<LightSourceOwner*>(object) != nullptr; })) {
            return LightSourceOwner::editSelectedLights(*this, nullptr) > 0;
        }
    }
    return first->openDialog(*this) > 0;
}

bool edit::deleteSelection(bool keepForUndo, bool askVetoes)
{
    removeTempDimensionsFromPlan();
    const std::vector<lobject*> objects = getSelection();
    if (askVetoes) {
        // Each distinct check once, in the order of the selection.
        std::vector<const DeleteCheck*> checks;
        for (const lobject* object : objects) {
            const DeleteCheck& check = object->getDeleteCheck();
            if (check && std::find(checks.begin(), checks.end(), &check) == checks.end()) {
                checks.push_back(&check);
            }
        }
        for (const DeleteCheck* check : checks) {
            if ((*check)(*mView)) {
                return false;
            }
        }
    }
    if (objects.empty()) {
        return false;
    }
    // Deleting an edit area deletes what lies inside it; the area itself
    // stays with the edit.
    if (isSingleObjectEdit()) {
        if (auto* area = dynamic_cast<EditAreaPolyline*>(mObject)) {
            area->aboutToBeDeleted(*this);
            return true;
        }
    }
    basePlan* plan = getBasePlanPtr();
    const auto take = [&](lobject* object) {
        invalidateInView(*object);
        // A room's floor or ceiling would be made again from its room at the
        // next rebuild: the room goes without it instead.
        if (auto* platform = dynamic_cast<platForm*>(object)) {
            keepDeletedPlatformAway(*platform);
        }
        // Its faces leave its floor's 3D model while it still knows its
        // floor, so that the 3D views showing it build without it.
        object->setFacesValid(false);
        if (keepForUndo) {
            // Out of the plan as a deletion takes it (its links to the plan
            // undone), kept alive for whoever still refers to it.
            basePlan* home = object->getBasePlanPtr() ? object->getBasePlanPtr() : plan;
            object->detach();
            if (home != nullptr) {
                home->removeObject(object);
            }
            if (const auto* managed = dynamic_cast<const ManagedObject*>(object); managed != nullptr && managed->hasManager()) {
                managed->getManager().getIDManager().noteKeptOut(*managed);
            }
        } else {
            deleteHeldObject(*object, plan);
        }
    };
    if (!isSingleObjectEdit()) {
        mEntries.clear();
        mEditBoundingBox.reset();
        for (lobject* object : objects) {
            take(object);
        }
        updateEntryCount();
    } else {
        lobject* object = mObject;
        setObject(nullptr);
        mEditProxy.reset();
        take(object);
    }
    return true;
}

void edit::invalidateInView(lobject& object)
{
    mView->invalidateObject(&object, -1);
}

void edit::invalidateSelectedObjects()
{
    for (lobject* object : getSelection()) {
        invalidateInView(*object);
    }
}

void edit::invalidateSelection()
{
    invalidateSelectedObjects();
    if (!getSelection().empty() && mEditBoundingBox) {
        invalidateInView(*mEditBoundingBox);
    }
}
