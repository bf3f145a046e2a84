// The symbol sweep: copies of a library symbol's mesh laid end to end along
// each path segment, cut by planes at the segment ends.
#include <array>
#include <cmath>
#include <vector>

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/segment3.h"
#include "foundation/transform3.h"
#include "shape/Extrusion.h"
#include "symbols/baseSymbol.h"
#include "view3d/plan3D.h"

namespace {

// The smallest length a symbol copy may have: below it no run is made, so a
// symbol without width never asks for unbounded copies.
constexpr double kSmallestSymbolPiece = 2.220446e-16;

Location3 sweepVectorOf(const Vector3& v) { return {v.dx * v.length, v.dy * v.length, v.dz * v.length}; }

// The rotation taking unit direction a onto unit direction b, applied to v.
Location3 turnBetween(const Location3& a, const Location3& b, const Location3& v)
{
    const Location3 axis = a.cross(b);
    const double sine = axis.magnitude();
    const double cosine = a.dot(b);
    if (sine <= 100.0 * 2.220446049250313e-16 * std::max(1.0, std::fabs(cosine))) {
        if (cosine > 0.0) {
            return v;
        }
        return v.rotateAbout(a.anyPerpendicular(), M_PI);
    }
    return v.rotateAbout(axis, std::atan2(sine, cosine));
}

} // namespace

std::array<double, 2> Extrusion::getSymbolScale() const
{
    std::array<double, 2> scale{1.0, 1.0};
    if (symbol == nullptr) {
        return scale;
    }
    const double width = symbol->getDimension(0);
    const double height = symbol->getDimension(2);
    if (width != 0.0 && symbolWidth > kSmallestSymbolPiece) {
        scale[0] = symbolWidth / width;
    }
    if (height != 0.0 && symbolHeight > kSmallestSymbolPiece) {
        scale[1] = symbolHeight / height;
    }
    return scale;
}

Location3 Extrusion::getSymbolExtent() const
{
    if (symbol == nullptr) {
        return {};
    }
    const std::array<double, 2> scale = getSymbolScale();
    return {symbol->getDimension(0) * scale[0], symbol->getDimension(2) * scale[1],
            symbol->getDimension(1) * scale[1]};
}

void Extrusion::emitSymbolFaces(plan3D* model)
{
    if (symbol == nullptr || upVectors.empty() || outVectors.empty() || pathCount < 1 || l3 == nullptr ||
        model == nullptr) {
        return;
    }
    const bool closed = pathCount > 1 && l3[0].distanceTo(l3[pathCount - 1]) < 1e-9;
    const int32_t d = pathCount - (closed ? 1 : 0);
    const int32_t segments = closed ? d : pathCount - 1;
    Location3 up = sweepVectorOf(upVectors.front());
    Location3 out = sweepVectorOf(outVectors.front());
    std::vector<SymbolRun> runs;
    Location3 previousDirection;
    bool haveDirection = false;
    auto at = [&](int32_t i) { return l3[((i % d) + d) % d]; };
    for (int32_t i = 0; i < segments; ++i) {
        std::array<Location3, 4> points{at(i - 1), at(i), at(i + 1), at(i + 2)};
        if (!closed) {
            points[0] = i == 0 ? l3[0] : l3[i - 1];
            points[1] = l3[i];
            points[2] = l3[i + 1];
            points[3] = i + 2 < pathCount ? l3[i + 2] : l3[i + 1];
        }
        const Location3 direction = points[2].difference(points[1]);
        if (direction.magnitude() < 1e-9) {
            continue;
        }
        const Location3 unit = direction.normalized();
        if (!haveDirection) {
            if (std::fabs(up.dot(unit)) > kSmallestSymbolPiece) {
                up = up.rejectFrom(unit);
            }
            if (std::fabs(out.dot(unit)) > kSmallestSymbolPiece) {
                out = out.rejectFrom(unit);
            }
        } else {
            up = turnBetween(previousDirection, unit, up);
            out = turnBetween(previousDirection, unit, out);
        }
        previousDirection = unit;
        haveDirection = true;
        addSymbolRun(points, up, out, runs);
    }
    for (const SymbolRun& run : runs) {
        if (run.kind == 1) {
            emitSymbolRun(*symbol, run, *model);
        }
    }
}

void Extrusion::addSymbolRun(const std::array<Location3, 4>& points, const Location3& up, const Location3& side,
                             std::vector<SymbolRun>& runs) const
{
    const double piece = symbol != nullptr ? symbol->getDimension(0) * getSymbolScale()[0] : 0.0;
    if (!(piece > kSmallestSymbolPiece)) {
        return;
    }
    SymbolRun run;
    run.points = points;
    run.up = up;
    run.side = side;
    const Location3 direction = points[2].difference(points[1]);
    const double length = direction.magnitude();
    const Location3 unit = direction.normalized();
    const double n = std::floor(length / piece);
    const double leftover = length - n * piece;
    const double half = leftover / 2.0;
    if (symbolFit == 2) {
        run.clipPlanes.emplace_back(points[1], unit);
        run.clipPlanes.emplace_back(points[2], unit.negated());
        run.runStart = half;
        run.runEnd = length - half;
        run.kind = 1;
    } else if (symbolFit == 1) {
        const Location3 middle = points[1] + direction.scaled(0.5);
        segment3 startPlane = bisectingPlane(unit, points[0].difference(points[1]), points[1]);
        segment3 endPlane = bisectingPlane(unit.negated(), points[3].difference(points[2]), points[2]);
        startPlane.orientTowards(middle);
        endPlane.orientTowards(middle);
        run.clipPlanes.push_back(startPlane);
        run.clipPlanes.push_back(endPlane);
        const Location3 extent = getSymbolExtent();
        const double m = std::ceil(extent.y / extent.x) + (leftover != 0.0 ? 1.0 : 0.0);
        run.runStart = half - m * piece;
        run.runEnd = half + length + m * piece;
        run.kind = 1;
    }
    runs.push_back(run);
}

void Extrusion::emitSymbolRun(baseSymbol& sweptSymbol, const SymbolRun& run, plan3D& model)
{
    const double piece = sweptSymbol.getDimension(0) * getSymbolScale()[0];
    if (!(piece > kSmallestSymbolPiece)) {
        return;
    }
    const double runLength = run.runEnd - run.runStart;
    const double copies = std::round(runLength / piece);
    if (!(copies > 0.0)) {
        return;
    }
    const int64_t faces = int64_t(sweptSymbol.getMeshFaceCount()) * int64_t(copies);
    if (faces > kSymbolFaceWarningLimit) {
        getMessagingSystem().report("Extrusion", __LINE__, kInformation, kMessageManySymbolFaces, nullptr, {},
                                    {MessageValue(sweptSymbol.getTypeName()), MessageValue((long long)faces)});
        getMessagingSystem().flushDeferredMessages();
    }
    transform3 placement;
    for (int64_t k = 0; k < int64_t(copies); ++k) {
        getSymbolCopyTransform(run, double(k) * piece + piece / 2.0, placement);
        sweptSymbol.addMeshFaces(model, faceId, faceType, placement, faceSubtype, faceAttribute, faceOwner,
                                 run.clipPlanes);
    }
}

void Extrusion::getSymbolCopyTransform(const SymbolRun& run, double distance, transform3& out) const
{
    const std::array<double, 2> scale = getSymbolScale();
    const Location3 direction = run.points[2].difference(run.points[1]).normalized();
    Location3 up = run.up.rejectFrom(direction).normalized();
    if (up.isZero()) {
        up = direction.anyPerpendicular();
    }
    const Location3 y = up.cross(direction);
    const Location3 origin = run.points[1] + direction.scaled(run.runStart + distance);
    double offset = symbolOffset;
    if (symbolOffsetFromTop && symbol != nullptr) {
        offset = symbolOffset - symbol->getDimension(2) * scale[1];
    }
    // The frame takes the symbol's x axis along the run and its z axis up.
    transform3 frame;
    frame.setMatrix({direction.x, y.x, up.x, origin.x, direction.y, y.y, up.y, origin.y, direction.z, y.z, up.z,
                     origin.z, 0.0, 0.0, 0.0, 1.0});
    // The symbol's front, (0, -1, 0), faces the run's side.
    const Location3 front = y.negated();
    if (!run.side.isZero() && front.dot(run.side) < 0.0) {
        frame = frame * makeRotationZ3(M_PI);
    }
    out = frame * makeTranslation3({0.0, 0.0, offset}) * makeScale3({scale[0], scale[1], scale[1]});
}
