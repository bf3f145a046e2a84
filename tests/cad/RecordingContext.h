#pragma once
// A drawing context that records the drawing calls it gets, for tests of
// what objects draw.
#include <optional>
#include <string>
#include <vector>

#include "draw/drawingContext.h"
#include "foundation/Location2.h"
#include "foundation/rgbColor.h"

namespace cad_test {

class RecordingContext : public drawingContext {
public:
    RecordingContext() : drawingContext(static_cast<layerGroup*>(nullptr)) {}
    // Drawing for a view (objects that look at the view's document).
    explicit RecordingContext(TovelView* view) : drawingContext(view) {}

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
        uint32_t flags;
    };

    void drawLine(const Location2& p1, const Location2& p2) override
    {
        const std::optional<PenValues> pen = getCurrentPen();
        lines.push_back({p1, p2, pen ? pen->colour : rgbColor()});
    }
    void drawText(textRecord&) override {}
    void drawBlockInstance(cadBlockInst&) override {}
    bool hasDevice() const override { return false; }
    void drawArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                 bool clockwise) override
    {
        arcs.push_back({centre, radius, start, end, clockwise});
    }
    void fillPolygon(const std::vector<Location2>& points, int16_t style, double spacing, double angle,
                     const rgbColor&, double, double, uint32_t flags) override
    {
        fills.push_back({points, style, spacing, angle, flags});
    }
    // Solid fills (highlighting) end here.
    void drawPolygon(const std::vector<Location2>& points) override { polygons.push_back(points); }

    std::vector<LineCall> lines;
    std::vector<ArcCall> arcs;
    std::vector<FillCall> fills;
    std::vector<std::vector<Location2>> polygons;
};

} // namespace cad_test
