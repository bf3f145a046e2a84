// The dormer's settings as the builder reads them, its materials kept
// across a rebuild, and its neighbours.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/picture.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "roof/Roof.h"
#include "roof/dormerBox.h"
#include "roof/roofParms.h"
#include "wall/Wall.h"

namespace {

// The pitch of a roof without settings of its own: 6 in 12.
constexpr double kFallbackPitchRatio = 0.5;
constexpr size_t kWallMaterialParts = 4;
constexpr size_t kPlaneMaterialParts = 5;

// Null when the dormer has no floor plan. The getters below then fall back to defaults, so they
// can be called on a dormer that is not placed yet.
Document* documentOfDormer(const dormerBox& dormer)
{
    plan* floor = dormer.getFloorPlan();
    return floor != nullptr ? floor->getDocument() : nullptr;
}

} // namespace

// Zero and negative settings both come out as 0, which getDormerWallThickness reads as "no wall
// type" and does not look up.
int16_t dormerBox::getDormerWallType() const
{
    // The plans of this program hold no default type for dormer walls.
    return mWallType > 0 ? static_cast<int16_t>(mWallType) : int16_t(0);
}

// The wall type's own thickness wins, but only when there is a type, a document and a thickness
// above zero. In every other case the program's default wall thickness is answered, so buildWalls,
// which halves this value, needs no check for a missing type.
double dormerBox::getDormerWallThickness() const
{
    const int16_t type = getDormerWallType();
    Document* document = documentOfDormer(*this);
    if (type > 0 && document != nullptr) {
        const double thickness = document->getWallType(type).getThickness();
        if (thickness > 0.0) {
            return thickness;
        }
    }
    return WindUtilState::getDefaultWallThickness();
}

// The answer is in degrees, while the roof defaults and the fallback hold a rise over run. The
// fallback of 0.5 becomes atan(0.5), about 26.57 degrees. A dormer pitch below kDefaultPitchBelow
// means that the dormer has no pitch of its own and follows the document.
double dormerBox::getDormerPitch() const
{
    if (mPitch >= kDefaultPitchBelow) {
        return mPitch;
    }
    double ratio = kFallbackPitchRatio;
    Document* document = documentOfDormer(*this);
    if (document != nullptr && document->hasRoofParms()) {
        ratio = document->getRoofParms().getPitch();
    }
    return std::atan(ratio) * 180.0 / std::numbers::pi;
}

double dormerBox::getDormerMainPitch() const
{
    return mRoofType == kShed ? mShedPitch : getDormerPitch();
}

double dormerBox::getDormerRidgeHeight(double offset) const
{
    // Plane 1 is preferred and plane 2 stands in when 1 was not built. The same index is used
    // again for the upper plane, so that both heights come from the same side of the roof.
    const size_t useIndex = getDormPlane(1) != nullptr ? 1 : 2;
    const Roof* plane = getDormPlane(useIndex);
    if (plane == nullptr) {
        getMessagingSystem().assertionFailed("dormerBox", __LINE__, -1, "getDormPlane(useIndex) != NULL");
        return 0.0;
    }
    pvector level = plane->getLevelLine();
    // offsetSideways moves toward the right; the offset is to the left.
    level.offsetSideways(-offset);
    const Location2 middle = level.getMidPoint();
    double height = plane->getSurfaceHeightAt(middle, 2, -1);
    const bool twoPitches = mRoofType == kGambrel || mRoofType == kMansard || mRoofType == kCurvedEave ||
                            mRoofType == kHipCurvedEave;
    if (twoPitches) {
        if (const Roof* upper = getDormPlaneE(useIndex)) {
            const double upperHeight = upper->getSurfaceHeightAt(middle, 2, -1);
            // Both surfaces are measured at the same point, and the pitches decide which one is
            // the roof there. With a main pitch of 60 and an upper pitch of 30 the slope flattens
            // toward the top, so the lower surface counts. With 20 and 45 it steepens, so the
            // higher one counts. Equal pitches take the higher. Without an upper plane the main
            // plane's height stands.
            height = getDormerMainPitch() <= mUpperPitch ? std::max(height, upperHeight)
                                                         : std::min(height, upperHeight);
        }
    }
    return height;
}

// A slot without a plane or wall is skipped, so its stored numbers stay as they were. This must
// run while the old pieces still exist, since the numbers are read from the pieces themselves.
void dormerBox::captureDormerMaterials()
{
    for (size_t slot = 0; slot < 2 * kPlaneCount; ++slot) {
        if (const Roof* plane = getPlane(slot)) {
            for (size_t part = 0; part < kPlaneMaterialParts; ++part) {
                mPlaneMaterials[slot][part] = plane->getMaterialNumber(static_cast<int32_t>(part));
            }
        }
    }
    for (size_t slot = 0; slot < kWallCount; ++slot) {
        if (const Wall* wall = getWall(slot)) {
            for (size_t part = 0; part < kWallMaterialParts; ++part) {
                mWallMaterials[slot][part] = wall->getMaterialNumber(static_cast<int32_t>(part));
            }
        }
    }
}

// The counterpart of captureDormerMaterials, with the same slot and part order. Materials are
// matched by slot alone, so a rebuilt piece must sit in the slot of the piece it replaces to get
// its materials back.
void dormerBox::applyDormerMaterials() const
{
    for (size_t slot = 0; slot < 2 * kPlaneCount; ++slot) {
        if (Roof* plane = getPlane(slot)) {
            for (size_t part = 0; part < kPlaneMaterialParts; ++part) {
                plane->setMaterialNumber(static_cast<int32_t>(part), mPlaneMaterials[slot][part]);
            }
        }
    }
    for (size_t slot = 0; slot < kWallCount; ++slot) {
        if (Wall* wall = getWall(slot)) {
            for (size_t part = 0; part < kWallMaterialParts; ++part) {
                wall->setMaterialNumber(static_cast<int32_t>(part), mWallMaterials[slot][part]);
            }
        }
    }
}

bool dormerBox::isBeyondWallFace(const Location2& point, const Wall& wall, const Vector2& vector)
{
    const Vector2 right = wall.getRightNormal();
    const double distance = wall.getSignedDistance(point);
    // The vector chooses the face to test against: the right one when it points to the wall's
    // right, else the left one. The length is multiplied in for its sign, as a negative length
    // turns the direction round. A vector along the wall gives zero and takes the left face. A
    // point exactly on the face counts as beyond it.
    if (right.dot(vector) * vector.length > 0.0) {
        return distance >= wall.getLayerLineOffset(1, 100, 1);
    }
    return distance <= wall.getLayerLineOffset(0, 100, 1);
}

bool dormerBox::isNearOtherDormer() const
{
    const picture* container = getPicture();
    // Without a picture the neighbours cannot be looked up, and the answer is the cautious one:
    // near.
    if (container == nullptr) {
        return true;
    }
    const pvector& axis = getAxis();
    const Vector2& direction = axis.getVector();
    const auto& objects = container->getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* other = dynamic_cast<const dormerBox*>(objects.getAt(i));
        if (other == nullptr || other == this) {
            continue;
        }
        const pvector& otherAxis = other->getAxis();
        if (!otherAxis.getVector().isSameDirection(direction, 0.0001)) {
            continue;
        }
        // A negative overlap is a gap between the two axes along their direction. A gap of 3
        // inches gives -3 and rules the neighbour out; a gap of 1 inch still lets it count.
        if (axis.signedOverlapLength(otherAxis) <= -2.0 * gRoundUnitsPerInch) {
            continue;
        }
        const Location2 a = axis.getStart();
        const Location2 b = otherAxis.getStart();
        // The cross product with the direction gives the distance between the two parallel axes.
        // Taking off half of both widths leaves the clear space between the dormers. Widths of 48
        // and 36 inches with axes 47 inches apart leave 47 - 42 = 5, which is near; at 48 apart
        // the space is 6, which is not. Dormers that overlap sideways give a negative space and
        // count as near.
        const double sideways = std::fabs((b.x - a.x) * direction.dy - (b.y - a.y) * direction.dx);
        if (sideways - (getWidth() + other->getWidth()) / 2.0 < 6.0 * gRoundUnitsPerInch) {
            return true;
        }
    }
    return false;
}
