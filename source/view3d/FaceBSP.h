#pragma once
// A binary space partition of a view's projected faces: faces straddling a
// partition plane are split, faces hidden behind a partition face dropped,
// and the tree lists the rest back to front as seen from the view point.
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "foundation/devTrans3.h"

class Face;
class Location3;
class viewScene;
class FaceBspTree;

struct FaceBspNode {
    Face* face = nullptr;
    // The model face whose plane partitions (the face itself, or the face a
    // split piece comes from), resolved once when the node takes the face.
    Face* plane = nullptr;
    FaceBspNode* front = nullptr;
    FaceBspNode* back = nullptr;
    // The partition plane's values that every visit of an insertion reads,
    // copied when the node takes its face: a walk through a large tree reads
    // the node alone, and the faces only where one may hide another or
    // needs splitting.
    Vector3 normal;
    Location3 origin;
    double planeBounds[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    bool hasPlane = false;
    bool keepsHidden = false;

    // Makes the face (and the plane it resolves to) this node's.
    void takeFace(Face* nodeFace, Face* resolved);
    // The classification of a face against this node's plane.
    int classify(const Face& arriving, int& side) const;

    using WorkStack = std::deque<std::pair<FaceBspNode*, Face*>>;
    // Inserts the face below this node (an explicit stack, no recursion).
    void insert(FaceBspTree& tree, Face* arriving, viewScene& scene);
    // False for a face flat enough (or with too few vertices) for the
    // pre-split to leave it whole.
    static bool mayNeedPreSplit(const Face& face);
    // Replaces a face that is not flat by its two halves, pushed on the
    // stack; false when it is flat enough or cannot be split.
    bool splitNonPlanar(FaceBspTree& tree, WorkStack& stack, Face* arriving, viewScene& scene);
    // Splits the face by this node's plane; a split piece it replaces is
    // handed to the tree to be deleted at the end.
    bool splitFace(FaceBspTree& tree, Face* arriving, Face** first, Face** second, viewScene& scene);
};

class FaceBspTree {
public:
    // Nodes come from blocks of at least this many.
    static constexpr size_t kMinimumBlock = 1000;

    FaceBspTree(const devTrans3& view, viewScene& scene, const double clipRect[4]);
    ~FaceBspTree();
    FaceBspTree(const FaceBspTree&) = delete;
    FaceBspTree& operator=(const FaceBspTree&) = delete;

    FaceBspNode* newNode(Face* face);
    void insert(Face* face);
    // Empties the list, then appends the faces farthest first.
    void collect(const Location3& viewPoint, std::vector<Face*>& list) const;

    const double* getClipRect() const { return mClipRect; }
    // A face the tree leaves out (hidden, or replaced by its pieces): split
    // pieces among them are deleted with the tree unless they are listed.
    void drop(Face* face) { mDropped.push_back(face); }
    void deleteDroppedPieces(const std::vector<Face*>& kept);
    size_t getBlockCount() const { return mBlocks.size(); }
    size_t getBlockSize(size_t block) const { return mBlockSizes[block]; }
    size_t getUsedCount() const { return mUsed; }
    FaceBspNode* getRoot() const { return mRoot; }

private:
    FaceBspNode* mRoot = nullptr;
    devTrans3 mView;
    viewScene& mScene;
    double mClipRect[4];
    std::vector<FaceBspNode*> mNodes;
    std::vector<FaceBspNode*> mBlocks;
    std::vector<size_t> mBlockSizes;
    size_t mUsed = 0;
    std::vector<Face*> mDropped;
};

// Sorts by decreasing projected bounding-box area.
void sortByProjectedArea(std::vector<Face*>& list);
