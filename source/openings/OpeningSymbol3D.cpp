// An opening drawn by a library symbol in 3D: the symbol's mesh set into
// the wall at the opening, and the units of a symbol made of several built
// one by one (a door's leaves in each of its door units).
#include <cmath>
#include <cstdint>
#include <vector>

#include "error/MessagingSystem.h"
#include "foundation/Angles.h"
#include "foundation/Units.h"
#include "foundation/transform3.h"
#include "openings/opening.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "symbols/SymbolFaceSettings.h"
#include "symbols/openSymbol.h"
#include "wall/Wall.h"

namespace {

// The part code of the faces of an opening's library symbol.
constexpr int32_t kSymbolFaceKind = 41;
// The placement word's rule: an opening in a wall.
constexpr int32_t kOpeningPlacementRule = 10;
// Reported when the symbol could not be placed.
constexpr int kSymbolNotPlaced = 272024200;
// An opening kind that has no units of its own was asked to build one.
constexpr long long kNoUnitBuilder = 314007849;

// The room on a wall face (0 or 1) at a distance along the wall; -1 for none.
int32_t roomNumberAt(const Wall& wall, int16_t face, double along)
{
    const RoomWallSide* link = wall.getRoomWallSideAt(face == 0 ? 1 : 0, along, false);
    return link != nullptr && link->roomPtr != nullptr ? link->roomPtr->getSequence() : -1;
}

// Position, width and top of an opening, put back when the scope ends.
class SizeRestorer {
public:
    explicit SizeRestorer(opening& hole)
        : mHole(hole), mPosition(hole.getPositionAlong()), mWidth(hole.getWidth()), mTop(hole.getTopHeight())
    {
    }
    ~SizeRestorer()
    {
        mHole.setPositionAlong(mPosition);
        mHole.setWidth(mWidth);
        mHole.setTopHeight(mTop);
    }
    SizeRestorer(const SizeRestorer&) = delete;
    SizeRestorer& operator=(const SizeRestorer&) = delete;
    double position() const { return mPosition; }

private:
    opening& mHole;
    double mPosition;
    double mWidth;
    int32_t mTop;
};

} // namespace

int opening::placeSymbol3D(plan3D* model)
{
    openSymbol* symbol = getOpeningSymbol();
    if (symbol == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getOpeningSymbol() != NULL");
        return -1;
    }
    const Wall* wall = getWall();
    std::array<Location2, 4> corners;
    if (model == nullptr || wall == nullptr || !getPlanCorners(corners)) {
        return -1;
    }
    // The symbol's own front looks along the angle code -2; it is turned to
    // look into the wall from its exterior face, the face the exterior
    // side's normal points into the wall from.
    static const double reference = angleCodeToRadians(-2);
    const double rx = std::cos(reference);
    const double ry = std::sin(reference);
    const bool rightNormal = getSide() == 1;
    const int16_t exteriorFace = rightNormal ? 0 : 1;
    const Location2& a = corners[exteriorFace == 0 ? 0 : 2];
    const Location2& b = corners[exteriorFace == 0 ? 1 : 3];
    const Location2 at((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    const Vector2 normal = rightNormal ? wall->getRightNormalAt(at) : wall->getLeftNormalAt(at);
    const double c = rx * normal.dx + ry * normal.dy;
    const double s = rx * normal.dy - ry * normal.dx;
    transform3 placement;
    placement.setMatrix({c, -s, 0.0, at.x, s, c, 0.0, at.y, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0});

    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(floor, ceiling, bottom, top);

    // The symbol fills the wall from face to face.
    const double depth = symbol->getDimension(1);
    if (depth > 0.0) {
        symbol->setScale(1, wall->getThickness() / depth);
    }

    // A member of a mulled unit is stamped with the unit's place in the wall.
    const opening* outermost = this;
    for (int guard = 0; guard < 16 && outermost->getParentO() != nullptr; ++guard) {
        outermost = outermost->getParentO();
    }
    const int16_t otherFace = static_cast<int16_t>(1 - exteriorFace);
    SymbolFaceSettings settings;
    // Word 6 comes back with bit 0 set when a face kept a material of the
    // symbol's own; the recess is left to the symbol (-1).
    settings.words = {kOpeningPlacementRule,
                      outermost->getIndexInWall(),
                      roomNumberAt(*wall, exteriorFace, getPositionAlong()),
                      roomNumberAt(*wall, otherFace, getPositionAlong()),
                      getSide() == 1 ? 1 : 0,
                      0,
                      1,
                      -1};
    const bool mirrored = (symbol->getSymbolFlags() & baseSymbol::kMirrored) != 0;
    if (!symbol->buildMeshFaces(model, wall->getPlanIndex(), kSymbolFaceKind, placement, bottom, mirrored, &settings,
                                symbol->getMesh(true), false, false, this)) {
        return -1;
    }
    // A symbol that shows only the wall's own surfaces brings no casing.
    if ((settings.words[6] & 1) == 0) {
        setTrimSize(0, 0);
        setTrimSize(1, 0);
    }
    return 0;
}

void opening::buildSymbol3D(plan3D* model, int kind, std::vector<int32_t>* widths)
{
    // A doorway has no leaves to build in its units.
    if (showsNoLeaf()) {
        if (kind == 2) {
            return;
        }
        kind = 0;
    }
    if (kind != 2 && model != nullptr && placeSymbol3D(model) != 0) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kSymbolNotPlaced);
    }
    if (kind == 1) {
        return;
    }
    const openSymbol* symbol = getOpeningSymbol();
    if (symbol == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getOpeningSymbol() != NULL");
        return;
    }
    const SizeRestorer saved(*this);
    // The units stand as high as the symbol does where it is placed: its
    // height as scaled to the opening, so that the leaves fill the frame.
    const double height = symbol->getDimension(2) * symbol->getScale(2);
    const int32_t unitTop = getBottomHeight() + static_cast<int32_t>(std::lround(height / gFineIncrement));
    setTopHeight(unitTop);
    if (widths != nullptr) {
        widths->clear();
        widths->push_back(unitTop);
    }
    const double scale = symbol->getScale(0);
    const uint8_t doorUnits = symbol->getDoorUnitMask();
    for (int i = 0; i < symbol->getUnitCount() && i < openSymbol::kUnits; ++i) {
        if ((doorUnits & (1u << i)) == 0) {
            continue;
        }
        setPositionAlong(saved.position() - symbol->getUnitOffset(i) * gFineIncrement * scale);
        setWidth(symbol->getUnitWidth(i) * gFineIncrement * scale);
        if (model != nullptr) {
            buildSymbolUnit3D(model);
        }
        if (widths != nullptr) {
            widths->push_back(static_cast<int32_t>(std::lround(getWidth() * gLengthSubdivisions)));
        }
    }
    if (widths != nullptr) {
        widths->push_back(0);
    }
}

void opening::buildSymbolUnit3D(plan3D*)
{
    reportInternalError(__FILE__, __LINE__, kNoUnitBuilder);
}
