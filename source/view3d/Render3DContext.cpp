/*
 * Turns line weights, line styles, colours and raster-operation codes into OpenGL state and draws
 * lines, points and polygons with it. Setters for weight, style and scale send nothing themselves:
 * they clear validity flags, and applyLineState recomputes a stale width or stipple just before a
 * line goes out, while a changed line colour goes to GL at once. A line strategy may hold 3D lines
 * back, so it is flushed before the colour, width or stipple changes under them. The scope classes
 * at the end save a setting when built and put it back when destroyed.
 */
#include "view3d/Render3DContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "draw/lineStyle.h"
#include "draw/lineStyleList.h"
#include "error/VixException.h"
#include "foundation/VixUtil.h"
#include "shell/PrefMgr.h"
#include "view3d/LineRenderStrategy.h"

namespace {

// Indexed by raster-operation code - 1.
constexpr std::array<uint32_t, 16> kLogicOps = {
    GL_CLEAR, GL_NOR, GL_AND_INVERTED, GL_COPY_INVERTED, GL_AND_REVERSE, GL_INVERT, GL_XOR, GL_NAND,
    GL_AND,   GL_EQUIV, GL_NOOP,       GL_OR_INVERTED,   GL_COPY,        GL_OR_REVERSE, GL_OR, GL_SET,
};

// A width or size for GL: within single precision, else overflow.
float glWidth(double width)
{
    // The test is negated so that NaN, which fails the comparison, throws just as an infinite or
    // too large width does.
    if (!(std::fabs(width) <= double(FLT_MAX))) {
        throw std::overflow_error("line width beyond single precision");
    }
    return static_cast<float>(width);
}

// Model points go to OpenGL as (x, z, -y).
void glModelVertex(const Location3& p)
{
    glVertex3d(p.x, p.z, -p.y);
}

} // namespace

// Elements of negative length are gaps, the others dashes. For lengths 0.5 and -0.5 at style scale
// 96 and weight scale 1 the total is 96 and a cell is 6: the dash covers 0 to 48, so cells 0 to 7
// set their bits, which gives pattern 0x00FF and factor 6.
LineStipple computeLineStipple(const lineStyle* style, int32_t styleIndex, double styleScale, double weightScale)
{
    LineStipple stipple;
    if (styleIndex == 0 || style == nullptr || style->isSolid() || style->getElementCount() == 0) {
        return stipple;
    }
    double total = 0.0;
    for (const lineStyleElement& element : style->getElements()) {
        total += std::fabs(element.length) * styleScale * weightScale;
    }
    // Elements that are all of zero length, or a NaN total, end here as a solid line.
    if (!(total > 0.0)) {
        return stipple;
    }
    const double cell = total / 16.0;
    std::array<double, 16> covered{};
    double at = 0.0;
    for (const lineStyleElement& element : style->getElements()) {
        const double length = std::fabs(element.length) * styleScale * weightScale;
        if (element.length >= 0.0) {
            // A long dash spans several cells and short ones may share a cell, so each dash is
            // measured against all 16 and the overlaps add up.
            for (int i = 0; i < 16; ++i) {
                const double overlap = std::min(at + length, (i + 1) * cell) - std::max(at, i * cell);
                if (overlap > 0.0) {
                    covered[size_t(i)] += overlap;
                }
            }
        }
        at += length;
    }
    stipple.enabled = true;
    // A short pattern can round to 0, for example a total of 4 with cells of 0.25; glLineStipple
    // itself clamps the factor to 1 to 256.
    stipple.factor = static_cast<int32_t>(std::lround(cell));
    stipple.pattern = 0;
    for (int i = 0; i < 16; ++i) {
        // OpenGL uses the lowest bit first, so the cell at the start of the pattern becomes bit 0.
        if (covered[size_t(i)] >= 0.5 * cell) {
            stipple.pattern = static_cast<uint16_t>(stipple.pattern | (1u << i));
        }
    }
    return stipple;
}

uint32_t glLogicOpForRasterCode(int code)
{
    return code >= 1 && code <= 16 ? kLogicOps[size_t(code - 1)] : 0;
}

int rasterCodeForGlLogicOp(uint32_t operation)
{
    const auto found = std::find(kLogicOps.begin(), kLogicOps.end(), operation);
    return found != kLogicOps.end() ? int(found - kLogicOps.begin()) + 1 : 13;
}

Render3DContext::Render3DContext()
{
    PrefMgr& prefs = getPrefMgr();
    mMinimumWeight = prefs.getInt(kPrefMinimumDisplayLineWeight);
    // Going through the setter makes the weight scale follow the preference and leaves width,
    // point size and stipple stale, so the first drawing sends them.
    setThickLines(prefs.getFlag(kPrefThickLines));
    // Sent directly, because setColor skips a colour equal to the one already in mColour.
    glColor3ub(mColour.red, mColour.green, mColour.blue);
}

// Defined here because deleting the strategy needs the complete LineRenderStrategy, which the
// header only declares.
Render3DContext::~Render3DContext() = default;

void Render3DContext::setLineStrategy(std::unique_ptr<LineRenderStrategy> strategy)
{
    // The assignment below destroys the old strategy, so the lines it holds must be drawn first.
    if (mStrategy != nullptr) {
        mStrategy->flush();
    }
    mStrategy = std::move(strategy);
}

void Render3DContext::setLineWeight(uint16_t weight)
{
    if (weight != mWeight) {
        mWeight = weight;
        mWidthValid = false;
        mPointSizeValid = false;
    }
}

void Render3DContext::setLineStyle(uint16_t style)
{
    if (style != mStyle) {
        mStyle = style;
        mStippleValid = false;
    }
}

void Render3DContext::setLineStyles(const lineStyleList* styles)
{
    // The list is not owned and is read later by applyLineState, so it must live until it is
    // replaced. The stipple goes stale even for the same pointer, so passing a list again picks up
    // changes made in it.
    mStyles = styles;
    mStippleValid = false;
}

void Render3DContext::setColor(const rgbColor& colour)
{
    if (colour != mColour) {
        // Lines a strategy still holds keep the colour they were given.
        if (mStrategy != nullptr) {
            mStrategy->flush();
        }
        mColour = colour;
        glColor3ub(colour.red, colour.green, colour.blue);
    }
}

void Render3DContext::setThickLines(bool on)
{
    mThickLines = on;
    // The scale enters the line width, the point size and the stipple length, which is why all
    // three go stale below.
    mWeightScale = on ? mThickWeightScale : 1.0;
    mWidthValid = false;
    mPointSizeValid = false;
    mStippleValid = false;
}

void Render3DContext::setLineWeightScale(double scale)
{
    mThickWeightScale = scale;
    setThickLines(mThickLines);
}

void Render3DContext::setLineWeightInUnits(double weight)
{
    // The cast drops the fraction: 5 units at a scale of 2 give weight 2.
    setLineWeight(static_cast<uint16_t>(weight / mWeightScale));
}

void Render3DContext::setUnitWeights(bool on)
{
    mUnitWeights = on;
    mWidthValid = false;
    mPointSizeValid = false;
}

double Render3DContext::displayLineWidth() const
{
    if (!mThickLines) {
        return 1.0;
    }
    const double weight = (mUnitWeights ? 1.0 : double(mWeight)) * mWeightScale;
    // Weight 3 at scale 1.5 gives 4.5, which a minimum of 2 leaves alone; weight 0 is raised to 2.
    return std::max({1.0, weight, double(mMinimumWeight)});
}

void Render3DContext::applyLineState()
{
    // Lines still held were given under the old width and stipple, so they go out before either
    // changes.
    if (mStrategy != nullptr && (!mWidthValid || !mStippleValid)) {
        mStrategy->flush();
    }
    if (!mWidthValid) {
        glLineWidth(glWidth(displayLineWidth()));
        mWidthValid = true;
    }
    if (!mStippleValid) {
        LineStipple stipple;
        if (mStyles != nullptr && !mStyles->empty()) {
            // A style index past the end of the list falls back to 0, which computeLineStipple
            // draws solid.
            const int32_t index = mStyle < mStyles->size() ? int32_t(mStyle) : 0;
            stipple = computeLineStipple(&mStyles->getLineStyle(index), index, mStyleScale, mWeightScale);
        }
        if (stipple.enabled) {
            glLineStipple(stipple.factor, stipple.pattern);
            glEnable(GL_LINE_STIPPLE);
        } else {
            glDisable(GL_LINE_STIPPLE);
            glLineStipple(1, 0xFFFF);
        }
        mStippleValid = true;
    }
}

void Render3DContext::drawLine3D(const Location3& p, const Location3& q)
{
    // Returning before applyLineState leaves the stale flags set for the next line that is drawn.
    if (mSuppressed) {
        return;
    }
    applyLineState();
    // A dashed line runs the way its dominant coordinate grows, so that its
    // pattern starts at the same end whichever way it is drawn.
    bool swap = false;
    if (mStyle != 0) {
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        const double dz = q.z - p.z;
        // From (5, 0, 0) to (0, 2, 1) the x difference of -5 dominates and is negative, so the
        // ends are swapped. The comparisons are strict: equal x and y extents choose x.
        const double dominant = std::fabs(dz) > std::fabs(dy) && std::fabs(dz) > std::fabs(dx) ? dz
                                : std::fabs(dy) > std::fabs(dx)                                ? dy
                                                                                               : dx;
        swap = dominant < 0.0;
    }
    if (mStrategy != nullptr) {
        // The strategy gets model coordinates with the ends already ordered; the change of axes
        // applies only to the direct path below.
        mStrategy->drawLine(swap ? q : p, swap ? p : q);
        return;
    }
    glBegin(GL_LINES);
    glModelVertex(swap ? q : p);
    glModelVertex(swap ? p : q);
    glEnd();
}

void Render3DContext::drawPoints3D(const std::vector<Location3>& points)
{
    if (!mPointSizeValid) {
        glPointSize(glWidth(displayLineWidth()));
        mPointSizeValid = true;
    }
    if (points.empty()) {
        return;
    }
    std::vector<float> coordinates;
    coordinates.reserve(points.size() * 3);
    for (const Location3& p : points) {
        coordinates.push_back(toFloat(p.x));
        coordinates.push_back(toFloat(p.z));
        coordinates.push_back(toFloat(-p.y));
    }
    // The vertex pointer refers to a local vector, so the client state is restored before that
    // memory is freed.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, coordinates.data());
    glDrawArrays(GL_POINTS, 0, GLsizei(points.size()));
    glPopClientAttrib();
}

drawingContext& Render3DContext::getContext() const
{
    throw VixException("Render3DContext", __LINE__, kVixUnsupportedRenderOperation, "getContext");
}

void Render3DContext::emitLine2D(Location2 p, Location2 q)
{
    if (mStyle != 0) {
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        if ((std::fabs(dx) < std::fabs(dy) ? dy : dx) < 0.0) {
            std::swap(p, q);
        }
    }
    glBegin(GL_LINES);
    glVertex2d(p.x, p.y);
    glVertex2d(q.x, q.y);
    glEnd();
}

// 2D lines go straight to GL even when a strategy is set.
void Render3DContext::drawLine2D(const Location2& p, const Location2& q)
{
    if (mSuppressed) {
        return;
    }
    applyLineState();
    emitLine2D(p, q);
}

void Render3DContext::fillPolygon2D(const std::vector<Location2>& points)
{
    glColor3ub(mFillColour.red, mFillColour.green, mFillColour.blue);
    glBegin(GL_POLYGON);
    for (auto at = points.rbegin(); at != points.rend(); ++at) {
        glVertex2d(at->x, at->y);
    }
    glEnd();
    // GL must hold the line colour again, because setColor compares with mColour and would not
    // resend it.
    glColor3ub(mColour.red, mColour.green, mColour.blue);
    if (mSuppressed || points.size() < 2) {
        return;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        drawLine2D(points[i], points[(i + 1) % points.size()]);
    }
}

void Render3DContext::clearToColor(const rgbColor& colour)
{
    glClearColor(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Render3DContext::drawPixel(const Location2& at, const rgbColor& colour)
{
    const GLubyte pixel[3] = {colour.red, colour.green, colour.blue};
    glRasterPos2d(at.x, at.y);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel);
}

void Render3DContext::rotateAbout(const Location2& centre, double angle)
{
    // OpenGL applies the last transform first: the centre moves to the origin, the turn follows,
    // then the move back. About (10, 0), a quarter turn takes (11, 0) to (10, 1).
    glTranslated(centre.x, centre.y, 0.0);
    glRotated(angle * 180.0 / 3.141592653589793, 0.0, 0.0, 1.0);
    glTranslated(-centre.x, -centre.y, 0.0);
}

int Render3DContext::setLogicOp(int code)
{
    const int previous = getLogicOp();
    if (code == 13) {
        glDisable(GL_COLOR_LOGIC_OP);
    } else if (code >= 1 && code <= 16) {
        glLogicOp(glLogicOpForRasterCode(code));
        glEnable(GL_COLOR_LOGIC_OP);
    }
    return previous;
}

int Render3DContext::getLogicOp() const
{
    // The stored mode outlives a disable, so the enable flag decides first.
    if (glIsEnabled(GL_COLOR_LOGIC_OP) == GL_FALSE) {
        return 13;
    }
    GLint operation = GL_COPY;
    glGetIntegerv(GL_LOGIC_OP_MODE, &operation);
    return rasterCodeForGlLogicOp(uint32_t(operation));
}

// The old values are saved in the initialisers, before the body changes the context.
LineAttributeScope::LineAttributeScope(Draw3DContext& context, uint16_t style, double weightInUnits,
                                       const rgbColor& colour)
    : mContext(context), mStyle(context.getLineStyle()), mWeight(context.getLineWeight()), mColour(context.getColor())
{
    context.setLineStyle(style);
    context.setLineWeight(static_cast<uint16_t>(weightInUnits / context.getLineWeightScale()));
    context.setColor(colour);
}

LineAttributeScope::~LineAttributeScope()
{
    // The saved weight is already in weight units, so it goes back without the division by the
    // scale.
    mContext.setLineStyle(mStyle);
    mContext.setLineWeight(mWeight);
    mContext.setColor(mColour);
}

FillColorScope::FillColorScope(Render3DContext& context, const rgbColor& colour)
    : mContext(context), mColour(context.getFillColor())
{
    context.setFillColor(colour);
}

FillColorScope::~FillColorScope()
{
    mContext.setFillColor(mColour);
}

DrawingSuppressionScope::DrawingSuppressionScope(Render3DContext& context, bool suppressed)
    : mContext(context), mSuppressed(context.isDrawingSuppressed())
{
    context.setDrawingSuppressed(suppressed);
}

DrawingSuppressionScope::~DrawingSuppressionScope()
{
    mContext.setDrawingSuppressed(mSuppressed);
}

// Needs the same GL context current at both ends, since push and pop act on its matrix stacks.
GLMatrixScope::GLMatrixScope()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

GLMatrixScope::~GLMatrixScope()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
