#pragma once
// The contour lines of a terrain: traced over its triangulated surface at
// every contour level, joined into polylines, put on the primary or the
// secondary contour layer, optionally smoothed, and drawn with elevation
// labels placed along straight stretches of the lines.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/rgbColor.h"
#include "model/LayerID.h"
#include "terrain/TerrainPolygon.h"

class baseIOStream;
class drawingContext;
class fontObj;

namespace TerrainSpace {

class ContourGraph;
class Terrain;
class TerrainSurface;

// The layers of the contour lines.
constexpr int32_t kPrimaryContourLayer = 23;
constexpr int32_t kSecondaryContourLayer = 24;

class ContourLine {
public:
    // A line at the height of its first point (0 without points), primary.
    explicit ContourLine(TerrainPolygon line);

    const TerrainPolygon& getPolygon() const { return mPolygon; }
    TerrainPolygon& getPolygon() { return mPolygon; }
    double getElevation() const { return mElevation; }
    void setElevation(double elevation) { mElevation = elevation; }
    LayerID getLayer() const { return mLayer; }
    void setLayer(LayerID layer) { mLayer = layer; }

    // The label, empty until placed.
    const std::string& getLabelText() const { return mLabelText; }
    const Location2& getLabelPosition() const { return mLabelPosition; }
    const rgbColor& getLabelColor() const { return mLabelColor; }
    const Vector2& getLabelDirection() const { return mLabelDirection; }
    void setLabel(std::string text, const Location2& position, const rgbColor& colour, const Vector2& direction);
    void clearLabel() { mLabelText.clear(); }

    // The line in plan (x and y), closed when the polygon is.
    void draw(drawingContext& context) const;
    // The label text at its position, along its direction, in its colour;
    // nothing without a text.
    void drawLabel(drawingContext& context, const fontObj& font, double height) const;

private:
    TerrainPolygon mPolygon;
    double mElevation = 0.0;
    std::string mLabelText;
    Location2 mLabelPosition;
    rgbColor mLabelColor;
    Vector2 mLabelDirection;
    LayerID mLayer = kPrimaryContourLayer;
};

class TerrainContour {
public:
    explicit TerrainContour(Terrain& owner);
    ~TerrainContour();
    TerrainContour(const TerrainContour&) = delete;
    TerrainContour& operator=(const TerrainContour&) = delete;

    // Traces the surface at every level of the terrain's settings and
    // appends the lines (the caller clears the old ones first). Progress
    // goes to the terrain, whose cancel check may throw TerrainCancelled.
    void build(const TerrainSurface& surface);
    // When the surface spans more than 1000 levels the user is asked
    // whether to take the interval times ten (as often as it takes to come
    // under 1000 levels); Yes puts that interval into the settings.
    void checkInterval(const TerrainSurface& surface);
    // Lines at a level that is a whole multiple of the primary frequency
    // from the offset go on the primary layer, the others on the secondary.
    void assignLayers();
    // The settings' smoothing passes over every line (x and y only).
    void smooth();
    void clearLines();
    void collectLayers(std::set<LayerID>& layers) const;

    const std::vector<std::unique_ptr<ContourLine>>& getLines() const { return mLines; }
    void addLine(std::unique_ptr<ContourLine> line) { mLines.push_back(std::move(line)); }
    bool areLabelsPlaced() const { return mLabelsPlaced; }

    // The secondary lines, then the primary ones, each layer when the
    // context shows it, then their labels on an opaque background; the
    // labels are placed first when they are not yet.
    void draw(drawingContext& context);
    // Places every line's label for the scale of the context: lowest lines
    // first, each along its most rightwards-reading stretch as long as its
    // text on screen, away from the labels placed before it.
    void placeLabels(drawingContext& context);

    // Stored form: the count, then each line's polygon, elevation and
    // layer (one byte in old streams). Reading replaces the lines; labels
    // are not stored. Damaged input throws a stream error.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    void traceTriangles(ContourGraph& graph, const TerrainSurface& surface);
    void collectLines(ContourGraph& graph);
    std::string labelTextFor(double elevation) const;

    Terrain& mOwner;
    std::vector<std::unique_ptr<ContourLine>> mLines;
    bool mLabelsPlaced = false;
};

} // namespace TerrainSpace
