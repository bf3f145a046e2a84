// Operations on whole lists of height segments: lookups, the legacy list
// record, merging, sorting, splitting, insertion of a segment against the
// lines already there, the top and bottom kept from crossing at the ends,
// the height of a kind at a place, and the priority stretches of a wall.
#include <algorithm>
#include <cmath>
#include <deque>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "cad/cirArc.h"
#include "document/WallType.h"
#include "roof/Roof.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallHeightPass.h"
#include "wall/foundation.h"
#include "wall/WallHeightSegment.h"

namespace {

// Touching ranges and equal lines.
constexpr double kHeightListTouch = 1.1920928955078125e-07;
// The least length for which a sloped segment's height follows its line.
constexpr double kHeightListSlopedLength = 0.001;
// The least length a merged list keeps.
constexpr double kHeightListShortest = 0.1;

// Kind 3 is fitted against bottoms.
int32_t insertionKind(int32_t kind)
{
    return kind == WallHeightSegment::kRoofHeight ? WallHeightSegment::kBase : kind;
}

// A segment of kind kRoofHeight and one of kind kBase count as the same kind here, so
// insertHeightSegment lets the two compete for the same stretch of wall.
bool sameInsertionKind(const WallHeightSegment& a, const WallHeightSegment& b)
{
    return insertionKind(a.getKind()) == insertionKind(b.getKind());
}

// Both ends of the layer range belong to it: a segment with layers 1 to 3 holds 1, 2 and 3.
bool holdsLayer(const WallHeightSegment& segment, int16_t layer)
{
    return segment.getFirstLayer() <= layer && layer <= segment.getLastLayer();
}

} // namespace

void removeEmptyHeightSegments(WallHeightSegmentList& list)
{
    std::erase_if(list, [](const WallHeightSegment& s) { return s.getKind() == WallHeightSegment::kEmpty; });
}

// The direction is matched against the code that gapTo returns for the candidate as seen from the
// segment at index. Only candidates of the same kind with shared layers count. The result is -1
// for an index outside the list or when nothing lies that way.
int32_t findNearestHeightSegment(const WallHeightSegmentList& list, int32_t index, int direction)
{
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        return -1;
    }
    const WallHeightSegment& segment = list[static_cast<size_t>(index)];
    int32_t best = -1;
    double bestGap = 32766.0;
    for (size_t i = 0; i < list.size(); ++i) {
        const WallHeightSegment& candidate = list[i];
        if (static_cast<int32_t>(i) == index || candidate.getKind() != segment.getKind() ||
            !candidate.layersOverlap(segment)) {
            continue;
        }
        double gap = 0.0;
        // The strict comparison keeps the earlier entry when two gaps are equal, and a gap of
        // 32766 or more is never taken.
        if (candidate.gapTo(segment, gap) == direction && gap < bestGap) {
            bestGap = gap;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

// With last set, the segment with the greatest start wins, otherwise the one with the smallest
// end. Of two segments at 0 to 100 and 10 to 50, the first search therefore picks 10 to 50,
// because 50 is less than 100. Equal positions keep the earlier entry, and -1 means that no
// segment of the kind holds the layer.
int32_t findExtremeHeightSegment(const WallHeightSegmentList& list, int16_t layer, int32_t kind, bool last)
{
    int32_t best = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const WallHeightSegment& s = list[i];
        if (s.getKind() != kind || !holdsLayer(s, layer)) {
            continue;
        }
        if (best < 0) {
            best = static_cast<int32_t>(i);
            continue;
        }
        const WallHeightSegment& b = list[static_cast<size_t>(best)];
        if (last ? s.getPosition(0) > b.getPosition(0) : s.getPosition(1) < b.getPosition(1)) {
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

// Starts from the first match and steps to a later entry whenever that entry stands on the wanted
// side of the one chosen so far. It is a single pass, so the answer depends on the order of the
// list: an entry already passed is not looked at again after a step.
int32_t findHeightSegmentChain(const WallHeightSegmentList& list, int16_t layer, int32_t kind, int code)
{
    int32_t chosen = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const WallHeightSegment& s = list[i];
        if (s.getKind() != kind || !holdsLayer(s, layer)) {
            continue;
        }
        double gap = 0.0;
        if (chosen < 0 || s.gapTo(list[static_cast<size_t>(chosen)], gap) == code) {
            chosen = static_cast<int32_t>(i);
        }
    }
    return chosen;
}

// An empty list returns 0 and leaves min at 32766 and max at -32766, so min is above max. Test the
// returned count before relying on the two values.
int32_t getHeightSegmentSpan(const WallHeightSegmentList& list, double& min, double& max)
{
    min = 32766.0;
    max = -32766.0;
    for (const WallHeightSegment& s : list) {
        min = std::min(min, s.getPosition(0));
        max = std::max(max, s.getPosition(1));
    }
    return static_cast<int32_t>(list.size());
}

void readHeightSegmentList(baseIOStream& stream, WallHeightSegmentList& list)
{
    try {
        int32_t count = 0;
        // Both layouts take four bytes: either a 32-bit count, or a 16-bit count followed by two
        // bytes that are skipped.
        if (stream.getVersion() >= kVersionObjectUnpadded) {
            count = stream.readInt32();
        } else {
            count = stream.readInt16();
            stream.skip(2);
        }
        // Zero and negative counts are both reported here, but the throw below is for negative
        // ones alone.
        if (count < 1) {
            getMessagingSystem().assertionFailed("source/PictIO", __LINE__, -1, "numItems > 0");
        }
        if (count < 0) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A height segment list holds a negative count.");
        }
        // Every segment holds at least its four doubles.
        stream.checkCount(count, 4 * sizeof(double));
        // The segments are read into a local list and moved over at the end, so a read that throws
        // part way leaves the caller's list as it was. The count is checked before this line
        // because it decides how much memory is taken.
        WallHeightSegmentList read(static_cast<size_t>(count));
        for (WallHeightSegment& segment : read) {
            segment.read(stream);
        }
        list = std::move(read);
    } catch (const baseIOStream::exception& failure) {
        // A cancelled read is passed on without an error message, since the user may have asked
        // for it; other failures are reported first. Both are thrown again for the caller to
        // handle.
        if (failure.getCode() != baseIOStream::kCancelled) {
            getMessagingSystem().report("source/PictIO", __LINE__, kError, 272030113);
        }
        throw;
    }
}

// Compares each segment with those after it and returns the number left. Pairs are tried once, so
// a segment that did not fit entry i is not tried again after i has merged with a later one. The
// order of the list can therefore affect the result.
int32_t mergeAdjacentHeightSegments(WallHeightSegmentList& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size();) {
            if (list[i].canMerge(list[j])) {
                // j is not advanced after the erase, because the next segment has moved into its
                // place.
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
    }
    return static_cast<int32_t>(list.size());
}

// The sort is stable, so segments with the same start, such as a top and a bottom that both begin
// at 0, keep their order.
void sortHeightSegments(WallHeightSegmentList& list)
{
    std::stable_sort(list.begin(), list.end(), [](const WallHeightSegment& a, const WallHeightSegment& b) {
        return a.getPosition(0) < b.getPosition(0);
    });
}

// Splitting 0 to 100 at 40 leaves 0 to 40 at index and puts 40 to 100 right after it. The index is
// then raised by one, so the caller goes on with the right piece. An index past the end changes
// nothing; x is not checked against the segment's range, so that is up to the caller.
void splitHeightSegmentAt(WallHeightSegmentList& list, size_t& index, double x)
{
    if (index >= list.size()) {
        return;
    }
    // The copy has to be made before the left piece is cut, since both pieces start from the full
    // line.
    WallHeightSegment right = list[index];
    list[index].moveEnd(1, x);
    right.moveEnd(0, x);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index) + 1, right);
    ++index;
}

// Returns how many segments went, empty ones included. A segment exactly minLength long goes too,
// and the negated comparison also drops a length that is not a number.
int32_t removeShortHeightSegments(WallHeightSegmentList& list, double minLength)
{
    const size_t before = list.size();
    std::erase_if(list, [minLength](const WallHeightSegment& s) {
        return s.getKind() == WallHeightSegment::kEmpty || !(s.getLength() > minLength);
    });
    return static_cast<int32_t>(before - list.size());
}

namespace {

// Moves the starts of the top and bottom that begin before c to c.
bool cutHeightStartsAt(WallHeightSegment& top, WallHeightSegment& bottom, double c)
{
    // If either line ends at c, or up to 0.0001 past it, moving its start there would leave it
    // with next to no length. In that case only lines ending less than three inches from position
    // 0 are cut, so a long line isn't wiped out by a crossing at its far end.
    const bool endsAtCut = (top.getPosition(1) >= c && top.getPosition(1) - c <= 0.0001) ||
                           (bottom.getPosition(1) >= c && bottom.getPosition(1) - c <= 0.0001);
    bool moved = false;
    for (WallHeightSegment* s : {&top, &bottom}) {
        // A start already at c doesn't count as moved. That is what lets the rounds in
        // resolveEndCrossings come to an end.
        if (s->getPosition(0) < c - kHeightListTouch &&
            (!endsAtCut || s->getPosition(1) < 3.0 * gRoundUnitsPerInch)) {
            s->moveEnd(0, c);
            moved = true;
        }
    }
    return moved;
}

// Moves the ends of the top and bottom that end after c to c.
bool cutHeightEndsAt(WallHeightSegment& top, WallHeightSegment& bottom, double c, double wallLength)
{
    // The mirror of the start cut: if either line starts at c or beyond, only lines that start
    // less than three inches before wallLength are cut.
    const bool startsAtCut = top.getPosition(0) >= c - 0.0001 || bottom.getPosition(0) >= c - 0.0001;
    bool moved = false;
    for (WallHeightSegment* s : {&top, &bottom}) {
        if (s->getPosition(1) > c + kHeightListTouch &&
            (!startsAtCut || wallLength - s->getPosition(0) < 3.0 * gRoundUnitsPerInch)) {
            s->moveEnd(1, c);
            moved = true;
        }
    }
    return moved;
}

} // namespace

// Works on the start of the wall, then on its end, cutting the outermost top and bottom of the
// layer where the top isn't above the bottom. Suppose both run from 0 to 200, with the top 10
// below the bottom at 0 and 30 above it at 200. They meet at 50, which is before the middle at
// 100, so both starts move to 50. The value returned is the number of segments removed by the last
// cut, not a total.
int32_t resolveEndCrossings(WallHeightSegmentList& list, int16_t layer, double wallLength)
{
    int32_t lastRemoved = 0;
    double min = 0.0;
    double max = 0.0;
    getHeightSegmentSpan(list, min, max);
    // A start cut counts only before this middle and an end cut only after it, so trimming one end
    // cannot eat past half of the span.
    const double mid = (min + max) / 2.0;
    for (int end = 0; end < 2; ++end) {
        // Each moving round shortens a segment; the bound only guards
        // against lines that keep meeting at the same place.
        for (int round = 0; round < 64; ++round) {
            // The two are looked up anew each round, because a cut can remove segments and shift
            // the indexes. The value of end also serves as the gap code for the search.
            const int32_t t = findHeightSegmentChain(list, layer, WallHeightSegment::kTop, end);
            const int32_t b = findHeightSegmentChain(list, layer, WallHeightSegment::kBase, end);
            if (t < 0 || b < 0) {
                break;
            }
            WallHeightSegment& top = list[static_cast<size_t>(t)];
            WallHeightSegment& bottom = list[static_cast<size_t>(b)];
            const double s = std::max(top.getPosition(0), bottom.getPosition(0));
            const double e = std::min(top.getPosition(1), bottom.getPosition(1));
            // Both lines are compared over the stretch s to e that they share. The signs at its
            // two ends tell which part is crossed and so which side of the meeting point has to
            // go.
            const double aboveAtS = top.heightAt(s) - bottom.heightAt(s);
            const double aboveAtE = top.heightAt(e) - bottom.heightAt(e);
            bool none = false;
            const double x = top.crossingPosition(bottom, none);
            // 0 no cut, 1 starts moved to c, 2 ends moved to c.
            int cut = 0;
            double c = 0.0;
            if (end == 0) {
                if (aboveAtE > 0.0) {
                    if (!none && x < e) {
                        cut = 1;
                        c = x;
                    }
                } else if (aboveAtS > -aboveAtE && s < e && !none) {
                    cut = 2;
                    c = x;
                } else {
                    // The top isn't clearly above the bottom anywhere worth keeping, so the whole
                    // shared stretch goes and the cut is put at its far end.
                    cut = 1;
                    c = e;
                }
            } else {
                if (aboveAtS > 0.0) {
                    if (!none && x > s) {
                        cut = 2;
                        c = x;
                    }
                } else if (aboveAtE > -aboveAtS && s < e && !none) {
                    cut = 1;
                    c = x;
                } else {
                    cut = 2;
                    c = s;
                }
            }
            bool made = false;
            bool moved = false;
            if (cut == 1 && c < mid) {
                made = true;
                moved = cutHeightStartsAt(top, bottom, c);
            } else if (cut == 2 && c > mid) {
                made = true;
                moved = cutHeightEndsAt(top, bottom, c, wallLength);
            }
            if (made) {
                // This can erase the entries that top and bottom refer to, so neither reference
                // may be used after it in this round.
                lastRemoved = removeShortHeightSegments(list, 0.0001);
            }
            if (!moved) {
                break;
            }
        }
    }
    return lastRemoved;
}

// Fits one segment into the list piece by piece. For each overlap with a line of its kind and
// layers, compareOverlap decides which of the two gives way, and the loser is cut by the winner. A
// remainder from the comparison joins the queue and is later run against the updated list.
// invertFirst turns the decision round for the first piece only, so remainders follow the normal
// rule.
void insertHeightSegment(const WallHeightSegment& segment, WallHeightSegmentList& list, int32_t stepCount,
                         bool invertFirst, bool compareFlag)
{
    std::deque<WallHeightSegment> queue{segment};
    bool firstPiece = true;
    while (!queue.empty()) {
        WallHeightSegment piece = queue.front();
        queue.pop_front();
        if (piece.getLength() < 0.1 * gRoundUnitsPerInch) {
            return;
        }
        // Collects the finished parts of this piece and the split-off right halves of existing
        // lines. They can't go straight into list, because inserting would invalidate the loop
        // that is running over it.
        WallHeightSegmentList accepted;
        for (WallHeightSegment& existing : list) {
            if (piece.getKind() == WallHeightSegment::kEmpty) {
                break;
            }
            if (existing.getKind() == WallHeightSegment::kEmpty || !sameInsertionKind(existing, piece) ||
                !existing.layersOverlap(piece)) {
                continue;
            }
            WallHeightSegment remainder;
            int result = 0;
            if (stepCount > 2 && std::fabs(piece.getHeight(1) - piece.getHeight(0)) < 0.1) {
                // A flat piece competes a few steps higher (lower for
                // bottoms) than it stands.
                WallHeightSegment stepped = piece;
                const double step = stepCount * gFineIncrement;
                stepped.shiftHeights(piece.getKind() == WallHeightSegment::kBase ? -step : step);
                result = WallHeightSegment::compareOverlap(existing, stepped, remainder, compareFlag);
                // Only the positions are taken back from the shifted copy. The shift is there for
                // the comparison and must not reach the stored heights, so a remainder is also put
                // back at the piece's own height; one value does for both ends because the piece
                // is flat.
                piece.setPosition(0, stepped.getPosition(0));
                piece.setPosition(1, stepped.getPosition(1));
                if (remainder.getKind() != WallHeightSegment::kEmpty) {
                    remainder.setHeight(0, piece.getHeight(0));
                    remainder.setHeight(1, piece.getHeight(0));
                }
            } else {
                result = WallHeightSegment::compareOverlap(existing, piece, remainder, compareFlag);
            }
            if (firstPiece && invertFirst) {
                result = -result;
            }
            if (remainder.getKind() != WallHeightSegment::kEmpty) {
                queue.push_back(remainder);
            }
            // A result of 0 leaves the existing line whole, and since negating 0 changes nothing,
            // invertFirst has no effect on such a tie.
            if (result >= 0) {
                WallHeightSegment right;
                const int code = piece.subtract(existing, right);
                if (code == 1) {
                    break;
                }
                // The existing line lies inside the piece and splits it. The left part is finished
                // and only the right one is compared further, which relies on lines of one kind
                // standing in order of position.
                if (code == 3) {
                    accepted.push_back(piece);
                    piece = right;
                }
            } else {
                WallHeightSegment right;
                // The existing line is cut in place through the reference; if the piece splits it,
                // its right half is kept in accepted.
                if (existing.subtract(piece, right) == 3) {
                    accepted.push_back(right);
                }
            }
        }
        accepted.push_back(piece);
        // The merge below takes parts from the front, so they have to be in order of start first.
        sortHeightSegments(accepted);

        WallHeightSegmentList merged;
        merged.reserve(list.size() + accepted.size());
        size_t i = 0;
        size_t j = 0;
        while (i < list.size() || j < accepted.size()) {
            // A new part waits until it reaches a line of its own kind and layers that starts at
            // or after it, and goes in just before that line. If there is none, it goes at the end
            // of the list.
            const bool takeAccepted =
                j < accepted.size() &&
                (i >= list.size() || (accepted[j].getPosition(0) <= list[i].getPosition(0) &&
                                      sameInsertionKind(accepted[j], list[i]) && accepted[j].layersOverlap(list[i])));
            merged.push_back(takeAccepted ? accepted[j++] : list[i++]);
            const WallHeightSegment& taken = merged.back();
            // Lines that the cuts have emptied or made very short are dropped here, whether they
            // came from list or from accepted.
            if (taken.getKind() == WallHeightSegment::kEmpty || taken.getLength() < kHeightListShortest) {
                merged.pop_back();
            }
        }
        list = std::move(merged);
        firstPiece = false;
    }
}

// Finds a segment for each face of the wall, works out the height on both, then picks one by side.
// The segment is chosen at x but its height is read at x + extra. With 0 to 100 rising from 90 to
// 110, x = 50 and extra = 10 give 90 + 0.2 * 60 = 102. Without a segment of the kind the result is
// 0.0, code is kHeightNone and index is -1.
double findSegmentHeight(const WallHeightSegmentList& list, double x, int32_t kind, int side, double extra,
                         int& code, int32_t& index)
{
    code = kHeightNone;
    index = -1;
    // What the search has found for one face: the first segment that contains x, and the nearest
    // one in case none does.
    struct Face {
        int32_t exact = -1;
        int32_t nearest = -1;
        double distance = 32766.0;
        bool used = false;
    } faces[2];
    int32_t last = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const WallHeightSegment& s = list[i];
        if (s.getKind() != kind) {
            continue;
        }
        last = static_cast<int32_t>(i);
        // Layer 0 belongs to face 0 and the layers above it to face 1. Layers 0 to 0 give face 0
        // twice, which does no harm, 0 to 3 give both faces, and 1 to 3 give face 1 only.
        const int slots[2] = {s.getFirstLayer() == 0 ? 0 : 1, s.getLastLayer() > 0 ? 1 : 0};
        const bool inside = s.getPosition(0) <= x && x <= s.getPosition(1);
        const double distance = std::min(std::fabs(s.getPosition(0) - x), std::fabs(s.getPosition(1) - x));
        for (const int slot : slots) {
            Face& face = faces[slot];
            face.used = true;
            if (inside) {
                if (face.exact < 0) {
                    face.exact = last;
                }
            } else if (face.exact < 0 && distance < face.distance) {
                face.distance = distance;
                face.nearest = last;
            }
        }
    }
    if (last < 0) {
        return 0.0;
    }
    // When nothing reaches the second face, both faces read the same segment, so the heights agree
    // and an open side request ends as kHeightBothSides.
    if (!faces[1].used) {
        faces[1] = faces[0];
    }
    double heights[2] = {0.0, 0.0};
    int32_t chosen[2] = {-1, -1};
    for (int f = 0; f < 2; ++f) {
        // The order is a segment containing x, then the nearest, then the last of the kind. The
        // last case covers face 0 when every segment starts above layer 0.
        const int32_t at = faces[f].exact >= 0 ? faces[f].exact : (faces[f].nearest >= 0 ? faces[f].nearest : last);
        const WallHeightSegment& s = list[static_cast<size_t>(at)];
        // Override and footing kinds reach only a little beyond their ends.
        const double reach = 0.1 * gRoundUnitsPerInch;
        if (kind > 10 && (x < s.getPosition(0) - reach || x > s.getPosition(1) + reach)) {
            code = kHeightNone;
            index = -1;
            return 0.0;
        }
        const double span = s.getPosition(1) - s.getPosition(0);
        // A very short segment counts as flat, which avoids dividing by a length near zero.
        // Outside its range a segment's line is extended, not held at the end height.
        const double slope = std::fabs(span) <= kHeightListSlopedLength ? 0.0 : (s.getHeight(1) - s.getHeight(0)) / span;
        heights[f] = s.getHeight(0) + slope * (x + extra - s.getPosition(0));
        chosen[f] = at;
    }
    int face = 0;
    if (side == 0 || side == 1) {
        face = side;
        code = side;
    } else if (std::fabs(heights[0] - heights[1]) < 0.1 * gRoundUnitsPerInch) {
        code = kHeightBothSides;
    } else {
        // With no side asked for, the face with the lower height wins. Faces within a tenth of an
        // inch count as equal and give the index of face 0.
        face = heights[1] < heights[0] ? 1 : 0;
        code = face;
    }
    // A side request below 0 reads as face 0.
    if (face < 0 || face > 1) {
        face = 0;
    }
    index = chosen[face];
    return heights[face];
}

// Lays a stretch from a to b over a list that must be ordered by start and free of overlaps.
// Higher priority wins, and on a tie the existing entry stays. Given 0 to 100 at priority 1 and
// 100 to 200 at priority 3, adding 50 to 150 at priority 2 gives 0 to 50 at 1, 50 to 100 at 2 and
// 100 to 200 at 3.
void insertPriorityInterval(std::vector<PriorityInterval>& list, double a, double b, int16_t priority,
                            double tolerance, size_t capacity)
{
    std::vector<PriorityInterval> pieces;
    size_t j = 0;
    while (j < list.size() && list[j].end <= a) {
        ++j;
    }
    // Where the part of the new stretch that is still to be placed begins. It moves on only past
    // entries that hold their ground.
    double current = a;
    for (; j < list.size() && list[j].start < b; ++j) {
        PriorityInterval& entry = list[j];
        if (entry.priority == 0) {
            continue;
        }
        if (entry.priority < priority) {
            if (entry.start < current - tolerance) {
                pieces.push_back({entry.start, current, entry.priority});
            }
            if (entry.end > b + tolerance) {
                // The weaker entry outlasts the new stretch, so it keeps its tail from b. current
                // is left alone, and the step after the loop adds the new stretch up to b.
                entry.start = b;
                break;
            }
            // Priority 0 marks an entry as gone. It stays in the list until the filter below, so
            // the loop's indexes remain valid, and a real entry therefore can't use 0.
            entry.priority = 0;
        } else {
            if (current < entry.start - tolerance) {
                pieces.push_back({current, std::min(b, entry.start), priority});
            }
            if (b <= entry.end + tolerance) {
                current = b;
                break;
            }
            current = entry.end;
        }
    }
    if (current < b) {
        pieces.push_back({current, b, priority});
    }
    std::vector<PriorityInterval> merged;
    // std::merge needs both lists ordered by start. The pieces are, because current never moves
    // back.
    merged.reserve(list.size() + pieces.size());
    std::merge(list.begin(), list.end(), pieces.begin(), pieces.end(), std::back_inserter(merged),
               [](const PriorityInterval& x, const PriorityInterval& y) { return x.start < y.start; });
    std::vector<PriorityInterval> kept;
    for (const PriorityInterval& entry : merged) {
        if (entry.priority == 0 || entry.end - entry.start < tolerance) {
            continue;
        }
        // Neighbours of equal priority that touch within the tolerance become one. This also joins
        // up a new stretch that was added in several parts.
        if (!kept.empty() && kept.back().priority == entry.priority && entry.start <= kept.back().end + tolerance) {
            kept.back().end = std::max(kept.back().end, entry.end);
            continue;
        }
        kept.push_back(entry);
    }
    // A capacity of 0 means no limit. Otherwise the stretches furthest along are dropped and the
    // loss is reported.
    if (capacity > 0 && kept.size() > capacity) {
        kept.resize(capacity);
        reportInternalError("source/wall/Wall3D", 2339, 314002903);
    }
    list = std::move(kept);
}

// Replaces the stretches of platform tops and bottoms that an override of the same first layer
// covers, then drops every kind but kTop and kBase. A platform top from 0 to 200 with an override
// from 50 to 120 becomes 0 to 50, 50 to 120 and 120 to 200. An override that meets no platform
// line leaves no trace.
void applyHeightOverrides(WallHeightSegmentList& list, double tolerance)
{
    WallHeightSegmentList overrides;
    // The overrides are copied out first because the list is replaced after each one.
    for (const WallHeightSegment& s : list) {
        if (s.getKind() == WallHeightSegment::kOverrideTop || s.getKind() == WallHeightSegment::kOverrideBottom) {
            overrides.push_back(s);
        }
    }
    for (const WallHeightSegment& o : overrides) {
        const int32_t kind = o.getKind() == WallHeightSegment::kOverrideTop ? WallHeightSegment::kTop
                                                                            : WallHeightSegment::kBase;
        const double from = o.getPosition(0);
        const double to = o.getPosition(1);
        WallHeightSegmentList next;
        next.reserve(list.size() + 2);
        for (const WallHeightSegment& s : list) {
            const double overlap = std::min(s.getPosition(1), to) - std::max(s.getPosition(0), from);
            if (s.getKind() != kind || s.getSourceType() != WallHeightSegment::kSourcePlatform ||
                s.getFirstLayer() != o.getFirstLayer() || !(overlap > tolerance)) {
                next.push_back(s);
                continue;
            }
            // What the override leaves of the platform's line keeps its own
            // heights; the override's stretch takes the override's.
            if (from - s.getPosition(0) > tolerance) {
                WallHeightSegment before = s;
                before.moveEnd(1, from);
                next.push_back(before);
            }
            // The middle is a copy of the override with the plain kind, so it also carries the
            // override's source type. A later override can replace it only if that type is
            // kSourcePlatform.
            WallHeightSegment middle = o;
            middle.setKind(kind);
            middle.moveEnd(0, std::max(s.getPosition(0), from));
            middle.moveEnd(1, std::min(s.getPosition(1), to));
            next.push_back(middle);
            if (s.getPosition(1) - to > tolerance) {
                WallHeightSegment after = s;
                after.moveEnd(0, to);
                next.push_back(after);
            }
        }
        list = std::move(next);
    }
    std::erase_if(list, [](const WallHeightSegment& s) {
        return s.getKind() != WallHeightSegment::kTop && s.getKind() != WallHeightSegment::kBase;
    });
}

// The factor from a distance along the wall to one along the side's line, which is the ratio of
// their radii. With a radius of 100 and an offset of 5 it is 1.05, so 40 along the wall is 42
// along the side. Straight walls and arcs with almost no radius give 1.
double sideLineScale(const Wall& wall, int16_t side, int part)
{
    if (!wall.isCurved()) {
        return 1.0;
    }
    const double radius = wall.getArcRadius();
    if (!(radius > 0.01 * gRoundUnitsPerInch)) {
        return 1.0;
    }
    double offset = wall.getLayerLineOffset(side % 2 == 0 ? 0 : 1, WallPart::kOutermost, part == 0 ? 1 : part);
    // The layer offset is measured across the wall, so whether it adds to the radius or takes from
    // it depends on which way the arc turns.
    if (wall.getArc().isClockwise()) {
        offset = -offset;
    }
    return (radius + offset) / radius;
}

namespace {

// The side (0 or 1) whose room a roof-made bottom follows: a side whose room
// is of group 0, else the first whose room is of group 9; side 0 is asked
// first and the asking stops after a room whose flag word is zero. -1 for
// none.
int16_t roofBottomRoomSide(const Wall& wall, double along)
{
    int16_t found = -1;
    for (int16_t side = 0; side < 2; ++side) {
        // Selector 1 reads side 0, selector 0 side 1.
        const RoomWallSide* link = wall.getRoomWallSideAt(side == 0 ? 1 : 0, along, false);
        const room* beside = link != nullptr ? link->roomPtr : nullptr;
        if (beside == nullptr) {
            continue;
        }
        const int16_t group = beside->getRoomTypeGroup();
        if (group == 0) {
            return side;
        }
        if (group == 9 && found < 0) {
            found = side;
        }
        if (beside->getRoomFlags() == 0) {
            break;
        }
    }
    return found;
}

// The roof fit of a bottom whose positions p stand at startOffset + p / scale
// along the wall.
void fitRoofBottomOnSideLine(const Wall& wall, WallHeightSegment& segment, int16_t side, double startOffset,
                             double scale)
{
    if (wall.getWallOption12() == 0 || segment.getKind() != WallHeightSegment::kBase ||
        wall.getMainPart().getWallTypeIndex() == 0) {
        return;
    }
    const WallType& type = wall.getMainPart().getWallType();
    if (type.getRealLayerCount() <= 2 || type.isSymmetric()) {
        return;
    }
    const Roof* roof = segment.getSourceRoof();
    if (roof == nullptr) {
        return;
    }
    // Undoes the scaling and the shift of the side line: with startOffset 10 and scale 1.05,
    // position 42 is 10 + 40 = 50 along the wall.
    const auto alongWall = [&](double position) { return startOffset + position / scale; };
    const double middle = alongWall((segment.getPosition(0) + segment.getPosition(1)) / 2.0);
    // Codes 2 and 3 name the main layer's faces of sides 0 and 1; 4 neither.
    if (side < 0 || side > 3 || roofBottomRoomSide(wall, middle) != side % 2) {
        return;
    }
    // The side's outer layer boundary of the part the bottom belongs to.
    const int onPart = wall.isPonyWall() ? 2 : 1;
    const double offset = wall.getLayerLineOffset(int16_t(side % 2), WallPart::kOutermost, onPart);
    // Each end gets its own normal, since on a curved wall the direction changes along the way.
    // The roof is asked at the two ends only, at the point on the side's face and not on the
    // wall's own line.
    for (int end = 0; end < 2; ++end) {
        const Location2 on = wall.getPointAlong(alongWall(segment.getPosition(end)));
        const Vector2 normal = wall.getRightNormalAt(on);
        const Location2 face(on.x + normal.dx * offset, on.y + normal.dy * offset);
        segment.setHeight(end, roof->getSurfaceHeightAt(face, 2, -1));
    }
}

} // namespace

// Expects positions already multiplied by sideLineScale for the same side and part, as
// collectSideSegments does before calling it.
void fitBottomToRoof(const Wall& wall, WallHeightSegment& segment, int16_t side, int part, double startOffset)
{
    // Positions along the side line back to distances along the wall.
    fitRoofBottomOnSideLine(wall, segment, side, startOffset, sideLineScale(wall, side, part));
}

// For segments whose positions are still distances along the wall itself, as in the wall's own
// list, so nothing has to be converted.
void fitBottomToRoofAlongWall(const Wall& wall, WallHeightSegment& segment, int16_t side)
{
    fitRoofBottomOnSideLine(wall, segment, side, 0.0, 1.0);
}

// Appends one side's tops and bottoms to out, with positions counted from startOffset; entries
// already in out stay as they are. The steps build on each other: clip to the line, apply the
// overrides, borrow what is missing from the other side, scale for a curve, fit to the roof, drop
// short pieces. lineLength is compared before the scaling, so it is a length along the wall.
void collectSideSegments(const Wall& wall, double lineLength, double startOffset, int16_t side,
                         WallHeightSegmentList& out, int part, bool recursive)
{
    const double tolerance = gRoundUnitsPerInch;
    // The layer that forms the face: layer 0 on its own side, else the last.
    const int32_t layerCount = int32_t(wall.getLayerCount(part == 2 ? 2 : 1));
    const int16_t lineSide = wall.getLineSide(0, part == 2 ? 2 : 1);
    // When the line side is neither 0 nor 1, the even sides take layer 0 and the odd ones the far
    // layer.
    const bool firstOnSide = lineSide == 0 || lineSide == 1 ? lineSide == side % 2 : side % 2 == 0;
    const int32_t face = firstOnSide ? 0 : std::max(layerCount - 2, 0);
    // How much the segments measured from the default foundation stand
    // above the heights they give.
    double foundationHeight = 0.0;
    if (const foundation* defaults = findDefaultFoundation(wall.getPlan())) {
        if (defaults->getWallHeight() > 0) {
            foundationHeight = defaults->getWallHeight() * gFineIncrement;
        }
    }
    const size_t first = out.size();
    bool hasTop = false;
    bool hasBottom = false;
    for (const WallHeightSegment& s : wall.getHeightSegments()) {
        if (s.getFirstLayer() > face || s.getLastLayer() < face) {
            continue;
        }
        // Part 1 takes tops with the split as its bottom, part 2 takes bottoms with the split as
        // its top, and part 0 takes tops and bottoms and leaves the split out.
        int32_t kind = s.getKind();
        const bool topKind = kind == WallHeightSegment::kTop || kind == WallHeightSegment::kOverrideTop;
        const bool bottomKind = kind == WallHeightSegment::kBase || kind == WallHeightSegment::kOverrideBottom;
        if (kind == WallHeightSegment::kPonySplit) {
            if (part == 0) {
                continue;
            }
            // The split ends the lower part and starts the upper one.
            kind = part == 1 ? WallHeightSegment::kBase : WallHeightSegment::kTop;
        } else if (part == 1 ? !(kind == WallHeightSegment::kTop || kind == WallHeightSegment::kOverrideTop)
                   : part == 2 ? !(kind == WallHeightSegment::kBase || kind == WallHeightSegment::kOverrideBottom)
                               : !(topKind || bottomKind)) {
            continue;
        }
        WallHeightSegment copy = s;
        copy.setKind(kind);
        copy.setPosition(0, s.getPosition(0) - startOffset);
        copy.setPosition(1, s.getPosition(1) - startOffset);
        // With startOffset 30, a segment from 10 to 80 becomes -20 to 50 and is then cut to 0 to
        // 50.
        if (copy.getPosition(0) < 0.0) {
            copy.moveEnd(0, 0.0);
        }
        if (copy.getPosition(1) > lineLength) {
            copy.moveEnd(1, lineLength);
        }
        if ((copy.getFlags() & WallHeightSegment::kFoundationRelative) != 0) {
            copy.setHeight(0, copy.getHeight(0) - foundationHeight);
            copy.setHeight(1, copy.getHeight(1) - foundationHeight);
        }
        // A segment that lay wholly outside the line has zero or negative length after the
        // clipping and is dropped here.
        if (!(copy.getPosition(1) - copy.getPosition(0) > 0.01)) {
            continue;
        }
        hasTop = hasTop || kind == WallHeightSegment::kTop || kind == WallHeightSegment::kOverrideTop;
        hasBottom = hasBottom || kind == WallHeightSegment::kBase || kind == WallHeightSegment::kOverrideBottom;
        out.push_back(copy);
    }
    // Only the segments added by this call are worked on, in a list of their own, so the overrides
    // and the removal of short pieces can't touch what the caller already had in out.
    WallHeightSegmentList own(out.begin() + std::ptrdiff_t(first), out.end());
    applyHeightOverrides(own, tolerance);
    // A side without a top or a bottom of its own takes the other side's.
    if ((!hasTop || !hasBottom) && !recursive) {
        // Sides 0 and 1 swap, as do 2 and 3, while 4 stays itself. The recursive flag keeps the
        // second call from asking back, which would otherwise never end when both sides lack the
        // same kind.
        const int16_t other = side == 4 ? side : int16_t(side ^ 1);
        WallHeightSegmentList opposite;
        collectSideSegments(wall, lineLength, startOffset, other, opposite, part, true);
        for (const WallHeightSegment& s : opposite) {
            if ((!hasTop && s.getKind() == WallHeightSegment::kTop) ||
                (!hasBottom && s.getKind() == WallHeightSegment::kBase)) {
                own.push_back(s);
            }
        }
    }
    // Along a curved wall the side runs on its own radius.
    const double scale = sideLineScale(wall, side, part);
    // This has to come before the roof fit, which divides by the same scale to find its place
    // along the wall.
    if (scale != 1.0) {
        for (WallHeightSegment& s : own) {
            s.setPosition(0, s.getPosition(0) * scale);
            s.setPosition(1, s.getPosition(1) * scale);
        }
    }
    for (WallHeightSegment& s : own) {
        fitBottomToRoof(wall, s, side, part, startOffset);
    }
    // A short piece goes where another of its kind remains.
    for (size_t i = 0; i < own.size();) {
        const bool shortPiece = own[i].getPosition(1) - own[i].getPosition(0) < 2.0 * tolerance;
        const int32_t kind = own[i].getKind();
        // The count is taken again at each step because erasing changes it. Of two short tops the
        // first goes and the second stays, so a kind that was present never disappears altogether.
        const bool another = std::count_if(own.begin(), own.end(), [kind](const WallHeightSegment& s) {
                                 return s.getKind() == kind;
                             }) > 1;
        if (shortPiece && another) {
            own.erase(own.begin() + std::ptrdiff_t(i));
        } else {
            ++i;
        }
    }
    // The raw copies added in the first loop are thrown away and the finished list takes their
    // place.
    out.resize(first);
    out.insert(out.end(), own.begin(), own.end());
}
