/*
 * Fills a view's options from a preference record and moves such records to and from the
 * preferences, with one record for preview and another for final rendering. Both loads set just
 * the options they take from the record, so sunlight, lighting and fog keep their values.
 */
#include "view3d/RenderOptions.h"

#include "foundation/OsVersion.h"
#include "shell/PrefMgr.h"
#include "view3d/RenderContextScope.h"

namespace {
constexpr int kPrefRenderPreviewRecord = 74;
constexpr int kPrefRenderFinalRecord = 75;
} // namespace

// A unitInch of 2.0 gives fog from 240 to 4800; the options not listed here keep the defaults of
// their declarations.
RenderOptions::RenderOptions(double unitInch)
    : fogStart(static_cast<float>(120.0 * unitInch)), fogEnd(static_cast<float>(2400.0 * unitInch)),
      subViewport(getOsVersionCode() <= kOsVersionWindowsXp64)
{
}

void RenderOptions::loadPreview(const RenderPreferenceRecord& record)
{
    textures = record.textures;
    useTriangles = record.triangles;
    transparency = record.transparency;
    shadows = record.shadows;
    softShadows = record.softShadows;
    showImages = record.images;
    maxTriangleSize = record.maxTriangleSize;
    smoothFaces = record.smoothFaces;
    displayLists = record.displayLists;
    textureBackdrop = record.textureBackdrop;
    passes = record.passes;
    anisotropicFiltering = record.anisotropic;
    previewSettings = true;
}

void RenderOptions::loadFinal(const RenderPreferenceRecord& record)
{
    const bool keptSoftShadows = softShadows;
    const bool keptDisplayLists = displayLists;
    // Overwrites both kept options and sets previewSettings to true, so the two must be saved
    // before this call and previewSettings cleared after it.
    loadPreview(record);
    softShadows = keptSoftShadows;
    displayLists = keptDisplayLists;
    previewSettings = false;
}

RenderPreferenceRecord readRenderPreferenceRecord(bool final)
{
    return RenderPreferenceRecord::fromBytes(
        getPrefMgr().getRecord(final ? kPrefRenderFinalRecord : kPrefRenderPreviewRecord), final);
}

void writeRenderPreferenceRecord(bool final, const RenderPreferenceRecord& record)
{
    getPrefMgr().getRecord(final ? kPrefRenderFinalRecord : kPrefRenderPreviewRecord) = record.toBytes();
}
