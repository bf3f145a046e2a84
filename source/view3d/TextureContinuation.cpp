// Texture coordinates continued across neighbouring faces of one material.
#include "view3d/TextureContinuation.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/pvector3.h"
#include "materials/matDesc.h"
#include "view3d/Face.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderVertexNormals.h"
#include "view3d/TextureTransform.h"

namespace {

// Faces with a 12th-byte turn are mapped a further three right angles.
constexpr double kTurnedTextureAngle = 270.0;
// Points closer than this in every coordinate (compared in single
// precision) are one corner.
constexpr float kContinuationMatch = 0.001f;
// A range of the single-precision epsilon or less is not stretched.
constexpr double kContinuationRange = 1.1920928955078125e-07;

bool isContinuedPictureKind(int16_t kind)
{
    return kind == 90 || kind == 113;
}

// Narrowing to float first makes the test coarser for large coordinates. From 16384 up,
// neighbouring floats are about 0.002 apart, so two values there match only when they round to the
// same float.
bool nearInSingle(double a, double b)
{
    return std::fabs(static_cast<float>(a) - static_cast<float>(b)) < kContinuationMatch;
}

bool sameCorner(const Location3& a, const Location3& b)
{
    return nearInSingle(a.x, b.x) && nearInSingle(a.y, b.y) && nearInSingle(a.z, b.z);
}

// A mapping may continue only between faces that agree in both. The spread and the later
// normalising walk use this same test, so they stop at the same borders.
bool sameMaterialAndTurn(const Face& a, const Face& b)
{
    return a.mMaterialIndex == b.mMaterialIndex && a.getFlag(Face::kTextureTurned) == b.getFlag(Face::kTextureTurned);
}

// Zero and negative sizes take the default too: 0.5 becomes 20, while 1.0 stays 1.0.
double continuedSize(double size)
{
    return size < 1.0 ? kDefaultContinuedTextureSize : size;
}

void setupForMaterial(TextureTransform& transform, const Face& face, const matDesc* material, double angle)
{
    if (material != nullptr) {
        transform.setup(&face, angle, material->getTextureOffsetX(), material->getTextureOffsetY());
    } else {
        transform.setup(&face, angle, 0.0, 0.0);
    }
}

// The transform must have been set up for this same face, as its u and v are asked for by vertex
// index. Pattern coordinates survive when their number still fits, otherwise they restart at zero.
void storeTransformCoords(Face& face, const TextureTransform& transform)
{
    FaceTexCoords& record = face.ensureTexCoords();
    const size_t n = static_cast<size_t>(face.getVertexCount());
    record.coords.resize(n);
    if (record.patternCoords.size() != n) {
        record.patternCoords.assign(n, {0.0, 0.0});
    }
    record.count = face.getVertexCount();
    for (size_t i = 0; i < n; ++i) {
        record.coords[i] = {transform.u(static_cast<int32_t>(i)), transform.v(static_cast<int32_t>(i))};
    }
}

double continuationFaceTop(const Face& face)
{
    // Starting from the first vertex rather than 0 keeps faces below zero right: heights -5 and -2
    // give a top of -2. A face without vertices gives 0.
    double top = face.getVertices().empty() ? 0.0 : face.getVertices().front().z;
    for (const Location3& p : face.getVertices()) {
        top = std::max(top, p.z);
    }
    return top;
}

double continuationFaceBottom(const Face& face)
{
    double bottom = face.getVertices().empty() ? 0.0 : face.getVertices().front().z;
    for (const Location3& p : face.getVertices()) {
        bottom = std::min(bottom, p.z);
    }
    return bottom;
}

// The shift that makes the face's coordinates meet the reference's: at the
// first shared corner, else along a horizontal seam where one face stands
// on the other. False when they share neither.
bool findContinuationShift(const Face& face, const Face& reference, const TextureTransform& own,
                           const TextureTransform& referenceSized, double shiftU, double shiftV, double& du,
                           double& dv)
{
    // Both faces must already have coordinate records, which the caller sees to. The face's own
    // coordinates must still be unshifted here.
    const FaceTexCoords& referenceCoords = *reference.getTexCoords();
    const FaceTexCoords& ownCoords = *face.getTexCoords();
    const auto& ev = reference.getVertices();
    const auto& fv = face.getVertices();
    // The first matching pair decides. If the reference has u = 3.25 at the corner and the face
    // has 0.75, du is 2.5.
    for (size_t j = 0; j < ev.size() && j < referenceCoords.coords.size(); ++j) {
        for (size_t k = 0; k < fv.size() && k < ownCoords.coords.size(); ++k) {
            if (sameCorner(ev[j], fv[k])) {
                du = referenceCoords.coords[j].first - ownCoords.coords[k].first;
                dv = referenceCoords.coords[j].second - ownCoords.coords[k].second;
                return true;
            }
        }
    }
    const double faceTop = continuationFaceTop(face);
    const double faceBottom = continuationFaceBottom(face);
    const double referenceTop = continuationFaceTop(reference);
    const double referenceBottom = continuationFaceBottom(reference);
    for (const Location3& e : ev) {
        for (const Location3& f : fv) {
            if (!nearInSingle(e.x, f.x) || !nearInSingle(e.y, f.y)) {
                continue;
            }
            // Comparing z exactly with faceTop works because faceTop was copied from one of these
            // vertices. The tolerance is needed only between the two faces.
            if (f.z == faceTop && e.z == referenceBottom && std::fabs(faceTop - referenceBottom) < kContinuationMatch) {
                // The mapping is evaluated afresh here and knows nothing of the shift the
                // reference received, so shiftU is added. The stored coordinates used for a shared
                // corner already contain it.
                du = referenceSized.uAt(e.x, e.y, referenceBottom) + shiftU - own.uAt(f.x, f.y, faceTop);
                dv = referenceSized.vAt(e.x, e.y, referenceBottom) + shiftV - own.vAt(f.x, f.y, faceTop);
                return true;
            }
            if (f.z == faceBottom && e.z == referenceTop && std::fabs(faceBottom - referenceTop) < kContinuationMatch) {
                du = referenceSized.uAt(e.x, e.y, referenceTop) + shiftU - own.uAt(f.x, f.y, faceBottom);
                dv = referenceSized.vAt(e.x, e.y, referenceTop) + shiftV - own.vAt(f.x, f.y, faceBottom);
                return true;
            }
        }
    }
    return false;
}

// Stretches the defaulted coordinates over the whole connected surface of
// the face, so that a texture without a size shows once across it.
bool normalizeConnectedSurface(std::vector<std::unique_ptr<Face>>& model, Face& start, bool inU, bool inV)
{
    // A breadth-first walk over the mapped faces. The list grows while it is read, hence the index
    // instead of an iterator, and the set keeps a face from being queued twice, which ends the
    // walk on closed surfaces.
    std::vector<Face*> walk{&start};
    std::set<const Face*> entered{&start};
    for (size_t at = 0; at < walk.size(); ++at) {
        Face& current = *walk[at];
        // The walk finishes before any coordinate is changed, so this failure leaves the whole
        // surface as it was.
        if (current.getTexCoords() == nullptr) {
            return false;
        }
        for (int32_t edge = 0; edge < current.getVertexCount(); ++edge) {
            Face* next = getNeighbourAcross(model, edge, current);
            if (next != nullptr && sameMaterialAndTurn(*next, current) && next->hasFlag(Face::kTextureSet) &&
                entered.insert(next).second) {
                walk.push_back(next);
            }
        }
    }
    const auto& first = start.getTexCoords()->coords;
    if (first.empty()) {
        return true;
    }
    // One range is taken over all faces together, so that the seams still meet after stretching.
    double lowU = first.front().first;
    double highU = lowU;
    double lowV = first.front().second;
    double highV = lowV;
    for (const Face* face : walk) {
        for (const TexCoordPair& p : face->getTexCoords()->coords) {
            lowU = std::min(lowU, p.first);
            highU = std::max(highU, p.first);
            lowV = std::min(lowV, p.second);
            highV = std::max(highV, p.second);
        }
    }
    // The range test also prevents a division by zero for a surface that is flat in u or v.
    const bool stretchU = inU && highU - lowU > kContinuationRange;
    const bool stretchV = inV && highV - lowV > kContinuationRange;
    if (!stretchU && !stretchV) {
        return true;
    }
    for (Face* face : walk) {
        for (TexCoordPair& p : face->getTexCoords()->coords) {
            // A coordinate without a range of its own keeps its value.
            if (stretchU) {
                // With u running from -0.5 to 3.5, a value of 1.5 becomes 2 / 4 = 0.5, and the
                // ends become 0 and 1.
                p.first = (p.first - lowU) / (highU - lowU);
            }
            if (stretchV) {
                p.second = (p.second - lowV) / (highV - lowV);
            }
        }
    }
    return true;
}

// Recurses depth first through mapFaceTextureContinued. The caller must have set kTextureSet on
// the face, or its neighbours would map it again. The result is ignored on purpose of the walk: a
// neighbour that fails keeps its flag clear and can still be reached from another face.
void continueIntoNeighbours(std::vector<std::unique_ptr<Face>>& model, bool store, const genPlanInfo* settings,
                            Face& face, double width, double height, double shiftU, double shiftV, bool turned,
                            int32_t depth)
{
    for (int32_t edge = 0; edge < face.getVertexCount(); ++edge) {
        Face* next = getNeighbourAcross(model, edge, face);
        // The limit bounds the recursion on the call stack. A start at depth 0 maps faces down to
        // depth 500, and those spread no further.
        if (next != nullptr && !next->hasFlag(Face::kTextureSet) && depth < kMostTextureContinuationDepth) {
            mapFaceTextureContinued(model, store, settings, *next, nullptr, width, height, &face, shiftU, shiftV,
                                    turned, depth + 1);
        }
    }
}

} // namespace

bool mapFaceTextureContinued(std::vector<std::unique_ptr<Face>>& model, bool store, const genPlanInfo* settings,
                             Face& face, RenderVertex* records, double width, double height, const Face* reference,
                             double shiftU, double shiftV, bool turned, int32_t depth)
{
    // A mapped face is left alone, and records are not filled either. Nothing in these functions
    // clears the flag, so mapping a face anew requires clearing it first.
    if (face.hasFlag(Face::kTextureSet)) {
        return true;
    }
    TextureTransform transform;
    const double baseAngle = turned ? kTurnedTextureAngle : 0.0;
    const matDesc* material = face.getMaterial(settings);
    const double rotation = material != nullptr ? material->getTextureRotation() : 0.0;
    if (reference == nullptr) {
        // Without storing, a face of up to four vertices gets nothing written to records, and the
        // call still succeeds.
        if (!store && face.getVertexCount() <= 4) {
            return true;
        }
        const double angle = baseAngle + (isContinuedPictureKind(face.mKind) ? 0.0 : rotation);
        setupForMaterial(transform, face, material, angle);
        bool defaultedU = false;
        bool defaultedV = false;
        // Spreading relies on the face's neighbour indexes, so it happens only while they are
        // marked valid.
        const bool spreads = face.hasFlag(Face::kNeighboursValid);
        if (store) {
            if (spreads) {
                // Each direction is judged separately. A width of 0 and a height of 12 map with 20
                // and 12, and only u is normalised afterwards.
                defaultedU = width < 1.0;
                defaultedV = height < 1.0;
                transform.setRanges(continuedSize(width), continuedSize(height));
            } else {
                transform.setRanges(width, height);
            }
        }
        if (records != nullptr) {
            for (int32_t i = 0; i < face.getVertexCount(); ++i) {
                records[i].setTexCoords(static_cast<float>(transform.u(i)), static_cast<float>(transform.v(i)));
            }
        }
        if (store && spreads) {
            storeTransformCoords(face, transform);
            // Flagged before spreading, so that neighbours looking back across the shared edge
            // skip this face.
            face.setFlag(Face::kTextureSet, 1);
            continueIntoNeighbours(model, store, settings, face, width, height, 0.0, 0.0, turned, depth);
        }
        // Has to follow the spread, because the range is measured over the coordinates the
        // neighbours have just received.
        if ((defaultedU || defaultedV) && !normalizeConnectedSurface(model, face, defaultedU, defaultedV)) {
            return false;
        }
        return true;
    }
    // Rejected before anything is written to the face, so a different material simply ends the
    // spread at this edge.
    if (!sameMaterialAndTurn(*reference, face)) {
        return false;
    }
    const double angle = baseAngle + rotation;
    setupForMaterial(transform, face, material, angle);
    if (store) {
        transform.setRanges(continuedSize(width), continuedSize(height));
    }
    face.ensureTexCoords();
    if (reference->getTexCoords() == nullptr) {
        return false;
    }
    // Stores the unshifted mapping first: the search for the shift reads it, and the loop below
    // then moves it in place.
    storeTransformCoords(face, transform);
    TextureTransform referenceSized;
    setupForMaterial(referenceSized, *reference, material, angle);
    referenceSized.setRanges(width, height);
    double du = 0.0;
    double dv = 0.0;
    if (!findContinuationShift(face, *reference, transform, referenceSized, shiftU, shiftV, du, dv)) {
        return false;
    }
    for (TexCoordPair& p : face.getTexCoords()->coords) {
        p.first += du;
        p.second += dv;
    }
    // Set only once the shift is known, which leaves a face that shares nothing with this
    // reference open to another one.
    face.setFlag(Face::kTextureSet, 1);
    if (face.hasFlag(Face::kNeighboursValid)) {
        // du and dv are passed on without adding shiftU and shiftV. They were measured against the
        // reference's final coordinates and so are already this face's whole shift.
        continueIntoNeighbours(model, store, settings, face, width, height, du, dv, turned, depth);
    }
    return true;
}

void alignFaceTextures(const std::vector<Face*>& faces, const pvector3* axis, const genPlanInfo* settings)
{
    pvector3 chosen;
    // Starting below zero lets even an edge of zero length be chosen. The value stays negative
    // only when no face has three vertices, and the function then returns before altering a face.
    double chosenLength = -1.0;
    if (axis != nullptr) {
        chosen = *axis;
    } else {
        for (const Face* face : faces) {
            if (face == nullptr || face->getVertexCount() < 3) {
                continue;
            }
            const auto& v = face->getVertices();
            for (int i = 0; i < 2; ++i) {
                const double length = v[size_t(i + 1)].distanceTo(v[size_t(i)]);
                // Of equally long edges the first one found wins, so the order of the list can
                // decide the direction.
                if (length > chosenLength) {
                    chosenLength = length;
                    chosen = pvector3(v[size_t(i)], Vector3(v[size_t(i)], v[size_t(i + 1)]));
                }
            }
        }
        if (chosenLength < 0.0) {
            return;
        }
    }
    // The vector stands for its direction times its length.
    const Vector3& direction = chosen.getVector();
    const Location3 along(direction.dx * direction.length, direction.dy * direction.length,
                          direction.dz * direction.length);
    for (Face* face : faces) {
        if (face == nullptr) {
            continue;
        }
        face->setFlag(Face::kTextureTurned, 0);
        const Vector3& n = face->getNormal();
        const Location3 normal = Location3(n.dx, n.dy, n.dz).normalized();
        // The product is the distance of the vector's far end from the face's plane, since along
        // carries the length. A longer vector must therefore be closer to parallel to pass.
        if (std::fabs(normal.dot(along)) < Face::eps) {
            face->mapPlanarBoth(chosen, settings);
        } else if (face->getVertexCount() >= 3) {
            const auto& v = face->getVertices();
            const double first = v[1].distanceTo(v[0]);
            const double second = v[2].distanceTo(v[1]);
            // Edges of 3 and 8 choose the first, 8 and 3 the second, and equal lengths also the
            // second.
            const size_t from = first < second ? 0 : 1;
            face->mapPlanarBoth(pvector3(v[from], Vector3(v[from], v[from + 1])), settings);
        }
    }
}
