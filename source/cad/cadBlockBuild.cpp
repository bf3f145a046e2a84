// Making a CAD block of objects selected in a plan: the objects leave the
// plan, move into block coordinates and keep their drawing order there.
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "cad/RevisionCloud.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "dimensions/dimenArc.h"
#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "model/DrawOrder.h"
#include "model/SpacePartitionManager.h"
#include "model/idManager.h"
#include "model/managedObject.h"
#include "shell/TovelView.h"

namespace {

// Nothing was selected to make the block of.
constexpr int kNothingSelectedForBlock = 272032190;
// The least width and length of a block's box.
constexpr double kLeastBlockSize = 0.01;

void failedCheckInBlockBuild(int line, const char* expression)
{
    getMessagingSystem().assertionFailed("source/cadblock", line, -1, expression);
}

// Whether the object may live in a block: drafting objects and dimensions,
// not the structural line kinds, solids, slabs and extrusions, nor closed
// polylines that carry per-edge data (they are parts of the building).
bool mayGoIntoBlock(const lobject& object)
{
    if (dynamic_cast<const dimenLine*>(&object) != nullptr) {
        return true;
    }
    const auto* cad = dynamic_cast<const CADObject*>(&object);
    if (cad == nullptr || dynamic_cast<const cadBlock*>(cad) != nullptr) {
        return false;
    }
    if (!cad->isDraftingObject() || cad->isSolid()) {
        return false;
    }
    if (const auto* edged = dynamic_cast<const polyLineS2*>(cad)) {
        return !edged->isClosed();
    }
    return true;
}

// A CAD object that goes into the block's CAD list; arc dimensions go into
// its list of other objects.
bool isPlainBlockObject(const lobject& object)
{
    return dynamic_cast<const CADObject*>(&object) != nullptr && dynamic_cast<const dimenArc*>(&object) == nullptr &&
           dynamic_cast<const cadBlock*>(&object) == nullptr;
}

bool isAmongSelected(const std::vector<lobject*>& selection, const lobject* object)
{
    return std::find(selection.begin(), selection.end(), object) != selection.end();
}

// What a dimension mark measures, as the selection names it: the polyline
// an edge belongs to, else the object itself.
const lobject* measuredObject(lobject* attached)
{
    if (attached == nullptr) {
        return nullptr;
    }
    return attached->getRootOwner();
}

// A dimension line goes with the block only when every object its marks
// measure goes too.
bool dimensionGoesAlong(const dimenLine& line, const std::vector<lobject*>& selection)
{
    for (const dimenMark& mark : line.getMarks()) {
        lobject* attached = mark.getAttachedObject();
        if (attached == nullptr) {
            continue;
        }
        const lobject* measured = measuredObject(attached);
        if (!isAmongSelected(selection, attached) && !isAmongSelected(selection, measured)) {
            return false;
        }
    }
    return true;
}

// An arc dimension goes along when each object it measures is a selected
// plain CAD object. What a leg resolves to stays with the leg, so that it
// can be named by its place in the block once it moved in.
bool arcDimensionGoesAlong(dimenArc& arc, const basePlan& plan, const std::vector<lobject*>& selection)
{
    bool along = true;
    for (int leg = 0; leg < 2; ++leg) {
        sPtr& reference = arc.getLegRef(leg);
        lobject* measured = reference.resolve(&plan);
        if (measured == nullptr) {
            continue;
        }
        reference.mObject = measured;
        if (!isAmongSelected(selection, measured) || !isPlainBlockObject(*measured)) {
            along = false;
        }
    }
    return along;
}

// The legs of an arc dimension that moved into the block name the CAD
// objects they measure by their index in the block's CAD list.
void pointLegsIntoBlock(dimenArc& arc, const SparsePtrArray<CADObject*>& list)
{
    for (int leg = 0; leg < 2; ++leg) {
        sPtr& reference = arc.getLegRef(leg);
        const auto* measured = dynamic_cast<const CADObject*>(reference.mObject);
        if (measured == nullptr) {
            continue;
        }
        reference.mIndex = -1;
        for (int32_t i = 0; i < list.size(); ++i) {
            if (list.getAt(i) == measured) {
                reference.mIndex = i;
                break;
            }
        }
        reference.mId = sPtr::kInBlockId;
        reference.mObject = nullptr;
    }
}

template <class T>
int32_t putAtFirstFree(SparsePtrArray<T*>& list, T* object)
{
    return list.setAt(list.getFirstFree(), object);
}

} // namespace

void collectByDrawOrderClass(const std::vector<CADObject*>& source, int drawGroup, std::vector<CADObject*>& out)
{
    for (CADObject* object : source) {
        if (object != nullptr && object->getDrawOrderGroup() == drawGroup) {
            out.push_back(object);
        }
    }
}

cadBlock::cadBlock(basePlan& plan, managedDocument* owner, std::vector<lobject*>& selection,
                   const Location2* insertion)
    : cadBlock(owner)
{
    mBlockVersion = 0;
    buildFromSelection(plan, selection, insertion);
}

void cadBlock::buildFromSelection(basePlan& plan, std::vector<lobject*>& selection, const Location2* insertion)
{
    // Only what may live in a block is taken.
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [](const lobject* object) { return object == nullptr || !mayGoIntoBlock(*object); }),
                    selection.end());
    // Dimensions go along only with what they measure. The test is made
    // against the selection as it was, so that dropping one dimension does
    // not decide another.
    const std::vector<lobject*> chosen = selection;
    selection.erase(std::remove_if(selection.begin(), selection.end(),
                                   [&](lobject* object) {
                                       if (const auto* line = dynamic_cast<const dimenLine*>(object)) {
                                           return !dimensionGoesAlong(*line, chosen);
                                       }
                                       if (auto* arc = dynamic_cast<dimenArc*>(object)) {
                                           return !arcDimensionGoesAlong(*arc, plan, chosen);
                                       }
                                       return false;
                                   }),
                    selection.end());

    BoundingBox bounds(1);
    if (selection.empty()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNothingSelectedForBlock, nullptr, {}, {});
        bounds.minX = bounds.maxX = bounds.minY = bounds.maxY = bounds.minZ = bounds.maxZ = 0.0;
    } else {
        TovelView view;
        for (const lobject* object : selection) {
            object->growBounds(&view, bounds);
        }
        if (!bounds.isValid()) {
            bounds.minX = bounds.maxX = bounds.minY = bounds.maxY = bounds.minZ = bounds.maxZ = 0.0;
        }
    }

    // The box: its base point in the middle of the bottom edge, its length
    // up the plan.
    const Location2 base((bounds.minX + bounds.maxX) / 2.0, bounds.minY);
    const double height = bounds.maxY - bounds.minY;
    setAxis(pvector(base, Vector2(0.0, 1.0, std::max(height, kLeastBlockSize))));
    setWidth(std::max(bounds.maxX - bounds.minX, kLeastBlockSize));
    mInsertOffset = insertion != nullptr ? Vector2(*insertion, base) : Vector2(0.0, 0.0, 0.0);
    if (mInsertOffset.length == 0.0 && insertion != nullptr) {
        mInsertOffset = Vector2();
    }

    // Everything moves so that the base point becomes the block's origin.
    const Vector2 toOrigin(base, Location2(0.0, 0.0));
    std::vector<ManagedObject*> joining;
    const auto remember = [&joining](lobject* object) {
        if (auto* managed = dynamic_cast<ManagedObject*>(object)) {
            joining.push_back(managed);
        }
    };

    // Dimension lines first, in selection order.
    std::vector<lobject*> others;
    std::vector<std::pair<dimenMark*, lobject*>> measured;
    for (lobject* object : selection) {
        auto* line = dynamic_cast<dimenLine*>(object);
        if (line == nullptr) {
            others.push_back(object);
            continue;
        }
        // What its marks measure, to name again once it moved in.
        for (dimenMark& mark : line->getMarks()) {
            measured.emplace_back(&mark, mark.getAttachedObject());
        }
        plan.removeObject(line);
        line->setPlan(nullptr);
        line->moveBy(toOrigin);
        putAtFirstFree(mDimensionList, line);
        remember(line);
    }

    // The CAD objects in plan order: the order of the plan's own list, the
    // order the selection came in for what the list does not hold.
    const std::vector<lobject*>& planOrder = plan.getAnnotationList();
    const auto placeInPlan = [&planOrder](const lobject* object) {
        return std::find(planOrder.begin(), planOrder.end(), object) - planOrder.begin();
    };
    std::stable_sort(others.begin(), others.end(),
                     [&](const lobject* a, const lobject* b) { return placeInPlan(a) < placeInPlan(b); });

    std::vector<CADObject*> cadObjects;
    for (lobject* object : others) {
        if (isPlainBlockObject(*object)) {
            auto* cad = static_cast<CADObject*>(object);
            // Out of the plan's own lists; the picture, if it holds it, lets
            // go when the block takes it in order.
            plan.removeObject(cad);
            cadObjects.push_back(cad);
            remember(cad);
            cad->moveBy(toOrigin);
            if (auto* cloud = dynamic_cast<RevisionCloud*>(cad)) {
                cloud->onMovedIntoBlock();
            }
            continue;
        }
        plan.removeObject(object);
        // An arc dimension lets go of the plan it measured in.
        if (auto* arc = dynamic_cast<dimenArc*>(object)) {
            arc->setBasePlan(nullptr);
        }
        if (auto* cad = dynamic_cast<CADObject*>(object); cad != nullptr && cad->getPicture() != nullptr) {
            cad->getPicture()->removeObject(cad, 0);
        }
        putAtFirstFree(mObjectList, object);
        remember(object);
        object->moveBy(toOrigin);
    }
    selection.clear();

    setContentsFromObjects(cadObjects);
    for (int32_t i = 0; i < mObjectList.size(); ++i) {
        if (auto* arc = dynamic_cast<dimenArc*>(mObjectList.getAt(i))) {
            pointLegsIntoBlock(*arc, mBlockList);
        }
    }
    holdArcDimensions();

    // The moved objects take identities of the block's own space; references
    // among them follow.
    RemapGuard moving(mContentsManager.getIDManager());
    for (ManagedObject* managed : joining) {
        if (auto* nested = dynamic_cast<cadBlockInst*>(managed)) {
            nested->setOwnerBlock(this);
        }
        managed->setDocument(mContentsManager);
    }
    moving.finish();
    // The marks of the moved dimensions name their objects in the block.
    for (const auto& [mark, object] : measured) {
        if (object != nullptr) {
            mark->setAttachedObject(object);
        }
    }
}

void cadBlock::setContentsFromObjects(std::vector<CADObject*> objects)
{
    mSpatialIndex.reset();
    std::stable_sort(objects.begin(), objects.end(), [](const CADObject* a, const CADObject* b) {
        return a->getPictureIndex() < b->getPictureIndex();
    });
    std::vector<CADObject*> ordered;
    ordered.reserve(objects.size());
    for (int group = 1; group <= draw_order::kLastGroup; ++group) {
        collectByDrawOrderClass(objects, group, ordered);
    }

    // What the list held before goes, unless it comes back in.
    for (int32_t i = mBlockList.size() - 1; i >= 0; --i) {
        CADObject* old = mBlockList.getAt(i);
        mBlockList.setAt(i, nullptr);
        if (old != nullptr && std::find(objects.begin(), objects.end(), old) == objects.end()) {
            delete old;
        } else if (old != nullptr) {
            old->setPictureIndex(CADObject::kInNoPicture);
        }
    }
    int32_t taken = 0;
    for (CADObject* object : ordered) {
        if (picture* holder = object->getPicture();
            holder != nullptr && object->getPictureIndex() != CADObject::kInNoPicture) {
            holder->removeObject(object, 0);
        } else if (holder == nullptr) {
            // Out of every list already: its old sequence means nothing here.
            object->setPictureIndex(CADObject::kInNoPicture);
        }
        if (object->getPictureIndex() != CADObject::kInNoPicture) {
            continue;
        }
        addContentObject(object);
        ++taken;
    }
    if (static_cast<size_t>(taken) != objects.size()) {
        failedCheckInBlockBuild(__LINE__, "blockListSizeStart == blockList.size()");
    }
}
