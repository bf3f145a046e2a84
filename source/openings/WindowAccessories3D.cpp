// A window's symbols in 3D: the curtains and blinds inside, the surround,
// capital and sill outside, each library symbol stretched into the box the
// window gives its slot and stood on the face of the wall it belongs to.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Units.h"
#include "openings/OpeningFaceBuilder.h"
#include "openings/nwindow.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

// The part code of each window symbol's faces, by slot: curtains, blinds,
// exterior surround, capital and sill.
constexpr int32_t kAccessoryCodes[nwindow::kSymbolCount] = {'r', 's', ')', 't', 'u'};
constexpr int kAccessoryBlindSlot = 1;
// The window types whose two sashes stand one behind the other: the blind
// keeps clear of both.
bool hasTwoSashDepths(uint8_t type)
{
    return type == 6 || type == 7 || type == 16 || type == 17 || type == 18;
}

// A window size in model units; an unset one is none.
double accessoryLength(int16_t size)
{
    return size == opening::kSizeFromDefault ? 0.0 : size * gFineIncrement;
}

} // namespace

int32_t nwindow::addAccessorySymbols(plan3D& model, int16_t wallIndex, int16_t which)
{
    Wall* wall = getWall();
    if (wall == nullptr || getSymbolPtr() != nullptr || getOpeningSymbol() != nullptr) {
        return 0;
    }
    const int16_t facing = getFacingSide();
    const int16_t exteriorSide = facing == 1 ? 1 : 0;
    const int16_t interiorSide = int16_t(1 - exteriorSide);
    double floorZ = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(floorZ, ceiling, bottom, top);
    // The boxes are measured from the window's own floor.
    const double base = floorZ;
    // The blinds stand within the frame, behind the sashes: from the outside
    // face by the frame and sash insets, the sash depth (both sashes' where
    // they stand one behind the other) and half a nominal inch.
    const double sashDepth = accessoryLength(getResolvedSashSize(0));
    const double blindInset = accessoryLength(getResolvedFrameSize(9)) + accessoryLength(getResolvedFrameSize(7)) +
                              (hasTwoSashDepths(getWindowType()) ? 2.0 : 1.0) * sashDepth +
                              0.5 * gRoundUnitsPerInch;
    const std::size_t before = model.getFaces().size();
    for (const bool exterior : {false, true}) {
        if ((exterior && which == 1) || (!exterior && which == 2)) {
            continue;
        }
        const int16_t side = exterior ? exteriorSide : interiorSide;
        const opening3d::LocalFrame frame = opening3d::openingSideFrame(*this, side);
        // Seen from the face's side, its right runs against the wall's
        // direction on side 0 and with it on side 1.
        const double rightSign = side == 0 ? -1.0 : 1.0;
        const Location2 right(rightSign * frame.ax, rightSign * frame.ay);
        for (const TreatmentBox& box : getTreatmentBoxes(exterior, true)) {
            baseSymbol* symbol = getWindowSymbol(box.slot);
            if (symbol == nullptr || getSymbolStateOf(box.slot) == 0) {
                continue;
            }
            // Each symbol looks out of its face (the blinds into the room
            // from within the opening) and takes its depth that way.
            Location2 at(frame.ox, frame.oy);
            Location2 facingWay(-frame.qx, -frame.qy);
            if (box.slot == kAccessoryBlindSlot) {
                const opening3d::LocalFrame outside = opening3d::openingSideFrame(*this, exteriorSide);
                at = Location2(outside.ox + outside.qx * blindInset, outside.oy + outside.qy * blindInset);
                facingWay = Location2(outside.qx, outside.qy);
            }
            const Location2 direction(-facingWay.y, facingWay.x);
            const double length = box.right - box.left;
            const double middle = (box.left + box.right) / 2.0;
            const Location2 start(at.x + right.x * middle - direction.x * length / 2.0,
                                  at.y + right.y * middle - direction.y * length / 2.0);
            const std::size_t from = model.getFaces().size();
            symbol->drawFitted3D(model, start, direction, length, base + box.top, base + box.bottom,
                                 wall->getPlanIndex(), kAccessoryCodes[box.slot], side, 0, nullptr);
            const auto& faces = model.getFaces();
            for (std::size_t i = from; i < faces.size(); ++i) {
                if (faces[i] != nullptr) {
                    faces[i]->mKind = uint32_t(kAccessoryCodes[box.slot]);
                    faces[i]->mObjectNumber = wall->getPlanIndex();
                    faces[i]->mPartIndex = wallIndex;
                }
            }
        }
    }
    return static_cast<int32_t>(model.getFaces().size() - before);
}
