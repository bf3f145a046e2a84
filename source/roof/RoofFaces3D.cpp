// The 3D faces of roof planes, their material slots, and the roof sections
// of a floor in the clean-up of their floor's 3D model.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLineSplit.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "roof/Roof.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/RoofLayer.h"
#include "roof/RoofTrimBuilder.h"
#include "roof/RoofSoffit.h"
#include "roof/rCurveData.h"
#include "roof/roofParms.h"
#include "shell/PrefMgr.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

constexpr int16_t kRoofUnsetMaterial = static_cast<int16_t>(0x8000);
// "New Roof 3D 2": roof planes build their faces from their layers.
constexpr int32_t kPrefRoofLayersIn3D = 215;
// Pieces of less area than this build no face.
constexpr double kMinRoofPieceArea = 0.00001;

using Corners = std::vector<Location3>;

// The simple pieces of the plane's outline (its holes cut out), each corner
// lifted onto the surface, with whether each edge is drawn (not a seam).
struct LiftedPiece {
    Corners corners;
    std::vector<uint8_t> drawn;
};

// Each corner lifted to the height the function gives over it.
std::vector<LiftedPiece> liftedPiecesBy(const polyLineS& polygon, const std::function<double(double, double)>& height)
{
    std::vector<LiftedPiece> lifted;
    std::vector<std::unique_ptr<polyLineS>> pieces;
    splitIntoSimplePieces(polygon, pieces, 0.0);
    for (const std::unique_ptr<polyLineS>& piece : pieces) {
        if (!(std::fabs(piece->getArea()) > kMinRoofPieceArea)) {
            continue;
        }
        LiftedPiece one;
        for (const Line* edge : piece->getEdges()) {
            const Location2 start = edge->getStart();
            one.corners.emplace_back(start.x, start.y, height(start.x, start.y));
            one.drawn.push_back((edge->getFlags() & kSeamEdge) != 0 ? 0 : 1);
        }
        if (one.corners.size() >= 3) {
            lifted.push_back(std::move(one));
        }
    }
    return lifted;
}

std::vector<LiftedPiece> liftedPieces(const polyLineS& polygon, const Roof::Surface& surface, double rise)
{
    return liftedPiecesBy(polygon, [&](double x, double y) { return surface.heightAt(x, y) + rise; });
}

// Files a face over the corners whose normal points up (or down), of the
// plane's kind, layer and material.
Face* addOrientedFace(plan3D& model, Roof& plane, const LiftedPiece& piece, bool up, int32_t kind, int32_t layer,
                      int16_t material)
{
    const Vector3 normal = polygonNormal(piece.corners.data(), piece.corners.size());
    const bool reversed = (normal.dz > 0.0) != up;
    Face* face = model.addPolygonFace(piece.corners.data(), piece.drawn.data(), static_cast<int32_t>(piece.corners.size()),
                                      reversed, -1, kind, 0, &plane, false);
    if (face != nullptr) {
        face->mLayerIndex = static_cast<int16_t>(layer);
        face->mMaterialIndex = material;
    }
    return face;
}

// The upright sides between the bottom and top surfaces along every loop of
// the outline, turned outward from the loop's area.
int32_t addLayerSides(plan3D& model, Roof& plane, const Roof::Surface& bottom, const Roof::Surface& top, int32_t kind,
                      int32_t layer, int16_t material)
{
    int32_t built = 0;
    for (const polyLineS* loop = &plane; loop != nullptr; loop = loop->getNextLoop()) {
        const bool hole = loop != &plane;
        // Outward of the area: the outline's own turn, the other way round a
        // hole.
        const bool counterClockwise = (roof_edges::loopTurnArea(*loop) > 0.0) != hole;
        for (const Line* edge : loop->getEdges()) {
            const Location2 s = edge->getStart();
            const Location2 e = edge->getEndPoint(ENDV);
            if (!(edge->getLength() > 0.0)) {
                continue;
            }
            Corners quad{{s.x, s.y, bottom.heightAt(s.x, s.y)},
                         {e.x, e.y, bottom.heightAt(e.x, e.y)},
                         {e.x, e.y, top.heightAt(e.x, e.y)},
                         {s.x, s.y, top.heightAt(s.x, s.y)}};
            // Counter-clockwise seen from above, the outside of an edge lies
            // to its right; the face is turned to look there.
            const double dx = e.x - s.x;
            const double dy = e.y - s.y;
            const double outX = counterClockwise ? dy : -dy;
            const double outY = counterClockwise ? -dx : dx;
            const Vector3 normal = polygonNormal(quad.data(), quad.size());
            const bool reversed = normal.dx * outX + normal.dy * outY < 0.0;
            Face* face = model.addPolygonFace(quad.data(), nullptr, 4, reversed, -1, kind, 0, &plane, false);
            if (face != nullptr) {
                face->mLayerIndex = static_cast<int16_t>(layer);
                face->mMaterialIndex = material;
                ++built;
            }
        }
    }
    return built;
}

} // namespace

// --- Material slots ---------------------------------------------------------------------

int32_t Roof::storedPartOfSlot(int32_t index) const
{
    if (isContained()) {
        return index == 7 ? 0 : index == 8 ? 1 : -1;
    }
    if (isCeilingPlane() || isTrussBasePlane()) {
        return index == 6 ? 0 : -1;
    }
    switch (index) {
    case 4: return 0;
    case 5: return 1;
    case 6: return 2;
    case 10: return 3;
    case 11: return 4;
    default: return -1;
    }
}

std::vector<int32_t> Roof::getMaterialSlots() const
{
    if (isContained()) {
        return {7, 8};
    }
    if (isCeilingPlane() || isTrussBasePlane()) {
        return {6};
    }
    return {4, 5, 6, 10, 11};
}

void Roof::getMaterialPartNames(std::vector<std::string>& names) const
{
    const size_t first = names.size();
    names.resize(first + 12);
    if (isContained()) {
        names[first + 7] = "Skylight Frame";
        names[first + 8] = "Skylight Glass";
    } else if (isCeilingPlane() || isTrussBasePlane()) {
        names[first + 6] = "Ceiling Surface";
    } else {
        names[first + 4] = "Roof Surface";
        names[first + 5] = "Fascia";
        names[first + 6] = "Ceiling";
        names[first + 10] = "Soffit/Eave";
        names[first + 11] = "Sheathing";
    }
}

int16_t Roof::getSlotMaterialNumber(const genPlanInfo* defaults, int32_t index, bool resolve) const
{
    const int32_t part = storedPartOfSlot(index);
    const int16_t stored = part >= 0 ? mMaterials[static_cast<size_t>(part)] : kRoofUnsetMaterial;
    if (stored != kRoofUnsetMaterial || !resolve) {
        return stored;
    }
    return getSlotDefaultMaterialNumber(defaults, index);
}

void Roof::setSlotMaterialNumber(int32_t index, int16_t number)
{
    const int32_t part = storedPartOfSlot(index);
    if (part >= 0) {
        mMaterials[static_cast<size_t>(part)] = number;
    }
}

int16_t Roof::getSlotDefaultMaterialNumber(const genPlanInfo* defaults, int32_t index) const
{
    if (defaults == nullptr) {
        return kRoofUnsetMaterial;
    }
    // The roof material kind of the slot.
    int32_t kind = index;
    if (isContained()) {
        kind = index - 4;
    } else if (isCeilingPlane() || isTrussBasePlane()) {
        kind = 6;
    } else {
        switch (index) {
        case 4: kind = 0; break;
        case 5: kind = 1; break;
        case 6: kind = 2; break;
        case 10: kind = 6; break;
        case 11: kind = 7; break;
        default: break;
        }
    }
    if (kind < 0 || kind >= roofParms::numberOfRoofMaterials) {
        return kRoofUnsetMaterial;
    }
    Document* document = getPlaneDocument();
    if (document == nullptr || !document->hasRoofParms()) {
        return kRoofUnsetMaterial;
    }
    const int16_t number = document->getRoofParms().getRoofMaterial(kind);
    if (number != kRoofUnsetMaterial) {
        return number;
    }
    // The plan's default of the object kind the roof material kind stands
    // for.
    static constexpr int32_t kObjectKinds[roofParms::numberOfRoofMaterials] = {23, 24, 2, 23, 22, 24, 2, 8};
    return defaults->getDefaultMaterialNumber(kObjectKinds[kind]);
}

int32_t Roof::getFaceMaterialIndex(const Face& face) const
{
    switch (face.mKind) {
    case kFaceKindFascia: return 5;
    case kFaceKindSoffit: return 10;
    case kFaceKindCeiling: return 6;
    case kFaceKindSkylight: return face.mGlass ? 8 : 7;
    default: break;
    }
    const int32_t layer = face.mLayerIndex;
    if (layer >= 0 && static_cast<size_t>(layer) < mLayers.size() && mLayers[static_cast<size_t>(layer)].isSheathing()) {
        return 11;
    }
    return 4;
}

genPlanInfo* Roof::getPlanDefaults() const
{
    Document* document = getPlaneDocument();
    return document != nullptr ? document->getGenInfo() : nullptr;
}

int16_t RoofLayer::getMaterialNumber(const genPlanInfo* defaults) const
{
    if (mOwner == nullptr || defaults == nullptr) {
        return kRoofUnsetMaterial;
    }
    if (isCovering()) {
        return mOwner->getSlotMaterialNumber(defaults, 4, true);
    }
    if (mKind == kSheathing) {
        return mOwner->getSlotMaterialNumber(defaults, 11, true);
    }
    if (mKind == kCeiling) {
        return mOwner->getSlotMaterialNumber(defaults, 6, true);
    }
    return kRoofUnsetMaterial;
}

// --- Layer solids -------------------------------------------------------------------------

int32_t RoofLayer::addFaces(plan3D& model, const genPlanInfo* defaults)
{
    if (mOwner == nullptr || isStructure() || mOwner->isContained()) {
        return 0;
    }
    const double topOffset = getOffset(true);
    const double bottomOffset = getOffset(false);
    // A layer without thickness has no solid (relative tolerance 1e-7).
    if (std::fabs(topOffset - bottomOffset) <= 1e-7 * std::max(std::fabs(topOffset), std::fabs(bottomOffset))) {
        return 0;
    }
    Roof& plane = *mOwner;
    const Roof::Surface top = plane.getSurface(topOffset);
    const Roof::Surface bottom = plane.getSurface(bottomOffset);
    const int32_t kind = getFaceKind();
    const int16_t material = getMaterialNumber(defaults);
    int32_t built = 0;
    for (const LiftedPiece& piece : liftedPieces(plane, top, 0.0)) {
        built += addOrientedFace(model, plane, piece, true, kind, mIndex, material) != nullptr ? 1 : 0;
    }
    for (const LiftedPiece& piece : liftedPieces(plane, bottom, 0.0)) {
        built += addOrientedFace(model, plane, piece, false, kind, mIndex, material) != nullptr ? 1 : 0;
    }
    built += addLayerSides(model, plane, bottom, top, kind, mIndex, material);
    mBuilt = true;
    return built;
}

// --- Curved planes -------------------------------------------------------------------------

std::vector<Face*> rCurveData::buildSegmentFaces(int32_t segment, int32_t ctype, plan3D& model, int32_t kind,
                                                 int16_t material) const
{
    std::vector<Face*> faces;
    if (mOwner == nullptr || segment < 0 || segment >= getNumSeg()) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "segNo < getNumSeg()");
        return faces;
    }
    const Location3& n = getNormal(segment, ctype);
    // An upright strip (or one without a plane) lifts nothing.
    if (std::fabs(n.z) < 2.22e-13) {
        return faces;
    }
    const double d = getPlaneOffset(segment, ctype);
    const bool up = ctype == 0 || ctype == 1;
    const auto height = [&](double x, double y) { return (d - n.x * x - n.y * y) / n.z; };
    for (const std::unique_ptr<polyLineS>& polygon : getPolygons(segment, ctype)) {
        for (const LiftedPiece& lifted : liftedPiecesBy(*polygon, height)) {
            if (Face* face = addOrientedFace(model, *mOwner, lifted, up, kind, ctype, material)) {
                faces.push_back(face);
            }
        }
    }
    return faces;
}

std::vector<Face*> rCurveData::buildFaces(int32_t ctype, plan3D& model, int32_t kind, int16_t material) const
{
    std::vector<Face*> faces;
    for (int32_t s = 0; s < getNumSeg(); ++s) {
        const std::vector<Face*> strip = buildSegmentFaces(s, ctype, model, kind, material);
        faces.insert(faces.end(), strip.begin(), strip.end());
    }
    return faces;
}

// --- The plane's faces ----------------------------------------------------------------------

int32_t Roof::addLiftedFaces(plan3D& model, const polyLineS& outline, const std::function<double(double, double)>& height,
                             bool up, int32_t kind, int32_t layer, int16_t material)
{
    int32_t built = 0;
    for (const LiftedPiece& piece : liftedPiecesBy(outline, height)) {
        built += addOrientedFace(model, *this, piece, up, kind, layer, material) != nullptr ? 1 : 0;
    }
    return built;
}

void Roof::buildLegacyFaces(plan3D& model, const roofParms&)
{
    const genPlanInfo* defaults = getPlanDefaults();
    const int16_t material = getSlotMaterialNumber(defaults, storedPartOfSlot(4) >= 0 ? 4 : 6, true);
    const Surface reference = getSurface(0.0);
    const bool ceiling = isCeilingPlane();
    const bool trussBase = isTrussBasePlane();
    // The edge faces of the plane, then of its holes.
    for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        if (auto* polygon = dynamic_cast<Roof*>(loop)) {
            polygon->buildEdgeFaces(model);
        }
    }
    if (!ceiling) {
        // The top over the outline, half a unit over the reference surface
        // ('I' faces on a truss base plane, at the surface itself).
        const double rise = trussBase ? 0.0 : 0.5 * gRoundUnitsPerInch;
        const int32_t kind = trussBase ? kFaceKindCeiling : RoofLayer::kFaceKindFinish;
        for (const LiftedPiece& piece : liftedPieces(*this, reference, rise)) {
            addOrientedFace(model, *this, piece, true, kind, 0, material);
        }
    }
    if (!trussBase) {
        // The underside, the rafter depth below along the normal.
        const double drop = getFramingSize(0, true) / std::cos(getPlanePitch() * (std::numbers::pi / 180.0));
        for (const LiftedPiece& piece : liftedPieces(*this, reference, -drop)) {
            addOrientedFace(model, *this, piece, false, kFaceKindCeiling, 0, material);
        }
    }
}

void Roof::build3DFaces(plan3D& model)
{
    if (isSoffit() || (mFlags & 0x1) != 0 || numEdges() < 3 || isContained()) {
        return;
    }
    const ScopedPlan3DFaceBuild build(model);
    const bool layered = getPrefMgr().getFlag(kPrefRoofLayersIn3D);
    if (getSoffit(0) != nullptr) {
        if (Document* document = getPlaneDocument(); document != nullptr && document->hasRoofParms()) {
            if (layered && !(mCurveData && mCurveData->getNumSeg() > 0)) {
                // With the layers, the soffit is a layer of boards too.
                getSoffitLayer().addFaces(model);
            } else {
                SoffitPieces pieces;
                buildSoffitFaces(model, pieces, document->getRoofParms());
            }
        }
    }
    if (mCurveData && mCurveData->getNumSeg() > 0) {
        // A barrel: its strips on the plane and on the underside.
        const genPlanInfo* defaults = getPlanDefaults();
        mCurveData->buildFaces(kReferenceSurface, model, RoofLayer::kFaceKindFinish,
                               getSlotMaterialNumber(defaults, 4, true));
        mCurveData->buildFaces(kBottomOfRafters, model, kFaceKindCeiling, getSlotMaterialNumber(defaults, 6, true));
        return;
    }
    if (layered) {
        const genPlanInfo* defaults = getPlanDefaults();
        for (RoofLayer& layer : mLayers) {
            layer.addFaces(model, defaults);
        }
        // The fascia boards along the eaves and rakes.
        RoofTrimBuilder(*this).buildFaces(model);
        return;
    }
    Document* document = getPlaneDocument();
    if (document != nullptr && document->hasRoofParms()) {
        buildLegacyFaces(model, document->getRoofParms());
    }
}

void Roof::setFacesValid(bool valid)
{
    polyLineS::setFacesValid(valid);
    if (!valid) {
        for (RoofLayer& layer : mLayers) {
            layer.resetPolygons();
        }
        if (mSoffitLayer) {
            mSoffitLayer->resetOutlines();
        }
    }
}

bool Roof::isFaceShownIn(const Face&, const viewScene& scene)
{
    const int16_t kind = scene.getViewType();
    return kind != 4 && kind != 7;
}

void plan3D::addRoofFaces()
{
    // The roof sections' faces are cleaned up among themselves, apart from
    // the walls. Roof sections build no 3D faces yet, so the scope collects
    // none and the clean-up has nothing to do.
    const ScopedPlan3DFaceList scope(*this);
    cleanUpFaces(false, -1.0, nullptr, nullptr);
}
