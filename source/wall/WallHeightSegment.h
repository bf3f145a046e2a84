#pragma once
// One straight piece of a wall's height line along its length: what kind of
// height it describes, the height at its start and at its end, where it
// starts and ends along the wall, the wall-type layers it applies to and the
// object (a platform, a roof) that produced it.
#include <cstdint>
#include <vector>

#include "model/SmartID.h"

class Roof;
class baseIOStream;
class polyLineS;

class WallHeightSegment {
public:
    // The kinds of the wall's top and base heights, of a pony wall's split
    // height, of the two overrides and of the footing part's bottom.
    static constexpr int32_t kEmpty = 0;
    static constexpr int32_t kTop = 1;
    static constexpr int32_t kBase = 2;
    // A height taken from a roof plane; as a top it never governs a segment
    // of another kind.
    static constexpr int32_t kRoofHeight = 3;
    // The query kind of room floor and ceiling heights; never stored.
    static constexpr int32_t kRoomHeight = 4;
    static constexpr int32_t kPonySplit = 5;
    // Pending top and bottom from a platform: they become tops and bottoms
    // where nothing else covers the wall.
    static constexpr int32_t kPendingTop = 6;
    static constexpr int32_t kPendingBottom = 7;
    // A top of a wall that takes its tops from platforms under a roof.
    static constexpr int32_t kPlatformTop = 8;
    static constexpr int32_t kOverrideTop = 14;
    static constexpr int32_t kOverrideBottom = 15;
    static constexpr int32_t kFootingBottom = 16;
    // Source types: a roof plane, a platform.
    static constexpr int16_t kSourceRoof = 50;
    static constexpr int16_t kSourcePlatform = 52;
    // Flag bits: made from a platform edge (on a top it is exempt from the
    // foundation offset); a pending bottom kept from the pending-bottom
    // rule; raised to a roof; from a platform carrying the floor above.
    static constexpr uint8_t kFromPlatformEdge = 0x01;
    static constexpr uint8_t kKeepPendingBottom = 0x02;
    static constexpr uint8_t kRaisedToRoof = 0x04;
    static constexpr uint8_t kCarriesFloorAbove = 0x08;
    // A roof-made segment paired with another roof plane's over the same
    // stretch (the top and bottom of the wall part between two planes).
    static constexpr uint8_t kPairedRoof = 0x20;
    // Flag bit: the heights are measured from the plan's default foundation.
    static constexpr uint8_t kFoundationRelative = 0x10;
    // The flag bits that are stored; the others live only in memory.
    static constexpr uint8_t kStoredFlags = 0x3F;

    WallHeightSegment() = default;
    WallHeightSegment(int32_t kind, double start, double end) : mKind(kind), mHeights{start, end} {}

    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind) { mKind = kind; }
    // Where the stretch starts and ends along its wall (from the wall's
    // start); index 0 or 1, any other index reads 0 and changes nothing.
    double getPosition(int index) const { return index == 0 || index == 1 ? mPositions[index] : 0.0; }
    void setPosition(int index, double position)
    {
        if (index == 0 || index == 1) {
            mPositions[index] = position;
        }
    }
    // Index 0 is the start, 1 the end; any other index changes nothing.
    double getHeight(int index) const { return index == 0 || index == 1 ? mHeights[index] : 0.0; }
    void setHeight(int index, double height)
    {
        if (index == 0 || index == 1) {
            mHeights[index] = height;
        }
    }
    // Moves both heights by the same amount.
    void shiftHeights(double amount)
    {
        mHeights[0] += amount;
        mHeights[1] += amount;
    }
    // Moves one end (0 start, 1 end) to a position along the wall; a sloped
    // segment longer than 0.001 keeps its line, so the height at the moved
    // end follows it.
    void moveEnd(int end, double position);
    // The same as moveEnd: the clip of one end.
    void clip(int end, double position) { moveEnd(end, position); }

    int16_t getFirstLayer() const { return mFirstLayer; }
    int16_t getLastLayer() const { return mLastLayer; }
    void setLayers(int16_t first, int16_t last)
    {
        mFirstLayer = first;
        mLastLayer = last;
    }
    int16_t getSourceType() const { return mSourceType; }
    void setSourceType(int16_t type) { mSourceType = type; }
    const SmartIDPtr<polyLineS>& getSource() const { return mSource; }
    // The reference itself, for the rebuild that gives it its former number.
    SmartIDPtr<polyLineS>& getSourceReference() { return mSource; }
    void setSource(const SmartIDPtr<polyLineS>& source) { mSource = source; }
    uint8_t getFlags() const { return mFlags; }
    void setFlags(uint8_t flags) { mFlags = flags; }

    // --- Single-segment geometry -------------------------------------------------
    // Resets the segment, then sets the kind, both heights and both layer
    // bounds; the positions only when end > start (else they stay 0).
    void init(int32_t kind, double height, int16_t layer, double start, double end);
    double getLength() const { return mPositions[1] - mPositions[0]; }
    // The height of the segment's line at a position (extrapolated outside
    // it); the start height for a flat or zero-length segment.
    double heightAt(double position) const;
    // Where the line reaches a height; flat (and 0) when the heights differ
    // by less than 0.01.
    double positionAtHeight(double height, bool& flat) const;
    // Where the two lines cross; none (and 0) when either is shorter than
    // 0.1 nominal inch or their slopes differ by less than 0.01.
    double crossingPosition(const WallHeightSegment& other, bool& none) const;
    // The line's slope and intercept over the position.
    void getLine(double& slope, double& intercept) const;
    // 0: the other lies after this one (gap = its start - this end); 1: it
    // lies before (gap = this start - its end); 4: one holds the other. A
    // negative gap is an overlap.
    int gapTo(const WallHeightSegment& other, double& gap) const;
    bool layersOverlap(const WallHeightSegment& other) const;
    // Side 0: the first layer is 0; side 1: above 0; 5: always.
    bool appliesToSide(int side) const;
    // Which of two overlapping segments governs their common stretch: 1 the
    // first, -1 the second, 0 neither. Crossing lines split the second at
    // the crossing: it ends there and the remainder (else kind 0) starts
    // there. topFlag makes kind 5 count as a top.
    static int compareOverlap(const WallHeightSegment& first, WallHeightSegment& second,
                              WallHeightSegment& remainder, bool topFlag);
    // Removes the other's stretch from this one: 2 no overlap or one end
    // cut; 3 split in two (this keeps the left part, the remainder the
    // right); 1 covered (kind 0).
    int subtract(const WallHeightSegment& other, WallHeightSegment& remainder);
    // Whether the other can be taken into this one (same kind, stored flags,
    // source, layers, touching on one line); if so it is.
    bool canMerge(const WallHeightSegment& other);
    // Closes a gap to the following segment: lower tops or higher others
    // are stretched across, lines that cross meet at the crossing.
    void joinWith(WallHeightSegment& next);
    // The source object when it is a roof plane, else null.
    Roof* getSourceRoof() const;
    // The source object, resolved through the document; null when unknown.
    polyLineS* getSourceObject() const;
    // Sets the source reference and its type from the object (null clears).
    void setSourceObject(polyLineS* object);

    // The record of the stream's version; the newest layout is written.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // The stored fields (the source by its stored id).
    bool operator==(const WallHeightSegment& other) const;

private:
    bool isTopKind(bool topFlag) const;
    int32_t mKind = 0;
    double mHeights[2] = {0.0, 0.0};
    double mPositions[2] = {0.0, 0.0};
    int16_t mFirstLayer = 0;
    int16_t mLastLayer = 0;
    int16_t mSourceType = 0;
    SmartIDPtr<polyLineS> mSource;
    uint8_t mFlags = 0;
};

// --- Lists of height segments ----------------------------------------------------
using WallHeightSegmentList = std::vector<WallHeightSegment>;

// Erases the segments of kind 0, keeping the order of the rest.
void removeEmptyHeightSegments(WallHeightSegmentList& list);
// The nearest other segment of the same kind with overlapping layers that
// lies before (direction 0) or after (1) the segment; -1 for none.
int32_t findNearestHeightSegment(const WallHeightSegmentList& list, int32_t index, int direction);
// Of the segments of the kind holding the layer: the one starting last (last
// set) or ending first; -1 for none.
int32_t findExtremeHeightSegment(const WallHeightSegmentList& list, int16_t layer, int32_t kind, bool last);
// The first segment of the kind covering the layer, replaced by each later
// one whose gapTo code towards the chosen one is the code; -1 for none.
int32_t findHeightSegmentChain(const WallHeightSegmentList& list, int16_t layer, int32_t kind, int code);
// The least start and greatest end (32766 and -32766 when empty); the count.
int32_t getHeightSegmentSpan(const WallHeightSegmentList& list, double& min, double& max);

// Reads a list from a legacy record: a count (int32, before record version
// 300 an int16 and 2 bytes), then the segments. Damaged input throws the
// stream's error after reporting 272030113; a cancel passes through.
void readHeightSegmentList(baseIOStream& stream, WallHeightSegmentList& list);
// Merges segments that canMerge; answers how many are left.
int32_t mergeAdjacentHeightSegments(WallHeightSegmentList& list);
// Ascending by start; equal starts keep their order.
void sortHeightSegments(WallHeightSegmentList& list);
// Splits the segment at index at x; index then designates the right piece.
void splitHeightSegmentAt(WallHeightSegmentList& list, size_t& index, double x);
// Keeps the segments of a kind other than 0 longer than minLength; the
// number removed.
int32_t removeShortHeightSegments(WallHeightSegmentList& list, double minLength);
// Keeps the top and bottom of a layer from crossing near the wall's ends.
int32_t resolveEndCrossings(WallHeightSegmentList& list, int16_t layer, double wallLength);
// Fits a segment into the list against the segments of its kind (kind 3
// matching 2) with overlapping layers, the governing line winning.
void insertHeightSegment(const WallHeightSegment& segment, WallHeightSegmentList& list, int32_t stepCount,
                         bool invertFirst, bool compareFlag);

// An open stretch of a wall that later cuts can split; at most
// kHeightSpanCapacity of them are kept.
struct HeightSpan {
    double start = 0.0;
    double end = 0.0;
};
constexpr size_t kHeightSpanCapacity = 24;
// Removes [start, end] from the open spans, splitting those it falls
// inside; a piece left shorter than the tolerance is closed as well.
void subtractSpan(std::vector<HeightSpan>& spans, double start, double end, double tolerance);

// --- Height lookup along a wall ------------------------------------------------------
// Result codes of findSegmentHeight: the face used (0, 1), both faces
// agreeing (5), no segment of the kind (4).
constexpr int kHeightBothSides = 5;
constexpr int kHeightNone = 4;
// The height of the kind at x: side request 0 or 1 asks for that face, 2 or
// more the lower of the two; extra is added to x on the line.
double findSegmentHeight(const WallHeightSegmentList& list, double x, int32_t kind, int side, double extra,
                         int& code, int32_t& index);

// A stretch of a wall owned by an object of a priority (0 deleted).
struct PriorityInterval {
    double start = 0.0;
    double end = 0.0;
    int16_t priority = 0;
};
// Inserts [a, b] at a priority into a sorted, non-overlapping list: higher
// priorities keep their stretches, lower ones give way. Capacity 0 is no
// limit; a list cut at its capacity reports 314002903.
void insertPriorityInterval(std::vector<PriorityInterval>& list, double a, double b, int16_t priority,
                            double tolerance, size_t capacity = 0);
