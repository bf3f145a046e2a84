#pragma once
// The pieces of deck framing: deck planks and blocking, runs of outline
// edges and guide lines, the ledger edge, spans and extents of a deck
// outline, edge beam lines, plank rows and the planking layout, the joist
// direction with its guide lines, beams with posts, and the per-deck driver.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"

class CADObject;
class Document;
class Line;
class frameBox;
class plan;
class platForm;
class polyLine;
class polyLineS;
class roomParam;

// The edge flag of a platform edge that runs along a wall.
constexpr uint8_t kDeckAlongWallFlag = 0x08;
// The edge flag that keeps an edge out of border bands (and unmoved by an
// offset that skips locked edges).
constexpr uint8_t kDeckNoBorderFlag = 0x20;
// The most records the beam placement keeps.
constexpr int32_t kMostBeamLines = 100;

// One straight run across a deck outline: its centre line, the outline
// edges at its ends (none once that end is moved), the outer flag and the
// removal mark.
struct beamLineRecord {
    pvector line{Location2(0.0, 0.0), Vector2(0.0, 1.0, 0.0)};
    Line* startEdge = nullptr;
    Line* endEdge = nullptr;
    uint8_t outer = 0;
    uint8_t removed = 0;
};

// One plank region of a deck: the field (entry 0) or the border strip of
// one field edge (null for an edge without one). The mark counts how the
// region runs to the joists; start is the index of the edge a run of
// edges of the region begins at (0: none).
struct deckRegion {
    std::unique_ptr<polyLineS> outline;
    int32_t mark = 0;
    int32_t start = 0;
};
using deckRegionList = std::vector<deckRegion>;
// Lines and polylines made for one run of the deck framing.
using deckLineList = std::vector<Line*>;
using deckPolyLineList = std::vector<polyLine*>;

// The signed distance of the point from the segment's line, positive to
// its right (the inside of an outline).
inline double deckRightOf(const pvector& line, const Location2& point)
{
    const Vector2& v = line.getVector();
    const Location2& s = line.getStart();
    return (point.x - s.x) * v.dy - (point.y - s.y) * v.dx;
}

// --- Members and guides (DeckMembers.cpp) ---------------------------------------------------

// Takes the object out of its picture (when in one) and deletes it.
void discardDeckObject(CADObject* object);
// A deck plank on the axis: thickness in unit steps, top at the platform.
frameBox* createDeckPlank(const pvector& axis, double width, int32_t thicknessSteps, plan& where,
                          const platForm& platform);
// One deck blocking row on each line, as wide as the floor joists.
void addDeckBlockingRows(const deckLineList& lines, const platForm& platform, plan& where);
// Blocking at joist spacing under the border strips' outer edges that run
// with the joists, the floor joist lying along such an edge first taken
// away. A spacing that is not positive lays none.
void addEdgeBlocking(const platForm& platform, plan& where, const deckRegionList& regions, const Vector2& direction,
                     double bandWidth);
// The edge of the polyline running the member's way along it, nearest its
// start within the distance; null for none.
Line* findEdgeAlongMember(const polyLine& outline, const pvector& member, double maxDistance);
// Deletes the lines of the list that lie along an edge of the polylines.
void dropLinesAlongEdges(deckLineList& lines, const deckPolyLineList& outlines);
// How the run of region k meets its neighbour at one end (-1, 0, 1); the
// edge index may move one edge inwards and the meeting point goes to at.
int16_t classifyEndJoin(const deckRegionList& regions, int32_t k, int32_t& edge, int16_t atStart,
                        const Vector2& direction, Location2& at);
// A support polyline of region k's edges from its start index on, its ends
// joined to the neighbouring runs; null without a run of three edges.
polyLine* buildEdgeChain(plan& where, bool ceilingSort, const deckRegionList& regions, int32_t k,
                         const Vector2& direction);
// A joist direction line of the length centred on the point.
Line* makeGuideLine(plan& where, const Location2& centre, double length, const Vector2& direction);
// A line half the length long, half the length inside the polyline's
// longest edge; null without edges.
Line* makeGuideAtLongestEdge(plan& where, double length, const Vector2& direction, const polyLine& outline);

// --- Outline measures (DeckOutlines.cpp) -----------------------------------------------------

// The edge of the platform's loops that a wall covers best (flag 1), or the
// longest edge (flag 0) when no wall covers 4 ft and the longest edge; edges
// within 45 degrees of a given direction are left out. Answers the edge's
// index, -1 for none; edges along walls are marked.
int32_t findLedgerEdge(platForm& platform, plan& floor, pvector& segment, uint8_t& ledgerFound,
                       const pvector* direction);
// The inside spans of the segment across the outline, written to records.
int32_t spansAcrossOutline(const polyLine& outline, const pvector& segment, uint8_t outer, beamLineRecord* records,
                           int32_t capacity);
// The least and greatest signed distance of the outline from the line, to
// its right; both include 0.
void outlineExtentAcross(const polyLine& outline, const pvector& reference, double& least, double& greatest);
// Lowers the count to the number of bands of the width that fit inside.
void limitBandCount(const polyLine& outline, int32_t& count, double bandWidth);
// The longest edges along (0), against (1), square right (2) and square
// left (3) of the direction; false when no edge is either.
bool longestEdgesByDirection(const polyLine& outline, const Vector2& direction, int32_t indices[4]);
// Removes the spans lying along a house wall of the platform's edges.
void dropSpansAlongWalls(beamLineRecord* records, const platForm& platform, int32_t& count, double width);
// Beam lines 16 in inside the free outline edges along the direction,
// reconciled with the spans already listed.
void addEdgeBeamLines(Document& document, const platForm& platform, const pvector& direction,
                      beamLineRecord* records, int32_t& count, int32_t capacity);

// --- Planks (DeckPlanking.cpp) -----------------------------------------------------------------

// Plank rows over the region (the platform outline when null) parallel to
// the row line; the first and last piece of each row go to the lists.
void layPlankRows(const platForm& platform, plan& where, double width, double gap, std::vector<frameBox*>* firsts,
                  std::vector<frameBox*>* lasts, const polyLine* region, const pvector& rowLine);
// The planks of a deck with its border bands; the regions list gets the
// field and the border strips. False when the field cannot be built.
bool layDeckPlanking(platForm& platform, pvector& referenceLine, deckRegionList& regions, double width, double gap,
                     double overhang, int32_t& borderCount, bool noBorderAgainstWalls, bool herringbone);

// --- Joists, beams and the driver (DeckFramingDriver.cpp) ------------------------------------

// The joist direction of the deck; false without plan or large region.
bool chooseDeckJoistDirection(platForm& platform, const pvector& plankLine, deckRegionList& regions,
                              Vector2& direction, bool given, Line*& existingLine);
// The joist direction and the joist direction lines of a deck.
bool makeDeckJoistGuides(deckRegionList& regions, platForm& platform, const roomParam& parameters,
                         const pvector& plankLine, double bandWidth, double herringboneWidth,
                         deckPolyLineList& chains, deckLineList& joistLines, deckLineList& blockingGuides,
                         Vector2& joistDirection);
// Beam lines parallel to the reference line with their beams and posts.
void placeDeckBeamLines(const platForm& platform, plan& where, const pvector& referenceLine, bool ledgerFound,
                        double beamWidth, int32_t beamDepthSteps, double beamSpacing, int16_t memberType);
// A beam with its posts for each record.
void buildDeckBeamsAndPosts(const platForm& platform, plan& where, const beamLineRecord* records, int32_t count,
                            double beamWidth, int32_t beamDepthSteps, int16_t memberType);
// The framing of one deck platform into the target plan.
void frameDeckPlatform(platForm& platform, plan& where);
