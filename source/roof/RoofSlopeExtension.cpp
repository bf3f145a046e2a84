// Roofs carried down over a bump of the outline: where a wall asks for its
// slope to be extended downward, the bump in front of the eave wall becomes
// a section of its own whose lowered baseline continues the main eave's
// roof plane, closed by a gable on the eave wall's line.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "roof/roofMaster.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

constexpr int32_t kSlopeEdgeIsGable = 272009050;
constexpr int32_t kSlopeBumpTooShallow = 272009051;
constexpr int32_t kSlopeSidesNotGables = 272009052;
constexpr int32_t kSlopeWallsNotInLine = 272009053;
constexpr int32_t kSlopeNoWallInLine = 272009054;
constexpr int32_t kSlopeBumpOpen = 272009055;
constexpr double kSlopeSameWay = 0.0001;
// The least depth (units) of a bump.
constexpr double kSlopeLeastDepth = 1.0;
// How far (units) an eave beside the bump may reach over it.
constexpr double kSlopeOverlap = 0.1;
constexpr double kSlopeOnLine = 0.01;
// Vertical edges passed over beside the bump.
constexpr int32_t kSlopeSideSteps = 3;

bool slopeSameWay(const Line& a, const Line& b)
{
    const Vector2& da = a.getPvector().getVector();
    const Vector2& db = b.getPvector().getVector();
    return std::fabs(da.dx - db.dx) < kSlopeSameWay && std::fabs(da.dy - db.dy) < kSlopeSameWay;
}

bool slopeRefuse(bool report, int32_t code, const roofSurf& edge)
{
    if (report) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, code, &edge.getPvector());
    }
    return false;
}

} // namespace

bool roofSurf::extendSlopeDownward(bool apply, bool report)
{
    const double u = gRoundUnitsPerInch;
    auto* section = dynamic_cast<roofSec*>(getOwnerPolyLine());
    const int32_t at = edgeIndexInSection();
    if (section == nullptr || at < 0 || section->numEdges() < 5) {
        return false;
    }
    if (isVertical()) {
        return slopeRefuse(report, kSlopeEdgeIsGable, *this);
    }
    const int32_t n = section->numEdges();
    roofSurf* before = section->surfaceOrNull(section->prevIndex(at));
    roofSurf* after = section->surfaceOrNull(section->nextIndex(at));
    if (before == nullptr || after == nullptr) {
        return false;
    }
    // The bump stands out from the section: both sides come from at least
    // a unit inside this edge.
    const pvector& line = getPvector();
    if (roofSec::rightOfLine(line, before->getPvector().getStart()) < kSlopeLeastDepth * u ||
        roofSec::rightOfLine(line, after->getPvector().getEndPoint(ENDV)) < kSlopeLeastDepth * u) {
        return slopeRefuse(report, kSlopeBumpTooShallow, *this);
    }
    const auto isBearingGable = [](const roofSurf& s) {
        return s.isVertical() && (s.getSurfFlags() & kCornerBreaks) != 0;
    };
    if (!isBearingGable(*before) || !isBearingGable(*after)) {
        return slopeRefuse(report, kSlopeSidesNotGables, *this);
    }
    // On each side, past the bump's side and up to three more gables, the
    // eave that runs this edge's way and does not reach over it.
    int32_t found[2] = {-1, -1};
    int32_t remembered = -1;
    for (const int32_t side : {0, 1}) {
        int32_t k = side == 0 ? section->prevIndex(at) : section->nextIndex(at);
        for (int32_t step = 0; step <= kSlopeSideSteps; ++step) {
            k = side == 0 ? section->prevIndex(k) : section->nextIndex(k);
            roofSurf* e = section->surfaceOrNull(k);
            if (e == nullptr || k == at) {
                break;
            }
            if (slopeSameWay(*e, *this)) {
                const double inside = side == 0 ? line.distanceAlong(STARTV, e->getPvector().getEndPoint(ENDV))
                                                : line.distanceAlong(ENDV, e->getPvector().getStart());
                if (inside < kSlopeOverlap * u) {
                    found[side] = k;
                    remembered = side;
                }
                break;
            }
            if (!e->isVertical()) {
                break;
            }
        }
    }
    if (found[0] >= 0 && found[1] >= 0) {
        const pvector& a = section->getLine(found[0]).getPvector();
        const pvector& b = section->getLine(found[1]).getPvector();
        if (std::fabs(roofSec::rightOfLine(a, b.getStart())) > kSlopeOnLine * u ||
            std::fabs(roofSec::rightOfLine(a, b.getEndPoint(ENDV))) > kSlopeOnLine * u) {
            return slopeRefuse(report, kSlopeWallsNotInLine, *this);
        }
    }
    if (remembered < 0) {
        return slopeRefuse(report, kSlopeNoWallInLine, *this);
    }
    // J: the eave on the remembered side; I: from the bump's other side
    // outwards, the first edge that comes back to J's line.
    roofSurf* j = section->surfaceOrNull(found[remembered]);
    const pvector jLine = j->getPvector();
    const int32_t other = 1 - remembered;
    int32_t ii = other == 0 ? section->prevIndex(at) : section->nextIndex(at);
    roofSurf* iEdge = nullptr;
    for (int32_t step = 0; step < n - 2; ++step) {
        roofSurf* e = section->surfaceOrNull(ii);
        if (e == nullptr) {
            break;
        }
        const Location2 farEnd = other == 0 ? e->getPvector().getStart() : e->getPvector().getEndPoint(ENDV);
        if (roofSec::rightOfLine(jLine, farEnd) >= -kSlopeOnLine * u) {
            iEdge = e;
            break;
        }
        ii = other == 0 ? section->prevIndex(ii) : section->nextIndex(ii);
    }
    bool parallel = true;
    const Location2 x = iEdge != nullptr ? jLine.intersect(iEdge->getPvector(), parallel, 1e-9) : Location2();
    if (iEdge == nullptr || parallel) {
        return slopeRefuse(report, kSlopeBumpOpen, *this);
    }
    roofMaster* master = section->getOwnerMaster();
    if (!apply || master == nullptr) {
        return !apply;
    }
    // The bump's edges in outline order.
    const int32_t jIndex = found[remembered];
    std::vector<roofSurf*> bump;
    for (int32_t k = remembered == 1 ? ii : section->nextIndex(jIndex);; k = section->nextIndex(k)) {
        bump.push_back(section->surfaceOrNull(k));
        if (k == (remembered == 1 ? section->prevIndex(jIndex) : ii) || bump.size() >= size_t(n)) {
            break;
        }
    }
    const Location2 iFar = other == 0 ? iEdge->getPvector().getStart() : iEdge->getPvector().getEndPoint(ENDV);
    const bool crosses = roofSec::rightOfLine(jLine, iFar) > kSlopeOnLine * u;

    std::unique_ptr<roofSec> lowered(static_cast<roofSec*>(section->cloneEmpty()));
    // The gable that closes the bump on the eave's line.
    auto* closing = new roofSurf(*j);
    closing->setSurfFlags(closing->getSurfFlags() | kVertical);
    closing->setPitchAngle(90.0);
    closing->setPvector(remembered == 1 ? pvector(jLine.getStart(), x) : pvector(x, jLine.getEndPoint(ENDV)));
    lowered->appendEdge(closing);
    for (roofSurf* e : bump) {
        if (e == iEdge && crosses) {
            // The part of I beyond J's line goes with the bump.
            auto* part = new roofSurf(*e);
            const pvector whole = e->getPvector();
            part->setPvector(other == 0 ? pvector(x, whole.getEndPoint(ENDV)) : pvector(whole.getStart(), x));
            e->setPvector(other == 0 ? pvector(whole.getStart(), x) : pvector(x, whole.getEndPoint(ENDV)));
            lowered->appendEdge(part);
            continue;
        }
        section->removeEdge(e);
        lowered->appendEdge(e);
    }
    // J reaches across the bump's mouth.
    j->setPvector(remembered == 1 ? pvector(x, jLine.getEndPoint(ENDV)) : pvector(jLine.getStart(), x));
    if (!crosses) {
        // The eave before the bump and J now run on in one line.
        const int32_t jAt = j->edgeIndexInSection();
        Line* neighbour = remembered == 1 ? &section->getLine(section->prevIndex(jAt)) : &section->getLine(section->nextIndex(jAt));
        if (neighbour != j && slopeSameWay(*neighbour, *j) &&
            std::fabs(roofSec::rightOfLine(neighbour->getPvector(), x)) < 0.011 * u) {
            const pvector kept = neighbour->getPvector();
            neighbour->setPvector(remembered == 1 ? pvector(kept.getStart(), j->getPvector().getEndPoint(ENDV))
                                                  : pvector(j->getPvector().getStart(), kept.getEndPoint(ENDV)));
            section->deleteEdge(j);
        }
    }
    section->clearCache();
    section->recalculate();
    // The bump's roof continues the eave's plane down to this edge.
    const double depth = std::fabs(roofSec::rightOfLine(line, closing->getPvector().getStart()));
    const double height = section->getHeight() - std::tan(getPitchAngle() * std::numbers::pi / 180.0) * depth;
    for (int32_t k = 0; k < lowered->numEdges(); ++k) {
        if (roofSurf* e = lowered->surfaceOrNull(k)) {
            e->setBaseHeight(height);
        }
    }
    lowered->setClosed(true);
    lowered->setHeight(height);
    lowered->recalculate();
    master->insertSorted(lowered.release());
    return true;
}

int32_t roofSec::extendSlopesDownward(bool report)
{
    int32_t made = 0;
    std::vector<const roofSurf*> handled;
    for (bool again = true; again;) {
        again = false;
        for (int32_t i = 0; i < numEdges(); ++i) {
            roofSurf* e = surfaceOrNull(i);
            if (e == nullptr || (e->getSurfFlags() & roofSurf::kExtendSlopeDown) == 0 ||
                std::find(handled.begin(), handled.end(), e) != handled.end()) {
                continue;
            }
            // Tried once: a refused edge is reported once.
            handled.push_back(e);
            if (e->extendSlopeDownward(true, report)) {
                ++made;
                again = true;
                break;
            }
        }
    }
    return made;
}
