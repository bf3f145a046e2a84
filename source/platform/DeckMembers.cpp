// The members and guide lines the deck generators make: deck planks,
// blocking rows and edge blocking, support runs of outline edges and the
// joist direction lines, with the two filters that go with them.
#include <algorithm>
#include <cmath>

#include "cad/Line.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "platform/DeckLayout.h"
#include "platform/FramingRoutines.h"
#include "platform/frameBox.h"
#include "platform/platForm.h"
#include "roof/roofParms.h"

namespace {

constexpr size_t kDeckJoistWidthWord = 5;
constexpr size_t kDeckJoistSpacingWord = 7;
constexpr int16_t kUnsetGuideValue = 32766;

Location2 movedRight(const Location2& point, const Vector2& direction, double distance)
{
    return Location2(point.x + direction.dy * distance, point.y - direction.dx * distance);
}

// A per-floor framing value of the plan's floor in model units; the value
// when the word is unset or missing.
double floorFramingLength(const plan& where, size_t word, double fallback)
{
    const Document* document = where.getDocument();
    if (document == nullptr) {
        return fallback;
    }
    const roofParmsA::Values* words =
        const_cast<Document*>(document)->getRoofParms().getFloorValues(where.getFloorNumber());
    if (words == nullptr || (*words)[word] == kUnsetGuideValue) {
        return fallback;
    }
    return (*words)[word] * gFineIncrement;
}

Line* edgeAt(const polyLine& outline, int32_t index)
{
    if (index < 0 || index >= outline.numEdges() || outline.isEdgeSlotEmpty(index)) {
        return nullptr;
    }
    return &outline.getLine(index);
}

} // namespace

void discardDeckObject(CADObject* object)
{
    if (object == nullptr) {
        return;
    }
    if (picture* owner = object->getPicture()) {
        owner->removeObject(object, 1);
    }
    delete object;
}

frameBox* createDeckPlank(const pvector& axis, double width, int32_t thicknessSteps, plan& where,
                          const platForm& platform)
{
    frameBox* plank = createPlatformMember(axis, width, where.getPicture(), platform);
    plank->setKind(frameBox::Kind::isFloor, true);
    plank->setKind(frameBox::Kind::isPlank, true);
    plank->setKind(frameBox::Kind::isDeck, true);
    plank->setMemberType(frameBox::kLumber);
    plank->setEndHeights(platform.getElevation(), platform.getElevation());
    plank->setDepth(thicknessSteps * gFineIncrement);
    plank->setExclusiveMarkA(true);
    return plank;
}

void addDeckBlockingRows(const deckLineList& lines, const platForm& platform, plan& where)
{
    const double w = floorFramingLength(where, kDeckJoistWidthWord, 1.5 * gRoundUnitsPerInch);
    // Each new row looks for the members it crosses among those near it.
    FramingMemberIndex index(where.getPicture());
    for (const Line* line : lines) {
        if (line == nullptr) {
            continue;
        }
        auto* row = new frameBlocking(line->getPvector(), w, where.getPicture(), platform, &index);
        row->setKind(frameBox::Kind::isDeck, true);
    }
}

void addEdgeBlocking(const platForm& platform, plan& where, const deckRegionList& regions, const Vector2& direction,
                     double bandWidth)
{
    const double inch = gRoundUnitsPerInch;
    const double w = floorFramingLength(where, kDeckJoistWidthWord, 1.5 * inch);
    const double s = floorFramingLength(where, kDeckJoistSpacingWord, 16.0 * inch);
    if (regions.size() < 2) {
        return;
    }
    SparsePtrArray<lobject*>& objects = where.getPicture().getObjectList();
    // Each new block looks for the members it crosses among those near it;
    // the joists deleted on the way leave their places empty.
    FramingMemberIndex index(where.getPicture());
    for (size_t i = 1; i < regions.size(); ++i) {
        const polyLineS* strip = regions[i].outline.get();
        const Line* first = strip != nullptr ? strip->getFirstLine() : nullptr;
        if (first == nullptr) {
            continue;
        }
        const pvector& e = first->getPvector();
        const Vector2 along = e.getDirection(STARTV);
        if (!(std::fabs(along.cross(direction)) < 0.707)) {
            continue;
        }
        const Location2 m = movedRight(e.getMidPoint(), along, bandWidth / 2.0);
        if (along.isParallelTo(direction, 0.0001)) {
            for (int32_t k = 0; k < objects.size(); ++k) {
                auto* joist = dynamic_cast<frameBox*>(objects.getAt(k));
                using Kind = frameBox::Kind;
                if (joist == nullptr || joist->getRecordType() == 249 || !joist->getKind(Kind::isFloor) ||
                    joist->getKind(Kind::isPlank) || joist->isBeam() || joist->getKind(Kind::isRimJoist)) {
                    continue;
                }
                const pvector& axis = joist->getAxis();
                if (!axis.getDirection(STARTV).isParallelTo(direction, 0.0001) ||
                    !(std::fabs(deckRightOf(axis, m)) < 0.4 * bandWidth)) {
                    continue;
                }
                const double overlap = e.signedOverlapLength(axis);
                if (overlap > 0.8 * axis.getLength() && overlap > 0.8 * e.getLength()) {
                    where.getPicture().deleteObjectAt(k);
                }
            }
        }
        // A spacing read as 0 (or less) from a file would never end the row.
        if (!(s > 0.0)) {
            continue;
        }
        for (double d = s; d < e.getLength(); d += s) {
            const Location2 at = e.getPointAlong(d, STARTV);
            const Vector2 across(along.dy, -along.dx, 4.0 * inch + bandWidth);
            auto* block = new frameBlocking(pvector(at, across), w, where.getPicture(), platform, &index);
            block->setKind(frameBox::Kind::isDeck, true);
        }
    }
}

Line* findEdgeAlongMember(const polyLine& outline, const pvector& member, double maxDistance)
{
    double best = maxDistance;
    Line* result = nullptr;
    for (Line* e : outline.getEdges()) {
        if (e == nullptr || !e->getDirection(STARTV).isSameDirection(member.getDirection(STARTV), 0.0001)) {
            continue;
        }
        const double o = e->getPvector().signedOverlapLength(member);
        if (o > 0.75 * e->getLength() || o > 0.75 * member.getLength()) {
            const double c = std::fabs(deckRightOf(e->getPvector(), member.getStart()));
            if (c < best) {
                best = c;
                result = e;
            }
        }
    }
    return result;
}

void dropLinesAlongEdges(deckLineList& lines, const deckPolyLineList& outlines)
{
    for (const polyLine* outline : outlines) {
        if (outline == nullptr) {
            continue;
        }
        for (const Line* e : outline->getEdges()) {
            if (e == nullptr) {
                continue;
            }
            for (auto it = lines.begin(); it != lines.end(); ++it) {
                Line* g = *it;
                const double v = g->getJoistSize() * gFineIncrement;
                const double d = deckRightOf(e->getPvector(), g->getPosition());
                bool none = false;
                const pvector overlap = e->getPvector().overlapWith(g->getPvector(), none);
                if (e->getDirection(STARTV).isParallelTo(g->getDirection(STARTV), 0.01) &&
                    std::fabs(d - v) < gFineIncrement && !none &&
                    e->getLength() - 6.0 * gRoundUnitsPerInch < overlap.getLength()) {
                    discardDeckObject(g);
                    lines.erase(it);
                    break;
                }
            }
        }
    }
}

int16_t classifyEndJoin(const deckRegionList& regions, int32_t k, int32_t& edge, int16_t atStart,
                        const Vector2& direction, Location2& at)
{
    (void)direction;
    const int32_t step = atStart == 1 ? -1 : 1;
    const polyLineS* p = regions[size_t(k)].outline.get();
    const Line* e = p != nullptr ? edgeAt(*p, edge + step) : nullptr;
    const Line* firstEdge = p != nullptr ? p->getFirstLine() : nullptr;
    if (e == nullptr || firstEdge == nullptr) {
        return 0;
    }
    const double inch = gRoundUnitsPerInch;
    const double t = deckRightOf(firstEdge->getPvector(), e->getStart()) / 0.707 + 4.5 * inch;
    const int32_t count = int32_t(regions.size());
    int32_t n = k + step;
    if (n < 1) {
        n = count - 1;
    }
    if (n >= count) {
        n = 1;
    }
    const polyLineS* q = regions[size_t(n)].outline.get();
    if (q == nullptr || q->getFirstLine() == nullptr) {
        edge += step;
        return 0;
    }
    const pvector& f = q->getFirstLine()->getPvector();
    bool parallel = false;
    const Location2 x = e->getPvector().intersect(f, parallel, 0.01);
    if (parallel) {
        return 0;
    }
    at = x;
    int16_t near = 0;
    const double a = f.offsetBeyondNearestEnd(x, near);
    const double c = -e->getPvector().distanceAlong(int16_t(atStart == 1 ? ENDV : STARTV), x);
    if (-t < a && a < 0.0 && 0.0 < c && c < t) {
        edge += step;
        return 1;
    }
    if (0.0 < a && a < t && -t < c && c < 0.0) {
        return -1;
    }
    return 0;
}

polyLine* buildEdgeChain(plan& where, bool ceilingSort, const deckRegionList& regions, int32_t k,
                         const Vector2& direction)
{
    if (k < 0 || size_t(k) >= regions.size() || regions[size_t(k)].outline == nullptr) {
        return nullptr;
    }
    const polyLineS& p = *regions[size_t(k)].outline;
    int32_t s = regions[size_t(k)].start;
    int32_t last = p.numEdges() - 1;
    if (s == 0 || last - s < 2) {
        return nullptr;
    }
    auto* chain = new polyLine();
    chain->setFlags(uint8_t(CADObject::kBearingLine | (ceilingSort ? CADObject::kFlagA4 : 0)));
    where.getPicture().addObject(chain, -1, 1);
    Location2 xl;
    Location2 xf;
    const int16_t eLast = classifyEndJoin(regions, k, last, 1, direction, xl);
    const int16_t eFirst = classifyEndJoin(regions, k, s, 0, direction, xf);
    for (int32_t i = s; i <= last; ++i) {
        if (const Line* e = edgeAt(p, i)) {
            auto* copy = new Line(*e);
            copy->setFlags(uint8_t(copy->getFlags() | CADObject::kBearingLine));
            chain->appendEdge(copy);
        }
    }
    const std::vector<Line*> edges = chain->getEdges();
    if (edges.size() >= 2) {
        Line* first = edges.front();
        Line* second = edges[1];
        if (eFirst > 0) {
            first->moveEndTo(STARTV, xf);
        } else if (eFirst < 0) {
            second->moveEndTo(STARTV, xf);
            const Vector2 d = second->getDirection(STARTV);
            const pvector across(xf, Vector2(d.dy, -d.dx, 1.0));
            const Location2 y = across.projectPoint(first->getStart());
            first->setPvector(pvector(y, xf));
        }
        Line* lastEdge = edges.back();
        Line* before = edges[edges.size() - 2];
        if (eLast > 0) {
            lastEdge->moveEndTo(ENDV, xl);
        } else if (eLast < 0) {
            before->moveEndTo(ENDV, xl);
            const Vector2 d = before->getDirection(STARTV);
            const pvector across(xl, Vector2(d.dy, -d.dx, 1.0));
            const Location2 y = across.projectPoint(lastEdge->getEndPoint(ENDV));
            lastEdge->setPvector(pvector(xl, y));
        }
    }
    return chain;
}

Line* makeGuideLine(plan& where, const Location2& centre, double length, const Vector2& direction)
{
    const Location2 from(centre.x - direction.dx * length / 2.0, centre.y - direction.dy * length / 2.0);
    const Location2 to(centre.x + direction.dx * length / 2.0, centre.y + direction.dy * length / 2.0);
    auto* line = new Line(pvector(from, to));
    line->setFlags(uint8_t(line->getFlags() | CADObject::kJoistDirectionLine));
    line->setJoistSpacing(kUnsetGuideValue);
    line->setJoistSize(kUnsetGuideValue);
    where.getPicture().addObject(line, -1, 1);
    return line;
}

Line* makeGuideAtLongestEdge(plan& where, double length, const Vector2& direction, const polyLine& outline)
{
    const Line* longest = nullptr;
    for (const Line* e : outline.getEdges()) {
        if (e != nullptr && (longest == nullptr || e->getLength() > longest->getLength())) {
            longest = e;
        }
    }
    if (longest == nullptr) {
        return nullptr;
    }
    const pvector& e = longest->getPvector();
    const Location2 q = movedRight(e.getMidPoint(), e.getDirection(STARTV), length / 2.0);
    return makeGuideLine(where, q, length / 2.0, direction);
}
