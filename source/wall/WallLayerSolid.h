#pragma once
// The regions of a wall layer's outline and the solid of one region.
#include <TopoDS_Shape.hxx>

#include <vector>

#include "wall/WallLayerOutline.h"

class WallLayerPiece;

// The regions that bound the layer: the outline itself, or, where the top
// and bottom profiles overlap in height, two band polygons whose
// intersection is the layer.
void getOutlineRegions(const ElevationLoop& outline, std::vector<ElevationLoop>& regions);
void splitOutlineByBand(const ElevationLoop& outline, double low, double high, std::vector<ElevationLoop>& regions);
// Erases the cut-outs that lie wholly above or below the regions.
void dropCutOutsOutsideHeights(const std::vector<ElevationLoop>& regions, std::vector<ElevationLoop>& cutOuts);
// For a layer other than the main one, of a wall on a plan: a cut-out,
// from the bottom to the top of the wall, wherever another wall interrupts
// the layer's face toward the main layer, so that the layer stops where the
// other wall passes through it. On a curved wall each side of the cut runs
// across the layer along the other wall's face (an end offset carries it to
// the far face).
void addAbuttingWallCutOuts(const WallLayerPiece& piece, std::vector<ElevationLoop>& cutOuts);
// One polygon of a layer: its outer loop first, then its holes.
using LayerRegion = std::vector<ElevationLoop>;
// The first region intersected with the others, less the cut-outs. Edges of
// the results that lie on edges of the regions keep those edges' records,
// the others those of the cut-out edges they lie on.
// False when the polygon operations failed.
bool combineLayerRegions(const std::vector<ElevationLoop>& regions, const std::vector<ElevationLoop>& cutOuts,
                         std::vector<LayerRegion>& results);
// The solid of one polygon between the layer's face surfaces.
TopoDS_Shape makeLayerRegionSolid(const WallLayerPiece& piece, const LayerRegion& region);
