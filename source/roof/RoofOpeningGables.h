#pragma once
// Gables over doors and windows: the roof edge over an opening that asks
// for a gable is split at the opening's stretch and marked, and a small
// gable roof of its own stands over the opening.
#include <cstdint>
#include <vector>

#include "openings/OpeningGableRanges.h"

class plan;
class roofParms;
class roofSec;
class roofSurf;

// The edge, the last edge of its section so far, is cut at the ends of
// the ranges' stretches (the edge itself staying the last piece) and the
// stretches are marked (kind 1 a sloped edge, 2 a vertical one): a full
// gable's edges rise (0x103, pitch 90) but for its middle one, which
// carries the slope on down (0x800; with an even count a zero-length
// connector so marked before the middle edge); every edge of a stretch
// gets roofSurf::kOverOpening, and a plain gable's keep their slope. For
// each range with a gable outline a new section is appended to
// gableSections: its baseline lowered by the room ceiling's height above
// the opening's top, its sides at the pitch, its last side (along the
// wall) and the side opposite it (a gable) vertical, roof group 101 in a
// "Full Gable Wall" and the edge's section's otherwise.
// A full gable's bump (a bay or bow window) makes the stretch run round
// the unit, its sides rising and its front carrying the slope on down; on
// a vertical edge the unit gets a small roof of its own over the bump
// instead. A small roof of a unit (hipped) slopes down on every side but
// the wall's, its baseline raised by the range's rise.
// A range that joins the edge's roof gets its section at the edge's own
// height, listed in joining when given (else with the others).
// Answers the edge after the last stretch (null when the stretch ends the
// edge) or the edge itself without ranges or section.
roofSurf* applyOpeningGables(roofSurf& edge, int32_t kind, double pitch, const std::vector<OpeningGableRange>& ranges,
                             std::vector<roofSec*>& gableSections, std::vector<roofSec*>* joining = nullptr);

// Whether the range's small roof, at the pitch, keeps its covering under
// the underside of the eave that the sloped edge carries out over it.
bool smallRoofFitsUnderEave(const roofSurf& edge, double pitch, const OpeningGableRange& range,
                            const OpeningGableEave& eave);
// The gables over doors and windows along a sloped edge (kind 1) that
// would rise into its eave at the pitch get the steepest pitch that keeps
// their ridge under it (no flatter than half a degree); one that does not
// fit even so bears lower than the opening's top, by no more than the
// rafters' depth; one that still finds no room joins the edge's roof. Along a gable end (kind 2)
// nothing changes; a bay's or bow's choice is its own
// (isRoofedByHostEave).
void fitOpeningGablesUnderEave(const roofSurf& edge, int32_t kind, double pitch, const OpeningGableEave& eave,
                               std::vector<OpeningGableRange>& ranges);
// The small roofs of bays and bows reaching past the edge's end (ranges
// marked pastEdge) that, at the pitch, would rise into the eave of a sloped
// edge of the edge's section are left out.
void leaveOutUnitRoofsRisingIntoEaves(const roofSurf& edge, const roofSec& section, double pitch,
                                    const OpeningGableEave& eave, std::vector<OpeningGableRange>& ranges);
// The same with the ranges of the openings of the floor's walls, fitted
// under the eave of the roof defaults; roofed, when given, the room whose
// roof the edge bounds.
roofSurf* applyOpeningGables(roofSurf& edge, int32_t kind, double pitch, plan& floor, const roofParms& defaults,
                             std::vector<roofSec*>& gableSections, std::vector<roofSec*>* joining = nullptr,
                             const room* roofed = nullptr);
