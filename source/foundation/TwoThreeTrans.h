#pragma once
// The 2D and, in views of a 3D scene, the 3D device transform of one view, for
// code that draws in both; defTrans is the one to use by default (the 3D one in
// 3D views, else the 2D one). A plain record: it owns none of them.
#include <cstdint>

class genTrans;
class devTrans;
class devTrans3;

struct TwoThreeTrans {
    TwoThreeTrans() = default;
    // Checks that t2d is a 2D transform and t3d, when there is one, is not.
    TwoThreeTrans(genTrans* defaultTrans, devTrans* trans2d, devTrans3* trans3d);

    // Sets everything to zero.
    void clear() { *this = TwoThreeTrans(); }
    // Whether the default transform is the 2D one; false (after a failed
    // check) when there is none.
    bool is2D() const;

    genTrans* defTrans = nullptr;
    devTrans* t2d = nullptr;
    // The 3D transform of the view, or null.
    devTrans3* t3d = nullptr;
    uint8_t flag1 = 0;
    uint8_t flag2 = 0;

    // --- Device rectangles ------------------------------------------------------------
    // Set: device rectangles of boxes are exact; clear: one unit larger on the
    // right and bottom.
    uint8_t exactBounds = 0;
};
