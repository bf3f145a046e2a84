// Roof edges split where gable lines lie along their walls.
#include "roof/RoofGableLines.h"

#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "cad/picture.h"
#include "foundation/Units.h"
#include "roof/roofSurf.h"

namespace {

constexpr double kParallel = 0.0001;

// Where a gable line lies along an edge: from and to, as distances from the
// edge's start, clipped to the edge.
struct Overlap {
    double from = 0.0;
    double to = 0.0;
    double length() const { return to - from; }
};

Overlap gableOverlapAlong(const pvector& edge, const pvector& line)
{
    bool none = false;
    const pvector covered = edge.overlapWith(line, none);
    return {edge.distanceAlong(STARTV, covered.getStart()), edge.distanceAlong(STARTV, covered.getEndPoint(ENDV))};
}

// One gable line that splits the edge, and where its overlap begins.
struct GableSplit {
    const Line* line = nullptr;
    double distance = 0.0;
};

} // namespace

int32_t collectGableLines(const picture& floorPicture, std::vector<const Line*>& lines)
{
    const SparsePtrArray<lobject*>& objects = floorPicture.getObjectList();
    int32_t looked = 0;
    for (int32_t i = 0; i < objects.size(); ++i) {
        const lobject* object = objects.getAt(i);
        if (object == nullptr) {
            continue;
        }
        ++looked;
        if (const auto* line = dynamic_cast<const Line*>(object); line != nullptr && object->which() == 31 &&
                                                                    line->isGableLine()) {
            lines.push_back(line);
        }
    }
    return looked;
}

void roofSurf::splitAtGableLines(std::vector<roofSurf*>& pieces, std::vector<const Line*>& gableLines, bool secondRules)
{
    const double u = gRoundUnitsPerInch;
    // How far inside the roof edge a gable line may lie.
    const double reach = secondRules ? 5.0 * gUnitsPerFoot : 9.0 * u;
    std::vector<GableSplit> splits;
    for (const Line* g : gableLines) {
        const pvector& edge = getPvector();
        const pvector& line = g->getPvector();
        const Vector2& d = edge.getVector();
        const Vector2& w = line.getVector();
        if (edge.getLength() <= 0.0 || line.getLength() <= 0.0 || std::fabs(d.dx * w.dy - d.dy * w.dx) > kParallel) {
            continue;
        }
        // The edge's start as seen from the line (positive on the right):
        // the line lies on the roof's side of the edge, more than a unit
        // and less than twice the reach in.
        const double vx = edge.getStart().x - line.getStart().x;
        const double vy = edge.getStart().y - line.getStart().y;
        const double l = vx * d.dy - vy * d.dx;
        if (std::fabs(l + reach + u) >= reach) {
            continue;
        }
        const Overlap o = gableOverlapAlong(edge, line);
        if (o.length() > 24.0 * u && o.length() > 0.95 * line.getLength()) {
            splits.push_back({g, o.from});
        }
    }
    std::stable_sort(splits.begin(), splits.end(), [](const GableSplit& a, const GableSplit& b) { return a.distance < b.distance; });

    // A stretch shorter than 6 units at either end of a gable line's
    // overlap is not left sloped: the vertical piece runs to the end.
    const double shortest = 6.0 * u;
    for (const GableSplit& split : splits) {
        const Overlap o = gableOverlapAlong(getPvector(), split.line->getPvector());
        auto cutAt = [&](double distance) {
            const pvector& edge = getPvector();
            auto* before = new roofSurf(*this);
            before->setPvector(pvector(edge.getStart(), edge.getPointAlong(distance, STARTV)));
            setPvector(pvector(edge.getPointAlong(distance, STARTV), edge.getEndPoint(ENDV)));
            pieces.push_back(before);
            return before;
        };
        if (o.from >= shortest) {
            cutAt(o.from);
        }
        // The line's overlap ends where it did, now measured from the
        // edge's new start.
        const double end = gableOverlapAlong(getPvector(), split.line->getPvector()).to;
        roofSurf* alongLine = this;
        if (getPvector().getLength() - end >= shortest) {
            alongLine = cutAt(end);
        }
        alongLine->mSurfFlags |= kVertical | kCornerBreaks | kGableLinePiece;
        alongLine->mPitchAngle = 90.0;
        alongLine->mEdgeOffset = 0.0;
        gableLines.erase(std::remove(gableLines.begin(), gableLines.end(), split.line), gableLines.end());
    }
    pieces.push_back(this);
}
