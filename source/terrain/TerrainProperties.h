#pragma once
// The terrain's settings: how dense its surface is, how heights are
// interpolated, how contours are spaced and labelled, the skirt, and how the
// terrain meets the building. Lengths are model units; a new record takes
// the current unit system's defaults.
#include <cstdint>
#include <memory>

class baseIOStream;
class fontObj;
class polyLine;

namespace TerrainSpace {

class TerrainProperties {
public:
    // The area of an equilateral triangle with edge s is s² √3 / 4; a mesh
    // of them covers an area A with about A · 8 / (√3 s²) triangles, counting
    // the refinement's smaller ones.
    static const double kTriangleAreaFactor;
    // The count mode in which the triangle size decides the count.
    static constexpr int16_t kSizeDecides = 4;
    // A material number meaning the plan's default.
    static constexpr int16_t kDefaultMaterial = -32768;

    TerrainProperties();
    TerrainProperties(const TerrainProperties& other);
    TerrainProperties& operator=(const TerrainProperties& other);
    ~TerrainProperties();

    // Reads the layout of the stream's version (older layouts converted);
    // writes today's.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // All limits met; otherwise the "Warning" 272032020 is reported and the
    // answer is false.
    bool isValid() const;
    // In size mode the count follows from the size over the outline's area,
    // otherwise the size from the count.
    void updateTriangleSettings(polyLine& outline);
    // The count of triangles of the size over the outline: 2000 for an
    // outline of no positive area or a size of 0; at least 1, at most the
    // largest int.
    static int32_t triangleCountForSize(polyLine& outline, double size);
    // The longest edge for the count over the outline: 36 for an outline of
    // no positive area or a count of 0 or less; at least 0.001.
    static double triangleSizeForCount(polyLine& outline, int32_t count);

    const fontObj& getContourLabelFont() const { return *contourLabelFont; }

    int16_t triangleCountMode = 1;
    int32_t triangleCount = 2000;
    double surfaceTriangleSize = 36.0;
    bool fastInterpolation = false;
    int32_t radialBasisKernel = 1;
    // Stored, checked, copied and written with the record; no terrain
    // operation reads them.
    double reserveLength = 40.0;
    double reserveFactor = 0.5;
    int32_t contourLabelUnits = 1;
    int16_t contourSmoothingPasses = 1;
    bool labelSecondaryContours = true;
    double contourInterval;
    double contourOffset = 0.0;
    double primaryContourEvery = 1.0;
    std::unique_ptr<fontObj> contourLabelFont;
    double contourLabelHeight;
    double skirtDepth;
    int16_t skirtFollowsEdge = 0;
    int16_t skirtMaterial = kDefaultMaterial;
    bool cutBuildingFootprints = true;
    double terrainElevation = 0.0;
    bool autoElevation = true;
    bool flattenPad = true;
    double reserveSize = 36.0;

private:
    void readOldLayout(baseIOStream& stream, int32_t version);
};

} // namespace TerrainSpace
