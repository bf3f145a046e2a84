#pragma once
// 3D faces of closed polylines: a region polyline with an elevation and a
// thickness becomes a prism of Face records in a plan's 3D model: top and
// bottom faces from its simple pieces (seams drawn as invisible edges), one
// vertical quad per straight piece of its outline (none along seams), the
// quads linked to their neighbours as smooth or sharp joins.
#include <cstdint>
#include <vector>

class Face;
class FaceObject;
class lobject;
class plan3D;
class polyLineS;
class polyLineS2;

// What addExtrusionFaces builds.
struct FaceRequest {
    static constexpr int16_t kTop = 0x01;
    static constexpr int16_t kBottom = 0x02;
    static constexpr int16_t kSideOption = 0x04;
    static constexpr int16_t kSides = 0x08;
    static constexpr int16_t kTagged = 0x10;

    const polyLineS* polyline = nullptr;
    lobject* owner = nullptr;
    int32_t category = 66;
    int32_t materialIndex = 0;
    double top = 0.0;
    double thickness = 0.0;
    int16_t parts = 0;
    uint8_t tag = 0;
    std::vector<Face*>* list = nullptr;
};

// Faces of a category whose material comes from the object's own classes,
// or of the categories 36 and 37.
bool isSpecialFaceCategory(int32_t category);

// The top (z = top), bottom (z = top - thickness) and side faces that the
// request's parts flags name.
// A null polyline throws the program's exception for a missing object.
void addExtrusionFaces(plan3D& model, const FaceRequest& request);
// One horizontal face per simple piece of the polyline and its holes at z.
void addFlatFace(plan3D& model, const polyLineS& polyline, lobject* owner, double z, int16_t kind,
                 int32_t materialIndex, int32_t category, bool isBottom, uint8_t tag, std::vector<Face*>* list);
// The faces of the polyline's pieces at z (asOnePiece: the polyline itself).
void addPlaneFaces(plan3D& model, const polyLineS& polyline, lobject* owner, double z, int32_t materialIndex,
                   int32_t category, bool asOnePiece, int16_t kind, uint8_t tag, std::vector<Face*>* list);
// One vertical quad from top - thickness up to top per straight piece of the
// outline that is no seam and has length.
void addSideFaces(plan3D& model, const polyLineS& outline, lobject* owner, int32_t category, int32_t materialIndex,
                  double top, double thickness, uint8_t tag, int16_t option, std::vector<Face*>* list);
// One upright quad from bottom up to top per straight piece of the path
// (arcs cut at 7.5 degrees) that is no seam and has length, each a face of
// the kind with the owner: the band that closes a horizontal surface round
// a loop where the surface steps.
void addBandFaces(plan3D& model, const polyLineS& path, double bottom, double top, int32_t kind, FaceObject* owner,
                  int32_t objectNumber);
// The faces of a slab-like polyline by its kind: category 87 for kind 1, 108
// for kind 24, else 66; top, bottom and sides from its elevation down by its
// thickness.
void addPolyLineS2Faces(plan3D& model, polyLineS2& polyline, lobject* owner, int32_t materialIndex);
