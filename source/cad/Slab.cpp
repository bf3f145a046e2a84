/*
 * Turns a closed outline with holes into a slab for plan drawing, bounds and 3D faces, with or
 * without a footing. For a footing slab an inner outline is derived by moving edges inward; it is
 * computed when first asked for, kept in mFootingOutline and dropped by clearCache. Drawing,
 * bounds and face building all fetch it through getFootingOutline. Contained loops are holes and
 * build no faces or footing outline of their own. Plain polyLineS2 slabs of older file versions
 * are swapped for Slab objects in the same picture slots.
 */
#include "cad/Slab.h"

#include <cmath>
#include <typeinfo>
#include <vector>

#include "cad/PolyLineFaces.h"
#include "cad/picture.h"
#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "foundation/BoundingBox.h"
#include "foundation/Units.h"
#include "rooms/room.h"
#include "view3d/plan3D.h"

namespace {

constexpr const char* kSlabSource = "Slab.cpp";

// Face letters of a slab's top, bottom and sides.
constexpr int16_t kSlabTopKind = 101;
constexpr int16_t kSlabBottomKind = 100;
constexpr int32_t kSlabCategory = 66;

// A loop of a footing slab with each edge moved inward by its footing width
// and the corners joined again; other loops stay as they are.
void insetFootingLoop(polyLineS& loop, double width)
{
    if (std::fabs(width) < 0.001) {
        return;
    }
    const int32_t count = loop.numEdges();
    for (int32_t i = 0; i < count; ++i) {
        if (!loop.isEdgeSlotEmpty(i)) {
            // The right-hand normal of an outline edge points inside.
            loop.offsetEdge(i, width);
        }
    }
    // Moved edges no longer share end points, and a corner depends on both its edges, so joining
    // waits until the last edge has moved.
    loop.reconnectAllEdges(false);
    loop.closeGaps(false, 0.01, false);
    loop.recalculate();
}

} // namespace

Slab::Slab()
{
    setPolyType(kSlabKind);
    setClosed(true);
}

// Each hole is copied as its own class makes a loop of itself.
Slab::Slab(const Slab& src, bool copyHoles, bool withEdges) : polyLineS2(src, copyHoles, withEdges) {}

// The base is told to leave the holes out; copyHolesFrom then adds them as Slab objects, the type
// computeFootingOutline looks for when it insets loops.
Slab::Slab(const polyLineS2& src, bool copyHoles) : polyLineS2(src, false, true)
{
    if (copyHoles) {
        copyHolesFrom(src);
    }
    if (getPolyType() != kFootingSlabKind) {
        setPolyType(kSlabKind);
    }
    setClosed(true);
}

Slab::Slab(const polyLineS& src, bool copyHoles) : polyLineS2(static_cast<const polyLine&>(src))
{
    setHole(src.isHole());
    if (copyHoles) {
        copyHolesFrom(src);
    }
    setPolyType(kSlabKind);
    setClosed(true);
}

void Slab::copyHolesFrom(const polyLineS& src)
{
    // Only an outline brings holes: the loops after a hole are its outline's.
    if (src.isContained()) {
        return;
    }
    for (const polyLineS* hole = src.getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        Slab* copy = nullptr;
        // The most derived type is tested first: a Slab is also a polyLineS2 and would otherwise
        // take the converting constructor, which resets kinds other than the footing one. Each
        // copy is made without holes because this loop already walks the whole chain.
        if (const auto* slab = dynamic_cast<const Slab*>(hole)) {
            copy = new Slab(*slab, false);
        } else if (const auto* withHeights = dynamic_cast<const polyLineS2*>(hole)) {
            copy = new Slab(*withHeights, false);
        } else {
            copy = new Slab(*hole, false);
        }
        // An accepted copy belongs to this outline; a refused one has no owner and is deleted
        // here.
        if (!addContained(copy, true)) {
            delete copy;
        }
    }
}

Slab& Slab::operator=(const Slab& src)
{
    polyLineS2::operator=(src);
    return *this;
}

Slab::~Slab() = default;

lobject* Slab::clone() const
{
    // The exact type is required, so an object of a derived class yields null instead of a Slab
    // that has lost its derived part. Holes are left out.
    return typeid(*this) == typeid(Slab) ? new Slab(*this, false) : nullptr;
}

polyLine* Slab::cloneEmpty() const
{
    return typeid(*this) == typeid(Slab) ? new Slab(*this, false, false) : nullptr;
}

polyLineS* Slab::copyAsLoop() const
{
    return typeid(*this) == typeid(Slab) ? new Slab(*this, false) : nullptr;
}

polyLine* Slab::getPolyLine() const
{
    // Unlike clone, this brings the holes along and makes a plain Slab even from a derived object.
    return new Slab(*this, true);
}

int32_t Slab::getTypeNameStringId() const
{
    if (!isContained()) {
        return hasFooting() ? 6204 : 6203;
    }
    // A hole is named by its container's footing, not its own: 6247 inside a footing slab, else
    // 6246.
    const auto* container = getContainerAs<Slab>();
    return container != nullptr && container->hasFooting() ? 6247 : 6246;
}

void Slab::getTypeLayerId(LayerID& id) const
{
    const int32_t mode = getSlabMode();
    id = LayerID(mode == kModeFooting || mode == kModeFootingPad ? kFootingModeLayer : kSlabsLayer);
}

void Slab::clearCache()
{
    polyLineS2::clearCache();
    // The outline is derived from edges and footing widths; without this reset getFootingOutline
    // would go on returning the shape from before a change.
    mFootingOutline.reset();
}

Slab* Slab::getFootingOutline()
{
    // The result stays owned by the slab, so callers must not delete it or hold it across
    // clearCache. Null means there is no footing outline.
    if (mFootingOutline == nullptr) {
        computeFootingOutline();
    }
    return mFootingOutline.get();
}

void Slab::computeFootingOutline()
{
    // Cleared first, so that each early return below leaves null.
    mFootingOutline.reset();
    if (!hasFooting() || isContained()) {
        return;
    }
    const double before = getSignedArea();
    // The edges move to their right, which is inside for an outline of one
    // sense and outside for the other: the sense that shrinks the outline
    // is taken.
    for (const double side : {1.0, -1.0}) {
        // Each sense starts from a fresh copy, so a failed trial leaves no trace. For a 10 by 10
        // outline without holes and a width of 1, the outward try gives 144 against 100 and is
        // passed over; the inward one gives 64 and is kept.
        auto inset = std::make_unique<Slab>(*this, true);
        if (inset->isSpline()) {
            inset->flattenSpline();
        }
        for (polyLineS* loop = inset.get(); loop != nullptr; loop = loop->getNextLoop()) {
            const auto* slab = dynamic_cast<const Slab*>(loop);
            // A loop's own kind decides: holes of another kind keep their place.
            if (slab != nullptr && slab->getPolyType() == kFootingSlabKind) {
                insetFootingLoop(*loop, side * getFootingWidthOf(*slab));
            }
        }
        const double after = inset->getSignedArea();
        if (inset->numEdges() < 3 || std::fabs(after) >= std::fabs(before)) {
            // Grown: the other sense; unchanged: no footing width.
            if (std::fabs(after) > std::fabs(before)) {
                continue;
            }
            return;
        }
        // An inset that swallowed the outline (turned it inside out) leaves
        // no footing outline.
        if (after == 0.0 || (before > 0.0) != (after > 0.0)) {
            return;
        }
        mFootingOutline = std::move(inset);
        return;
    }
}

double Slab::getFootingWidthOf(const Slab& loop)
{
    // The stored width counts in units of gFineIncrement; the product is the edge offset in plan
    // coordinates.
    return loop.getFootingWidth() * gFineIncrement;
}

void Slab::drawObject(drawingContext& context)
{
    polyLineS2::drawObject(context);
    if (!hasFooting() || isContained() || context.isSingleColorMode()) {
        return;
    }
    if (Slab* footing = getFootingOutline()) {
        const drawingContext::layerSelector onFootings(context, LayerID(kFootingsLayer));
        // The qualified call draws the bare outline. Going through Slab::drawObject would ask the
        // inset for a footing outline of its own.
        footing->polyLine::drawObject(context);
    }
}

void Slab::addToBounds(TovelView* view, BoundingBox& box) const
{
    polyLineS2::addToBounds(view, box);
    if (!hasFooting()) {
        return;
    }
    // The elevation is the slab's top, and everything hangs below it: elevation 0, thickness 10
    // and a scaled depth of 20 give minZ -30 and maxZ 0.
    box.minZ = getElevation() - getThickness() - getFootingDepth() * gFineIncrement;
    box.maxZ = getElevation();
    // The cast is needed because fetching the outline may fill the cache, though the bounds
    // themselves change nothing else.
    if (Slab* footing = const_cast<Slab*>(this)->getFootingOutline()) {
        BoundingBox inner(box.kind, 1, 0);
        footing->polyLineS2::addToBounds(view, inner);
        box.extendBox(inner);
    }
}

polyLine* Slab::getPolyLineFor(basePlan* target) const
{
    polyLine* copy = polyLineS::getPolyLineFor(target);
    auto* withHeights = dynamic_cast<polyLineS2*>(copy);
    // With the default bit set the elevation is not shifted.
    if (withHeights == nullptr || (getDefaultBits() & kElevationDefault) != 0) {
        return copy;
    }
    const picture* own = getPicture();
    const auto* from = own != nullptr ? dynamic_cast<const plan*>(own->getOwner()) : nullptr;
    const auto* to = dynamic_cast<const plan*>(target);
    if (from == nullptr || to == nullptr || from == to) {
        return copy;
    }
    // The elevation moves by the difference of the two floor levels: from level 0 to level 100, an
    // elevation of 12 becomes 112.
    const double rise = getRoomFloorLevel(nullptr, to, true) - getRoomFloorLevel(nullptr, from, true);
    withHeights->setElevation(withHeights->getElevation() + rise);
    return copy;
}

int32_t Slab::update(int32_t flags)
{
    const int32_t result = polyLineS2::update(flags);
    // A nonzero value in the low 16 bits is passed on as it is, and the wall edges are not marked.
    if ((result & 0xFFFF) != 0) {
        return result;
    }
    basePlan* owner = getPicture() != nullptr ? getPicture()->getOwner() : nullptr;
    if (auto* floor = dynamic_cast<plan*>(owner)) {
        markWallEdges(*floor, 0);
        return 1;
    }
    return result;
}

void Slab::build3DFaces(plan3D& model)
{
    // A hole's area is cut out when its outline builds.
    if (isContained()) {
        return;
    }
    const ScopedPlan3DFaceBuild build(model);
    if (!isClosed()) {
        setClosed(true);
    }
    const int32_t material = getMaterialNumber();
    const double top = getElevation();
    const double thickness = getThickness();
    Slab* footing = hasFooting() ? getFootingOutline() : nullptr;
    if (!hasFooting()) {
        FaceRequest request;
        request.polyline = this;
        request.owner = this;
        request.category = kSlabCategory;
        request.materialIndex = material;
        request.top = top;
        request.thickness = thickness;
        request.parts = FaceRequest::kTop | FaceRequest::kBottom | FaceRequest::kSides;
        addExtrusionFaces(model, request);
    } else {
        // The slab with its footing: the outer sides run down to the
        // footing's bottom; under the slab the footing's inner outline, its
        // inner sides, and the ring between outline and footing below.
        const double depth = getFootingDepth() * gFineIncrement;
        // With top 0, thickness 10 and depth 20 the bottom is -30: outer sides run from 0 to -30,
        // inner sides from -10 to -30, and the ring lies at -30.
        const double bottom = top - thickness - depth;
        addFlatFace(model, *this, this, top, kSlabTopKind, material, kSlabCategory, false, 0, nullptr);
        for (const polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
            addSideFaces(model, *loop, this, kSlabCategory, material, top, top - bottom, 0, 0, nullptr);
        }
        if (footing != nullptr) {
            addFlatFace(model, *footing, this, top - thickness, kSlabBottomKind, material, kSlabCategory, true, 0,
                        nullptr);
            for (const polyLineS* loop = footing; loop != nullptr; loop = loop->getNextLoop()) {
                addSideFaces(model, *loop, this, kSlabCategory, material, top - thickness, depth, 0, 0, nullptr);
            }
            addRingFace(model, *footing, bottom, material);
        } else {
            // The slab has a footing but no inner outline could be made, so it is closed as a
            // solid block down to the footing's bottom.
            addFlatFace(model, *this, this, bottom, kSlabBottomKind, material, kSlabCategory, true, 0, nullptr);
        }
    }
}

void Slab::addRingFace(plan3D& model, const Slab& footing, double z, int32_t material)
{
    // The ring: the outline with the footing's inner outline as a hole.
    Slab ring(*this, true);
    Slab* inner = new Slab(footing, false);
    // computeFootingOutline keeps only an inset with the outline's own sense, so it is reversed
    // here to run against the outline as a hole.
    inner->reverse();
    inner->setHole(true);
    // Once accepted, the inner loop belongs to the local ring and goes with it; if refused, it is
    // deleted and no ring face is built.
    if (!ring.addContained(inner, true)) {
        delete inner;
        return;
    }
    addFlatFace(model, ring, this, z, kSlabBottomKind, material, kSlabCategory, true, 0, nullptr);
}

void Slab::setFacesValid(bool valid)
{
    if (!valid) {
        clearFaces();
        invalidatePlanCache();
    }
    polyLineS2::setFacesValid(valid);
}

void Slab::moveToPlan(basePlan* plan, basePlan* sourcePlan)
{
    basePlan* floor = plan != nullptr ? plan->getPlanPtr() : nullptr;
    if (floor == nullptr) {
        // Without a plan the slab stays where it is, whereas joinPlan hands the null on to its
        // base.
        return;
    }
    polyLineS2::moveToPlan(floor, sourcePlan);
}

void Slab::joinPlan(basePlan* plan)
{
    polyLineS2::joinPlan(plan != nullptr ? plan->getPlanPtr() : nullptr);
}

bool Slab::canConvertToSolid() const
{
    Location3 x;
    Location3 y;
    Location3 z;
    double bottom = 0.0;
    double top = 0.0;
    // Only bottom and top matter here; the axes are filled because the call delivers them
    // together.
    getLocalAxes(x, y, z, bottom, top);
    if (std::fabs(top - bottom) < 1e-7) {
        getMessagingSystem().report(kSlabSource, __LINE__, kError, kNoHeightMessage);
        return false;
    }
    return true;
}

void Slab::convertOldSlabs(picture& pict, int32_t version)
{
    if (version >= kVersionSlabsOwnType) {
        return;
    }
    replacePlainPolylines(
        pict,
        [](const polyLineS2& old) { return old.getPolyType() == kSlabKind || old.getPolyType() == kFootingSlabKind; },
        [](const polyLineS2& old) -> Slab* { return new Slab(old, true); });
}

void Slab::replacePlainPolylines(picture& pict, bool (*takes)(const polyLineS2&), Slab* (*make)(const polyLineS2&))
{
    SparsePtrArray<lobject*>& list = pict.getObjectList();
    for (int32_t i = 0; i < list.size(); ++i) {
        auto* old = dynamic_cast<polyLineS2*>(list.getAt(i));
        // Holes come along with their outline.
        if (old == nullptr || typeid(*old) != typeid(polyLineS2) || old->isContained() || !takes(*old)) {
            continue;
        }
        std::unique_ptr<polyLineS2> owned(old);
        // The slots the holes held, in chain order (-1 for none).
        std::vector<int32_t> holeSlots;
        for (polyLineS* hole = old->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            const int32_t slot = hole->getPicture() == &pict ? hole->getPictureIndex() : -1;
            // A hole's index counts only if this picture really holds the hole in that slot.
            holeSlots.push_back(slot >= 0 && list.getAt(slot) == hole ? slot : -1);
        }
        // Built while the old outline and its holes are still intact, since it copies from them.
        Slab* replacement = make(*old);
        for (const int32_t slot : holeSlots) {
            if (slot >= 0) {
                // The holes leave the list before the old outline is destroyed, so no slot is left
                // pointing at a deleted loop.
                pict.takeObjectAt(slot);
            }
        }
        pict.removeObject(old, 0);
        // The slots are kept: an outline at 3 with holes at 5 and 8 is replaced at 3, and its new
        // holes go to 5 and 8 in chain order.
        pict.addObject(replacement, i, 1);
        size_t k = 0;
        for (polyLineS* hole = replacement->getNextLoop(); hole != nullptr && k < holeSlots.size();
             hole = hole->getNextLoop(), ++k) {
            if (holeSlots[k] >= 0) {
                pict.addObject(hole, holeSlots[k], 1);
            }
        }
        // The old outline goes with its old holes.
        owned.reset();
    }
}
