// Eaves that run on across a notch in the wall: the two eave pieces on
// either side of a shallow recess become one surface spanning it, so that
// one roof plane covers the recess instead of a cluster of small planes
// following its walls.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

// Edges pointing the same way within this (one less the cosine).
constexpr double kBridgeSameWay = 0.0001;
// An edge lies on another's line with both ends this close (units).
constexpr double kBridgeOnLine = 0.1;
// Pitches this close (degrees) are one.
constexpr double kBridgeSamePitch = 0.1;
// An edge starting this close to an eave's line (units) that does not
// continue it is a near miss worth telling the user of.
constexpr double kNearlyInLine = 2.1;
// Near misses farther apart than this (feet) along the wall are left,
// unless the roof between them reaches farther across.
constexpr double kNearMissGapFeet = 12.1;
// Two eaves nearly but not quite in line.
constexpr int32_t kNearlyInLineMessage = 272009060;
// The most edges of one group of eaves in line.
constexpr size_t kMostInLine = 125;
// A group of eaves in line larger than the most.
constexpr long long kTooManyInLine = 314000569;

Location2 bridgeDirection(const Line& edge)
{
    const Vector2 d = edge.getDirection(STARTV);
    return {d.dx, d.dy};
}

bool bridgeSameWay(const Line& a, const Line& b)
{
    const Location2 d = bridgeDirection(a);
    const Location2 e = bridgeDirection(b);
    return d.x * e.x + d.y * e.y > 1.0 - kBridgeSameWay;
}

// The signed distance of a point from the edge's line: positive on its left,
// the outside of a section whose outline runs clockwise.
double bridgeOffset(const Line& edge, const Location2& p)
{
    const Location2 d = bridgeDirection(edge);
    const Location2 s = edge.getStart();
    return d.x * (p.y - s.y) - d.y * (p.x - s.x);
}

// The distance of a point along the edge's line from its start.
double bridgeAlong(const Line& edge, const Location2& p)
{
    const Location2 d = bridgeDirection(edge);
    const Location2 s = edge.getStart();
    return d.x * (p.x - s.x) + d.y * (p.y - s.y);
}

constexpr uint32_t kBearing = roofSurf::kCornerBreaks;

// Surfaces that gable lines made, break surfaces and surfaces too short to
// have a direction keep their places.
bool bridgeTakesPart(const roofSurf& s)
{
    return (s.getSurfFlags() & (roofSurf::kGableLinePiece | roofSurf::kBreakSurface)) == 0 &&
           s.getLength() > kBridgeOnLine * gRoundUnitsPerInch;
}

// Two eaves that can be one surface: the same settings of their walls.
bool bridgeSameSettings(const roofSurf& a, const roofSurf& b)
{
    return a.getRunFine() == b.getRunFine() && a.getUpperPitch() == b.getUpperPitch() &&
           a.getStopHeightFine() == b.getStopHeightFine() && a.getSurfFlags() == b.getSurfFlags();
}

bool bridgeSameKind(const roofSurf& a, const roofSurf& b)
{
    const uint32_t kinds = roofSurf::kVertical | kBearing;
    if ((a.getSurfFlags() & kinds) != (b.getSurfFlags() & kinds)) {
        return false;
    }
    return (a.getSurfFlags() & kinds) != 0 || std::fabs(a.getPitchAngle() - b.getPitchAngle()) <= kBridgeSamePitch;
}

} // namespace

double roofSurf::distanceToFacingEdge() const
{
    const roofSec* section = dynamic_cast<const roofSec*>(getOwnerPolyLine());
    const int32_t own = edgeIndexInSection();
    if (section == nullptr || own < 0) {
        return std::numeric_limits<double>::max();
    }
    const Location2 d = bridgeDirection(*this);
    const Location2 at = getPvector().getMidPoint();
    const int32_t n = section->numEdges();
    for (int32_t k = 1; k < n; ++k) {
        const int32_t i = (own + k) % n;
        if (section->isEdgeSlotEmpty(i)) {
            continue;
        }
        const Line& q = section->getLine(i);
        const Location2 e = bridgeDirection(q);
        if (d.x * e.x + d.y * e.y > -1.0 + kBridgeSameWay) {
            continue;
        }
        // The point lies on the inner (right) side of the facing edge.
        const double inside = -bridgeOffset(q, at);
        if (inside > 0.0) {
            return inside;
        }
    }
    return std::numeric_limits<double>::max();
}

int32_t roofSec::bridgeNotches(double cut, bool& warned)
{
    const double u = gRoundUnitsPerInch;
    int32_t bridged = 0;
    std::vector<roofSurf*> marked;
    for (int32_t i = 0; i < numEdges(); ++i) {
        if (!isEdgeSlotEmpty(i)) {
            if (auto* s = dynamic_cast<roofSurf*>(&getLine(i)); s != nullptr && bridgeTakesPart(*s)) {
                marked.push_back(s);
            }
        }
    }
    while (!marked.empty()) {
        roofSurf* p = marked.front();
        marked.erase(marked.begin());
        const bool plainEave = !p->isVertical() && (p->getSurfFlags() & kBearing) == 0;
        std::vector<roofSurf*> group{p};
        for (auto it = marked.begin(); it != marked.end();) {
            roofSurf* o = *it;
            const bool sameWay = bridgeSameWay(*p, *o);
            const bool onLine = std::fabs(bridgeOffset(*p, o->getStart())) <= kBridgeOnLine * u &&
                                std::fabs(bridgeOffset(*p, o->getEndPoint(ENDV))) <= kBridgeOnLine * u;
            if (sameWay && onLine && bridgeSameKind(*p, *o) && group.size() <= kMostInLine) {
                group.push_back(o);
                it = marked.erase(it);
                continue;
            }
            if (sameWay && onLine && group.size() > kMostInLine) {
                reportInternalErrorCode(__FILE_NAME__, __LINE__, kTooManyInLine);
            }
            // Nearly in line: the roof cannot run on from one to the other.
            if (sameWay && plainEave && !warned && std::fabs(bridgeOffset(*p, o->getStart())) < kNearlyInLine * u) {
                const bool pFirst = bridgeAlong(*p, o->getStart()) >= 0.0;
                const Line& first = pFirst ? static_cast<const Line&>(*p) : *o;
                const Line& second = pFirst ? static_cast<const Line&>(*o) : *p;
                const double gap = bridgeAlong(*p, second.getStart()) - bridgeAlong(*p, first.getEndPoint(ENDV));
                if (gap < kNearMissGapFeet * gUnitsPerFoot || p->distanceToFacingEdge() > gap ||
                    o->distanceToFacingEdge() > gap) {
                    const pvector marks[] = {p->getPvector(), o->getPvector()};
                    getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kNearlyInLineMessage, &marks[0]);
                    warned = true;
                }
            }
            ++it;
        }
        if (group.size() < 2 || !plainEave) {
            continue;
        }
        std::sort(group.begin(), group.end(), [p](const roofSurf* a, const roofSurf* b) {
            return bridgeAlong(*p, a->getStart()) < bridgeAlong(*p, b->getStart());
        });
        for (size_t k = 0; k + 1 < group.size(); ++k) {
            roofSurf* a = group[k];
            roofSurf* b = group[k + 1];
            const int32_t ai = a->edgeIndexInSection();
            const int32_t bi = b->edgeIndexInSection();
            if (ai < 0 || bi < 0 || !bridgeSameSettings(*a, *b)) {
                continue;
            }
            // The edges of the notch, walking from a to b.
            std::vector<Line*> between;
            for (int32_t j = nextIndex(ai); j != bi && j != ai; j = nextIndex(j)) {
                if (!isEdgeSlotEmpty(j)) {
                    between.push_back(&getLine(j));
                }
            }
            // Another eave of the line on the way: the walk went round the
            // section, not into a notch.
            if (std::any_of(between.begin(), between.end(), [&group](const Line* edge) {
                    return std::find(group.begin(), group.end(), edge) != group.end();
                })) {
                continue;
            }
            // A notch reaches in only: an edge ending outside a's line
            // leaves the eaves apart.
            double depth = 0.0;
            bool outward = false;
            bool bearing = false;
            for (Line* edge : between) {
                const double off = bridgeOffset(*a, edge->getEndPoint(ENDV));
                outward = outward || off > kBridgeOnLine * u;
                depth = std::max(depth, -off);
                if (const auto* s = dynamic_cast<const roofSurf*>(edge)) {
                    bearing = bearing || (s->getSurfFlags() & kBearing) != 0;
                }
            }
            const double gap = bridgeAlong(*a, b->getStart()) - bridgeAlong(*a, a->getEndPoint(ENDV));
            if (outward || gap <= 0.0) {
                continue;
            }
            // The roof across the gap rises to half the gap up the slope: a
            // recess deeper than that is a courtyard the roof follows round,
            // and a higher section starting below that ridge cuts the roof
            // there.
            const auto* after = between.empty() ? nullptr : dynamic_cast<const roofSurf*>(between.front());
            const double slope =
                after != nullptr && !after->isVertical() ? std::tan(after->getPitchAngle() * std::numbers::pi / 180.0) : 0.0;
            const double ridge = after != nullptr && after->isVertical() ? 10.0 : 0.5 * gap * slope;
            if (!between.empty() && (depth > 0.5 * gap || bearing)) {
                continue;
            }
            if (cut > 0.0 && a->getBaseHeight() + ridge >= cut - kBridgeOnLine * u) {
                continue;
            }
            // One surface from a's start to b's end; the notch's edges and b
            // go.
            a->setPvector(pvector(a->getStart(), b->getEndPoint(ENDV)));
            for (Line* edge : between) {
                marked.erase(std::remove(marked.begin(), marked.end(), edge), marked.end());
                deleteEdge(edge);
            }
            marked.erase(std::remove(marked.begin(), marked.end(), b), marked.end());
            deleteEdge(b);
            group[k + 1] = a;
            clearCache();
            ++bridged;
        }
    }
    return bridged;
}
