#pragma once
// A drawing context that records the drawing calls it gets, for tests of
// what objects draw.
#include <string>
#include <vector>

#include "draw/drawingContext.h"
#include "foundation/Location2.h"
#include "foundation/rgbColor.h"

namespace cad_test {

class RecordingContext : public drawingContext {
public:
    struct LineCall {
        Location2 from;
        Location2 to;
        rgbColor colour; // the pen's colour when drawn
    };
    struct ArcCall {
        Location2 centre;
        double radius;
        Location2 from;
        Location2 to;
        bool clockwise;
    };
    struct FillCall {
        std::vector<Location2> points;
        int16_t style;
        double spacing;
        double angle;
        uint8_t flags;
    };
    struct HighlightCall {
        std::vector<Location2> points;
        rgbColor penColour;
        rgbColor fillColour;
    };

    void drawLine(const Location2& p1, const Location2& p2) override
    {
        const PenValues* pen = getCurrentPen();
        lines.push_back({p1, p2, pen != nullptr ? pen->colour : rgbColor()});
    }
    void drawArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                 bool clockwise) override
    {
        arcs.push_back({centre, radius, start, end, clockwise});
    }
    void fillPolygon(const std::vector<Location2>& points, int16_t style, double spacing, double angle,
                     const rgbColor&, double, double, uint8_t flags) override
    {
        fills.push_back({points, style, spacing, angle, flags});
    }
    void fillPolygonSolid(const std::vector<Location2>& points, const rgbColor& penColour,
                          const rgbColor& fillColour) override
    {
        highlights.push_back({points, penColour, fillColour});
    }
    bool suppressFills() const override { return fillsSuppressed; }

    bool fillsSuppressed = false;
    std::vector<LineCall> lines;
    std::vector<ArcCall> arcs;
    std::vector<FillCall> fills;
    std::vector<HighlightCall> highlights;
};

} // namespace cad_test
