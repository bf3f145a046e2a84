#pragma once
// The countertops of a plan's cabinets as the plan draws them: slabs of
// neighbouring cabinets that match are merged into one shape.
#include <memory>
#include <vector>

class CounterTop;
class polyLine;

// Whether two countertops may be merged: the same elevation, thickness and
// fill (and fill colour when they are filled).
bool countertopsMatch(const polyLine& a, const polyLine& b);
// Merges each run of matching countertops into their union, in place.
void mergeCountertops(std::vector<std::unique_ptr<CounterTop>>& tops);
// A countertop of the piece's edges with the settings (elevation,
// thickness, layer, fill) of another.
std::unique_ptr<CounterTop> makeCountertopLike(const polyLine& piece, const CounterTop& settings);
