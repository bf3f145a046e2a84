#pragma once
// The texture coordinates a face carries for the renderer, and a second
// coordinate set with its projection for the surface pattern drawn on the
// face in vector views. Coordinates are in model units until they are scaled
// to a texture's size or normalised to the unit square.
#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/transform3.h"

using TexCoordPair = std::pair<double, double>;

struct FaceTexCoords {
    // A record for count vertices; both arrays hold count zero pairs when
    // count is positive and are absent (empty) otherwise.
    explicit FaceTexCoords(int32_t vertexCount = 0);

    // Size of the mapping in u and v (model units); 0 leaves the coordinates
    // unscaled.
    double width = 0.0;
    double height = 0.0;
    transform3 patternTransform;
    uint16_t patternMode = 0;
    uint16_t patternAxisU = 0;
    uint16_t patternAxisV = 0;
    double reserved[2] = {0.0, 0.0};
    std::vector<TexCoordPair> patternCoords;
    int32_t count = 0;
    std::vector<TexCoordPair> coords;
    // 1 when both sets come from one planar mapping.
    uint8_t mappingKind = 0;

    // Pair index scaled to a texture: by width / texture width when both are
    // positive, else 1 (and likewise for v). Zeros for an index outside the
    // array.
    void getScaledCoords(int32_t index, double textureWidth, double textureHeight, double& u, double& v) const;
    // Copies the doubles, two per pair, into the coordinates as far as the
    // array reaches; answers how many doubles were copied.
    int32_t copyCoordsFrom(const std::vector<double>& values);
    static void appendZeroPairs(int32_t pairs, std::vector<double>& values);
    void setPatternTransform(const transform3& transform) { patternTransform = transform; }
    // A vertex put in between vertex previous and vertex next, distance
    // (model units) from vertex previous along that edge: each array gets
    // the pair that far from pair previous towards pair next, after pair
    // previous. Nothing unless both arrays exist and both indices are valid.
    void insertVertexCoords(int32_t previous, int32_t next, double distance);
};
