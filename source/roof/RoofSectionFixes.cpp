// Clean-ups of a section's outline once the sections are made and matched:
// the pieces that gable lines cut out reach the eaves they stop short of,
// and edges pitched at another edge's upper pitch line up with its upper
// roof part.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "cad/Line.h"
#include "foundation/Units.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

constexpr double kFixSameWay = 0.0001;
// A gable-line piece reaches an edge at most this far (units) beyond its end.
constexpr double kFixPieceReach = 6.0;
// Edges closer than this (units) to lining up are moved onto one line.
constexpr double kFixAlignReach = 3.0;
// Pitches within this (degrees) of an upper pitch count as it.
constexpr double kFixUpperPitchMatch = 1.0;
// The run of an imperial upper pitch value.
constexpr double kFixUpperPitchRun = 3072.0;

bool fixSameWay(const Vector2& a, const Vector2& b)
{
    return std::fabs(a.dx - b.dx) < kFixSameWay && std::fabs(a.dy - b.dy) < kFixSameWay;
}

double fixDegrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double fixRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

void roofSec::extendGableLinePieces()
{
    const double u = gRoundUnitsPerInch;
    for (int32_t i = 0; i < numEdges(); ++i) {
        roofSurf* p = surfaceOrNull(i);
        if (p == nullptr || (p->getSurfFlags() & roofSurf::kGableLinePiece) == 0) {
            continue;
        }
        p->setSurfFlags(p->getSurfFlags() | 0x4);
        for (const int16_t end : {STARTV, ENDV}) {
            const int32_t ni = end == ENDV ? nextIndex(i) : prevIndex(i);
            roofSurf* n = surfaceOrNull(ni);
            if (n == nullptr || n == p || (n->getSurfFlags() & roofSurf::kBreakSurface) == 0) {
                continue;
            }
            const pvector line = p->getPvector();
            const Location2 tip = line.getEndPoint(end);
            const double length = line.getLength();
            roofSurf* bestAny = nullptr;
            roofSurf* bestPlain = nullptr;
            double anyDistance = std::numeric_limits<double>::max();
            double plainDistance = std::numeric_limits<double>::max();
            for (int32_t j = 0; j < numEdges(); ++j) {
                roofSurf* c = surfaceOrNull(j);
                if (c == nullptr || c == p || j == prevIndex(i) || j == nextIndex(i) || c->isVertical() ||
                    c->getPvector().getLength() <= 0.0) {
                    continue;
                }
                const pvector& cl = c->getPvector();
                const Vector2& dc = cl.getVector();
                const Vector2& dp = line.getVector();
                if (std::fabs(dc.dx * dp.dy - dc.dy * dp.dx) < kFixSameWay) {
                    continue;
                }
                // The nearest point of c to the piece's end must lie beyond
                // that end, within one and a half times the piece's length.
                const double t = std::clamp(cl.distanceAlong(STARTV, tip), 0.0, cl.getLength());
                const Location2 nearest = cl.getPointAlong(t, STARTV);
                const double along = line.distanceAlong(STARTV, nearest);
                const bool beyond = end == ENDV ? along > length : along < 0.0;
                if (!beyond || nearest.distanceTo(tip) >= 1.5 * length) {
                    continue;
                }
                const double distance = std::fabs(rightOfLine(cl, tip));
                if (distance < anyDistance) {
                    anyDistance = distance;
                    bestAny = c;
                }
                if ((c->getSurfFlags() & roofSurf::kBreakSurface) == 0 && distance < plainDistance) {
                    plainDistance = distance;
                    bestPlain = c;
                }
            }
            roofSurf* chosen = bestPlain;
            double distance = plainDistance;
            if (chosen == nullptr || (plainDistance > kFixPieceReach * u && anyDistance < kFixPieceReach * u)) {
                chosen = bestAny;
                distance = anyDistance;
            }
            if (chosen == nullptr || distance >= kFixPieceReach * u) {
                continue;
            }
            bool parallel = false;
            const Location2 meet = line.intersect(chosen->getPvector(), parallel, 1e-9);
            if (parallel) {
                continue;
            }
            // The piece, its connector and the edge beyond the connector all
            // meet at the crossing.
            pvector moved = line;
            moved.setEndPoint(end, meet);
            p->setPvector(moved);
            const int32_t beyondIndex = end == ENDV ? nextIndex(ni) : prevIndex(ni);
            const Vector2 keep = n->getPvector().getDirection(STARTV);
            n->setPvector(pvector(meet, Vector2(keep.dx, keep.dy, 0.0)));
            if (roofSurf* further = surfaceOrNull(beyondIndex); further != nullptr && further != p) {
                pvector f = further->getPvector();
                f.setEndPoint(end == ENDV ? STARTV : ENDV, meet);
                further->setPvector(f);
            }
            n->setBaseHeight(chosen->getBaseHeight());
            n->setSurfFlags(chosen->getSurfFlags() | roofSurf::kBreakSurface);
            n->setPitchAngle(chosen->getPitchAngle());
            n->setStopHeightFine(chosen->getStopHeightFine());
            n->setUpperPitch(chosen->getUpperPitch());
            n->setRunFine(chosen->getRunFine());
            clearCache();
        }
    }
}

void roofSec::alignPitchChangeEdges()
{
    const double u = gRoundUnitsPerInch;
    const bool metric = gUseMetric != 0;
    for (int32_t ci = 0; ci < numEdges(); ++ci) {
        roofSurf* c = surfaceOrNull(ci);
        if (c == nullptr || c->getStopHeightFine() < 0 || c->isVertical()) {
            continue;
        }
        // The rise from the eave to where the pitch changes.
        const double k = c->getStopHeightFine() * gFineIncrement - c->getBaseHeight();
        const double t = std::tan(fixRadians(c->getPitchAngle()));
        if (t <= 0.0) {
            continue;
        }
        const double upper =
            metric ? c->getUpperPitch() / 60.0 : fixDegrees(std::atan(c->getUpperPitch() / kFixUpperPitchRun));
        for (int32_t pi = 0; pi < numEdges(); ++pi) {
            roofSurf* p = pi == ci ? nullptr : surfaceOrNull(pi);
            if (p == nullptr || p->isVertical() || p->getStopHeightFine() >= 0 ||
                !fixSameWay(p->getPvector().getVector(), c->getPvector().getVector()) ||
                std::fabs(p->getPitchAngle() - upper) >= kFixUpperPitchMatch) {
                continue;
            }
            const double m = std::tan(fixRadians(p->getPitchAngle()));
            if (m <= 0.0) {
                continue;
            }
            // How far p lies inside the line on which its plane would be
            // the upper part of c's.
            const double miss = rightOfLine(c->getPvector(), p->getPvector().getStart()) + k / m - k / t;
            if (std::fabs(miss) >= kFixAlignReach * u) {
                continue;
            }
            if (miss > 0.0 && canMoveEdgeBy(pi, -miss)) {
                offsetEdge(pi, -miss);
            } else if (miss != 0.0 && canMoveEdgeBy(ci, miss)) {
                offsetEdge(ci, miss);
            }
        }
    }
}
