#pragma once
// Making a landing between two stair sections at a clicked point: the two
// sections nearest the point are chosen, checked, their ends corrected so
// that they meet, and a landing is built between their end caps and linked
// to both.
#include <cstdint>

class Document;
class landing;
class picture;
class Location2;

// The drawing mode that builds junctions: drawing stairs.
constexpr int32_t kDrawStairsMode = 546;

// The new landing (added to the floor's picture), or null when none is made;
// a refusal leaves both sections exactly as they were.
landing* makeJunctionAt(int32_t mode, const Location2& point, picture& floor, Document* document);
