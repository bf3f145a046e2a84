#pragma once
// The surface data that names a side face of a polyline's solid: the face
// over one edge.
#include <cstdint>
#include <memory>

class FindInfoData;

// Surface data for the side face over the edge of that list index.
void makePolylineEditSurfaceData(std::shared_ptr<FindInfoData>& out, int32_t edgeIndex);
// The edge index a polyline side face names; -1 for any other surface data
// or none.
int32_t getEditSurfaceEdgeIndex(const std::shared_ptr<FindInfoData>& surface);
