// A cabinet in 3D: the walk over its body outline that builds the face
// frames, fronts and side panels of a box-shaped cabinet (or, for the
// materials list, the rows of its fronts), the box panels inside it, the toe
// kick, the prism of shelves, soffits and partitions, and the countertop.
#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "cabinets/CabinetWalk.h"
#include "cabinets/CounterTop.h"
#include "cad/ExtrusionPolyLine.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "document/PlanCounterTops.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "symbols/baseSymbol.h"
#include "view3d/plan3D.h"

namespace {

constexpr int16_t kPaneledFace = 4;
constexpr int16_t kBuildBack = 2;
constexpr uint32_t kBuildTwoModules = 0x40000;
constexpr uint32_t kBuildThreeModules = 0x80000;
constexpr uint32_t kBuildPilastersToFloor = 0x1000000;
// The walk keeps the inner copies of this many runs for the box panels.
constexpr size_t kMostInnerCopies = 10;
// These three are bits of one mask for addSlab and are joined with "or", so a new part needs a
// free bit of its own. A full slab passes all three, while a hole in a countertop passes the sides
// alone.
constexpr int16_t kSlabTop = 1;
constexpr int16_t kSlabBottom = 2;
constexpr int16_t kSlabSides = 8;
constexpr int32_t kFrontRowCategory = 15;
constexpr int kCountertopCornerPilaster = 4;
constexpr uint32_t kSymbolCutsCountertopFlag = 0x400;

// The inner copies of the walk's runs end on the outer lines of the runs
// beside them: each corner where two straight copies do not meet is moved to
// where their lines cross, any other gap bridged, so the box panels fill
// the inside of the box.
void closeInnerOutline(CounterTop& joined)
{
    // The count is taken once because this pass moves end points and adds no edges. With a single
    // edge, the next edge would be the edge itself, so the loop is skipped.
    const int32_t n = joined.numEdges();
    for (int32_t i = 0; i < n && n > 1; ++i) {
        Line& e = joined.getLine(i);
        Line& f = joined.getLine((i + 1) % n);
        // Ends that already touch are left alone, as are pairs where either line is of kind 40.
        // What still gapes after this pass is bridged by the second loop.
        if (e.getEndPoint(ENDV).distanceTo(f.getStart()) <= 1e-9 || e.which() == 40 || f.which() == 40) {
            continue;
        }
        // Two parallel lines have no crossing, so their ends stay where they are. Otherwise both
        // ends go to one point: a line along y = 0 ending at (10, 0) and one along x = 12 starting
        // at (12, 3) both meet at (12, 0).
        bool parallel = false;
        const Location2 p = e.getPvector().intersect(f.getPvector(), parallel, 1e-9);
        if (!parallel) {
            e.setEndPoint(ENDV, p);
            f.setEndPoint(STARTV, p);
        }
    }
    // Runs from the last edge down because a bridge goes in at i + 1: the edges it shifts have
    // been visited already and the lower indexes still hold. The last edge is paired with edge 0,
    // so a lone open edge also gets a line back to its start.
    for (int32_t i = joined.numEdges() - 1; i >= 0; --i) {
        const int32_t next = (i + 1) % joined.numEdges();
        const Location2 end = joined.getLine(i).getEndPoint(ENDV);
        const Location2 start = joined.getLine(next).getStart();
        if (end.distanceTo(start) > 1e-9) {
            joined.insertEdge(new Line(pvector(end, start)), i + 1);
        }
    }
}

} // namespace

// Relies on the order of the kind values: any kind placed up to and including kWall is treated as
// a box, both here in 3D and in addFrontRows.
bool cabinet::isBoxType() const { return getKind() <= kWall; }

void cabinet::build3DFaces(plan3D& model) { build3D(model); }

void cabinet::build3D(plan3D& model)
{
    const BuildTarget target{&model, nullptr};
    // The faces stand on the floor as it is now: a later floor change tells
    // them out of date.
    setAppliedFloorElevation(getFloorElevation());
    // A soffit rise other than zero replaces the whole build: neither symbols, box, countertop,
    // backsplash nor moldings are made below. The floor elevation is recorded before this return,
    // so it holds for both paths.
    if (getSoffitRise() != 0) {
        buildSoffitBody(model);
        return;
    }
    placeFixtureSymbol(model);
    placeSectionSymbols(model);
    if (isBoxType()) {
        buildAlongOutline(target);
        buildToeKick(model);
    } else {
        int32_t frontStart = 0;
        int32_t frontCount = 0;
        // The two front values are required outputs of getOutline and are not used for a plain
        // prism.
        const std::unique_ptr<CounterTop> outline = getOutline(kSurfaceBox, frontStart, frontCount, nullptr);
        if (outline != nullptr) {
            fitOutlineToNeighbours(*outline, kSurfaceBox, 0.0, 0, nullptr);
            const double floorElevation = getFloorElevation();
            // Heights are whole steps of gFineIncrement above the floor. A top height of 96 and a
            // bottom height of 84 give a slab whose upper face is 96 steps up and which is 12
            // steps thick.
            const double top = floorElevation + getTopHeight() * gFineIncrement;
            const double bottom = floorElevation + getBottomHeight() * gFineIncrement;
            const int32_t kind = getKind() == kShelf || getKind() == kPartition ? kSurfaceShelfBody : kSurfaceSoffit;
            addSlab(model, *outline, kind, top, top - bottom, kSlabTop | kSlabBottom | kSlabSides);
        }
    }
    // These three steps run for box and prism kinds alike; buildCountertop itself returns at once
    // when the cabinet has no automatic countertop.
    buildCountertop(model);
    buildBacksplash(model);
    buildMoldings(model);
}

// Gathers one outline per group member, merges them where possible, and turns each resulting piece
// into a slab with the fixture openings cut. New slabs are appended, so what the caller already
// had in the list stays.
void cabinet::makeCountertopSlabs(const std::vector<const cabinet*>& group,
                                  std::vector<std::unique_ptr<CounterTop>>& slabs)
{
    PolyLineSPtrList outlines;
    const cabinet* first = nullptr;
    for (const cabinet* member : group) {
        int32_t frontStart = 0;
        int32_t frontCount = 0;
        std::unique_ptr<CounterTop> outline = member->getOutline(kSurfaceCountertop, frontStart, frontCount, nullptr);
        if (outline == nullptr) {
            continue;
        }
        // The top follows the flat corners of the box under it.
        if (member->getResolvedPullKind(kCountertopCornerPilaster, true) == 0 && member->getFlatCornerWidth(false) > 0) {
            member->insertCornerPieces(*outline, false);
        }
        // The first member that yields an outline, not simply the first in the group, supplies the
        // height, thickness, layer, number and fill of all the slabs. The members are therefore
        // expected to agree on these, which sharesCountertopWith checks for collected groups.
        if (first == nullptr) {
            first = member;
        }
        outlines.push_back(std::shared_ptr<polyLineS>(outline.release()));
    }
    if (first == nullptr) {
        return;
    }
    PolyLineSPtrList merged;
    // A single outline needs no merging. When the union fails, the separate outlines are used as
    // they are, so three members still give three slabs instead of none.
    if (outlines.size() < 2 || !unitePolyLines(outlines, merged)) {
        merged = outlines;
    }
    CounterTop settings;
    settings.setElevation(first->getFloorElevation() + first->getTopHeight() * gFineIncrement);
    settings.setThickness(first->getCountertopThickness(true) * gFineIncrement);
    settings.setLayerId(first->getEffectiveLayerId());
    settings.setCabinetIndex(first->getSequenceNumber());
    if (first->getFill().getPattern() != 0) {
        settings.setFill(first->getFill());
    }
    // The fixtures that cut their openings: every cabinet of the plan, and
    // the group's own (a group outside a plan has only those).
    std::vector<const cabinet*> cutters = group;
    // The group's cabinets are already in the list, so they are left out here; otherwise the same
    // fixture would be tried twice on each slab. Empty places in the plan's array are skipped.
    if (auto* floor = dynamic_cast<plan*>(first->getBasePlanPtr()); floor != nullptr) {
        SparsePtrArray<cabinet*>& all = floor->getCabinets();
        for (int32_t i = 0; i < all.size(); ++i) {
            const cabinet* each = all.getAt(i);
            if (each != nullptr && std::find(group.begin(), group.end(), each) == group.end()) {
                cutters.push_back(each);
            }
        }
    }
    for (const std::shared_ptr<polyLineS>& piece : merged) {
        std::unique_ptr<CounterTop> slab = makeCountertopLike(*piece, settings);
        for (const cabinet* cutter : cutters) {
            cutter->cutFixtureOpening(*slab);
        }
        slabs.push_back(std::move(slab));
    }
}

// Returns the four corners of the fixture's opening in order round the rectangle, or an empty list
// when there is no fixture, its flag is not set, or its size is not positive.
std::vector<Location2> cabinet::getFixtureCutOut() const
{
    const baseSymbol* fixture = getFixtureSymbol();
    if (fixture == nullptr || (fixture->getSymbolFlags() & kSymbolCutsCountertopFlag) == 0) {
        return {};
    }
    const pvector base = getSymbolBox(*fixture);
    const double half = fixture->getDimension(0) * fixture->getScale(0) / 2.0;
    // Written as "not greater than zero" so that a NaN size is refused along with zero and
    // negative ones.
    if (!(half > 0.0) || !(base.getLength() > 0.0)) {
        return {};
    }
    // The base line runs from back to front through the middle, and (dy, -dx) is the direction
    // square to it. For a line from (0, 0) to (0, 20) and a half width of 15, the corners are (15,
    // 0), (15, 20), (-15, 20) and (-15, 0).
    const Vector2 d = base.getDirection(STARTV);
    const Location2 back = base.getStart();
    const Location2 front = base.getEndPoint(ENDV);
    return {Location2(back.x + d.dy * half, back.y - d.dx * half), Location2(front.x + d.dy * half, front.y - d.dx * half),
            Location2(front.x - d.dy * half, front.y + d.dx * half), Location2(back.x - d.dy * half, back.y + d.dx * half)};
}

bool cabinet::cutFixtureOpening(CounterTop& slab) const
{
    const std::vector<Location2> cut = getFixtureCutOut();
    if (cut.empty()) {
        return false;
    }
    // Only an opening the slab holds whole: one that runs over the slab's
    // edge, or onto another slab, would be a hole outside the outline.
    for (const Location2& corner : cut) {
        if (!slab.isInsideRegion(corner)) {
            return false;
        }
    }
    // The result comes from comparing the number of holes, so true means that addCutOut really
    // added one, not merely that it was called.
    const int32_t before = slab.countHoles();
    slab.addCutOut(cut);
    return slab.countHoles() > before;
}

namespace {

constexpr uint32_t kOwnCountertopGroup = 0x20000;
// Must stay the same bit as kSymbolCutsCountertopFlag. The group search reads this one and
// getFixtureCutOut the other, and they have to agree on which fixtures cut.
constexpr uint32_t kSymbolCutsCountertop = 0x400;
constexpr int kBacksplashMaterial = 4;

bool cutsCountertop(const cabinet& box)
{
    const baseSymbol* fixture = box.getFixtureSymbol();
    return fixture != nullptr && (fixture->getSymbolFlags() & kSymbolCutsCountertop) != 0;
}

} // namespace

// The kind and the two options are tested on the other cabinet alone, so the answer can differ
// when the two are swapped. The caller has to check its own cabinet separately.
bool cabinet::sharesCountertopWith(const cabinet& other) const
{
    return other.getKind() == kBase && !other.hasOption(kCustomCounterTop) && !other.hasOption(kOwnCountertopGroup) &&
           other.getTopHeight() == getTopHeight() &&
           other.getCountertopThickness(true) == getCountertopThickness(true) &&
           other.getMaterialNumber(0, true) == getMaterialNumber(0, true) &&
           other.getMaterialNumber(kBacksplashMaterial, true) == getMaterialNumber(kBacksplashMaterial, true) &&
           other.getBacksplashHeight(true) == getBacksplashHeight(true) &&
           other.getBacksplashThickness(true) == getBacksplashThickness(true);
}

// Fills the list with the cabinets reached from this one that share its countertop, and returns
// the one with the lowest sequence number. With stopAtLower the walk may end early, leaving the
// list partial. The result is null when this cabinet is excluded and either is not a base cabinet
// or has no matching neighbour.
const cabinet* cabinet::collectCountertopGroup(std::vector<const cabinet*>& list, bool stopAtLower,
                                               const cabinet* exclude) const
{
    list.clear();
    const cabinet* lowest = nullptr;
    if (exclude != this) {
        list.push_back(this);
        lowest = this;
        // A cabinet that cannot share its top forms a group of one, already in the list at this
        // point.
        if (getKind() != kBase || hasOption(kCustomCounterTop) || hasOption(kOwnCountertopGroup)) {
            return this;
        }
    } else if (getKind() != kBase) {
        return nullptr;
    }
    // A side link counts when it is mutual: the neighbour on side 0 must name this cabinet on its
    // side 1, and the reverse. Place 2 must match place 2. From 4 up, the number less 4 is passed
    // to getSideNeighbour, so 5 asks for 1, and that link holds if either cabinet has a cutting
    // fixture.
    const auto next = [](const cabinet& current, int16_t tried) -> const cabinet* {
        if (tried < 2) {
            const cabinet* n = current.getAgainstCabinet(tried);
            return n != nullptr && n->getAgainstCabinet(1 - tried) == &current ? n : nullptr;
        }
        if (tried == 2) {
            const cabinet* n = current.getAgainstCabinet(2);
            return n != nullptr && n->getAgainstCabinet(2) == &current ? n : nullptr;
        }
        if (tried >= 4) {
            const cabinet* n = current.getSideNeighbour(static_cast<int16_t>(tried - 4));
            return n != nullptr && (cutsCountertop(current) || cutsCountertop(*n)) ? n : nullptr;
        }
        return nullptr;
    };
    const cabinet* lower = cabinet3d::walkNeighbours(*this, next, [&](const cabinet* candidate) {
        // Candidates are compared with the starting cabinet, not with the one they were reached
        // from, so small differences cannot add up along a row.
        if (candidate == exclude || !sharesCountertopWith(*candidate)) {
            return cabinet3d::WalkStep::kPass;
        }
        if (stopAtLower && candidate->getSequenceNumber() < getSequenceNumber()) {
            return cabinet3d::WalkStep::kStop;
        }
        // A ring of cabinets can lead back to one already listed, the starting cabinet included.
        // Passing it here keeps the list free of duplicates.
        if (std::find(list.begin(), list.end(), candidate) != list.end()) {
            return cabinet3d::WalkStep::kPass;
        }
        list.push_back(candidate);
        if (lowest == nullptr || candidate->getSequenceNumber() < lowest->getSequenceNumber()) {
            lowest = candidate;
        }
        return cabinet3d::WalkStep::kEnter;
    });
    if (lower != nullptr) {
        return lower;
    }
    return lowest;
}

void cabinet::buildCountertopPieces(std::vector<std::unique_ptr<CounterTop>>& slabs, bool single) const
{
    if (!hasAutomaticCountertop()) {
        return;
    }
    std::vector<const cabinet*> group{this};
    if (!single) {
        // The call clears the list and fills it again with this cabinet first, so the starting
        // value matters when single is true.
        collectCountertopGroup(group, false, nullptr);
    }
    makeCountertopSlabs(group, slabs);
}

void cabinet::buildCountertop(plan3D& model)
{
    if (!hasAutomaticCountertop()) {
        return;
    }
    std::vector<std::unique_ptr<CounterTop>> slabs;
    // The model gets a slab for this cabinet alone, not for its group. Openings for neighbours'
    // fixtures are still tried, since makeCountertopSlabs goes through all cabinets of the plan.
    buildCountertopPieces(slabs, true);
    for (const std::unique_ptr<CounterTop>& slab : slabs) {
        addSlab(model, *slab, kSurfaceCountertop, slab->getElevation(), slab->getThickness(),
                kSlabTop | kSlabBottom | kSlabSides);
        // The inside of each cut-out.
        for (polyLineS* hole = slab->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            addSlab(model, *hole, kSurfaceCountertop, slab->getElevation(), slab->getThickness(), kSlabSides);
        }
        buildCountertopBacksplash(model, *slab);
    }
}

// Walks the outline run by run. With a model it builds frames, panels and, at the end, the box
// inside; with rows it skips those, while fronts, paneled sides, pilasters and legs receive the
// target in both cases.
void cabinet::buildAlongOutline(const BuildTarget& target)
{
    int32_t n = 0;
    int32_t frontCount = 0;
    const std::unique_ptr<CounterTop> outline = getOutline(kSurfaceBox, n, frontCount, nullptr);
    if (outline == nullptr) {
        return;
    }
    const uint8_t shape = getShapeClass();
    if (shape == 0 || shape == 5) {
        // The corner pieces shift the front along the outline, so its start index moves by the
        // number inserted.
        n += insertCornerPieces(*outline, false);
    }
    // Fronts of two or three modules: the last edge (the front), and a back
    // that matches the front.
    if ((shape == 0 || shape == 4 || shape == 5) && (hasOption(kBuildTwoModules) || hasOption(kBuildThreeModules)) &&
        outline->numEdges() > 0) {
        splitFrontEdge(*outline, outline->numEdges() - 1);
        if (hasFrontOnBack()) {
            for (int32_t i = 0; i < outline->numEdges(); ++i) {
                if (!outline->isEdgeSlotEmpty(i) && getEdgeTag(outline->getLine(i)) == kBuildBack) {
                    splitFrontEdge(*outline, i);
                    // The split changes the edges this loop is going through, so the search ends
                    // at the first back edge.
                    break;
                }
            }
        }
    }
    double boxTop = 0.0;
    double boxBottom = 0.0;
    getBoxExtent(boxTop, boxBottom);
    const double floorBottom = getFloorElevation() + getBottomHeight() * gFineIncrement;
    const double pilasterBottom = hasOption(kBuildPilastersToFloor) ? floorBottom : boxBottom;
    if (target.model != nullptr) {
        beginPanelBuild();
    }
    const double fr = getFrontRecess();
    const double pt = getPanelThickness();
    // Sides are three quarters of an inch thick, but at most half the cabinet's width so that two
    // opposite sides cannot overlap. A cabinet one inch wide gets half an inch.
    const double t = std::min(0.75 * gRoundUnitsPerInch, getWidth() * gFineIncrement / 2.0);
    std::vector<std::unique_ptr<polyLine>> inners;
    for (int32_t i = 0; i < outline->numEdges();) {
        if (outline->isEdgeSlotEmpty(i)) {
            VIX_THROW(kVixNullPointer, "line");
        }
        const Line& edge = outline->getLine(i);
        const bool front = isFrontFaceEdge(edge);
        const double w = front ? fr : getEdgeTag(edge) == 2 ? pt : t;
        const int32_t after = getRunEnd(*outline, i);
        OutlineRun run;
        // The end passed is at least i + 1, so a run covers one edge or more even when getRunEnd
        // gives a lower index. An edge that yields no run is stepped over singly.
        if (!getOutlineRun(*outline, i, std::max(after, i + 1), w, run) || run.run == nullptr) {
            ++i;
            continue;
        }
        double first[2] = {0.0, 0.0};
        double last[2] = {0.0, 0.0};
        const bool keep[2] = {false, false};
        getEdgeEndInsets(kSurfaceBox, *outline, i, n, first, keep);
        getEdgeEndInsets(kSurfaceBox, *outline, std::max(after, i + 1) - 1, n, last, keep);
        // A run can span several edges, and only its outer ends matter. For edges 3 and 4, the
        // start inset comes from edge 3 and the end inset from edge 4.
        const double insets[2] = {first[0], last[1]};
        if (front) {
            if (target.model != nullptr) {
                FaceFrameRequest frame;
                frame.model = target.model;
                frame.face = run.run.get();
                frame.inner = run.inner.get();
                frame.insets[0] = insets[0];
                frame.insets[1] = insets[1];
                frame.edgeIndex = i;
                frame.frontStart = n;
                buildFaceFrame(frame);
            }
            // Called without a model too, since this is how the front rows are collected. A run
            // that reaches the end of the outline is followed by edge 0.
            buildFrontFaces(target, *run.run, i, after >= outline->numEdges() ? 0 : after, n);
        } else {
            // A side covered by a neighbour shows no panel of its own.
            if (target.model != nullptr && (edge.getTag() & kEdgeCovered) == 0) {
                PlainPanelRequest panel;
                panel.model = target.model;
                panel.kind = kSurfaceBox;
                panel.face = run.run.get();
                panel.inner = run.inner.get();
                panel.startDirection = run.startDirection;
                panel.endDirection = run.endDirection;
                panel.insets[0] = insets[0];
                panel.insets[1] = insets[1];
                buildPlainPanels(panel);
            }
            const int16_t side = getEdgeSide(edge);
            // The range is checked before the side is used to look up a face type. This stands
            // outside the covered test above, so a covered side with a paneled face still gets its
            // paneling.
            if (side >= 0 && side < 4 && getResolvedFaceType(side) == kPaneledFace) {
                buildPaneledSide(target, *run.run);
            }
        }
        buildCornerPilaster(target, edge, boxTop, pilasterBottom);
        buildLegs(target, *outline, i, 0, boxBottom, floorBottom);
        buildLegs(target, *outline, i, 1, boxBottom, floorBottom);
        // The inner copy is moved away only after the frame and panel requests have used their
        // plain pointers to it. Copies past the limit are dropped with the run.
        if (run.inner != nullptr && inners.size() < kMostInnerCopies) {
            inners.push_back(std::move(run.inner));
        }
        // A run end that does not advance would repeat the same edge forever, so the walk stops
        // after handling it once.
        if (after <= i) {
            break;
        }
        i = after;
    }
    if (inners.empty() || target.model == nullptr) {
        return;
    }
    CounterTop joined;
    // The pieces are joined in walk order because closeInnerOutline takes consecutive edges as
    // neighbours. A run without an inner copy simply leaves a gap for it to close.
    for (const std::unique_ptr<polyLine>& piece : inners) {
        for (int32_t e = 0; e < piece->numEdges(); ++e) {
            if (!piece->isEdgeSlotEmpty(e)) {
                joined.insertEdge(piece->getLine(e).copyLine(), joined.numEdges());
            }
        }
    }
    closeInnerOutline(joined);
    joined.setClosed(true);
    buildBoxPanels(*target.model, joined);
}

void cabinet::addFrontRows(matList& list)
{
    if (!isBoxType()) {
        return;
    }
    std::vector<matRecord> rows;
    // With no model, the walk delivers its fronts as records in rows, which are then added to the
    // list one by one with their own counts.
    buildAlongOutline(BuildTarget{nullptr, &rows});
    for (const matRecord& row : rows) {
        int32_t ioCount = 0;
        list.addRecord(row, kFrontRowCategory, ioCount, row.getCount(), false, false, false);
    }
}
