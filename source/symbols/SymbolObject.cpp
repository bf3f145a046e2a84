/*
 * Joins a cabinet, which carries the depth line, width, heights and flags, to one linked library
 * symbol that answers for kind, names, materials, plan block and mesh. Reads mostly go through
 * querySymbol() and changes through changeSymbol(), which both supply a default when nothing is
 * linked; code that must do nothing without a symbol tests getLinkedSymbol() instead. The resize
 * methods set the cabinet's size and then the symbol's scale, so the two describe the same size,
 * and finish by telling the floor about countertops. Drawing and 3D take position and turn from
 * the start and direction of the depth line.
 */
#include "symbols/SymbolObject.h"
#include "symbols/sprinklerObject.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <set>

#include "cad/cadBlockInst.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "dimensions/dimenLine.h"
#include "edit/edit.h"
#include "error/MessagingSystem.h"
#include "draw/drawingContext.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "foundation/transform.h"
#include "foundation/transform3.h"
#include "materials/MaterialObject.h"
#include "model/FindInfo.h"
#include "model/TaggedObjectStream.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "symbols/OwnedSymbol.h"
#include "symbols/SymbolFaceSettings.h"
#include "symbols/baseSymbol.h"
#include "symbols/plantObject.h"

namespace {

// The largest size in fine units a symbol object takes.
constexpr int32_t kLargestFineSize = 32760;
// The plan option that lets fixtures and furniture be resized.
constexpr int kOptionSymbolsResizable = 54;
// The symbol flags that set a fixture into a countertop or build it in.
constexpr uint32_t kInCountertop = 0x400;
constexpr uint32_t kBuiltIn = 0x800;
// The symbol follows the terrain.
constexpr uint32_t kSymbolFollowsTerrain = 0x200;

// Casting a double outside the int32_t range is undefined, so the limits are tested first. The
// negated comparison also catches NaN, which compares false with everything, and value != value
// then turns it into 0. For example 3e9 gives 2147483647. The final cast cuts off fractions, so
// callers round beforehand.
int32_t saturateToSteps(double value)
{
    if (!(value > double(INT_MIN))) {
        return value != value ? 0 : INT_MIN;
    }
    if (value >= double(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int32_t>(value);
}

int32_t roundToSaturatedSteps(double value)
{
    return saturateToSteps(std::round(value));
}

// The read-only default: a plain symbol, made on first use.
const baseSymbol& sharedQueryDefault()
{
    // The default is never deleted, so references to it stay valid until the process ends, even in
    // destructors that run at shutdown.
    static const auto* symbol = new baseSymbol(nullptr);
    return *symbol;
}

// The symbol an object links: a copy in the given symbol's own document,
// whose tables hold the block and the mesh its ids name.
baseSymbol* duplicateSymbol(const baseSymbol& symbol)
{
    return static_cast<baseSymbol*>(SymbolLink::cloneTarget(symbol));
}

} // namespace

SymbolObject::SymbolObject()
{
    mSymbol.setOwner(this);
}

// The symbol must be linked before fitToSymbol(), which reads its sizes through querySymbol(); in
// the other order the object would take the size of the shared default.
SymbolObject::SymbolObject(const baseSymbol& symbol, basePlan* plan)
{
    mSymbol.setOwner(this);
    setSymbol(duplicateSymbol(symbol));
    fitToSymbol();
    if (getPlan() == nullptr) {
        setPlan(plan);
    }
    attachToPlan(plan);
}

// The base copies the cabinet part only; mSymbol starts out empty and gets a duplicate, so that
// two objects do not share one symbol. If the source has no symbol, the duplicate is made from the
// shared default.
SymbolObject::SymbolObject(const SymbolObject& other) : cabinet(other)
{
    mSymbol.setOwner(this);
    setSymbol(duplicateSymbol(other.querySymbol()));
}

SymbolObject::SymbolObject(const cabinet& source, const baseSymbol& fixture) : cabinet(source)
{
    mSymbol.setOwner(this);
    setSymbol(duplicateSymbol(fixture));
    // The copied cabinet part's own fixture goes: the object is the fixture now.
    setFixtureSymbol(nullptr);
}

// The call has to be made here, while mSymbol and the cabinet part still exist: it reads the
// symbol's flags and the plan, and both are gone once the base destructors have run.
SymbolObject::~SymbolObject() { noteCountertopChange(); }

void SymbolObject::noteCountertopChange()
{
    // Nothing happens without a linked symbol, without the countertop flag, or when the plan gives
    // no floor plan.
    if (baseSymbol* symbol = getLinkedSymbol(); symbol != nullptr && (symbol->getSymbolFlags() & kInCountertop) != 0) {
        if (plan* floor = getPlan() != nullptr ? getPlan()->getPlanPtr() : nullptr) {
            floor->setCounterTopsDirty(true);
        }
    }
}

baseSymbol* SymbolObject::getLinkedSymbol() const
{
    // The unchecked cast relies on mSymbol holding nothing but a baseSymbol, which setSymbol()
    // ensures by its parameter type.
    return static_cast<baseSymbol*>(mSymbol.getTarget());
}

void SymbolObject::setSymbol(baseSymbol* symbol)
{
    // The previous symbol is the caller's.
    replaceOwnedSymbol(mSymbol, symbol, this);
}

const baseSymbol& SymbolObject::querySymbol() const
{
    const baseSymbol* symbol = getLinkedSymbol();
    return symbol != nullptr ? *symbol : sharedQueryDefault();
}

baseSymbol& SymbolObject::changeSymbol()
{
    if (baseSymbol* symbol = getLinkedSymbol()) {
        return *symbol;
    }
    // Each change without a symbol goes to a default of its own: the one
    // of the last change is dropped first, so nothing carries over.
    static std::unique_ptr<baseSymbol> fresh;
    // The holder is one static for all objects, so a returned default lives only until the next
    // change on an object without a symbol. Callers must use the reference at once and not keep
    // it.
    fresh = std::make_unique<baseSymbol>(nullptr);
    return *fresh;
}

void SymbolObject::fitToSymbol()
{
    const baseSymbol& symbol = querySymbol();
    pvector line = getDepthLine();
    const Vector2& v = line.getVector();
    // Dimension 1 is the depth and goes into the depth line in plan units, while dimensions 0 and
    // 2, width and height, are stored as whole steps. The line keeps its start and direction and
    // changes only its length.
    const double depth = symbol.getDimension(1) * symbol.getScale(1);
    setDepthLine(pvector(line.getStart(), Vector2(v.dx, v.dy, depth)));
    setWidth(roundToSaturatedSteps(symbol.getDimension(0) * symbol.getScale(0) * gLengthSubdivisions));
    const int32_t bottom = symbol.getElevationSteps();
    setBottomHeight(bottom);
    // The sum is formed in double, so that a high bottom plus a large height is capped at INT_MAX
    // by saturateToSteps() instead of overflowing an int32_t.
    setTopHeight(saturateToSteps(double(bottom) + std::round(symbol.getDimension(2) * symbol.getScale(2) * gLengthSubdivisions)));
    invalidateOutline();
}

SymbolObject* SymbolObject::createAt(TovelView* view, basePlan* plan, const Location2& point, const baseSymbol& symbol)
{
    Document* document = plan != nullptr ? plan->getDocument() : nullptr;
    // The library symbol passed in stays as it is; this copy is worked on instead and freed on
    // return. Its materials are registered and its library element cleared before the constructor
    // duplicates it, since changes made to the copy after that would not reach the object's
    // symbol.
    std::unique_ptr<baseSymbol> copy(symbol.clone(true, document));
    if (document != nullptr && document->getGenInfo() != nullptr) {
        if (MaterialObject* materials = copy->getMaterialObject()) {
            materials->registerMaterials(*document->getGenInfo());
        }
    }
    copy->setLibraryElement(nullptr);
    (void)view;
    auto* made = new SymbolObject(*copy, plan);
    pvector line = made->getDepthLine();
    // Only the start moves to the point; the vector keeps the direction and the depth that the
    // constructor fitted to the symbol.
    made->setDepthLine(pvector(point, line.getVector()));
    const int32_t kind = copy->getSymbolKind();
    uint32_t flags = made->getCabinetFlags();
    // Both branches write the bit, so the result does not depend on what the constructor left in
    // the flags.
    if (kind == 14 || kind == 15) {
        flags &= ~kFollowsSurroundings;
    } else {
        flags |= kFollowsSurroundings;
    }
    made->setCabinetFlags(flags);
    return made;
}

void SymbolObject::collectMatchingSymbols(int32_t kindClass, uint32_t mask, std::vector<lobject*>& list)
{
    // The list receives the symbol itself, not the placed object, and the symbol still belongs to
    // this object.
    if (baseSymbol* symbol = getLinkedSymbol(); symbol != nullptr && symbol->matchesPlacement(kindClass, mask)) {
        list.push_back(symbol);
    }
}

SymbolObject* SymbolObject::fromCabinetFixture(const cabinet& source)
{
    const baseSymbol* fixture = source.getFixtureSymbol();
    // Either bit is enough to refuse: flags 0x600 masked with 0xC00 leave 0x400 and give null,
    // while 0x200 leaves 0 and gives an object. The caller owns the new object.
    if (fixture == nullptr || (fixture->getSymbolFlags() & (kInCountertop | kBuiltIn)) != 0) {
        return nullptr;
    }
    return new SymbolObject(source, *fixture);
}

// --- Stored form ---------------------------------------------------------------------------

baseIOStream& SymbolObject::write(baseIOStream& stream)
{
    cabinet::write(stream);
    // The record has a symbol after the cabinet part in every case, because read() expects one
    // there; an object without a symbol writes a fresh default.
    baseSymbol& symbol = changeSymbol();
    // Missing part names are filled in before the symbol is written, which needs a floor plan;
    // without one the symbol is written as it stands.
    if (symbol.getPartNames().empty()) {
        if (plan* floor = getPlan() != nullptr ? getPlan()->getPlanPtr() : nullptr) {
            symbol.ensureMaterialParts(floor, nullptr);
        }
    }
    symbol.writeObject(stream);
    return stream;
}

baseIOStream& SymbolObject::read(baseIOStream& stream)
{
    cabinet::read(stream);
    // The cabinet part must be read first, in the order write() uses. The version then decides
    // whether the symbol's record is read with its type or in the untagged form.
    const int32_t v = stream.getVersion();
    if (v >= kVersionSymbolObjectTagged) {
        // Another class in the record is reported and the object stays
        // without a symbol; the file reads on.
        setSymbol(readTypedObject<baseSymbol>(stream));
    } else {
        setSymbol(baseSymbol::readUntagged(stream));
    }
    if (v < kVersionSymbolObjectTerrain) {
        // This needs the symbol read above. The adjustment can only clear the bit; for kinds 5 and
        // 14 the flag stays as the cabinet part read it.
        const baseSymbol& symbol = querySymbol();
        const int32_t kind = symbol.getSymbolKind();
        if ((symbol.getSymbolFlags() & kSymbolFollowsTerrain) != 0 && kind != 5 && kind != 14) {
            setCabinetFlags(getCabinetFlags() & ~kFollowsSurroundings);
        }
    }
    return stream;
}

// --- Sizes ---------------------------------------------------------------------------------

bool SymbolObject::canResizeSymbol() const
{
    // The manufacturer's lock is tested first and wins over the plan's option. An object with no
    // plan, or in a plan that is not a floor plan, has no option to ask and may be resized.
    if (getManufacturerFlag()) {
        return false;
    }
    if (const plan* floor = getPlan() != nullptr ? getPlan()->getPlanPtr() : nullptr) {
        return floor->hasDisplayOption(kOptionSymbolsResizable);
    }
    return true;
}

bool SymbolObject::getSizeLimits(double& minimum, double& maximum) const
{
    const bool resizable = canResizeSymbol();
    maximum = kLargestFineSize * gFineIncrement;
    minimum = resizable ? 1.0 : 0.0;
    return resizable;
}

std::pair<double, double> SymbolObject::getWidthLimits() const
{
    std::pair<double, double> limits;
    // The yes or no answer is dropped here, so an object that may not be resized still yields a
    // range, with a minimum of 0 instead of 1.
    getSizeLimits(limits.first, limits.second);
    return limits;
}

bool SymbolObject::resizeSymbolWidth(int32_t width)
{
    if (!canResizeSymbol()) {
        return false;
    }
    setWidth(width);
    baseSymbol& symbol = changeSymbol();
    // The scale is worked out anew from the symbol's unscaled dimension, not multiplied onto the
    // old one: a width that comes to 30 plan units on a symbol of 24 gives 1.25, whatever the
    // scale was before. Repeated resizes therefore do not add up rounding errors.
    symbol.setScale(0, width * gFineIncrement / symbol.getDimension(0));
    invalidateOutline();
    update();
    noteCountertopChange();
    return true;
}

bool SymbolObject::resizeSymbolDepth(double depth)
{
    if (!canResizeSymbol()) {
        return false;
    }
    const pvector line = getDepthLine();
    // The start stays fixed and only the length changes, so the object grows or shrinks along its
    // direction, away from the start.
    setDepthLine(pvector(line.getStart(), Vector2(line.getVector().dx, line.getVector().dy, depth)));
    baseSymbol& symbol = changeSymbol();
    symbol.setScale(1, depth / symbol.getDimension(1));
    invalidateOutline();
    update();
    noteCountertopChange();
    return true;
}

void SymbolObject::resizeSymbolHeights(int32_t top, int32_t bottom)
{
    setTopHeight(top);
    setBottomHeight(bottom);
    baseSymbol& symbol = changeSymbol();
    // Only the difference counts: 900 over 100 and 1000 over 200 both make 800 fine units, so
    // moving the object up or down leaves the scale alone.
    symbol.setScale(2, double(top - bottom) * gFineIncrement / symbol.getDimension(2));
    noteCountertopChange();
}

bool SymbolObject::rotateSymbol(const Location2& centre, double factor, double angle)
{
    // The test comes before any work, so a turn with a factor of 1 is refused as well while the
    // object may not be resized.
    if (!canResizeSymbol()) {
        return false;
    }
    // The placement scales about the centre and turns about it.
    ::transform turn;
    // The order matters: the centre is moved to the origin, the scale and the turn are applied
    // there, and the centre is moved back. With centre (10, 0), factor 2 and a quarter turn, the
    // point (11, 0) goes through (1, 0), (2, 0) and (0, 2) to (10, 2).
    turn.applyOperation(::transform::kTranslate, -centre.x, -centre.y);
    turn.applyOperation(::transform::kScale, factor, factor);
    turn.applyOperation(::transform::kRotate, std::cos(angle), std::sin(angle));
    turn.applyOperation(::transform::kTranslate, centre.x, centre.y);
    placeThrough(turn);
    return true;
}

// Inside the class the plain name transform means this method, so the matrix type needs the
// leading colons.
void SymbolObject::transform(const ::transform& matrix)
{
    if (canResizeSymbol()) {
        placeThrough(matrix);
    }
}

void SymbolObject::placeThrough(const ::transform& matrix)
{
    const pvector line = getDepthLine();
    const pvector placed = matrix.mapSegment(line);
    // The scale factor is read off the depth line, which is enough because the matrix scales
    // uniformly. A line of 24 mapped to 36 gives 1.5, so a width of 480 becomes 720 and plan
    // scales of 1 become 1.5; the heights and scale 2 stay. A line of no length gives 1, which
    // avoids a division by zero.
    const double factor = line.getLength() > 0.0 ? placed.getLength() / line.getLength() : 1.0;
    setDepthLine(placed);
    if (factor != 1.0) {
        // The symbol's plan sizes grow with the placement, so that its sizes
        // times its scales stay the object's.
        setWidth(roundToSaturatedSteps(getWidth() * factor));
        baseSymbol& symbol = changeSymbol();
        symbol.setScale(0, symbol.getScale(0) * factor);
        symbol.setScale(1, symbol.getScale(1) * factor);
    }
    invalidateOutline();
    update();
    noteCountertopChange();
}

void SymbolObject::convertSymbolUnits(bool toMetric)
{
    setTopHeight(convertLength32(toMetric, getTopHeight()));
    setBottomHeight(convertLength32(toMetric, getBottomHeight()));
    const pvector line = getDepthLine();
    // The depth is first rounded to whole steps, since unlike the width and the heights it is held
    // as a double. A depth of 24 becomes 60 in metric, and 60 becomes 24 again on the way back.
    const double depthSteps = std::rint(line.getLength() * gLengthSubdivisions);
    const double depth = depthSteps * gFineIncrement * (toMetric ? 2.5 : 1.0 / 2.5);
    setDepthLine(pvector(line.getStart(), Vector2(line.getVector().dx, line.getVector().dy, depth)));
    setWidth(convertLength32(toMetric, getWidth()));
}

void SymbolObject::setSizeIndex(int16_t index)
{
    // Index 1 converts to metric and every other value to imperial. The current unit system is not
    // checked, so a second call with the same index would scale the sizes again.
    convertSymbolUnits(index == 1);
}

const ManufacturerRef* SymbolObject::getManufacturerRef() const
{
    return querySymbol().getManufacturerRef();
}

// --- Kinds and names -----------------------------------------------------------------------

int32_t SymbolObject::getSymbolKind() const
{
    return querySymbol().getSymbolKind();
}

void SymbolObject::setSymbolKind(int32_t kind)
{
    changeSymbol().setSymbolKind(kind);
}

int32_t SymbolObject::getKindNameId() const
{
    switch (getSymbolKind()) {
    case 0:
        return 6270;
    case 1:
        return 6271;
    case 5:
        return 6280;
    case 11:
        return 6279;
    case 14:
        return 6272;
    case 15:
        return 6273;
    case 16:
        return 6274;
    case 17:
        return 6275;
    case 18:
        return 6276;
    case 21:
        return 6121;
    case 22:
        return 6277;
    default:
        return 6278;
    }
}

int32_t SymbolObject::getGroupNameId() const
{
    // Plants are grouped by name; sprinklers keep the shape group they
    // always had, the other kinds have no group.
    switch (getSymbolKind()) {
    case 21:
        return 6121;
    case 22:
        // This is the id that getKindNameId() gives for kind 18, so a change to that string shows
        // in both places.
        return 6276;
    default:
        return 6022;
    }
}

LayerID SymbolObject::getLabelLayer() const
{
    return querySymbol().getLabelLayer();
}

void SymbolObject::collectMaterialImages(MaterialImageCollector& collector, int32_t extra) const
{
    cabinet::collectMaterialImages(collector, extra);
    querySymbol().collectMaterialImages(collector, extra);
}

std::string SymbolObject::getTypeName() const
{
    return querySymbol().getSymbolName();
}

std::string SymbolObject::getLabelDescription() const
{
    return querySymbol().getRowName();
}

int32_t SymbolObject::getSymbolScheduleKind() const
{
    switch (getSymbolKind()) {
    case 0:
    case 16:
        return 20;
    case 1:
    case 17:
        return 21;
    case 21:
        return 34;
    default:
        return 19;
    }
}

// Each listed kind answers to one bit: with mask 0x6, kinds 0, 16, 1 and 17 match, while kind 14
// needs 0x8 and does not. Kinds outside the three groups, such as 21 and 22, are not taken
// whatever the mask.
bool SymbolObject::matchesDeleteFilter(uint32_t mask) const
{
    switch (getSymbolKind()) {
    case 0:
    case 16:
        return (mask & 0x2) != 0;
    case 1:
    case 17:
        return (mask & 0x4) != 0;
    case 14:
    case 15:
    case 18:
        return (mask & 0x8) != 0;
    default:
        return false;
    }
}

bool SymbolObject::isFurnitureSubtype() const
{
    return querySymbol().getSubtype() >= 100;
}

bool SymbolObject::isPlant() const
{
    // The symbol's class decides, not its kind number, so setSymbolKind() does not change the
    // answer.
    return dynamic_cast<const plantObject*>(&querySymbol()) != nullptr;
}

bool SymbolObject::isSameAs(const lobject* other) const
{
    const auto* object = dynamic_cast<const SymbolObject*>(other);
    // The comparison is left to the two symbols; where the objects stand in the plan is not
    // compared here.
    return object != nullptr && querySymbol().isSameAs(object->getLinkedSymbol());
}

// --- Drawing and 3D ----------------------------------------------------------------------------

void SymbolObject::drawObject(drawingContext& context)
{
    const LayerID shownOn = getEffectiveLayerId();
    if (context.isLayerDisplayed(shownOn)) {
        drawingContext::layerSelector layer(context, shownOn);
        const pvector& line = getDepthLine();
        const Vector2 d = line.getDirection(STARTV);
        changeSymbol().drawAt(context, line.getStart(), Location2(d.dx, d.dy),
                              getLayerNumber());
    }
    // Drawn in one colour (feedback while it is dragged), its front shows.
    if (context.isSingleColorMode()) {
        drawFaceIndicators(context);
    }
    // The label is drawn outside the layer test above, because it has a layer of its own, given by
    // getLabelLayer(), and can show while the symbol's layer is hidden.
    drawPlanLabel(context);
}

void SymbolObject::drawSelected(drawingContext& context, edit& controller)
{
    const TovelView* view = context.getViewPtr();
    if (view != nullptr && view->is3DView()) {
        cabinet::drawSelected(context, controller);
        return;
    }
    // The box goes first so that the symbol is drawn over it. A context without a view also takes
    // this path, and drawBlockBox() then throws if the object's layer is displayed.
    drawBlockBox(context);
    drawObject(context);
}

void SymbolObject::drawBlockBox(drawingContext& context)
{
    const LayerID layer = getEffectiveLayerId();
    if (!context.isLayerDisplayed(layer)) {
        return;
    }
    if (context.getViewPtr() == nullptr) {
        throw VixException(__FILE_NAME__, __LINE__, kVixNullPointer, "context.getViewPtr()");
    }
    // The instance is a local used for this one drawing and is not added to the plan. If the
    // symbol cannot place its block in it, nothing is drawn.
    cadBlockInst instance(nullptr);
    instance.assignLayerId(getLayerNumber());
    const drawingContext::layerSelector selected(context, layer);
    const pvector& line = getDepthLine();
    const Vector2 d = line.getDirection(STARTV);
    if (querySymbol().placeBlockInstance(instance, line.getStart(), Location2(d.dx, d.dy), true)) {
        instance.drawFill(context);
        instance.drawOutline(context, false);
    }
}

void SymbolObject::addToBounds(TovelView* view, BoundingBox& box) const
{
    // The symbol stands for the object: the box it is kept in is not shown.
    if (const baseSymbol* symbol = getLinkedSymbol()) {
        symbol->addToBounds(view, box);
    }
}

pvector SymbolObject::getSymbolBox() const { return getDepthLine(); }

void SymbolObject::findHit(FindInfo& info, FindInfoResult& result)
{
    // A placed symbol is hit on its box as any cabinet is; its symbol may
    // answer nearer for what it draws beyond the box (a sprinkler head's
    // spray on a shown layer).
    cabinet::findHit(info, result);
    if (baseSymbol* symbol = getLinkedSymbol()) {
        // The second result starts from the object already found, and only distance and part are
        // taken over, so a hit on the symbol still reports that object. On equal distances the
        // cabinet's answer stays.
        FindInfoResult own(result.mObject);
        symbol->findHit(info, own);
        if (own.mDistance < result.mDistance) {
            result.mDistance = own.mDistance;
            result.mPart = own.mPart;
        }
    }
}

transform3 SymbolObject::getMeshPlacement() const
{
    const pvector& line = getDepthLine();
    const Vector2 d = line.getDirection(STARTV);
    // The unit vector at 270 degrees: the symbol's own front.
    constexpr double Rx = 0.0;
    constexpr double Ry = -1.0;
    // With unit vectors the dot product is the cosine and the cross product the sine of the turn
    // from the symbol's front to the object's direction, so no angle is needed. For direction (1,
    // 0), c is 0 and s is 1, and the matrix takes the front (0, -1) to (1, 0).
    const double c = Rx * d.dx + Ry * d.dy;
    const double s = Rx * d.dy - Ry * d.dx;
    const Location2& p = line.getStart();
    transform3 placement;
    // Row by row, with the shift in the fourth column. Heights pass through unchanged;
    // buildSymbol3D() hands over the elevation separately.
    placement.setMatrix({c, -s, 0.0, p.x, s, c, 0.0, p.y, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0});
    return placement;
}

bool SymbolObject::buildSymbol3D(plan3D* target)
{
    const double floor = getFloorElevation();
    // The bottom height is in fine units above the floor, so it is converted before the floor's
    // elevation is added.
    const double z = floor + getBottomHeight() * gFineIncrement;
    baseSymbol& symbol = changeSymbol();
    SymbolFaceSettings settings;
    settings.words = {symbol.getSubtype(), -1, 0, 0, 0, 0, 0, 0};
    return symbol.buildMeshFaces(target, getSequenceNumber(), 1, getMeshPlacement(), z,
                                 (symbol.getSymbolFlags() & baseSymbol::kMirrored) != 0, &settings,
                                 symbol.getMesh(true), false, true, nullptr);
}

void SymbolObject::growPlant()
{
    baseSymbol* symbol = getLinkedSymbol();
    const auto* plant = dynamic_cast<const plantObject*>(symbol);
    basePlan* owner = getPlan();
    // The cast gives null both without a symbol and for a symbol that is no plant, so this one
    // test also covers the use of symbol below.
    if (plant == nullptr || owner == nullptr || owner->getDocument() == nullptr) {
        return;
    }
    const double h = plant->heightAtAge(static_cast<float>(owner->getDocument()->getPlantAge()));
    // A height of zero or less is ignored and the symbol keeps the one it has.
    if (h > 0.0) {
        symbol->setDimension(2, h);
        invalidate();
    }
}

void SymbolObject::collectHeldSymbols(std::vector<baseSymbol*>& symbols) const
{
    cabinet::collectHeldSymbols(symbols);
    // The cabinet part may have listed the same symbol already; the search keeps it from appearing
    // twice.
    if (baseSymbol* symbol = getLinkedSymbol();
        symbol != nullptr && std::find(symbols.begin(), symbols.end(), symbol) == symbols.end()) {
        symbols.push_back(symbol);
    }
}

void SymbolObject::collectMembers(std::vector<lobject*>& members)
{
    // Only a linked symbol: a default made for one change does not outlive it.
    if (baseSymbol* symbol = getLinkedSymbol()) {
        members.push_back(symbol);
    }
    cabinet::collectMembers(members);
}

void SymbolObject::addMaterialListItems(matList& list)
{
    if (baseSymbol* symbol = getLinkedSymbol(); symbol != nullptr) {
        // Going through materialListAPI makes name lookup start in that base, so an overload of
        // the same name in baseSymbol cannot hide the one that takes a matList.
        static_cast<materialListAPI&>(*symbol).addMaterialListItems(list);
    }
}

int32_t SymbolObject::getMaterialCategory() const
{
    const baseSymbol* symbol = getLinkedSymbol();
    return symbol != nullptr ? symbol->getMaterialCategory() : 0;
}

void SymbolObject::collectMaterialIds(std::set<int16_t>& ids) const
{
    if (const baseSymbol* symbol = getLinkedSymbol(); symbol != nullptr) {
        symbol->collectMaterialIds(ids);
    }
}

lobject* SymbolObject::getMaterialChild(int32_t)
{
    // The index is ignored: each one gives the linked symbol, or null without one.
    return getLinkedSymbol();
}

const lobject* SymbolObject::getMaterialChild(int32_t) const
{
    return getLinkedSymbol();
}

std::unique_ptr<lobject> SymbolObject::makeLibrarySymbol(int32_t) const
{
    const baseSymbol* symbol = getLinkedSymbol();
    if (symbol == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<lobject>(symbol->clone(false, nullptr));
}

// --- The symbol answers for the object's material parts and layer ---------------

int16_t SymbolObject::getMaterialNumber(int32_t part) const { return querySymbol().getMaterialNumber(part); }

// Without a linked symbol the number cannot be read back: it goes to a passing default, while
// getMaterialNumber() asks the shared one.
void SymbolObject::setMaterialNumber(int32_t part, int16_t number) { changeSymbol().setMaterialNumber(part, number); }

int16_t SymbolObject::getDefaultMaterialNumber(int32_t part) const
{
    return querySymbol().getDefaultMaterialNumber(part);
}

int32_t SymbolObject::numMaterialParts() const { return querySymbol().numMaterialParts(); }

std::string SymbolObject::getMaterialPartName(int32_t part) const { return querySymbol().getMaterialPartName(part); }

void SymbolObject::setMaterialPartName(int32_t part, const std::string& name)
{
    changeSymbol().setMaterialPartName(part, name);
}

void SymbolObject::getTypeLayerId(LayerID& id) const
{
    // The layer follows from the symbol's kind alone, not from a layer set on the symbol.
    id = LayerID(baseSymbol::getKindDefaultLayer(querySymbol().getSymbolKind()));
}

privilegedObject* SymbolObject::getPrivilegedObject()
{
    baseSymbol* symbol = getLinkedSymbol();
    return symbol != nullptr ? symbol->getPrivilegedObject() : nullptr;
}

void SymbolObject::registerMaterials(genPlanInfo& defaults)
{
    if (baseSymbol* symbol = getLinkedSymbol()) {
        symbol->registerMaterials(defaults);
    }
}

void SymbolObject::captureMaterials(const genPlanInfo& defaults)
{
    if (baseSymbol* symbol = getLinkedSymbol()) {
        symbol->captureMaterials(defaults);
    }
}

FillInterface* SymbolObject::getFillInterface()
{
    // A dynamic_cast of null is null, so an object without a symbol needs no test of its own.
    return dynamic_cast<sprinklerObject*>(getLinkedSymbol());
}

void SymbolObject::addDimensionPoints(dimenLine& line, TovelView& view)
{
    if (!isVisibleIn(view)) {
        return;
    }
    // Display options 82 and 88: bits 18 and 24 of the third word.
    const uint32_t options = view.getDisplayOptions()[2];
    // Option 82 wins: when both options are set, the return leaves only the cabinet's points, and
    // the position is not offered as well.
    if ((options & (1U << 18)) != 0) {
        cabinet::addDimensionPoints(line, view);
        return;
    }
    const baseSymbol* symbol = getLinkedSymbol();
    if ((options & (1U << 24)) != 0 && symbol != nullptr && symbol->getSymbolKind() == 0) {
        line.addDimensionPoint(view.getPickTolerance(), *this, kFixturePoint);
    }
}

Location2 SymbolObject::getDimensionPoint(int16_t kind) const
{
    // This must answer the same point kind that addDimensionPoints() hands to the dimension line,
    // or that point would be looked up among the cabinet's.
    return kind == kFixturePoint ? getPosition() : cabinet::getDimensionPoint(kind);
}
