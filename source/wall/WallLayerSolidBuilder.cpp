#include "wall/WallLayerSolidBuilder.h"

#include <BRep_Builder.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Compound.hxx>

#include <cmath>

#include "cad/PolyLineSolidBuilder.h"
#include "wall/Wall.h"
#include "wall/WallLayerPiece.h"

namespace {

// Edge values this close are one.
constexpr double kRunValueEpsilon = 1e-9;

// Moves an edge by distance along its right normal.
ElevationEdge movedEdge(const ElevationEdge& edge, double distance)
{
    ElevationEdge moved = edge;
    const double length = std::hypot(edge.b.x - edge.a.x, edge.b.y - edge.a.y);
    if (length <= 0.0) {
        return moved;
    }
    const double nx = (edge.b.y - edge.a.y) / length;
    const double ny = -(edge.b.x - edge.a.x) / length;
    moved.a = Location2(edge.a.x + nx * distance, edge.a.y + ny * distance);
    moved.b = Location2(edge.b.x + nx * distance, edge.b.y + ny * distance);
    return moved;
}

} // namespace

std::vector<std::vector<size_t>> WallLayerSolidBuilder::findRuns(const ElevationLoop& loop)
{
    std::vector<std::vector<size_t>> runs;
    const size_t n = loop.size();
    if (n == 0) {
        return runs;
    }
    auto same = [&](size_t i, size_t j) { return std::fabs(loop[i].value2 - loop[j].value2) <= kRunValueEpsilon; };
    // Start at an edge whose value differs from the one before it.
    size_t start = n;
    for (size_t i = 0; i < n; ++i) {
        if (!same(i, (i + n - 1) % n)) {
            start = i;
            break;
        }
    }
    if (start == n) {
        if (loop[0].value2 != 0.0) {
            std::vector<size_t>& all = runs.emplace_back();
            for (size_t i = 0; i < n; ++i) {
                all.push_back(i);
            }
        }
        return runs;
    }
    std::vector<size_t> current;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (start + k) % n;
        if (!current.empty() && !same(i, current.back())) {
            runs.push_back(std::move(current));
            current.clear();
        }
        current.push_back(i);
    }
    runs.push_back(std::move(current));
    std::erase_if(runs, [&](const std::vector<size_t>& run) { return loop[run.front()].value2 == 0.0; });
    return runs;
}

std::vector<Location2> WallLayerSolidBuilder::makeBand(const ElevationLoop& loop, const std::vector<size_t>& run,
                                                       double width)
{
    std::vector<Location2> band;
    if (run.empty()) {
        return band;
    }
    std::vector<ElevationEdge> inner;
    for (size_t i : run) {
        band.push_back(loop[i].a);
        inner.push_back(movedEdge(loop[i], width));
    }
    band.push_back(loop[run.back()].b);
    // The moved copy's corners, joined where its edges' lines cross.
    std::vector<Location2> copy;
    copy.push_back(inner.front().a);
    for (size_t k = 1; k < inner.size(); ++k) {
        Location2 at;
        copy.push_back(crossOutlineEdgeLines(inner[k - 1], inner[k], at) ? at : inner[k].a);
    }
    copy.push_back(inner.back().b);
    band.insert(band.end(), copy.rbegin(), copy.rend());
    return band;
}

int WallLayerSolidBuilder::build(BRep_Builder& builder, TopoDS_Compound& compound,
                                 const std::vector<ElevationLoop>& region) const
{
    Wall* wall = mPiece.getWall();
    const double width = mPiece.getThickness();
    if (wall == nullptr || width <= 0.0) {
        return 0;
    }
    int added = 0;
    for (const ElevationLoop& loop : region) {
        for (const std::vector<size_t>& run : findRuns(loop)) {
            // A loop of one value throughout would be a ring; no layer end
            // gives one.
            if (run.size() == loop.size()) {
                continue;
            }
            const double value = loop[run.front()].value2;
            // The first layer reaches from its inner face toward side 1,
            // the others from their inner face toward side 0.
            const double from = mPiece.isFirstLayer() ? mPiece.getFaceOffset(1) : mPiece.getFaceOffset(0);
            const double to = mPiece.isFirstLayer() ? mPiece.getFaceOffset(0) + value : mPiece.getFaceOffset(1) - value;
            if (std::fabs(to - from) <= 1e-7) {
                continue;
            }
            // At each of its two offsets the band follows the layer's ends
            // as they run on across the part (on a curved wall a radial end
            // lies at one place along the wall at every offset).
            const double f0 = mPiece.getFaceOffset(0);
            const double f1 = mPiece.getFaceOffset(1);
            auto bandAt = [&](double offset) {
                const double share = std::fabs(f1 - f0) > 1e-12 ? (offset - f0) / (f1 - f0) : 0.0;
                std::vector<Location2> corners;
                for (const Location2& corner : makeBand(applyEndOffsetsAcross(loop, share), run, width)) {
                    corners.push_back(wall->getSurfaceParameters(corner, offset));
                }
                return corners;
            };
            const std::vector<Location2> bandA = bandAt(from);
            const std::vector<Location2> bandB = bandAt(to);
            const std::vector<Location2>& band = bandA;
            const Handle(Geom_Surface) surfaceA = wall->makeSurfaceAtOffset(from);
            const Handle(Geom_Surface) surfaceB = wall->makeSurfaceAtOffset(to);
            if (surfaceA.IsNull() || surfaceB.IsNull() || band.size() < 3) {
                continue;
            }
            const TopoDS_Shape solid = PolyLineSolidBuilder(bandA, bandB, surfaceA, surfaceB).getShape();
            if (!solid.IsNull()) {
                builder.Add(compound, solid);
                ++added;
            }
        }
    }
    return added;
}
