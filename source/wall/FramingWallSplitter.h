#pragma once
// The framing pass frames walls piece by piece. Where a lining wall and the
// wall it lines both end on the same crossing wall, the crossing wall is
// framed as two pieces meeting there: the splitter breaks such crossing
// walls before the pass and makes them whole again after it.
#include <set>
#include <vector>

#include "wall/WallVertex.h"

class Document;
class Wall;

class FramingWallSplitter {
public:
    // Splits the crossing walls of every floor, floor by floor, up to the
    // first floor that is an attic.
    explicit FramingWallSplitter(Document& document);
    // Makes the split walls whole unless that was done already.
    ~FramingWallSplitter();
    FramingWallSplitter(const FramingWallSplitter&) = delete;
    FramingWallSplitter& operator=(const FramingWallSplitter&) = delete;

    // Each split wall takes its piece back; the rooms of the floors where
    // walls were split are found again.
    void restore();
    // How many splits are waiting to be undone.
    size_t getSplitCount() const { return mSplits.size(); }

private:
    struct Split {
        Wall* wall = nullptr;
        Wall* piece = nullptr;
        // Where the wall was split (the lining wall's end), and the end of
        // the wall or the piece that was moved to the host's end.
        WallVertexPtr at;
        Wall* moved = nullptr;
        int16_t movedEnd = 0;
    };
    void splitAtLiningEnds(Wall& lining);

    Document& mDocument;
    std::vector<Split> mSplits;
    std::set<int32_t> mFloors;
};

// Among the other walls at the vertex, the first that runs through it (the
// vertex is none of its ends) square to the wall; null for none.
Wall* findCrossingWallAt(const Wall& wall, const WallVertex& vertex);
