#pragma once
// What the materials list reads of a railing and of a stair: the settings
// that stairs, landings and railing walls hand to the row
// gatherers.
#include <array>
#include <cstdint>
#include <string>

#include "foundation/Location2.h"

class baseSymbol;
class lobject;
class stairSection;
template <class T>
class SparsePtrArray;

struct railingSpec {
    // Flag word bits read by the rows.
    static constexpr uint32_t kSecondRailOwnEntry = 0x2;
    static constexpr uint32_t kFirstRailEntries = 0x80;
    static constexpr uint32_t kListPosts = 0x100;
    // Post and rail kind of a piece made of a library symbol.
    static constexpr int16_t kSymbolKind = 2;

    // A deck's railing goes to the decks category.
    bool deck = false;
    uint32_t flags = 0;
    int16_t postKind = 0;
    int16_t railKind = 0;
    baseSymbol* postSymbol = nullptr;
    baseSymbol* railSymbol = nullptr;
    // Codes up to 4 are the small rails.
    int16_t railSizeCode = 0;
    // In integer length steps.
    int32_t postLength = 0;
    int32_t railLength = 0;

    // --- What a railing wall tells the railing builder ------------------------
    // Railing type bits of the wall's railing flags.
    static constexpr uint32_t kSolid = 0x4;
    static constexpr uint32_t kPanels = 0x400;
    uint32_t railingFlags = 0;
    // Half the rail's width, in model units.
    double halfRailWidth = 0.0;
    // Sizes in divisions; the railing height as stored (0: the default).
    int32_t railingHeight = 0;
    int16_t railValue = 0;
    int32_t overheadBeam = 0;
    int16_t balusterSpacing = 0;
    int16_t balusterWidth = 0;
    int16_t newelSpacing = 0;
    int32_t newelWidth = 0;
    int32_t newelHeight = 0;
    int16_t balusterMode = 0;
    int16_t newelMode = 0;
    // The newel detail the builder draws; newel symbols need at least 14.
    int16_t newelDetail = 0;
    // The height between shoe and rail that panels fill (divisions).
    int32_t clearHeight = 0;
    int16_t panelWidth = 0;
    baseSymbol* panelSymbol = nullptr;
    // A panel of the railing's own: its frame and rail, its margin above the
    // shoe, its height and inner margin (divisions).
    int32_t panelFrameWidth = 0;
    int32_t panelRailWidth = 0;
    int32_t panelRailHeight = 0;
    int32_t panelBottomMargin = 0;
    int32_t panelHeight = 0;
    int32_t panelInnerMargin = 0;
    baseSymbol* balusterSymbol = nullptr;
    int32_t railHeight = 0;
    baseSymbol* newelSymbol = nullptr;
    const SparsePtrArray<lobject*>* mouldings = nullptr;
    // Outside materials: a fence, a deck railing, or a railing beside an
    // outdoor room.
    bool exterior = false;
    int16_t railMaterial = static_cast<int16_t>(0x8000);
    int16_t edgeMaterial = static_cast<int16_t>(0x8000);

    // Counts over a run of the given length (model units): the balusters
    // between the newels; the newels, with the ends whose codes are 0, 1, 2
    // or 6, one on a run shorter than two newels; the end posts (codes 5).
    // A solid railing has neither newels nor posts.
    int32_t balusterCount(double length) const;
    int32_t newelCount(double length, int16_t startCode, int16_t endCode) const;
    int32_t endPostCount(double length, int16_t startCode, int16_t endCode) const;

    // A stair section's railing: its height, its exterior materials
    // (stair flag 24, which sends its rows to the decks category) and the
    // joint flag: a stair's rails join the rails they meet at a landing.
    static railingSpec fromStairSection(const stairSection& section);

    // Flag bit: rails meeting at a landing are joined into one.
    static constexpr uint32_t kJointFlag = 0x20;

    // Where a rail running from `from` to `end` (plan) meets the rail of a
    // stair section at its end sectionEnd (0 start, 1 end) on a landing:
    // the section's side whose rail lies nearer the rail's end is taken;
    // where the two rails turn, they meet where their lines cross and the
    // section's rail gets a piece from its end on to there, cut on the
    // corner's mitre; where they run on in one line, the joint is the
    // section's rail end. False, changing nothing, when that side has no
    // rail or the two lines run side by side apart, and when the flight's
    // side would need a piece it does not keep.
    // flightAway is where the section's rail comes from (its tread's other
    // end).
    static bool joinSectionRail(stairSection& section, int16_t sectionEnd, const Location2& from,
                                const Location2& end, Location2& joint, Location2& flightAway);
    // One rail straight from the rail end at the landing of one section
    // (end firstEnd, the side nearer nearFirst) to the other's, for an edge
    // between two flights whose rails cannot each be joined to the edge's
    // own rail. from and to are its plan ends, firstAway and secondAway
    // where the sections' rails come from. False when either section has
    // no rail there or the two ends meet.
    static bool joinSectionRails(const stairSection& first, int16_t firstEnd, const Location2& nearFirst,
                                 const stairSection& second, int16_t secondEnd, const Location2& nearSecond,
                                 Location2& from, Location2& to, Location2& firstAway, Location2& secondAway);
    // The rails of two stair sections meeting at a landing corner: each
    // section's rail on the side nearer the corner gets a piece from its
    // end at the landing on to the corner, both cut on the corner's mitre.
    // False when either side has no rail there, or would need a piece it
    // does not keep (no landing newels on that side).
    static bool buildCornerJoint(stairSection& first, int16_t firstEnd, stairSection& second, int16_t secondEnd,
                                 const Location2& corner);
};

struct stairSpec {
    // Flag word bits read by the rows.
    static constexpr uint32_t kSecondTreadItem = 0x40;
    static constexpr uint32_t kStringers = 0x800;
    static constexpr uint32_t kSecondStringerPart = 0x1000;

    // A part of a tread: its width in integer length steps and its depth; a
    // part of width 0 ends the list.
    struct TreadPart {
        int32_t width = 0;
        double depth = 0.0;
    };

    // A deck's stair goes to the decks category.
    bool deck = false;
    uint32_t flags = 0;
    std::array<TreadPart, 4> treadParts{};
    // The name of the stair's first placed object; empty when it has none.
    std::string firstObjectName;
    int16_t stringerPresence = 0;
};
