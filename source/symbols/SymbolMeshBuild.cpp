// Library symbols in a floor's 3D model: the mesh stretched zone by zone to
// the placed size, mirrored, placed, clipped, given its kinds, materials and
// texture sides, and linked across the edges its faces share.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "symbols/SymbolFaceSettings.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/Face.h"
#include "view3d/MeshDecimation.h"
#include "view3d/plan3D.h"

namespace {

constexpr long long kLinkFaceMissing = 314007705;
constexpr long long kLinkFaceNotLinked = 314000105;
constexpr long long kLinkEdgeMissing = 314000104;
constexpr uint32_t kTiltsOntoSurface = 0x4000000;
constexpr uint32_t kFollowsTerrain = 0x200;
// Material codes the rules look at.
constexpr int32_t kCodeNone = -32768;
constexpr int32_t kCodeSurfaceA = -32;
constexpr int32_t kCodeKindZero = -32766;
constexpr int32_t kCodeGlass = -22;
// Face kinds.
constexpr int32_t kKindSurface = 51;

bool isOpeningFaceKind(int32_t kind) { return kind == 41 || (kind >= 114 && kind <= 117); }

bool usesByteAttribute(int32_t kind) { return kind == 40 || kind == 45 || kind == 85 || kind == 105; }

} // namespace

SymbolMeshStretch baseSymbol::getMeshStretch(bool noStretch, int32_t faceKind, const SymbolFaceSettings* settings) const
{
    SymbolMeshStretch stretch;
    for (int d = 0; d < 3; ++d) {
        const size_t a = size_t(d);
        stretch.count[a] = noStretch ? 0 : getStretchCount(d);
        stretch.adjusted[a] = getStretchZones(d, stretch.zones[a], stretch.factor[a]);
        stretch.scale[a] = getScale(d);
        for (int k = 0; k < 3; ++k) {
            stretch.positions[a][size_t(k)] = stretch.count[a] != 0 ? getStretchPosition(d, k) : 0.0;
        }
    }
    if (faceKind == 41 && settings != nullptr && settings->words[7] >= 0) {
        stretch.zones[1][1] = settings->words[7] * gFineIncrement;
    }
    return stretch;
}

Location3 baseSymbol::placeMeshVertex(const SymbolMeshStretch& stretch, const Location3& vertex, bool mirrored,
                                      const transform3& transform)
{
    std::array<double, 3> v{vertex.x * gRoundUnitsPerInch, vertex.y * gRoundUnitsPerInch,
                            vertex.z * gRoundUnitsPerInch};
    for (size_t d = 0; d < 3; ++d) {
        if (!stretch.adjusted[d]) {
            continue;
        }
        const int32_t c = stretch.count[d];
        const auto& s = stretch.positions[d];
        const auto& z = stretch.zones[d];
        if (c == 0) {
            v[d] *= stretch.scale[d];
        } else if (c <= 3) {
            int32_t k = 0;
            while (k < c && !(v[d] < s[size_t(k)])) {
                ++k;
            }
            v[d] += z[size_t(k)];
        } else if (v[d] < s[1]) {
            // Between the two positions the extra length grows evenly.
            const double original = v[d];
            v[d] += z[0];
            if (original > s[0]) {
                v[d] += (original - s[0]) * stretch.factor[d];
            }
        } else {
            v[d] += z[1];
        }
    }
    if (mirrored) {
        v[0] = -v[0];
    }
    return transform.transformPoint(Location3(v[0], v[1], v[2]));
}

bool baseSymbol::clipMeshPolygon(std::vector<Location3>& points, std::vector<uint8_t>& drawn,
                                 const std::vector<segment3>& planes)
{
    std::vector<Location3> cutPoints;
    std::vector<uint8_t> cutDrawn;
    for (const segment3& plane : planes) {
        const Location3 normal = plane.getOffset();
        cutPoints.clear();
        cutDrawn.clear();
        const size_t count = points.size();
        for (size_t i = 0; i < count; ++i) {
            const Location3& a = points[i];
            const Location3& b = points[(i + 1) % count];
            const double da = a.difference(plane.getStart()).dot(normal);
            const double db = b.difference(plane.getStart()).dot(normal);
            if (da >= 0.0) {
                cutPoints.push_back(a);
                cutDrawn.push_back(drawn[i]);
            }
            if ((da >= 0.0) != (db >= 0.0)) {
                const double t = da / (da - db);
                cutPoints.push_back(a + b.difference(a).scaled(t));
                // Leaving the kept side the rest of the edge runs along the cut.
                cutDrawn.push_back(da >= 0.0 ? 1 : drawn[i]);
            }
        }
        points.swap(cutPoints);
        drawn.swap(cutDrawn);
        if (points.size() < 3) {
            return false;
        }
    }
    return points.size() >= 3;
}

bool baseSymbol::buildMeshFaces(plan3D* target, int32_t ownerId, int32_t faceKind, const transform3& transform,
                                double lift, bool mirrored, SymbolFaceSettings* settings, const sym3DDxf* mesh,
                                bool noStretch, bool keepUnmarked, FaceObject* faceOwner)
{
    if (target == nullptr) {
        return false;
    }
    SymbolMeshRequest request;
    request.target = target;
    request.ownerId = ownerId;
    request.faceKind = faceKind;
    request.transform = makeTranslation3(Location3(0.0, 0.0, lift)) * transform;
    if ((mFlags & kTiltsOntoSurface) != 0) {
        // The symbol leans onto the surface under it, about the middle of
        // its back edge (at its top for symbols that follow the terrain).
        double h = getDimension(1) * getScale(1);
        double z = (mFlags & kFollowsTerrain) != 0 ? getDimension(2) * getScale(2) : 0.0;
        if (mKind == 2) {
            h = 0.0;
            z = 0.0;
        }
        const Location3 pivot = request.transform.transformPoint(Location3(0.0, -h / 2.0, z));
        transform3 tilt;
        tilt.setRotationBetween(Location3(0.0, 0.0, 1.0),
                                Location3(mSurfaceNormal[0], mSurfaceNormal[1], mSurfaceNormal[2]));
        request.transform = makeTranslation3(pivot) * tilt *
                            makeTranslation3(Location3(-pivot.x, -pivot.y, -pivot.z)) * request.transform;
    }
    request.mirrored = mirrored;
    request.settings = settings;
    request.mesh = mesh;
    request.noStretch = noStretch;
    request.keepUnmarked = keepUnmarked;
    request.faceOwner = faceOwner;
    return buildSymbolMeshFaces(request);
}

bool baseSymbol::buildSymbolMeshFaces(SymbolMeshRequest& request)
{
    if (request.target == nullptr) {
        return false;
    }
    plan3D& target = *request.target;
    std::vector<segment3> planes;
    planes.reserve(request.clipPlanes.size());
    for (const segment3& plane : request.clipPlanes) {
        planes.push_back(request.transform.transformPlane(plane));
    }
    FaceObject* owner = request.faceOwner != nullptr ? request.faceOwner : static_cast<FaceObject*>(this);
    genPlanInfo* info = target.getPlanDefaults();
    const sym3DDxf* mesh = request.mesh != nullptr ? request.mesh : getMesh(true);
    if (mesh == nullptr || info == nullptr) {
        return true;
    }
    const bool registered = isMeshRegistered(*info);
    SymbolFaceSettings* settings = request.settings;
    const int32_t kind = request.faceKind;
    if (kind == 41 && settings != nullptr) {
        settings->words[6] = 0;
    }
    auto word = [&](size_t i) { return settings != nullptr ? settings->words[i] : 0; };
    const SymbolMeshStretch stretch = getMeshStretch(request.noStretch, kind, settings);

    // Kind, material and texture side of a face by the owner's rules. A
    // coarse face takes the side of its hull rectangle unless a texture
    // rule of its kind names one.
    struct FaceLook {
        int32_t kind = 0;
        int32_t m = 0;
        bool special = false;
        int32_t side = 0;
        bool surfaceA = false;
        bool surfaceB = false;
        bool ownMaterial = false;
        bool dropped = false;
    };
    auto lookOf = [&](int32_t materialIndex, int32_t projection, bool coarse) {
        FaceLook look;
        int32_t& faceKind = look.kind;
        int32_t& m = look.m;
        faceKind = kind;
        m = getMaterialNumber(materialIndex);
        auto replace = [&] { m = resolveMaterialNumber(info, materialIndex); };
        if (isOpeningFaceKind(kind)) {
            if (m == kCodeSurfaceA || m == kCodeKindZero) {
                faceKind = kKindSurface;
            } else if (m < 0) {
                if (m == kCodeGlass) {
                    look.special = true;
                    faceKind = 110;
                }
                replace();
            }
            if (faceKind != kKindSurface && settings != nullptr) {
                settings->words[6] |= 1;
            }
        } else if (kind == 42) {
            if (m == kCodeGlass) {
                look.special = true;
                faceKind = 111;
            }
            if (m < 0) {
                replace();
            }
        } else if (kind == 25) {
            if (m < 0) {
                faceKind = m == -28 ? 26 : m == -6 ? 27 : faceKind;
                replace();
            }
        } else if (m < 0) {
            if (m == kCodeKindZero) {
                faceKind = kKindSurface;
            }
            if ((mSubtype == 30 || mSubtype == 31) && m == kCodeGlass) {
                look.special = true;
            }
            replace();
        }
        // Texture sides.
        if (isOpeningFaceKind(kind) || kind == 42) {
            if (word(0) == 9) {
                look.side = word(1);
                if (materialIndex == 2 && word(2) != 0) {
                    look.dropped = true;
                }
            } else if (word(0) == 10) {
                if (faceKind != kKindSurface) {
                    look.side = word(1);
                } else if ((target.getModeFlags() & plan3D::kModeThird) != 0) {
                    look.dropped = true;
                } else {
                    const int32_t code = getMaterialNumber(materialIndex);
                    look.side = code == kCodeSurfaceA ? word(2) : word(3);
                    const bool markA = (word(4) == 0 && code == kCodeSurfaceA) || (word(4) == 1 && code == kCodeKindZero);
                    look.surfaceA = markA;
                    look.surfaceB = !markA;
                }
            } else if (coarse) {
                look.side = projection;
            }
        } else if (kind == 50) {
            look.side = word(1);
        } else if (!coarse && usesByteAttribute(kind)) {
            if (word(1) < 0 || word(1) > 255) {
                throw std::range_error(word(1) < 0 ? "bad numeric conversion: negative overflow"
                                                   : "bad numeric conversion: positive overflow");
            }
            look.side = word(0);
        } else {
            look.side = projection;
            if (!coarse && request.mirrored && look.side <= 1) {
                look.side = 1 - look.side;
            }
        }
        // Own materials of a symbol whose mesh is its own.
        if (!registered) {
            const int32_t position = findMaterialIndex(materialIndex);
            if (position >= 0) {
                look.ownMaterial = true;
                m = position;
            }
        }
        return look;
    };

    // Clips the placed polygon and files it as a face of the model; null
    // when the clip planes leave nothing of it. Mesh faces are marked as
    // the detailed form, faces of the hull as the coarse one.
    auto fileFace = [&](std::vector<Location3>& placed, std::vector<uint8_t>& edges, const FaceLook& look,
                        int32_t materialIndex, bool coarse, int32_t& index) -> Face* {
        if (!planes.empty() && !clipMeshPolygon(placed, edges, planes)) {
            return nullptr;
        }
        auto made = std::make_unique<Face>(int32_t(placed.size()));
        made->getVertices() = placed;
        for (size_t k = 0; k < edges.size(); ++k) {
            made->setEdgeDrawn(int32_t(k), edges[k] != 0);
        }
        Face* face = made.get();
        index = target.appendFace(std::move(made));
        target.registerFace(*face, request.ownerId, look.kind, 0, owner, false);
        face->mKind = int16_t(look.kind);
        face->mBuilderMaterial = materialIndex;
        face->mMaterialIndex = int16_t(look.m);
        face->mGlass = look.special;
        face->mSideCode = look.side;
        face->mGlazingMarkA = look.surfaceA;
        face->mGlazingMarkB = look.surfaceB;
        face->setFlag(Face::kOwnMaterial, look.ownMaterial ? 1 : 0);
        if (!coarse && usesByteAttribute(kind)) {
            face->mSweepAttribute = uint8_t(word(1));
        }
        face->setFlag(coarse ? Face::kHiddenUnfiltered : Face::kHiddenFiltered, 1);
        return face;
    };

    std::vector<std::pair<int32_t, int32_t>> links;
    links.reserve(mesh->mFaces.size());
    std::vector<Location3> points;
    std::vector<uint8_t> drawn;
    // The detailed faces made, and each one's mesh face in the mesh's own
    // coordinates for the hull.
    std::vector<Face*> detailed;
    std::vector<std::unique_ptr<Face>> meshShapes;
    for (size_t i = 0; i < mesh->mFaces.size(); ++i) {
        const sym3DFace& source = mesh->mFaces[i];
        const int32_t n = std::min<int32_t>(source.vertCount, int32_t(source.mVertices.size()));
        if (n < 3) {
            continue;
        }
        const FaceLook look = lookOf(source.mMaterialIndex, source.mProjection, false);
        if (look.dropped) {
            continue;
        }
        // Vertices in order, reversed when mirrored; each edge keeps its bit.
        points.clear();
        drawn.clear();
        for (int32_t k = 0; k < n; ++k) {
            const int32_t from = request.mirrored ? n - 1 - k : k;
            points.push_back(placeMeshVertex(stretch, source.mVertices[size_t(from)], request.mirrored,
                                             request.transform));
            // Mirrored, edge k runs along the mesh edge n - 2 - k; the last stays.
            const int32_t edge = !request.mirrored ? k : (k == n - 1 ? n - 1 : n - 2 - k);
            drawn.push_back((source.mEdgeFlags >> edge & 1u) != 0 ? 1 : 0);
        }
        int32_t index = -1;
        Face* face = fileFace(points, drawn, look, source.mMaterialIndex, false, index);
        if (face == nullptr) {
            continue;
        }
        detailed.push_back(face);
        auto shape = std::make_unique<Face>(n);
        for (int32_t k = 0; k < n; ++k) {
            shape->getVertices()[size_t(k)] = source.mVertices[size_t(k)];
        }
        shape->mMaterialPart = int16_t(source.mMaterialIndex);
        meshShapes.push_back(std::move(shape));
        if ((source.mEdgeFlags & sym3DFace::kNeighboursValid) != 0 && int32_t(points.size()) == n) {
            face->setFlag(Face::kNeighboursValid, 1);
            links.emplace_back(int32_t(i), index);
            std::vector<int32_t> entries(source.mEdgeNeighbours.begin(), source.mEdgeNeighbours.begin() + n);
            if (request.mirrored && n >= 2) {
                std::swap(entries[0], entries[size_t(n - 2)]);
            }
            for (int32_t e = 0; e < n; ++e) {
                face->setNeighbour(e, entries[size_t(e)]);
            }
        }
    }

    // The coarse form: a hull of axis-aligned rectangles in the mesh's own
    // frame, placed as the mesh is. Where no hull is much smaller than the
    // mesh, the mesh alone stands, in every view.
    Decimator hull;
    for (const std::unique_ptr<Face>& shape : meshShapes) {
        hull.original_surfaces.push_back(shape.get());
    }
    hull.decimate(16, 4, request.mirrored);
    if (hull.getRectangles().empty()) {
        for (Face* face : detailed) {
            face->setFlag(Face::kHiddenUnfiltered, 0);
            face->setFlag(Face::kHiddenFiltered, 0);
        }
    }
    for (const std::unique_ptr<Decimator::Rectangle>& rectangle : hull.getRectangles()) {
        const FaceLook look = lookOf(rectangle->value, rectangle->direction, true);
        if (look.dropped) {
            continue;
        }
        points.clear();
        drawn.assign(size_t(rectangle->count), 1);
        for (int32_t k = 0; k < rectangle->count; ++k) {
            points.push_back(placeMeshVertex(stretch, rectangle->points[size_t(k)], request.mirrored,
                                             request.transform));
        }
        int32_t index = -1;
        fileFace(points, drawn, look, rectangle->value, true, index);
    }
    linkMeshFaceNeighbours(target, links);
    return true;
}

namespace {

// The link entries by mesh index, for finding the first entry after a
// given one that has a mesh index: a table addressed by a hash of the
// index holds each index's earliest entry not yet passed, and the entries
// of one index are chained in list order. Entries are searched from in
// list order, so an entry at or before the one searched from is never
// wanted again and its index's head moves past it for good: each chain is
// walked once in all.
class EntriesByMeshIndex {
public:
    explicit EntriesByMeshIndex(const std::vector<std::pair<int32_t, int32_t>>& links)
    {
        // Positions are kept in 32 bits, two values left for marks.
        if (links.size() >= size_t(kPassed)) {
            throw std::length_error("too many linked mesh faces");
        }
        mCount = uint32_t(links.size());
        mNext.assign(links.size(), kPassed);
        while ((size_t(1) << mBits) < 2 * links.size()) {
            ++mBits;
        }
        mSlots.assign(size_t(1) << mBits, Slot{});
        // Chained from the back, so that every head is the index's first.
        for (size_t p = links.size(); p-- > 0;) {
            Slot& slot = slotOf(links[p].first);
            mNext[p] = slot.head == kFree ? kPassed : slot.head;
            slot.meshIndex = links[p].first;
            slot.head = uint32_t(p);
        }
    }

    // The first entry after entry p with the mesh index; the list's size
    // for none. p never falls from one call to the next.
    size_t firstAfter(int32_t meshIndex, size_t p)
    {
        Slot& slot = slotOf(meshIndex);
        if (slot.head == kFree) {
            return mCount;
        }
        while (slot.head != kPassed && slot.head <= p) {
            slot.head = mNext[slot.head];
        }
        return slot.head != kPassed ? slot.head : mCount;
    }

private:
    // A slot no index holds; an index all of whose entries are passed.
    static constexpr uint32_t kFree = UINT32_MAX;
    static constexpr uint32_t kPassed = UINT32_MAX - 1;
    struct Slot {
        int32_t meshIndex = 0;
        uint32_t head = kFree;
    };

    // The index's slot, or the free one where it would go (the table is
    // never more than half full). Indices below the table's size, as a
    // mesh's face numbers mostly are, keep their own slot, so that faces
    // near each other in the mesh are near each other here too; the bits
    // above are scattered over it.
    Slot& slotOf(int32_t meshIndex)
    {
        const size_t mask = mSlots.size() - 1;
        const uint64_t key = uint32_t(meshIndex);
        const uint64_t scattered = ((key >> mBits) * 0x9E3779B97F4A7C15ull) >> 32;
        size_t at = size_t(key ^ scattered) & mask;
        while (mSlots[at].head != kFree && mSlots[at].meshIndex != meshIndex) {
            at = (at + 1) & mask;
        }
        return mSlots[at];
    }

    std::vector<Slot> mSlots;
    std::vector<uint32_t> mNext;
    uint32_t mCount = 0;
    int mBits = 4;
};

} // namespace

void linkMeshFaceNeighbours(plan3D& target, const std::vector<std::pair<int32_t, int32_t>>& links)
{
    // The partner of an entry across an edge is the first entry after it of
    // the neighbour's mesh index.
    EntriesByMeshIndex entries(links);
    std::vector<uint32_t> used(links.size(), 0);
    auto& faces = target.getFaces();
    auto faceAt = [&](int32_t index) -> Face* {
        return index >= 0 && size_t(index) < faces.size() ? faces[size_t(index)].get() : nullptr;
    };
    for (size_t p = 0; p < links.size(); ++p) {
        Face* f = faceAt(links[p].second);
        if (f == nullptr) {
            reportInternalError(__FILE_NAME__, __LINE__, kLinkFaceMissing);
            continue;
        }
        const int32_t edges = f->getVertexCount();
        for (int32_t e = 0; e < edges && e < 32; ++e) {
            const int32_t x = f->getNeighbour(e);
            if (x == -1 || (used[p] >> e & 1u) != 0) {
                continue;
            }
            const size_t q = entries.firstAfter(x, p);
            if (q == links.size()) {
                f->setNeighbour(e, -1);
                continue;
            }
            f->setNeighbour(e, links[q].second);
            used[p] |= 1u << e;
            Face* g = faceAt(links[q].second);
            if (g == nullptr) {
                reportInternalError(__FILE_NAME__, __LINE__, kLinkFaceMissing);
                continue;
            }
            if (!g->hasFlag(Face::kNeighboursValid)) {
                reportInternalError(__FILE_NAME__, __LINE__, kLinkFaceNotLinked);
            }
            bool matched = false;
            for (int32_t j = 0; j < g->getVertexCount() && j < 32; ++j) {
                if (g->getNeighbour(j) == links[p].first && (used[q] >> j & 1u) == 0) {
                    used[q] |= 1u << j;
                    g->setNeighbour(j, links[p].second);
                    matched = true;
                    break;
                }
            }
            if (!matched) {
                reportInternalError(__FILE_NAME__, __LINE__, kLinkEdgeMissing);
            }
        }
    }
}
