// Ordering a view's collected faces for painting: the choice between the BSP
// tree and the depth sort, and the preparation the depth sort runs first (a
// presort by depth and a cull of faces that large near faces hide).
#include <algorithm>
#include <array>
#include <unordered_set>

#include "edit/DebugStream.h"
#include "foundation/Timers.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "view3d/DepthSort.h"
#include "view3d/Face.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kPrefUseBspSorting = 218;
// The view option under which faces picked from both sides are drawn.
constexpr int kBothSidesViewOption = 57;

// The options form a bit set of four 32-bit words, so the option must lie in 0 to 127. Option 57
// is bit 25 (57 % 32) of word 1 (57 / 32).
bool viewHasOption(const TovelView* view, int option)
{
    if (view == nullptr) {
        return false;
    }
    const std::array<uint32_t, 4> words = view->getDisplayOptions();
    return (words[size_t(option / 32)] >> (option % 32) & 1u) != 0;
}

bool isPictureKind(int32_t kind)
{
    return kind == 90 || kind == 113;
}

double boundsArea(const Face& face)
{
    return (face.getProjectedMaxY() - face.getProjectedMinY()) * (face.getProjectedMaxX() - face.getProjectedMinX());
}

} // namespace

// A camera's own setting wins; the preference is read only for a scene without one.
bool viewScene::usesBspOrdering() const
{
    if (mCamera != nullptr) {
        return mCamera->usesBSP();
    }
    return getPrefMgr().getFlag(kPrefUseBspSorting);
}

void viewScene::sortFaces(TovelView* view, std::vector<Face*>& list, const double rect[4])
{
    SimpleTimer timer("Sort Time: ");
    const size_t before = list.size();
    if (usesBspOrdering()) {
        orderFacesBsp(list, rect);
    } else {
        try {
            depthSortFaces(view, list, rect);
        } catch (const SwitchToBSPException&) {
            // The tree gets the list as the abandoned attempt left it: once the cull has run,
            // hidden faces are already gone from it.
            orderFacesBsp(list, rect);
        }
    }
    debugstream out;
    out << "Sorted and split " << before << " into " << list.size() << " surfaces in " << timer.getElapsedSeconds()
        << " seconds." << std::endl;
}

void viewScene::depthSortFaces(TovelView* view, std::vector<Face*>& list, const double rect[4])
{
    // When switched off, the list keeps the order it was collected in. Nothing is thrown, so
    // sortFaces does not turn to the tree either.
    if (mDepthSortEnabled == 0) {
        return;
    }
    presortFaces(list);
    std::vector<Occluder> occluders;
    selectOccluders(view, list, occluders);
    cullOccludedFaces(list, occluders);
    depthSort(list, rect);
}

void viewScene::presortFaces(std::vector<Face*>& list)
{
    // The comparator dereferences both entries unchecked, so nulls have to be gone before the
    // sort.
    compactFaceList(list);
    // Equal depths fall back on the model order, so a redraw paints alike.
    std::stable_sort(list.begin(), list.end(),
                     [](const Face* a, const Face* b) { return a->getProjectedMinZ() < b->getProjectedMinZ(); });
}

// Walks the list from its end, where the minimum z is greatest and the faces are nearest, down to
// the middle; of five faces it tries indices 4, 3 and 2. This relies on the order presortFaces
// made.
void viewScene::selectOccluders(TovelView* view, const std::vector<Face*>& list,
                                std::vector<Occluder>& occluders) const
{
    occluders.clear();
    const size_t n = list.size();
    // The limit stays at 25 until the list reaches 10400 faces, where n / 400 gives 26.
    const size_t limit = std::max<size_t>(25, n / 400);
    double threshold = 10.0;
    const bool bothSides = viewHasOption(view, kBothSidesViewOption);
    for (size_t k = n; k-- > n / 2;) {
        Face* face = list[k];
        if (face == nullptr || face->hasFlag(Face::kSpecialPen) || isPictureKind(face->mKind)) {
            continue;
        }
        if (mFilterFlag != 0 ? face->hasFlag(Face::kHiddenFiltered) : face->hasFlag(Face::kHiddenUnfiltered)) {
            continue;
        }
        if (face->hasFlag(Face::kPickBothSides) && !(bothSides && face->mProjectedPlane[2] >= 0.0)) {
            continue;
        }
        Occluder candidate;
        candidate.face = face;
        face->getInnerRect(candidate.rect);
        candidate.area = boundsArea(*face);
        if (candidate.area < threshold) {
            continue;
        }
        // A full set raises the threshold by a third at a time, from 10 to 13.3 to 17.8, until a
        // smaller occluder drops out. The raised threshold stays in force for the faces tried
        // later.
        while (occluders.size() >= limit) {
            threshold = threshold * 4.0 / 3.0;
            std::erase_if(occluders, [&](const Occluder& o) { return o.area < threshold; });
        }
        const bool hidden = std::any_of(occluders.begin(), occluders.end(),
                                        [&](const Occluder& o) { return face->isOccludedBy(*o.face); });
        if (!hidden) {
            // This is the occluder's farthest point, so a face whose greatest z is below it lies
            // wholly behind.
            candidate.depth = face->getProjectedMinZ();
            occluders.push_back(candidate);
        }
    }
}

void viewScene::cullOccludedFaces(std::vector<Face*>& list, std::vector<Occluder>& occluders)
{
    size_t promoted = 0;
    // An occluder stays: a piece deleted here would leave the list dangling.
    std::unordered_set<const Face*> occluding;
    for (const Occluder& o : occluders) {
        occluding.insert(o.face);
    }
    for (Face*& q : list) {
        if (q == nullptr || occluding.count(q) != 0) {
            continue;
        }
        for (size_t k = 0; k < occluders.size(); ++k) {
            const Occluder& o = occluders[k];
            // The cheap test comes first: q is wholly behind the occluder and its bounds fit
            // inside the occluder's inner rectangle. Only when that fails is the costlier outline
            // test asked.
            const bool insideRect = o.depth > q->getProjectedMaxZ() && q->getProjectedMinX() >= o.rect[0] &&
                                    q->getProjectedMaxX() <= o.rect[2] && q->getProjectedMinY() >= o.rect[1] &&
                                    q->getProjectedMaxY() <= o.rect[3];
            if (!insideRect && !q->isOccludedBy(*o.face)) {
                continue;
            }
            // A cut piece is deleted along with its list entry; other faces merely leave the list.
            if (q->hasFlag(Face::kCutPiece)) {
                delete q;
            }
            q = nullptr;
            // Occluders that hide something move forward so that later faces meet them sooner. A
            // first hit at index 7 swaps into slot 0, the next at 5 into slot 1; a hit at or
            // before the next free slot moves to half its index.
            if (k > promoted) {
                std::swap(occluders[k], occluders[promoted]);
                ++promoted;
            } else {
                std::swap(occluders[k], occluders[k / 2]);
            }
            break;
        }
    }
    removeNullFaces(list);
}
