#include "view3d/RenderScene.h"

#include <algorithm>
#include <cstdint>

#include "materials/matDesc.h"
#include "view3d/Face.h"
#include "view3d/ParallelFaceSort.h"
#include "view3d/RenderContextScope.h"

void RenderFaceLists::clear()
{
    for (std::vector<Face*>* list : {&opaqueFaces, &texturedFaces, &translucentFaces, &translucentTexturedFaces,
                                     &turningImageFaces, &imageFaces}) {
        list->clear();
    }
}

size_t RenderFaceLists::total() const
{
    return opaqueFaces.size() + texturedFaces.size() + translucentFaces.size() + translucentTexturedFaces.size() +
           turningImageFaces.size() + imageFaces.size();
}

bool isBackFacing(const Face& face, const Location3& d)
{
    const Vector3& n = face.getNormal();
    const double w = n.length;
    return (w * n.dx) * d.x + (w * n.dy) * d.y + (w * n.dz) * d.z > 1.1920929e-6;
}

int32_t faceMaterialNumber(const Face& face)
{
    return face.isPictureFace() ? -2 : face.mMaterialIndex;
}

void classifyRenderFace(Face& face, const FaceSortSettings& settings, RenderFaceLists& lists)
{
    if (face.isPictureFace()) {
        if (settings.detail) {
            lists.opaqueFaces.push_back(&face);
        } else {
            (face.mKind == 90 ? lists.turningImageFaces : lists.imageFaces).push_back(&face);
        }
        return;
    }
    if (settings.technique == 1) {
        // Of the faces of a wall's main and lower parts the glass house shows
        // the wall's surfaces, not the faces between and at the ends of its
        // inner layers: each wall stands as one sheet of glass.
        if ((face.mKind == 51 || face.mKind == 52) && !face.mSurfaceFace) {
            return;
        }
        lists.translucentFaces.push_back(&face);
        return;
    }
    if (settings.technique == 6) {
        const bool elevation = settings.viewKind == 4 || settings.viewKind == 5 || settings.viewKind == 6;
        if (elevation && isBackFacing(face, settings.viewDirection) &&
            !(!settings.crossSection && isTwoSidedFace(face))) {
            return;
        }
        lists.opaqueFaces.push_back(&face);
        return;
    }
    if (settings.detail) {
        lists.opaqueFaces.push_back(&face);
        return;
    }
    const matDesc* material = face.getMaterial(settings.defaults);
    if (material == nullptr) {
        lists.opaqueFaces.push_back(&face);
        return;
    }
    if (isGlassFace(face, false)) {
        if (!(settings.interior && settings.sunlight)) {
            lists.translucentFaces.push_back(&face);
        }
        return;
    }
    const bool translucent = material->getTransparency() > 0;
    // Materials with a texture picture go to the textured lists while
    // textures are on; the vector view draws no textures.
    const bool textured = settings.textures && settings.technique != 6 && !material->hasNoTexture();
    if (!translucent) {
        (textured ? lists.texturedFaces : lists.opaqueFaces).push_back(&face);
    } else {
        (textured ? lists.translucentTexturedFaces : lists.translucentFaces).push_back(&face);
    }
}

// --- Faces ordered by material ------------------------------------------------------------------

namespace {

bool byMaterialIndex(const Face* a, const Face* b)
{
    const auto ma = static_cast<uint16_t>(a->mMaterialIndex);
    const auto mb = static_cast<uint16_t>(b->mMaterialIndex);
    // Equal materials keep the model's order, so frames repeat exactly.
    return ma != mb ? ma < mb : a->mListIndex < b->mListIndex;
}

} // namespace

void sortFacesByMaterial(std::vector<Face*>& faces)
{
    if (faces.size() < 2) {
        return;
    }
    const NestedParallelScope nested;
    parallelQuicksort(faces.data(), faces.data() + faces.size(), 1, parallelSortThreads(), byMaterialIndex);
}
