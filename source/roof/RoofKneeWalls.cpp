// Roofs joined across knee walls: a low section that stands against a
// taller one, the wall between them marked as a knee wall, carries its roof
// on past the wall line until it reaches the taller section's eave height.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "cad/Line.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "rooms/RoomCeilings.h"

namespace {

constexpr int32_t kKneeNoPartner = 272009041;
constexpr int32_t kKneePartnerBearing = 272009042;
constexpr int32_t kKneeSidesDiffer = 272009043;
constexpr int32_t kKneeNoOppositeEave = 272009044;
constexpr int32_t kKneeCannotExtend = 272009045;
constexpr int32_t kKneeTooLowAboveCeiling = 272009046;
// How far (units) the lower roof must stand above the ceiling beside the
// wall: the framing and the roof build-up.
constexpr double kKneeCeilingClearance = 13.0;
constexpr double kKneeSameWay = 0.0001;
constexpr double kKneeOnLine = 0.01;
// Ends of the two edges this close (units) line up.
constexpr double kKneeEndReach = 10.0;
// Marks that keep a lower section's gable from being joined: bearing and
// excluded from gable handling.
constexpr uint32_t kKneeBarred = roofSurf::kCornerBreaks | roofSurf::kMergeVertical;
constexpr double kKneeUpperPitchRun = 3072.0;
// Edges this close (units) to one line after a join are merged.
constexpr double kKneeMergeDistance = 0.0015;

bool kneeSameWay(const Vector2& a, const Vector2& b)
{
    return std::fabs(a.dx - b.dx) < kKneeSameWay && std::fabs(a.dy - b.dy) < kKneeSameWay;
}

bool kneeParallel(const Vector2& a, const Vector2& b)
{
    return std::fabs(a.dx * b.dy - a.dy * b.dx) < kKneeSameWay;
}

double kneeRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

void kneeReport(bool report, int32_t code, const roofSurf& edge)
{
    if (report) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, code, &edge.getPvector());
    }
}

// The height of the roof rising from the eave at the run in from its line,
// the upper pitch taking over above the pitch-change height.
double kneeRoofHeightAt(const roofSurf& eave, double run)
{
    const double t = std::tan(kneeRadians(eave.getPitchAngle()));
    const double base = eave.getBaseHeight();
    double height = base + t * run;
    if (eave.getStopHeightFine() >= 0 && t > 0.0) {
        const double change = eave.getStopHeightFine() * gFineIncrement;
        if (height > change && change >= base) {
            const double upper = gUseMetric != 0 ? eave.getUpperPitch() / 60.0
                                                 : std::atan(eave.getUpperPitch() / kKneeUpperPitchRun) * 180.0 /
                                                       std::numbers::pi;
            height = change + std::tan(kneeRadians(upper)) * (run - (change - base) / t);
        }
    }
    return height;
}

} // namespace

void roofSurf::joinKneeWall(bool lastTry, bool report, int32_t& state, Document* document)
{
    const double u = gRoundUnitsPerInch;
    state = kKneeNothingDone;
    auto* own = dynamic_cast<roofSec*>(getOwnerPolyLine());
    roofSec* head = sectionFirstLoop();
    roofMaster* master = head != nullptr ? head->getOwnerMaster() : nullptr;
    if (own == nullptr || master == nullptr) {
        return;
    }
    // The partner: on this edge's line in a section higher (for a gable)
    // or lower (for an eave), running against it, of the other kind, its
    // ends lined up with this edge's.
    const pvector& line = getPvector();
    roofSurf* partner = nullptr;
    for (roofSec* section : master->presentSections()) {
        if (section == head) {
            continue;
        }
        const bool higher = section->getHeight() > getBaseHeight();
        if (higher != isVertical()) {
            continue;
        }
        for (polyLineS* loop = section; loop != nullptr && partner == nullptr; loop = loop->getNextLoop()) {
            auto* piece = dynamic_cast<roofSec*>(loop);
            for (int32_t i = 0; piece != nullptr && i < piece->numEdges() && partner == nullptr; ++i) {
                roofSurf* f = piece->surfaceOrNull(i);
                if (f == nullptr || f->isVertical() == isVertical()) {
                    continue;
                }
                const pvector& fl = f->getPvector();
                const Vector2& df = fl.getVector();
                const Vector2& de = line.getVector();
                if (!kneeSameWay(de, Vector2(-df.dx, -df.dy, 1.0)) ||
                    std::fabs(roofSec::rightOfLine(line, fl.getStart())) > kKneeOnLine * u ||
                    std::fabs(roofSec::rightOfLine(line, fl.getEndPoint(ENDV))) > kKneeOnLine * u) {
                    continue;
                }
                const double a = line.distanceAlong(STARTV, fl.getEndPoint(ENDV));
                const double b = line.distanceAlong(ENDV, fl.getStart());
                const double reach = std::min(kKneeEndReach * u, std::max(line.getLength(), fl.getLength()) / 3.0);
                const double step = isVertical() ? -u : u;
                if ((std::fabs(a) < reach && std::fabs(b) < reach) ||
                    (std::fabs(a - step) < kKneeOnLine * u && std::fabs(b - step) < kKneeOnLine * u)) {
                    partner = f;
                }
            }
        }
    }
    if (partner == nullptr) {
        kneeReport(report, kKneeNoPartner, *this);
        return;
    }
    roofSurf* v = isVertical() ? this : partner;
    roofSurf* s = isVertical() ? partner : this;
    auto* lower = dynamic_cast<roofSec*>(v->getOwnerPolyLine());
    auto* higher = dynamic_cast<roofSec*>(s->getOwnerPolyLine());
    if ((v->getSurfFlags() & kKneeBarred) != 0) {
        kneeReport(report, kKneePartnerBearing, *this);
        return;
    }
    if (lower == nullptr || higher == nullptr) {
        return;
    }
    // The lower section's neighbours of its gable are gables themselves,
    // running as the higher section's do.
    for (const int32_t side : {0, 1}) {
        const roofSurf* sn = s->adjacentSurface(side);
        const roofSurf* vn = v->adjacentSurface(1 - side);
        if (sn == nullptr || vn == nullptr || !kneeParallel(sn->getPvector().getVector(), vn->getPvector().getVector()) ||
            !vn->isVertical()) {
            kneeReport(report, kKneeSidesDiffer, *this);
            return;
        }
    }
    // The lower roof's eave across from the wall: nearest to it, running as
    // the higher eave does and within its extent.
    const pvector& sl = s->getPvector();
    roofSurf* eave = nullptr;
    double run = 0.0;
    for (polyLineS* loop = lower->firstLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        auto* piece = dynamic_cast<roofSec*>(loop);
        for (int32_t i = 0; piece != nullptr && i < piece->numEdges(); ++i) {
            roofSurf* n = piece->surfaceOrNull(i);
            if (n == nullptr || n->isVertical() || !kneeSameWay(n->getPvector().getVector(), sl.getVector())) {
                continue;
            }
            const double from = sl.distanceAlong(STARTV, n->getPvector().getStart());
            const double to = sl.distanceAlong(STARTV, n->getPvector().getEndPoint(ENDV));
            const double tolerance = kKneeOnLine * u;
            if (std::min(from, to) < -tolerance || std::max(from, to) > sl.getLength() + tolerance) {
                continue;
            }
            const double g = std::fabs(roofSec::rightOfLine(v->getPvector(), n->getPvector().getStart()));
            if (eave == nullptr || g < run) {
                eave = n;
                run = g;
            }
        }
        if (eave != nullptr) {
            break;
        }
    }
    if (eave == nullptr) {
        kneeReport(report, kKneeNoOppositeEave, *this);
        return;
    }
    // How much farther the lower roof runs to reach the higher eave.
    const double t = std::tan(kneeRadians(eave->getPitchAngle()));
    const double reached = kneeRoofHeightAt(*eave, run);
    // The lower roof must clear the ceiling of the room beside the wall.
    if (plan* floor = document != nullptr ? document->getFloorPlan(higher->getFloor()) : nullptr) {
        const Vector2& d = sl.getVector();
        const Location2 mid = sl.getMidPoint();
        const Location2 beside(mid.x - d.dy * gUnitsPerFoot, mid.y + d.dx * gUnitsPerFoot);
        if (floor->findRoomAt(beside) >= 0 &&
            reached < getCeilingSurfaceHeightAt(beside, floor, nullptr) + kKneeCeilingClearance * u) {
            kneeReport(report, kKneeTooLowAboveCeiling, *this);
            return;
        }
    }
    const double further = t > 0.0 ? (s->getBaseHeight() - reached) / t : 0.0;
    if (further <= 0.0) {
        return;
    }
    // Edges beyond s's neighbours that go on along its line after the move.
    std::vector<roofSurf*> continuing;
    for (const int32_t side : {0, 1}) {
        const roofSurf* n = s->adjacentSurface(side);
        if (n == nullptr) {
            return;
        }
        const Location2 far = side == 0 ? n->getPvector().getStart() : n->getPvector().getEndPoint(ENDV);
        const double d = roofSec::rightOfLine(sl, far);
        roofSurf* beyond = n->adjacentSurface(side);
        const bool alongS = beyond != nullptr && kneeSameWay(beyond->getPvector().getVector(), sl.getVector()) &&
                            beyond->getSurfFlags() == s->getSurfFlags() && std::fabs(d - further) < 2.0 * u;
        if (!(d <= 0.0 || d >= further + u || alongS)) {
            if (lastTry) {
                kneeReport(report, kKneeCannotExtend, *v);
            }
            state = kKneeNotYet;
            return;
        }
        if (alongS && d > 0.0 && d < further + u) {
            continuing.push_back(beyond);
        }
    }
    if (eave->getPitchAngle() != s->getPitchAngle() &&
        sl.signedOverlapLength(eave->getPvector()) > 0.5 * sl.getLength()) {
        s->setPitchAngle(eave->getPitchAngle());
        for (roofSurf* c : continuing) {
            c->setPitchAngle(eave->getPitchAngle());
        }
    }
    higher->offsetEdge(s->edgeIndexInSection(), further);
    lower->offsetEdge(v->edgeIndexInSection(), -further);
    // The lower roof stops at the higher eave.
    lower->setSecFlags(int16_t(lower->getSecFlags() | roofSec::kLimitSet));
    lower->setLimitHeight(s->getBaseHeight() - 0.01);
    state = kKneeJoined;
    // A neighbour that the move left without length goes, and edges the
    // move brought into one line become one (s or v may go with them).
    higher->mergeCollinearEdges(kKneeMergeDistance * u, kKneeSameWay);
    lower->mergeCollinearEdges(kKneeMergeDistance * u, kKneeSameWay);
}

void roofSec::mergeCollinearEdges(double distance, double direction)
{
    for (bool changed = true; changed && numEdges() > 3;) {
        changed = false;
        for (int32_t i = 0; i < numEdges() && numEdges() > 3 && !changed; ++i) {
            roofSurf* a = surfaceOrNull(i);
            roofSurf* b = surfaceOrNull(nextIndex(i));
            if (a == nullptr || b == nullptr || a == b) {
                continue;
            }
            const pvector al = a->getPvector();
            const pvector bl = b->getPvector();
            // A neighbour without length goes (connectors and edges that
            // carry the slope on down keep their place): the edges on
            // either side of it meet where it was.
            if (bl.getLength() < distance && (b->getSurfFlags() & (roofSurf::kBreakSurface | roofSurf::kExtendSlopeDown)) == 0) {
                roofSurf* c = surfaceOrNull(nextIndex(nextIndex(i)));
                if (c == nullptr || c == a) {
                    continue;
                }
                c->setPvector(pvector(al.getEndPoint(ENDV), c->getPvector().getEndPoint(ENDV)));
                deleteEdge(b);
                changed = true;
                continue;
            }
            const Vector2& da = al.getVector();
            const Vector2& db = bl.getVector();
            if (std::fabs(da.dx * db.dy - da.dy * db.dx) >= direction || da.dx * db.dx + da.dy * db.dy <= 0.0 ||
                std::fabs(rightOfLine(al, bl.getEndPoint(ENDV))) >= distance) {
                continue;
            }
            // Only edges that build the same roof become one.
            if (a->getSurfFlags() != b->getSurfFlags() || a->getPitchAngle() != b->getPitchAngle() ||
                a->getBaseHeight() != b->getBaseHeight() || a->getRunFine() != b->getRunFine() ||
                a->getStopHeightFine() != b->getStopHeightFine() || a->getUpperPitch() != b->getUpperPitch()) {
                continue;
            }
            a->setPvector(pvector(al.getStart(), bl.getEndPoint(ENDV)));
            deleteEdge(b);
            changed = true;
        }
    }
    clearCache();
    recalculate();
}

void roofSec::joinKneeWalls(bool report, Document* document)
{
    std::vector<roofSurf*> knees;
    for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        auto* piece = dynamic_cast<roofSec*>(loop);
        for (int32_t i = 0; piece != nullptr && i < piece->numEdges(); ++i) {
            roofSurf* e = piece->surfaceOrNull(i);
            if (e != nullptr && (e->getSurfFlags() & roofSurf::kKneeWall) != 0) {
                knees.push_back(e);
            }
        }
    }
    // A join may merge away edges of this section: only those still in it
    // are joined.
    const auto stillHere = [this](const roofSurf* e) {
        for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
            auto* piece = dynamic_cast<roofSec*>(loop);
            for (int32_t i = 0; piece != nullptr && i < piece->numEdges(); ++i) {
                if (piece->surfaceOrNull(i) == e) {
                    return true;
                }
            }
        }
        return false;
    };
    std::vector<roofSurf*> later;
    for (roofSurf* e : knees) {
        if (!stillHere(e)) {
            continue;
        }
        int32_t state = roofSurf::kKneeNothingDone;
        e->joinKneeWall(false, report, state, document);
        if (state == roofSurf::kKneeNotYet) {
            later.push_back(e);
        }
    }
    for (roofSurf* e : later) {
        if (!stillHere(e)) {
            continue;
        }
        int32_t state = roofSurf::kKneeNothingDone;
        e->joinKneeWall(true, report, state, document);
    }
}
