// Shadows that casters throw onto the terrain: each point of the caster
// follows the light down to the ground, and the outline that results is
// kept inside the terrain's perimeter.
#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "cad/polyLineSplit.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "terrain/Terrain.h"
#include "terrain/TerrainPolygon.h"
#include "terrain/TerrainSurface.h"

namespace TerrainSpace {

namespace {

// Shadows smaller than this many square inches are not drawn.
constexpr double kLeastShadowSquareInches = 10.0;

double planDistance(const Location3& a, const Location3& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Drops points nearer than the distance to their successor; the closing
// point goes while it lies within the distance of the first.
void dropShortSteps(std::vector<Location3>& points, double distance)
{
    for (size_t i = 0; i + 1 < points.size();) {
        if (planDistance(points[i], points[i + 1]) <= distance) {
            points.erase(points.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    while (points.size() > 1 && planDistance(points.back(), points.front()) <= distance) {
        points.pop_back();
    }
    if (points.size() == 1) {
        points.clear();
    }
}

// Drops the points of a closed ring that lie within the tolerance of the
// line between their neighbours.
void dropStraightPoints(std::vector<Location3>& points, double tolerance)
{
    for (bool removed = true; removed && points.size() > 3;) {
        removed = false;
        for (size_t i = 0; i < points.size() && points.size() > 3; ++i) {
            Location3 before = points[(i + points.size() - 1) % points.size()];
            Location3 after = points[(i + 1) % points.size()];
            if (TerrainEdge{&before, &after}.distanceToLine(points[i]) < tolerance) {
                points.erase(points.begin() + std::ptrdiff_t(i));
                removed = true;
                break;
            }
        }
    }
}

} // namespace

void Terrain::projectShadow(std::vector<polyLine*>& out, const Location3* points, int32_t count,
                            const Location3& light)
{
    if (points == nullptr || count < 3) {
        return;
    }
    const TerrainSurface& surface = *mSurface;
    // The ray along the light, long enough to cross the whole site.
    Location3 rayStart(0.0, 0.0, 0.0);
    Location3 rayEnd = light;
    const double length = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
    if (length == 0.0) {
        return;
    }
    const double extended = length + 10.0 * std::sqrt(std::fabs(getArea()));
    rayEnd = Location3(light.x * extended / length, light.y * extended / length, light.z * extended / length);

    TerrainPolygon caster;
    caster.getVertices().assign(points, points + count);
    caster.setClosed(true);
    caster.densify(mProperties.surfaceTriangleSize / 3.0);
    std::vector<Location3> ring = caster.getVertices();
    for (Location3& p : ring) {
        p = Location3(std::floor(p.x + 0.5), std::floor(p.y + 0.5), std::floor(p.z + 0.5));
        if (surface.heightFor(p, true) > p.z) {
            continue; // below the ground: it stays
        }
        const Location3 from = p;
        const Location3 to(p.x + rayEnd.x - rayStart.x, p.y + rayEnd.y - rayStart.y, p.z + rayEnd.z - rayStart.z);
        std::vector<Location3> hits;
        if (surface.rayHit(from, to, hits) && !hits.empty()) {
            p = *std::max_element(hits.begin(), hits.end(),
                                  [](const Location3& a, const Location3& b) { return a.z < b.z; });
        }
    }
    dropShortSteps(ring, 0.001);
    dropStraightPoints(ring, 1.0);
    if (ring.size() < 3) {
        return;
    }
    polyLineS2 shadow;
    shadow.setFromPoints3D(ring.data(), int32_t(ring.size()), true);
    std::vector<std::unique_ptr<polyLineS>> pieces;
    splitIntoSimplePieces(shadow, pieces, 0.0);
    const double least = kLeastShadowSquareInches * gUnitsPerInch * gUnitsPerInch;
    std::unique_ptr<polyLineS2> site(new polyLineS2(*this, true, true));
    site->orientNegative();
    for (std::unique_ptr<polyLineS>& piece : pieces) {
        if (std::fabs(piece->getSignedArea()) < least) {
            continue;
        }
        VIX_ASSERT(dynamic_cast<polyLineS2*>(piece.get()) != nullptr);
        piece->orientNegative();
        std::vector<polyLine*> parts;
        mergePolyLines(piece.get(), site.get(), parts, 1);
        out.insert(out.end(), parts.begin(), parts.end());
    }
}

} // namespace TerrainSpace
