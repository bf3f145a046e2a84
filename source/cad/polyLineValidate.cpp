// Self-crossings of polylines, their splitting into simple pieces, and the
// checks of region outlines.
#include "cad/polyLineValidate.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "cad/CadIntersection.h"
#include "cad/PolygonBoolean.h"
#include "cad/cirArc.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/utility.h"

namespace {

constexpr const char* kPolyLineValidateSource = "POLYLINE";
// Edges shorter than this take no part in the crossing search.
constexpr double kTinyEdge = 2.220446049250313e-13;
// The work list and the results of a split stop growing here.
constexpr size_t kPolyLineValidateMostPieces = 1000;
constexpr long long kPolyLineValidateTooManyPieces = 314003669;

constexpr int32_t kHoleOutsideContainer = 272004889;
constexpr int32_t kHoleRunsAsOutline = 272004882;
constexpr int32_t kHoleOutsideOutline = 272004883;
constexpr int32_t kCrossingNamed = 272032148;
constexpr int32_t kCrossingUnnamed = 272032142;

// Splits the edge at the point: the edge keeps the part up to the point and a
// copy of it, inserted after it, takes the rest. Answers the copy.
Line* splitEdgeAt(polyLine& poly, Line* edge, const Location2& point)
{
    auto* second = dynamic_cast<Line*>(edge->clone());
    if (second == nullptr) {
        return nullptr;
    }
    edge->stretchEndTo(ENDV, point);
    second->stretchEndTo(STARTV, point);
    poly.insertEdge(second, edge->getListIndex() + 1);
    return second;
}

// The types whose outlines the validation checks for orientation and
// crossings: landings, polylines with heights, roofs, roof sections,
// countertops, polyline solids and slabs.
bool isCheckedRegionType(int16_t type)
{
    switch (type) {
    case 47: case 49: case 50: case 53: case 109: case 119: case 263:
        return true;
    default:
        return false;
    }
}

void reportDefect(int32_t code, int line)
{
    getMessagingSystem().report(kPolyLineValidateSource, line, kWarning, code);
}

} // namespace

bool isProperPolygonShape(const polyLine& poly)
{
    const std::vector<Line*> edges = poly.getEdges();
    if (edges.size() < 2) {
        return false;
    }
    if (edges.size() > 2) {
        return true;
    }
    return edges[0]->which() == 40 || edges[1]->which() == 40;
}

// --- Crossings ------------------------------------------------------------------------

Line* polyLine::nextLongEdge(Line* edge, double minLength) const
{
    if (edge == nullptr || edge->getOwnerPolyLine() != this) {
        return nullptr;
    }
    const int32_t count = numEdges();
    int32_t index = edge->getListIndex();
    for (int32_t k = 1; k < count; ++k) {
        index = index + 1 < count ? index + 1 : 0;
        if (isEdgeSlotEmpty(index)) {
            continue;
        }
        Line* candidate = &getLine(index);
        if (candidate->getLength() > minLength) {
            return candidate;
        }
    }
    return nullptr;
}

polyLine::Crossing polyLine::findSelfIntersection() const
{
    const std::vector<Line*> edges = getEdges();
    // Each edge's bounds (an arc's whole circle) and the long edge after it,
    // so that the pairs far apart cost a comparison each.
    struct Extent {
        double minX, minY, maxX, maxY;
    };
    std::vector<Extent> extents;
    std::vector<Line*> following;
    extents.reserve(edges.size());
    following.reserve(edges.size());
    for (Line* edge : edges) {
        const Location2 p = edge->getStart();
        const Location2 q = edge->getEndPoint(ENDV);
        Extent e{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
        if (edge->isArc()) {
            const Location2 c = static_cast<const cirArc&>(*edge).getCenter();
            const double r = edge->getRadius();
            e = Extent{c.x - r, c.y - r, c.x + r, c.y + r};
        }
        const double margin = 1e-9 * (1.0 + std::max({std::fabs(e.minX), std::fabs(e.maxX), std::fabs(e.minY),
                                                      std::fabs(e.maxY)}));
        extents.push_back(Extent{e.minX - margin, e.minY - margin, e.maxX + margin, e.maxY + margin});
        following.push_back(nextLongEdge(edge, kTinyEdge));
    }
    // The pairs whose bounds meet, found by a sweep along x and then taken in
    // the order of a plain double loop over the edges, so that the crossing
    // answered is the same as that loop's first.
    std::vector<uint32_t> byLeft(edges.size());
    for (uint32_t k = 0; k < byLeft.size(); ++k) {
        byLeft[k] = k;
    }
    std::sort(byLeft.begin(), byLeft.end(), [&](uint32_t u, uint32_t v) {
        return extents[u].minX < extents[v].minX || (extents[u].minX == extents[v].minX && u < v);
    });
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    std::vector<uint32_t> active;
    for (const uint32_t k : byLeft) {
        const Extent& e = extents[k];
        std::erase_if(active, [&](uint32_t other) { return extents[other].maxX < e.minX; });
        for (const uint32_t other : active) {
            if (!(extents[other].maxY < e.minY || e.maxY < extents[other].minY)) {
                pairs.emplace_back(k, other);
                pairs.emplace_back(other, k);
            }
        }
        active.push_back(k);
    }
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [i, j] : pairs) {
        Line* a = edges[i];
        Line* b = edges[j];
        if (!(a->getLength() >= kTinyEdge) || !(b->getLength() >= kTinyEdge)) {
            continue;
        }
        const bool bFollowsA = following[i] == b;
        const bool aFollowsB = following[j] == a;
        // Neighbours meet at their shared vertex; only an arc can meet
        // its neighbour a second time.
        if ((bFollowsA && aFollowsB) || ((bFollowsA || aFollowsB) && !a->isArc() && !b->isArc())) {
            continue;
        }
        Location2 points[2];
        const int16_t found = cadObjectIntersection(*a, *b, points, 2);
        for (int16_t k = 0; k < found; ++k) {
            const Location2& p = points[k];
            int16_t end = STARTV;
            if (a->closestPoint(end, p) > 0.0 || b->closestPoint(end, p) > 0.0) {
                continue;
            }
            if ((bFollowsA && p.distanceTo(a->getEndPoint(ENDV)) < 0.001) ||
                (aFollowsB && p.distanceTo(a->getStart()) < 0.001)) {
                continue;
            }
            return Crossing{a, b, p};
        }
    }
    return Crossing{};
}

bool polyLine::hasSelfIntersection() const
{
    if (findSelfIntersection().edgeA != nullptr) {
        return true;
    }
    const auto* outer = dynamic_cast<const polyLineS*>(this);
    if (outer == nullptr || outer->isContained()) {
        return false;
    }
    for (const polyLineS* hole = outer->getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
        if (hole->findSelfIntersection().edgeA != nullptr) {
            return true;
        }
    }
    return false;
}

polyLine* polyLine::splitAtCrossing(Line* a, Line* b, const Location2& point)
{
    if (a == nullptr || b == nullptr || a == b || a->getOwnerPolyLine() != this || b->getOwnerPolyLine() != this) {
        return nullptr;
    }
    polyLine* piece = cloneEmpty();
    if (piece == nullptr) {
        return nullptr;
    }
    Line* secondA = splitEdgeAt(*this, a, point);
    Line* secondB = splitEdgeAt(*this, b, point);
    if (secondA == nullptr || secondB == nullptr) {
        delete piece;
        return nullptr;
    }
    const int32_t from = std::min(secondA->getListIndex(), secondB->getListIndex());
    const int32_t to = std::max(secondA->getListIndex(), secondB->getListIndex());
    std::vector<Line*> moving;
    for (int32_t i = from; i < to; ++i) {
        if (!isEdgeSlotEmpty(i)) {
            moving.push_back(&getLine(i));
        }
    }
    for (Line* edge : moving) {
        removeEdge(edge);
        piece->appendEdge(edge);
    }
    piece->setClosed(true);
    piece->clearCache();
    piece->recalculate();
    clearCache();
    recalculate();
    return piece;
}

void polyLine::splitSelfIntersecting(std::vector<polyLine*>& out)
{
    std::vector<polyLine*> work{this};
    std::vector<polyLine*> results;
    bool overflow = false;
    while (!work.empty() && !overflow) {
        polyLine* s = work.front();
        const Crossing crossing = s->findSelfIntersection();
        polyLine* piece = crossing.edgeA != nullptr ? s->splitAtCrossing(crossing.edgeA, crossing.edgeB, crossing.point)
                                                    : nullptr;
        if (piece != nullptr) {
            s->removeShortEdges(gRoundUnitsPerInch * 0.001, 0.0, 0.0, true);
            piece->removeShortEdges(gRoundUnitsPerInch * 0.001, 0.0, 0.0, true);
            if (!isProperPolygonShape(*piece)) {
                delete piece;
            } else if (work.size() > kPolyLineValidateMostPieces) {
                reportInternalError(kPolyLineValidateSource, __LINE__, kPolyLineValidateTooManyPieces);
                delete piece;
                overflow = true;
            } else {
                work.push_back(piece);
            }
            // The polyline split is examined again.
            continue;
        }
        work.erase(work.begin());
        s->clearCache();
        if (!(s->getArea() < 0.0)) {
            s->attachAllEdges(false);
        }
        results.push_back(s);
        if (results.size() > kPolyLineValidateMostPieces) {
            reportInternalError(kPolyLineValidateSource, __LINE__, kPolyLineValidateTooManyPieces);
            overflow = true;
        }
    }
    // What was not examined yet is handed out as it stands.
    results.insert(results.end(), work.begin(), work.end());
    out.insert(out.end(), results.begin(), results.end());
}

// --- Simple outlines -------------------------------------------------------------------

bool resolveToSimple(std::vector<polyLineS*>& polyA, bool keepNegative)
{
    if (polyA.size() != 1) {
        getMessagingSystem().assertionFailed(kPolyLineValidateSource, __LINE__, -1, "polyA.size() == 1");
        if (polyA.empty()) {
            return false;
        }
        polyA.resize(1);
    }
    polyLineS* whole = polyA.front();
    whole->clearCache();
    const double sign = whole->getSignedArea() < 0.0 && !keepNegative ? -1.0 : 1.0;

    std::vector<polyLine*> split;
    whole->splitSelfIntersecting(split);
    std::vector<polyLineS*> pieces;
    for (polyLine* piece : split) {
        if (auto* closed = dynamic_cast<polyLineS*>(piece)) {
            pieces.push_back(closed);
        } else {
            delete piece;
        }
    }
    if (pieces.size() == 1) {
        polyA.front() = pieces.front();
        return false;
    }
    std::vector<double> areas;
    polyLineS* main = nullptr;
    double best = 0.0;
    for (polyLineS* piece : pieces) {
        piece->clearCache();
        areas.push_back(piece->getSignedArea());
        if (sign * areas.back() > best) {
            best = sign * areas.back();
            main = piece;
        }
    }
    polyA.clear();
    if (main == nullptr) {
        for (polyLineS* piece : pieces) {
            delete piece;
        }
        return true;
    }
    polyA.push_back(main);
    const double largest = best;
    const double reference = gUnitsPerFoot;
    std::set<const polyLineS*> gone;
    for (size_t i = 0; i < pieces.size(); ++i) {
        polyLineS* piece = pieces[i];
        if (piece == main) {
            continue;
        }
        const double area = areas[i];
        if (std::fabs(area) <= reference * reference && std::fabs(area) < largest / 100.0) {
            gone.insert(piece);
            delete piece;
            continue;
        }
        if (area >= 0.0 || sign < 1.0) {
            polyA.push_back(piece);
            continue;
        }
        bool placed = false;
        for (size_t k = 0; k < pieces.size() && !placed; ++k) {
            polyLineS* outline = pieces[k];
            if (k == i || gone.count(outline) != 0 || !(areas[k] > 0.0) || !(outline->containsPolygon(*piece) > 0.0)) {
                continue;
            }
            placed = outline->addContained(piece, true);
        }
        if (!placed) {
            gone.insert(piece);
            delete piece;
        }
    }
    return true;
}

void subtractHole(polyLine* hole, std::vector<polyLine*>& outlines)
{
    if (hole == nullptr) {
        return;
    }
    hole->reverse(false);
    hole->clearCache();
    const size_t count = outlines.size();
    std::vector<polyLine*> kept;
    std::vector<polyLine*> further;
    for (size_t i = 0; i < count; ++i) {
        polyLine* outline = outlines[i];
        if (outline == nullptr) {
            kept.push_back(outline);
            continue;
        }
        std::vector<polyLine*> pieces;
        mergePolyLines(outline, hole, pieces, 2);
        if (!pieces.empty()) {
            kept.push_back(pieces.front());
            further.insert(further.end(), pieces.begin() + 1, pieces.end());
        }
        delete outline;
    }
    kept.insert(kept.end(), outlines.begin() + std::ptrdiff_t(count), outlines.end());
    kept.insert(kept.end(), further.begin(), further.end());
    outlines = std::move(kept);
}

bool resolveSelfIntersections(std::vector<polyLine*>& list, int32_t index, bool splitHoles, bool keepNegative)
{
    if (index < 0 || size_t(index) >= list.size()) {
        return false;
    }
    auto* whole = dynamic_cast<polyLineS*>(list[size_t(index)]);
    if (whole == nullptr) {
        return false;
    }
    std::vector<polyLineS*> holes;
    polyLineS* container = nullptr;
    whole->clearCache();
    if (whole->getSignedArea() > 0.0 && !whole->isContained()) {
        while (polyLineS* hole = whole->getNextLoop()) {
            hole->removeFromContainer();
            holes.push_back(hole);
        }
    } else if (whole->isContained()) {
        container = whole->getContainer();
        whole->removeFromContainer();
    }

    std::vector<polyLineS*> pieces{whole};
    const bool split = resolveToSimple(pieces, keepNegative);
    if (pieces.empty()) {
        if (list.size() == 1) {
            list.clear();
        } else {
            list[size_t(index)] = nullptr;
        }
        // The holes of an outline that is gone have nothing left to be holes of.
        for (polyLineS* hole : holes) {
            delete hole;
        }
        return split;
    }

    for (polyLineS* hole : holes) {
        std::vector<polyLineS*> holePieces{hole};
        if (splitHoles) {
            resolveToSimple(holePieces, true);
        }
        for (polyLineS* holePiece : holePieces) {
            holePiece->clearCache();
            const double holeArea = holePiece->getSignedArea();
            bool placed = false;
            for (polyLineS* outline : pieces) {
                if (outline->getSignedArea() > -holeArea && outline->containsPolygon(*holePiece) > 0.0) {
                    placed = outline->addContained(holePiece, true);
                    if (placed) {
                        break;
                    }
                }
            }
            if (placed) {
                continue;
            }
            std::vector<polyLine*> outlines(pieces.begin(), pieces.end());
            subtractHole(holePiece, outlines);
            delete holePiece;
            pieces.clear();
            for (polyLine* outline : outlines) {
                if (auto* closed = dynamic_cast<polyLineS*>(outline)) {
                    pieces.push_back(closed);
                } else {
                    delete outline;
                }
            }
        }
    }
    if (pieces.empty()) {
        list[size_t(index)] = nullptr;
        return split;
    }
    if (container != nullptr) {
        for (polyLineS* piece : pieces) {
            if (container->containsPolygon(*piece) > 0.0) {
                container->addContained(piece, false);
                break;
            }
        }
    }
    list[size_t(index)] = pieces.front();
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i]->getSignedArea() > 0.0) {
            list.push_back(pieces[i]);
        } else if (!pieces[i]->isContained()) {
            // A piece that is no outline and no hole would be owned by nobody.
            delete pieces[i];
        }
    }
    return split;
}

// --- Validation --------------------------------------------------------------------------

bool isTrussOutline(const polyLineS* poly)
{
    const Line* first = poly != nullptr ? poly->getFirstLine() : nullptr;
    return first != nullptr && first->getUtility() != nullptr && first->getUtilityType() == utility::kTrussPolyEdge;
}

bool polyLine::validate(bool)
{
    return false;
}

bool polyLineS::validate(bool report)
{
    const int16_t type = which();
    if (type == 56) {
        return false;
    }
    const bool roof = type == 50;
    if (isContained() && !(getContainer()->containsPolygon(*this) > 0.0)) {
        if (report) {
            reportDefect(kHoleOutsideContainer, __LINE__);
        }
        return true;
    }
    if (!isCheckedRegionType(type)) {
        return false;
    }
    bool defect = false;
    clearCache();
    const double area = getSignedArea();
    const auto* withHeights = dynamic_cast<const polyLineS2*>(this);
    if (area > 0.1 && isContained()) {
        if (report) {
            reportDefect(kHoleRunsAsOutline, __LINE__);
        }
        defect = true;
    } else if (area < -0.1 && isClosed() && !isContained()) {
        const bool allowed =
            type == 49 && (withHeights == nullptr || withHeights->getPolyType() == 14 || withHeights->getPolyType() == 0);
        defect = defect || !allowed;
    } else if (!isContained()) {
        for (polyLineS* hole = getNextLoop(); hole != nullptr; hole = hole->getNextLoop()) {
            if (!(containsPolygon(*hole) > 0.0)) {
                if (report) {
                    reportDefect(kHoleOutsideOutline, __LINE__);
                }
                defect = true;
            }
        }
    }
    const bool examined = (isLocked() || (isClosed() && getFillStyleNumber() != 0)) && !roof && !isTrussOutline(this);
    if (examined && hasSelfIntersection()) {
        defect = true;
        const bool quiet = withHeights != nullptr && withHeights->getPolyType() == 12;
        if (report && hasManager() && !quiet) {
            const std::string name = getTypeName();
            if (name.empty()) {
                reportDefect(kCrossingUnnamed, __LINE__);
            } else {
                getMessagingSystem().report(kPolyLineValidateSource, __LINE__, kWarning, kCrossingNamed, nullptr, {},
                                            MessageValues{MessageValue(name)});
            }
        }
    }
    return defect;
}
