// The document's books of the objects that refer to others: its schedules,
// and the values of height labels.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "cad/ArrowInterface.h"
#include "document/Document.h"
#include "document/DocumentViews.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "model/RelativeReference.h"
#include "shell/TovelView.h"
#include "text/TextBox.h"
#include "text/textObj.h"
#include "text/schedule.h"

namespace {

constexpr int32_t kScheduleKindWithColumnFix = 1;
constexpr uint32_t kOldColumnBit = 0x1;
constexpr uint32_t kColumns6To21 = 0x3FFFC0;
// Drawn again as a whole, not only over the object's area.
constexpr int32_t kDocumentReferencesRedrawWhole = 2;
constexpr int32_t kDocumentReferencesRedrawArea = -1;

// The label an arrow holder's reference points at: a text box or a text.
lobject* referencedLabel(lobject& object)
{
    auto* arrow = dynamic_cast<ArrowInterface*>(&object);
    if (arrow == nullptr) {
        return nullptr;
    }
    for (const RelativeReference* reference : {&arrow->getStartAttachment(), &arrow->getEndAttachment()}) {
        const std::shared_ptr<lobject> target = reference->getTarget();
        if (target && (dynamic_cast<TextBox*>(target.get()) != nullptr || dynamic_cast<textObj*>(target.get()) != nullptr)) {
            return target.get();
        }
    }
    return nullptr;
}

} // namespace

void Document::updateReferencesTo(const std::set<const lobject*>& batch, lobject& object, basePlan* onSheet)
{
    basePlan* sheet = object.getBasePlanPtr() != nullptr ? object.getBasePlanPtr() : onSheet;
    const auto* identity = dynamic_cast<const ManagedObject*>(&object);
    if (sheet == nullptr || identity == nullptr || !identity->hasManager() || &identity->getManager() != this) {
        return;
    }
    std::vector<int> holders;
    mRelativeReferences.getOwners(identity->getID(), holders);
    for (const int id : holders) {
        const std::shared_ptr<lobject> holder = getIDManager().findObject<lobject>(simpleID(uint32_t(id)));
        if (!holder || batch.count(holder.get()) != 0) {
            continue;
        }
        // Only reference holders answer whether they refer to the object.
        auto* owner = dynamic_cast<RelativeReferenceOwner*>(holder.get());
        if (owner == nullptr || !owner->canBeRelativeReferenceOwner()) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "obj->canBeRelativeReferenceOwner()");
            continue;
        }
        if (!owner->dependsOn(object)) {
            continue;
        }
        invalidateObject(sheet, holder.get(), kDocumentReferencesRedrawArea, true);
        // A holder that follows the object moves with it and is drawn whole
        // at its new place; the others leave the windows as they are.
        if (owner->targetChanged(object)) {
            invalidateObject(sheet, holder.get(), kDocumentReferencesRedrawWhole, true);
        } else {
            clearPendingViewAreas();
        }
    }
    if (lobject* label = referencedLabel(object)) {
        label->update(kDocumentReferencesRedrawWhole);
        invalidateObject(sheet, label, kDocumentReferencesRedrawWhole, true);
    }
}

void Document::clearPendingViewAreas()
{
    std::vector<TovelView*> views;
    collectDocumentViews(this, views);
    for (TovelView* view : views) {
        view->clearInvalidArea();
    }
}

void Document::registerReferenceOwner(const schedule& owner)
{
    mReferenceOwners.insert(SmartID(&owner));
}

void Document::unregisterReferenceOwner(const schedule& owner)
{
    mReferenceOwners.erase(SmartID(&owner));
}

void Document::collectReferenceOwners(std::vector<schedule*>& owners)
{
    owners.clear();
    for (const SmartID& id : mReferenceOwners) {
        if (const std::shared_ptr<schedule> found = id.getObject<schedule>()) {
            owners.push_back(found.get());
        }
    }
}

void Document::markSchedulesOutOfDate(int32_t kind)
{
    if (mHoldScheduleUpdates) {
        return;
    }
    std::vector<schedule*> owners;
    collectReferenceOwners(owners);
    for (schedule* owner : owners) {
        if (owner->getScheduleKind() == kind) {
            owner->setOutOfDate(true);
        }
    }
    mSchedulesCurrent = false;
}

void Document::rebuildReferenceOwners()
{
    std::set<SmartID> rebuilt;
    for (const SmartID& id : mReferenceOwners) {
        rebuilt.insert(id);
    }
    mReferenceOwners.swap(rebuilt);
}

void Document::fixScheduleColumns()
{
    // The registered schedules and every schedule of the floors.
    std::vector<schedule*> owners;
    collectReferenceOwners(owners);
    forEachObject([&owners](lobject& object) {
        auto* table = dynamic_cast<schedule*>(&object);
        if (table != nullptr && std::find(owners.begin(), owners.end(), table) == owners.end()) {
            owners.push_back(table);
        }
    });
    for (schedule* owner : owners) {
        const uint32_t flags = owner->getIncludeMask();
        if (owner->getScheduleKind() == kScheduleKindWithColumnFix && (flags & kOldColumnBit) != 0) {
            owner->setIncludeMask((flags ^ kOldColumnBit) | kColumns6To21);
        }
    }
}

int32_t heightToIntegerUnits(double height)
{
    const double units = height * gLengthSubdivisions;
    return static_cast<int32_t>(units > 0.0 ? std::trunc(units + 0.001) : std::trunc(units - 0.001));
}
