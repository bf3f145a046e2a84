#include "draw/FaceHighlight.h"

#include <vector>

#include "draw/drawingContext.h"
#include "foundation/Location2.h"
#include "foundation/devTrans3.h"
#include "shell/TovelView.h"
#include "view3d/Face.h"

void drawFaceHighlight(drawingContext& context, const Face& face, const rgbColor& penColour,
                       const rgbColor& fillColour)
{
    TovelView* view = context.getViewPtr();
    if (view == nullptr || face.getVertexCount() < 3) {
        return;
    }
    const devTrans3& projection = view->getDevTrans3();
    std::vector<Location2> points;
    points.reserve(static_cast<size_t>(face.getVertexCount()));
    for (int32_t i = 0; i < face.getVertexCount(); ++i) {
        const Location3& vertex = face.getVertex(i);
        if (!projection.isInDepthRange(vertex)) {
            return;
        }
        double depth = 0.0;
        // The device point as a plan point of the context's own transform,
        // drawn flat: a feedback context must not lay it onto its surface.
        points.push_back(context.deviceToPlan(projection.planToDevice(vertex, depth)));
    }
    drawingContext::brushSelector brush(context, fillColour);
    drawingContext::penSelector pen(context, host::PenStyle::Solid, 0, penColour);
    context.drawFlatPolygon(points);
}
