#include "edit/PlanCopyData.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "cabinets/cabinet.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "document/Document.h"
#include "document/ObjectTraversal.h"
#include "document/baseIOStream.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "dimensions/dimenLine.h"
#include "cad/ExtrusionPolyLine.h"
#include "cad/ArrowInterface.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "model/RelativeReference.h"
#include "view3d/viewScene.h"
#include "edit/ClipboardAccess.h"
#include "edit/ArrowEnds.h"
#include "edit/CopyManager.h"
#include "edit/EditAreaPolyline.h"
#include "edit/FreePlanObject.h"
#include "edit/PasteAllowedBehaviorsVisitor.h"
#include "electrical/Electrical.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/Group.h"
#include "images/bmpBox.h"
#include "images/imageObj.h"
#include "model/CADObject.h"
#include "model/TaggedObjectStream.h"
#include "model/lobject.h"
#include "openings/opening.h"
#include "shell/StringTable.h"
#include "symbols/baseSymbol.h"
#include "text/RichText.h"
#include "text/TextBox.h"
#include "text/textObj.h"
#include "wall/Wall.h"
#include "wall/wallCorner.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "images/BillBoard.h"
#include "model/managedObject.h"
#include "model/LayerObject.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "draw/lineStyleList.h"
#include "model/idManager.h"
#include "platform/platForm.h"
#include "rooms/room.h"

namespace {
// Whether the object joined a list of the plan's own as it was told its
// plan (a cabinet takes its place in the floor's cabinet list); the plan
// deletes what its lists hold, so it must not also hold it as an annotation.
bool joinedOwnList(lobject* object)
{
    const auto* box = dynamic_cast<const cabinet*>(object);
    return box != nullptr && box->isListedInFloor();
}

} // namespace

void addPastedToPlan(basePlan& target, const std::vector<lobject*>& objects)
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

// The objects that hold library symbols (cabinets and placed symbols)
// among the objects and, inside the groups among them, among their
// members, in order.
std::vector<cabinet*> symbolHolders(const std::vector<lobject*>& objects)
{
    return objectsOfKind<cabinet>(objects);
}

// The block instances among the objects and, inside the groups among
// them, among their members, in order.
std::vector<cadBlockInst*> blockInstances(const std::vector<lobject*>& objects)
{
    return objectsOfKind<cadBlockInst>(objects);
}

// A symbol read for a paste that did not leave the carrier (the payload
// document) for the plan's document forgets it, so that nothing outlives
// the carrier.
void leaveCarrier(const std::vector<cabinet*>& holders, const Document& carrier)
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
    // An edit area is written only into a copy of its document, so it is
    // cloned: the clone is a copy area with a saved document of its own.
    const auto isArea = [](const lobject* object) { return dynamic_cast<const EditAreaPolyline*>(object) != nullptr; };
    memoryBufferIOStream stream;
    for (lobject* object : objects) {
        if (!isArea(object)) {
            object->writeObject(stream, true);
        }
    }
    for (cabinet* box : carryingMaterials) {
        box->dropRecordedMaterials();
    }
    stream.seek(0);
    std::vector<lobject*> read;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (isArea(objects[i])) {
            read.push_back(objects[i]->clone());
            continue;
        }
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

// The plan that receives what is pasted into a sheet: a floor plan or
// another sheet itself, a 3D view the floor it shows.
basePlan* receivingPlan(basePlan* sheet)
{
    if (sheet != nullptr && dynamic_cast<viewScene*>(sheet) != nullptr) {
        return sheet->getPlanPtr();
    }
    return sheet;
}

// Objects that stand at a point in space (cabinets, fixtures, counter tops
// and other extruded shapes) are placed by the point hit in 3D; the others
// by the point clicked in the plan.
bool isPlacedIn3D(const lobject& object)
{
    return dynamic_cast<const cabinet*>(&object) != nullptr || dynamic_cast<const ExtrusionPolyLine*>(&object) != nullptr;
}

// Whether the object may be pasted as the request asks: it can go by
// itself and is known in the payload's document, the plan takes it, the request's
// view shows it, and the request says where it goes (a point
// in 3D for what stands in space, a plan point for the rest).
bool isPasteable(const pasteInfo& info, const lobject& object, bool hasMove, bool hasHit, const Document& carrier)
{
    if (info.destPlan == nullptr || !PasteAllowedBehaviorsVisitor::canBeCopied(object) ||
        !PasteAllowedBehaviorsVisitor::isIdentified(object, carrier) || !PasteAllowedBehaviorsVisitor::canStandAlone(object) ||
        !isPasteableInto(object, *info.destPlan)) {
        return false;
    }
    if (info.view != nullptr && !object.isVisibleIn(*info.view)) {
        return false;
    }
    return isPlacedIn3D(object) ? hasHit : hasMove;
}

std::vector<lobject*> withHeldObjects(const std::vector<lobject*>& objects);

// The arrow ends of the objects that name an object of the carrier that is
// not among them (or no object at all) are reset: nothing they could name
// goes with them.
void dropTiesToObjectsLeftBehind(const std::vector<lobject*>& going, Document& carrier)
{
    std::unordered_set<const ManagedObject*> carried;
    for (const lobject* object : going) {
        if (const auto* managed = dynamic_cast<const ManagedObject*>(object)) {
            carried.insert(managed);
        }
    }
    const idManager& ids = carrier.getIDManager();
    for (lobject* object : going) {
        forEachArrowEnd(*object, [&carried, &ids](RelativeReference& end, RelativeReferenceOwner&) {
            if (end.getTargetID().isNone()) {
                return;
            }
            const std::shared_ptr<ManagedObject> target = ids.findObject(end.getTargetID());
            if (!target || carried.count(target.get()) == 0) {
                end.reset();
            }
        });
    }
}

// The layers the objects (with every object they hold) are on that the
// destination's layers lack come
// along from the document the objects were in, each with its line style
// found or added in the destination's list.
void carryLayers(const std::vector<lobject*>& everyObject, Document& from, Document& to)
{
    genPlanInfo* fromInfo = from.getGenInfo();
    genPlanInfo* toInfo = to.getGenInfo();
    if (&from == &to || fromInfo == nullptr || toInfo == nullptr) {
        return;
    }
    const std::shared_ptr<layerSet> source = from.getLayerGroup().getLayerSet();
    if (!source || !to.getLayerGroup().getLayerSet()) {
        return;
    }
    for (const lobject* object : everyObject) {
        const auto* layered = dynamic_cast<const LayerObject*>(object);
        if (layered == nullptr) {
            continue;
        }
        const LayerID id = layered->getEffectiveLayerId();
        if (to.getLayerGroup().getLayerSet()->contains(id) || !source->contains(id)) {
            continue;
        }
        const std::shared_ptr<const layerSpec> entry = source->getLayerConst(id);
        MainLayerGroup& layers = to.getMainLayerGroup();
        layers.addLayerCopyToAllSets(id, *entry);
        const lineStyleList& fromStyles = fromInfo->getLineStyles();
        if (fromStyles.empty()) {
            continue;
        }
        // The entry names its style by its place in the destination's list.
        const uint16_t style = toInfo->getLineStyles().addLineStyle(fromStyles.getLineStyle(entry->getLineStyle()));
        for (const auto& named : layers.getRegistry()) {
            if (named.second && named.second->contains(id)) {
                named.second->getLayer(id)->setLineStyle(style);
            }
        }
        if (const std::shared_ptr<layerSet> current = layers.getLayerSet(); current && current->contains(id)) {
            current->getLayer(id)->setLineStyle(style);
        }
    }
}

// Below this length an offset moves nothing.
constexpr double kLeastPasteOffset = 1.1920928955078125e-07;

// Keeps the objects the test accepts, in order; the others are left out
// (into the list when one is given) and the user is told their kinds, each
// once, sorted. Whether any was left out.
bool reportLeftOut(std::vector<lobject*>& objects, const std::function<bool(const lobject&)>& accepted,
                   std::vector<lobject*>* leftOut = nullptr)
{
    size_t kept = 0;
    std::set<std::string> refusedNames;
    for (lobject* object : objects) {
        if (accepted(*object)) {
            objects[kept++] = object;
            continue;
        }
        refusedNames.insert(object->getTypeName());
        if (leftOut != nullptr) {
            leftOut->push_back(object);
        }
    }
    objects.resize(kept);
    if (refusedNames.empty()) {
        return false;
    }
    std::string names = "\n";
    for (const std::string& name : refusedNames) {
        names += name + "\n";
    }
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kObjectsLeftOut, nullptr, {}, {names});
    return true;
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
void alignFreeObjectsToWall(const std::vector<lobject*>& objects, basePlan& target, basePlan* surface,
                            const pasteInfo& info, const Location3& reference)
{
    // The wall is looked for about the point hit on a surface, else about
    // the click.
    plan* floor = nullptr;
    std::optional<Location2> anchor;
    if (surface != nullptr && info.hitPoint) {
        floor = surface->getPlanPtr();
        anchor = Location2(info.hitPoint->x, info.hitPoint->y);
    } else if (info.clickPoint) {
        floor = target.getPlanPtr();
        anchor = *info.clickPoint;
    }
    if (objects.empty() || floor == nullptr || !anchor) {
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
    Wall* wall = floor->findNearestWall(*anchor, plan::WallFilter(), false);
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

// The picture's pixels as the clipboard carries them: 0x00RRGGBB, rows
// top-down.
std::optional<ClipboardBitmap> clipboardBitmapOf(const imageObj& image)
{
    if (!image.isOk() || image.getWidth() <= 0 || image.getHeight() <= 0) {
        return std::nullopt;
    }
    ClipboardBitmap bitmap;
    bitmap.width = image.getWidth();
    bitmap.height = image.getHeight();
    // Red, green, blue, rows bottom-up, no padding.
    const std::vector<uint8_t> rgb = image.makeRgbBuffer(false);
    const size_t count = static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height);
    if (rgb.size() != count * 3) {
        return std::nullopt;
    }
    bitmap.pixels.resize(count);
    for (int32_t y = 0; y < bitmap.height; ++y) {
        const size_t from = static_cast<size_t>(bitmap.height - 1 - y) * static_cast<size_t>(bitmap.width) * 3;
        for (int32_t x = 0; x < bitmap.width; ++x) {
            const uint8_t* p = &rgb[from + static_cast<size_t>(x) * 3];
            bitmap.pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)] =
                (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
        }
    }
    return bitmap;
}

// What a copy of one object offers other programs: a text's text, a rich
// text box's RTF, a picture box's picture.
void addSingleObjectFormats(const lobject& object, ClipboardContent& content)
{
    if (const auto* text = dynamic_cast<const textObj*>(&object)) {
        content.text = text->getText();
    } else if (const auto* box = dynamic_cast<const TextBox*>(&object)) {
        content.richText = box->getEmbeddedText().getSourceText().getRtf();
    } else if (const auto* picture = dynamic_cast<const bmpBox*>(&object); picture != nullptr && picture->getImage()) {
        content.bitmap = clipboardBitmapOf(*picture->getImage());
    }
}

// The copies that reached the payload translate the numbers their
// references hold from their sources' to the copies'. A copy left out (one
// deleted because the payload cannot hold it) is no longer in the table and
// is passed over. The references are objects of the table of their own, so
// every object of the payload translates, as after a read.
void repointReferencesToCopies(Document& held, const std::vector<std::pair<const lobject*, const lobject*>>& pairs)
{
    if (pairs.empty()) {
        return;
    }
    idManager& ids = held.getIDManager();
    ids.setRemapping(true);
    try {
        for (const auto& [source, copy] : pairs) {
            const auto* from = dynamic_cast<const ManagedObject*>(source);
            const auto* to = dynamic_cast<const ManagedObject*>(copy);
            if (copy == nullptr || from == nullptr || to == nullptr || !from->hasManager() || !to->hasManager() ||
                &to->getManager() != &held || !ids.holdsObject(to->getID(), to)) {
                continue;
            }
            ids.addRemap(from->getID(), to->getID());
        }
        ids.finishRemapAll();
    } catch (...) {
        ids.setRemapping(false);
        throw;
    }
    ids.setRemapping(false);
}

// The arrows drawn from the copied texts (a rich text box made with its
// arrow keeps it as a line whose start is tied to the box): a text goes with
// its arrow, as the user made them together. An arrow also tied to something
// the copy leaves behind stays, so that no copy points at an object it does
// not carry.
size_t addArrowsOfCopiedTexts(Document& document, std::vector<lobject*>& objects)
{
    std::unordered_set<const lobject*> listed(objects.begin(), objects.end());
    const size_t copiedCount = objects.size();
    for (size_t i = 0; i < copiedCount; ++i) {
        lobject* text = objects[i];
        if (dynamic_cast<TextBox*>(text) == nullptr && dynamic_cast<textObj*>(text) == nullptr) {
            continue;
        }
        const auto* identity = dynamic_cast<const ManagedObject*>(text);
        if (identity == nullptr || !identity->hasManager() || &identity->getManager() != &document) {
            continue;
        }
        std::vector<int> holders;
        document.getRelativeReferences().getOwners(identity->getID(), holders);
        for (const int id : holders) {
            const std::shared_ptr<lobject> found = document.getIDManager().findObject<lobject>(simpleID(uint32_t(id)));
            lobject* holder = found.get();
            if (auto* edge = dynamic_cast<Line*>(holder); edge != nullptr && edge->getOwnerPolyLine() != nullptr) {
                holder = edge->getOwnerPolyLine();
            }
            auto* arrow = dynamic_cast<ArrowInterface*>(holder);
            auto* owner = dynamic_cast<RelativeReferenceOwner*>(holder);
            if (arrow == nullptr || owner == nullptr || holder == text || listed.count(holder) != 0 ||
                !arrow->hasArrows() || !owner->dependsOn(*text) || !holder->isWrittenAsRecord()) {
                continue;
            }
            bool tiedOnlyToCopied = true;
            for (const RelativeReference* end : {&arrow->getStartAttachment(), &arrow->getEndAttachment()}) {
                if (!end->isAttached()) {
                    continue;
                }
                const std::shared_ptr<lobject> target = end->getTarget();
                if (!target || listed.count(target.get()) == 0) {
                    tiedOnlyToCopied = false;
                }
            }
            if (tiedOnlyToCopied) {
                listed.insert(holder);
                objects.push_back(holder);
            }
        }
    }
    return objects.size() - copiedCount;
}

} // namespace

void removeMemberObjects(std::vector<lobject*>& objects)
{
    const std::unordered_set<const lobject*> listed(objects.begin(), objects.end());
    // Members an object names itself (a wall's doors and windows) travel
    // with it too.
    std::unordered_set<const lobject*> memberOfListed;
    for (lobject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        std::vector<lobject*> members;
        object->collectMembers(members);
        for (const lobject* member : members) {
            if (member != object) {
                memberOfListed.insert(member);
            }
        }
    }
    std::unordered_set<const lobject*> kept;
    std::vector<lobject*> result;
    result.reserve(objects.size());
    for (lobject* object : objects) {
        if (object == nullptr || kept.count(object) != 0) {
            continue;
        }
        bool member = memberOfListed.count(object) != 0;
        // A door or window belongs to its wall.
        if (const auto* placed = dynamic_cast<const opening*>(object);
            placed != nullptr && placed->getWall() != nullptr && listed.count(placed->getWall()) != 0) {
            member = true;
        }
        // The owner chain is bounded by the listed objects: a loop cannot
        // hold the walk.
        const lobject* owner = object->getOwner();
        for (size_t steps = 0; owner != nullptr && steps <= objects.size(); ++steps) {
            if (owner != object && listed.count(owner) != 0) {
                member = true;
                break;
            }
            owner = owner->getOwner();
        }
        if (!member) {
            kept.insert(object);
            result.push_back(object);
        }
    }
    objects = std::move(result);
}


namespace {

// Every object the objects hold, themselves first: members (a wall's doors
// and windows, a group's members, a cabinet's symbols) and what a free
// wrapper holds, each once.
std::vector<lobject*> withHeldObjects(const std::vector<lobject*>& objects)
{
    std::vector<lobject*> all;
    std::unordered_set<const lobject*> seen;
    std::vector<lobject*> pending(objects.rbegin(), objects.rend());
    std::vector<lobject*> members;
    while (!pending.empty()) {
        lobject* object = pending.back();
        pending.pop_back();
        if (object == nullptr || isNullObject(object) || !seen.insert(object).second) {
            continue;
        }
        all.push_back(object);
        members.clear();
        object->collectMembers(members);
        if (auto* free = dynamic_cast<FreePlanObject*>(object); free != nullptr && free->getHeldObject() != nullptr) {
            members.push_back(free->getHeldObject());
        }
        if (const auto* group = dynamic_cast<const Group*>(object)) {
            members.insert(members.end(), group->getMembers().begin(), group->getMembers().end());
        }
        if (const auto* box = dynamic_cast<const cabinet*>(object)) {
            std::vector<baseSymbol*> symbols;
            box->collectHeldSymbols(symbols);
            members.insert(members.end(), symbols.begin(), symbols.end());
        }
        pending.insert(pending.end(), members.rbegin(), members.rend());
    }
    return all;
}

template <class T>
void unlistFromSlots(SparsePtrArray<T*>& slots, const std::unordered_set<const lobject*>& gone)
{
    for (int32_t i = slots.size() - 1; i >= 0; --i) {
        if (T* entry = slots.getAt(i); entry != nullptr && gone.count(entry) != 0) {
            slots.setAt(i, nullptr);
        }
    }
}

template <class T>
void unlistFromVector(std::vector<T*>& list, const std::unordered_set<const lobject*>& gone)
{
    list.erase(std::remove_if(list.begin(), list.end(), [&gone](T* entry) { return gone.count(entry) != 0; }),
               list.end());
}

// Takes the objects out of the floor's lists without deleting them: the
// floor no longer holds them, whoever does.
void unlistFrom(plan& floor, const std::unordered_set<const lobject*>& gone)
{
    if (gone.empty()) {
        return;
    }
    unlistFromSlots(floor.getWalls(), gone);
    unlistFromSlots(floor.getCabinets(), gone);
    unlistFromSlots(floor.getRooms(), gone);
    unlistFromSlots(floor.getPlatforms(), gone);
    unlistFromSlots(floor.getWallCorners(), gone);
    unlistFromSlots(floor.getCadDetails(), gone);
    unlistFromSlots(floor.getPicture().getObjectList(), gone);
    unlistFromVector(floor.getAnnotationList(), gone);
    unlistFromVector(floor.getDimensionList(), gone);
    unlistFromVector(floor.getElectricals(), gone);
    unlistFromVector(floor.getBillboards(), gone);
    unlistFromVector(floor.getFreeObjects(), gone);
}

// Objects of the edited plan listed on the payload's floor while it is
// written: the writer takes them as they stand, so a copy costs one write
// and nothing is cloned. They leave the payload's lists on every way out.
class LentObjects {
public:
    LentObjects(basePlan& source, plan& floor) : mFloor(floor)
    {
        // Which of its lists the source keeps each object in: the payload
        // keeps it in the same one.
        auto note = [this](const auto& list, ListKind kind) {
            for (const auto* entry : list) {
                if (entry != nullptr) {
                    mSourceList.emplace(entry, kind);
                }
            }
        };
        note(source.getAnnotationList(), ListKind::annotation);
        note(source.getDimensionList(), ListKind::dimension);
        if (plan* sourceFloor = source.getPlanPtr(); sourceFloor != nullptr && sourceFloor == &source) {
            note(sourceFloor->getElectricals(), ListKind::electrical);
            note(sourceFloor->getBillboards(), ListKind::billboard);
            note(sourceFloor->getPlatforms().getSlots(), ListKind::platform);
            note(sourceFloor->getWallCorners().getSlots(), ListKind::wallCorner);
            note(sourceFloor->getPicture().getObjectList().getSlots(), ListKind::drawing);
        }
    }
    ~LentObjects() { unlistFrom(mFloor, mLent); }
    LentObjects(const LentObjects&) = delete;
    LentObjects& operator=(const LentObjects&) = delete;

    // Lists the object on the payload's floor as its own floor lists it;
    // false when it is kept where the payload has no such list.
    bool lend(lobject& object)
    {
        if (auto* wall = dynamic_cast<Wall*>(&object)) {
            return put(mFloor.getWalls(), wall);
        }
        if (auto* box = dynamic_cast<cabinet*>(&object); box != nullptr && box->isListedInFloor()) {
            return put(mFloor.getCabinets(), box);
        }
        const auto found = mSourceList.find(&object);
        if (found == mSourceList.end()) {
            return false;
        }
        switch (found->second) {
        case ListKind::annotation:
            mFloor.getAnnotationList().push_back(&object);
            break;
        case ListKind::dimension:
            mFloor.getDimensionList().push_back(&object);
            break;
        case ListKind::electrical:
            return put(mFloor.getElectricals(), dynamic_cast<Electrical*>(&object));
        case ListKind::billboard:
            return put(mFloor.getBillboards(), dynamic_cast<BillBoard*>(&object));
        case ListKind::platform:
            return put(mFloor.getPlatforms(), dynamic_cast<platForm*>(&object));
        case ListKind::wallCorner:
            return put(mFloor.getWallCorners(), dynamic_cast<wallCorner*>(&object));
        case ListKind::drawing:
            return put(mFloor.getPicture().getObjectList(), &object);
        }
        mLent.insert(&object);
        return true;
    }

private:
    enum class ListKind { annotation, dimension, electrical, billboard, platform, wallCorner, drawing };

    template <class T>
    bool put(SparsePtrArray<T*>& slots, T* object)
    {
        if (object == nullptr) {
            return false;
        }
        slots.setAt(slots.getFirstFree(), object);
        mLent.insert(object);
        return true;
    }

    template <class T>
    bool put(std::vector<T*>& list, T* object)
    {
        if (object == nullptr) {
            return false;
        }
        list.push_back(object);
        mLent.insert(object);
        return true;
    }

    plan& mFloor;
    std::unordered_map<const lobject*, ListKind> mSourceList;
    std::unordered_set<const lobject*> mLent;
};

// What the plan lists, the members of what it lists too, in list order.
std::vector<lobject*> listedIn(basePlan& sheet)
{
    std::vector<lobject*> listed;
    std::unordered_set<const lobject*> seen;
    const auto note = [&listed, &seen](lobject* object) {
        if (object != nullptr && seen.insert(object).second) {
            listed.push_back(object);
        }
    };
    if (plan* floor = sheet.getPlanPtr(); floor != nullptr && floor == &sheet) {
        floor->forEachObject([&note](lobject& object) { note(&object); }, VisitReach::member);
    }
    for (lobject* object : sheet.getAnnotationList()) {
        note(object);
    }
    for (lobject* object : sheet.getDimensionList()) {
        note(object);
    }
    return listed;
}

// Deletes from the plan, as the Delete command does, whatever it lists that
// it did not list before (a member goes with its owner).
void deleteNewcomers(basePlan& sheet, const std::vector<lobject*>& before)
{
    const std::unordered_set<const lobject*> known(before.begin(), before.end());
    std::vector<lobject*> newcomers;
    for (lobject* object : listedIn(sheet)) {
        if (known.count(object) == 0) {
            newcomers.push_back(object);
        }
    }
    removeMemberObjects(newcomers);
    for (lobject* object : newcomers) {
        if (object->getBasePlanPtr() == nullptr && sheet.holdsObject(object)) {
            sheet.removeObject(object);
        }
        object->deleteFromPlan();
    }
}

} // namespace

PlanCopyData::PlanCopyData() = default;

PlanCopyData::~PlanCopyData()
{
    clear();
}

void PlanCopyData::clear()
{
    if (mDocument) {
        mDocument->release(true);
        mDocument.reset();
    }
}

void PlanCopyData::reset()
{
    clear();
    mDocument = std::make_unique<Document>();
    if (mDocument->getGenInfo() == nullptr) {
        mDocument->setGenInfo(std::make_unique<genPlanInfo>(mDocument.get()));
    }
    mDocument->setDocFlags(mDocument->getDocFlags() | Document::kClipboardDocumentFlag);
    if (mDocument->getFloorPlan(1) == nullptr) {
        mDocument->setFloorPlan(1, std::make_unique<plan>(mDocument.get()));
    }
    // The payload carries no rooms: they are made again where it is pasted.
    mDocument->getFloorPlan(1)->setRoomsDirty(0);
}

plan* PlanCopyData::getFloor() const
{
    return mDocument ? mDocument->getFloorPlan(1) : nullptr;
}

std::vector<lobject*> PlanCopyData::collectObjects() const
{
    std::vector<lobject*> objects;
    if (!mDocument) {
        return objects;
    }
    mDocument->forEachFloor([&objects](plan& floorPlan) {
        floorPlan.forEachObject(
            [&objects](lobject& object) {
                if (object.isWrittenAsRecord()) {
                    objects.push_back(&object);
                }
            },
            VisitReach::member);
    });
    removeMemberObjects(objects);
    // Then the objects travelling without their owners.
    mDocument->forEachFloor([&objects](plan& floorPlan) {
        for (FreePlanObject* wrapper : floorPlan.getFreeObjects()) {
            if (wrapper != nullptr) {
                objects.push_back(wrapper);
            }
        }
    });
    return objects;
}

std::vector<uint8_t> PlanCopyData::toBytes() const
{
    if (!mDocument) {
        return {};
    }
    const MessageModeGuard logOnly(kModeLogOnly);
    memoryBufferIOStream stream(Document::kCurrentFileVersion, baseIOStream::kAccessReadWrite, 0);
    if (mDocument->writeToStream(stream) != 0) {
        return {};
    }
    return stream.bytes();
}

bool PlanCopyData::fromBytes(const std::vector<uint8_t>& bytes)
{
    clear();
    if (bytes.empty()) {
        return false;
    }
    const MessageModeGuard logOnly(kModeLogOnly);
    memoryBufferIOStream stream(Document::kCurrentFileVersion, baseIOStream::kAccessReadWrite, 0);
    stream.assign(bytes.data(), bytes.size());
    auto document = std::make_unique<Document>();
    bool read = false;
    try {
        read = document->readFromStreamComplete(stream);
    } catch (...) {
        read = false;
    }
    if (!read || document->getFloorPlan(1) == nullptr) {
        document->release(true);
        return false;
    }
    mDocument = std::move(document);
    return true;
}

bool PlanCopyData::copyFrom(Document& document, const std::vector<lobject*>& objects)
{
    mSingleFormats = ClipboardContent();
    // Objects that are not stored (and so cannot be read back) stay, and a
    // member travels inside its owner.
    std::vector<lobject*> written;
    for (lobject* object : objects) {
        // An edit area is written only into a copy of its document: the
        // edit-area payload is one.
        const bool area = isEditAreaFormat() && dynamic_cast<const EditAreaPolyline*>(object) != nullptr;
        if (object != nullptr && (object->isWrittenAsRecord() || area)) {
            written.push_back(object);
        }
    }
    // Appended after the selected objects: the first stays the first.
    const size_t arrowsTaken = addArrowsOfCopiedTexts(document, written);
    removeMemberObjects(written);
    // What exists only through what surrounds it (a room, a landing, a
    // wall's reference outline) stays; the user is told which kinds.
    reportLeftOut(written, [](const lobject& object) { return PasteAllowedBehaviorsVisitor::canStandAlone(object); });
    // Nothing that can travel: the clipboard keeps what it held, and a Cut
    // deletes nothing.
    if (written.empty()) {
        return false;
    }
    reset();
    Document& held = *getDocument();
    plan& floor = *getFloor();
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
    if (document.getGenInfo() != nullptr) {
        held.getGenInfo()->getMaterialTable().assign(document.getGenInfo()->getMaterialTable());
    }
    carryLayers(withHeldObjects(written), document, held);
    // The objects the payload's floor can list as the edited plan lists them
    // are written as they stand; a door or window copied without its wall,
    // and whatever the payload has no list for, travel as copies of their
    // own (a copy of a free object is wrapped with its place).
    basePlan* sourcePlan = written.front()->getBasePlanPtr();
    std::optional<LentObjects> lent;
    if (sourcePlan != nullptr) {
        lent.emplace(*sourcePlan, floor);
    }
    std::vector<lobject*> copied;
    size_t lentCount = 0;
    for (lobject* object : written) {
        if (!object->canPlaceIn(&floor)) {
            continue;
        }
        if (!object->canBeFree() && object->getBasePlanPtr() == sourcePlan && lent && lent->lend(*object)) {
            ++lentCount;
            continue;
        }
        copied.push_back(object);
    }
    std::vector<lobject*> copies = recordCopies(copied, symbolHolders(copied));
    for (cabinet* box : symbolHolders(copies)) {
        box->dropRecordedMaterials();
    }
    joinCarrier(symbolHolders(copies), held);
    // A door or window copied without its wall travels as a free object of
    // the payload's floor, at the place and facing the way it stood.
    const bool framesKnown = copies.size() == copied.size();
    // Each copy with the number its source has in the edited document: the
    // references among the copies (an arrow tied to a box copied with it)
    // are turned from the sources to the copies once they have numbers of
    // their own in the payload.
    std::vector<std::pair<const lobject*, const lobject*>> sourceOfCopy;
    if (framesKnown) {
        for (size_t i = 0; i < copies.size(); ++i) {
            sourceOfCopy.emplace_back(copied[i], copies[i]);
        }
    }
    size_t kept = 0;
    size_t freed = 0;
    for (size_t i = 0; i < copies.size(); ++i) {
        lobject* object = copies[i];
        if (!object->canPlaceIn(&floor)) {
            delete object;
            if (framesKnown) {
                sourceOfCopy[i].second = nullptr;
            }
            continue;
        }
        if (object->canBeFree() && !object->isInOwner()) {
            const segment3 frame = framesKnown ? freeFrameOf(*copied[i]) : freeFrameOf(*object);
            if (floor.addFreeObject(object, frame) != nullptr) {
                ++freed;
                continue;
            }
        }
        object->initForPlan(&floor, &floor);
        // An area lives outside the floor's drawing: the payload's number
        // makes it the payload's, which is what lets it be written there.
        if (auto* area = dynamic_cast<EditAreaPolyline*>(object)) {
            static_cast<ManagedObject&>(*area).setDocument(held);
        }
        copies[kept++] = object;
    }
    copies.resize(kept);
    if (copies.empty() && freed == 0 && lentCount == 0) {
        return false;
    }
    addPastedToPlan(floor, copies);
    repointReferencesToCopies(held, sourceOfCopy);
    // The copy succeeds only when the payload holds an object to paste.
    const std::vector<lobject*> travelling = collectObjects();
    if (travelling.empty()) {
        return false;
    }
    if (arrowsTaken > 0 && travelling.size() == 1 + arrowsTaken) {
        // One text with its arrows is one object for other programs too.
        addSingleObjectFormats(*written.front(), mSingleFormats);
    } else if (travelling.size() == 1) {
        // The selected object itself: its copy carries only what its record
        // stores.
        addSingleObjectFormats(written.size() == 1 ? *written.front() : *travelling.front(), mSingleFormats);
    }
    const bool put = putOnClipboard();
    // The lent objects go back to their own plan alone; the clipboard holds
    // the copy.
    lent.reset();
    clear();
    return put;
}

bool PlanCopyData::putOnClipboard()
{
    if (!hasData()) {
        return false;
    }
    ClipboardContent content = mSingleFormats;
    content.planBytes = toBytes();
    content.editArea = isEditAreaFormat();
    if (content.planBytes->empty()) {
        return false;
    }
    ClipboardAccess& clipboard = ClipboardAccess::getInstance();
    clipboard.clear();
    return clipboard.put(content);
}

void PlanCopyData::readFromClipboard()
{
    clear();
    std::vector<uint8_t> bytes;
    if (ClipboardAccess::getInstance().readPlanBytes(bytes)) {
        fromBytes(bytes);
    }
}

void PlanCopyData::getBounds(BoundingBox& box) const
{
    for (const lobject* object : collectObjects()) {
        object->addToBounds(nullptr, box);
    }
}

bool PlanCopyData::paste(pasteInfo& info, std::vector<lobject*>& pasted)
{
    if (info.destPlan == nullptr || !hasData()) {
        return false;
    }
    // A paste that fails on its way is told as the program's internal
    // error; the plans it went into keep what they held before and nothing
    // of it.
    std::vector<basePlan*> receivers;
    for (basePlan* sheet : {receivingPlan(info.destPlan), receivingPlan(info.facePlan)}) {
        if (sheet != nullptr && std::find(receivers.begin(), receivers.end(), sheet) == receivers.end()) {
            receivers.push_back(sheet);
        }
    }
    std::vector<std::vector<lobject*>> before;
    for (basePlan* sheet : receivers) {
        before.push_back(listedIn(*sheet));
    }
    const size_t pastedBefore = pasted.size();
    try {
        return placeHeldObjects(info, pasted);
    } catch (...) {
    }
    for (size_t i = 0; i < receivers.size(); ++i) {
        deleteNewcomers(*receivers[i], before[i]);
    }
    pasted.resize(pastedBefore);
    getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kUnknownExceptionCode);
    info.messageShown = true;
    return false;
}

bool PlanCopyData::placeHeldObjects(pasteInfo& info, std::vector<lobject*>& pasted)
{
    const std::vector<lobject*> travelling = collectObjects();
    if (travelling.empty()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNothingInPayload, nullptr, {});
        info.messageShown = true;
        return false;
    }
    Document& carrier = *getDocument();
    basePlan* receiving = receivingPlan(info.destPlan);
    if (receiving == nullptr) {
        return false;
    }
    basePlan& target = *receiving;
    basePlan* surface = receivingPlan(info.facePlan);
    // A click in a plan is a point in space too, on the floor; in a 3D view
    // only the point hit on a surface is.
    if (info.clickPoint && !info.hitPoint && dynamic_cast<viewScene*>(info.destPlan) == nullptr) {
        info.hitPoint = Location3(info.clickPoint->x, info.clickPoint->y, 0.0);
    }
    // A request that names no point and no offset keeps the copied place.
    if (!info.clickPoint && !info.hitPoint && !info.moveOffset && !info.hitOffset) {
        info.moveOffset = Location2(0.0, 0.0);
        info.hitOffset = Location3(0.0, 0.0, 0.0);
    }
    const bool hasMove = info.clickPoint.has_value() || info.moveOffset.has_value();
    const bool hasHit = info.hitPoint.has_value() || info.hitOffset.has_value();
    // An object the plan refuses (a second terrain the user keeps out, a
    // plan object on a layout, what the view does not show, what the
    // request gives no place) stays in the payload and goes with it; the
    // user is told which kinds were left out, each once.
    std::vector<lobject*> read = travelling;
    if (reportLeftOut(read, [&info, hasMove, hasHit, this](const lobject& object) {
            return isPasteable(info, object, hasMove, hasHit, *getDocument());
        })) {
        info.messageShown = true;
    }
    if (read.empty()) {
        return false;
    }
    // A cabinet that travelled as a copy is a plain cabinet of the plan.
    for (cabinet* box : symbolHolders(read)) {
        box->resetPasteState();
    }
    // The payload is read for this paste alone: its objects themselves
    // leave its lists and become the plan's, nothing is copied again.
    const std::vector<lobject*> held = withHeldObjects(read);
    {
        const std::unordered_set<const lobject*> leaving(held.begin(), held.end());
        carrier.forEachFloor([&leaving](plan& floor) { unlistFrom(floor, leaving); });
    }
    // Cabinets carry the materials they use by name into the plan's table;
    // back in the document they came from the numbers are right as they
    // stand (a table may hold the same material twice).
    const bool backHome = target.getDocument() != nullptr && target.getDocument() == info.copiedFrom;
    if (!backHome) {
        for (cabinet* box : symbolHolders(read)) {
            if (box->hasNoMaterials()) {
                box->recordMaterials(nullptr);
            }
        }
    }
    // Pasted block instances take the carrier's blocks along into the plan's
    // document as they join it. Back in the source document a block still at
    // its number is the one copied: such an instance leaves the carrier
    // first, and joins the plan naming that block as it stands.
    genPlanInfo* targetInfo = target.getGenInfo();
    for (cadBlockInst* instance : blockInstances(read)) {
        if (!backHome || targetInfo == nullptr || !instance->namesDocumentBlock()) {
            continue;
        }
        const int32_t id = instance->getBlockId();
        const bool stillThere =
            id >= 0 && id < targetInfo->getCadBlocks().size() && targetInfo->getCadBlocks().getAt(id) != nullptr;
        if (stillThere && instance->hasManager() && &instance->getManager() == &carrier) {
            instance->releaseIdentity();
        }
    }
    // The objects take identities of the plan's document; references among
    // them follow to the new numbers.
    Document* targetDocument = target.getDocument();
    if (targetDocument != nullptr) {
        carryLayers(held, carrier, *targetDocument);
    }
    // An arrow tied to an object the paste does not carry lets go of it in
    // another document: there its number names an object of that document
    // that has nothing to do with the arrow. Back home the number still
    // names the object the arrow was tied to, and the tie stays.
    if (!backHome) {
        dropTiesToObjectsLeftBehind(held, carrier);
    }
    std::optional<RemapGuard> remapping;
    if (targetDocument != nullptr) {
        remapping.emplace(targetDocument->getIDManager());
    }
    // Each object goes to its floor: what stands in space to the floor of
    // the surface hit, when there is one, the rest to the view's.
    const auto floorOf = [&target, surface](const lobject& object) -> basePlan& {
        return surface != nullptr && isPlacedIn3D(object) ? *surface : target;
    };
    for (lobject* object : read) {
        basePlan& floor = floorOf(*object);
        object->initForPlan(&floor, &floor);
        // A cabinet's outline depends on the walls it stands against there.
        if (auto* box = dynamic_cast<cabinet*>(object)) {
            box->update();
        }
    }
    if (targetDocument != nullptr) {
        // Taken afresh: joining the plan may have replaced what an object
        // holds.
        for (lobject* object : withHeldObjects(read)) {
            // Every identity the payload gave, also of objects that do not
            // count as managed for the edit (plain lines).
            auto* managed = dynamic_cast<ManagedObject*>(object);
            if (managed != nullptr && managed->hasManager() && &managed->getManager() == &carrier) {
                managed->setDocument(*targetDocument);
            }
        }
        remapping->finish();
    }
    // The centre of the copied objects' bounds, as they stand in the plan at
    // their copied place, lands on the paste point.
    BoundingBox bounds(0);
    for (const lobject* object : read) {
        object->addToBounds(info.view, bounds);
    }
    info.referencePoint = bounds.isValid()
                              ? Location3((bounds.minX + bounds.maxX) / 2.0, (bounds.minY + bounds.maxY) / 2.0, 0.0)
                              : Location3();
    const Location3& reference = info.referencePoint;
    if (info.clickPoint) {
        info.moveOffset = Location2(info.clickPoint->x - reference.x, info.clickPoint->y - reference.y);
    }
    if (info.hitPoint) {
        info.hitOffset = Location3(info.hitPoint->x - reference.x, info.hitPoint->y - reference.y, 0.0);
    }
    alignFreeObjectsToWall(read, target, surface, info, reference);
    for (lobject* object : read) {
        Location3 offset;
        if (isPlacedIn3D(*object) && surface != nullptr && info.hitOffset) {
            offset = *info.hitOffset;
        } else if (info.moveOffset) {
            offset = Location3(info.moveOffset->x, info.moveOffset->y, 0.0);
        } else if (info.hitOffset) {
            offset = *info.hitOffset;
        }
        if (std::hypot(offset.x, offset.y, offset.z) > kLeastPasteOffset) {
            object->move(offset);
        }
    }
    unwrapFreeObjects(read);
    basePlan* wrappersPlan = surface != nullptr ? surface : &target;
    if (plan* floor = wrappersPlan->getPlanPtr(); floor != nullptr) {
        floor->clearPendingList();
        floor->deleteFreeObjects();
    }
    if (read.empty()) {
        leaveCarrier(symbolHolders(read), carrier);
        info.messageShown = true;
        return false;
    }
    // Each floor's lists are looked through once for all its objects.
    std::vector<lobject*> toTarget;
    std::vector<lobject*> toSurface;
    for (lobject* object : read) {
        // A pasted edit area joins no list of the plan: like one drawn, it
        // lives with the edit that selects it, by its number.
        if (dynamic_cast<const EditAreaPolyline*>(object) != nullptr) {
            continue;
        }
        (&floorOf(*object) == &target ? toTarget : toSurface).push_back(object);
    }
    addPastedToPlan(target, toTarget);
    if (!toSurface.empty()) {
        addPastedToPlan(*surface, toSurface);
    }
    pasted.insert(pasted.end(), read.begin(), read.end());
    leaveCarrier(symbolHolders(read), carrier);
    // Dimension lines measure again where they landed.
    for (lobject* object : read) {
        if (auto* line = dynamic_cast<dimenLine*>(object)) {
            line->afterPaste();
        }
    }
    // Every pasted cabinet stands against the walls and cabinets where it
    // lands, once all of them are in the plan; one pasted alone first finds
    // its own place at the paste point.
    info.objectCount = read.size();
    for (lobject* object : read) {
        if (auto* pastedCabinet = dynamic_cast<cabinet*>(object)) {
            pastedCabinet->paste(info);
        }
    }
    return true;
}
