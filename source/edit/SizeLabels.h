#pragma once
// Size labels of a selected face in a 3D view: its width, its height and,
// for a face on a wall, its height above the floor, each drawn as a small
// dimension with two leaders beside the face.
#include <array>

#include "foundation/Location2.h"

class Location3;
class drawingContext;
class edit;
namespace host {
class Device;
}

// A face's corners on the window: 0 the origin, 1 origin + edge B, 2
// origin + edge A, 3 origin + edge A + edge B.
using FaceCorners = std::array<Location2, 4>;

// A leader of the given length from corner i, pointing away from corner j
// along their dominant axis: the part from a sixth to a half of it is drawn;
// out is the point a third along it, where the dimension line ends.
void drawLeader(host::Device& device, const FaceCorners& corners, int i, int j, double length, Location2& out);

// Where a label goes. Mode 0 and 1 draw leaders from corner i away from j
// and from k away from l, their lengths split out of 100 pixels by the
// corner pairs' y (mode 0) or x (mode 1) differences, join their ends and
// answer the middle; another mode, with i not 0, answers the middle of the
// leader ends drawn last without drawing.
Location2 labelPosition(host::Device& device, const FaceCorners& corners, int i, int j, int k, int l, int mode);

// The size labels of the face at origin spanned by the edges, in a 3D view
// (nothing in any other view): edge A's length; above the floor, when edge
// A points up, the origin's height over the floor of the room under it
// (written when above 4 and edge A is longer than 0.1); with the third,
// edge B's length.
void drawSizeLabels(drawingContext& context, edit& controller, const Location3& origin, const Location3& edgeA,
                    const Location3& edgeB, bool withThird);
