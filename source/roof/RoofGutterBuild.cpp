// The gutter build: after the roof edge analysis, every gutter of the
// document is made again along the level fascia edges of the roof planes,
// edges that meet end to end running on in one gutter.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "foundation/Vector2.h"
#include "roof/Gutter.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/RoofEdgeGeometry.h"
#include "roof/roofParms.h"

using namespace roof_edges;

namespace {

constexpr uint32_t kGutterCeilingPlane = 0x4000;
constexpr uint32_t kGutterTrussBase = 0x8000;
constexpr uint32_t kGutterNoGutterLoop = 0x10000;

// One candidate roof edge. The shared copy of the plane stays alive as long as an entry uses it,
// because the edge is measured again after the plane walk. A null line means that the edge got no
// gutter.
struct GutterEntry {
    std::shared_ptr<Roof> copy;
    picture* home = nullptr;
    int32_t edge = 0;
    Line* line = nullptr;
};

// Looks the gutter up from the line each time, since joining moves lines to another gutter and
// deletes the emptied one.
Gutter* rgb_gutterOf(const Line* line)
{
    return line != nullptr ? dynamic_cast<Gutter*>(line->getOwnerPolyLine()) : nullptr;
}

// Crosses the two lines as if endless. With p (0,0), d (1,0), q (10,5) and e (0,1), den is 1 and t
// is 10, giving (10,0). Near-parallel lines return false and leave the output untouched.
bool rgb_intersection(const Line& a, const Line& b, Location2& at)
{
    const Location2 p = a.getEndPoint(STARTV);
    const Location2 q = b.getEndPoint(STARTV);
    const Vector2 d = a.getDirection(STARTV);
    const Vector2 e = b.getDirection(STARTV);
    const double den = d.dx * e.dy - d.dy * e.dx;
    if (std::fabs(den) < 0.01) {
        return false;
    }
    const double t = ((q.x - p.x) * e.dy - (q.y - p.y) * e.dx) / den;
    at = Location2(p.x + t * d.dx, p.y + t * d.dy);
    return true;
}

} // namespace

void roofParms::buildGutters()
{
    if (mDocument == nullptr) {
        return;
    }
    const double u = unitScale();
    std::vector<GutterEntry> entries;
    std::vector<Gutter*> made;
    RoofPlaneIterator walk(*mDocument, -1, RoofPlaneIterator::kOuterPlanes);
    while (Roof* plane = walk.next()) {
        const uint32_t flags = plane->getRoofFlags();
        if ((flags & (Roof::kNoFaces | kGutterTrussBase | kGutterCeilingPlane | kGutterNoGutterLoop)) != 0 ||
            (plane->getBuildOption(0) == 0 && plane->getBuildOption(2) == 0)) {
            continue;
        }
        auto copy = std::make_shared<Roof>(*plane, false);
        const Vec3 n = upNormal(*copy);
        // A baseline of zero length gives no direction, so the plane's level direction stands in.
        const Vector2 along = copy->getBaseline().getLength() > 0.0 ? copy->getBaseline().getDirection(STARTV)
                                                                    : copy->getLevelDirection();
        for (int32_t i = 0; i < copy->numEdges(); ++i) {
            if (!copy->hasEdgeFace(i)) {
                continue;
            }
            // Added before the remaining tests, so a rejected edge still takes part in the search
            // for meetings, with a null line.
            entries.push_back({copy, homePicture(*mDocument, *plane), i, nullptr});
            const Line& edge = copy->getLine(i);
            const Vector2 d = edge.getDirection(STARTV);
            // An edge running against the baseline stays only if the normal leans to its left in
            // plan. With along (1,0) and d (-1,0), a normal leaning (0,-0.5) gives -0.5 and
            // passes; (0,0.5) gives 0.5 and is skipped.
            if (d.dx * along.dx + d.dy * along.dy < 0.0 && !(n[0] * d.dy - n[1] * d.dx < 0.0)) {
                continue;
            }
            const Segment3 seg = edgeSegment3(*copy, i);
            const double length = edge.getLength();
            if (length < 3.0 * u || std::fabs(vecUnit(seg.vector)[2]) > 0.01) {
                continue;
            }
            const Location2 a = edge.getEndPoint(STARTV);
            const Location2 b = edge.getEndPoint(ENDV);
            const Location2 mid((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
            const double middle = copy->getHeightAt(mid.x, mid.y, Roof::kReferenceSurface);
            // The reference surface must be level too, as its height at the midpoint becomes the
            // elevation of the whole gutter. An edge 200 long allows a difference of 2.
            if (std::fabs(copy->getHeightAt(a.x, a.y, Roof::kReferenceSurface) - middle) > 0.01 * length) {
                continue;
            }
            auto* gutter = new Gutter(getDefaultGutter(), true, true);
            gutter->deleteAllEdges();
            gutter->setClosed(false);
            gutter->setElevation(middle);
            auto* line = new Line(edge.getPvector());
            gutter->appendEdge(line);
            made.push_back(gutter);
            entries.back().line = line;
        }
    }

    std::vector<Segment3> segments;
    // One segment per entry in the same order, so the indices m and n of a meeting also index
    // entries.
    for (const GutterEntry& entry : entries) {
        segments.push_back(edgeSegment3(*entry.copy, entry.edge));
    }
    const std::vector<EdgeMeeting> meetings = meetingEnds(segments, u / 2.0);
    for (const EdgeMeeting& meeting : meetings) {
        Line* first = entries[meeting.m].line;
        Line* second = entries[meeting.n].line;
        if (first == nullptr || second == nullptr) {
            continue;
        }
        // a ends where b starts.
        Line* a = meeting.k == 1 ? first : second;
        Line* b = meeting.k == 1 ? second : first;
        Gutter* ga = rgb_gutterOf(a);
        Gutter* gb = rgb_gutterOf(b);
        // Joins only the last edge of one open gutter to the first edge of another, which keeps
        // every run in order from head to tail.
        if (ga == nullptr || gb == nullptr || ga->isClosed() || gb->isClosed() ||
            &ga->getLine(ga->numEdges() - 1) != a || &gb->getLine(0) != b) {
            continue;
        }
        // The run has come back to its own start: with four edges in a ring, three meetings chain
        // them and the fourth closes the gutter.
        if (ga == gb) {
            ga->setClosed(true);
            continue;
        }
        // Taking the first edge each time preserves the order, and gb is empty before it is
        // deleted.
        while (gb->numEdges() > 0) {
            Line* moved = &gb->getLine(0);
            gb->removeEdge(moved);
            ga->appendEdge(moved);
        }
        made.erase(std::remove(made.begin(), made.end(), gb), made.end());
        delete gb;
        Location2 at;
        // Both ends move to the shared corner; nearly parallel edges keep the ends they had.
        if (rgb_intersection(*a, *b, at)) {
            a->setEndPoint(1, at);
            b->setEndPoint(0, at);
        }
    }

    removeAllGutters();
    // Joined edges share one gutter, so it is placed once, in the picture of the first entry that
    // leads to it.
    std::set<const Gutter*> placed;
    for (const GutterEntry& entry : entries) {
        Gutter* gutter = rgb_gutterOf(entry.line);
        if (gutter == nullptr || placed.count(gutter) != 0) {
            continue;
        }
        placed.insert(gutter);
        gutter->recalculate();
        if (entry.home != nullptr) {
            entry.home->addObject(gutter, -1, 1);
        } else {
            delete gutter;
        }
    }
    for (Gutter* gutter : made) {
        if (placed.count(gutter) == 0) {
            delete gutter;
        }
    }
}
