#pragma once
// The depth sort of a vector 3D view: the painter's order of its projected
// faces, splitting faces that hide each other in a cycle.
#include <cstdint>
#include <deque>
#include <exception>

class Face;
class viewScene;

// Thrown when the depth sort stops making progress: the caller orders the
// faces with the BSP tree instead.
class SwitchToBSPException : public std::exception {
public:
    const char* what() const noexcept override { return "SwitchToBSPException"; }
};

// Faces whose thickness exceeds this are not split by plane.
constexpr double kDepthSortPlanarityLimit = 1000.0 * 2.220446049250313e-16 * 1000000.0;
// The two edges of a halving cut must be longer than this.
constexpr double kDepthSortCutterLengthLimit = 1000.0 * 2.220446049250313e-16 * 1e12;
// Edges at most this long are skipped by the diagonal cut.
constexpr double kDepthSortEdgeLengthTolerance = 1000.0 * 2.220446049250313e-16;
// How often the sort reports, polls and tests for a stall (ms).
constexpr int32_t kDepthSortReportInterval = 100;
// Options of viewScene::splitAndReinsert.
constexpr uint32_t kSplitCheckPlanarity = 0x1;
constexpr uint32_t kSplitCheckNormal = 0x2;
constexpr uint32_t kSplitPartnerCut = 0x4;

// Whether s may hide q on the screen; b and c are the classifications of s
// against q's plane and of q against s's plane.
bool mayObscure(const Face& s, const Face& q, const viewScene& view, int& b, int& c);
// 0 when both pieces may replace the source; otherwise both are deleted
// (and cleared) and the answer says why: 2 no area or no change, 3 another
// normal (with requireSameNormal), 4 more than 10 vertices (with
// limitVertices).
int acceptSplitPair(const Face& source, Face*& a, Face*& b, bool limitVertices, bool requireSameNormal);
// The first work-list entry without the moved mark lying wholly deeper than
// the face starts; the list length when none.
size_t depthInsertPosition(const Face& face, const std::deque<Face*>& work);
// Whether two faces stem from one face of a model.
bool isSameSourceFace(const Face& a, const Face& b);
