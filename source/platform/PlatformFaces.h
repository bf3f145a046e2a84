#pragma once
// The 3D faces a platform adds to its floor's model: the top where no room
// surface shows it, the underside where nothing below covers it, and the rim,
// the band between the platform's top and bottom along its outline. The band
// builder also joins two different outlines (slab footings).
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"

class FaceObject;
class plan3D;
class platForm;
class polyLineS;

// Face letters and material categories of platform faces.
constexpr int32_t kPlatformTopLetter = 'N';
constexpr int32_t kPlatformUndersideLetter = 'O';
constexpr int32_t kFloorPlatformTopLetter = 'K';
constexpr int32_t kFloorPlatformUndersideLetter = 'L';
constexpr int32_t kRimCategory = 77;
constexpr int32_t kTopCeilingRimCategory = 80;
// The face switch bytes the platform faces set: the ground byte (cleared on a
// floor that has a floor below) and the built byte.
constexpr int kPlatformGroundFlagByte = 1;
constexpr int kPlatformBuiltFlagByte = 5;

// One straight piece of a band's outline: its ends, its rim height (model
// units, 0 without a rim) and the low byte of its edge link (255 for none).
struct RimSegment {
    Location2 start;
    Location2 end;
    double rimHeight = 0.0;
    uint8_t link = 255;
};

// A pair of edges of the two chains of a band; a closing pair joins the last
// pair to the ends of both loops.
struct RimEdgePair {
    int32_t upper = -1;
    int32_t lower = -1;
    bool closing = false;
};

// The straight pieces of a loop: arcs become chords of at most 7.5 degrees.
std::vector<RimSegment> rimSegmentsOf(const polyLineS& loop);

// Pairs the edges of an upper and a lower loop (at most 100 pairs): each
// upper edge takes the lower edge that runs the same way near it with the
// largest overlap. After a first pass both loops start at the first run of
// three consecutive pairs and are paired again (the loops are turned in
// place). A closing pair goes in when the last pair does not end both loops.
std::vector<RimEdgePair> pairRimEdges(std::vector<RimSegment>& upper, std::vector<RimSegment>& lower,
                                      bool selfPaired, double tolerance);

// Splits a lower edge much longer than its upper edge (by more than 0.3 of
// the upper edge, which is over 4 in long) where one of the next four upper
// edges, running on along it, starts: that edge pairs with the rest. At most
// 100 splits; answers how many.
int32_t refineRimPairs(const std::vector<RimSegment>& upper, std::vector<RimSegment>& lower,
                       std::vector<RimEdgePair>& pairs);

// What a band is built with.
struct RimBand {
    double top = 0.0;
    double bottom = 0.0;
    bool selfPaired = false;
    double tolerance = 0.0;
    int32_t ownerIndex = -1;
    int32_t category = kRimCategory;
    int32_t mode = 0;
    FaceObject* owner = nullptr;
    // The ground byte of the faces made.
    bool ground = true;
    // The faces look out of the loops (away from the side of their edges
    // the outline lies on), as a slab's rim is seen from outside; else
    // into them.
    bool outward = false;
};

// The band between two outlines (loop by loop: outline with outline, then
// hole with hole), from top on the upper chain to bottom on the lower one:
// a quad per edge pair and triangles over the pieces between pairs. Answers
// the number of faces made.
int32_t buildRimFaces(const polyLineS& upper, const polyLineS& lower, plan3D& model, const RimBand& band);

// A copy of the platform with its holes, every edge moved in by distance
// (mode 1: edges with a rim count of 2 or more by their rim height instead,
// the others losing their no-border flag); neighbours are cut again where
// they meet, and gaps over 0.01 are closed with a straight edge. The caller
// owns the copy.
platForm* insetPlatformCopy(const platForm& platform, double distance, int32_t mode);
