#pragma once
// The solids a wall layer adds along the edges of its outline that carry an
// edge value: a band as wide as the layer's thickness along those edges,
// reaching across the part from the layer's inner face as far as the value
// says (the first layer wrapping a free wall end covers the part's whole
// thickness there).
#include <vector>

#include "wall/WallLayerOutline.h"

class WallLayerPiece;
class BRep_Builder;
class TopoDS_Compound;

class WallLayerSolidBuilder {
public:
    explicit WallLayerSolidBuilder(const WallLayerPiece& piece) : mPiece(piece) {}

    // Adds to the compound one solid per run of consecutive edges of equal
    // non-zero value in each loop of the region (outer loop first, then its
    // holes); the number of solids added. Kernel failures pass to the
    // caller as Standard_Failure.
    int build(BRep_Builder& builder, TopoDS_Compound& compound, const std::vector<ElevationLoop>& region) const;

    // The runs of a loop: the indices of consecutive edges of one non-zero
    // value, each run starting where the value changes. A loop of one value
    // throughout is one run of all its edges.
    static std::vector<std::vector<size_t>> findRuns(const ElevationLoop& loop);
    // The band of an open run: the run's points, then those of its copy
    // moved inward by width, back to the start.
    static std::vector<Location2> makeBand(const ElevationLoop& loop, const std::vector<size_t>& run, double width);

private:
    const WallLayerPiece& mPiece;
};
