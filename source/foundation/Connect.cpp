#include "foundation/Connect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/Line.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "rooms/roomLine.h"

namespace {

double unitLength()
{
    return gRoundUnitsPerInch;
}

double pointDistance(const Location2& a, const Location2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// One round of matching over all pairs of items (o before j): o's start
// against j's end, then o's end against j's start. A closer match replaces an
// earlier one unless that end is locked; a match between segments of the same
// owner that is close enough wins and locks both ends.
void matchItems(std::span<ConnectItem> items)
{
    const double sameOwnerReach = 0.1 * unitLength();
    const auto count = static_cast<int32_t>(items.size());
    for (int32_t o = 0; o < count; ++o) {
        ConnectItem& a = items[static_cast<std::size_t>(o)];
        for (int32_t j = o + 1; j < count; ++j) {
            ConnectItem& b = items[static_cast<std::size_t>(j)];
            const bool sameOwner = a.owner == b.owner;
            for (int k = 0; k < 2; ++k) {
                // k 0: a's start meets b's end; k 1: a's end meets b's start.
                const Location2 atA = a.segment.getEndPoint(k == 0 ? STARTV : ENDV);
                const Location2 atB = b.segment.getEndPoint(k == 0 ? ENDV : STARTV);
                double& distanceA = k == 0 ? a.prevDistance : a.nextDistance;
                double& distanceB = k == 0 ? b.nextDistance : b.prevDistance;
                uint8_t& lockA = k == 0 ? a.prevLocked : a.nextLocked;
                uint8_t& lockB = k == 0 ? b.nextLocked : b.prevLocked;
                const double v = pointDistance(atA, atB);
                const double c = std::min(distanceA, distanceB);
                const bool same = sameOwner && v < sameOwnerReach && v < 2.0 * c;
                if ((v < c && lockA == 0 && lockB == 0) || same) {
                    distanceA = v;
                    distanceB = v;
                    if (k == 0) {
                        a.prev = static_cast<int16_t>(j);
                        b.next = static_cast<int16_t>(o);
                    } else {
                        a.next = static_cast<int16_t>(j);
                        b.prev = static_cast<int16_t>(o);
                    }
                    lockA = same ? 1 : 0;
                    lockB = same ? 1 : 0;
                }
            }
        }
    }
}

// Matches until every remaining item has a link: items without one are
// dropped (the others move to the front in their order) and the rest are
// matched again from scratch. Answers how many items remain.
std::size_t matchUntilStable(std::span<ConnectItem> items)
{
    std::size_t count = items.size();
    for (;;) {
        std::span<ConnectItem> live = items.first(count);
        for (ConnectItem& item : live) {
            item.resetLinks();
        }
        matchItems(live);
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (live[i].prev >= 0 || live[i].next >= 0) {
                if (kept != i) {
                    live[kept] = live[i];
                }
                ++kept;
            }
        }
        if (kept == count) {
            return count;
        }
        count = kept;
    }
}

Line* makeLine(const pvector& segment, int16_t attribute, int32_t flags)
{
    auto* line = new Line(segment);
    line->setTag(attribute);
    if ((flags & kConnectRoomLines) != 0) {
        roomLine& record = line->getOrCreateRoomLine();
        record.setFlags(uint8_t(record.getFlags() | roomLine::kAroundBox));
    }
    return line;
}

// Moves the end of one line and the start of the next to the crossing of
// their lines, unless they are parallel; true when they are parallel.
bool meetAtCrossing(Line& before, Line& after)
{
    bool parallel = false;
    const Location2 crossing = before.getPvector().intersect(after.getPvector(), parallel, 0.01);
    if (!parallel) {
        before.setEndPoint(ENDV, crossing);
        after.setEndPoint(STARTV, crossing);
    }
    return parallel;
}

// Closes the loop between the last line and the first one.
void closeLoop(polyLineS2& poly, int32_t flags)
{
    Line* first = poly.getFirstLine();
    Line* last = poly.getLastLine();
    if (first == nullptr || last == nullptr || first == last) {
        return;
    }
    if (!meetAtCrossing(*last, *first)) {
        return;
    }
    const Location2 gapStart = last->getEndPoint(ENDV);
    const Location2 gapEnd = first->getEndPoint(STARTV);
    const double gap = pointDistance(gapStart, gapEnd);
    if (gap > 0.01 * unitLength() || (flags & kConnectKeepCollinear) != 0) {
        if (gap > 0.0001) {
            poly.appendEdge(makeLine(pvector(gapStart, gapEnd), 0, flags));
        }
        return;
    }
    if (last->getPvector().getVector().isSameDirection(first->getPvector().getVector(), 0.0001)) {
        // The last line continues into the first one: the first takes it over.
        first->setEndPoint(STARTV, last->getEndPoint(STARTV));
        poly.deleteEdge(last);
    }
}

// Segments closer than this at their ends are cut out of each other.
double backToBackReach()
{
    return 0.5 * unitLength();
}

// Cuts the overlap (a part of the item's own line) out of an item. The part
// before the overlap stays as the item when long enough; the part after it
// becomes a new item, or the item itself when nothing stayed before it. An
// item covered entirely is marked removed.
void cutOverlap(std::vector<ConnectItem>& items, std::vector<bool>& removed, std::size_t index,
                const pvector& overlap)
{
    // Checked access: the table only ever grows by appending.
    ConnectItem& item = items.at(index);
    const double reach = backToBackReach();
    const pvector segment = item.segment;
    double from = segment.distanceAlong(STARTV, overlap.getStart());
    double to = segment.distanceAlong(STARTV, overlap.getEndPoint(ENDV));
    if (from > to) {
        std::swap(from, to);
    }
    const bool keepBefore = from > reach;
    const bool keepAfter = segment.getLength() - to > reach;
    const pvector after(segment.getPointAlong(to, STARTV), segment.getEndPoint(ENDV));
    if (keepBefore) {
        item.segment = pvector(segment.getStart(), segment.getPointAlong(from, STARTV));
    }
    if (keepAfter && keepBefore) {
        ConnectItem piece = item;
        piece.segment = after;
        items.push_back(piece); // item is not used past this point
        removed.push_back(false);
    } else if (keepAfter) {
        item.segment = after;
    } else if (!keepBefore) {
        removed.at(index) = true;
    }
}

// Removes the parts where two segments run back to back: parallel, opposite,
// within 0.5 U of each other and overlapping by more than 0.5 U. The table
// grows with every piece that a cut leaves over, so any number of overlapping
// outlines is cut completely.
void removeBackToBack(std::vector<ConnectItem>& items)
{
    const double reach = backToBackReach();
    std::vector<bool> removed(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size() && !removed[i]; ++j) {
            if (removed[j]) {
                continue;
            }
            const pvector first = items[i].segment;
            const pvector second = items[j].segment;
            const Vector2& a = first.getVector();
            const Vector2& b = second.getVector();
            if (!(std::fabs(a.cross(b)) < 0.0001 && a.dot(b) < 0.0)) {
                continue;
            }
            const Location2& s = second.getStart();
            const double across =
                std::fabs(a.dx * (s.y - first.getStart().y) - a.dy * (s.x - first.getStart().x));
            if (!(across < reach)) {
                continue;
            }
            bool noOverlap = false;
            const pvector overlap = first.overlapWith(second, noOverlap);
            if (noOverlap || !(overlap.getLength() > reach)) {
                continue;
            }
            // The same overlap seen on the second item's line.
            bool noOverlapBack = false;
            const pvector overlapBack = second.overlapWith(first, noOverlapBack);
            cutOverlap(items, removed, i, overlap);
            if (!noOverlapBack) {
                cutOverlap(items, removed, j, overlapBack);
            }
        }
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (!removed[k]) {
            items[kept++] = items[k];
        }
    }
    items.resize(kept);
}

} // namespace

void ConnectItem::resetLinks()
{
    prev = -1;
    next = -1;
    prevDistance = 0.5 * unitLength();
    nextDistance = 0.5 * unitLength();
    prevLocked = 0;
    nextLocked = 0;
}

int32_t connectSegments(std::span<ConnectItem> items, std::span<polyLineS2*> polylines, int32_t flags)
{
    if (items.size() > static_cast<std::size_t>(kMaxConnectItems)) {
        VIX_ASSERT(items.size() <= static_cast<std::size_t>(kMaxConnectItems));
        items = items.first(static_cast<std::size_t>(kMaxConnectItems));
    }
    const std::size_t count = matchUntilStable(items);
    std::span<ConnectItem> live = items.first(count);
    const bool mergeCollinear = (flags & kConnectKeepCollinear) == 0;

    int32_t numPoly = 0;
    for (;;) {
        auto start = std::find_if(live.begin(), live.end(), [](const ConnectItem& item) { return item.prev >= 0; });
        if (start == live.end() || numPoly >= static_cast<int32_t>(polylines.size())) {
            return numPoly;
        }
        VIX_ASSERT(numPoly >= 0);
        auto* poly = new polyLineS2;
        polylines[static_cast<std::size_t>(numPoly)] = poly;

        auto current = static_cast<std::size_t>(start - live.begin());
        Line* previous = nullptr;
        bool open = false;
        for (;;) {
            ConnectItem& item = live[current];
            Line* line = makeLine(item.segment, item.lineAttribute, flags);
            poly->appendEdge(line);
            if (previous != nullptr) {
                meetAtCrossing(*previous, *line);
            }
            previous = line;
            item.prev = -1;

            int16_t following = item.next;
            // Collinear continuations lengthen the line.
            while (following >= 0 && live[static_cast<std::size_t>(following)].prev >= 0 && mergeCollinear &&
                   live[static_cast<std::size_t>(following)].segment.getVector().isSameDirection(
                       line->getPvector().getVector(), 0.0001)) {
                ConnectItem& continued = live[static_cast<std::size_t>(following)];
                line->setEndPoint(ENDV, continued.segment.getEndPoint(ENDV));
                continued.prev = -1;
                following = continued.next;
            }
            if (following < 0) {
                open = true;
                break;
            }
            if (live[static_cast<std::size_t>(following)].prev < 0) {
                break; // back at a used item: the loop closes
            }
            current = static_cast<std::size_t>(following);
        }
        if (open) {
            // An open chain gives no polyline; its items stay used.
            VIX_ASSERT(numPoly >= 0);
            delete poly;
            polylines[static_cast<std::size_t>(numPoly)] = nullptr;
            continue;
        }
        closeLoop(*poly, flags);
        poly->setClosed(true);
        poly->recalculate();
        if (poly->numEdges() > 2) {
            ++numPoly;
        } else {
            VIX_ASSERT(numPoly >= 0);
            delete poly;
            polylines[static_cast<std::size_t>(numPoly)] = nullptr;
        }
    }
}

int32_t connectCabinetOutlines(std::span<lobject* const> planObjects, int32_t height, uint8_t kind,
                               std::span<polyLineS2*> polylines, int32_t flags)
{
    // Room for 24 points per plan object; a cabinet adds its points only
    // while 12 more fit.
    const std::size_t pointRoom = planObjects.size() * 24;
    std::vector<Location2> points;
    std::vector<int32_t> owners;
    // The cabinets outlined together: an end turning the corner with a
    // partner among them is left open for the partner's outline to go on.
    std::vector<const cabinet*> outlined;
    for (lobject* object : planObjects) {
        const auto* box = dynamic_cast<const cabinet*>(object);
        if (box != nullptr && box->getKind() == kind) {
            outlined.push_back(box);
        }
    }
    for (const cabinet* box : outlined) {
        if (!box->spansHeight(height) || points.size() + 12 > pointRoom) {
            continue;
        }
        const int32_t added = box->getOutlineAtHeight(1, height, points, nullptr, &outlined);
        owners.insert(owners.end(), static_cast<std::size_t>(std::max(added, 0)), box->getSequenceNumber());
    }

    // One item per point pair. The table holds every item, and grows with
    // the pieces that the back-to-back cuts leave over.
    std::vector<ConnectItem> items;
    items.reserve(points.size() / 2);
    for (std::size_t k = 0; k + 1 < points.size(); k += 2) {
        items.emplace_back(pvector(points[k], points[k + 1]), owners[k]);
    }
    removeBackToBack(items);
    return connectSegments(items, polylines, flags);
}
