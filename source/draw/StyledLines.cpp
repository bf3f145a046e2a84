// Dashed, dotted and text line styles laid along the lines and arcs of a
// window context.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <vector>

#include "document/genPlanInfo.h"
#include "draw/figureData.h"
#include "draw/lineStyle.h"
#include "draw/lineStyleList.h"
#include "draw/windContext.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/GeometryMath.h"
#include "foundation/VixUtil.h"
#include "host/DrawDevice.h"
#include "model/layerSpec.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "text/SegmentClip.h"

namespace {

constexpr const char* kStyledLinesSource = "windContext";
constexpr int kPrefLineEndcapLength = 90;
// A style taken from the current layer.
constexpr uint16_t kByLayerStyle = 0xFFFF;
constexpr double kTolerance = 0.00001;
constexpr double kStyledLinesPi = 3.141592653589793;
constexpr double kEpsilon = 2.220446049250313e-16;
// Patterns of this total length or less draw nothing.
constexpr double kShortestPattern = 2.220446e-13;
// A pattern shorter than this many device units repeats more often than a
// pen can show: the line is laid as one dash instead of walking pieces far
// below a pixel.
constexpr double kFinestDevicePattern = 1.0 / 32.0;
// The most element steps of one dash walk. Pieces of straight lines outside
// the visible rectangle are passed over a repetition at a time, so only arcs
// at very large zoom come near it; the walk stops there.
constexpr size_t kMostDashSteps = 4000000;
// How far outside the visible rectangle a piece of a thick pen, or a text
// item of a style, may still show, in device units.
constexpr double kThickReach = 1024.0;

DoubleRect visibleBox(const ContextRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// The device point at a device distance along a path.
Location2 devicePointAt(const figureData& path, double distance)
{
    return path.toDevicePoint(path.pointAt(path.toPlanLength(distance)));
}

// A direction along which text reads: never towards negative x.
Location2 readingDirection(double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    if (length == 0.0) {
        return {0.0, -1.0};
    }
    Location2 d{dx / length, dy / length};
    if (std::fabs(d.x) < 10.0 * kEpsilon) {
        return {0.0, -1.0};
    }
    if (d.x < 0.0) {
        d = {-d.x, -d.y};
    }
    return d;
}

// The fonts of the text heights of one drawing call, written along one
// direction in the context's colour; the font selected before comes back
// when the cache ends.
class LineStyleFontCache {
public:
    LineStyleFontCache(windContext& context, host::Device& device, const Location2& direction)
        : mContext(context), mDevice(device), mDirection(direction),
          mPreviousColour(device.setTextColor(toDeviceColor(context.resolvePenColor(context.getColor()))))
    {
    }
    ~LineStyleFontCache()
    {
        if (mSelected) {
            mDevice.select(mPrevious);
        }
        mDevice.setTextColor(mPreviousColour);
        for (auto& entry : mFonts) {
            host::deleteObject(entry.second);
        }
    }
    LineStyleFontCache(const LineStyleFontCache&) = delete;
    LineStyleFontCache& operator=(const LineStyleFontCache&) = delete;

    void select(double height)
    {
        host::Font*& font = mFonts[height];
        if (font == nullptr) {
            host::FontDesc desc;
            desc.height = -std::max(1, toInt(height * mContext.getWeightResolution() * mContext.getDashScale()));
            const int32_t tenths = toInt(std::atan2(-mDirection.y, mDirection.x) * 1800.0 / kStyledLinesPi);
            desc.escapement = tenths;
            desc.orientation = tenths;
            desc.weight = host::kFontWeightNormal;
            desc.setFace("Arial");
            font = host::createFont(desc);
        }
        host::DeviceObject* previous = mDevice.select(font);
        if (!mSelected) {
            mPrevious = previous;
            mSelected = true;
        }
    }
    int32_t textWidth(const std::string& text) const
    {
        int32_t cx = 0;
        int32_t cy = 0;
        mDevice.getTextExtent(text, cx, cy);
        return cx;
    }

private:
    windContext& mContext;
    host::Device& mDevice;
    Location2 mDirection;
    host::DeviceColor mPreviousColour;
    std::map<double, host::Font*> mFonts;
    host::DeviceObject* mPrevious = nullptr;
    bool mSelected = false;
};

// Scratch lists reused between calls, so that many styled lines do not
// allocate per line.
std::vector<dashSegment> gStraightSegments;
std::vector<dashSegment> gArcSegments;
std::vector<dashSegment> gArcChords;
bool gStraightBusy = false;
bool gArcBusy = false;

class BusyScope {
public:
    explicit BusyScope(bool& flag) : mFlag(flag) { mFlag = true; }
    ~BusyScope() { mFlag = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& mFlag;
};

class TransparentScope {
public:
    explicit TransparentScope(windContext& context) : mContext(context), mSaved(context.isTransparentBackground())
    {
        mContext.setTransparentBackground(true);
    }
    ~TransparentScope() { mContext.setTransparentBackground(mSaved); }
    TransparentScope(const TransparentScope&) = delete;
    TransparentScope& operator=(const TransparentScope&) = delete;

private:
    windContext& mContext;
    bool mSaved;
};

} // namespace

const lineStyle& windContext::getPlanLineStyle(uint16_t index) const
{
    if (getViewPtr() == nullptr) {
        throw VixException(kStyledLinesSource, __LINE__, kVixNullPointer, "getViewPtr()");
    }
    genPlanInfo* info = getViewPtr()->getGenInfo();
    if (info == nullptr) {
        throw VixException(kStyledLinesSource, __LINE__, kVixNullPointer, "cvb->getGenInfo()");
    }
    return info->getLineStyles().getLineStyle(index);
}

uint16_t windContext::getDrawnLineStyle() const
{
    const uint16_t index = getLineStyle();
    return index == kByLayerStyle ? currentSpec().getLineStyle() : index;
}

bool windContext::drawsStyledLines() const
{
    const uint16_t index = getDrawnLineStyle();
    return index != 0 && getGenInfo() != nullptr && !getPlanLineStyle(index).isSolid();
}

double windContext::getDeviceElementLength(const lineStyle& style, size_t index) const
{
    return style.getScaledElementLength(getWeightResolution(), getDashScale(), getGapScale(), index);
}

double windContext::getDevicePatternLength(const lineStyle& style) const
{
    double total = 0.0;
    for (size_t i = 0; i < style.getElementCount(); ++i) {
        total += getDeviceElementLength(style, i);
    }
    // A damaged style's lengths may be no numbers at all: such a pattern
    // cannot be laid and is taken as having no length.
    return std::isfinite(total) ? std::max(total, 0.0) : 0.0;
}

double windContext::patternPhase(const Location2& start, const Location2& direction, double patternLength) const
{
    if (patternLength == 0.0 || isPatternFromStart()) {
        return 0.0;
    }
    if (std::fabs(patternLength) >= DBL_MAX / 100.0) {
        getMessagingSystem().assertionFailed(kStyledLinesSource, 473, kVixRequiredConditionFailed,
                                             "std::abs(patLen) < DBL_MAX/100");
        return 0.0;
    }
    const double dx = direction.x;
    const double dy = direction.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) {
        return 0.0;
    }
    const Location2 origin = planToDevice(Location2(0.0, 0.0));
    double d = 0.0;
    bool before = false;
    if (std::fabs(dy) + 0.0001 < std::fabs(dx)) {
        // Against the vertical line through the origin.
        d = std::fabs((origin.x - start.x) / (dx / length));
        before = (origin.x > start.x && dx < 0.0) || (origin.x < start.x && dx > 0.0);
    } else {
        d = std::fabs((origin.y - start.y) / (dy / length));
        before = (origin.y > start.y && dy < 0.0) || (origin.y < start.y && dy > 0.0);
    }
    const double within = std::fmod(d, patternLength);
    return before ? within : patternLength - within;
}

namespace {

// The part of the straight line from start to end (device length length)
// that lies in the visible rectangle grown by the margin, as distances from
// its start; from > to when none of it does.
void dashWalkVisibleSpan(const Location2& start, const Location2& end, double length, const DoubleRect& box,
                         double margin, double& from, double& to)
{
    from = 0.0;
    to = length;
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    if (!(length > 0.0) || !std::isfinite(dx) || !std::isfinite(dy)) {
        return;
    }
    // Parametric clipping of the line, t in [0, 1].
    double t0 = 0.0;
    double t1 = 1.0;
    const double left = std::min(box.x0, box.x1) - margin;
    const double right = std::max(box.x0, box.x1) + margin;
    const double top = std::min(box.y0, box.y1) - margin;
    const double bottom = std::max(box.y0, box.y1) + margin;
    const auto clip = [&](double p, double q) {
        if (p == 0.0) {
            return q >= 0.0;
        }
        const double r = q / p;
        if (p < 0.0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!clip(-dx, start.x - left) || !clip(dx, right - start.x) || !clip(-dy, start.y - top) ||
        !clip(dy, bottom - start.y)) {
        from = length;
        to = 0.0;
        return;
    }
    from = std::max(0.0, t0 * length);
    to = std::min(length, t1 * length);
}

} // namespace

void windContext::layDashes(const figureData& path, const Location2& start, const Location2& end, double length,
                            const lineStyle& style, std::vector<dashSegment>& out, bool isArc) const
{
    out.clear();
    if (length <= 0.0 || style.getElementCount() == 0) {
        out.emplace_back(Location2(), Location2(), style, 0, std::string(), 0.0, 1.0);
        return;
    }
    const size_t count = style.getElementCount();
    const double pattern = getDevicePatternLength(style);
    if (!(pattern > kShortestPattern)) {
        return;
    }
    if (pattern < kFinestDevicePattern || !std::isfinite(length)) {
        // Too fine to show as dashes: one dash over the whole line, in the
        // style's first dash; a pattern of gaps only shows nothing.
        for (size_t i = 0; i < count; ++i) {
            if (style.getElement(i).isDash() && std::isfinite(length)) {
                out.emplace_back(Location2(0.0, 0.0), Location2(length, 0.0), style, i, std::string(),
                                 getDeviceElementLength(style, i), getDashScale());
                break;
            }
        }
        return;
    }
    double phase = patternPhase(start, Location2(end.x - start.x, end.y - start.y), pattern);
    // Into [0, pattern) in one step: adding the pattern one at a time never
    // ends for a large phase.
    phase = std::isfinite(phase) ? std::fmod(phase, pattern) : 0.0;
    if (phase < 0.0) {
        phase += pattern;
    }
    if (!(phase < pattern)) {
        phase = 0.0;
    }
    // The element that holds the phase, and where it ends.
    size_t c = 0;
    double g = getDeviceElementLength(style, 0);
    while (!(phase < g + kTolerance) && c + 1 < count) {
        ++c;
        g += getDeviceElementLength(style, c);
    }
    if (length + kTolerance < g - phase) {
        g = phase + length;
    }
    const double dashScale = getDashScale();
    const auto add = [&](double a, double b, size_t i) {
        const lineStyleElement& element = style.getElement(i);
        out.emplace_back(Location2(a, 0.0), Location2(b, 0.0), style, i, element.text,
                         getDeviceElementLength(style, i), dashScale);
    };
    if (style.getElement(c).isDash()) {
        add(0.0, g - phase, c);
    }
    const double lineEnd = length + phase;
    if (g + kTolerance >= lineEnd) {
        return;
    }
    const DoubleRect visible = visibleBox(getVisibleRect());
    // Where the walk may pass over whole repetitions: the pieces of a
    // straight line that lie before and after the visible rectangle, by more
    // than a thick pen or a text item reaches, show nothing.
    double visibleFrom = 0.0;
    double visibleTo = lineEnd;
    if (!isArc) {
        const double reach = isThickLines() || style.hasTextFigureElements() ? kThickReach : 1.0;
        dashWalkVisibleSpan(start, end, length, visible, reach, visibleFrom, visibleTo);
        visibleFrom += phase;
        visibleTo = std::min(lineEnd, visibleTo + phase + pattern);
    }
    size_t steps = 0;
    for (size_t i = (c + 1) % count;; i = (i + 1) % count) {
        if (++steps > kMostDashSteps || !(g < visibleTo)) {
            break;
        }
        if (i == (c + 1) % count && g + 2.0 * pattern < visibleFrom) {
            // Whole repetitions end before the rectangle: step over them.
            g += std::floor((visibleFrom - g) / pattern - 1.0) * pattern;
        }
        const double a = std::min(g, lineEnd);
        const double b = std::min(a + getDeviceElementLength(style, i), lineEnd);
        g = b;
        bool shows = style.getElement(i).isDash();
        if (shows && !isThickLines()) {
            const Location2 pa = devicePointAt(path, a - phase);
            const Location2 pb = devicePointAt(path, b - phase);
            shows = !isTriviallyOutside(pa.x, pa.y, pb.x, pb.y, visible);
        }
        if (shows) {
            add(a - phase, b - phase, i);
        }
        if (b + kTolerance >= lineEnd) {
            break;
        }
    }
}

void windContext::addEndCaps(const figureData& path, bool noEndCap, bool noStartCap,
                             std::vector<dashSegment>& segments) const
{
    if ((noEndCap && noStartCap) || segments.empty()) {
        return;
    }
    const double length = path.getLength();
    if (!(length > 1.0)) {
        return;
    }
    const double cap = std::min(length, getPrefMgr().getInt(kPrefLineEndcapLength) * getWeightScale());
    const lineStyle& solid = segments.front().style != nullptr ? *segments.front().style : lineStyle::getDefaultStyle();
    const auto merge = [&](double outer, double inner) {
        const double lo = std::min(outer, inner);
        const double hi = std::max(outer, inner);
        const auto onCap = [&](double x) { return x >= lo - kTolerance && x <= hi + kTolerance; };
        bool absorbed = false;
        for (auto it = segments.begin(); it != segments.end();) {
            const bool startOn = onCap(it->start.x);
            const bool endOn = onCap(it->end.x);
            if (startOn && endOn) {
                it = segments.erase(it);
                continue;
            }
            if (startOn || endOn) {
                double& near = std::fabs(it->start.x - outer) < std::fabs(it->end.x - outer) ? it->start.x : it->end.x;
                if (it->text.empty()) {
                    near = outer;
                    absorbed = true;
                } else {
                    inner = startOn ? it->start.x : it->end.x;
                }
            }
            ++it;
        }
        if (!absorbed) {
            segments.emplace_back(Location2(outer, 0.0), Location2(inner, 0.0), solid, 0, std::string(), 0.0, 1.0);
        }
    };
    if (!noStartCap) {
        merge(0.0, cap);
    }
    if (!noEndCap) {
        merge(length, length - cap);
    }
}

void windContext::drawStyledSegment(const Location2& p1, const Location2& p2, bool noEndCap, bool noStartCap,
                                    bool textUpright)
{
    const uint16_t index = getDrawnLineStyle();
    // Without plan defaults there is no style list: such contexts (previews
    // of objects outside a document) draw solid.
    if (index == 0 || getGenInfo() == nullptr) {
        drawClippedLine(p1, p2);
        return;
    }
    drawStyledStraight(getPlanLineStyle(index), p1, p2, noEndCap, noStartCap, textUpright);
}

namespace {

// Gives each text item of a style its device text width as its length, in
// pattern units.
void sizeTextElements(windContext& context, LineStyleFontCache& fonts, lineStyle& style)
{
    const double unit = context.getWeightResolution() * context.getDashScale();
    for (lineStyleElement& element : style.elements()) {
        if (element.isText() && !element.font.empty() && element.height > 0.0 && unit > 0.0) {
            fonts.select(element.height);
            element.length = fonts.textWidth(element.text) / unit;
        }
    }
}

// Text centred on a segment long enough to hold it, else the plain segment.
void drawSegmentOrText(windContext& context, const Location2& direction, LineStyleFontCache* fonts,
                       const dashSegment& segment)
{
    if (!segment.text.empty() && fonts != nullptr) {
        fonts->select(segment.textHeight);
        const double width = fonts->textWidth(segment.text);
        const double length = std::hypot(segment.end.x - segment.start.x, segment.end.y - segment.start.y);
        if (length >= 0.95 * width) {
            const Location2 middle{(segment.start.x + segment.end.x) / 2.0, (segment.start.y + segment.end.y) / 2.0};
            context.drawTextOnSegment(direction, middle, segment.text);
            return;
        }
    }
    context.drawClippedLine(segment.start, segment.end);
}

} // namespace

void windContext::drawStyledStraight(const lineStyle& style, const Location2& p1, const Location2& p2,
                                     bool noEndCap, bool noStartCap, bool textUpright)
{
    if (gStraightBusy) {
        return;
    }
    const BusyScope busy(gStraightBusy);
    if (style.isSolid()) {
        drawClippedLine(p1, p2);
        return;
    }
    host::Device* device = getHDC();
    if (device == nullptr || isTriviallyOutside(p1.x, p1.y, p2.x, p2.y, visibleBox(getVisibleRect())) ||
        getDevicePatternLength(style) <= 2.220446e-13) {
        return;
    }
    Location2 a = p1;
    Location2 b = p2;
    const bool sameY = nearlyEqual(a.y, b.y, 1000.0);
    if ((sameY && b.x < a.x) || (nearlyEqual(a.x, b.x, 1000.0) && b.y < a.y) || (!sameY && a.y > b.y)) {
        std::swap(a, b);
    }
    const TransparentScope transparent(*this);
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    if (textUpright) {
        dx = -dx;
        dy = -dy;
    }
    const Location2 direction = readingDirection(dx, dy);
    lineStyle laid = style;
    std::unique_ptr<LineStyleFontCache> fonts;
    if (laid.hasTextFigureElements()) {
        fonts = std::make_unique<LineStyleFontCache>(*this, *device, direction);
        sizeTextElements(*this, *fonts, laid);
        laid.fitTextIntoGaps();
    }
    const figureData path(a, b, Location2(), Location2(), Vector2(), Vector2(), 0.0, true, true);
    std::vector<dashSegment>& segments = gStraightSegments;
    layDashes(path, a, b, path.getLength(), laid, segments, false);
    if (!isPatternFromStart()) {
        addEndCaps(path, noEndCap, noStartCap, segments);
    }
    for (dashSegment& segment : segments) {
        segment.start = path.pointAt(segment.start.x);
        segment.end = path.pointAt(segment.end.x);
    }
    for (const dashSegment& segment : segments) {
        if (fonts) {
            drawSegmentOrText(*this, direction, fonts.get(), segment);
        } else if (segment.text.empty()) {
            drawClippedLine(segment.start, segment.end);
        }
    }
}

void windContext::drawStyledArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                                bool counterClockwise)
{
    if (gArcBusy) {
        return;
    }
    const BusyScope busy(gArcBusy);
    host::Device* device = getHDC();
    if (device == nullptr || isCircleHidden(centre, radius, getVisibleRect())) {
        return;
    }
    figureDataArc path(start, end, centre, Location2(), Vector2(centre, start), Vector2(centre, end), radius,
                       counterClockwise, true);
    path.setTransform(getTransform());
    const TransparentScope transparent(*this);
    const uint16_t index = getDrawnLineStyle();
    lineStyle laid = getPlanLineStyle(index);
    if (laid.hasTextFigureElements()) {
        LineStyleFontCache fonts(*this, *device, Location2(1.0, 0.0));
        sizeTextElements(*this, fonts, laid);
        laid.fitTextIntoGaps();
    }
    std::vector<dashSegment>& segments = gArcSegments;
    const Location2 deviceStart = planToDevice(start);
    const Location2 deviceEnd = planToDevice(end);
    layDashes(path, deviceStart, deviceEnd, path.toDeviceLength(path.getLength()), laid, segments, true);

    // Chords in device points: plain pieces in steps of at most 6 degrees,
    // text pieces a character each so that text bends with the arc.
    std::vector<dashSegment>& chords = gArcChords;
    chords.clear();
    const double resolution = getDeviceResolutionX() > 0.0 ? getDeviceResolutionX() : 96.0;
    for (const dashSegment& segment : segments) {
        const double from = segment.start.x;
        const double length = segment.end.x - from;
        if (segment.text.empty()) {
            const double sweep = std::fabs(path.lengthToDegrees(path.toPlanLength(length)));
            const int n = std::min(80, std::max(int(std::ceil(sweep / 6.0)), int(std::ceil(length / resolution))));
            if (n > 1) {
                for (int k = 0; k < n; ++k) {
                    dashSegment piece = segment;
                    piece.start = devicePointAt(path, from + length * k / n);
                    piece.end = devicePointAt(path, from + length * (k + 1) / n);
                    chords.push_back(piece);
                }
            } else {
                dashSegment piece = segment;
                piece.start = devicePointAt(path, from);
                piece.end = devicePointAt(path, segment.end.x);
                const bool repeats = !chords.empty() && std::nearbyint(chords.back().end.x) == std::nearbyint(piece.start.x) &&
                                     std::nearbyint(chords.back().end.y) == std::nearbyint(piece.start.y);
                if (!repeats) {
                    chords.push_back(piece);
                }
            }
            continue;
        }
        LineStyleFontCache fonts(*this, *device, Location2(1.0, 0.0));
        fonts.select(segment.textHeight);
        const double whole = fonts.textWidth(segment.text);
        double at = from;
        for (size_t i = 0; i < segment.text.size(); ++i) {
            const std::string letter = segment.text.substr(i, 1);
            const double share = whole > 0.0 ? fonts.textWidth(letter) / whole : 0.0;
            dashSegment piece = segment;
            piece.text = letter;
            piece.length = segment.length * share;
            piece.start = devicePointAt(path, at);
            at += length * share;
            piece.end = devicePointAt(path, at);
            chords.push_back(piece);
        }
    }
    for (const dashSegment& chord : chords) {
        if (chord.text.empty()) {
            drawClippedLine(chord.start, chord.end);
            continue;
        }
        const Location2 direction = readingDirection(chord.end.x - chord.start.x, chord.end.y - chord.start.y);
        LineStyleFontCache fonts(*this, *device, direction);
        drawSegmentOrText(*this, direction, &fonts, chord);
    }
}

void windContext::drawLineStylePreview(const lineStyle& style, int32_t left, int32_t top, int32_t right,
                                       int32_t bottom)
{
    const int32_t y = (top + bottom) / 2;
    const Location2 from(left + 5, y);
    const Location2 to(right - 5, y);
    const double length = to.x - from.x;
    const double pattern = style.getPatternLength();
    resetResolution();
    if (pattern * getWeightResolution() == 0.0 || length <= 0.0) {
        return;
    }
    // One repetition of the pattern spans the line.
    setWeightScale(length / (pattern * getWeightResolution()));
    recomputePatternScale();
    setLineWeightRaw(0);
    const bool fromStart = isPatternFromStart();
    setPatternFromStart(true);
    drawStyledStraight(style, from, to, false, false, false);
    setPatternFromStart(fromStart);
}
