#pragma once
// The per-window options of a rendered 3D view, loaded from the "Render
// Preview" and "Render Final" preference records.
#include <cstdint>

struct RenderPreferenceRecord;

struct RenderOptions {
    bool sunlight = true;
    bool textures = true;
    bool lighting = true;
    bool attenuation = true;
    bool smoothShading = true;
    bool doubleBuffer = true;
    bool useTriangles = false;
    bool transparency = false;
    bool fog = false;
    bool wireframe = false;
    bool displayLists = true;
    bool textureBackdrop = true;
    bool shadows = false;
    bool softShadows = false;
    bool showImages = false;
    int32_t passes = 8;
    float maxTriangleSize = 60.0f;
    float fogStart = 120.0f;
    float fogEnd = 2400.0f;
    bool linkedShadowDebug = false;
    // Debug displays of the shadow passes: the rays from the lights, the
    // shadow volumes, the stencil masks.
    bool showShadowLines = false;
    bool showShadowVolumes = false;
    bool showShadowBuffers = false;
    // Every face casts a shadow, whatever its kind.
    bool allFacesCastShadows = false;
    // Shadow volumes are cut and capped at the camera's near plane.
    bool clipShadowVolumes = false;
    bool smoothFaces = false;
    // A paint may draw only its damaged rectangle: on the old systems only,
    // so never here (set from the system's version class).
    bool subViewport = false;
    bool anisotropicFiltering = true;
    bool previewSettings = true;

    // The defaults with fog distances in the document's inch.
    explicit RenderOptions(double unitInch = 1.0);
    // The "Render Preview" settings.
    void loadPreview(const RenderPreferenceRecord& record);
    // The "Render Final" settings (soft shadows and display lists keep theirs).
    void loadFinal(const RenderPreferenceRecord& record);
};

// The preference records, read from the preferences.
RenderPreferenceRecord readRenderPreferenceRecord(bool final);
void writeRenderPreferenceRecord(bool final, const RenderPreferenceRecord& record);
