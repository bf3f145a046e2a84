#include "edit/CopyManager.h"

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cabinets/cabinet.h"
#include "document/baseIOStream.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/ObjectTraversal.h"
#include "document/plan.h"
#include "edit/ClipboardAccess.h"
#include "electrical/Electrical.h"
#include "edit/FreePlanObject.h"
#include "edit/PlanCopyData.h"
#include "edit/WaitCursorManager.h"
#include "error/MessagingSystem.h"
#include "text/textObj.h"
#include "edit/FrameCommands.h"
#include "edit/edit.h"
#include "error/VixException.h"
#include "foundation/Group.h"
#include "foundation/BoundingBox.h"
#include "model/CADObject.h"
#include "model/TaggedObjectStream.h"
#include "model/lobject.h"
#include "openings/opening.h"
#include "host/DrawDevice.h"
#include "shell/CommandIds.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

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

// Adds to the plan's own objects every object that did not join a list of
// the floor as it was told its plan (walls join the wall list, cabinets the
// cabinet list): the floor deletes what its lists hold, so nothing may be
// held twice.
void addUnlisted(basePlan& target, const std::vector<lobject*>& objects)
{
    std::unordered_set<const lobject*> listed;
    if (plan* floor = target.getPlanPtr(); floor != nullptr && floor == &target) {
        floor->forEachObject([&listed](lobject& object) { listed.insert(&object); }, VisitReach::member);
    }
    for (lobject* object : objects) {
        if (listed.count(object) == 0 && !target.holdsObject(object) && !joinedOwnList(object)) {
            target.addObject(object);
        }
    }
}

} // namespace

CopyManager& CopyManager::getInstance()
{
    static CopyManager manager;
    return manager;
}

CopyManager::CopyManager() = default;

CopyManager::~CopyManager() = default;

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

void CopyManager::leaveCarrier(const std::vector<cabinet*>& holders, const Document& carrier)
{
    std::vector<baseSymbol*> symbols;
    for (cabinet* box : holders) {
        symbols.clear();
        box->collectHeldSymbols(symbols);
        for (baseSymbol* symbol : symbols) {
            if (symbol->getDocument() == &carrier) {
                symbol->releaseIdentity();
            }
        }
    }
}

void CopyManager::closeDown()
{
    // The copy stays with the system clipboard after the program ends.
    if (!mClosedDown) {
        ClipboardAccess::getInstance().flush();
    }
    mClosedDown = true;
}

void CopyManager::clear()
{
    ClipboardAccess::getInstance().clear();
}

bool CopyManager::canPaste() const
{
    return !mClosedDown && getPasteKind() != kClipUnknown;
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

namespace {

// "There is nothing on the clipboard that can be pasted here."
constexpr int kNothingInPayload = 272032173;

// Copies of the objects made through their own records (a file's form of
// them); cabinets that use the document's materials carry those materials
// by name while their records are written. Null when a record cannot be
// read back.
std::vector<lobject*> recordCopies(const std::vector<lobject*>& objects, const std::vector<cabinet*>& holders)
{
    std::vector<cabinet*> carryingMaterials;
    for (cabinet* box : holders) {
        if (box->hasNoMaterials()) {
            box->recordMaterials(nullptr);
            carryingMaterials.push_back(box);
        }
    }
    memoryBufferIOStream stream;
    for (lobject* object : objects) {
        object->writeObject(stream, true);
    }
    for (cabinet* box : carryingMaterials) {
        box->dropRecordedMaterials();
    }
    stream.seek(0);
    std::vector<lobject*> read;
    for (size_t i = 0; i < objects.size(); ++i) {
        lobject* object = readObject(stream, true);
        if (object != nullptr && !isNullObject(object)) {
            read.push_back(object);
        }
    }
    return read;
}

// The symbols among the copies name the carrier's entries: from there they
// take them into a plan's document as they join it.
void joinCarrier(const std::vector<cabinet*>& holders, Document& carrier)
{
    std::vector<baseSymbol*> symbols;
    for (cabinet* box : holders) {
        symbols.clear();
        box->collectHeldSymbols(symbols);
        for (baseSymbol* symbol : symbols) {
            symbol->joinCarrier(carrier);
        }
    }
}

// "The following objects cannot be placed here and have been left out:%1%"
constexpr int kObjectsLeftOut = 272032181;

// Whether the object may join the plan: the plan accepts it, and a layout
// takes only drawing objects, not the objects of a building.
bool isPasteableInto(const lobject& object, basePlan& target)
{
    if (!object.canPlaceIn(&target)) {
        return false;
    }
    const Document* document = target.getDocument();
    return document == nullptr || !document->isLayout() || dynamic_cast<const CADObject*>(&object) != nullptr;
}

// Where an object that can be free stands and the way it faces: its
// position, and for a door or window the direction of its wall; an item on
// a wall faces square to the wall (its box runs along the wall).
segment3 freeFrameOf(const lobject& object)
{
    const Location2 at = object.getPosition();
    Location3 direction(1.0, 0.0, 0.0);
    if (const auto* placed = dynamic_cast<const opening*>(&object); placed != nullptr && placed->getWall() != nullptr) {
        const Vector2 along = placed->getWall()->getDirection();
        direction = Location3(along.dx, along.dy, 0.0);
    } else if (const auto* item = dynamic_cast<const Electrical*>(&object);
               item != nullptr && item->getAttachedWall() != nullptr) {
        const Vector2 along = item->getAttachedWall()->getDirection();
        direction = Location3(-along.dy, along.dx, 0.0);
    }
    return segment3(Location3(at.x, at.y, 0.0), direction);
}

// "The %1% could not be attached to anything at this position and has been
// left out."
constexpr int kFreeObjectLeftOut = 272032176;

// Free objects pasted together keep their arrangement turned to the wall
// nearest the paste point: their positions turn about the reference point by
// the angle between that wall and the way they faced. Only when every pasted
// object is one and all faced the same way; each object then takes its own
// direction from the wall it is put into.
void alignFreeObjectsToWall(const std::vector<lobject*>& objects, basePlan& target, const pasteInfo& info,
                            const Location3& reference)
{
    plan* floor = target.getPlanPtr();
    if (objects.empty() || floor == nullptr || !info.clickPoint) {
        return;
    }
    std::vector<FreePlanObject*> wrapped;
    for (lobject* object : objects) {
        auto* free = dynamic_cast<FreePlanObject*>(object);
        if (free == nullptr) {
            return;
        }
        wrapped.push_back(free);
    }
    const Vector2 facing = wrapped.front()->getBox().getVector();
    for (const FreePlanObject* free : wrapped) {
        const Vector2 other = free->getBox().getVector();
        if (std::fabs(other.dx - facing.dx) > 0.0001 || std::fabs(other.dy - facing.dy) > 0.0001) {
            return;
        }
    }
    Wall* wall = floor->findNearestWall(*info.clickPoint, plan::WallFilter(), false);
    if (wall == nullptr) {
        return;
    }
    const double turn = (wall->getAngleDegrees() - facing.getAngleDegrees()) * 3.141592653589793 / 180.0;
    const double c = std::cos(turn);
    const double s = std::sin(turn);
    for (FreePlanObject* free : wrapped) {
        const Location2 at = free->getPosition();
        const double dx = at.x - reference.x;
        const double dy = at.y - reference.y;
        const Location2 turned(reference.x + dx * c - dy * s, reference.y + dx * s + dy * c);
        free->move(Location3(turned.x - at.x, turned.y - at.y, 0.0));
    }
}

// Pasted free objects go into the walls at their new places: each wrapper
// gives way to its object once the object found a wall there; one that
// finds none is left out, and the user is told of it by its kind.
void unwrapFreeObjects(std::vector<lobject*>& objects)
{
    size_t kept = 0;
    for (lobject* object : objects) {
        auto* free = dynamic_cast<FreePlanObject*>(object);
        if (free == nullptr) {
            objects[kept++] = object;
            continue;
        }
        std::unique_ptr<FreePlanObject> wrapper(free);
        if (wrapper->canAttach()) {
            objects[kept++] = wrapper->releaseHeldObject();
            continue;
        }
        const std::string name = wrapper->getHeldObject() != nullptr ? wrapper->getHeldObject()->getTypeName()
                                                                      : loadResourceString(6000);
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kFreeObjectLeftOut, nullptr, {}, {name});
    }
    objects.resize(kept);
}

// The content of a single object that other programs can paste: a text's
// text.
void addSingleObjectFormats(const lobject& object, ClipboardContent& content)
{
    if (const auto* text = dynamic_cast<const textObj*>(&object)) {
        content.text = text->getText();
    }
}

} // namespace

bool CopyManager::copy(edit& controller)
{
    postPasteStateChanged();
    if (mClosedDown) {
        return false;
    }
    const ScopedWaitCursorDisable waitCursor;
    // Objects that are not stored (and so cannot be read back) stay, and a
    // member travels inside its owner.
    std::vector<lobject*> written;
    for (lobject* object : controller.getSelection()) {
        if (object != nullptr && object->isWrittenAsRecord()) {
            written.push_back(object);
        }
    }
    removeMemberObjects(written);
    // Nothing that can travel: the clipboard keeps what it held, and a Cut
    // deletes nothing.
    if (written.empty()) {
        return false;
    }
    PlanCopyData payload;
    payload.reset();
    Document& held = *payload.getDocument();
    plan& floor = *payload.getFloor();
    // The payload document carries the blocks copied block instances name
    // by number (at the same numbers, with the blocks those nest) and the
    // entries of the copied symbols.
    for (cadBlockInst* instance : blockInstances(written)) {
        if (!instance->namesDocumentBlock()) {
            continue;
        }
        if (cadBlock* block = instance->getBlock()) {
            block->carryIntoSlot(held, instance->getBlockId());
        }
    }
    std::vector<baseSymbol*> symbols;
    for (cabinet* box : symbolHolders(written)) {
        symbols.clear();
        box->collectHeldSymbols(symbols);
        for (const baseSymbol* symbol : symbols) {
            symbol->carryEntriesInto(held);
        }
    }
    // The payload's material table is the source's, number for number: the
    // copies keep their material numbers, and a paste into another document
    // finds their materials there by name.
    const Document* source = controller.getBasePlanPtr() != nullptr ? controller.getBasePlanPtr()->getDocument() : nullptr;
    if (source != nullptr && source->getGenInfo() != nullptr) {
        held.getGenInfo()->getMaterialTable().assign(source->getGenInfo()->getMaterialTable());
    }
    std::vector<lobject*> copies = recordCopies(written, symbolHolders(written));
    for (cabinet* box : symbolHolders(copies)) {
        box->dropRecordedMaterials();
    }
    joinCarrier(symbolHolders(copies), held);
    // A door or window copied without its wall travels as a free object of
    // the payload's floor, at the place and facing the way it stood.
    const bool framesKnown = copies.size() == written.size();
    size_t kept = 0;
    size_t freed = 0;
    for (size_t i = 0; i < copies.size(); ++i) {
        lobject* object = copies[i];
        if (!object->canPlaceIn(&floor)) {
            delete object;
            continue;
        }
        if (object->canBeFree() && !object->isInOwner()) {
            const segment3 frame = framesKnown ? freeFrameOf(*written[i]) : freeFrameOf(*object);
            if (floor.addFreeObject(object, frame) != nullptr) {
                ++freed;
                continue;
            }
        }
        object->initForPlan(&floor, &floor);
        copies[kept++] = object;
    }
    copies.resize(kept);
    if (copies.empty() && freed == 0) {
        return false;
    }
    addUnlisted(floor, copies);
    ClipboardContent content;
    content.planBytes = payload.toBytes();
    if (content.planBytes->empty()) {
        return false;
    }
    // The copy succeeds only when the payload holds an object to paste.
    const std::vector<lobject*> travelling = payload.collectObjects();
    if (travelling.empty()) {
        return false;
    }
    if (travelling.size() == 1) {
        // The selected object itself: its copy carries only what its record
        // stores.
        addSingleObjectFormats(written.size() == 1 ? *written.front() : *travelling.front(), content);
    }
    ClipboardAccess& clipboard = ClipboardAccess::getInstance();
    clipboard.clear();
    if (!clipboard.put(content)) {
        return false;
    }
    mSourceDocument = source;
    ++mStamp;
    return true;
}

bool CopyManager::pastesWithoutPlacement(int32_t kind)
{
    return kind != kClipModelObjects && kind != kClipEditAreaModelObjects;
}

bool CopyManager::pastesIntoPlans(int32_t kind)
{
    // Pictures, rich text and HTML are not pasted into plans.
    return kind == kClipModelObjects || kind == kClipEditAreaModelObjects || kind == kClipText ||
           kind == kClipFileNames;
}

int32_t CopyManager::getPasteKind() const
{
    ClipboardAccess& clipboard = ClipboardAccess::getInstance();
    return chooseBestKind([&clipboard](int32_t kind) { return pastesIntoPlans(kind) && clipboard.isKindAvailable(kind); });
}

bool CopyManager::paste(pasteInfo& info, std::vector<lobject*>& pasted)
{
    postPasteStateChanged();
    if (mClosedDown || info.destPlan == nullptr) {
        return false;
    }
    const ScopedWaitCursorDisable waitCursor;
    if (mPasteWithoutClick) {
        info.clickPoint.reset();
        info.hitPoint.reset();
    }
    const int32_t kind = info.kind != kClipUnknown ? info.kind : getPasteKind();
    switch (kind) {
    case kClipModelObjects:
    case kClipEditAreaModelObjects:
        return pastePlanObjects(info, pasted);
    case kClipText:
        return pasteText(info, pasted);
    case kClipFileNames:
        return pasteFileNames();
    default:
        // HTML has no paste of its own; pictures and rich text are not
        // pasted into plans here.
        return false;
    }
}

bool CopyManager::pasteText(pasteInfo& info, std::vector<lobject*>& pasted)
{
    ClipboardContent content;
    if (!ClipboardAccess::getInstance().read(kClipText, content) || !content.text || content.text->empty()) {
        return false;
    }
    basePlan& target = *info.destPlan;
    // It lands in the middle of the view's window, in a box of the plan's
    // default text, so that it reads across as a text placed by hand does.
    Location2 centre(0.0, 0.0);
    if (info.view != nullptr) {
        host::DevRect client;
        if (host::getWindowClientRect(info.view->getWindow(), client)) {
            centre = info.view->getTransform().deviceToPlan(
                Location2((client.left + client.right) / 2, (client.top + client.bottom) / 2));
        }
    }
    std::unique_ptr<textObj> text(createTextObject(*content.text, centre, 0.0, target.getDocument()));
    text->initForPlan(&target, nullptr);
    text->fitToText();
    lobject* made = text.release();
    addUnlisted(target, {made});
    pasted.push_back(made);
    if (info.controller != nullptr) {
        info.controller->selectObjects(pasted);
    }
    return true;
}

bool CopyManager::pasteFileNames()
{
    ClipboardContent content;
    if (!ClipboardAccess::getInstance().read(kClipFileNames, content) || !content.fileNames ||
        content.fileNames->empty()) {
        return false;
    }
    // The frame opens each as it opens a file dropped on it.
    for (const std::string& name : *content.fileNames) {
        postFrameCommandWithText(kCommandPastedFileName, name);
    }
    return true;
}

bool CopyManager::pastePlanObjects(pasteInfo& info, std::vector<lobject*>& pasted)
{
    std::vector<uint8_t> bytes;
    if (!ClipboardAccess::getInstance().readPlanBytes(bytes)) {
        return false;
    }
    PlanCopyData payload;
    if (!payload.fromBytes(bytes)) {
        return false;
    }
    const std::vector<lobject*> travelling = payload.collectObjects();
    if (travelling.empty()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNothingInPayload, nullptr, {});
        info.messageShown = true;
        return false;
    }
    Document& carrier = *payload.getDocument();
    std::vector<lobject*> read;
    try {
        read = recordCopies(travelling, symbolHolders(travelling));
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
    joinCarrier(symbolHolders(read), carrier);
    basePlan& target = *info.destPlan;
    // An object the plan refuses (a second terrain the user keeps out, a
    // plan object on a layout) is dropped before anything joins; the user
    // is told which kinds were left out, each once.
    size_t kept = 0;
    std::set<std::string> refusedNames;
    for (lobject* object : read) {
        if (isPasteableInto(*object, target)) {
            read[kept++] = object;
        } else {
            refusedNames.insert(object->getTypeName());
            delete object;
        }
    }
    read.resize(kept);
    if (!refusedNames.empty()) {
        std::string names = "\n";
        for (const std::string& name : refusedNames) {
            names += name + "\n";
        }
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kObjectsLeftOut, nullptr, {}, {names});
        info.messageShown = true;
    }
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
        if (targetInfo == nullptr) {
            continue;
        }
        const int32_t id = instance->getBlockId();
        const bool stillThere = target.getDocument() == mSourceDocument && id >= 0 &&
                                id < targetInfo->getCadBlocks().size() &&
                                targetInfo->getCadBlocks().getAt(id) != nullptr;
        if (!stillThere) {
            instance->remapBlockToDocument(carrier.getGenInfo(), targetInfo);
        }
    }
    for (lobject* object : read) {
        object->initForPlan(&target, &target);
        // A cabinet's outline depends on the walls it stands against there.
        if (auto* box = dynamic_cast<cabinet*>(object)) {
            box->update();
        }
    }
    // The centre of the copied objects' bounds, as they stand in the plan at
    // their copied place, lands on the paste point.
    BoundingBox bounds(0);
    for (const lobject* object : read) {
        object->addToBounds(info.view, bounds);
    }
    const Location3 reference = bounds.isValid()
                                    ? Location3((bounds.minX + bounds.maxX) / 2.0, (bounds.minY + bounds.maxY) / 2.0, 0.0)
                                    : Location3();
    const Location3 offset = info.clickPoint ? Location3(info.clickPoint->x - reference.x,
                                                         info.clickPoint->y - reference.y, 0.0)
                                             : Location3();
    alignFreeObjectsToWall(read, target, info, reference);
    for (lobject* object : read) {
        object->move(offset);
    }
    unwrapFreeObjects(read);
    if (plan* floor = target.getPlanPtr(); floor != nullptr) {
        floor->clearPendingList();
        floor->deleteFreeObjects();
    }
    if (read.empty()) {
        leaveCarrier(symbolHolders(read), carrier);
        info.messageShown = true;
        return false;
    }
    addUnlisted(target, read);
    pasted.insert(pasted.end(), read.begin(), read.end());
    leaveCarrier(symbolHolders(read), carrier);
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
