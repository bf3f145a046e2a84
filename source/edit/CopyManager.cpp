#include "edit/CopyManager.h"

#include <memory>

#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cabinets/cabinet.h"
#include "document/baseIOStream.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "edit/FrameCommands.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "foundation/Group.h"
#include "foundation/BoundingBox.h"
#include "model/TaggedObjectStream.h"
#include "model/lobject.h"
#include "shell/CommandIds.h"
#include "symbols/baseSymbol.h"

namespace {
int gCurrentMaterial = -1;

// The click-and-drag selection gesture's behaviour.

// Frees objects read for a paste that cannot go on.
void deleteAll(std::vector<lobject*>& objects)
{
    for (lobject* object : objects) {
        if (!isNullObject(object)) {
            delete object;
        }
    }
    objects.clear();
}

// Whether the object joined a list of the plan's own as it was told its
// plan (a cabinet takes its place in the floor's cabinet list); the plan
// deletes what its lists hold, so it must not also hold it as an annotation.
bool joinedOwnList(lobject* object)
{
    const auto* box = dynamic_cast<const cabinet*>(object);
    return box != nullptr && box->isListedInFloor();
}

} // namespace

CopyManager& CopyManager::getInstance()
{
    static CopyManager manager;
    return manager;
}

CopyManager::CopyManager() = default;

CopyManager::~CopyManager()
{
    // The program closes the manager down before it ends, which deletes the
    // carrier; one still held when the process's own objects are destroyed
    // is left to the process rather than deleted among them, in an order
    // nothing here controls.
    static_cast<void>(mCarrier.release());
}

namespace {

// The objects of the kind among the objects and, inside the groups among
// them (nested groups too), among their members, in order. A group is
// copied and pasted whole, its members with it, so what a member names
// travels as a top-level object's does.
template <class Kind>
std::vector<Kind*> objectsOfKind(const std::vector<lobject*>& objects)
{
    std::vector<Kind*> found;
    const auto walk = [&found](const auto& self, lobject* object) -> void {
        if (auto* wanted = dynamic_cast<Kind*>(object)) {
            found.push_back(wanted);
        } else if (const auto* group = dynamic_cast<const Group*>(object)) {
            for (lobject* member : group->getMembers()) {
                self(self, member);
            }
        }
    };
    for (lobject* object : objects) {
        walk(walk, object);
    }
    return found;
}

} // namespace

std::vector<cabinet*> CopyManager::symbolHolders(const std::vector<lobject*>& objects)
{
    return objectsOfKind<cabinet>(objects);
}

std::vector<cadBlockInst*> CopyManager::blockInstances(const std::vector<lobject*>& objects)
{
    return objectsOfKind<cadBlockInst>(objects);
}

void CopyManager::leaveCarrier(const std::vector<cabinet*>& holders)
{
    if (!mCarrier) {
        return;
    }
    std::vector<baseSymbol*> symbols;
    for (cabinet* box : holders) {
        symbols.clear();
        box->collectHeldSymbols(symbols);
        for (baseSymbol* symbol : symbols) {
            if (symbol->getDocument() == mCarrier.get()) {
                symbol->releaseIdentity();
            }
        }
    }
}

void CopyManager::closeDown()
{
    clear();
    mClosedDown = true;
}

void CopyManager::clear()
{
    mRecords.clear();
    mCount = 0;
    mCarrier.reset();
}

bool CopyManager::canCopy(const edit* controller)
{
    if (controller == nullptr || controller->isCommandMode() || controller->getSelection().empty()) {
        return false;
    }
    // The selection gesture's own edit holds nothing to copy yet.
    const auto& behaviors = controller->getBehaviors();
    return !(behaviors.size() == 1 && controller->isSelectionMode());
}

bool CopyManager::copy(edit& controller)
{
    postPasteStateChanged();
    if (mClosedDown) {
        return false;
    }
    std::vector<lobject*> objects = controller.getSelection();
    // Objects that are not stored (and so cannot be read back) stay.
    std::vector<lobject*> written;
    for (lobject* object : objects) {
        if (object != nullptr && object->isWrittenAsRecord()) {
            written.push_back(object);
        }
    }
    if (written.empty()) {
        return false;
    }
    // A cabinet's material numbers mean something only in this document
    // (one inside a copied group's as much as one copied alone): it carries
    // the materials themselves, so that a paste into another document finds
    // or adds them there by name.
    std::vector<cabinet*> carryingMaterials;
    for (cabinet* box : symbolHolders(written)) {
        if (box->hasNoMaterials()) {
            box->recordMaterials(nullptr);
            carryingMaterials.push_back(box);
        }
    }
    memoryBufferIOStream stream;
    // The selection's extent in plan (x and y only).
    BoundingBox bounds(0);
    for (lobject* object : written) {
        object->writeObject(stream, true);
        object->addToBounds(&controller.getView(), bounds);
    }
    for (cabinet* box : carryingMaterials) {
        box->dropRecordedMaterials();
    }
    const auto count = static_cast<int32_t>(written.size());
    // The symbols' ids name entries of the source document's tables: copies
    // of those entries go with the records.
    std::unique_ptr<Document> carrier;
    const auto carrierDocument = [&carrier]() -> Document& {
        if (!carrier) {
            carrier = std::make_unique<Document>();
            carrier->setGenInfo(std::make_unique<genPlanInfo>(carrier.get()));
        }
        return *carrier;
    };
    // So do the blocks copied block instances name by number, with the
    // blocks those nest; an instance naming an empty slot finds it empty
    // there too.
    for (cadBlockInst* instance : blockInstances(written)) {
        if (!instance->namesDocumentBlock()) {
            continue;
        }
        Document& held = carrierDocument();
        if (cadBlock* block = instance->getBlock()) {
            block->carryIntoSlot(held, instance->getBlockId());
        }
    }
    std::vector<baseSymbol*> symbols;
    for (cabinet* box : symbolHolders(written)) {
        symbols.clear();
        box->collectHeldSymbols(symbols);
        for (const baseSymbol* symbol : symbols) {
            symbol->carryEntriesInto(carrierDocument());
        }
    }
    mCarrier = std::move(carrier);
    mRecords = stream.bytes();
    mCount = count;
    mSourceDocument = controller.getBasePlanPtr() != nullptr ? controller.getBasePlanPtr()->getDocument() : nullptr;
    ++mStamp;
    mReference = bounds.isValid() ? Location3((bounds.minX + bounds.maxX) / 2.0, (bounds.minY + bounds.maxY) / 2.0, 0.0)
                         : Location3();
    return true;
}

bool CopyManager::paste(pasteInfo& info, std::vector<lobject*>& pasted)
{
    postPasteStateChanged();
    if (!canPaste() || info.destPlan == nullptr) {
        return false;
    }
    if (mPasteWithoutClick) {
        info.clickPoint.reset();
        info.hitPoint.reset();
    }
    std::vector<lobject*> read;
    try {
        memoryBufferIOStream stream(mRecords);
        for (int32_t i = 0; i < mCount; ++i) {
            lobject* object = readObject(stream, true);
            if (object != nullptr && !isNullObject(object)) {
                read.push_back(object);
            }
        }
    } catch (const VixException& exception) {
        deleteAll(read);
        exception.report();
        info.messageShown = true;
        return false;
    } catch (const baseIOStream::exception&) {
        deleteAll(read);
        return false;
    }
    if (read.empty()) {
        return false;
    }
    // The symbols read name the carrier's entries; from there they take
    // them into the plan's document as they join it.
    if (mCarrier) {
        std::vector<baseSymbol*> symbols;
        for (cabinet* box : symbolHolders(read)) {
            symbols.clear();
            box->collectHeldSymbols(symbols);
            for (baseSymbol* symbol : symbols) {
                symbol->joinCarrier(*mCarrier);
            }
        }
    }
    const Location3 offset = info.clickPoint ? Location3(info.clickPoint->x - mReference.x,
                                                         info.clickPoint->y - mReference.y, 0.0)
                                             : Location3();
    basePlan& target = *info.destPlan;
    // An object the plan refuses (a second terrain the user keeps out) is
    // dropped before anything joins.
    size_t kept = 0;
    for (lobject* object : read) {
        if (object->canPlaceIn(&target)) {
            read[kept++] = object;
        } else {
            delete object;
        }
    }
    read.resize(kept);
    if (read.empty()) {
        return false;
    }
    // Back in the document they came from, the numbers are right as they
    // stand (a table may hold the same material twice).
    if (target.getDocument() != nullptr && target.getDocument() == mSourceDocument) {
        for (cabinet* box : symbolHolders(read)) {
            box->dropRecordedMaterials();
        }
    }
    // Pasted block instances name the carrier's blocks: they take them
    // into the plan's document. Back in the source document a block still
    // at its number is the one copied.
    genPlanInfo* targetInfo = target.getGenInfo();
    for (cadBlockInst* instance : blockInstances(read)) {
        if (!mCarrier || targetInfo == nullptr) {
            continue;
        }
        const int32_t id = instance->getBlockId();
        const bool stillThere = target.getDocument() == mSourceDocument && id >= 0 &&
                                id < targetInfo->getCadBlocks().size() &&
                                targetInfo->getCadBlocks().getAt(id) != nullptr;
        if (!stillThere) {
            instance->remapBlockToDocument(mCarrier->getGenInfo(), targetInfo);
        }
    }
    for (lobject* object : read) {
        object->initForPlan(&target, &target);
        object->move(offset);
        if (!target.holdsObject(object) && !joinedOwnList(object)) {
            target.addObject(object);
        }
        pasted.push_back(object);
    }
    leaveCarrier(symbolHolders(read));
    // Every pasted cabinet stands against the walls and cabinets where it
    // lands, once all of them are in the plan; one pasted alone first finds
    // its own place at the paste point.
    info.objectCount = read.size();
    for (lobject* object : read) {
        if (auto* pastedCabinet = dynamic_cast<cabinet*>(object)) {
            pastedCabinet->paste(info);
        }
    }
    if (info.controller != nullptr) {
        info.controller->selectObjects(read);
    }
    return true;
}

void MaterialPainter::clearCurrent()
{
    gCurrentMaterial = -1;
}

int MaterialPainter::getCurrent()
{
    return gCurrentMaterial;
}

void MaterialPainter::setCurrent(int materialId)
{
    gCurrentMaterial = materialId;
}

void CopyManager::postPasteStateChanged()
{
    postFrameCommand(kCommandUpdateEditCommands);
}
