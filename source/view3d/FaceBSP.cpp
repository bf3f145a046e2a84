// The BSP ordering of a view's faces: the largest projected faces become the
// upper partition planes; faces that straddle a plane are split, pieces off
// the clip rectangle dropped, and the tree is walked back to front.
#include "view3d/FaceBSP.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_set>

#include "error/MessagingSystem.h"
#include "view3d/DepthSort.h"
#include "view3d/Face.h"
#include "view3d/FaceSplit.h"
#include "view3d/viewScene.h"

namespace {

// viewScene::orderFacesBsp drives the work: it sorts the list, inserts each non-null face into a
// FaceBspTree and refills the same list from the tree. On its way down from the root a face can be
// discarded as hidden, halved because it is not flat, swapped with a leaf's face, split, or handed
// to a child. Hidden and replaced faces gather in the tree's dropped list instead of being freed
// on the spot. The order of calls matters: inserting comes first, then collect, and
// deleteDroppedPieces last because it compares against the finished list.
double projectedArea(const Face* face)
{
    return (face->getProjectedMaxX() - face->getProjectedMinX()) *
           (face->getProjectedMaxY() - face->getProjectedMinY());
}

// The projected bounds in the order the hiding test takes them.
void projectedBoundsOf(const Face& face, double bounds[6])
{
    bounds[0] = face.getProjectedMaxX();
    bounds[1] = face.getProjectedMaxY();
    bounds[2] = face.getProjectedMaxZ();
    bounds[3] = face.getProjectedMinX();
    bounds[4] = face.getProjectedMinY();
    bounds[5] = face.getProjectedMinZ();
}

// Tests the back-projected view point, whose coordinates can overflow to infinity or NaN when the
// device depth is huge.
bool isFinitePoint(const Location3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The plane face of a face that is not flat: the triangle of its first
// vertex and the two vertices farthest along the outline from it, which
// halves it.
Face* makeMiddlePlaneFace(const Face& face)
{
    const int32_t n = face.getVertexCount();
    if (n < 4) {
        return nullptr;
    }
    const std::vector<Location3>& v = face.getVertices();
    auto* plane = new Face(3);
    plane->getVertices()[0] = v[0];
    plane->getVertices()[1] = v[size_t(n / 2)];
    const Vector3& normal = face.getNormal();
    const double reach = std::max(1.0, v[0].distanceTo(v[size_t(n / 2)]));
    // The third corner is the first one moved along the face normal, so the plane stands upright
    // on the face and contains its diagonal. For the unit square at the origin with normal (0, 0,
    // 1), n / 2 picks (1, 1, 0), reach is about 1.414 and this corner is (0, 0, 1.414), giving the
    // plane x = y.
    plane->getVertices()[2] = v[0] + Location3(normal.dx, normal.dy, normal.dz).scaled(reach);
    plane->updateBounds();
    // Written as a negated test so that a NaN length is refused as well as a zero one. The caller
    // owns the face that is returned.
    if (!(plane->getNormal().length > 0.0)) {
        delete plane;
        return nullptr;
    }
    return plane;
}

} // namespace

void sortByProjectedArea(std::vector<Face*>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const Face* a, const Face* b) {
        // Null entries sort behind every face, and two nulls compare equal, which keeps this a
        // valid strict ordering.
        if (a == nullptr || b == nullptr) {
            return a != nullptr && b == nullptr;
        }
        return projectedArea(a) > projectedArea(b);
    });
}

FaceBspTree::FaceBspTree(const devTrans3& view, viewScene& scene, const double clipRect[4])
    : mView(view), mScene(scene)
{
    std::copy(clipRect, clipRect + 4, mClipRect);
}

FaceBspTree::~FaceBspTree()
{
    for (FaceBspNode* block : mBlocks) {
        delete[] block;
    }
}

// Nodes are handed out in sequence from separately allocated blocks that never move, so node
// pointers and references to their child links stay valid while the tree grows. The first blocks
// hold 1000 nodes; once 10000 exist, the next holds 10000 / 10 + 1 = 1001.
FaceBspNode* FaceBspTree::newNode(Face* face)
{
    if (mUsed == mNodes.size()) {
        const size_t size = std::max(kMinimumBlock, mNodes.size() / 10 + 1);
        auto* block = new FaceBspNode[size]();
        mBlocks.push_back(block);
        mBlockSizes.push_back(size);
        for (size_t i = 0; i < size; ++i) {
            mNodes.push_back(block + i);
        }
    }
    FaceBspNode* node = mNodes[mUsed++];
    node->takeFace(face, mScene.resolveFace(face));
    node->front = nullptr;
    node->back = nullptr;
    return node;
}

// Leaves front and back alone, so an occupied node may change its face only while it has no
// children. Without a resolved face the cached bounds, normal and origin keep their former values;
// the null check in insert and hasPlane in classify keep those from being read.
void FaceBspNode::takeFace(Face* nodeFace, Face* resolved)
{
    face = nodeFace;
    plane = resolved;
    keepsHidden = nodeFace->hasFlag(Face::kPickBothSides);
    hasPlane = resolved != nullptr && resolved->getVertexCount() > 0;
    if (resolved != nullptr) {
        projectedBoundsOf(*resolved, planeBounds);
    }
    if (hasPlane) {
        normal = resolved->getNormal();
        origin = resolved->getVertices().front();
    }
}

int FaceBspNode::classify(const Face& arriving, int& side) const
{
    if (!hasPlane || arriving.getVertexCount() == 0) {
        // An unresolved plane says nothing about the face: it goes to the
        // front, whole.
        side = 0;
        return 0;
    }
    return classifyAgainstPlane(arriving, normal, origin, side);
}

void FaceBspTree::insert(Face* face)
{
    if (mRoot == nullptr) {
        mRoot = newNode(face);
        return;
    }
    mRoot->insert(*this, face, mScene);
}

// Each pass handles one face at one node. Pieces still to be placed wait on the stack with the
// node they resume at, and the walk ends when a face has been placed or discarded and the stack is
// empty.
void FaceBspNode::insert(FaceBspTree& tree, Face* arriving, viewScene& scene)
{
    WorkStack stack;
    FaceBspNode* node = this;
    Face* face = arriving;
    // Whether the face in hand may need the pre-split of a face that is not
    // flat: worked out once for each face, not at every node it passes.
    bool mayBeNonPlanar = FaceBspNode::mayNeedPreSplit(*face);
    auto setFace = [&](Face* next) {
        face = next;
        mayBeNonPlanar = FaceBspNode::mayNeedPreSplit(*face);
    };
    auto takeNext = [&]() {
        if (stack.empty()) {
            return false;
        }
        node = stack.back().first;
        setFace(stack.back().second);
        stack.pop_back();
        return true;
    };
    // Continues at a child, or places the face there when it is empty.
    auto descend = [&](FaceBspNode*& child) {
        if (child == nullptr) {
            child = tree.newNode(face);
            return takeNext();
        }
        node = child;
        return true;
    };
    double bounds[6];
    while (true) {
        Face* partition = node->plane;
        projectedBoundsOf(*face, bounds);
        // The bounds test comes first because it needs only cached numbers, while isOccludedBy has
        // to look at the faces themselves. A node whose face carries kPickBothSides hides nothing.
        if (!node->keepsHidden && partition != nullptr && projectedBoundsMayHide(node->planeBounds, bounds) &&
            face->isOccludedBy(*partition)) {
            tree.drop(face);
            if (!takeNext()) {
                return;
            }
            continue;
        }
        if (mayBeNonPlanar && node->splitNonPlanar(tree, stack, face, scene)) {
            if (!takeNext()) {
                return;
            }
            continue;
        }
        int side = 0;
        const int c = node->classify(*face, side);
        // Class 0 goes to the front and 1 to the back. Class 2 asks for a split, and whatever
        // cannot be settled that way follows the side that classify reported.
        if (c == 0 || c == 1) {
            if (!descend(c == 0 ? node->front : node->back)) {
                return;
            }
            continue;
        }
        // At a leaf the roles may be exchanged: if the node's face lies wholly on one side of the
        // arriving face's plane, the arriving face takes the node and the former one goes on down,
        // which saves a split. With children present this would invalidate their placement.
        if (node->front == nullptr && node->back == nullptr) {
            int leafSide = 0;
            const int swap = scene.classifyFace(*node->face, face, leafSide);
            if (swap == 0 || swap == 1) {
                Face* former = node->face;
                node->takeFace(face, scene.resolveFace(face));
                setFace(former);
                continue;
            }
        }
        if (c == 2) {
            Face* first = nullptr;
            Face* second = nullptr;
            if (node->splitFace(tree, face, &first, &second, scene)) {
                for (Face** piece : {&first, &second}) {
                    if (*piece != nullptr && !(*piece)->overlapsRect(tree.getClipRect(), 0.0)) {
                        delete *piece;
                        *piece = nullptr;
                    }
                }
                if (first != nullptr && second != nullptr) {
                    // The second piece resumes at this same node later; the first carries on now.
                    stack.emplace_back(node, second);
                    setFace(first);
                    continue;
                }
                if (first != nullptr || second != nullptr) {
                    setFace(first != nullptr ? first : second);
                    continue;
                }
                if (!takeNext()) {
                    return;
                }
                continue;
            }
        }
        // Also reached when a split was wanted but refused: the face then goes down whole.
        if (!descend(side == 0 ? node->front : node->back)) {
            return;
        }
    }
}

bool FaceBspNode::mayNeedPreSplit(const Face& face)
{
    // Three vertices or fewer always lie in one plane, so the spread is only read from four
    // upwards.
    return face.getVertexCount() > 3 && face.getPlanarSpread() > 1000.0 * Face::eps;
}

bool FaceBspNode::splitNonPlanar(FaceBspTree& tree, WorkStack& stack, Face* arriving, viewScene& scene)
{
    if (!mayNeedPreSplit(*arriving)) {
        return false;
    }
    Face* plane = makeMiddlePlaneFace(*arriving);
    if (plane == nullptr) {
        return false;
    }
    Face* first = nullptr;
    Face* second = nullptr;
    if (!scene.splitFaceByPlane(arriving, plane, 0, &first, &second, 0)) {
        delete plane;
        return false;
    }
    // Pushed second first, so that the first half is popped first. Both restart at this node, and
    // a half outside the clip rectangle is deleted at once.
    for (Face* piece : {second, first}) {
        if (piece->overlapsRect(tree.getClipRect(), 0.0)) {
            stack.emplace_back(this, piece);
        } else {
            delete piece;
        }
    }
    tree.drop(arriving);
    delete plane;
    return true;
}

bool FaceBspNode::splitFace(FaceBspTree& tree, Face* arriving, Face** first, Face** second, viewScene& scene)
{
    if (!scene.splitFaceByPlane(arriving, plane, 1, first, second, 0)) {
        return false;
    }
    // A non-zero answer rejects the pair, and the caller then places the arriving face unsplit.
    if (acceptSplitPair(*arriving, *second, *first, false, true) != 0) {
        return false;
    }
    // Only a face that is itself a cut piece is handed over for deletion, and not when it lives on
    // as one of the two results.
    if (arriving->hasFlag(Face::kCutPiece) && arriving != *first && arriving != *second) {
        tree.drop(arriving);
    }
    return true;
}

void FaceBspTree::collect(const Location3& viewPoint, std::vector<Face*>& list) const
{
    list.clear();
    if (mRoot == nullptr) {
        return;
    }
    // Each entry is a subtree still to walk, or (face set) a node whose own
    // face is due.
    struct Step {
        const FaceBspNode* node;
        bool emitFace;
    };
    std::deque<Step> stack;
    stack.push_back({mRoot, false});
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (step.emitFace) {
            list.push_back(step.node->face);
            continue;
        }
        const Face* plane = step.node->plane;
        // A node without a usable plane counts as seen from the front.
        const bool behind = plane != nullptr && plane->getVertexCount() > 0 && plane->isBehind(viewPoint);
        const FaceBspNode* farSide = behind ? step.node->front : step.node->back;
        const FaceBspNode* nearSide = behind ? step.node->back : step.node->front;
        // The stack is last in, first out, so the near side is pushed first to come out last. Seen
        // from the front, a root with children F and B pushes F, root, B and lists B, root, F.
        if (nearSide != nullptr) {
            stack.push_back({nearSide, false});
        }
        stack.push_back({step.node, true});
        if (farSide != nullptr) {
            stack.push_back({farSide, false});
        }
    }
}

void viewScene::orderFacesBsp(std::vector<Face*>& list, const double rect[4])
{
    // With depth sorting off, the list keeps its order and its null entries.
    if (mDepthSortEnabled == 0) {
        return;
    }
    devTrans3& view = conv3D();
    FaceBspTree tree(view, *this, rect);
    sortByProjectedArea(list);
    for (Face* face : list) {
        if (face != nullptr) {
            tree.insert(face);
        }
    }
    Location3 viewPoint;
    if (view.isPerspective()) {
        viewPoint = view.getEyePoint();
    } else {
        const Location3 eye = view.planToDevice3(view.getEyePoint());
        // Without perspective the viewer is placed as far out as the numbers allow: the depth
        // starts at DBL_MAX, about 1.8e308, and shrinks by 1e10 per try until the plan point is
        // finite. The tenth and last try uses about 1.8e218; after that the eye's own depth is
        // taken.
        double depth = DBL_MAX;
        bool found = false;
        for (int attempt = 0; attempt < 10 && !found; ++attempt, depth /= 1e10) {
            viewPoint = view.deviceToPlan3(Location3(eye.x, eye.y, depth));
            found = isFinitePoint(viewPoint);
        }
        if (!found) {
            viewPoint = view.deviceToPlan3(eye);
        }
        if (!std::isfinite(viewPoint.z)) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "_finite(viewPt.getZ())");
        }
    }
    tree.collect(viewPoint, list);
    tree.deleteDroppedPieces(list);
}

// Frees a dropped face only if it is a cut piece, is not marked kViewPiece and does not appear in
// the final list. Other dropped faces are merely forgotten here.
void FaceBspTree::deleteDroppedPieces(const std::vector<Face*>& kept)
{
    std::unordered_set<Face*> listed(kept.begin(), kept.end());
    std::unordered_set<Face*> done;
    for (Face* face : mDropped) {
        if (face != nullptr && listed.count(face) == 0 && face->hasFlag(Face::kCutPiece) &&
            !face->hasFlag(Face::kViewPiece) && done.insert(face).second) {
            delete face;
        }
    }
    mDropped.clear();
}
