/*
 * Supplies the base behaviour of a model object, which derived classes override where they differ.
 * Many methods are neutral answers that do nothing or return null, zero or a fixed truth value.
 * Others are built on these hooks, so one override can change several results: the movement
 * helpers end in move, the symbol loops rest on numSymbols and getSymbol, and type comparison
 * rests on which. Ownership is read through owner links, and getRootOwner and skipsFaceUpdate
 * follow it upwards. Methods that belong together, such as a count and its indexed getter, have to
 * be overridden together to stay consistent.
 */
#include "model/lobject.h"

#include <set>

#include "shell/StringTable.h"
#include "cabinets/ArchitecturalBlockComponent.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "edit/EditObjectCopy.h"
#include "error/MessageKind.h"
#include "shape/OrientedBox3.h"
#include "error/MessagingSystem.h"
#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/TransformTypes.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "foundation/rgbColor.h"
#include "materials/MaterialObject.h"
#include "model/DistributedObjectChild.h"
#include "model/FindInfo.h"
#include "model/ObjectCopyMap.h"
#include "model/ObjectReference.h"
#include "model/managedObject.h"
#include "shape/ManufacturerTable.h"
#include "symbols/baseSymbol.h"
#include "text/fontObj.h"
#include "text/objectLabel.h"

// The layer number that getLayerNumber gives for objects whose class has none of its own. It is a
// mutable global, so assigning it changes the answer for all of those objects at once.
int16_t gDefaultLayoutLayer = 1;

namespace {

// Internal-error trace of an operation that the object's class does not support.
constexpr long long kUnsupportedOperation = 314010020;
// "This kind of object does not support this property operation."
constexpr int kNoPropertyComparison = 272002212;

} // namespace

bool lobject::accept(BaseVisitor& visitor) const
{
    return visiting::acceptAsRoot<lobject>(*this, visitor);
}

bool lobject::accept(BaseVisitor& visitor)
{
    return visiting::acceptAsRoot<lobject>(*this, visitor);
}

// --- Persistence ----------------------------------------------------------------

baseIOStream& lobject::read(baseIOStream& stream)
{
    // Older streams hold four bytes at this place that are not used. They have to be passed over,
    // or whatever a derived class reads next would start four bytes too early.
    if (stream.getVersion() < kVersionObjectUnpadded) {
        stream.skip(4);
    }
    return stream;
}

// Stores nothing, which matches what read consumes from a stream of the newest version. Data added
// here would need a version test in read, so that older files still load.
baseIOStream& lobject::write(baseIOStream& stream)
{
    return stream;
}

void lobject::convertAfterRead(pictIO&) {}

baseIOStream& lobject::readReferences(baseIOStream& stream)
{
    return stream;
}

baseIOStream& lobject::writeReferences(baseIOStream& stream)
{
    return stream;
}

void lobject::afterRead(baseIOStream&) {}

void lobject::afterWrite(baseIOStream&) {}

bool lobject::isWrittenAsRecord() const
{
    return true;
}

// --- Library symbols and images ---------------------------------------------------

void lobject::reloadImage() {}

lobject* lobject::getLibraryObject()
{
    return nullptr;
}

// Slots may be empty, so each pointer is tested, and the search ends at the first match. An object
// without symbols gives false.
bool lobject::hasLibrarySymbol() const
{
    for (int32_t i = 0; i < numSymbols(); ++i) {
        const baseSymbol* symbol = getSymbol(i);
        if (symbol != nullptr && symbol->hasLibrarySymbol()) {
            return true;
        }
    }
    return false;
}

void lobject::setLibrarySymbol(bool librarySymbol)
{
    for (int32_t i = 0; i < numSymbols(); ++i) {
        if (baseSymbol* symbol = getSymbol(i)) {
            symbol->setLibrarySymbol(librarySymbol);
        }
    }
}

// The count is asked again before each step, so an operation that adds or removes symbol slots
// also changes how far this loop runs. Empty slots are passed over.
void lobject::applyToSymbols(const std::function<void(baseSymbol&)>& operation)
{
    for (int32_t i = 0; i < numSymbols(); ++i) {
        if (baseSymbol* symbol = getSymbol(i)) {
            operation(*symbol);
        }
    }
}

// --- Identity and manufacturers -----------------------------------------------------

bool lobject::isManagedObject() const
{
    // Tests the dynamic type, since a derived class may inherit from ManagedObject beside lobject.
    // The answer is fixed by the class and does not depend on whether the object has a manager.
    return dynamic_cast<const ManagedObject*>(this) != nullptr;
}

bool lobject::isManagedAndLoose() const
{
    return false;
}

void lobject::updateMaterialFromOwner() {}

void lobject::readShortArray(baseIOStream&) {}

const ManufacturerRef* lobject::getManufacturerRef() const
{
    return nullptr;
}

void lobject::setManufacturerRef(int32_t) {}

// An object without a manufacturer reference counts as not locked, which in turn lets canResize
// answer true.
bool lobject::getManufacturerFlag() const
{
    const ManufacturerRef* reference = getManufacturerRef();
    return reference != nullptr && reference->isLocked();
}

// --- Drawing --------------------------------------------------------------------------

void lobject::drawObject(drawingContext&) {}

void lobject::draw(drawingContext& context)
{
    drawObject(context);
}

bool lobject::alwaysDisplayed() const
{
    return false;
}

bool lobject::neverDisplayed() const
{
    return false;
}

// The context plays no part here; a class whose visibility depends on what is being drawn
// overrides this and not neverDisplayed.
bool lobject::isHiddenIn(const drawingContext&) const
{
    return neverDisplayed();
}

// --- Bounds ---------------------------------------------------------------------------

void lobject::addToBounds(TovelView*, BoundingBox&) const {}

// Writes the world axes as unit vectors and touches no other member of the frame, so the caller
// has to fill in the rest.
void lobject::getAxes(OrientedBox3& frame) const
{
    frame.x = {1.0, 0.0, 0.0};
    frame.y = {0.0, 1.0, 0.0};
    frame.z = {0.0, 0.0, 1.0};
}

bool lobject::belongsToView(const TovelView&) const
{
    // Only building and site objects shown in 3D windows, and objects of the
    // view's plan, belong to a view; neither views nor objects tell that yet.
    return false;
}

// --- Hit tests and editing ------------------------------------------------------------

void lobject::findHit(FindInfo&, FindInfoResult&) {}

EditBehaviorGroup* lobject::getEditHandles(EditInfo&)
{
    return nullptr;
}

void lobject::move(const Location3&) {}

bool lobject::getFlag4() const
{
    return false;
}

bool lobject::getFlag5() const
{
    return false;
}

void lobject::setFlag4(bool) {}

void lobject::setFlag5(bool) {}

// Drops the context and moves as usual, so a class that overrides move alone gets the same result
// from both calls.
void lobject::moveIn(drawingContext&, const Location3& offset)
{
    move(offset);
}

void lobject::moveBy(const Vector2& offset)
{
    // The vector is a direction with a separate length, so the two are multiplied: direction (0.6,
    // 0.8) with length 5 moves the object by (3, 4). The height stays unchanged, and nothing
    // happens unless the class overrides move.
    move(Location3(offset.dx * offset.length, offset.dy * offset.length, 0.0));
}

void lobject::ownerChanged() {}

bool lobject::hasOwner() const
{
    return false;
}

void lobject::transform(const ::transform&) {}

void lobject::scale(const Location2&, double, double) {}

void lobject::setBox(const pvector&) {}

// Makes no test for being closed; a class that can be open has to add it in an override.
void lobject::setBoxIfClosed(const pvector& box)
{
    setBox(box);
}

void lobject::setElevation(double) {}

// --- Edges ------------------------------------------------------------------------------

int32_t lobject::numEdges() const
{
    return 0;
}

int32_t lobject::offsetEdge(int32_t, double, edit*)
{
    return 0;
}

pvector lobject::getEdgeBox(int32_t) const
{
    return pvector();
}

void lobject::setEndPoint(int16_t, const Location2&, int16_t) {}

// Whatever end is asked for, the answer is the object's position, so both ends coincide until a
// class overrides this.
Location2 lobject::getEndPoint(int16_t) const
{
    return getPosition();
}

bool lobject::splitAt(const Location2&)
{
    return false;
}

void lobject::setEndEdge(int32_t, const Location2&, const Location2&) {}

// Forwards with a fixed false for the end argument, as getEdge and curveEdge do. Overriding the
// AtEnd form is therefore enough to serve both calls.
bool lobject::edgeQuery(int32_t edge, int16_t query)
{
    return edgeQueryAtEnd(edge, query, false);
}

bool lobject::edgeQueryAtEnd(int32_t, int16_t, bool)
{
    return true;
}

Line* lobject::getEdge(int32_t edge)
{
    return getEdgeAtEnd(edge, false);
}

void lobject::getEdge(pvector& out, edit*, int32_t) const
{
    // All zero, direction included.
    out = pvector(Location2(0.0, 0.0), Vector2(0.0, 0.0, 0.0));
}

void lobject::getFaceEditSurface(std::shared_ptr<FindInfoData>& out, const TovelView&, const Face&) const
{
    out.reset();
}

Line* lobject::getEdgeAtEnd(int32_t, bool)
{
    return nullptr;
}

lobject* lobject::curveEdge(int32_t edge)
{
    return curveEdgeAtEnd(edge, false);
}

lobject* lobject::curveEdgeAtEnd(int32_t, bool)
{
    return nullptr;
}

// The edge index is ignored and the end alone selects what moves. The result is this object and
// not a new one, so the caller gains nothing to delete.
lobject* lobject::endEdgeOperation(int32_t, int16_t end, const Location2& point, int16_t flags)
{
    setEndPoint(end, point, flags);
    return this;
}

void lobject::edgeOperation(int32_t, int16_t) {}

// Answers with the box of the whole object, unlike the overload without the second number, which
// gives a default-constructed pvector.
pvector lobject::getEdgeBox(int32_t, int16_t) const
{
    return getBox();
}

bool lobject::edgeOperation2(int32_t, int16_t)
{
    return false;
}

bool lobject::insertVertex(int32_t, const Location2&)
{
    return false;
}

void lobject::dragEdge(int32_t, const Location2&, int32_t) {}

// Edge editing is opt-in: this query and the similar ones below answer false, in line with edge
// operations that do nothing. A class that turns one to true has to override the matching
// operation as well.
bool lobject::canDragEdges() const
{
    return false;
}

int32_t lobject::numEdgesOnSurface(const FindInfoData* surface) const
{
    // A null surface and the shared default object both stand for the plan; the default is
    // recognised by its address, not by its contents. On another surface the answer is 4, whatever
    // numEdges says.
    const bool planSurface = surface == nullptr || surface == FindInfoData::sharedDefault().get();
    return planSurface ? numEdges() : 4;
}

bool lobject::canEditEdges() const
{
    return false;
}

bool lobject::canMoveEnds() const
{
    return false;
}

bool lobject::canCurveEdges() const
{
    return false;
}

bool lobject::canStraightenEdges() const
{
    return false;
}

// The arc record is left untouched, so a caller may use it only after a result of true.
bool lobject::getArcRecord(edit*, int16_t, int32_t, ArcGeometry&) const
{
    return false;
}

bool lobject::setEdgeArc(edit*, int32_t, const ArcGeometry&)
{
    return false;
}

bool lobject::canOffsetConcentric() const
{
    return false;
}

void lobject::offsetOutline(double) {}

bool lobject::isOrientationLocked() const
{
    return false;
}

void lobject::setOrientationLocked(bool) {}

void lobject::getEditCategories(std::vector<int16_t>&) const {}

// Does not tell the handles apart: each gets the box of the whole object.
pvector lobject::getSideOfHandle(int32_t) const
{
    return getBox();
}

// --- Copies -------------------------------------------------------------------------------

lobject* lobject::clone() const
{
    // The base cannot copy itself, so null is a normal result that callers have to expect.
    // cloneForPlan, cloneAtOrigin and makeEditCopy all pass through here.
    return nullptr;
}

lobject* lobject::cloneForPlan(const lobject*) const
{
    return clone();
}

std::unique_ptr<lobject> lobject::makeLibrarySymbol(int32_t) const
{
    return nullptr;
}

std::unique_ptr<lobject> lobject::cloneAtOrigin() const
{
    std::unique_ptr<lobject> copy(clone());
    if (copy) {
        // Moves the copy by the origin minus its insertion point: a copy inserted at (3, 4) moves
        // by (-3, -4). This object itself stays where it is.
        copy->moveBy(Location2(0.0, 0.0) - copy->getInsertPoint());
    }
    return copy;
}

EditObjectCopy lobject::makeEditCopy() const
{
    // The shared pointer takes ownership of the clone. For a class without clone it is empty, and
    // the edit copy is then built around an empty pointer.
    return EditObjectCopy(std::shared_ptr<lobject>(clone()));
}

void lobject::invalidate() {}

bool lobject::acceptsInvalidation() const
{
    return true;
}

// --- Registration and update ----------------------------------------------------------------

int32_t lobject::update(int32_t)
{
    // The argument is ignored and the plain update does the work. The 0 is fixed, so it says
    // nothing about whether the update changed anything.
    update();
    return 0;
}

void lobject::drawLabel(drawingContext&) {}

void lobject::writeToRecordFile(pictIO&) {}

// --- Names and labels ---------------------------------------------------------------------------

int32_t lobject::getTypeNameStringId() const
{
    return kUnknownObjectNameId;
}

int32_t lobject::getTypeNameStringId2() const
{
    return kUnknownObjectNameId;
}

std::string lobject::getTypeName() const
{
    // Goes through the overridable id, so a class gets its own type name by returning another
    // string id.
    return loadResourceString(getTypeNameStringId());
}

bool lobject::needsJoinPlan() const
{
    return false;
}

basePlan* lobject::getBasePlanPtr() const
{
    return nullptr;
}

bool lobject::hasLabelRecord() const
{
    return false;
}

bool lobject::showsLabel() const
{
    return false;
}

std::string lobject::getLabel() const
{
    return {};
}

bool lobject::isLabelDisplayed(const drawingContext& context) const
{
    // Asks for the label's layer alone, which is layer 0 unless getLabelLayer is overridden. It
    // does not consult showsLabel, so that remains a separate question for the caller.
    return context.isLayerDisplayed(getLabelLayer());
}

void lobject::setLabelPosition(const Location2&)
{
    VIX_ASSERT(false);
}

Location2 lobject::getLabelPosition() const
{
    // Only a class with a label position may be asked for it. The origin is returned so that there
    // is a defined value if execution goes on after the failed check.
    VIX_ASSERT(false);
    return Location2(0.0, 0.0);
}

LayerID lobject::getLabelLayer() const
{
    return LayerID(0);
}

void lobject::transferToPlan(basePlan&, basePlan&) {}

void lobject::addRelativeReferences(basePlan*) {}

void lobject::makeReference(ObjectReference&) const {}

pvector lobject::resolveReference(const ObjectReference&) const
{
    return pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, 0.0));
}

int32_t lobject::getDimensionMarkKind(int32_t&) const
{
    // Reaching this is an internal error, reported before returning. The reference argument is not
    // written, so with a result of -1 the caller must not use it.
    reportInternalError(__FILE_NAME__, __LINE__, kUnsupportedOperation);
    return -1;
}

void lobject::applyDefaults() {}

void lobject::addSnapPoints(std::vector<Location2>&) const {}

void lobject::addEndPointSnapTargets(SnapTargetList&) const {}

void lobject::collectBuiltParts(std::vector<const lobject*>&) const {}

lobject* lobject::getCopyInMap(const ObjectCopyMap& copies) const
{
    return copies.find(this);
}

// Leaves the pointer as it was, so a caller has to set it to null beforehand to notice that no
// plan information was given.
void lobject::getPlanInfo(genPlanInfo*&) const {}

// Gives the identity, factor 1 and no offset, and reports it as set, so a caller can apply the
// result without treating unscaled objects as a special case.
void lobject::getScale(double& scaleFactor, Location2& offset, bool& isSet) const
{
    scaleFactor = 1.0;
    offset = Location2(0.0, 0.0);
    isSet = true;
}

bool lobject::isManagedIn(const Document&) const
{
    return isManagedObject();
}

void lobject::setSizeIndex(int16_t) {}

void lobject::setSecondSizeIndex(int16_t) {}

PlotLineArray* lobject::getPlotLines(drawingContext*, int32_t&, int32_t&, double&)
{
    return nullptr;
}

bool lobject::isCurved() const
{
    return false;
}

bool lobject::toggle(int16_t)
{
    return false;
}

// --- Material children and symbols ------------------------------------------------------------------

int32_t lobject::numMaterialChildren() const
{
    // By default the material children are the symbols. A class that changes this count must
    // change both getMaterialChild overloads too, since the loops use the count as their index
    // bound.
    return numSymbols();
}

lobject* lobject::getMaterialChild(int32_t index)
{
    return getSymbol(index);
}

const lobject* lobject::getMaterialChild(int32_t index) const
{
    return getSymbol(index);
}

lobject* lobject::getPartObject(int32_t)
{
    return nullptr;
}

int32_t lobject::numSymbols() const
{
    return 0;
}

baseSymbol* lobject::getSymbol(int32_t) const
{
    return nullptr;
}

void lobject::setSymbol(int32_t, baseSymbol*) {}

void lobject::setSymbol(int32_t index, baseSymbol* symbol, bool /*keepOld*/)
{
    // The flag is dropped here; a class that has to tell the two cases apart overrides this
    // overload as well as the shorter one.
    setSymbol(index, symbol);
}

void lobject::applyPlanDefaults(const genPlanInfo&) {}

pvector lobject::getSymbolBox() const
{
    return pvector();
}

// --- Generic properties ---------------------------------------------------------------------------------

GenPropList* lobject::getGenericPropertyList(edit&)
{
    return nullptr;
}

void lobject::getGenericPropertyValue(int32_t, GenProp&) const {}

void lobject::setGenericPropertyValue(int32_t, const GenProp&) {}

int32_t lobject::selectMatching(GenPropList&)
{
    return 0;
}

bool lobject::matchesProperties(const GenPropList&, const lobject&) const
{
    return false;
}

// --- Materials --------------------------------------------------------------------------------------------

bool lobject::hasSymbol() const
{
    return false;
}

int16_t lobject::getMaterialNumber(int32_t) const
{
    return kNoMaterial;
}

void lobject::setMaterialNumber(int32_t, int16_t) {}

int16_t lobject::getDefaultMaterialNumber(int32_t) const
{
    return kNoMaterial;
}

void lobject::addMaterialListItems(std::vector<std::string>&) const {}

int32_t lobject::numMaterialParts() const
{
    return 0;
}

std::string lobject::getMaterialPartName(int32_t) const
{
    return {};
}

void lobject::setMaterialPartName(int32_t, const std::string&) {}

void lobject::collectMaterialIds(std::set<int16_t>&) const {}

void lobject::adaptToDocument(Document&) {}

bool lobject::checkAsDefault(int)
{
    return true;
}

// Goes one level down: each child is asked for its own ids and not for those of its children. The
// set removes duplicates, so a material used by the object and by a symbol appears once, and ids
// already in the set are kept.
void lobject::collectMaterialIdsDeep(std::set<int16_t>& ids) const
{
    collectMaterialIds(ids);
    for (int32_t i = 0; i < numMaterialChildren(); ++i) {
        if (const lobject* child = getMaterialChild(i)) {
            child->collectMaterialIds(ids);
        }
    }
}

bool lobject::isEqualObject(const lobject&) const
{
    // Comparing properties is an error for a class that has not overridden this, so it is reported
    // before the answer false. isEqualTo gives the same answer without a report.
    getMessagingSystem().assertionFailedMessage("GenProp", 197, kNoPropertyComparison);
    return false;
}

bool lobject::isEqualTo(const lobject&) const
{
    return false;
}

bool lobject::isSpline() const
{
    return false;
}

bool lobject::isOnSpline() const
{
    return false;
}

// --- Kind and ownership ----------------------------------------------------------------------------------------

int16_t lobject::which() const
{
    return 0;
}

int16_t lobject::getRecordType() const
{
    // Follows which unless overridden, so a class needs its own answer here only when its stored
    // type differs from its kind.
    return which();
}

// Null both when there is no link and when the link has no owner. The base has no link, so a class
// gains an owner by overriding getOwnerLink.
lobject* lobject::getOwner() const
{
    const ArchitecturalBlockComponent* link = getOwnerLink();
    return link != nullptr ? link->getOwner() : nullptr;
}

void lobject::setHost(lobject*) {}

void lobject::collectMembers(std::vector<lobject*>&) {}

void lobject::addMember(std::vector<polyLine*>&) {}

void lobject::collectContainers(std::vector<lobject*>&) const {}

lobject* lobject::getRootOwner()
{
    lobject* owner = getOwner();
    // Climbs until an object has no owner: for a part in a block in a group the result is the
    // group. An object without an owner is its own root, so the result is not null. The chain must
    // not lead back to itself, or the recursion would not end.
    return owner != nullptr ? owner->getRootOwner() : this;
}

lobject* lobject::getSymbolMaster()
{
    return this;
}

const lobject* lobject::getGeometryObject() const
{
    // A class that takes its geometry from another object returns that object here, and
    // isOwnedPart and isMember then look at that object's link.
    return this;
}

Location2 lobject::getInsertPoint() const
{
    return getPosition();
}

Location2 lobject::getPosition() const
{
    return Location2(0.0, 0.0);
}

void lobject::addPositionTo(std::vector<Location2>& points) const
{
    points.push_back(getPosition());
}

void lobject::detach() {}

bool lobject::canCopyInto(const TovelView&) const
{
    return true;
}

void lobject::afterCopyInto(basePlan&) {}

const std::vector<lobject*>* lobject::getSubObjects() const
{
    return nullptr;
}

int32_t lobject::collectSubObjects(std::vector<lobject*>& objects) const
{
    const std::vector<lobject*>* subObjects = getSubObjects();
    // A missing list and an empty one both give 0 and leave the vector as it was.
    if (subObjects == nullptr) {
        return 0;
    }
    for (lobject* object : *subObjects) {
        if (object != nullptr) {
            objects.push_back(object);
        }
    }
    // The size of the list, null entries included: for two objects and one null, two are appended
    // and 3 is returned. Objects already in the vector are not counted.
    return static_cast<int32_t>(subObjects->size());
}

void lobject::invalidateInPlan() {}

bool lobject::getFlag58b5() const
{
    return false;
}

privilegedObject* lobject::getPrivilegedObject()
{
    return nullptr;
}

MaterialObject* lobject::getMaterialObject()
{
    return dynamic_cast<MaterialObject*>(this);
}

bool lobject::isOwnedPart() const
{
    const auto* child = dynamic_cast<const DistributedObjectChild*>(this);
    // A distributed child with an owner settles the question; without one, the link of the
    // geometry object is still tried.
    if (child != nullptr && child->getDistributedObjectOwner() != nullptr) {
        return true;
    }
    const ArchitecturalBlockComponent* link = getGeometryObject()->getOwnerLink2();
    return link != nullptr && link->getOwner() != nullptr;
}

void lobject::collectObjects(std::vector<lobject*>& objects)
{
    objects.push_back(this);
}

ArchitecturalBlockComponent* lobject::getOwnerLink() const
{
    return nullptr;
}

ArchitecturalBlockComponent* lobject::getOwnerLink2() const
{
    return nullptr;
}

bool lobject::isMember() const
{
    // The existence of the link is enough here, whereas isOwnedPart also wants an owner behind it,
    // so a linked object without an owner is a member but not an owned part.
    return getGeometryObject()->getOwnerLink2() != nullptr;
}

bool lobject::isBuildingObject() const
{
    return false;
}

void lobject::build3DFaces(plan3D&) {}

bool lobject::acceptsMaterial() const
{
    return true;
}

void lobject::collectDependents(std::vector<lobject*>&) const {}

int16_t lobject::getLayerNumber() const
{
    return gDefaultLayoutLayer;
}

void lobject::setLayerNumber(int16_t) {}

utility* lobject::getEdgeAttributes(int32_t)
{
    return nullptr;
}

bool lobject::skipsFaceUpdate() const
{
    const lobject* owner = getOwner();
    // Passed down from the owners: if an object higher up overrides this to give true, the parts
    // below it that use this version skip the update as well. At the top of the chain the answer
    // is false.
    return owner != nullptr && owner->skipsFaceUpdate();
}

bool lobject::isWallHosted() const
{
    return false;
}

bool lobject::isOwnerValid() const
{
    const ArchitecturalBlockComponent* link = getOwnerLink();
    return link == nullptr || link->getOwner() == nullptr;
}

bool lobject::isDraftingObject() const
{
    // The exact opposite of isBuildingObject, so overriding that one method moves a class from one
    // group to the other.
    return !isBuildingObject();
}

bool lobject::isAttached() const
{
    return false;
}

bool lobject::isFree() const
{
    return true;
}

bool lobject::isSameType(const lobject& other) const
{
    // Compares the numbers from which and not the C++ classes, so two different classes that both
    // keep the base value 0 count as the same type.
    return which() == other.which();
}

bool lobject::canResize() const
{
    return !getManufacturerFlag();
}

bool lobject::isLocked() const
{
    return false;
}

bool lobject::isClosed2() const
{
    return true;
}

bool lobject::isLockedIn(const TovelView&) const
{
    // Locked unless the view shows a layout document; documents do not tell
    // their kind yet, so every view counts as a plan view.
    return true;
}

bool lobject::isVisibleIn(const TovelView&) const
{
    return true;
}

bool lobject::isOnFloor() const
{
    // Whether the object's plan is a floor plan, not a sheet, a detail or
    // the scene of a 3D view.
    basePlan* owner = getBasePlanPtr();
    // An object without a plan is not on a floor. The base itself has no plan, so this depends on
    // getBasePlanPtr being overridden.
    return owner != nullptr && owner->asFloorPlan() != nullptr;
}

void lobject::setSide(int16_t) {}

polyLine* lobject::getOutlinePolyLine(polyLine*&, int32_t)
{
    return nullptr;
}

const rgbColor& lobject::getColor() const
{
    // Static because a reference is returned: it has to outlive the call, and objects without a
    // colour of their own share this one instance.
    static const rgbDefaultColor defaultColour;
    return defaultColour;
}

void lobject::setColor(const rgbColor&) {}

std::vector<lobject*> lobject::breakUp()
{
    return {};
}

bool lobject::acceptsMatch(const lobject&) const
{
    return true;
}

void lobject::moveToDocument(Document& document)
{
    auto* managed = dynamic_cast<ManagedObject*>(this);
    // An object that is not managed, or has no manager yet, is left alone, because getManager
    // below needs a manager to return.
    if (managed == nullptr || !managed->hasManager()) {
        return;
    }
    // Bound to the base type first, so that the comparison is between addresses of the same type.
    // An object already in the document is not set again.
    managedDocument& target = document;
    if (&managed->getManager() != &target) {
        managed->setDocument(target);
    }
}

void lobject::moveToPlan(basePlan*, basePlan*) {}

void lobject::joinPlan(basePlan*) {}

void lobject::releaseFromDocument() {}

void lobject::offsetFrom(const Location2& point, drawingContext* context)
{
    const Location2 position = getPosition();
    // The offset brings the object's position onto the point: from position (2, 3) to point (5, 7)
    // it is (3, 4, 0). The zero keeps the elevation.
    const Location3 offset(point.x - position.x, point.y - position.y, 0.0);
    if (context != nullptr) {
        moveIn(*context, offset);
    } else {
        move(offset);
    }
}

bool lobject::fitsInHost(basePlan*, const Location2&) const
{
    return false;
}

bool lobject::attachAt(basePlan&, const Location2&)
{
    return false;
}

bool lobject::canJoinWith(const lobject&) const
{
    return true;
}

bool lobject::canConnectTo(const lobject&) const
{
    return true;
}

// --- Non-virtual operations ---------------------------------------------------------------------------------------

void lobject::attachToPlan(basePlan* plan)
{
    // joinPlan runs only for classes whose needsJoinPlan gives true, which the base does not.
    // Overriding joinPlan alone therefore has no effect on this path.
    if (needsJoinPlan()) {
        joinPlan(plan);
    }
}
