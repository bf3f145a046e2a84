// A cabinet as a member of a floor plan: its slot in the plan's cabinet
// list, moving between plans, the cabinets it is searched among, schedule
// selection, overlaps, unit conversion and its plan box.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cabinets/ArchitecturalBlock.h"
#include "cabinets/CabinetHelpers.h"
#include "cabinets/CounterTop.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "cad/FillPainter.h"
#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/PlanCounterTops.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "edit/MakeEditSurfaceVisitor.h"
#include "edit/edit.h"
#include "foundation/Units.h"
#include "foundation/rgbColor.h"
#include "foundation/VixUtil.h"
#include "model/FindInfo.h"
#include "shape/Surface.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

// Symbol type of front appliances that keep a base cabinet out of schedules.
constexpr int16_t kScheduleExcludedApplianceType = 14;

// The plan outline of the cabinet as a closed polyline: the side lines in
// order around the box (corner cabinets with their inner sides).
std::shared_ptr<polyLineS> inPlanOutline(const cabinet& cab)
{
    // Each side contributes its start point, so the sides must be visited in the order they join
    // around the box. Sides of no length are left out, which is how a plain box gives four points
    // from the six sides asked for.
    std::vector<Location2> points;
    for (const int16_t side : {2, 0, 3, 4, 5, 1}) {
        const pvector line = cab.getSide(side);
        if (line.getLength() > 0.0) {
            points.push_back(line.getStart());
        }
    }
    auto outline = std::make_shared<polyLineS>();
    // Fewer than three points leave the polyline empty. Callers test numEdges() before they use
    // the result.
    if (points.size() >= 3) {
        outline->setFromPointArray(points.data(), static_cast<int32_t>(points.size()), true);
        outline->fixOrientation();
    }
    return outline;
}

} // namespace

// Sets the plan pointer and nothing else: the cabinet gets no slot in the plan's list here, which
// is the work of moveToPlan. A target whose getPlanPtr() is null counts as no plan.
void cabinet::joinPlan(basePlan* target)
{
    mPlan = target != nullptr && target->getPlanPtr() != nullptr ? target : nullptr;
}

// Gives up the cabinet's slot but leaves mPlan as it was, and moveToPlan still reads the old plan
// from it afterwards. Block members and cabinets without a slot have nothing to give up.
void cabinet::detach()
{
    if (mSequenceNumber < 0 || isInBlock()) {
        return;
    }
    if (plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr) {
        // The slot is emptied, not removed, because the sequence numbers of the other cabinets are
        // indexes into the same list. That is why loops over the list must expect null entries.
        // The comparison keeps a stale number from clearing a slot that holds another cabinet.
        if (floor->getCabinets().getAt(mSequenceNumber) == this) {
            floor->getCabinets().setAt(mSequenceNumber, nullptr);
        }
    }
    mSequenceNumber = -1;
}

// Moves the cabinet in a fixed order: materials, old slot, symbols and document while mPlan still
// names the old plan, then the new plan pointer, then the new slot. A target without a plan leaves
// the cabinet untouched. Moving to the plan it is already in skips the first group but still gives
// a slot to a cabinet that has none.
void cabinet::moveToPlan(basePlan* target, basePlan* source)
{
    plan* P = target != nullptr ? target->getPlanPtr() : nullptr;
    if (P == nullptr) {
        return;
    }
    if (P != (mPlan != nullptr ? mPlan->getPlanPtr() : nullptr)) {
        // The material numbers name entries of the source document's table:
        // they travel as names and are looked up (or added) in the target's.
        // Within one table they already mean the same, and are left alone.
        genPlanInfo* into = P->getGenInfo();
        const genPlanInfo* from = source != nullptr && source != target ? source->getGenInfo() : nullptr;
        if (from != nullptr && from != into) {
            // The names must be recorded from the source table before propagateAttribute turns
            // them into numbers of the target table.
            recordMaterials(from);
        }
        if (into != nullptr) {
            propagateAttribute(*into);
            // The count is read after propagateAttribute, which may have added entries; an earlier
            // count could make newly added materials look undefined.
            clearUndefinedMaterials(into->getMaterialCount());
        }
        if (mSequenceNumber >= 0) {
            // This has to come before mPlan changes, since detach finds the list to clear through
            // mPlan.
            detach();
        }
        // Symbols whose blocks and meshes live in the document of the plan
        // the cabinet was in go with it into the new plan's document.
        if (mPlan != nullptr) {
            transferToPlan(*mPlan, *P);
        } else if (Document* document = P->getDocument(); document != nullptr) {
            // From no plan (read from copied data, or made loose) the
            // symbols join P's document; one that belongs to another
            // document takes its block and mesh along.
            std::vector<baseSymbol*> symbols;
            collectHeldSymbols(symbols);
            for (baseSymbol* symbol : symbols) {
                symbol->setDocument(*document);
            }
        }
        if (Document* document = P->getDocument(); document != nullptr && !hasManager()) {
            setDocument(*document);
        }
    }
    mPlan = P;
    if (getRecordType() == 16) {
        linkAgainstObjects();
    }
    // After detach the number is -1, so a cabinet that came from another plan gets a new slot
    // here, while one already listed in this plan keeps its own. Members of a block take no slot.
    if (!isInBlock() && mSequenceNumber < 0) {
        setSequenceNumber(P->addCabinet(this));
        updateRoomIndex();
    }
    // Sub-objects follow once the cabinet's own plan and slot are settled. Empty entries in their
    // list are skipped.
    if (mSubObjects != nullptr) {
        for (int32_t i = 0; i < mSubObjects->size(); ++i) {
            if (lobject* member = mSubObjects->getAt(i)) {
                member->moveToPlan(target, target);
            }
        }
    }
    invalidateOutline();
}

// Appends to the list without clearing it. For a cabinet in the plan's list the result includes
// the cabinet itself, so a caller comparing cabinets has to skip it, as overlapsOtherCabinet does.
void cabinet::collectPlanCabinets(std::vector<cabinet*>& list) const
{
    if (isInBlock()) {
        // The block that holds a member gathers its siblings; none here
        // without one.
        if (const auto* block = dynamic_cast<const cabinet*>(getBlockComponent()->getOwner())) {
            block->collectSiblings(list, *this);
        }
        return;
    }
    plan* floor = mPlan != nullptr ? mPlan->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        return;
    }
    SparsePtrArray<cabinet*>& cabinets = floor->getCabinets();
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        if (cabinet* each = cabinets.getAt(i)) {
            list.push_back(each);
        }
    }
}

// Adds nothing, so a member whose owner answers with this version is searched among no other
// cabinets.
void cabinet::collectSiblings(std::vector<cabinet*>&, const cabinet&) const {}

void cabinet::collectMatchingSymbols(int32_t kindClass, uint32_t mask, std::vector<lobject*>& list)
{
    for (baseSymbol* symbol : {getFixtureSymbol(), getFrontApplianceSymbol().first}) {
        if (symbol != nullptr && symbol->matchesPlacement(kindClass, mask)) {
            list.push_back(symbol);
        }
    }
}

// Tests the cabinet's kind against a bit mask: 0x5, for instance, selects base (0x1) and full
// height (0x4) cabinets. The call also changes state, because a cabinet that is not selected loses
// its schedule reference.
bool cabinet::isSelectedByKindMask(int32_t mask)
{
    // Kinds without a case of their own in the switch share this bit.
    int32_t bit = 0x40;
    switch (mKind) {
    case kBase:
        bit = 0x1;
        break;
    case kWall:
        bit = 0x2;
        break;
    case kFullHeight:
        bit = 0x4;
        break;
    case kSoffit:
        bit = 0x8;
        break;
    case kShelf:
        bit = 0x10;
        break;
    case kPartition:
        bit = 0x20;
        break;
    default:
        break;
    }
    bool selected = (mask & bit) != 0;
    // A base cabinet that passed the mask can still be turned down because of its front appliance.
    // Other kinds are not checked for one.
    if (selected && mKind == kBase) {
        const baseSymbol* appliance = getFrontApplianceSymbol().first;
        if (appliance != nullptr && appliance->getSubtype() == kScheduleExcludedApplianceType) {
            selected = false;
        }
    }
    if (!selected) {
        mScheduleRef.setID(-1);
    }
    return selected;
}

// Compares heights first, then distance, then the plan outlines, so that the costly polygon
// intersection runs for few pairs.
bool cabinet::overlapsOtherCabinet() const
{
    std::vector<cabinet*> others;
    collectPlanCabinets(others);
    const std::shared_ptr<polyLineS> own = inPlanOutline(*this);
    if (own->numEdges() < 3) {
        return false;
    }
    for (const cabinet* other : others) {
        // The height test is strict: a cabinet with its top at 36 and one with its bottom at 36
        // touch but do not overlap. Cabinets standing over one another with a gap are dropped here
        // too, however much their outlines cover each other.
        if (other == this || !(mBottomHeight < other->mTopHeight && other->mBottomHeight < mTopHeight) ||
            !cabinetsMayComeWithin(*this, *other, 0.0)) {
            continue;
        }
        const std::shared_ptr<polyLineS> theirs = inPlanOutline(*other);
        if (theirs->numEdges() < 3) {
            continue;
        }
        PolyLineSPtrList pieces;
        if (!intersectPolyLines({own, theirs}, pieces)) {
            continue;
        }
        // One common piece counts when its area is above 0.5, so a sliver along a shared side is
        // no overlap. Two or more pieces count whatever their areas. The absolute value makes the
        // test independent of the direction the piece runs in.
        if (pieces.size() > 1 || (pieces.size() == 1 && std::fabs(pieces.front()->getArea()) > 0.5)) {
            return true;
        }
    }
    return false;
}

void cabinet::convertUnits(bool toMetric)
{
    // The factor is 2.5, not 2.54, so round sizes stay round: a depth of 24 becomes 60, and 60
    // goes back to 24.
    const double factor = toMetric ? 2.5 : 1.0 / 2.5;
    // The depth is a computed line length, so it is first rounded to the nearest length
    // subdivision; otherwise a small error would be scaled along with it. The new line keeps its
    // start and direction and changes only in length.
    const double depth = std::rint(mDepthLine.getLength() * gLengthSubdivisions) / gLengthSubdivisions;
    mDepthLine = pvector(mDepthLine.getStart(), Vector2(mDepthLine.getVector().dx, mDepthLine.getVector().dy,
                                                        depth * factor));
    mWidth = convertLength32(toMetric, mWidth);
    mTopHeight = convertLength32(toMetric, mTopHeight);
    mBottomHeight = convertLength32(toMetric, mBottomHeight);
    mPanelSeparation = convertLength16(toMetric, mPanelSeparation);
    setBevelAmount(convertLength16(toMetric, mBevelAmount));
    for (int16_t& param : mShapeParams) {
        param = convertLength16(toMetric, param);
    }
    mToeKickHeight = convertLength16(toMetric, mToeKickHeight);
    mToeKickDepth = convertLength16(toMetric, mToeKickDepth);
    mFlatCornerWidth = convertLength16(toMetric, mFlatCornerWidth);
    mCountertopThickness = convertLength16(toMetric, mCountertopThickness);
    mCountertopOverhang = convertLength16(toMetric, mCountertopOverhang);
    mDoorThickness = convertLength16(toMetric, mDoorThickness);
    mDrawerThickness = convertLength16(toMetric, mDrawerThickness);
    // The corner size is a float and is scaled by the factor directly, without the integer
    // conversion the other sizes go through.
    if (isCorner()) {
        mCornerSize = static_cast<float>(mCornerSize * factor);
    }
    if (mKind != kSoffit) {
        mBacksplashHeight = convertLength32(toMetric, mBacksplashHeight);
    }
    // For a soffit this is the rise that getSlopedHeight divides by the depth, so it has to be
    // converted together with the depth to keep the slope.
    mBacksplashThickness = convertLength32(toMetric, mBacksplashThickness);
    for (auto& face : mFaceSpecs) {
        if (face != nullptr) {
            face->convertUnits(toMetric);
        }
    }
}

void cabinet::drawObject(drawingContext& context)
{
    drawPlanSymbol(context);
    drawPlanLabel(context);
}

void cabinet::drawSelected(drawingContext& context, edit& controller)
{
    const std::shared_ptr<FindInfoData> params = controller.getSurfaceParams();
    std::shared_ptr<const Surface> surface = context.getEditSurface();
    // The controller's own parameters replace the context's edit surface only when they differ
    // from the shared default and a surface can be made from them. Otherwise the context's surface
    // stays in use.
    if (params != nullptr && params != FindInfoData::sharedDefault()) {
        if (std::shared_ptr<const Surface> own = makeEditSurface(*this, params)) {
            surface = std::move(own);
        }
    }
    // The selector lives to the end of the method, so both the highlight and the symbol are drawn
    // under the chosen surface.
    const drawingContext::surfaceSelector selected(context, surface);
    // In the single-colour NOT-XOR picture of a drag or a selection the
    // highlight would be the same lines as the symbol's whole outline, and
    // a line drawn twice there cancels itself out: the symbol alone draws
    // every edge once.
    const bool xorPicture = context.isSingleColorMode() && context.getRasterOp() != host::RasterOp::CopyPen;
    if (!xorPicture) {
        if (const polyLine* outline = getPlanOutline()) {
            const_cast<polyLine*>(outline)->drawHighlight(context);
        }
    }
    drawObject(context);
}

// --- The plan symbol ---

namespace {

constexpr int32_t kModuleLineLayer = -7;
constexpr int32_t kFaceIndicatorLayer = -76;
constexpr int32_t kCountertopLayer = 7;
constexpr int16_t kPlanArcEdgeType = 40;
constexpr int32_t kFixtureInteriorLayer = -8;
constexpr uint16_t kLazySusanLineStyle = 2;
constexpr uint32_t kPlanFixtureFlag = 0x800;

void drawPieces(drawingContext& context, const std::vector<Location2>& points)
{
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        context.drawLine(points[i], points[i + 1]);
    }
}

// The corner points of a closed outline, in order.
std::vector<Location2> outlineCorners(const polyLine& outline)
{
    std::vector<Location2> points;
    for (int32_t i = 0; i < outline.numEdges(); ++i) {
        // Empty edge slots are skipped, so there can be fewer corners than numEdges() says. An arc
        // edge gives just its start point.
        if (!outline.isEdgeSlotEmpty(i)) {
            points.push_back(outline.getLine(i).getBox().getStart());
        }
    }
    return points;
}

} // namespace

// Adds both ends or neither, which keeps the list in the pairs drawPieces expects. Pieces shorter
// than a thousandth of an inch are dropped, so callers may pass pieces of no length without
// testing them.
void cabinet::appendSegment(const Location2& p, const Location2& q, std::vector<Location2>& points)
{
    if (std::hypot(q.x - p.x, q.y - p.y) >= 0.001 * gRoundUnitsPerInch) {
        points.push_back(p);
        points.push_back(q);
    }
}

void cabinet::drawPlanSymbol(drawingContext& context)
{
    const LayerID layer = getEffectiveLayerId();
    if (!context.isLayerDisplayed(layer)) {
        return;
    }
    const drawingContext::layerSelector select(context, layer);
    // With plain set, the outline edges are drawn whole, without regard to walls and neighbours,
    // and the module lines are left out.
    const bool plain = context.isSingleColorMode() || context.suppressFills();
    // The outline may be null: drawPlanFill then does nothing and drawOutlineEdges falls back to
    // the cabinet's sides. The fill comes first because it would cover lines drawn before it.
    const std::unique_ptr<polyLineS2> outline = buildOutlinePolyLine(false);
    drawPlanFill(context, outline.get());
    drawOutlineEdges(context, outline.get(), plain);
    if (!plain && context.isLayerDisplayed(kModuleLineLayer)) {
        // Both forms depend on the module line layer being displayed, but only the ticks are drawn
        // in that layer. Full lines stay in the cabinet's own layer, selected above.
        if (drawsModuleLineTicks()) {
            const drawingContext::layerSelector moduleLayer(context, kModuleLineLayer);
            drawModuleLines(context, true);
        } else {
            drawModuleLines(context, false);
        }
    }
    if (isCorner() && hasOption(kLazySusan)) {
        drawLazySusan(context);
    }
    if (baseSymbol* fixture = findPlanFixtureSymbol(); fixture != nullptr) {
        drawFixtureSymbol(context, *fixture);
    }
    if (showsFaceIndicator(context)) {
        drawFaceIndicators(context);
    }
}

void cabinet::drawPlanFill(drawingContext& context, const polyLine* outline)
{
    if (context.isSingleColorMode() || context.suppressFills() || outline == nullptr || mFill.getPattern() == 0) {
        return;
    }
    fillPolygonVectorWithStyle(context, outlineCorners(*outline), mFill);
    if (context.isReferencedPlanMode()) {
        return;
    }
    // The walls the cabinet stands against are drawn again over its fill.
    for (int16_t side = 0; side < ALLSIDES; ++side) {
        if (Wall* wall = getAgainstWall(side); wall != nullptr) {
            wall->drawObject(context);
        }
    }
}

void cabinet::drawOutlineEdges(drawingContext& context, const polyLine* outline, bool plain)
{
    std::vector<std::pair<pvector, int16_t>> edges;
    std::vector<bool> arcs;
    if (outline != nullptr) {
        const std::vector<int16_t> codes = getOutlineSideCodes();
        for (int32_t i = 0; i < outline->numEdges(); ++i) {
            if (outline->isEdgeSlotEmpty(i)) {
                continue;
            }
            const Line& edge = outline->getLine(i);
            // The codes go by edge slot, so they are looked up with i, which also counts the empty
            // slots, and not with the number of edges collected so far.
            edges.emplace_back(edge.getBox(), size_t(i) < codes.size() ? codes[size_t(i)] : int16_t(4));
            arcs.push_back(edge.which() == kPlanArcEdgeType);
        }
    } else {
        // The count cuts kOrder short: four sides for a plain box, five (1, 2, 0, 3, 4) for a
        // corner cabinet with a diagonal face or a kind from kShelf on, and six for other corner
        // cabinets.
        const int32_t count = !isCorner() ? 4 : (hasDiagonalCornerFace() || mKind >= kShelf ? 5 : 6);
        static constexpr int16_t kOrder[6] = {1, 2, 0, 3, 4, 5};
        for (int32_t i = 0; i < count; ++i) {
            edges.emplace_back(getSide(kOrder[i]), kOrder[i]);
            arcs.push_back(false);
        }
    }
    std::vector<Location2> pieces;
    for (size_t i = 0; i < edges.size(); ++i) {
        const auto& [line, side] = edges[i];
        if (plain || arcs[i] || side >= ALLSIDES) {
            appendSegment(line.getStart(), line.getEndPoint(ENDV), pieces);
            continue;
        }
        // The wall is asked about first: a side with a wall behind it goes through the wall
        // clipping and does not reach the corner and neighbour tests below.
        if (getAgainstWall(side) != nullptr) {
            clipSideAgainstWall(line, side, pieces);
            continue;
        }
        // An end that turns the corner with a partner lies along the
        // partner's outline, which draws it.
        if (side < SIDES && getFrCorner(side) != nullptr) {
            continue;
        }
        const cabinet* neighbour = getAgainstCabinet(side);
        // A neighbour with a different top height does not hide the edge, so the side is drawn
        // whole.
        if (neighbour == nullptr || neighbour->getTopHeight() != getTopHeight()) {
            appendSegment(line.getStart(), line.getEndPoint(ENDV), pieces);
            continue;
        }
        // Beside a neighbour of the same height the shared side is drawn
        // only as far as the neighbour's own side reaches, which ends where
        // its flat corner is cut off.
        const pvector theirs = neighbour->getFlatCornerSideLine(getFacingSide(side));
        const double reach = line.distanceAlong(STARTV, theirs.getEndPoint(ENDV));
        appendSegment(line.getStart(), line.getPointAlong(reach, STARTV), pieces);
    }
    drawPieces(context, pieces);
}

// Adds the parts of a side that the wall does not already draw, which are those beyond the ends of
// its surface.
void cabinet::clipSideAgainstWall(const pvector& edge, int16_t side, std::vector<Location2>& points) const
{
    const Wall* wall = getAgainstWall(side);
    if (wall == nullptr) {
        return;
    }
    // Swaps 0 with 1 and 2 with 3 (5 - 2 = 3, 5 - 3 = 2). After that only the value 1 matters: it
    // selects the wall's surface 1 and, for a curved wall, measuring from the end; other values
    // give surface 0 and the start.
    int16_t wallSide = getFacingSide(side);
    if (wallSide == 0 || wallSide == 1) {
        wallSide = static_cast<int16_t>(1 - wallSide);
    } else if (wallSide == 2 || wallSide == 3) {
        wallSide = static_cast<int16_t>(5 - wallSide);
    }
    const pvector& reference = wall->getReferenceLine();
    if (wall->isCurved()) {
        const double d = reference.distanceAlong(wallSide == 1 ? ENDV : STARTV, getDepthLine().getStart());
        const double half = getWidth() * gFineIncrement / 2.0;
        const double margin = 4.0 * gRoundUnitsPerInch;
        // A curved wall hides the side entirely or not at all. With a wall 120 inches long and a
        // cabinet 24 wide, a position of 60 spans 48 to 72, clear of both 4 inch margins, and
        // nothing is drawn. At 14 the span starts at 2, inside the margin, and the whole side is
        // drawn.
        if (!(d - half > margin && d + half < reference.getLength() - margin)) {
            appendSegment(edge.getStart(), edge.getEndPoint(ENDV), points);
        }
        return;
    }
    pvector surface = reference;
    surface.offsetSideways(wall->getSurfaceOffset(wallSide == 1 ? 1 : 0, 0));
    // The parts of the side that reach past either end of the wall surface,
    // whichever way the side runs along the wall.
    const double a = edge.distanceAlong(STARTV, surface.getStart());
    const double b = edge.distanceAlong(STARTV, surface.getEndPoint(ENDV));
    // On a side 24 long, a surface reaching from 10 to 100 leaves 0 to 10 to be drawn. If the
    // surface lies wholly beyond the side, at 30 to 130, min() limits the first piece to the full
    // 24. If it lies wholly before it, at -50 to -10, max() starts the second piece at 0, again
    // the full side.
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    const double length = edge.getLength();
    if (low > 0.0) {
        appendSegment(edge.getStart(), edge.getPointAlong(std::min(low, length), STARTV), points);
    }
    if (high < length) {
        appendSegment(edge.getPointAlong(std::max(high, 0.0), STARTV), edge.getEndPoint(ENDV), points);
    }
}

bool cabinet::drawsModuleLineTicks() const
{
    if (!isOnFloor()) {
        return false;
    }
    const defCabData* data = getDefaultCabinetData();
    return data != nullptr && data->showsModuleLines();
}

void cabinet::drawModuleLines(drawingContext& context, bool ticks)
{
    // A tick's length, in plan units whatever the unit system.
    constexpr double kTick = 3.0;
    std::vector<Location2> pieces;
    // Side 3, the front, has no module line.
    for (const int16_t side : {int16_t(1), int16_t(2), int16_t(0)}) {
        const pvector line = getSide(side);
        if (const Wall* wall = getAgainstWall(side); wall != nullptr) {
            const pvector& reference = wall->getReferenceLine();
            const Vector2 d = reference.getDirection(STARTV);
            const Location2 p = line.getStart();
            // The cross product with the wall's unit direction gives the distance of the side's
            // start from the reference line, its sign telling which side of the wall it is on.
            const double across =
                (p.x - reference.getStart().x) * d.dy - (p.y - reference.getStart().y) * d.dx;
            // A side lying on either wall surface is skipped. With a wall 6 thick, a distance of
            // -3.004 differs from 3 by 0.004 and counts as on the surface.
            if (std::fabs(std::fabs(across) - wall->getThickness() / 2.0) < 0.01) {
                continue;
            }
        } else if (getAgainstCabinet(side) == nullptr && (side >= SIDES || getFrCorner(side) == nullptr)) {
            continue;
        }
        if (ticks) {
            // On a side 24 long the ticks run from 0 to 3 and from 21 to 24, both inward from the
            // ends.
            appendSegment(line.getStart(), line.getPointAlong(kTick, STARTV), pieces);
            appendSegment(line.getPointAlong(kTick, ENDV), line.getEndPoint(ENDV), pieces);
        } else {
            appendSegment(line.getStart(), line.getEndPoint(ENDV), pieces);
        }
    }
    drawPieces(context, pieces);
}

void cabinet::drawLazySusan(drawingContext& context)
{
    const drawingContext::layerSelector select(context, getEffectiveLayerId(), drawingContext::kByLayer,
                                               kLazySusanLineStyle, rgbDefaultColor());
    const double u = gRoundUnitsPerInch;
    const pvector& reference = getDepthLine();
    const Location2 c = reference.getStart();
    const Vector2 a = reference.getDirection(STARTV);
    // The depth line's direction turned by -90 degrees. Positions below are given as a distance
    // along a from c and along r, where the depth line lies midway across the width, hence the
    // offsets of W / 2.
    const Vector2 r(a.dy, -a.dx, 1.0);
    const double W = getWidth() * gFineIncrement;
    const double D = reference.getLength();
    const double t = getCornerSize();
    auto at = [](const Location2& p, const Vector2& v, double along) {
        return Location2(p.x + v.dx * along, p.y + v.dy * along);
    };
    const bool diagonal = hasDiagonalCornerFace();
    if (diagonal || mKind == kWall) {
        // A circle in the corner when the cabinet is too narrow for a disc.
        const double v = (W + t) * (1.0 - 1.0 / std::sqrt(2.0));
        if (0.03 * W > W / 2.0 - v) {
            circleRecord circle;
            circle.centre = at(at(c, a, v), r, v - W / 2.0);
            circle.radius = v - u;
            context.drawCircle(circle);
            return;
        }
    }
    // A disc round the middle, open towards the corner.
    const Location2 m = at(c, a, D / 2.0);
    const double R = D / 2.0 - u;
    if (!(R > 0.0)) {
        return;
    }
    // Moves a point straight out from or in towards the middle until it lies on the disc's edge.
    // The middle itself has no direction and is returned unchanged, which avoids a division by
    // zero.
    auto onCircle = [&](const Location2& p) {
        const double dx = p.x - m.x;
        const double dy = p.y - m.y;
        const double length = std::hypot(dx, dy);
        return length > 0.0 ? Location2(m.x + dx / length * R, m.y + dy / length * R) : p;
    };
    const Location2 b = onCircle(at(at(c, a, D), r, t - W / 2.0 - u));
    const Location2 h = onCircle(at(at(c, r, W / 2.0), a, t - u));
    context.drawArc(m, R, b, h, false);
    // A diagonal face closes the arc with one straight chord. Otherwise two lines cut a notch,
    // meeting where the line through b along the depth crosses the line through h along the width.
    if (diagonal) {
        context.drawLine(b, h);
        return;
    }
    bool parallel = false;
    const Location2 e = pvector(b, a).intersect(pvector(h, r), parallel, 0.01);
    if (!parallel) {
        context.drawLine(b, e);
        context.drawLine(e, h);
    }
}

baseSymbol* cabinet::findPlanFixtureSymbol() const
{
    const cabFaceSpec* front = getCabFace(3);
    if (front == nullptr) {
        return nullptr;
    }
    // The first front section whose symbol carries the flag wins; later ones are not looked at.
    for (int32_t i = 0; i < front->numSections(); ++i) {
        baseSymbol* symbol = front->getSectionSymbol(i);
        if (symbol != nullptr && (symbol->getSymbolFlags() & kPlanFixtureFlag) != 0) {
            return symbol;
        }
    }
    return nullptr;
}

void cabinet::drawFixtureSymbol(drawingContext& context, baseSymbol& symbol)
{
    LayerID layer(kFixtureInteriorLayer);
    // Members of a block that keeps its own layer draw on their own.
    if (const auto* block = dynamic_cast<const ArchitecturalBlock*>(mBlockComponent.getOwner());
        block != nullptr && block->getUseBlockLayer()) {
        layer = getEffectiveLayerId();
    }
    if (!context.isLayerDisplayed(layer)) {
        return;
    }
    const pvector box = getSymbolBox(symbol);
    const Vector2 d = box.getDirection(STARTV);
    const drawingContext::layerSelector select(context, layer);
    // The second point carries the box's direction as x and y parts, not a position in the plan.
    symbol.drawAt(context, box.getStart(), Location2(d.dx, d.dy), static_cast<int16_t>(layer.value()));
}

bool cabinet::showsFaceIndicator(const drawingContext& context) const
{
    // Single-colour drawing shows the indicator for any kind, whatever layers are displayed. The
    // test below relies on the order of the kinds, as it takes in everything up to kWall.
    if (context.isSingleColorMode()) {
        return true;
    }
    return mKind <= kWall && context.isLayerDisplayed(kFaceIndicatorLayer);
}

void cabinet::drawFaceIndicators(drawingContext& context)
{
    const drawingContext::layerSelector select(context, kFaceIndicatorLayer);
    drawFaceIndicatorChevron(context, getSide(3));
}

void cabinet::drawFaceIndicatorChevron(drawingContext& context, const pvector& edge) const
{
    const double L = std::min(getWidth() * gFineIncrement, 4.0 * gRoundUnitsPerInch);
    const Location2 M = edge.getMidPoint();
    const Vector2 a = edge.getDirection(STARTV);
    // S lies L to the right of the edge, and the arms start L to either side of it, so each meets
    // the edge at 45 degrees. For an edge running along +x with its middle at (0, 0) and L = 4,
    // the lines go from (-4, -4) and (4, -4) to (0, 0).
    const Location2 S(M.x + a.dy * L, M.y - a.dx * L);
    context.drawLine(Location2(S.x - a.dx * L, S.y - a.dy * L), M);
    context.drawLine(Location2(S.x + a.dx * L, S.y + a.dy * L), M);
}

// --- The cabinets of a plan window ---

void drawPlanCabinets(drawingContext& context, const std::vector<cabinet*>& cabinets)
{
    if (cabinets.empty()) {
        return;
    }
    std::vector<std::unique_ptr<CounterTop>> tops;
    if (context.isLayerDisplayed(kCountertopLayer)) {
        for (const cabinet* each : cabinets) {
            if (each->hasAutomaticCountertop()) {
                each->makeCountertopSlabs({each}, tops);
            }
        }
        // Merging comes before both drawing passes, so the fills and the outlines below work from
        // the same set of tops.
        mergeCountertops(tops);
    }
    // The fills are drawn before any cabinet so that the cabinets' lines stay visible on them. The
    // top outlines follow after the cabinets.
    for (const std::unique_ptr<CounterTop>& top : tops) {
        drawCountertopFill(context, *top);
    }
    for (cabinet* each : cabinets) {
        // A cabinet being resized draws here as it stands.
        const int16_t state = each->getEditDimensionState();
        // The edit dimension is switched off while the cabinet draws. The state must be put back
        // on both ways out, since an exception is passed on and the edit still needs it.
        each->setEditDimensionState(0);
        try {
            each->draw(context);
        } catch (...) {
            each->setEditDimensionState(state);
            throw;
        }
        each->setEditDimensionState(state);
    }
    if (!tops.empty()) {
        const drawingContext::layerSelector select(context, kCountertopLayer);
        for (const std::unique_ptr<CounterTop>& top : tops) {
            drawPieces(context, [&] {
                std::vector<Location2> points;
                const std::vector<Location2> corners = outlineCorners(*top);
                for (size_t i = 0; i < corners.size(); ++i) {
                    points.push_back(corners[i]);
                    // The remainder joins the last corner to the first: three corners A, B, C give
                    // the pairs A-B, B-C, C-A.
                    points.push_back(corners[(i + 1) % corners.size()]);
                }
                return points;
            }());
        }
    }
    // The symbols on the tops (sinks, cooktops) and the labels lie over the
    // countertop outlines.
    for (cabinet* each : cabinets) {
        if (baseSymbol* top = each->getFixtureSymbol(); top != nullptr) {
            each->drawFixtureSymbol(context, *top);
        }
        each->drawPlanLabel(context);
    }
}

void drawCountertopFill(drawingContext& context, const CounterTop& top)
{
    if (context.isSingleColorMode() || context.suppressFills() || top.getFill().getPattern() == 0) {
        return;
    }
    // Patterns take their lines from the countertop's layer.
    std::optional<drawingContext::layerSelector> select;
    // The selector is held in an optional because it has to outlast this block and still be in
    // force when the polygon is filled below. For a pattern below 2 the layer already selected
    // stays.
    if (top.getFill().getPattern() >= 2) {
        select.emplace(context, top.getEffectiveLayerId());
    }
    fillPolygonVectorWithStyle(context, outlineCorners(top), top.getFill());
}
