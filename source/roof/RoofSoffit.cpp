/*
 * Turns the overhang of a roof plane into solid soffit boards. getOutlines makes the pieces on
 * first demand through buildOutlines, which takes the fitted pieces from the plane, tilts each one
 * that is not a strip with Roof::setPieceSlope and, for level soffits, adjusts edges and
 * along-line links. addFaces walks the kept pieces and files a board for each, with closure blocks
 * first when the soffits are level. The same build fills mRanges, which the board and closure code
 * read, so the outlines must exist before faces are made from them; resetOutlines drops both
 * together.
 */
#include "roof/RoofSoffit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "foundation/Location3.h"
#include "foundation/Vector2.h"
#include "foundation/Vector3.h"
#include "model/CADObject.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/roofEd.h"
#include "roof/roofParms.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// As a signed 16-bit number this is -32768, the same value Roof::readGeometryBlock gives to
// material slots that a file does not store.
constexpr int16_t kSoffitNoMaterial = static_cast<int16_t>(0x8000);
// The "Soffit/Eave" material slot of a roof plane.
constexpr int32_t kSoffitMaterialSlot = 10;
// The mark of the edges that take the soffit's eave offset and a closure
// piece (the top bit of the edge's flag byte).
constexpr uint8_t kSoffitClosureMark = 0x80;
// The line flags of an edge along a wall that closes a boxed soffit.
constexpr uint8_t kSoffitWallClosure = 0x08 | 0x20;

double rs_cross(const Vector2& a, const Vector2& b) { return a.dx * b.dy - a.dy * b.dx; }

// Adds up the differences of both components, so it compares direction and sense: (1, 0) and (-1,
// 0) differ by 2 and fail. Both vectors should have the same length for the tolerance to mean
// anything.
bool rs_sameWay(const Vector2& a, const Vector2& b, double tolerance)
{
    return std::fabs(a.dx - b.dx) + std::fabs(a.dy - b.dy) < tolerance;
}

Location3 rs_minus(const Location3& a, const Location3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Location3 rs_crossed(const Location3& a, const Location3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Files a polygon face of the soffit turned to look along the direction.
Face* rs_addFacing(plan3D& model, Roof& plane, std::vector<Location3> corners, const Location3& outward,
                   int16_t material)
{
    // The corners may come in either turning order: a negative dot product with the outward
    // direction means their own normal looks the wrong way, and the face is then filed reversed.
    // Callers therefore only need a rough outward vector, not one of unit length.
    const Vector3 normal = polygonNormal(corners.data(), corners.size());
    const bool reversed = normal.dx * outward.x + normal.dy * outward.y + normal.dz * outward.z < 0.0;
    Face* face = model.addPolygonFace(corners.data(), nullptr, static_cast<int32_t>(corners.size()), reversed, -1,
                                      RoofSoffit::kFaceKindSoffitLayer, 0, &plane, false);
    // A face that could not be made comes back as null, and callers count only the others.
    if (face != nullptr) {
        face->mLayerIndex = static_cast<int16_t>(RoofSoffit::kSoffitLayerIndex);
        face->mMaterialIndex = material;
    }
    return face;
}

} // namespace

// --- The plane's side -------------------------------------------------------------------

RoofSoffit& Roof::getSoffitLayer()
{
    if (!mSoffitLayer) {
        mSoffitLayer = std::make_unique<RoofSoffit>(this);
    }
    return *mSoffitLayer;
}

// The level-soffit flag is read from this plane, not from the piece: a level piece counts as flat
// only while the flag is set, whereas a strip piece counts regardless.
bool Roof::isFlatSoffitPiece(const Roof& piece) const
{
    return (piece.isLevelPiece() && (mFlags & kLevelSoffits) != 0) || piece.isStripPiece();
}

// Gives the piece this plane's baseline, then a pitch and a base height that put its reference
// surface on the soffit plane. The ranges must be those of the build that made the piece.
void Roof::setPieceSlope(Roof& piece, const RangeList& ranges) const
{
    const SoffitPlane plane = getSoffitPlane(piece, ranges);
    const Vector2 base = mBaseline.getPvector().getDirection(STARTV);
    // For a unit normal the horizontal part is the sine of the slope: a normal of (0, 0.6, 0.8)
    // gives asin(0.6), about 36.87 degrees. With the baseline along (1, 0), uphill is (0, -1), so
    // the value below is -0.6 and the pitch stays positive; (0, -0.6, 0.8) gives -36.87.
    const double horizontal = std::hypot(plane.normal[0], plane.normal[1]);
    // Up the slope is the baseline turned clockwise; a normal leaning that
    // way tilts the piece against the plane.
    const double uphill = plane.normal[0] * base.dy - plane.normal[1] * base.dx;
    // The clamp keeps rounding in the normal, such as 1.0000001, from turning the arcsine into a
    // NaN pitch.
    double degrees = std::asin(std::clamp(horizontal, 0.0, 1.0)) * (180.0 / std::numbers::pi);
    if (uphill > 0.0) {
        degrees = -degrees;
    }
    piece.copyBaselineFrom(*this);
    piece.setPitchAngle(degrees);
    // The height at the sample point is measured with the new pitch in force, so this recompute
    // has to come before it. The base height then moves by the gap found, and the second recompute
    // brings the piece in line with that.
    piece.recompute();
    const Location2 at(plane.point[0], plane.point[1]);
    const double rise = plane.point[2] - piece.getSurfaceHeightAt(at, kReferenceSurface, -1);
    piece.setBaseHeight(piece.getBaseHeight() + rise);
    piece.recompute();
}

// --- The layer ---------------------------------------------------------------------------

RoofSoffit::RoofSoffit(Roof* owner) : RoofLayer(owner, kSoffitLayerIndex, kCeiling) {}

int16_t RoofSoffit::getMaterialNumber(const genPlanInfo*) const
{
    const Roof* plane = getOwner();
    Document* document = plane != nullptr ? plane->getDocumentOfPlane() : nullptr;
    // The plan the plane lies on gives the defaults; a plane on none has no
    // material.
    if (document == nullptr || roof_edges::homePicture(*document, *plane) == nullptr) {
        // Tested before the plan's defaults are asked for, so a missing document is never
        // dereferenced.
        return kSoffitNoMaterial;
    }
    const genPlanInfo* defaults = plane->getPlanDefaults();
    if (defaults == nullptr) {
        return kSoffitNoMaterial;
    }
    return plane->getSlotMaterialNumber(defaults, kSoffitMaterialSlot, true);
}

Roof::Surface RoofSoffit::getPlacement() const
{
    const Roof& plane = *getOwner();
    if (plane.isSoffit()) {
        return plane.getSurface(-plane.getThickness());
    }
    // The top of the boards: the bottom of the ceiling framing; the boards
    // hang their own thickness below it.
    return plane.getSurface(plane.getLayerOffset(Roof::kBottomOfCeiling, false));
}

// The pieces, their ranges and the built flag go together; clearing only some would pair new
// pieces with old ranges or block the rebuild. A reference obtained from getOutlines sees its list
// emptied here. The build counter keeps running.
void RoofSoffit::resetOutlines()
{
    mOutlines.clear();
    mRanges.clear();
    mOutlinesBuilt = false;
}

// The flag tells a plane that was built and has no pieces from one not yet built, so an empty
// result is not worked out again on each request. The reference is to the kept list, not to a
// copy.
const Roof::SoffitPieces& RoofSoffit::getOutlines()
{
    if (!mOutlinesBuilt && mOutlines.empty()) {
        buildOutlines(mOutlines);
        mOutlinesBuilt = true;
    }
    return mOutlines;
}

// Adds to the list without clearing it first, but always replaces mRanges, even when the caller
// brings a list of its own. The counter goes up for builds that end early too.
void RoofSoffit::buildOutlines(Roof::SoffitPieces& list)
{
    ++mOutlineBuilds;
    Roof& plane = *getOwner();
    mRanges.clear();
    Document* document = plane.getDocumentOfPlane();
    // Only the first soffit slot decides whether the plane has soffits at all.
    if (document == nullptr || !document->hasRoofParms() || plane.getSoffit(0) == nullptr) {
        return;
    }
    // Fills mRanges along with the pieces; setPieceSlope below already needs it.
    plane.buildSoffitPieces(list, document->getRoofParms(), true, &mRanges);
    const bool level = (plane.getRoofFlags() & Roof::kLevelSoffits) != 0;
    const Vector2 base = plane.getBaseline().getPvector().getDirection(STARTV);
    const double thickness = plane.getThickness();
    for (const std::shared_ptr<Roof>& piece : list) {
        if (!piece->isStripPiece()) {
            plane.setPieceSlope(*piece, mRanges);
        }
        if (level && !piece->isLevelPiece() && !piece->isStripPiece()) {
            // The eave edges of a sloped piece reach out over the fascia by
            // the soffit's own thickness.
            const bool counterClockwise = roof_edges::loopTurnArea(*piece) > 0.0;
            for (int32_t i = 0; i < piece->numEdges(); ++i) {
                const Line& edge = piece->getLine(i);
                const auto* record = dynamic_cast<const roofEd*>(edge.getUtility());
                // Only edges that run with the baseline, carry the closure mark and follow no
                // other line are moved; an edge without a roofEd record is left alone.
                if (!rs_sameWay(edge.getDirection(STARTV), base, 0.0001) ||
                    (edge.getFlags() & kSoffitClosureMark) == 0 || record == nullptr ||
                    !record->getAlongLines().empty()) {
                    continue;
                }
                // The sign follows the turning sense of the loop, so that the edge moves to the
                // same side of the piece whichever way its outline runs.
                piece->offsetEdge(i, counterClockwise ? thickness : -thickness);
            }
        }
        if (level && piece->isLevelPiece()) {
            // A boxed piece no longer lies along the plane lines it was
            // fitted to.
            for (Line* edge : piece->getEdges()) {
                auto* record = dynamic_cast<roofEd*>(edge->getUtility());
                if (record == nullptr) {
                    continue;
                }
                // A copy is walked, so the loop stays valid even if unlinking changes this
                // record's own list.
                const std::vector<SmartIDPtr<ManagedObject>> alongLines = record->getAlongLines();
                for (const SmartIDPtr<ManagedObject>& along : alongLines) {
                    // The shared pointer is held through the whole step so the line cannot go away
                    // while its record is edited; the cached object serves when no shared one is
                    // to be had.
                    std::shared_ptr<ManagedObject> held = along.getObject();
                    const ManagedObject* object = held ? held.get() : along.getCachedObject();
                    auto* line = dynamic_cast<Line*>(const_cast<ManagedObject*>(object));
                    auto* other = line != nullptr ? dynamic_cast<roofEd*>(line->getUtility()) : nullptr;
                    if (other != nullptr) {
                        other->removeAlongLine(*edge);
                    }
                }
                // Cleared only after the lines on the other side have dropped this edge, since
                // this list is what leads to them.
                record->getAlongLines().clear();
            }
        }
        // The slope, edges or links may have changed above, so nothing cached from before may be
        // kept.
        piece->clearCache();
    }
}

// With a baseline of (1, 0) uphill is (0, -1), and an edge of direction (-1, 0) has that as its
// left normal and passes; an edge along (1, 0) does not. The closure mark counts only with level
// soffits, while the wall flags count either way.
bool RoofSoffit::isClosureEdge(const Line& edge) const
{
    const Roof& plane = *getOwner();
    const Vector2 base = plane.getBaseline().getPvector().getDirection(STARTV);
    const Vector2 d = edge.getDirection(STARTV);
    // The edge's left normal points up the slope (the baseline turned
    // clockwise): the edge runs against the baseline.
    const Vector2 left(-d.dy, d.dx, 1.0);
    const Vector2 uphill(base.dy, -base.dx, 1.0);
    if (!rs_sameWay(left, uphill, 0.0001) || std::fabs(rs_cross(d, base)) >= 0.0001) {
        return false;
    }
    const bool level = (plane.getRoofFlags() & Roof::kLevelSoffits) != 0;
    // Both wall bits are required: 0x28 passes, 0x08 or 0x20 alone does not. They come from the
    // line flags, a different set from the edge flags that hold the closure mark.
    return (level && (edge.getFlags() & kSoffitClosureMark) != 0) ||
           (edge.getLineFlags() & kSoffitWallClosure) == kSoffitWallClosure;
}

// Each qualifying edge yields a block with a front, a back and one side per corner, so four
// corners give up to six faces. Uses mRanges as it stands, so the piece should come from the
// latest build.
int32_t RoofSoffit::addClosurePieces(plan3D& model, const Roof& piece, bool closure)
{
    if (!piece.isLevelPiece() || piece.isStripPiece()) {
        return 0;
    }
    Roof& plane = *getOwner();
    const bool level = (plane.getRoofFlags() & Roof::kLevelSoffits) != 0;
    const double thickness = plane.getThickness();
    const double depth = closure ? thickness : plane.getFramingSize(6, false);
    const int16_t material = getMaterialNumber(nullptr);
    int32_t built = 0;
    // With level soffits the further loops of the piece are visited as well; otherwise only its
    // first outline is.
    for (const polyLineS* loop = &piece; loop != nullptr; loop = level ? loop->getNextLoop() : nullptr) {
        const auto* outline = dynamic_cast<const Roof*>(loop);
        if (outline == nullptr) {
            break;
        }
        for (int32_t i = 0; i < outline->numEdges(); ++i) {
            if (!isClosureEdge(outline->getLine(i))) {
                continue;
            }
            std::vector<Location3> p = plane.makeSoffitEdgeFace(*outline, i, mRanges);
            // Fewer than three points span no face, and the code below reads the first three.
            if (p.size() <= 2) {
                continue;
            }
            // The first two points are the foot of the face; lowering them by the thickness makes
            // the block reach down past the board's depth.
            p[0].z -= thickness;
            p[1].z -= thickness;
            // The block's face lies in the plane of the first three points;
            // it is as deep as asked along that plane's normal.
            Location3 n = rs_crossed(rs_minus(p[0], p[1]), rs_minus(p[2], p[1]));
            // With p[0] = (0, 0, 0), p[1] = (10, 0, 0) and p[2] = (10, 0, 5) the cross product is
            // (0, 50, 0), its length 50, and a depth of 0.5 makes the offset (0, 0.5, 0).
            const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            // Points on one line have no normal; written this way round, the test also turns away
            // NaN.
            if (!(length > 0.0)) {
                continue;
            }
            n = {n.x / length * depth, n.y / length * depth, n.z / length * depth};
            std::vector<Location3> q;
            for (const Location3& v : p) {
                q.push_back({v.x + n.x, v.y + n.y, v.z + n.z});
            }
            const Location3 back{-n.x, -n.y, -n.z};
            built += rs_addFacing(model, plane, p, back, material) != nullptr ? 1 : 0;
            built += rs_addFacing(model, plane, q, n, material) != nullptr ? 1 : 0;
            Location3 centre{0.0, 0.0, 0.0};
            for (const Location3& v : p) {
                centre = {centre.x + v.x / double(p.size()), centre.y + v.y / double(p.size()),
                          centre.z + v.z / double(p.size())};
            }
            // Each side looks from the middle of the face towards the middle of its edge, which
            // points outward as long as the face is convex.
            for (size_t k = 0; k < p.size(); ++k) {
                const size_t m = (k + 1) % p.size();
                const Location3 mid{(p[k].x + p[m].x) / 2.0, (p[k].y + p[m].y) / 2.0, (p[k].z + p[m].z) / 2.0};
                built += rs_addFacing(model, plane, {p[k], p[m], q[m], q[k]}, rs_minus(mid, centre), material) != nullptr
                             ? 1
                             : 0;
            }
        }
    }
    return built;
}

int32_t RoofSoffit::addBoard(plan3D& model, const Roof& piece, int16_t material)
{
    Roof& plane = *getOwner();
    const double thickness = plane.getThickness();
    const Roof::SoffitPlane top = plane.getSoffitPlane(piece, mRanges);
    // The board hangs the soffit thickness below its soffit plane, measured
    // square to that plane.
    const double nz = std::fabs(top.normal[2]) > 1e-12 ? std::fabs(top.normal[2]) : 1.0;
    // Heights are measured straight down, so the square thickness is stretched by the slope: 0.5
    // thick with a normal z of 0.8 drops 0.625. An almost upright plane would divide by nearly
    // zero and uses the plain thickness instead.
    const double drop = thickness / nz;
    const auto upper = [&top](double x, double y) { return top.heightAt(x, y); };
    const auto lower = [&top, drop](double x, double y) { return top.heightAt(x, y) - drop; };
    int32_t built = plane.addLiftedFaces(model, piece, upper, true, kFaceKindSoffitLayer, kSoffitLayerIndex, material);
    built += plane.addLiftedFaces(model, piece, lower, false, kFaceKindSoffitLayer, kSoffitLayerIndex, material);
    const bool counterClockwise = roof_edges::loopTurnArea(piece) > 0.0;
    for (const Line* edge : piece.getEdges()) {
        // An edge without length would make a side without area.
        if (!(edge->getLength() > 0.0)) {
            continue;
        }
        const Location2 s = edge->getStart();
        const Location2 e = edge->getEndPoint(ENDV);
        const double dx = e.x - s.x;
        const double dy = e.y - s.y;
        // For a counterclockwise outline the outside lies to the right of each edge: an edge along
        // (1, 0) gets (0, -1).
        const Location3 outward{counterClockwise ? dy : -dy, counterClockwise ? -dx : dx, 0.0};
        built += rs_addFacing(model, plane,
                              {{s.x, s.y, lower(s.x, s.y)},
                               {e.x, e.y, lower(e.x, e.y)},
                               {e.x, e.y, upper(e.x, e.y)},
                               {s.x, s.y, upper(s.x, s.y)}},
                              outward, material) != nullptr
                     ? 1
                     : 0;
    }
    return built;
}

int32_t RoofSoffit::addFaces(plan3D& model)
{
    Roof& plane = *getOwner();
    const bool level = (plane.getRoofFlags() & Roof::kLevelSoffits) != 0;
    const int16_t material = getMaterialNumber(nullptr);
    int32_t built = 0;
    // The loop walks the kept list itself, so nothing called inside it may reset the outlines.
    for (const std::shared_ptr<Roof>& piece : getOutlines()) {
        if (level) {
            built += addClosurePieces(model, *piece, true);
        }
        built += addBoard(model, *piece, material);
    }
    return built;
}
