// Tidying a wall's height profile (see WallHeightSegmentTidy.h).
#include "wall/WallHeightSegmentTidy.h"

#include <algorithm>
#include <cmath>

#include "foundation/Units.h"

namespace {

// Heights closer than this are one level.
constexpr double kTidyLevel = 1.1920928955078125e-07; // 2^-23
// Segments of this kind are never cut here; they are the levels the sloped ones are cut against.
constexpr int32_t kTidyTopKind = 2;

bool tidyIsLevel(const WallHeightSegment& s, double tolerance)
{
    return std::fabs(s.getHeight(0) - s.getHeight(1)) <= tolerance;
}

bool tidyLayersOverlap(const WallHeightSegment& a, const WallHeightSegment& b)
{
    return a.getFirstLayer() <= b.getLastLayer() && b.getFirstLayer() <= a.getLastLayer();
}

bool tidySameSource(const WallHeightSegment& a, const WallHeightSegment& b)
{
    return a.getSource().getCachedObject() == b.getSource().getCachedObject() &&
           a.getSource().getTargetID() == b.getSource().getTargetID();
}

} // namespace

void clipSlopedHeightSegments(std::vector<WallHeightSegment>& segments)
{
    const double u = gRoundUnitsPerInch;
    // The count is fixed first, so the level pieces appended below are not visited themselves.
    const size_t count = segments.size();
    for (size_t i = 0; i < count; ++i) {
        WallHeightSegment& s = segments[i];
        if (s.getKind() == 0 || s.getKind() == kTidyTopKind || std::fabs(s.getHeight(0) - s.getHeight(1)) < 0.1 * u) {
            continue;
        }
        for (int end = 0; end < 2; ++end) {
            if (s.getLength() < 0.1 * u) {
                s.setKind(0);
                break;
            }
            // Looks a unit inside the end, so a level segment that stops right at it is passed
            // over: with u 1, a stretch from 0 to 100 is probed at 1 and 99.
            const double from = s.getPosition(end) + (end == 0 ? u : -u);
            const WallHeightSegment* level = nullptr;
            for (const WallHeightSegment& l : segments) {
                if (l.getKind() != kTidyTopKind) {
                    continue;
                }
                level = &l;
                // Takes the first segment of the level kind reaching beyond the probe, or the last
                // one in the list if none does, so the result depends on list order.
                if (l.getPosition(1) > from) {
                    break;
                }
            }
            if (level == nullptr || !tidyIsLevel(*level, kTidyLevel) || level->getHeight(0) <= s.getHeight(end)) {
                continue;
            }
            bool flat = false;
            const double h = s.positionAtHeight(level->getHeight(0), flat);
            if (flat) {
                continue;
            }
            // No meeting within s means all of s lies below the level, so a level segment that
            // covers it leaves it nothing to describe.
            if (h < s.getPosition(0) || h > s.getPosition(1)) {
                if (level->getPosition(0) <= s.getPosition(0) + u && level->getPosition(1) >= s.getPosition(1) - u) {
                    s.setKind(0);
                }
                continue;
            }
            if (!(h > level->getPosition(0) && h < level->getPosition(1))) {
                continue;
            }
            // The stretch of s beyond the crossing, on end's side, runs
            // level at the top's height.
            WallHeightSegment rest = s;
            const double top = level->getHeight(0);
            // rest still has the old outer end, and moveEnd leaves s on its line. With s rising 80
            // to 120 over 0 to 10 and a level at 100, s keeps 5 to 10 and rest runs 0 to 5 at 100.
            s.moveEnd(end, h);
            rest.setHeight(0, top);
            rest.setHeight(1, top);
            rest.setPosition(1 - end, h);
            if (rest.getLength() > 0.1 * u) {
                segments.push_back(rest);
            }
            // push_back may have moved the storage, so s and level must not be used again; the
            // next round takes a fresh reference.
            break;
        }
    }
    segments.erase(std::remove_if(segments.begin(), segments.end(), [](const WallHeightSegment& s) { return s.getKind() == 0; }),
                   segments.end());
}

void mergeHeightSegments(std::vector<WallHeightSegment>& segments, bool mergeKind1, bool mergeKind2)
{
    const double c = 0.1 * gRoundUnitsPerInch;
    bool reordered = false;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (!tidyIsLevel(segments[i], c)) {
            continue;
        }
        for (size_t j = i + 1; j < segments.size();) {
            WallHeightSegment& a = segments[i];
            WallHeightSegment& b = segments[j];
            // Touching stretches count as joined, and start heights may differ by up to c.
            if (b.getKind() != a.getKind() || !tidyLayersOverlap(a, b) || !tidyIsLevel(b, c) ||
                std::fabs(b.getHeight(0) - a.getHeight(0)) > c || b.getPosition(0) > a.getPosition(1) ||
                b.getPosition(1) < a.getPosition(0) || !tidySameSource(a, b)) {
                ++j;
                continue;
            }
            const double from = std::min(a.getPosition(0), b.getPosition(0));
            const double to = std::max(a.getPosition(1), b.getPosition(1));
            if (a.getFirstLayer() == b.getFirstLayer() && a.getLastLayer() == b.getLastLayer()) {
                // The two switches guard kinds 1 and 2 alone; other kinds are joined without
                // asking.
                const bool permitted = (a.getKind() != 1 || mergeKind1) && (a.getKind() != 2 || mergeKind2);
                if (!permitted) {
                    ++j;
                    continue;
                }
                a.setPosition(0, from);
                a.setPosition(1, to);
                // Erasing brings the next candidate to j, so j stays. The joined segment keeps a's
                // heights, and its longer stretch can now reach later ones.
                segments.erase(segments.begin() + std::ptrdiff_t(j));
                continue;
            }
            // Different layers: one stays whole over both stretches, the
            // other keeps one layer.
            const bool aWhole = a.getFirstLayer() == a.getLastLayer();
            WallHeightSegment& whole = aWhole ? a : b;
            WallHeightSegment& reduced = aWhole ? b : a;
            whole.setPosition(0, from);
            whole.setPosition(1, to);
            // With whole on layer 0 and reduced on 0 to 1, reduced is left with layer 1; with
            // whole on layer 1 it is left with layer 0.
            const int16_t layer =
                reduced.getFirstLayer() == whole.getFirstLayer() ? reduced.getLastLayer() : reduced.getFirstLayer();
            reduced.setLayers(layer, layer);
            // Stretching may have changed a start without moving the segment in the list, so the
            // order is looked at again below.
            reordered = true;
            ++j;
        }
    }
    if (!reordered) {
        return;
    }
    // Back in order along the wall: a later segment of the same kind and
    // overlapping layers that starts earlier goes in front.
    for (size_t i = 0; i < segments.size(); ++i) {
        for (size_t j = i + 1; j < segments.size(); ++j) {
            if (segments[j].getKind() == segments[i].getKind() && tidyLayersOverlap(segments[i], segments[j]) &&
                segments[j].getPosition(0) < segments[i].getPosition(0)) {
                // Rotating puts segment j at i and shifts those between by one, keeping their
                // relative order.
                std::rotate(segments.begin() + std::ptrdiff_t(i), segments.begin() + std::ptrdiff_t(j),
                            segments.begin() + std::ptrdiff_t(j) + 1);
                break;
            }
        }
    }
}
