// Gables over doors and windows, made while a section's edges are laid.
#include "roof/RoofOpeningGables.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"
#include "wall/Wall.h"

namespace {

// The roof group of a gable over an opening in a "Full Gable Wall": it
// never joins the roof of the wall's own section.
constexpr int16_t kOpeningGableGroup = 101;
constexpr uint32_t kOpeningWallFullGable = 0x2;
constexpr uint32_t kOpeningRises = roofSurf::kVertical | roofSurf::kCornerBreaks | roofSurf::kMergeVertical;
// The flattest pitch (degrees) a small gable under an eave is given, and
// the halvings that find its pitch.
constexpr double kLeastOpeningGablePitch = 0.5;
constexpr int kPitchSearchSteps = 40;

// A zero-length copy of the edge at the point, pointing along dir.
roofSurf* openingConnector(const roofSurf& like, const Location2& at, const Vector2& dir, uint32_t marks)
{
    auto* made = new roofSurf(like);
    made->setPvector(pvector(at, Vector2(dir.dx, dir.dy, 0.0)));
    made->setSurfFlags(made->getSurfFlags() | roofSurf::kBreakSurface | marks);
    return made;
}

// The small roof's baseline: the opening's top (with the rise of a
// unit's small walls) stands as far below the room's ceiling as the
// baseline below the edge's. A gable that joins the edge's roof bears at
// the edge's own height.
double openingGableBase(const roofSurf& edge, const OpeningGableRange& range)
{
    if (range.joinsRoof || range.hole == nullptr) {
        return edge.getBaseHeight();
    }
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    range.hole->getRoomHeightLimits(floor, ceiling, bottom, top);
    return edge.getBaseHeight() - (ceiling - (top + range.rise));
}

// The small gable roof over one opening.
roofSec* openingGableSection(const roofSec& host, const roofSurf& edge, double pitch, const OpeningGableRange& range)
{
    const double height = openingGableBase(edge, range);
    const Wall* wall = range.hole->getWall();
    auto section = std::make_unique<roofSec>();
    section->setFloor(host.getFloor());
    section->setGroup(!range.joinsRoof && wall != nullptr && (wall->getWallFlags() & kOpeningWallFullGable) != 0
                          ? kOpeningGableGroup
                          : host.getGroup());
    section->setHeightFine(int32_t(std::lround(height / gFineIncrement)));
    section->setRefPoint(range.gable.front());
    const size_t n = range.gable.size();
    for (size_t i = 0; i < n; ++i) {
        auto* side = new roofSurf(Line(pvector(range.gable[i], range.gable[(i + 1) % n])));
        side->setBaseHeight(height);
        side->setFloor(host.getFloor());
        side->setPitchAngle(range.pitch > 0.0 ? range.pitch : pitch);
        // The front, across from the wall, is the gable end.
        if (smallRoofSideIsVertical(n, i, range.hipped) && i + 1 != n) {
            side->setSurfFlags(side->getSurfFlags() | roofSurf::kVertical | roofSurf::kCornerBreaks);
            side->setPitchAngle(90.0);
        }
        if (i + 1 == n) {
            side->setSurfFlags(side->getSurfFlags() | roofSurf::kVertical);
            side->setPitchAngle(90.0);
        }
        section->appendEdge(side);
    }
    section->setClosed(true);
    section->setHeight(height);
    section->recalculate();
    return section.release();
}

} // namespace

roofSurf* applyOpeningGables(roofSurf& edge, int32_t kind, double pitch, const std::vector<OpeningGableRange>& given,
                             std::vector<roofSec*>& gableSections, std::vector<roofSec*>* joining)
{
    // Under a gable end (a vertical edge) no slope comes down to carry on
    // over a bump: a unit there gets a small roof of its own over it.
    std::vector<OpeningGableRange> ranges = given;
    for (OpeningGableRange& range : ranges) {
        if (kind != 1 && !range.bump.empty()) {
            range.gable = std::move(range.bump);
            range.bump.clear();
            range.hipped = true;
            range.options &= ~kOpeningFullGable;
        }
    }
    auto* section = dynamic_cast<roofSec*>(edge.getOwnerPolyLine());
    const double length = edge.getPvector().getLength();
    if (section == nullptr || ranges.empty() || edge.edgeIndexInSection() < 0 || length <= 0.0) {
        return &edge;
    }
    for (const OpeningGableRange& range : ranges) {
        if (range.hole != nullptr && !range.gable.empty()) {
            roofSec* made = openingGableSection(*section, edge, pitch, range);
            (range.joinsRoof && joining != nullptr ? *joining : gableSections).push_back(made);
        }
    }
    // The edge as it came, for the connectors copied from it.
    const roofSurf original(edge);
    // The edge cut at every stretch's ends, the edge itself the last piece.
    const pvector whole = edge.getPvector();
    const Vector2 d = whole.getVector();
    std::vector<double> cuts;
    for (const OpeningGableRange& range : ranges) {
        for (const double at : {range.from, range.to}) {
            if (at > 1e-9 && at < length - 1e-9) {
                cuts.push_back(at);
            }
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a < 1e-9; }), cuts.end());
    std::vector<roofSurf*> pieces;
    std::vector<double> starts;
    double previous = 0.0;
    for (const double at : cuts) {
        auto* before = new roofSurf(edge);
        before->setPvector(pvector(whole.getPointAlong(previous, STARTV), whole.getPointAlong(at, STARTV)));
        section->insertEdge(before, edge.edgeIndexInSection());
        pieces.push_back(before);
        starts.push_back(previous);
        previous = at;
    }
    edge.setPvector(pvector(whole.getPointAlong(previous, STARTV), whole.getEndPoint(ENDV)));
    pieces.push_back(&edge);
    starts.push_back(previous);

    roofSurf* last = &edge;
    for (const OpeningGableRange& range : ranges) {
        // The stretch: the pieces from s up to (not including) p.
        size_t first = pieces.size();
        size_t end = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const double pieceEnd = i + 1 < pieces.size() ? starts[i + 1] : length;
            const double middle = 0.5 * (starts[i] + pieceEnd);
            if (middle > range.from && middle < range.to) {
                first = std::min(first, i);
                end = i + 1;
            }
        }
        if (first >= end) {
            continue;
        }
        roofSurf* s = pieces[first];
        roofSurf* p = end < pieces.size() ? pieces[end] : nullptr;
        roofSurf* lastOfStretch = pieces[end - 1];
        // A full gable's bump: the stretch's one piece runs round it.
        if (range.bump.size() >= 3 && first + 1 == end) {
            s->setPvector(pvector(range.bump[0], range.bump[1]));
            for (size_t k = 1; k + 1 < range.bump.size(); ++k) {
                auto* round = new roofSurf(*s);
                round->setPvector(pvector(range.bump[k], range.bump[k + 1]));
                section->insertEdge(round, lastOfStretch->edgeIndexInSection() + 1);
                lastOfStretch = round;
            }
        }
        const auto indexOfP = [&] {
            return p != nullptr ? p->edgeIndexInSection() : lastOfStretch->edgeIndexInSection() + 1;
        };
        if (kind == 1 && (range.options & kOpeningFullGable) != 0) {
            const int32_t si = s->edgeIndexInSection();
            const int32_t n = indexOfP() - si;
            const int32_t middle = (si + indexOfP()) / 2;
            for (int32_t j = si; j < si + n; ++j) {
                roofSurf* e = section->surfaceOrNull(j);
                if (e == nullptr) {
                    continue;
                }
                if (n % 2 == 1 && j == middle) {
                    e->setSurfFlags(e->getSurfFlags() | roofSurf::kExtendSlopeDown);
                } else {
                    e->setSurfFlags(e->getSurfFlags() | kOpeningRises);
                    e->setPitchAngle(90.0);
                }
            }
            if (n % 2 == 0 && !original.isVertical()) {
                if (const roofSurf* at = section->surfaceOrNull(middle)) {
                    const Location2 from = at->getPvector().getStart();
                    section->insertEdge(openingConnector(original, from, d, roofSurf::kExtendSlopeDown), middle);
                }
            }
        }
        // A plain gable leaves the edge's slope as it is: a zero-length
        // sloped connector at each end of the stretch would give a plane of
        // its own here, cutting the eave's plane into pieces beside two
        // planes without area.
        for (int32_t j = s->edgeIndexInSection(); j >= 0 && j < indexOfP(); ++j) {
            if (roofSurf* e = section->surfaceOrNull(j)) {
                e->setSurfFlags(e->getSurfFlags() | roofSurf::kOverOpening);
            }
        }
        last = p;
    }
    return last;
}

bool smallRoofFitsUnderEave(const roofSurf& edge, double pitch, const OpeningGableRange& range,
                            const OpeningGableEave& eave)
{
    return edge.isVertical() || smallRoofFitsUnderEave(edge.getPvector(), edge.getBaseHeight(), edge.getPitchAngle(),
                                                       eave, range.gable, range.hipped, openingGableBase(edge, range),
                                                       pitch);
}

void fitOpeningGablesUnderEave(const roofSurf& edge, int32_t kind, double pitch, const OpeningGableEave& eave,
                               std::vector<OpeningGableRange>& ranges)
{
    if (kind != 1) {
        return;
    }
    for (OpeningGableRange& range : ranges) {
        if (range.hole == nullptr || range.gable.empty() || range.hipped ||
            smallRoofFitsUnderEave(edge, pitch, range, eave)) {
            continue;
        }
        // The steepest pitch that keeps the ridge under the eave.
        if (smallRoofFitsUnderEave(edge, kLeastOpeningGablePitch, range, eave)) {
            double low = kLeastOpeningGablePitch;
            double high = pitch;
            for (int step = 0; step < kPitchSearchSteps; ++step) {
                const double middle = 0.5 * (low + high);
                (smallRoofFitsUnderEave(edge, middle, range, eave) ? low : high) = middle;
            }
            range.pitch = low;
            continue;
        }
        // Not even the flattest: the gable may bear lower than the opening's
        // top by as much as its rafters hang below its bearing anyway.
        OpeningGableRange lowered = range;
        lowered.rise = -eave.rafterDepth;
        if (smallRoofFitsUnderEave(edge, kLeastOpeningGablePitch, lowered, eave)) {
            double low = -eave.rafterDepth;
            double high = 0.0;
            for (int step = 0; step < kPitchSearchSteps; ++step) {
                lowered.rise = 0.5 * (low + high);
                (smallRoofFitsUnderEave(edge, kLeastOpeningGablePitch, lowered, eave) ? low : high) = lowered.rise;
            }
            range.rise = low;
            range.pitch = kLeastOpeningGablePitch;
            continue;
        }
        range.joinsRoof = true;
    }
}

void leaveOutUnitRoofsRisingIntoEaves(const roofSurf& edge, const roofSec& section, double pitch,
                                    const OpeningGableEave& eave, std::vector<OpeningGableRange>& ranges)
{
    // Where the small roof reaches past the edge's end it may pass under the
    // eave of another of the section's edges (a roof's end at a roof line
    // reaches out past it by its overhang), which it must keep under: its
    // bearing on its small walls is kept, so where it would rise into one it
    // is left out.
    const auto fits = [&](const OpeningGableRange& range) {
        const double base = openingGableBase(edge, range);
        for (int32_t i = 0; i < section.numEdges(); ++i) {
            const roofSurf* other = section.surfaceOrNull(i);
            if (other != nullptr && !other->isVertical() && other->getPvector().getLength() > 0.0 &&
                !smallRoofFitsUnderEave(other->getPvector(), other->getBaseHeight(), other->getPitchAngle(), eave,
                                        range.gable, range.hipped, base, pitch)) {
                return false;
            }
        }
        return true;
    };
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(),
                                [&](const OpeningGableRange& range) {
                                    return range.pastEdge && range.hole != nullptr && !range.gable.empty() &&
                                           !fits(range);
                                }),
                 ranges.end());
}

roofSurf* applyOpeningGables(roofSurf& edge, int32_t kind, double pitch, plan& floor, const roofParms& defaults,
                             std::vector<roofSec*>& gableSections, std::vector<roofSec*>* joining,
                             const room* roofed)
{
    const auto* section = dynamic_cast<roofSec*>(edge.getOwnerPolyLine());
    if (section == nullptr) {
        return &edge;
    }
    std::vector<OpeningGableRange> ranges = getOpeningGableRanges(edge.getPvector(), floor, roofed);
    const OpeningGableEave eave = openingGableEaveOf(defaults);
    fitOpeningGablesUnderEave(edge, kind, pitch, eave, ranges);
    leaveOutUnitRoofsRisingIntoEaves(edge, *section, pitch, eave, ranges);
    return applyOpeningGables(edge, kind, pitch, ranges, gableSections, joining);
}
