#include "view3d/Render3DContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "draw/lineStyle.h"

namespace {

// Indexed by raster-operation code - 1.
constexpr std::array<uint32_t, 16> kLogicOps = {
    GL_CLEAR, GL_NOR, GL_AND_INVERTED, GL_COPY_INVERTED, GL_AND_REVERSE, GL_INVERT, GL_XOR, GL_NAND,
    GL_AND,   GL_EQUIV, GL_NOOP,       GL_OR_INVERTED,   GL_COPY,        GL_OR_REVERSE, GL_OR, GL_SET,
};

} // namespace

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
    if (!(total > 0.0)) {
        return stipple;
    }
    const double cell = total / 16.0;
    std::array<double, 16> covered{};
    double at = 0.0;
    for (const lineStyleElement& element : style->getElements()) {
        const double length = std::fabs(element.length) * styleScale * weightScale;
        if (element.length >= 0.0) {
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
    stipple.factor = static_cast<int32_t>(std::lround(cell));
    stipple.pattern = 0;
    for (int i = 0; i < 16; ++i) {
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
