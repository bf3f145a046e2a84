#pragma once
// A drawing context without a device, for tests of what plan objects ask of
// a context (layers, attributes, pens) rather than what they draw.
#include "draw/drawingContext.h"

namespace testing_support {

class PlainDrawingContext : public drawingContext {
public:
    PlainDrawingContext() : drawingContext(static_cast<layerGroup*>(nullptr)) {}
    explicit PlainDrawingContext(layerGroup* group) : drawingContext(group) {}
    void drawLine(const Location2&, const Location2&) override {}
    void drawText(textRecord&) override {}
    void drawBlockInstance(cadBlockInst&) override {}
    bool hasDevice() const override { return false; }
};

} // namespace testing_support
