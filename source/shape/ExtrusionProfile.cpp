// The profile fillers of the sweep engine: a molding's profile polyline, its
// symbol's size, or a standard board become the coordinates it sweeps.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "shape/Extrusion.h"
#include "shape/ExtrusionProfile.h"
#include "shape/MoldingSymbol.h"
#include "symbols/baseSymbol.h"

namespace {

void profileCheck(bool holds, int line, const char* condition)
{
    if (!holds && getMessagingSystem().assertionFailed("Extrusion", line, -1, condition)) {
        ::host::breakIntoDebugger();
    }
}

} // namespace

// The corner points of a polyline in order: every edge's start, then the
// first point again when closed, or the last edge's end when open.
std::vector<Location2> profileCorners(const polyLine& line)
{
    std::vector<Location2> points;
    const int32_t n = line.numEdges();
    for (int32_t i = 0; i < n; ++i) {
        if (!line.isEdgeSlotEmpty(i)) {
            points.push_back(line.getLine(i).getEndPoint(STARTV));
        }
    }
    if (points.empty()) {
        return points;
    }
    if (line.isClosed()) {
        points.push_back(points.front());
    } else {
        for (int32_t i = n - 1; i >= 0; --i) {
            if (!line.isEdgeSlotEmpty(i)) {
                points.push_back(line.getLine(i).getEndPoint(ENDV));
                break;
            }
        }
    }
    return points;
}

bool findProfileReferencePoint(const polyLine& line, Location2& reference)
{
    const int32_t n = line.numEdges();
    bool found = false;
    double bestLength = -1.0;
    double bestLeft = DBL_MAX;
    const double upTolerance = std::cos(7.5 * M_PI / 180.0);
    for (int32_t i = 0; i < n; ++i) {
        if (line.isEdgeSlotEmpty(i)) {
            continue;
        }
        const Location2 a = line.getLine(i).getEndPoint(STARTV);
        const Location2 b = line.getLine(i).getEndPoint(ENDV);
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length <= 0.0) {
            continue;
        }
        if (line.isClosed()) {
            if (dy / length >= upTolerance && length > bestLength) {
                bestLength = length;
                reference = {a.x, b.y};
                found = true;
            }
        } else if (std::fabs(dx / length) <= 0.0001 && std::fabs(dy / length - 1.0) <= 0.0001) {
            const double left = std::min(a.x, b.x);
            if (left < bestLeft) {
                bestLeft = left;
                reference = {a.x, b.y};
                found = true;
            }
        }
    }
    return found;
}

std::unique_ptr<polyLine> makeProfilePolyLine(const lobject* source)
{
    const auto* line = dynamic_cast<const polyLine*>(source);
    if (line == nullptr || line->numEdges() == 0) {
        return nullptr;
    }
    // A plain copy with the edges: the profile's own class keeps its data.
    auto copy = std::make_unique<polyLine>(*line, true);
    Location2 reference;
    if (!findProfileReferencePoint(*copy, reference)) {
        if (copy->isClosed()) {
            return nullptr;
        }
        const std::vector<Location2> corners = profileCorners(*copy);
        reference = corners.front();
    }
    copy->moveBy(Vector2(reference, Location2{0.0, 0.0}));
    return copy;
}

bool canMakeProfilePolyLine(const lobject* source) { return makeProfilePolyLine(source) != nullptr; }

bool canMakeMoldingProfile(const polyLine& line)
{
    if (!line.isClosed() || line.numEdges() < 3) {
        return false;
    }
    polyLine copy(line, true);
    copy.recalculate();
    if (!(copy.getSignedArea() > 0.0)) {
        return false;
    }
    return canMakeProfilePolyLine(&copy);
}

void Extrusion::setSymbolSize(const double size[2], double offset, bool fromTop)
{
    symbolWidth = size[0];
    symbolHeight = size[1];
    symbolOffset = offset;
    symbolOffsetFromTop = fromTop;
}

void Extrusion::setProfileFrom(const lobject* source, double height, double width, double offset, bool fromTop,
                               double* buffer, int32_t capacity, int32_t standardKind, bool standardRotate)
{
    lnum2 = 0;
    profile = buffer;
    if (capacity <= 7) {
        sideCount = 0;
        makeBoxProfile(false);
        return;
    }
    const double size[2] = {width, height};
    std::unique_ptr<polyLine> profileLine = makeProfilePolyLine(source);
    const auto* moldingSymbol = dynamic_cast<const MoldingSymbol*>(source);
    if (profileLine) {
        setProfileFromPolyLine(profileLine.get(), fromTop, size, capacity, offset);
    } else if (moldingSymbol != nullptr && moldingSymbol->getSymbol() != nullptr) {
        double symbolSize[2] = {width, height};
        if (width < 2.220446e-16) {
            const double symbolWidthOwn = moldingSymbol->getWidth();
            const double symbolHeightOwn = moldingSymbol->getHeight();
            symbolSize[0] = symbolHeightOwn != 0.0 ? height * (symbolWidthOwn / symbolHeightOwn) : height;
        }
        setSymbolSize(symbolSize, offset, fromTop);
    }
    if (lnum2 == 0 && standardKind != 0 && capacity >= kStandardProfileCapacity) {
        setStandardProfile(standardKind, size, standardRotate);
    }
    makeBoxProfile(false);
}

void Extrusion::setProfileFromPolyLine(const polyLine* profileLine, bool fromTop, const double size[2],
                                       int32_t capacity, double offset)
{
    if (profileLine == nullptr || profile == nullptr) {
        return;
    }
    std::vector<Location2> corners = profileCorners(*profileLine);
    if (corners.empty()) {
        return;
    }
    double minX = DBL_MAX;
    double maxX = -DBL_MAX;
    double minY = DBL_MAX;
    double maxY = -DBL_MAX;
    for (const Location2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double boxHeight = maxY - minY;
    const double boxWidth = maxX - minX;
    if (!fromTop) {
        for (Location2& p : corners) {
            p.y += boxHeight;
        }
    }
    profileCheck(boxHeight > 0.0, __LINE__, "newPoly->vGetlength() > 0.0");
    profileCheck(boxWidth > 0.0, __LINE__, "newPoly->getBoxWidth() > 0.0");
    const double scaleY = size[1] > 0.0 && boxHeight > 0.0 ? size[1] / boxHeight : 1.0;
    const double scaleX = size[0] > 0.0 && boxWidth > 0.0 ? size[0] / boxWidth : 1.0;
    double* out = const_cast<double*>(profile);
    int32_t written = 0;
    for (const Location2& p : corners) {
        const double x = scaleX * p.x;
        const double y = offset + scaleY * p.y;
        if (written >= 2 && std::fabs(out[written - 2] - x) <= 0.001 && out[written - 1] == y) {
            continue;
        }
        if (written + 2 >= capacity) {
            break;
        }
        out[written] = x;
        out[written + 1] = y;
        written += 2;
    }
    sideCount = written;
    lnum2 = written;
    if (!profileLine->isClosed() && written >= 2) {
        passFlags = static_cast<uint8_t>(passFlags | kOpenProfile);
        if (written + 2 <= capacity) {
            out[written] = out[0];
            out[written + 1] = out[1];
            lnum2 = written + 2;
        }
    }
}

void Extrusion::setStandardProfile(int32_t kind, const double size[2], bool rotate)
{
    double* out = const_cast<double*>(profile);
    if (out == nullptr) {
        return;
    }
    const double r = size[1];
    std::vector<Location2> points;
    bool board5 = false;
    switch (kind) {
    case 1: {
        const double h = std::min(r, 1.0);
        const double g = std::max(r - 1.0, 1.3);
        points = {{0.0, -h}, {0.0, 0.0}, {g, 0.0}, {g, -h}};
        break;
    }
    case 2: points = {{0.0, -r}, {0.0, 0.0}, {1.0, 0.0}, {1.0, -r}}; break;
    case 3: points = {{0.0, 0.0}, {0.0, r}, {1.0, r}, {1.0, 0.0}}; break;
    case 4:
        out[0] = 0.0;
        out[1] = 0.0;
        out[2] = 10.0;
        out[3] = 0.0;
        sideCount = 4;
        lnum2 = 4;
        return;
    case 5:
        if (r <= 1.0) {
            setStandardProfile(1, size, rotate);
            return;
        } else {
            const double f = std::max(r - 1.0, 1.3);
            points = {{0.0, -r}, {0.0, 0.0}, {f, 0.0}, {f, -1.0}, {1.0, -1.0}, {1.0, -r}};
            board5 = true;
        }
        break;
    default: return;
    }
    // Points are numbered from 1; a rotated board starts at its second point.
    const size_t start = rotate && !board5 ? 1 : 0;
    const size_t count = points.size();
    int32_t n = 0;
    for (size_t i = 0; i < count; ++i) {
        const Location2& p = points[(start + i) % count];
        out[n++] = p.x;
        out[n++] = p.y;
    }
    const int32_t s = int32_t(start) + 1;
    sideCount = n - 2 * s + 2;
    out[n] = out[0];
    out[n + 1] = out[1];
    lnum2 = n + 2;
    if (closeStandardProfile) {
        out[n + 2] = out[0];
        out[n + 3] = out[1];
        lnum2 = n + 4;
        sideCount += 2;
    }
}
