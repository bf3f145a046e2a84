// Eaves of one section brought to one fascia height: an edge pitched
// otherwise than the default, or with an overhang of its own, would end its
// overhang higher or lower than the rest, and the fascia would step.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "foundation/Units.h"
#include "roof/roofParms.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

// Roof defaults' flag bits: equal heel heights, and no uniform runs.
constexpr uint32_t kEaveEqualHeels = 0x2000000;
// Marks of edges that keep their place: knee walls and gables by run.
constexpr uint32_t kEaveKeepsPlace = 0x200 | roofSurf::kUpperPitchVertical;
// Pitches closer than this (degrees) are the default.
constexpr double kEaveSamePitch = 0.5;
// The lowest raise (units) a section takes.
constexpr double kEaveLowestRaise = -24.0;
// Raises smaller than this (units) move no uniform run.
constexpr double kEaveSmallRaise = 0.1;
constexpr double kEaveOnLine = 1e-8;
constexpr double kEaveTurnsAway = 0.7;

double eaveRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

bool roofSurf::wouldCollapseNeighbour(double x) const
{
    const auto* owner = dynamic_cast<const roofSec*>(getOwnerPolyLine());
    const int32_t at = edgeIndexInSection();
    if (owner == nullptr || at < 0) {
        return false;
    }
    const roofSurf* p = owner->surfaceOrNull(owner->prevIndex(at));
    const roofSurf* q = owner->surfaceOrNull(owner->nextIndex(at));
    if (p == nullptr || q == nullptr) {
        return false;
    }
    const pvector& line = getPvector();
    const Vector2& d = line.getVector();
    // Distances square to the edge, positive on its right (the way a
    // positive move goes).
    const auto rightOf = [&line](const Location2& point) { return roofSec::rightOfLine(line, point); };
    const double nx = d.dy * x;
    const double ny = -d.dx * x;
    const double a = rightOf(p->getPvector().getStart());
    if (std::fabs(a) < kEaveOnLine) {
        // The previous edge runs along the line: the move must leave it
        // behind, turning away from it.
        const Vector2& dp = p->getPvector().getVector();
        if (nx * dp.dx + ny * dp.dy < kEaveTurnsAway * std::fabs(x)) {
            return true;
        }
    } else if ((x > 0.0) == (a > 0.0) && std::fabs(x) > std::fabs(a)) {
        return true;
    }
    const double e = rightOf(q->getPvector().getEndPoint(ENDV));
    if (std::fabs(e) < kEaveOnLine) {
        const Vector2& dq = q->getPvector().getVector();
        return nx * dq.dx + ny * dq.dy > -kEaveTurnsAway * std::fabs(x);
    }
    return (x > 0.0) == (e > 0.0) && std::fabs(x) > std::fabs(e);
}

void roofSec::levelEaveHeights(const roofParms& parms, const std::vector<roofSec*>& sections)
{
    const double u = gRoundUnitsPerInch;
    const int32_t n = numEdges();
    std::vector<bool> uniform(size_t(n), false);
    for (int32_t i = 0; i < n; ++i) {
        if (roofSurf* e = surfaceOrNull(i)) {
            uniform[size_t(i)] = e->sharesPitchAroundLoop(parms);
            e->lowerGableWallEave(parms, false, sections);
        }
    }
    // Without a raise of its own in the defaults, equal heel heights leave
    // the eaves where they are.
    if ((parms.getFlagWord() & kEaveEqualHeels) != 0) {
        return;
    }
    const double s = parms.getPitch();
    const double defaultPitch = std::atan(s) * 180.0 / std::numbers::pi;
    const double o = parms.getLength(1) * gFineIncrement;
    // The drop of the default eave over the default overhang.
    const double drop = o * s;
    std::vector<double> offsets(size_t(n), 0.0);
    std::vector<int32_t> uniformEdges;
    int32_t counted = 0;
    int32_t vertical = 0;
    double raise = kEaveLowestRaise * u;
    for (int32_t i = 0; i < n; ++i) {
        roofSurf* e = surfaceOrNull(i);
        if (e == nullptr) {
            continue;
        }
        if (e->isVertical()) {
            ++vertical;
            continue;
        }
        if ((e->getSurfFlags() & kEaveKeepsPlace) != 0) {
            continue;
        }
        const double own = e->getRunFine() > 0 ? e->getRunFine() * gFineIncrement : 0.0;
        const double t = std::tan(eaveRadians(e->getPitchAngle()));
        const bool differs = std::fabs(e->getPitchAngle() - defaultPitch) >= kEaveSamePitch || own > 0.0;
        if (t <= 0.0) {
            continue;
        }
        if (differs) {
            const double m = drop / t - (own > 0.0 ? own : o);
            if (e->wouldCollapseNeighbour(m)) {
                continue;
            }
            if (!uniform[size_t(i)]) {
                offsets[size_t(i)] = m;
                ++counted;
                raise = std::max(raise, t * m);
            }
        }
        if (uniform[size_t(i)]) {
            uniformEdges.push_back(i);
        }
    }
    if (counted > 0) {
        applyEaveOffsets(offsets, counted, raise, uniformEdges, vertical);
    }
}

void roofSec::applyEaveOffsets(std::vector<double>& offsets, int32_t counted, double raise,
                               const std::vector<int32_t>& uniformEdges, int32_t verticalCount)
{
    const double u = gRoundUnitsPerInch;
    const int32_t n = numEdges();
    if (n - verticalCount > counted + int32_t(uniformEdges.size())) {
        raise = std::max(raise, 0.0);
    }
    int32_t adjusted = 0;
    for (const int32_t i : uniformEdges) {
        roofSurf* e = surfaceOrNull(i);
        const double t = e != nullptr ? std::tan(eaveRadians(e->getPitchAngle())) : 0.0;
        if (std::fabs(raise) > kEaveSmallRaise * u && t > 0.0 && !e->wouldCollapseNeighbour(raise / t)) {
            offsets[size_t(i)] = raise / t;
            e->setEdgeOffset(raise / t);
            ++adjusted;
        }
    }
    if (n - verticalCount > adjusted && raise < 0.0) {
        raise = 0.0;
        for (const int32_t i : uniformEdges) {
            offsets[size_t(i)] = 0.0;
            if (roofSurf* e = surfaceOrNull(i)) {
                e->setEdgeOffset(0.0);
            }
        }
    }
    const std::vector<int32_t> uniformList(uniformEdges);
    for (int32_t i = 0; i < n && i < int32_t(offsets.size()); ++i) {
        roofSurf* e = surfaceOrNull(i);
        const double m = offsets[size_t(i)];
        if (e == nullptr || m == 0.0) {
            continue;
        }
        offsetEdge(i, m);
        e->setEdgeOffset(m);
        // An edge moved to meet the default fascia keeps the fascia line:
        // its overhang runs from its old line, the move included.
        if (std::find(uniformList.begin(), uniformList.end(), i) == uniformList.end()) {
            e->setBaselineShift(m);
            e->setSurfFlags(e->getSurfFlags() | roofSurf::kSharedPitchRun);
        }
    }
    if (raise != 0.0) {
        for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
            auto* section = dynamic_cast<roofSec*>(loop);
            if (section == nullptr) {
                continue;
            }
            section->setHeight(section->getHeight() + raise);
            for (int32_t i = 0; i < section->numEdges(); ++i) {
                if (roofSurf* e = section->surfaceOrNull(i)) {
                    e->setBaseHeight(e->getBaseHeight() + raise);
                }
            }
        }
    }
}
