#pragma once
// Making a landing between two stair sections at a clicked point: the two
// sections nearest the point are chosen, checked, their ends corrected so
// that they meet, and a landing is built between their end caps and linked
// to both.
#include <cstdint>
#include <memory>
#include <vector>

class Document;
class landing;
class picture;
class Line;
class Location2;
class polyLine;

// The drawing mode that builds junctions: drawing stairs.
constexpr int32_t kDrawStairsMode = 546;

// The new landing (added to the floor's picture), or null when none is made;
// a refusal leaves both sections exactly as they were.
landing* makeJunctionAt(int32_t mode, const Location2& point, picture& floor, Document* document);

// Edges shorter than 1e-8 keep a landing's edge order where the caps were
// remembered; clipping the outline to the room drops them. Copies of them,
// in order, taken before clipping.
std::vector<std::unique_ptr<Line>> copyTinyEdges(const polyLine& outline);
// Puts each copy back into the clipped outline before the first edge whose
// line passes within 1e-8 of its point: before that edge when the point is
// its start, else after splitting the (straight) edge there. A copy that no
// edge passes goes nowhere.
void restoreTinyEdges(polyLine& outline, std::vector<std::unique_ptr<Line>>& kept);
