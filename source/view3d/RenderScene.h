#pragma once
// The faces a rendered view draws, sorted by how they are drawn: opaque,
// opaque textured, translucent, translucent textured, and the two kinds of
// image faces.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/Location3.h"

class Face;
class genPlanInfo;

struct RenderFaceLists {
    std::vector<Face*> opaqueFaces;
    std::vector<Face*> texturedFaces;
    std::vector<Face*> translucentFaces;
    std::vector<Face*> translucentTexturedFaces;
    std::vector<Face*> turningImageFaces;
    std::vector<Face*> imageFaces;

    void clear();
    size_t total() const;
};

// What the sorting of a face depends on.
struct FaceSortSettings {
    int32_t technique = 0;           // 1 glass house, 6 the vector view
    int32_t viewKind = 0;            // the view scene's kind (4, 5, 6 elevations)
    bool detail = false;             // every face drawn plain
    bool interior = false;           // the camera stands in a room
    bool sunlight = true;
    bool textures = true;
    bool crossSection = false;
    Location3 viewDirection;         // unit, the camera's viewing direction
    const genPlanInfo* defaults = nullptr;
};

// Whether the face turns its back on the camera looking along the direction.
bool isBackFacing(const Face& face, const Location3& viewDirection);
// Sorts one face into the lists (or drops it).
void classifyRenderFace(Face& face, const FaceSortSettings& settings, RenderFaceLists& lists);
// The material number the renderer draws a face with: -2 for image faces.
int32_t faceMaterialNumber(const Face& face);
// Orders faces by material index (as 16-bit unsigned numbers), equal ones by
// their place in their model, so that a texture is bound once for a run of
// faces; long ranges are sorted in two halves side by side.
void sortFacesByMaterial(std::vector<Face*>& faces);
