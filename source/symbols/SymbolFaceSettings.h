#pragma once
// What an owner asks of the builder that turns a library symbol's mesh into
// faces of a floor's 3D model.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/segment3.h"
#include "foundation/transform3.h"

class FaceObject;
class plan3D;
class sym3DDxf;

// The owner's words for the rules that depend on the face kind: w0 the
// texture rule (9 or 10) or side, w1 a side or byte attribute, w2 to w4 the
// sides and surface mark of rule 10, w6 bit 0 set by the builder when a
// face kept a plain material, w7 a depth (fine units) for kind 41.
struct SymbolFaceSettings {
    std::array<int32_t, 8> words{0, 0, 0, 0, 0, 0, 0, -1};
};

struct SymbolMeshRequest {
    plan3D* target = nullptr;
    int32_t ownerId = 0;
    int32_t faceKind = 1;
    transform3 transform;
    bool mirrored = false;
    SymbolFaceSettings* settings = nullptr;
    // Null: the symbol's own mesh.
    const sym3DDxf* mesh = nullptr;
    // Every axis scaled as a whole.
    bool noStretch = false;
    bool keepUnmarked = false;
    // Null: the symbol itself.
    FaceObject* faceOwner = nullptr;
    // Planes in the symbol's placed space (normal as the offset, a point as
    // the start); the part on the normal's side stays.
    std::vector<segment3> clipPlanes;
};

// How the axes of a placed symbol are stretched (plan units).
struct SymbolMeshStretch {
    std::array<bool, 3> adjusted{false, false, false};
    std::array<int32_t, 3> count{0, 0, 0};
    std::array<std::array<double, 4>, 3> zones{};
    std::array<double, 3> factor{1.0, 1.0, 1.0};
    std::array<std::array<double, 3>, 3> positions{};
    std::array<double, 3> scale{1.0, 1.0, 1.0};
};
