// Framing one deck: its planks, the joist direction with the joist
// direction lines and blocking guides, the joists laid by the platform
// framing, blocking, and the beams and posts under it.
#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "cad/EdgesAlongWalls.h"
#include "cad/PolygonBoolean.h"
#include "cad/Slab.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "platform/DeckFraming.h"
#include "platform/DeckLayout.h"
#include "platform/PlatformFraming.h"
#include "platform/PlatformSupports.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"

namespace {

constexpr const char* kDeckFramingSource = "BuildDeckFraming";
constexpr int kJoistLineAlongPlanks = 272005534;
constexpr int kGivenJoistsAlongPlanks = 272005535;
constexpr double kDeckPi = 3.141592653589793;
// Two starting directions from the ledger and three from the planks make five, so the list in
// chooseDeckJoistDirection reaches this cap at its fullest.
constexpr int kMostJoistCandidates = 5;

// One entry stands for all regions whose planks run parallel, with their areas summed.
struct plankDirectionRecord {
    Vector2 direction;
    double area = 0.0;
};

Vector2 deckUnit(double dx, double dy)
{
    // Nothing is normalised here: the third value states a length of 1, so dx and dy must already
    // be the parts of a unit vector. The cross products below are read as sines and depend on
    // that.
    return Vector2(dx, dy, 1.0);
}

Vector2 deckTurned(const Vector2& v, double radians)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return deckUnit(v.dx * c - v.dy * s, v.dx * s + v.dy * c);
}

Vector2 regionDirection(const deckRegionList& regions, size_t index, const pvector& plankLine)
{
    // Entry 0 is the field, whose planks follow the plank line. For a border strip the first edge
    // gives the direction; a strip without edges falls back to the x axis.
    if (index == 0) {
        return plankLine.getDirection(STARTV);
    }
    const Line* first = regions[index].outline->getFirstLine();
    return first != nullptr ? first->getDirection(STARTV) : deckUnit(1.0, 0.0);
}

double minimumRegionArea()
{
    // 256 square inches, the area of a 16 in by 16 in square, given in model units.
    return gRoundUnitsPerInch * gRoundUnitsPerInch * 256.0;
}

void collectPlankDirections(const pvector& plankLine, deckRegionList& regions, double minArea,
                            std::vector<plankDirectionRecord>& records)
{
    for (size_t i = 0; i < regions.size(); ++i) {
        if (regions[i].outline == nullptr) {
            continue;
        }
        // Marks are cleared before the area test, so small regions also lose a mark from an
        // earlier choice. chooseDeckJoistDirection sets them anew once it has a direction.
        regions[i].mark = 0;
        const double area = regions[i].outline->getSignedArea();
        // The area is signed, so a loop with a negative area is passed over just like one that is
        // too small.
        if (area < minArea) {
            continue;
        }
        const Vector2 d = regionDirection(regions, i, plankLine);
        auto found = std::find_if(records.begin(), records.end(), [&](const plankDirectionRecord& r) {
            return r.direction.isParallelTo(d, 0.0001);
        });
        // push_back may move the records, so the iterator is taken again from the end before the
        // area is added through it.
        if (found == records.end()) {
            records.push_back(plankDirectionRecord{d, 0.0});
            found = records.end() - 1;
        }
        found->area += area;
    }
}

plan* floorBelowPlatform(const platForm& platform)
{
    // The result is null on floor 0, or when the plan or its document is missing;
    // makeDeckJoistGuides then decides whether the deck's own plan can serve instead.
    const plan* own = platform.getPlatformPlan();
    Document* document = own != nullptr ? own->getDocument() : nullptr;
    return document != nullptr && platform.getFloorNo() > 0 ? document->getFloorPlan(platform.getFloorNo() - 1)
                                                             : nullptr;
}

// The border strip guides of one strip (see makeDeckJoistGuides).
void makeBorderBlockingGuides(const deckRegionList& regions, deckLineList& guides, const Vector2& plankDirection,
                              double herringboneWidth, size_t index)
{
    // Edges are taken by position: 0 is the outer edge, 2 and 3 are the candidates for guides.
    // Fewer than four edges would make the reads below run past the end, so such a strip gets no
    // guide.
    const polyLineS* strip = regions[index].outline.get();
    if (strip == nullptr || strip->numEdges() < 4) {
        return;
    }
    // The strips form a ring over entries 1 to size - 1, leaving out the field. With five entries,
    // strip 1 follows strip 4 and strip 2 follows strip 1. The index must be at least 1.
    const size_t beforeIndex = index == 1 ? regions.size() - 1 : index - 1;
    const polyLineS* before = beforeIndex >= 1 ? regions[beforeIndex].outline.get() : nullptr;
    // Edge 3 gets a guide only when a strip exists before this one, which is also why before can
    // be used without a test in the herringbone branch.
    const int32_t last = before != nullptr ? 3 : 2;
    const Vector2 outerDirection = strip->getLine(0).getDirection(STARTV);
    for (int32_t i = 2; i <= last; ++i) {
        const Line& edge = strip->getLine(i);
        const Vector2 d = edge.getDirection(STARTV);
        // An edge parallel both to the field planks and to the strip's own outer edge gets no
        // guide; being parallel to just one of them is not enough to skip it.
        if (d.isParallelTo(plankDirection, 0.01) && d.isParallelTo(outerDirection, 0.01)) {
            continue;
        }
        auto* copy = new Line(edge.getPvector());
        if (i == 2) {
            copy->offsetSideways(-0.75 * gRoundUnitsPerInch);
        } else if (herringboneWidth > 0.0 && before->getFirstLine() != nullptr) {
            // s is the sine of the angle between the two strips' outer edges. Above 0.707 the
            // corner lies between 45 and 135 degrees, which also keeps the division by s away from
            // zero.
            const double s = before->getFirstLine()->getDirection(STARTV).cross(outerDirection);
            if (std::fabs(s) > 0.707) {
                // At a square corner s is 1, so e is cos 45 degrees times half the plank width:
                // 5.5 in planks give 0.707 * 2.75, about 1.94 in. The clamp keeps a rounding
                // excess over 1 from turning asin into NaN.
                const double e = std::fabs(std::cos(std::asin(std::clamp(s, -1.0, 1.0)) / 2.0) *
                                           (herringboneWidth / 2.0) / s);
                copy->offsetSideways(e);
                copy->setJoistSize(int16_t(std::rint(gStepsPerInch * e + 1.0)));
            }
        }
        // The list now owns the copy. It is deleted by dropLinesAlongEdges or, at the end of the
        // run, by deckRunLists.
        guides.push_back(copy);
    }
}

// The guides in four groups by their angle to the joists, each keeping its
// order: parallel, nearly square, steep, shallow.
void sortGuidesByAngle(deckLineList& guides, const Vector2& direction)
{
    // The limits are sines of the angle to the joists: 0.866 is 60 degrees and 0.5 is 30. A guide
    // at 45 degrees gives 0.707 and lands in group 2, one at 20 degrees gives 0.342 and lands in
    // group 3.
    auto group = [&](const Line* g) {
        const double c = std::fabs(g->getDirection(STARTV).cross(direction));
        if (c < 0.001) {
            return 0;
        }
        if (c >= 0.866) {
            return 1;
        }
        return c >= 0.5 ? 2 : 3;
    };
    std::stable_sort(guides.begin(), guides.end(),
                     [&](const Line* a, const Line* b) { return group(a) < group(b); });
}

// The joined strips' loop begins wherever the boolean engine began it; it
// is turned to begin one edge before the edge along the first strip's outer
// edge, so that the run of edges from that edge on, which the strip's edge
// chain follows, covers the whole loop but the edge leading into it.
// Answers the run's start index (0: no edge along the outer edge).
int32_t startRunAtEdgeAlong(polyLineS& joined, const pvector& outerEdge)
{
    // The huge distance removes any practical limit, so the edge is chosen by its direction along
    // the outer edge and its nearness to the start.
    const Line* along = findEdgeAlongMember(joined, outerEdge, 1.0e30);
    if (along == nullptr || joined.numEdges() < 2) {
        return 0;
    }
    // The edges are taken out, turned and handed back as the same objects, so the pointer found
    // above can still be looked up among them.
    std::vector<Line*> edges = joined.takeAllEdges();
    const size_t n = edges.size();
    const size_t found = size_t(std::find(edges.begin(), edges.end(), along) - edges.begin());
    // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero. With six
    // edges and a match at 0, first is 5: old edge 5 moves to the front, the match to index 1, and
    // 1 is returned.
    const size_t first = found < n ? (found + n - 1) % n : 0;
    std::rotate(edges.begin(), edges.begin() + std::ptrdiff_t(first), edges.end());
    for (Line* edge : edges) {
        joined.appendEdge(edge);
    }
    joined.setClosed(true);
    joined.recalculate();
    return found < n ? 1 : 0;
}

// Neighbouring strips that run with the joists are joined into one, the
// first counting how many it took in.
void mergeMarkedBorderStrips(deckRegionList& regions)
{
    // Relies on the marks set by chooseDeckJoistDirection, where 1 means running within 45 degrees
    // of the joists. A strip already absorbed has no outline and is passed over when its turn
    // comes.
    const int32_t count = int32_t(regions.size());
    for (int32_t i = 1; i < count; ++i) {
        deckRegion& strip = regions[size_t(i)];
        if (strip.outline == nullptr || strip.mark != 1) {
            continue;
        }
        const deckRegion& lastEntry = regions[size_t(count - 1)];
        // When the last strip is marked too, strip 1 lies inside a run that crosses the end of the
        // list. It is left for a later strip, whose walk wraps round to it.
        if (i == 1 && lastEntry.outline != nullptr && lastEntry.mark == 1) {
            continue;
        }
        // With two entries there is a single strip and so no neighbour to join.
        if (count + i - 2 <= 1) {
            continue;
        }
        // Bounds the walk round the ring: with five entries and i = 1 it allows three steps,
        // strips 2, 3 and 4. For larger i the test against i ends the walk once it is back at the
        // start.
        int32_t steps = count + i - 3;
        int32_t j = i + 1 >= count ? 1 : i + 1;
        while (steps-- > 0 && j != i && regions[size_t(j)].outline != nullptr && regions[size_t(j)].mark == 1) {
            const pvector firstEdge = strip.outline->getLine(0).getPvector();
            std::vector<polyLine*> results;
            mergePolyLines(strip.outline.get(), regions[size_t(j)].outline.get(), results, 0);
            if (!results.empty()) {
                // The first result is copied into an outline the region can own; the results
                // themselves belong to this function and are all deleted below, whether used or
                // not.
                auto joined = std::make_unique<polyLineS>(*results.front());
                joined->setClosed(true);
                strip.start = startRunAtEdgeAlong(*joined, firstEdge);
                strip.outline = std::move(joined);
                // Emptying the neighbour keeps it from being joined twice or getting a chain of
                // its own later.
                regions[size_t(j)].outline.reset();
                ++strip.mark;
            }
            for (polyLine* piece : results) {
                delete piece;
            }
            j = j + 1 >= count ? 1 : j + 1;
        }
    }
}

// A new joist direction line carries the deck's joist values.
void giveDeckJoistValues(Line& line, const roomParam& parameters, bool ceilingSort)
{
    if (ceilingSort) {
        line.setLineFlags(uint8_t(line.getLineFlags() | Line::kCeilingJoists));
    }
    // The values go into 16-bit fields, so they are held to 0 to 32765 before the cast; a larger
    // number would otherwise change its value.
    line.setJoistSize(int16_t(std::clamp(parameters.getDeckFrameDepth(), 0, 32765)));
    line.setJoistSpacing(int16_t(std::clamp(parameters.getDeckFrameSpacing(), 0, 32765)));
}

// The lists of one run of the deck framing: whatever way the run ends, the
// chains and joist lines leave their picture and every object is deleted.
struct deckRunLists {
    // Copying is forbidden because two copies would delete the same raw pointers. The regions free
    // themselves through their unique_ptr outlines.
    deckRegionList regions;
    deckPolyLineList chains;
    deckLineList joistLines;
    deckLineList blockingGuides;
    deckRunLists() = default;
    deckRunLists(const deckRunLists&) = delete;
    deckRunLists& operator=(const deckRunLists&) = delete;
    ~deckRunLists()
    {
        for (polyLine* chain : chains) {
            discardDeckObject(chain);
        }
        for (Line* line : joistLines) {
            discardDeckObject(line);
        }
        // Guides made by makeBorderBlockingGuides are not put into a picture, so a plain delete is
        // enough here, unlike for the chains and joist lines.
        for (Line* guide : blockingGuides) {
            delete guide;
        }
    }
};

} // namespace

// --- The joist direction ------------------------------------------------------------------------

bool chooseDeckJoistDirection(platForm& platform, const pvector& plankLine, deckRegionList& regions,
                              Vector2& direction, bool given, Line*& existingLine)
{
    existingLine = nullptr;
    const double minArea = minimumRegionArea();
    std::vector<plankDirectionRecord> records;
    // A deck without any region of the minimum area leaves no records, and the choice fails with
    // the marks cleared and the direction untouched.
    collectPlankDirections(plankLine, regions, minArea, records);
    plan* floor = platform.getPlatformPlan();
    if (floor == nullptr || records.empty()) {
        return false;
    }
    std::vector<Vector2> candidates;
    const Document* document = floor->getDocument();
    // Sources in order of rank: a joist direction line already drawn for the platform, then the
    // direction given in the parameters, then the ledger edge. The first two give one candidate
    // and are kept to the end.
    if (Line* line = document != nullptr ? findJoistDirectionLine(*document, platform) : nullptr) {
        existingLine = line;
        candidates.push_back(line->getPvector().getDirection(STARTV));
    } else if (given) {
        candidates.push_back(deckUnit(direction.dx, direction.dy));
    } else {
        pvector ledger;
        uint8_t found = 0;
        findLedgerEdge(platform, *floor, ledger, found, nullptr);
        const Vector2 d = ledger.getVector();
        // Candidate 0 runs square to the ledger and candidate 1 along it; the tests below depend
        // on this order.
        candidates.push_back(deckUnit(d.dy, -d.dx));
        candidates.push_back(deckUnit(d.dx, d.dy));
    }
    const size_t firstCandidates = candidates.size();
    // Largest area first, so records[0] is the main plank direction, used to derive the added
    // candidates and left out of the scores.
    std::stable_sort(records.begin(), records.end(),
                     [](const plankDirectionRecord& a, const plankDirectionRecord& b) { return a.area > b.area; });
    const Vector2& top = records.front().direction;
    const Vector2 square = deckUnit(top.dy, -top.dx);
    for (const Vector2& more : {square, deckTurned(square, -kDeckPi / 4.0), deckTurned(square, kDeckPi / 4.0)}) {
        if (int32_t(candidates.size()) >= kMostJoistCandidates) {
            break;
        }
        // Directions within about 3 degrees of a starting candidate are dropped as repeats. With
        // ledger and planks both along (1, 0), the square one is (0, -1), equal to candidate 0,
        // and is dropped; the two at 45 degrees give 0.707 and stay, making four candidates.
        bool keep = std::fabs(more.cross(candidates[0])) > 0.05;
        if (firstCandidates == 2) {
            keep = keep && std::fabs(more.cross(candidates[1])) > 0.05;
        }
        if (keep) {
            candidates.push_back(more);
        }
    }
    std::vector<double> scores(candidates.size(), 0.0);
    for (size_t c = 0; c < candidates.size(); ++c) {
        // A candidate scores the plank area it crosses at more than 45 degrees. Counting starts at
        // 1, after the main plank direction.
        for (size_t r = 1; r < records.size(); ++r) {
            if (std::fabs(records[r].direction.cross(candidates[c])) > 0.707) {
                scores[c] += records[r].area;
            }
        }
    }
    std::vector<bool> ruledOut(candidates.size(), false);
    const polyLineS* field = regions.empty() ? nullptr : regions[0].outline.get();
    // Joists within 45 degrees of the field planks would not cross them properly. A drawn line or
    // a given direction is still obeyed, with a warning; a direction taken from the ledger is
    // ruled out.
    if (field != nullptr && const_cast<polyLineS*>(field)->getSignedArea() > minArea &&
        std::fabs(candidates[0].cross(plankLine.getDirection(STARTV))) <= 0.707) {
        if (existingLine != nullptr) {
            getMessagingSystem().report(kDeckFramingSource, 1594, kWarning, kJoistLineAlongPlanks);
        } else if (given) {
            getMessagingSystem().report(kDeckFramingSource, 1596, kWarning, kGivenJoistsAlongPlanks);
        } else {
            ruledOut[0] = true;
        }
    }
    // Once candidate 0 stands, the direction along the ledger is no longer a rival; it serves as
    // the fallback when candidate 0 is ruled out.
    if (!ruledOut[0] && candidates.size() > 1) {
        ruledOut[1] = true;
    }
    size_t chosen = ruledOut[0] && candidates.size() > 1 ? 1 : 0;
    // A rival must beat the current choice by more than 0.01 in area, so equal scores keep the
    // earlier candidate. Drawn and given directions skip this contest and stay at index 0.
    if (existingLine == nullptr && !given) {
        for (size_t c = 0; c < candidates.size(); ++c) {
            if (c != chosen && !ruledOut[c] && scores[c] > scores[chosen] + 0.01) {
                chosen = c;
            }
        }
    }
    direction = candidates[chosen];
    for (deckRegion& region : regions) {
        const Line* first = region.outline != nullptr ? region.outline->getFirstLine() : nullptr;
        // Mark 1 tells the later steps that the region runs within 45 degrees of the joists; the
        // field can receive it as well as the strips.
        if (first != nullptr && std::fabs(first->getDirection(STARTV).cross(direction)) < 0.707) {
            region.mark = 1;
        }
    }
    return true;
}

// --- Joist direction lines ----------------------------------------------------------------------

bool makeDeckJoistGuides(deckRegionList& regions, platForm& platform, const roomParam& parameters,
                         const pvector& plankLine, double bandWidth, double herringboneWidth,
                         deckPolyLineList& chains, deckLineList& joistLines, deckLineList& blockingGuides,
                         Vector2& joistDirection)
{
    const double inch = gRoundUnitsPerInch;
    const double lj = std::max(12.0 * inch, bandWidth);
    plan* own = platform.getPlatformPlan();
    if (own == nullptr || regions.empty()) {
        return false;
    }
    Vector2 direction = joistDirection;
    const bool given = !parameters.isDeckFrameDirectionDefault();
    if (given) {
        const double a = parameters.getDeckFrameDirection() * kDeckPi / 180.0;
        direction = deckUnit(std::cos(a), std::sin(a));
        // Stored before the choice is made, so the caller has the given direction even when this
        // function returns false further down.
        joistDirection = direction;
    }
    Line* existing = nullptr;
    if (!chooseDeckJoistDirection(platform, plankLine, regions, direction, given, existing)) {
        return false;
    }
    joistDirection = direction;
    plan* target = floorBelowPlatform(platform);
    bool ceilingSort = false;
    // Joist lines belong on the floor below. Floor 1 without a plan beneath it uses the deck's own
    // plan, with the lines flagged as ceiling joists; other floors without one get no lines.
    if (target == nullptr) {
        if (platform.getFloorNo() != 1) {
            return false;
        }
        target = own;
        ceilingSort = true;
    }
    const Vector2 plankDirection = plankLine.getDirection(STARTV);
    // Must come before the strips are merged: the guides are found by edge number in the single
    // strips, and merging renumbers edges and empties neighbours.
    for (size_t i = 1; i < regions.size(); ++i) {
        if (regions[i].outline != nullptr) {
            makeBorderBlockingGuides(regions, blockingGuides, plankDirection, herringboneWidth, i);
        }
    }
    // Border bands wider than a foot get chains and joist direction lines of their own. For
    // narrower bands frameDeckPlatform passes 0 here and lays edge blocking instead.
    if (bandWidth > double(gUnitsPerFoot)) {
        mergeMarkedBorderStrips(regions);
        const Vector2 normal = deckUnit(direction.dy, -direction.dx);
        for (size_t i = 1; i < regions.size(); ++i) {
            if (regions[i].outline == nullptr || regions[i].mark < 1) {
                continue;
            }
            polyLine* chain = buildEdgeChain(*target, ceilingSort, regions, int32_t(i), normal);
            if (chain == nullptr) {
                continue;
            }
            // The chain is listed at once, so it is cleaned up at the end of the run even if no
            // guide can be made for it.
            chains.push_back(chain);
            if (Line* line = makeGuideAtLongestEdge(*target, lj, direction, *chain)) {
                giveDeckJoistValues(*line, parameters, ceilingSort);
                joistLines.push_back(line);
            }
        }
        // Runs after all chains exist, so a blocking guide lying along any one of them is dropped.
        dropLinesAlongEdges(blockingGuides, chains);
    }
    sortGuidesByAngle(blockingGuides, direction);
    const polyLineS* field = regions[0].outline.get();
    if (field == nullptr) {
        return true;
    }
    const Line* longest = nullptr;
    for (const Line* edge : field->getEdges()) {
        if (longest == nullptr || edge->getLength() > longest->getLength()) {
            longest = edge;
        }
    }
    // A joist direction line already drawn serves the field, so no second one is added to compete
    // with it.
    if (longest == nullptr || existing != nullptr) {
        return true;
    }
    const pvector& e = longest->getPvector();
    const Vector2 along = e.getDirection(STARTV);
    const Location2 m = e.getMidPoint();
    // The centre lies half the line length to the right of the edge, which is the inside of the
    // outline. An edge from (0, 0) to (120, 0) with a length of 12 gives the midpoint (60, 0) and
    // the centre (60, -6).
    const Location2 centre(m.x + along.dy * lj / 2.0, m.y - along.dx * lj / 2.0);
    Line* line = makeGuideLine(*target, centre, lj, direction);
    giveDeckJoistValues(*line, parameters, ceilingSort);
    joistLines.push_back(line);
    return true;
}

// --- Beams and posts ----------------------------------------------------------------------------

void placeDeckBeamLines(const platForm& platform, plan& where, const pvector& referenceLine, bool ledgerFound,
                        double beamWidth, int32_t beamDepthSteps, double beamSpacing, int16_t memberType)
{
    const double inch = gRoundUnitsPerInch;
    const double foot = gUnitsPerFoot;
    std::vector<beamLineRecord> records(static_cast<size_t>(kMostBeamLines));
    int32_t count = 0;
    double lo = 0.0;
    double hi = 0.0;
    // Both extents include 0, so lo is at most 0 and hi at least 0; lo measures the part of the
    // deck behind the reference line.
    outlineExtentAcross(platform, referenceLine, lo, hi);
    const Vector2 u = referenceLine.getDirection(STARTV);
    const Vector2 normal = deckUnit(u.dy, -u.dx);
    // Moves the reference line sideways, positive to its right, and keeps its length.
    auto lineAt = [&](double offset) {
        const Location2& s = referenceLine.getStart();
        return pvector(Location2(s.x + normal.dx * offset, s.y + normal.dy * offset),
                       Vector2(u.dx, u.dy, referenceLine.getLength()));
    };
    auto addLines = [&](double first, double run, double spacing, int32_t lines, bool firstOuter, bool lastOuter) {
        const double n = double(lines - 1);
        const double step = n > 0.0 ? run / n : 0.0;
        double offset = first;
        for (int32_t k = 0; k < lines; ++k) {
            const bool outer = (lastOuter && k == lines - 1) || (firstOuter && k == 0);
            // Each call writes behind the spans already listed and is told how much room remains,
            // so the array is not overrun. One line can give several spans when the outline is
            // broken.
            count += spansAcrossOutline(platform, lineAt(offset), outer ? 1 : 0, records.data() + count,
                                        kMostBeamLines - count);
            offset += step;
        }
        (void)spacing;
    };
    // With a ledger the lines go from 7 in behind it to 16 in inside the far side. For hi = 144 in
    // and a spacing of 72 in, f is 135, n is 2 and three lines fall at -7, 60.5 and 128 in.
    // Without a ledger both ends keep 16 in inside.
    const double f = ledgerFound ? hi - 16.0 * inch + 7.0 * inch : hi - lo - 32.0 * inch;
    const double first = ledgerFound ? -7.0 * inch : lo + 16.0 * inch;
    // A spacing that is not positive gives the one line at the first offset.
    const double n = beamSpacing > 0.0 ? std::max(0.0, std::trunc(f / beamSpacing + 1.0)) : 0.0;
    const int32_t lines = int32_t(std::min(n + 1.0, double(kMostBeamLines)));
    // The run shrinks along with a capped line count, so the step stays f / n rather than
    // stretching over the whole depth.
    addLines(first, n > 0.0 ? f * double(lines - 1) / n : 0.0, beamSpacing, lines, !ledgerFound, true);
    if (ledgerFound && lo < -6.0 * inch) {
        // Lines for the part behind the ledger, at most 12 ft apart. For lo = -306 in, b is 288
        // and c is 3, giving lines at -290, -194 and -98 in; the next step, at -2 in, is left out
        // because the ledger is there. A small or negative b gives one line.
        const double b = -lo - 18.0 * inch;
        const double c = std::max(1.0, std::trunc(b / (12.0 * foot) + 1.0));
        const int32_t behind = int32_t(std::min(c, double(kMostBeamLines)));
        addLines(lo + 16.0 * inch, b / c * double(behind - 1), 0.0, behind, true, false);
    }
    if (Document* document = where.getDocument()) {
        addEdgeBeamLines(*document, platform, referenceLine, records.data(), count, kMostBeamLines);
    }
    // Comes after the edge beam lines are added, so those lying along a house wall are dropped too
    // before beams are built.
    dropSpansAlongWalls(records.data(), platform, count, beamSpacing);
    buildDeckBeamsAndPosts(platform, where, records.data(), count, beamWidth, beamDepthSteps, memberType);
}

void buildDeckBeamsAndPosts(const platForm& platform, plan& where, const beamLineRecord* records, int32_t count,
                            double beamWidth, int32_t beamDepthSteps, int16_t memberType)
{
    Document* document = where.getDocument();
    if (document == nullptr) {
        getMessagingSystem().assertionFailed(kDeckFramingSource, 2198, -1, "false");
        return;
    }
    const double inch = gRoundUnitsPerInch;
    const double foot = gUnitsPerFoot;
    plan* below = platform.getFloorNo() > 0 ? document->getFloorPlan(platform.getFloorNo() - 1) : nullptr;
    // A beam line along a wall is carried by it; railings carry nothing.
    const plan::WallFilter bearing = plan::ExcludeInvisibleBeamRail();
    for (int32_t k = 0; k < count; ++k) {
        const beamLineRecord& r = records[k];
        if (r.line.getLength() < foot) {
            continue;
        }
        const pvector line = r.line;
        if (where.findNearestWallToSegment(line.getMidPoint(), &line, 1.5 * foot, 0.1, bearing) != nullptr) {
            continue;
        }
        frameBox* beam = createPlatformMember(line, beamWidth, where.getPicture(), platform);
        beam->setMemberType(memberType);
        beam->setKind(frameBox::Kind::isFloor, true);
        beam->setKind(frameBox::Kind::isBeam, true);
        beam->setKind(frameBox::Kind::isDeck, true);
        beam->setKind(frameBox::Kind::floorFlag32, r.outer != 0);
        // The beam's top meets the underside of the platform.
        const double top = platform.getElevation() - platform.getThickness();
        beam->setEndHeights(top, top);
        beam->setDepth(beamDepthSteps * gFineIncrement);
        beam->setWidth(beamWidth);
        for (int16_t end = 0; end < 2; ++end) {
            const Line* edge = end == 0 ? r.startEdge : r.endEdge;
            // An end is cut to the outline only along a straight edge; a span whose end was moved
            // has no edge there and keeps its plain end.
            if (edge != nullptr && !edge->isArc()) {
                beam->setEndCutToSegment(end, 5, edge->getPvector());
            }
        }
        const double length = beam->getLength();
        const double e = length - 2.0 * foot;
        std::vector<double> stations;
        if (e <= 0.0) {
            stations.push_back(length / 2.0);
        } else {
            // Posts start 1 ft in from each end and stand less than 8 ft apart. A 20 ft beam has e
            // = 18 ft and four posts, at 1, 7, 13 and 19 ft. As e is positive there are at least
            // two posts, so posts - 1 is not zero; beams up to 2 ft get one in the middle.
            const int32_t posts = int32_t(std::trunc(e / (8.0 * foot) + 2.0));
            for (int32_t i = 0; i < posts; ++i) {
                stations.push_back(foot + e * double(i) / double(posts - 1));
            }
        }
        for (const double at : stations) {
            const Location2 point = beam->getAxis().getPointAlong(at, STARTV);
            if (below != nullptr) {
                const room* over = room::findAt(*below, point);
                // No post is placed where the floor below has a room of a type other than 0; the
                // beam itself stays.
                if (over != nullptr && over->getRoomType() != 0) {
                    continue;
                }
            }
            Slab* footing = nullptr;
            frameBox* post = where.placeDeckPost(point, footing, beamWidth);
            if (footing != nullptr) {
                footing->setPolyType(3);
                where.getPicture().addObject(footing, -1, 1);
            }
            if (post == nullptr) {
                continue;
            }
            post->setKind(frameBox::Kind::isDeck, true);
            if (post->getDepth() < inch) {
                delete post;
                continue;
            }
            where.getPicture().addObject(post, -1, 1);
            // A post the user has hidden the layer of would not be seen.
            post->showLayersIn(*document);
        }
    }
}

// --- The driver ---------------------------------------------------------------------------------

void frameDeckPlatform(platForm& platform, plan& where)
{
    // The order of the run matters: planking yields the regions, these yield the joist direction
    // and guides, framing reads the joist lines, and blocking and beams follow. Without a plan,
    // deck room or parameters nothing is changed.
    plan* own = platform.getPlatformPlan();
    if (own == nullptr) {
        return;
    }
    SparsePtrArray<room*>& rooms = own->getRooms();
    const int32_t roomNo = platform.getRoomNo();
    room* deck = roomNo >= 0 && roomNo < rooms.size() ? rooms.getAt(roomNo) : nullptr;
    const roomParam* parameters = deck != nullptr ? deck->getRoomPar() : nullptr;
    if (parameters == nullptr) {
        return;
    }
    // The parameters hold sizes as whole steps; multiplying by the step turns them into model
    // units.
    const double step = gFineIncrement;
    const double plankWidth = parameters->getPlankWidth() * step;
    const double plankGap = parameters->getPlankGap() * step;
    const double overhang = parameters->getPlankOverhang() * step;
    int32_t borderCount = parameters->getBorderPlankCount();
    const uint32_t flags = parameters->getFlags();
    const bool herringbone = (flags & roomParam::kHerringbone) != 0;
    const Line* firstEdge = platform.getFirstLine();
    const Location2 origin = firstEdge != nullptr ? firstEdge->getStart() : Location2(0.0, 0.0);
    const double angle = parameters->isPlankDirectionDefault() ? 0.0 : parameters->getPlankDirection() * kDeckPi / 180.0;
    // A default plank direction gives a line of zero length, a set one a line of length 1.
    // layDeckPlanking takes the line by reference, and the joist guides use it as that call leaves
    // it.
    pvector plankLine(origin, Vector2(std::cos(angle), std::sin(angle), parameters->isPlankDirectionDefault() ? 0.0 : 1.0));

    // Lives until the function returns, so chains and joist lines remain in the picture while the
    // platform is split and framed.
    deckRunLists lists;
    deckRegionList& regions = lists.regions;
    deckPolyLineList& chains = lists.chains;
    deckLineList& joistLines = lists.joistLines;
    deckLineList& blockingGuides = lists.blockingGuides;
    markEdgesAlongWalls(platform, *own, 1);
    layDeckPlanking(platform, plankLine, regions, plankWidth, plankGap, overhang, borderCount,
                    (flags & roomParam::kNoBorderAgainstWalls) != 0, herringbone);
    // Computed after the planking, because layDeckPlanking takes borderCount by reference and may
    // change it.
    const double band = (plankWidth + plankGap) * std::max(0, borderCount);
    // Planks of 5.5 in with a gap of 0.125 in make 11.25 in for two rows, which counts as no band,
    // and 16.875 in for three, which is kept.
    const double givenBand = band > double(gUnitsPerFoot) ? band : 0.0;
    const double herringboneWidth = herringbone ? plankWidth : 0.0;
    Vector2 joistDirection(0.0, 0.0, 0.0);
    makeDeckJoistGuides(regions, platform, *parameters, plankLine, givenBand, herringboneWidth, chains, joistLines,
                        blockingGuides, joistDirection);

    Document* document = where.getDocument();
    std::vector<platForm*> pieces{&platform};
    if (document != nullptr) {
        document->splitPlatformsByJoistLines(&platform, &pieces);
        // With no pieces returned, the platform is framed whole.
        if (pieces.empty()) {
            pieces.push_back(&platform);
        }
        for (platForm* piece : pieces) {
            framePlatform(*piece, *document, true);
        }
    }
    markDecksOnPlatform(*own, platform, true);
    // A different first piece shows that the platform was split. The pieces served for framing
    // alone, so they are removed and deleted, and the original platform goes back into the plan.
    if (!pieces.empty() && pieces.front() != &platform) {
        for (platForm* piece : pieces) {
            if (piece != &platform) {
                own->removePlatform(piece);
                delete piece;
            }
        }
        own->addPlatform(&platform, -1);
    }
    where.tidyAutoFraming();
    addDeckBlockingRows(blockingGuides, platform, where);
    if (givenBand == 0.0) {
        addEdgeBlocking(platform, where, regions, joistDirection, band);
    }
    pvector beamLine;
    uint8_t ledgerFound = 0;
    findLedgerEdge(platform, *own, beamLine, ledgerFound, nullptr);
    const Vector2 d = beamLine.getVector();
    // Beams have to cross the joists. When the ledger runs within 45 degrees of them, the line is
    // turned a quarter and the ledger no longer counts, so beam lines are spread over the full
    // extent of the deck.
    if (std::fabs(joistDirection.cross(d)) < 0.707) {
        beamLine = pvector(beamLine.getStart(), Vector2(d.dy, -d.dx, d.length));
        ledgerFound = 0;
    }
    // Width and spacing are turned into model units here, but the depth stays in steps because
    // buildDeckBeamsAndPosts does that conversion itself.
    placeDeckBeamLines(platform, where, beamLine, ledgerFound != 0, parameters->getDeckSupportWidth() * step,
                       parameters->getDeckSupportDepth(), parameters->getDeckSupportSpacing() * step,
                       parameters->getDeckSupportStyle());
}
