// Building, sampling and testing terrain polygons.
#include "terrain/TerrainPolygon.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "terrain/TerrainPolyline.h"

namespace TerrainSpace {

// Leaves mTag alone, so a tag set before buildFrom survives the rebuild.
void TerrainPolygon::clear()
{
    mVertices.clear();
    mClosed = false;
    mHoles.clear();
}

void TerrainPolygon::buildFrom(const polyLine& line, double angleStep, double chordLength, double maxLength)
{
    clear();
    if (line.getEdges().empty()) {
        return;
    }
    const std::unique_ptr<polyLineS> straight(line.toSegments(angleStep, chordLength, maxLength));
    if (straight == nullptr) {
        return;
    }
    // Taken from the source line, not from straight, since toSegments closes what it makes.
    mClosed = line.isClosed();
    const std::vector<Line*> edges = straight->getEdges();
    for (const Line* edge : edges) {
        mVertices.emplace_back(edge->getStart(), 0.0);
    }
    // Each edge gave only its start, so an open line still lacks its last point; a closed one
    // would repeat its first.
    if (!mClosed && !edges.empty()) {
        mVertices.emplace_back(edges.back()->getEndPoint(ENDV), 0.0);
    }
    const auto* outer = dynamic_cast<const polyLineS*>(&line);
    if (outer != nullptr && !outer->isContained()) {
        for (const polyLineS* loop = outer->getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
            TerrainPolygon hole;
            // A loop alone: its own chain is not followed again.
            const polyLineS single(*loop, false, true);
            hole.buildFrom(single, angleStep, chordLength, maxLength);
            // A hole counts as a ring whatever the loop's own closed state, so sample and
            // onBoundary take in its closing side.
            hole.mClosed = true;
            mHoles.push_back(std::move(hole));
        }
    }
}

std::vector<Location3> TerrainPolygon::sample(double spacing) const
{
    std::vector<Location3> out;
    if (mVertices.empty()) {
        return out;
    }
    const size_t n = mVertices.size();
    // n - 1 cannot wrap, as an empty outline has returned already; one vertex gives no side even
    // when closed. A closed square of side 10 at spacing 4 gets ceil(2.5) = 3 pieces a side: 4
    // corners and 8 points between.
    const size_t sides = mClosed && n > 1 ? n : n - 1;
    out.push_back(mVertices.front());
    for (size_t i = 0; i < sides; ++i) {
        const Location3& a = mVertices[i];
        const Location3& b = mVertices[(i + 1) % n];
        appendPointsBetween(out, a, b, spacing);
        // The closing side ends on the first vertex, given already.
        if (i + 1 < n) {
            out.push_back(b);
        }
    }
    return out;
}

void TerrainPolygon::crossRing(const Location2& point, bool& inside) const
{
    const size_t n = mVertices.size();
    // Starting j at the last vertex takes in the closing side whether or not mClosed is set.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Location3& a = mVertices[i];
        const Location3& b = mVertices[j];
        // A vertex level with the point counts as not above it, so a ray through a vertex where
        // the ring passes from below to above flips once. Level sides fail this test before the
        // division by b.y - a.y.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
}

bool TerrainPolygon::contains(const Location2& point) const
{
    if (mVertices.size() < 3) {
        return false;
    }
    bool inside = false;
    crossRing(point, inside);
    // Inside the outline and in none of its holes; a hole's own children
    // (islands) are inside again.
    return inside && std::none_of(mHoles.begin(), mHoles.end(),
                                  [&](const TerrainPolygon& hole) { return hole.contains(point); });
}

TerrainPolygonIndex::TerrainPolygonIndex(const TerrainPolygon& polygon)
{
    const std::vector<Location3>& v = polygon.getVertices();
    const size_t n = v.size();
    mUsable = n >= 3;
    for (const TerrainPolygon& hole : polygon.getHoles()) {
        mHoles.emplace_back(hole);
    }
    if (!mUsable) {
        return;
    }
    const TerrainBox box = polygon.getBox();
    const size_t bands = std::max<size_t>(1, size_t(std::sqrt(double(n))));
    mLowY = box.yFrom;
    mBandHeight = (box.yTo - box.yFrom) / double(bands);
    mBands.resize(bands);
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Side side{v[i].x, v[i].y, v[j].x, v[j].y};
        size_t from = 0;
        size_t to = bands - 1;
        // A ring without height cannot be divided into bands: its sides go into all of them, and
        // crossings looks in the first.
        if (mBandHeight > 0.0) {
            // With mLowY 0 and bands 2 high, a side from y 3 to y 7 goes into bands 1 to 3. The
            // clamp puts the very top of the ring into the last band.
            from = size_t(std::clamp((std::min(side.ay, side.by) - mLowY) / mBandHeight, 0.0, double(bands - 1)));
            to = size_t(std::clamp((std::max(side.ay, side.by) - mLowY) / mBandHeight, 0.0, double(bands - 1)));
        }
        for (size_t b = from; b <= to; ++b) {
            mBands[b].push_back(side);
        }
    }
}

bool TerrainPolygonIndex::crossings(const Location2& point) const
{
    size_t band = 0;
    if (mBandHeight > 0.0) {
        const double at = (point.y - mLowY) / mBandHeight;
        // The negated comparison turns away NaN too. A point exactly at the top gives the band
        // count itself, which the line below pulls back into the last band.
        if (!(at >= 0.0) || at > double(mBands.size())) {
            return false; // beyond the ring's height
        }
        band = std::min(mBands.size() - 1, size_t(at));
    }
    bool inside = false;
    // The band comes from the constructor's formula, so a side that spans the point's y is found
    // here, and only once.
    for (const Side& s : mBands[band]) {
        if ((s.ay > point.y) != (s.by > point.y) && point.x < (s.bx - s.ax) * (point.y - s.ay) / (s.by - s.ay) + s.ax) {
            inside = !inside;
        }
    }
    return inside;
}

bool TerrainPolygonIndex::contains(const Location2& point) const
{
    if (!mUsable || !crossings(point)) {
        return false;
    }
    return std::none_of(mHoles.begin(), mHoles.end(), [&](const TerrainPolygonIndex& hole) { return hole.contains(point); });
}

} // namespace TerrainSpace
