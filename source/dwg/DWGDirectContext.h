#pragma once
// The drawing context of the DWG/DXF export: plan objects draw into a
// drawing through it. Lines, outlines, arcs, circles and texts become
// entities of the toolkit's current block in plan coordinates times
// unitScale; fills are left out; the layer, colour and line weight the
// objects select become the toolkit's current attributes. Drawing code
// recognises the context by its type and skips device work for it: the
// context has no device, and its pen stack only sets the attributes.
#include <cstdint>
#include <string>
#include <vector>

#include "draw/windContext.h"

namespace DWGDirectToolkit {

class Entity;
class Toolkit;

class DWGDirectContext : public windContext {
public:
    explicit DWGDirectContext(TovelView* view, Toolkit* writeInto = nullptr);
    // The layer selection still held is let go while the context is still
    // the export's: the window context's destructor would pop its pens as
    // a device's, which the export never made.
    ~DWGDirectContext() override;

    // The toolkit written into; a context without one reports the failed
    // check and answers null.
    Toolkit* getToolkit() const;

    void drawLine(const Location2& p1, const Location2& p2) override;
    void drawArc(const Location2& centre, double radius, const Location2& start, const Location2& end,
                 bool clockwise) override;
    void drawCircle(const circleRecord& circle) override;
    void drawText(textRecord& record) override;
    void drawBlockInstance(cadBlockInst& instance) override;
    void drawFlatPolygon(const std::vector<Location2>& points) override;
    void fillPolygon(const std::vector<Location2>& points, int16_t fillStyle, double spacing, double angle,
                     const rgbColor& colour, double offsetX, double offsetY, uint32_t flags) override;
    bool hasDevice() const override { return false; }

    void setCurrentLayer(const layerSpec& spec, const std::string& name) override;
    void setLayerName(const std::string& name) override;
    void setColor(const rgbColor& colour) override;
    void setColorByLayer(bool on) override;
    void setLineWeight(uint16_t weight) override;
    void setLineWeightByLayer(bool on) override;

    // Entities written, and those the drawing refused (no current block).
    int32_t getWrittenCount() const { return mWritten; }
    int32_t getRefusedCount() const { return mRefused; }

    Toolkit* toolkit = nullptr;
    // Dimension objects write dimension entities instead of lines and texts.
    bool nativeDimensions = false;
    // Plan coordinates to drawing units.
    double unitScale = 1.0;

private:
    void append(const Entity& entity);
    // The current layer of the toolkit: the selection's name, else the
    // name of the layer in force; made in the drawing on first use.
    void useLayer();

    int32_t mWritten = 0;
    int32_t mRefused = 0;
};

// Whether the context is the DWG export context.
bool isDWGDirectContext(const drawingContext& context);

// The name as a table-record name: each character outside the allowed set
// becomes "_"; an empty name stays empty.
std::string symbolTableName(const std::string& name);

} // namespace DWGDirectToolkit
