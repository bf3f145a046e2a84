#pragma once
// The context edit feedback is drawn through: a window context made over the
// window's context for one edit controller, keeping its own copy of the
// controller's edit surface. Off the plan (a face in a 3D view, a shifted or
// tilted surface) the plan geometry handed to it is taken as points of that
// surface and drawn through the view's 3D projection, so that one object
// drawing serves plan, elevation and 3D views. With the flat-drawing flag set
// it draws as the plain window context does.
#include <memory>
#include <vector>

#include "draw/windContext.h"

class Line;
class Location3;
class Surface;
class TovelView;
class devTrans3;
class edit;

class EditDrawingContext : public windContext {
public:
    EditDrawingContext(const drawingContext& windowContext, const edit& controller);
    ~EditDrawingContext() override;
    EditDrawingContext(const EditDrawingContext&) = delete;
    EditDrawingContext& operator=(const EditDrawingContext&) = delete;

    void drawLine(const Location2& p1, const Location2& p2) override;
    void drawArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                 bool clockwise) override;
    // Always the plain window line.
    void drawFlatLine(const Location2& p1, const Location2& p2) override;
    void drawText(textRecord& record) override;
    void drawBlockInstance(cadBlockInst& instance) override;
    // Feedback has no fills: the outline alone.
    void fillPolygon(const std::vector<Location2>& points, int16_t fillStyle, double spacing, double angle,
                     const rgbColor& colour, double offsetX, double offsetY, uint32_t flags) override;
    void drawPolygon(const std::vector<Location2>& points) override;
    // A closed chain of edges drawn as one outline.
    void drawEdgePolygon(const std::vector<const Line*>& edges);
    bool hasDevice() const override;
    std::shared_ptr<const Surface> getEditSurface() const override;
    void setEditSurface(const std::shared_ptr<const Surface>& surface) override;

    // Whether drawing goes onto the surface through the 3D projection (not
    // the plain window drawing).
    bool drawsOnSurface() const;
    // A model segment through the view's 3D transform, cut at the near
    // plane; nothing when it lies wholly nearer.
    void drawLine3D(Location3 a, Location3 b);

private:
    // The points of a straight piece of the surface, one device pixel apart
    // at most from the surface.
    void sampleLine(const Location2& p1, const Location2& p2, std::vector<Location3>& out) const;
    void sampleArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                   bool clockwise, std::vector<Location3>& out) const;
    // 3D points joined in order (closed when asked), each segment clipped
    // to the near plane and drawn as a plain device line.
    void drawChain(const std::vector<Location3>& points, bool closed);
    // One device pixel in plan units.
    double pixelTolerance() const;
    const devTrans3& viewTransform() const;

    std::shared_ptr<const Surface> mSurface;
};

// A model segment into any context: through the view's 3D projection on a
// feedback context, by its plan position (x and y) on the others.
void drawModelLine(drawingContext& context, const Location3& a, const Location3& b);
