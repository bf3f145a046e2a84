// The carpet runner across a landing: from the tread line where one flight
// arrives to the tread line where the next leaves, round the turn between
// them, kept 3 nominal inches in from the edges the flights open onto. It is
// built in 3D as a level face just over the landing's top and listed in the
// materials list by its length.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "stairs/StairBuild3D.h"
#include "stairs/landEdge.h"
#include "stairs/landing.h"
#include "stairs/stairSection.h"
#include "stairs/stepObj.h"

namespace {

constexpr int32_t kLandingRunnerPart = 55;
constexpr int32_t kLandingRunnerItem = 217;
constexpr int8_t kLandingRunnerRunning = 11;
constexpr int32_t kLandingRunnerTrim = 16;
constexpr int32_t kLandingRunnerDecks = 25;
// In nominal inches: how far the runner keeps from an edge a flight opens
// onto, how far it lies over the landing's top, and how far a leaving
// flight's first tread line is moved back onto the landing.
constexpr double kRunnerEdgeInset = 3.0;
constexpr double kRunnerLift = 0.65;
constexpr double kLeavingLineBack = 0.15;

// A flight that opens onto the landing, with whether it arrives there (the
// landing at its top).
struct RunnerFlight {
    stairSection* section = nullptr;
    int32_t edge = -1;
    bool arriving = false;
};

// A tread line of the runner's width, running with the landing on its left.
struct RunnerLine {
    Location2 start;
    Location2 end;
    // Its left normal: into the landing.
    double gx = 0.0;
    double gy = 0.0;
};

std::vector<RunnerFlight> flightsOpeningOnto(landing& platform)
{
    std::vector<RunnerFlight> flights;
    picture* owner = platform.getPicture();
    for (int32_t i = 0; i < platform.numEdges(); ++i) {
        const landEdge* record = platform.getEdgeRecord(i);
        if (record == nullptr || record->sectionIndex < 0 || record->sectionIndex >= owner->getObjectList().size() ||
            (record->sectionEnd != 0 && record->sectionEnd != 1)) {
            continue;
        }
        auto* section = dynamic_cast<stairSection*>(owner->getObjectList().getAt(record->sectionIndex));
        if (section == nullptr || section->getJunctionIndex(record->sectionEnd) != platform.getPictureIndex()) {
            continue;
        }
        const bool listed = std::any_of(flights.begin(), flights.end(),
                                        [&](const RunnerFlight& f) { return f.section == section; });
        if (!listed) {
            flights.push_back({section, i, record->sectionEnd == 1});
        }
    }
    return flights;
}

// The tread line of the flight next to the landing, cut to the runner's
// half width either side of its middle and moved onto the landing: an
// arriving flight's top line forward by the nosing, a leaving flight's first
// line back a little. False when the flight has no such line.
bool runnerLineOf(const RunnerFlight& flight, double halfWidth, double nosing, RunnerLine& line)
{
    const stepObj* step = flight.section->getStep(flight.arriving ? flight.section->fields().numTreads : 0);
    if (step == nullptr) {
        return false;
    }
    const pvector& tread = step->getLine();
    const double length = tread.getLength();
    if (!(length > 2.0 * halfWidth)) {
        return false;
    }
    Location2 a = tread.getPointAlong(length / 2.0 - halfWidth, STARTV);
    Location2 b = tread.getPointAlong(length / 2.0 + halfWidth, STARTV);
    // A tread line runs from side 0 to side 1 with the way up on its left;
    // the landing lies ahead of an arriving flight and behind a leaving one.
    if (!flight.arriving) {
        std::swap(a, b);
    }
    const double dx = (b.x - a.x) / (2.0 * halfWidth);
    const double dy = (b.y - a.y) / (2.0 * halfWidth);
    line.gx = -dy;
    line.gy = dx;
    const double shift = (flight.arriving ? nosing : kLeavingLineBack * gRoundUnitsPerInch);
    line.start = Location2(a.x + line.gx * shift, a.y + line.gy * shift);
    line.end = Location2(b.x + line.gx * shift, b.y + line.gy * shift);
    return true;
}

// Where the ray from p along (ux, uy) meets the ray from q along (vx, vy),
// both ahead of their starts; false when they run parallel or meet behind.
bool runnerRaysMeet(const Location2& p, double ux, double uy, const Location2& q, double vx, double vy,
                    Location2& meeting)
{
    const double cross = ux * vy - uy * vx;
    if (std::fabs(cross) < 1e-9) {
        return false;
    }
    const double t = ((q.x - p.x) * vy - (q.y - p.y) * vx) / cross;
    const double s = ((q.x - p.x) * uy - (q.y - p.y) * ux) / cross;
    if (t < -1e-6 || s < -1e-6) {
        return false;
    }
    meeting = Location2(p.x + ux * t, p.y + uy * t);
    return true;
}

// The runner's outline counter-clockwise from above, from the arriving
// line to the leaving one: straight across when they face each other, with
// the outside corner of a turn (and its inside corner where that lies
// ahead of both lines), and out to the landing's far side and
// back when the two flights stand side by side. Empty when a turn's outside
// corner cannot be found.
std::vector<Location2> runnerOutline(const RunnerLine& in, const RunnerLine& out, double reach)
{
    const double inX = in.end.x - in.start.x;
    const double inY = in.end.y - in.start.y;
    const double outX = out.end.x - out.start.x;
    const double outY = out.end.y - out.start.y;
    const double d = (inX * outX + inY * outY) / std::hypot(inX, inY) / std::hypot(outX, outY);
    if (d < -0.95) {
        return {in.start, in.end, out.start, out.end};
    }
    if (d > 0.95) {
        return {in.start,
                in.end,
                out.start,
                out.end,
                Location2(out.end.x + out.gx * reach, out.end.y + out.gy * reach),
                Location2(in.start.x + in.gx * reach, in.start.y + in.gy * reach)};
    }
    Location2 outer;
    if (!runnerRaysMeet(in.end, in.gx, in.gy, out.start, out.gx, out.gy, outer)) {
        return {};
    }
    // The inside corner only where the two lines do not already reach past
    // it (the landing's outline cuts what lies beyond).
    Location2 inner;
    if (!runnerRaysMeet(out.end, out.gx, out.gy, in.start, in.gx, in.gy, inner)) {
        return {in.start, in.end, outer, out.start, out.end};
    }
    return {in.start, in.end, outer, out.start, out.end, inner};
}

std::unique_ptr<polyLineS> runnerBandPolygon(const std::vector<Location2>& points)
{
    std::vector<pvector> sides;
    for (size_t i = 0; i < points.size(); ++i) {
        sides.emplace_back(points[i], points[(i + 1) % points.size()]);
    }
    auto outline = std::make_unique<polyLineS>();
    outline->setFromSegments(sides.data(), int32_t(sides.size()));
    return outline;
}

} // namespace

void buildLandingRunner(plan3D* model, matList* list, landing& platform)
{
    if ((model == nullptr && list == nullptr) || platform.getPicture() == nullptr) {
        return;
    }
    std::vector<RunnerFlight> flights = flightsOpeningOnto(platform);
    if (flights.size() < 2 || flights.size() > 3) {
        return;
    }
    const stairSection& first = *flights[0].section;
    if (first.fields().runnerWidth <= 0 || first.hasOptionBit(stairSection::kFlagOpenRisers)) {
        return;
    }
    // Of three flights, two carry the runner: the third with the first when
    // both arrive or both leave, else the third with the second when those
    // do, else the first two.
    if (flights.size() == 3) {
        if (flights[2].arriving == flights[0].arriving) {
            flights.erase(flights.begin() + 1);
        } else if (flights[2].arriving == flights[1].arriving) {
            flights.erase(flights.begin());
        } else {
            flights.pop_back();
        }
    }
    // The runner comes in from the arriving flight and goes on up the other.
    if (!flights[0].arriving && flights[1].arriving) {
        std::swap(flights[0], flights[1]);
    }
    const double halfWidth = first.getRunnerHalfWidth();
    const double nosing = first.fields().nosing * gFineIncrement;
    RunnerLine in;
    RunnerLine out;
    if (!runnerLineOf(flights[0], halfWidth, nosing, in) || !runnerLineOf(flights[1], halfWidth, nosing, out)) {
        return;
    }

    // The landing's outline, its edges the flights open onto moved in (its
    // edges run clockwise, the inside on their right).
    polyLineS inset(platform);
    for (const RunnerFlight& flight : {flights[0], flights[1]}) {
        inset.moveEdge(flight.edge, kRunnerEdgeInset * gRoundUnitsPerInch, 0);
    }
    double reach = 0.0;
    for (int32_t i = 0; i < inset.numEdges(); ++i) {
        if (!inset.isEdgeSlotEmpty(i)) {
            reach += inset.getLine(i).getLength();
        }
    }
    const std::vector<Location2> corners = runnerOutline(in, out, reach);
    if (corners.size() < 3) {
        return;
    }
    std::unique_ptr<polyLineS> band = runnerBandPolygon(corners);
    std::vector<polyLine*> pieces;
    if (!mergePolyLines(band.get(), &inset, pieces, 1)) {
        return;
    }
    std::vector<std::unique_ptr<polyLine>> owned(pieces.begin(), pieces.end());
    if (owned.empty() || owned.front() == nullptr) {
        return;
    }
    const polyLine& runner = *owned.front();
    std::vector<Location2> outline;
    for (int32_t i = 0; i < runner.numEdges(); ++i) {
        if (!runner.isEdgeSlotEmpty(i)) {
            outline.push_back(runner.getLine(i).getStart());
        }
    }
    if (outline.size() < 3) {
        return;
    }
    double twiceArea = 0.0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Location2& a = outline[i];
        const Location2& b = outline[(i + 1) % outline.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    if (twiceArea < 0.0) {
        std::reverse(outline.begin(), outline.end());
    }
    if (model != nullptr) {
        const double top = (platform.getTopElevation()) * gFineIncrement + kRunnerLift * gRoundUnitsPerInch;
        StairBuild3D build(*model, platform, platform.getPictureIndex());
        build.addSlab(outline, top, 0.0, kLandingRunnerPart);
    }
    if (list != nullptr) {
        const double width = first.fields().runnerWidth * gFineIncrement;
        const int32_t category =
            first.hasOptionBit(stairSection::kFlagExteriorMaterials) ? kLandingRunnerDecks : kLandingRunnerTrim;
        addGatheredRow(*list, category, kLandingRunnerItem, kLandingRunnerRunning,
                       roundAmount(std::fabs(twiceArea) / 2.0 / width),
                       {std::string(formatLength(first.fields().runnerWidth))});
    }
}
