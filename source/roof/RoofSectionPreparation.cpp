// Preparing roof sections for the generation: edge offsets, break surfaces
// where gables meet eaves and at convex corners, walls above the section,
// one pitch across a gable, and breaks carried over to the pieces of a cut
// section.
#include <algorithm>
#include <cmath>
#include <memory>

#include "error/MessagingSystem.h"
#include "foundation/ExpressionFailed.h"
#include "foundation/Units.h"
#include "foundation/Vector2.h"
#include "roof/roofSec.h"
#include "roof/roofSurf.h"

namespace {

constexpr const char* kPreparationSource = "roofSecPreparation";
// A surface standing this much above its section becomes a wall.
constexpr double kWallAbove = 1.0;
constexpr double kWallPitch = 90.0;
// A bit of the second flag byte that wall planes made here carry.
constexpr uint8_t kMadeVertical = 0x20;
// Corners turning more than this are convex enough for breaks.
constexpr double kConvexCorner = -0.001;
// Eave pitches this close are one.
constexpr double kPitchesAlike = 0.1;
constexpr double kGableDirections = 0.01;
constexpr double kBreakSameDirection = 0.0001;

Location2 breakDirectionOf(const Line& line)
{
    const Vector2 d = line.getDirection(STARTV);
    return {d.dx, d.dy};
}

bool breakRunsAlong(const Location2& a, const Location2& b, double tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// A break surface of length 0 at the point, running the given way.
void makeBreakSurface(roofSurf& surface, const Location2& at, const Location2& direction, double height, double pitch,
               int16_t floor)
{
    Vector2 v(direction.x, direction.y);
    v.length = 0.0;
    surface.setPvector(pvector(at, v));
    surface.setBaseHeight(height);
    surface.setPitchAngle(pitch);
    surface.setSurfFlags(surface.getSurfFlags() | roofSurf::kBreakSurface);
    surface.setFloor(floor);
}

roofSurf* preparedSurfaceAt(const polyLine& loop, int32_t i)
{
    if (i < 0 || i >= loop.numEdges() || loop.isEdgeSlotEmpty(i)) {
        return nullptr;
    }
    return dynamic_cast<roofSurf*>(&loop.getLine(i));
}

} // namespace

roofSec* roofSec::applyEdgeOffsets(std::unique_ptr<roofSec>& slot)
{
    bool any = false;
    for (polyLineS* loop = this; loop != nullptr && !any; loop = loop->getNextLoop()) {
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            const roofSurf* s = preparedSurfaceAt(*loop, i);
            any = any || (s != nullptr && s->getEdgeOffset() != 0.0);
        }
    }
    if (!any) {
        return this;
    }
    slot.reset(makeCopy());
    for (polyLineS* loop = slot.get(); loop != nullptr; loop = loop->getNextLoop()) {
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            const roofSurf* s = preparedSurfaceAt(*loop, i);
            if (s != nullptr && s->getEdgeOffset() != 0.0) {
                loop->moveEdge(i, -s->getEdgeOffset(), 0);
            }
        }
    }
    return slot.get();
}

void roofSec::insertGableBreaks(double h, double tolerance)
{
    int32_t i = 0;
    while (i < numEdges()) {
        const int32_t n = numEdges();
        const int32_t nextIndex = (i + 1) % n;
        roofSurf* q = preparedSurfaceAt(*this, i);
        roofSurf* c = preparedSurfaceAt(*this, nextIndex);
        if (q == nullptr || c == nullptr) {
            getMessagingSystem().assertionFailed(kPreparationSource, __LINE__, -1, "rdp != NULL");
            return;
        }
        roofSurf* existingBreak = nullptr;
        if (q->getLength() == 0.0) {
            roofSurf* before = preparedSurfaceAt(*this, (i + n - 1) % n);
            if (before != nullptr && before != c && breakRunsAlong(breakDirectionOf(*before), breakDirectionOf(*c), tolerance)) {
                existingBreak = q;
                q = before;
            }
        }
        int32_t step = 1;
        if (q != c && breakRunsAlong(breakDirectionOf(*q), breakDirectionOf(*c), tolerance) && q->isVertical() != c->isVertical()) {
            roofSurf* vertical = q->isVertical() ? q : c;
            roofSurf* sloped = q->isVertical() ? c : q;
            if ((vertical->getSurfFlags() & roofSurf::kMergeVertical) != 0 && existingBreak == nullptr) {
                if (vertical == q) {
                    sloped->setFromPoints(q->getStart(), sloped->getEndPoint(ENDV));
                } else {
                    sloped->setFromPoints(sloped->getStart(), c->getEndPoint(ENDV));
                }
                delete vertical;
                recalculate();
                // The surface now at this place meets its new neighbour; the
                // walk ends once it has come round.
                if (nextIndex == 0 || i >= numEdges()) {
                    break;
                }
                continue;
            }
            const Location2 qd = breakDirectionOf(*q);
            const Location2 cd = breakDirectionOf(*c);
            const Location2 direction = vertical == q ? Location2(qd.y, -qd.x) : Location2(-cd.y, cd.x);
            roofSurf* breakSurface = existingBreak;
            if (breakSurface == nullptr) {
                breakSurface = new roofSurf();
                makeBreakSurface(*breakSurface, c->getStart(), direction, h, sloped->getPitchAngle(), c->getFloor());
                insertEdge(breakSurface, nextIndex == 0 ? numEdges() : nextIndex);
                step = 2;
            } else {
                makeBreakSurface(*breakSurface, c->getStart(), direction, h, sloped->getPitchAngle(), c->getFloor());
            }
        }
        if (nextIndex == 0) {
            break;
        }
        i += step;
    }
}

void roofSec::insertCornerBreaks(double pitch)
{
    int32_t i = 0;
    while (i < numEdges()) {
        const int32_t n = numEdges();
        roofSurf* s = preparedSurfaceAt(*this, i);
        roofSurf* before = preparedSurfaceAt(*this, (i + n - 1) % n);
        const auto breaksCorner = [](const roofSurf* r) {
            return r != nullptr && (r->getSurfFlags() & roofSurf::kCornerBreaks) != 0 &&
                   (r->getSurfFlags() & roofSurf::kMergeVertical) == 0;
        };
        if (!breaksCorner(s) || !breaksCorner(before) || s == before) {
            ++i;
            continue;
        }
        const Location2 a = breakDirectionOf(*before);
        const Location2 b = breakDirectionOf(*s);
        if (a.x * b.y - a.y * b.x >= kConvexCorner) {
            ++i;
            continue;
        }
        auto* first = new roofSurf();
        makeBreakSurface(*first, s->getStart(), Location2(a.y, -a.x), s->getBaseHeight(), pitch, s->getFloor());
        auto* second = new roofSurf();
        makeBreakSurface(*second, s->getStart(), Location2(-b.y, b.x), s->getBaseHeight(), pitch, s->getFloor());
        insertEdge(second, i);
        insertEdge(first, i);
        i += 3;
    }
}

void roofSec::makeVerticalAbove()
{
    for (polyLineS* loop = this; loop != nullptr; loop = loop->getNextLoop()) {
        for (int32_t i = 0; i < loop->numEdges(); ++i) {
            roofSurf* s = preparedSurfaceAt(*loop, i);
            if (s == nullptr || s->getBaseHeight() <= mHeight + kWallAbove) {
                continue;
            }
            s->setBaseHeight(mHeight);
            s->setFlags2(uint8_t(s->getFlags2() | kMadeVertical));
            s->setPitchAngle(kWallPitch);
            s->setSurfFlags((s->getSurfFlags() & ~(roofSurf::kCornerBreaks | roofSurf::kMergeVertical)) |
                            roofSurf::kVertical);
        }
    }
}

void roofSec::harmonisePitches(double defaultPitch)
{
    const auto isBreak = [](const roofSurf* s) { return (s->getSurfFlags() & roofSurf::kBreakSurface) != 0; };
    for (int32_t i = 0; i < numEdges(); ++i) {
        const int32_t n = numEdges();
        roofSurf* v = preparedSurfaceAt(*this, i);
        roofSurf* a = preparedSurfaceAt(*this, (i + n - 1) % n);
        roofSurf* b = preparedSurfaceAt(*this, (i + 1) % n);
        if (v == nullptr || a == nullptr || b == nullptr || !v->isVertical() || a->isVertical() || b->isVertical()) {
            continue;
        }
        const Location2 d = breakDirectionOf(*v);
        if (!breakRunsAlong(breakDirectionOf(*a), Location2(-d.y, d.x), kGableDirections) ||
            !breakRunsAlong(breakDirectionOf(*b), Location2(d.y, -d.x), kGableDirections)) {
            continue;
        }
        if ((!isBreak(a) && !isBreak(b)) || std::fabs(a->getPitchAngle() - b->getPitchAngle()) < kPitchesAlike) {
            continue;
        }
        if (isBreak(a) && isBreak(b)) {
            const double pa = a->getPitchAngle();
            const double pb = b->getPitchAngle();
            const double nearer = std::fabs(pa - defaultPitch) <= std::fabs(pb - defaultPitch) ? pa : pb;
            a->setPitchAngle(nearer);
            b->setPitchAngle(nearer);
        } else if (isBreak(a)) {
            a->setPitchAngle(b->getPitchAngle());
        } else {
            b->setPitchAngle(a->getPitchAngle());
        }
    }
    int32_t i = 0;
    while (i < numEdges()) {
        const int32_t n = numEdges();
        roofSurf* s = preparedSurfaceAt(*this, i);
        roofSurf* p = preparedSurfaceAt(*this, (i + n - 1) % n);
        roofSurf* q = preparedSurfaceAt(*this, (i + 1) % n);
        const auto corner = [](const roofSurf* r) { return (r->getSurfFlags() & roofSurf::kCornerBreaks) != 0; };
        const auto extends = [](const roofSurf* r) { return (r->getSurfFlags() & roofSurf::kExtendOther) != 0; };
        if (n < 3 || s == nullptr || p == nullptr || q == nullptr || !isBreak(s) || !corner(p) || !corner(q) ||
            !breakRunsAlong(breakDirectionOf(*p), breakDirectionOf(*q), kBreakSameDirection) || extends(p) == extends(q)) {
            ++i;
            continue;
        }
        roofSurf* gone = extends(p) ? p : q;
        if (gone == p) {
            q->setFromPoints(p->getStart(), q->getEndPoint(ENDV));
        } else {
            p->setFromPoints(p->getStart(), q->getEndPoint(ENDV));
        }
        delete s;
        delete gone;
        recalculate();
        i = std::max(0, i - 2);
    }
}

void roofSec::copyGableEnds(const roofSec& source)
{
    const double u = gRoundUnitsPerInch;
    for (int32_t i = 0; i < source.numEdges(); ++i) {
        const roofSurf* q = preparedSurfaceAt(source, i);
        if (q == nullptr) {
            continue;
        }
        const roofSurf* before = q->adjacentSurface(0);
        const roofSurf* after = q->adjacentSurface(1);
        checkNotNull(before, "rdp->next(STARTV)", kPreparationSource, __LINE__);
        checkNotNull(after, "rdp->next(ENDV)", kPreparationSource, __LINE__);
        if ((q->getSurfFlags() & roofSurf::kBreakSurface) == 0 || !breakRunsAlong(breakDirectionOf(*before), breakDirectionOf(*after), kBreakSameDirection)) {
            continue;
        }
        const Location2 at = q->getStart();
        for (int32_t k = 0; k < numEdges(); ++k) {
            roofSurf* r = preparedSurfaceAt(*this, k);
            if (r == nullptr || std::hypot(r->getStart().x - at.x, r->getStart().y - at.y) > 0.01 * u ||
                !breakRunsAlong(breakDirectionOf(*r), breakDirectionOf(*after), kBreakSameDirection)) {
                continue;
            }
            const roofSurf* rBefore = r->adjacentSurface(0);
            if (rBefore == nullptr || rBefore->getLength() <= 0.1 * u) {
                continue;
            }
            auto* copy = new roofSurf(*q);
            copy->setListIndex(-1);
            insertEdge(copy, k);
            break;
        }
    }
}
