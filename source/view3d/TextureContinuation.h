#pragma once
// Texture coordinates that run on across the faces of one surface: a face
// touching an already mapped face of the same material shifts its own
// planar mapping so that both agree at the shared corner (or along a
// horizontal seam), and the shift spreads from neighbour to neighbour.
#include <cstdint>
#include <memory>
#include <vector>

class Face;
class genPlanInfo;
struct RenderVertex;
class pvector3;

// Texture size used for a width or height below 1.
constexpr double kDefaultContinuedTextureSize = 20.0;
// How deep the spread goes from the first face in one call.
constexpr int32_t kMostTextureContinuationDepth = 500;

// Maps the face, continuing the reference's mapping when one is given.
// model is the face list of the floor's model that neighbour indexes refer
// to; with store the coordinates are kept on the faces and spread to the
// neighbours; records (one per vertex, may be null) receive the face's
// coordinates at the top level. False when the face could not continue the
// reference (other material or turn, no coordinates, nothing shared) or a
// defaulted size could not be normalised over the surface.
bool mapFaceTextureContinued(std::vector<std::unique_ptr<Face>>& model, bool store, const genPlanInfo* settings,
                             Face& face, RenderVertex* records, double width, double height, const Face* reference,
                             double shiftU, double shiftV, bool turned, int32_t depth);

// Gives every face of the list a planar mapping along one direction: the
// axis when given, else the longest of the faces' first two edges. A face
// whose plane does not hold the direction is mapped along the shorter of its
// own first two edges.
void alignFaceTextures(const std::vector<Face*>& faces, const pvector3* axis, const genPlanInfo* settings);
