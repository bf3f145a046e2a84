// The shelves inside a cabinet box in 3D: each open or door item of the
// front holds its shelves (the standard layout, or its own list), and a
// rail under such an item carries a shelf of its own; every shelf is a slab
// of the box's inside outline.
#include <vector>

#include "cabinets/CabinetShelf.h"
#include "cabinets/cabFaceSpec.h"
#include "cabinets/cabSectionSpec.h"
#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"

namespace {

constexpr int16_t kShelfRailKind = 12;
constexpr int16_t kShelfFrontSide = 3;
constexpr int16_t kShelfSlabParts = 1 | 2 | 8;

// The absolute bottom and top of item index of the front.
void shelfItemRange(const cabinet& box, int32_t index, double& bottom, double& top)
{
    const double floorElevation = box.getFloorElevation();
    top = floorElevation + box.getFaceItemTop(index, kShelfFrontSide) * gFineIncrement;
    bottom = floorElevation + box.getFaceItemTop(index + 1, kShelfFrontSide) * gFineIncrement;
}

// A shelf cut back from the front: the outline's front edges moved in.
polyLineS shelfOutlineCut(const polyLineS& outline, double amount)
{
    polyLineS copy(outline);
    if (amount <= 0.0) {
        return copy;
    }
    Location2 middle(0.0, 0.0);
    const int32_t n = copy.numEdges();
    for (int32_t i = 0; i < n; ++i) {
        if (!copy.isEdgeSlotEmpty(i)) {
            const Location2 p = copy.getLine(i).getStart();
            middle.x += p.x / n;
            middle.y += p.y / n;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        if (copy.isEdgeSlotEmpty(i) || cabinet::getEdgeTag(copy.getLine(i)) != kShelfFrontSide) {
            continue;
        }
        // Towards the inside, whichever way the outline runs.
        const Location2 before = copy.getLine(i).getBox().getMidPoint();
        copy.offsetEdge(i, amount);
        const Location2 after = copy.getLine(i).getBox().getMidPoint();
        if ((after.x - before.x) * (middle.x - before.x) + (after.y - before.y) * (middle.y - before.y) < 0.0) {
            copy.offsetEdge(i, -2.0 * amount);
        }
    }
    return copy;
}

} // namespace

void cabFaceSpec::buildSectionFaces(plan3D& model, const polyLineS& outline) const
{
    for (int32_t i = 0; i < numSections(); ++i) {
        mSections[size_t(i)].buildFaces(model, outline, i);
    }
}

int32_t cabSectionSpec::buildFaces(plan3D& model, const polyLineS& outline, int32_t index) const
{
    cabinet* box = mFace != nullptr ? mFace->getOwnerCabinet() : nullptr;
    if (box == nullptr || outline.numEdges() == 0) {
        return 0;
    }
    const double t0 = cabinet_shelves::standardThickness();
    double bottom = 0.0;
    double top = 0.0;
    shelfItemRange(*box, index, bottom, top);
    if (mType == kShelfRailKind) {
        // The rail under an item with shelves: its top, or a thin rail's
        // middle (the last item: a shelf's thickness above its bottom).
        if (index <= 0 || !mFace->getSections()[size_t(index - 1)].holdsShelves()) {
            return 0;
        }
        double z = top;
        if (top - bottom <= t0) {
            z = index + 1 >= mFace->numSections() ? bottom + t0 : (bottom + top + t0) / 2.0;
        }
        box->addSlab(model, outline, cabinet::kSurfaceBox, z, t0, kShelfSlabParts);
        return 1;
    }
    if (!holdsShelves()) {
        return 0;
    }
    if (hasAutomaticShelves()) {
        const ShelfLayout layout = cabinet_shelves::getStandardLayout(*this);
        for (int32_t j = 1; j <= layout.count; ++j) {
            box->addSlab(model, outline, cabinet::kSurfaceBox, bottom + j * (layout.spacing + t0), t0,
                         kShelfSlabParts);
        }
        return layout.count;
    }
    // The build works on a copy of the list: spreading it evenly drops the
    // shelves that do not fit, and a 3D view must not change the item.
    cabSectionSpec spread(nullptr, mType, mSize);
    spread.getShelves() = mShelves;
    spread.setEvenlySpaced(isEvenlySpaced());
    if (spread.isEvenlySpaced()) {
        cabinet_shelves::spreadEvenly(spread);
    }
    const bool cut = box->getShapeClass() == 0 && !box->isCorner();
    double e = bottom;
    for (const CabinetShelf& shelf : spread.getShelves()) {
        e += shelf.getThickness() + shelf.getSpacing();
        if (e > top) {
            continue;
        }
        const double amount = cut ? shelf.getDepthCut(box->getInteriorDepth()) : 0.0;
        box->addSlab(model, shelfOutlineCut(outline, amount), cabinet::kSurfaceBox, e, shelf.getThickness(),
                     kShelfSlabParts);
    }
    return static_cast<int32_t>(spread.getShelves().size());
}
