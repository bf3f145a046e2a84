#include "dimensions/arrowheadPainter.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "dimensions/arrowStyles.h"
#include "draw/drawingContext.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/pvector.h"
#include "document/basePlan.h"
#include "model/PenChoice.h"

namespace {

// Half the opening angle of an arrowhead.
constexpr double kHalfOpening = 0.2617993877991494; // 15 degrees

} // namespace

bool arrowheadPainter::isKnownKind(int kind)
{
    return kind >= 1 && kind <= arrowStyles::kLastArrowStyle;
}

bool arrowheadPainter::isDrawnInSquare(int)
{
    return true;
}

void arrowheadPainter::draw(drawingContext& context, int16_t, double size, const rgbColor& colour,
                            const Location2& tip, const Vector2& direction)
{
    PenValues pen;
    if (const std::optional<PenValues> current = context.getCurrentPen()) {
        pen = *current;
    }
    pen.colour = colour;
    drawingContext::PenSelector selector(context, pen);
    for (const double turn : {kHalfOpening, -kHalfOpening}) {
        Vector2 back(-direction.dx, -direction.dy, 1.0);
        back.rotate(turn);
        context.drawLine(tip, Location2(tip.x + back.dx * size, tip.y + back.dy * size));
    }
}

// --- Terminators -----------------------------------------------------------------------

namespace {

constexpr double kThird = 1.0 / 3.0;

const ArrowMetrics kTerminatorMetrics[kLastTerminatorStyle + 1] = {
    {false, 0, false, 0.5},  {false, 0, true, 1},     {true, 0, true, 1},      {true, 0, true, 1},
    {true, 0, true, 1},      {false, 0, false, 0.5},  {false, 0, true, 1},     {true, 0, true, 1},
    {true, 0, true, 1},      {true, 0, true, 1},      {false, 0, false, 1},    {false, 0, false, 0.5},
    {false, 0, false, 0.25}, {true, 1, false, 1},     {true, 1, false, 0.5},   {true, 1, false, 0.25},
    {true, 0, false, 1},     {true, 0, false, 0.5},   {true, 0, false, 0.25},  {true, 0.5, true, 0.5},
    {true, 0, true, 0.5},    {true, 1, false, 0.5},   {true, 0.5, true, 0.5},  {true, 0, true, 0.5},
    {true, 0.5, true, 0.5},  {true, 0.5, false, 0.5}, {false, 0, false, 0.5},  {true, 1, false, 0.5},
    {true, 0.91, false, kThird}, {true, 0, false, kThird}, {false, 0, false, kThird}, {true, 0.86, false, 0.25},
    {true, 0, false, 0.25},  {false, 0, false, 0.25}, {true, 0.82, false, 0.25}, {true, 0, false, 0.25},
    {false, 0, false, 0.25}, {true, 0, false, kThird}, {false, 0, false, kThird}, {true, 0, false, 0.25},
    {false, 0, false, 0.25}, {true, 0, false, 0.25},  {false, 0, false, 0.25}, {true, 0, false, kThird},
    {false, 0, false, kThird}, {true, 0, false, 0.25}, {false, 0, false, 0.25}, {true, 0, false, 0.25},
    {false, 0, false, 0.25},
};

double fineIncrementOf(const basePlan* plan)
{
    return plan != nullptr ? plan->getFineIncrement() : gFineIncrement;
}

// The frame of a terminator: (a, b) is P + a s D + b s L, L being D turned left.
class TerminatorFrame {
public:
    TerminatorFrame(const Location2& tip, const Vector2& direction, double scale)
        : mTip(tip), mDx(direction.dx), mDy(direction.dy), mScale(scale)
    {
    }
    Location2 at(double a, double b) const
    {
        return Location2(mTip.x + mScale * (a * mDx - b * mDy), mTip.y + mScale * (a * mDy + b * mDx));
    }
    double scale() const { return mScale; }
    const Location2& tip() const { return mTip; }

private:
    Location2 mTip;
    double mDx;
    double mDy;
    double mScale;
};

class TerminatorPen {
public:
    TerminatorPen(drawingContext& context, const rgbColor& colour, bool filled)
        : mContext(context), mColour(colour), mFilled(filled)
    {
    }
    void line(const Location2& a, const Location2& b)
    {
        PenValues pen;
        if (const std::optional<PenValues> current = mContext.getCurrentPen()) {
            pen = *current;
        }
        pen.colour = mColour;
        drawingContext::PenSelector selector(mContext, pen);
        mContext.drawLine(a, b);
    }
    // Filled in the colour and outlined, or outlined only.
    void shape(const std::vector<Location2>& points)
    {
        if (points.size() < 2) {
            return;
        }
        if (mFilled) {
            mContext.fillPolygonSolid(points, mColour, mColour);
            return;
        }
        outline(points);
    }
    void outline(const std::vector<Location2>& points)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            line(points[i], points[(i + 1) % points.size()]);
        }
    }
    void polyline(const std::vector<Location2>& points)
    {
        for (size_t i = 1; i < points.size(); ++i) {
            line(points[i - 1], points[i]);
        }
    }
    bool filled() const { return mFilled; }

private:
    drawingContext& mContext;
    rgbColor mColour;
    bool mFilled;
};

std::vector<Location2> circlePoints(const Location2& centre, double radius)
{
    constexpr int kSteps = 24;
    std::vector<Location2> points;
    for (int i = 0; i < kSteps; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / kSteps;
        points.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    return points;
}

// Points of the arc about the centre from a to b (the short way).
std::vector<Location2> arcAbout(const Location2& centre, const Location2& a, const Location2& b, int samples)
{
    const double radius = std::hypot(a.x - centre.x, a.y - centre.y);
    const double start = std::atan2(a.y - centre.y, a.x - centre.x);
    double sweep = std::atan2(b.y - centre.y, b.x - centre.x) - start;
    while (sweep > std::numbers::pi) {
        sweep -= 2.0 * std::numbers::pi;
    }
    while (sweep < -std::numbers::pi) {
        sweep += 2.0 * std::numbers::pi;
    }
    std::vector<Location2> points;
    for (int i = 0; i < samples; ++i) {
        const double angle = start + sweep * i / (samples - 1);
        points.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    return points;
}

// Points of the circular arc from a to b whose centre lies `offset` from
// the chord's middle along the chord's left (side +1) or right (-1) normal.
std::vector<Location2> barbArc(const Location2& a, const Location2& b, double offset, int side, int samples)
{
    const double cx = b.x - a.x;
    const double cy = b.y - a.y;
    const double chord = std::hypot(cx, cy);
    if (chord <= 0.0) {
        return {a};
    }
    const Location2 centre((a.x + b.x) / 2.0 - side * offset * cy / chord, (a.y + b.y) / 2.0 + side * offset * cx / chord);
    return arcAbout(centre, a, b, samples);
}

void append(std::vector<Location2>& to, const std::vector<Location2>& from, bool skipFirst)
{
    to.insert(to.end(), from.begin() + (skipFirst && !from.empty() ? 1 : 0), from.end());
}

void drawCurvedArrowhead(const TerminatorFrame& f, TerminatorPen& pen, int style)
{
    double w = 5.0 / 6.0;
    double o = 1.1;
    if ((style >= 31 && style <= 33) || style == 39 || style == 40 || style == 45 || style == 46) {
        w = 0.75;
        o = 1.15;
    } else if ((style >= 34 && style <= 36) || style == 41 || style == 42 || style == 47 || style == 48) {
        w = 2.0 / 3.0;
        o = 1.2;
    }
    const Location2 p = f.tip();
    const Location2 b = f.at(-1.0, -(1.0 - w));
    const Location2 c = f.at(-1.0, 1.0 - w);
    const Location2 q = f.at(-o, 0.0);
    const Location2 middle = f.at(-o + std::hypot(b.x - q.x, b.y - q.y) / f.scale(), 0.0);
    const bool bothBarbs = style <= 36;
    const bool bBarb = bothBarbs || (style >= 37 && style <= 42);
    const bool cBarb = bothBarbs || style >= 43;
    const double offset = 3.0 * f.scale();
    std::vector<Location2> bSide = bBarb ? barbArc(p, b, offset, 1, 5) : std::vector<Location2>{p, middle};
    std::vector<Location2> cSide = cBarb ? barbArc(c, p, offset, 1, 5) : std::vector<Location2>{middle, p};
    std::vector<Location2> back;
    const bool fullBack = style == 28 || style == 29 || style == 31 || style == 32 || style == 34 || style == 35;
    const bool halfB = style == 37 || style == 39 || style == 41;
    const bool halfC = style == 43 || style == 45 || style == 47;
    if (fullBack) {
        back = arcAbout(q, b, c, 10);
    } else if (halfB) {
        back = arcAbout(q, b, middle, 10);
    } else if (halfC) {
        back = arcAbout(q, middle, c, 10);
    }
    if (pen.filled() && (fullBack || halfB || halfC)) {
        std::vector<Location2> outline;
        append(outline, bBarb ? bSide : std::vector<Location2>{p, b}, false);
        if (fullBack) {
            append(outline, back, true);
            append(outline, cSide, true);
        } else if (halfB) {
            append(outline, back, true);
        } else {
            outline.push_back(c);
            append(outline, back, false);
        }
        pen.shape(outline);
        return;
    }
    if (bBarb) {
        pen.polyline(bSide);
    }
    if (cBarb) {
        pen.polyline(cSide);
    }
    pen.polyline(back);
}

} // namespace

bool getArrowMetrics(int style, ArrowMetrics& metrics)
{
    if (style < 0 || style > kLastTerminatorStyle) {
        metrics = ArrowMetrics();
        return false;
    }
    metrics = kTerminatorMetrics[style];
    return true;
}

double getArrowLength(const basePlan* plan, int style, int size, int mode)
{
    if ((style == 255 || size == 32766) && plan != nullptr) {
        uint8_t defaultStyle = 0;
        int16_t defaultSize = 0;
        byLayerColor colour;
        plan->getDimensionArrowDefaults(defaultStyle, defaultSize, colour);
        if (style == 255) {
            style = defaultStyle;
        }
        if (size == 32766) {
            size = defaultSize;
        }
    }
    ArrowMetrics metrics;
    if (!getArrowMetrics(style, metrics)) {
        return 0.0;
    }
    switch (mode) {
    case 0: return metrics.filled ? 1.0 : 0.0;
    case 1: return size * metrics.length * fineIncrementOf(plan);
    case 2: return metrics.symmetric ? 1.0 : 0.0;
    case 3: return size * metrics.width;
    default: return 0.0;
    }
}

void drawTerminator(drawingContext& context, const basePlan* plan, const pvector& at, int style, int size,
                    const byLayerColor& colour, bool resolve)
{
    byLayerColor drawn = colour;
    if (resolve && plan != nullptr) {
        uint8_t defaultStyle = 0;
        int16_t defaultSize = 0;
        byLayerColor defaultColour;
        plan->getDimensionArrowDefaults(defaultStyle, defaultSize, defaultColour);
        if (style == 255) {
            style = defaultStyle;
        }
        if (size == 32766) {
            size = defaultSize;
        }
        if (colour.isByLayer()) {
            drawn = defaultColour;
        }
    }
    const rgbColor penColour =
        context.isSingleColorMode() ? WindUtilState::getMovingColor() : context.resolvePenColor(drawn.colour);
    ArrowMetrics metrics;
    const bool known = getArrowMetrics(style, metrics);
    TerminatorPen pen(context, penColour, metrics.filled && !context.suppressFills());
    const TerminatorFrame f(at.getStart(), at.getVector(), size * fineIncrementOf(plan));
    const Location2 p = f.tip();
    if (!known) {
        pen.line(f.at(1, -1), f.at(-1, -1));
        pen.line(f.at(1, -1), f.at(-1, 1));
        pen.line(f.at(-1, 1), f.at(1, 1));
        return;
    }
    switch (style) {
    case 0: pen.line(p, f.at(-1, 0.5)); break;
    case 5: pen.line(p, f.at(-1, -0.5)); break;
    case 1: pen.line(f.at(0.75, -0.75), f.at(-0.75, 0.75)); break;
    case 6: pen.line(f.at(-0.75, -0.75), f.at(0.75, 0.75)); break;
    case 2:
    case 3:
    case 4: {
        const double t = style == 2 ? 0.01 : style == 3 ? 0.1 : 0.2;
        pen.shape({f.at(0.75 - t, -0.75), f.at(0.75, -0.75 + t), f.at(-0.75 + t, 0.75), f.at(-0.75, 0.75 - t)});
        break;
    }
    case 7:
    case 8:
    case 9: {
        const double t = style == 7 ? 0.01 : style == 8 ? 0.1 : 0.2;
        pen.shape({f.at(-0.75 + t, -0.75), f.at(-0.75, -0.75 + t), f.at(0.75 - t, 0.75), f.at(0.75, 0.75 - t)});
        break;
    }
    case 10:
    case 11:
    case 12: {
        const double w = style == 10 ? 1.0 : style == 11 ? 0.5 : 0.25;
        pen.line(p, f.at(-1, -w));
        pen.line(p, f.at(-1, w));
        break;
    }
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18: {
        const int n = (style - 13) % 3;
        const double w = n == 0 ? 1.0 : n == 1 ? 0.5 : 0.25;
        pen.shape({p, f.at(-1, -w), f.at(-1, w)});
        break;
    }
    case 19:
    case 20: pen.shape({f.at(0.5, -0.5), f.at(-0.5, -0.5), f.at(-0.5, 0.5), f.at(0.5, 0.5)}); break;
    case 21: pen.shape({f.at(0, -0.5), f.at(-1, 0), f.at(0, 0.5)}); break;
    case 22: pen.shape(circlePoints(p, 0.5 * f.scale())); break;
    case 23:
        if (pen.filled()) {
            pen.shape(circlePoints(p, 0.2 * f.scale()));
        }
        break;
    case 24:
        pen.outline(circlePoints(p, 0.5 * f.scale()));
        pen.shape(circlePoints(p, 0.2 * f.scale()));
        break;
    case 25: pen.shape({p, f.at(-1, -0.5), f.at(-0.5, 0), f.at(-1, 0.5)}); break;
    case 26: break;
    case 27: pen.shape({p, f.at(1, -2.0 / 7.0), f.at(0.9, 2.0 / 7.0)}); break;
    default: drawCurvedArrowhead(f, pen, style); break;
    }
}

void listArrowStyles(std::vector<int>& styles)
{
    styles.assign({11, 12, 13, 14, 15});
}
