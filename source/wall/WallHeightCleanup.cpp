// Settling a wall's height segments: adding them with their layers clamped,
// stretching the first and last to the wall's ends, completing pending
// platform segments and giving a wall without a top or bottom its default.
#include <algorithm>
#include <cmath>
#include <set>

#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/Units.h"
#include "platform/platForm.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallVertex.h"

namespace {

// Layer tables of the settling steps hold layers 0 to 9.
constexpr int16_t kHeightLayerSlots = 10;

} // namespace

// Takes the stretch from start to end out of every span in the list; fillHeightGapsFromPlatforms
// uses it to find what covering segments leave open. With a tolerance of 6, taking 40 to 97 out of
// a span from 0 to 100 keeps 0 to 40 and drops the rest of 3.
void subtractSpan(std::vector<HeightSpan>& spans, double start, double end, double tolerance)
{
    std::vector<HeightSpan> left;
    left.reserve(spans.size() + 1);
    for (const HeightSpan& span : spans) {
        // Spans that merely touch the stretch count as uncut. An uncut span stays whatever its
        // length, as the tolerance applies only to pieces of a cut one.
        if (!(start < span.end) || !(span.start < end)) {
            left.push_back(span);
            continue;
        }
        // Where the stretch reaches past an end of the span, the piece on that side has a negative
        // length and fails the tolerance test, so no separate case is needed.
        for (const HeightSpan piece : {HeightSpan{span.start, start}, HeightSpan{end, span.end}}) {
            if (piece.end - piece.start >= tolerance && left.size() < kHeightSpanCapacity) {
                left.push_back(piece);
            }
        }
    }
    spans = std::move(left);
}

int16_t Wall::getLastHeightLayer() const
{
    // The count less two, but at least 0: five layers give 3, one layer gives 0. The lower bound
    // also keeps the clamp in addHeightSegment valid, which needs an upper limit not below 0.
    return static_cast<int16_t>(std::max(int(getLayerCount(1)) - 2, 0));
}

void Wall::addHeightSegment(const WallHeightSegment& segment, int32_t stepCount, bool invertFirst, bool compareFlag)
{
    WallHeightSegment clamped = segment;
    // Only a last layer outside 0 to 9 triggers the correction. On a wall whose last height layer
    // is 3, layers 2 to 12 become 2 to 3 and layers 5 to 12 become 3 to 3, while 2 to 7 goes in
    // unchanged.
    if (clamped.getLastLayer() >= kHeightLayerSlots || clamped.getLastLayer() < 0) {
        const int16_t last = getLastHeightLayer();
        clamped.setLayers(std::clamp<int16_t>(clamped.getFirstLayer(), 0, last), last);
    }
    insertHeightSegment(clamped, mHeightSegments, stepCount, invertFirst, compareFlag);
}

void Wall::removeEmptyHeightSegments()
{
    ::removeEmptyHeightSegments(mHeightSegments);
}

// Works layer by layer on the tops, then on the bases. Without join, segment ends are only
// stretched outwards to half a thickness beyond the wall; with join, neighbours on a layer are
// also joined and ends that reach too far are pulled back. A wall of length 100 and thickness 6
// gets segments from -3 to 103.
void Wall::trimHeightSegmentsToWall(bool join)
{
    const double halfThickness = getThickness() / 2.0;
    const double length = getLength();
    for (const int32_t kind : {WallHeightSegment::kTop, WallHeightSegment::kBase}) {
        // The tables below hold indexes into this order, so nothing may be inserted or erased
        // until the ends are moved. Unwanted segments are therefore marked kEmpty and stay in the
        // list.
        sortHeightSegments(mHeightSegments);
        int32_t first[kHeightLayerSlots];
        int32_t last[kHeightLayerSlots];
        std::fill(std::begin(first), std::end(first), -1);
        std::fill(std::begin(last), std::end(last), -1);
        for (size_t i = 0; i < mHeightSegments.size(); ++i) {
            const WallHeightSegment& s = mHeightSegments[i];
            if (s.getKind() != kind) {
                continue;
            }
            // Layer numbers from a file index the tables only once clamped.
            int16_t high = s.getLastLayer();
            if (high >= kHeightLayerSlots) {
                reportInternalError("source/Wall/wallhi", __LINE__, 314000333);
            }
            high = std::clamp<int16_t>(high, 0, kHeightLayerSlots - 1);
            // The first layer is limited by the clamped last one, so a segment with reversed
            // layers 5 to 2 still counts on layer 2.
            const int16_t low = std::clamp<int16_t>(s.getFirstLayer(), 0, high);
            for (int16_t layer = low; layer <= high; ++layer) {
                const auto here = static_cast<int32_t>(i);
                if (first[layer] < 0) {
                    first[layer] = last[layer] = here;
                    continue;
                }
                // The join is made per layer, so two segments that share several layers can be
                // joined here more than once.
                if (join && last[layer] != here) {
                    mHeightSegments[static_cast<size_t>(last[layer])].joinWith(mHeightSegments[i]);
                }
                last[layer] = here;
            }
        }
        // One segment may be the first or last on several layers; these sets make sure that each
        // of its ends is handled once.
        std::set<int32_t> startsDone;
        std::set<int32_t> endsDone;
        for (int16_t layer = 0; layer < kHeightLayerSlots; ++layer) {
            if (first[layer] >= 0 && startsDone.insert(first[layer]).second) {
                WallHeightSegment& s = mHeightSegments[static_cast<size_t>(first[layer])];
                if (s.getPosition(0) > -halfThickness || join) {
                    // A segment that ends before the wall's outer start has nothing to keep, and
                    // moving its start there would turn it round.
                    if (s.getPosition(1) <= -halfThickness) {
                        s.setKind(WallHeightSegment::kEmpty);
                    } else {
                        s.moveEnd(0, -halfThickness);
                    }
                }
            }
            if (last[layer] >= 0 && endsDone.insert(last[layer]).second) {
                WallHeightSegment& s = mHeightSegments[static_cast<size_t>(last[layer])];
                // The same segment can be first and last, and the step above may just have emptied
                // it.
                if (s.getKind() != WallHeightSegment::kEmpty && (s.getPosition(1) < length + halfThickness || join)) {
                    if (s.getPosition(0) >= length + halfThickness) {
                        s.setKind(WallHeightSegment::kEmpty);
                    } else {
                        s.moveEnd(1, length + halfThickness);
                    }
                }
            }
        }
    }
}

// Turns pending segments that came from platform edges into real tops and bases, but only where no
// such segment lies yet. To qualify, a segment must reach at least 4 inches inside the wall from
// either end and be level within an inch; on a wall of 100 inches, one from -10 to 3 stays
// pending.
void Wall::fillHeightGapsFromPlatforms()
{
    const double inch = gRoundUnitsPerInch;
    const double length = getLength();
    const struct {
        int32_t pending;
        int32_t target;
    } pairs[] = {{WallHeightSegment::kPendingTop, WallHeightSegment::kTop},
                 {WallHeightSegment::kPendingBottom, WallHeightSegment::kBase}};
    for (const auto& pair : pairs) {
        auto qualifies = [&](const WallHeightSegment& s) {
            return s.getKind() == pair.pending && (s.getFlags() & WallHeightSegment::kFromPlatformEdge) != 0 &&
                   s.getPosition(1) >= 4.0 * inch && s.getPosition(0) <= length - 4.0 * inch &&
                   std::fabs(s.getHeight(1) - s.getHeight(0)) <= inch;
        };
        // Each completed segment is emptied, so the scan ends.
        for (auto found = std::find_if(mHeightSegments.begin(), mHeightSegments.end(), qualifies);
             found != mHeightSegments.end();
             found = std::find_if(mHeightSegments.begin(), mHeightSegments.end(), qualifies)) {
            // A copy is needed because addHeightSegment below changes the list that found points
            // into. For the same reason the search starts again from the beginning each time.
            const WallHeightSegment pending = *found;
            found->setKind(WallHeightSegment::kEmpty);
            std::vector<HeightSpan> open{{pending.getPosition(0), pending.getPosition(1)}};
            for (const WallHeightSegment& covering : mHeightSegments) {
                // Platform tops count as cover for a top, while a base is covered by other bases
                // alone.
                const bool coversKind = covering.getKind() == pair.target ||
                                        (pair.target == WallHeightSegment::kTop &&
                                         covering.getKind() == WallHeightSegment::kPlatformTop);
                if (coversKind && covering.layersOverlap(pending)) {
                    // Rests under 6 inches are dropped: a pending stretch from 0 to 120 inches
                    // covered from 50 to 116 leaves only 0 to 50.
                    subtractSpan(open, covering.getPosition(0), covering.getPosition(1), 6.0 * inch);
                }
            }
            for (const HeightSpan& span : open) {
                WallHeightSegment piece = pending;
                piece.setKind(pair.target);
                piece.setPosition(0, span.start);
                piece.setPosition(1, span.end);
                addHeightSegment(piece);
            }
        }
    }
}

// Each kind is judged by itself, and a single segment of it, however short, is enough to leave
// that kind alone. Otherwise the wall gets two segments over its whole length, one for layer 0 and
// one for the last height layer, each with its own height.
void Wall::addDefaultTopAndBottom()
{
    plan* floor = getFloor();
    if (floor == nullptr) {
        return;
    }
    const double length = getLength();
    const Location2 middle = getPointAlong(length / 2.0);
    for (const int32_t kind : {WallHeightSegment::kTop, WallHeightSegment::kBase}) {
        if (std::any_of(mHeightSegments.begin(), mHeightSegments.end(),
                        [kind](const WallHeightSegment& s) { return s.getKind() == kind; })) {
            continue;
        }
        const bool top = kind == WallHeightSegment::kTop;
        double height = 0.0;
        if (platForm* platform = findPlatformAt(floor, middle, top ? 1 : 2, false, false)) {
            // A top takes the underside of the platform found at the wall's middle. A base takes
            // its elevation, or the underside too when the floor has flag 0x1.
            height = top || (floor->getFloorFlags() & 0x1) != 0 ? platform->getUnderside() : platform->getElevation();
        } else {
            // The room height functions answer model units.
            try {
                height = top ? getRoomCeilingLevel(nullptr, floor, 1) : getRoomFloorLevel(nullptr, floor, true);
            } catch (const VixException&) {
                // A floor without room defaults has no heights to give.
                return;
            }
        }
        // The walls joined at the ends may say better: the last valid answer
        // at an end counts, and answers at both ends are averaged.
        double sides[2] = {height, height};
        for (int side = 0; side < 2; ++side) {
            double answers[2] = {0.0, 0.0};
            bool answered[2] = {false, false};
            for (int16_t end = 0; end < 2; ++end) {
                WallVertex* vertex = getEndVertex(end);
                if (vertex == nullptr) {
                    continue;
                }
                const Location2 at = getEndPoint(end);
                for (Wall* other : vertex->getWalls()) {
                    if (other == this || other == nullptr) {
                        continue;
                    }
                    bool failed = false;
                    const double answer = other->getHeightAt(at, kind, side, failed);
                    if (!failed) {
                        answers[end] = answer;
                        answered[end] = true;
                        sides[side] = answer;
                    }
                }
            }
            if (answered[0] && answered[1]) {
                sides[side] = (answers[0] + answers[1]) / 2.0;
            }
        }
        WallHeightSegment segment;
        segment.init(kind, sides[0], 0, 0.0, length);
        // Inserted directly, without the clamping of addHeightSegment, since both layers come from
        // the wall's own range.
        insertHeightSegment(segment, mHeightSegments, 0, false, false);
        const int16_t last = getLastHeightLayer();
        segment.init(kind, sides[1], last, 0.0, length);
        insertHeightSegment(segment, mHeightSegments, 0, false, false);
    }
}

// Answers true when the order is wrong, that is, when a top lies below the base or a base above
// the top. With kTop only tops are tested, with kBase only bases, and with another value both.
bool Wall::checkTopBottomOrder(int32_t kind) const
{
    for (const WallHeightSegment& s : mHeightSegments) {
        const bool isTop = s.getKind() == WallHeightSegment::kTop;
        const bool isBottom = s.getKind() == WallHeightSegment::kBase;
        if (!(isTop && kind != WallHeightSegment::kBase) && !(isBottom && kind != WallHeightSegment::kTop)) {
            continue;
        }
        // Side 0 goes with layer 0 and side 1 with higher layers, matching how
        // addDefaultTopAndBottom places its two heights.
        const int side = s.getFirstLayer() > 0 ? 1 : 0;
        // A segment from 0 to 200 is tested at 100, 20 and 180, so never right at its ends.
        for (const double fraction : {0.5, 0.1, 0.9}) {
            const double along = s.getPosition(0) + fraction * s.getLength();
            bool failed = false;
            const double other = getHeightAt(getPointAlong(along), isTop ? WallHeightSegment::kBase : WallHeightSegment::kTop,
                                             side, failed);
            // Where the wall has no opposite height to give, there is nothing to compare and the
            // point does not count as wrong.
            if (failed) {
                continue;
            }
            const double own = s.heightAt(along);
            // Equal heights pass: a top at 96 over a base at 96 is in order, a top at 95 is not.
            if (isTop ? own < other : own > other) {
                return true;
            }
        }
    }
    return false;
}
