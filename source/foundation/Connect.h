#pragma once
// Polygon connection: turns an unordered set of directed segments into closed
// polylines. Each segment's end is linked to the start of the segment that
// continues it, consecutive collinear segments are merged, corners are made
// exact by intersecting neighbours, and chains that do not close are dropped.
// connectCabinetOutlines feeds it the outlines of the cabinets cut at a
// height, with the parts where two cabinets stand back to back removed.
//
// Distances scale with U = gRoundUnitsPerInch (1 imperial, 2.5 metric).
#include <cstdint>
#include <span>

#include "foundation/pvector.h"

class lobject;
class polyLineS2;

struct ConnectItem {
    ConnectItem() = default;
    explicit ConnectItem(const pvector& withSegment, int32_t withOwner = -1, int16_t withAttribute = 0)
        : segment(withSegment), lineAttribute(withAttribute), owner(withOwner)
    {
    }

    // Clears the links and locks and sets both distances to the widest match
    // (0.5 U): the state matching starts from.
    void resetLinks();

    pvector segment;            // the directed segment
    int16_t prev = -1;          // item whose end meets this start; -1 none (or used)
    int16_t next = -1;          // item whose start meets this end; -1 none
    double prevDistance = 0.0;  // distance of the best match at the start so far
    double nextDistance = 0.0;  // the same at the end
    int16_t lineAttribute = 0;  // copied into the line made from the item
    int32_t owner = -1;         // identifier of the object the segment came from
    uint8_t prevLocked = 0;     // the start is matched to a segment of the same owner
    uint8_t nextLocked = 0;     // the same at the end
};

// flags bit 0: keep collinear segments apart, and close a loop whose ends are
// parallel always with a line; bit 1: the lines made are room lines.
constexpr int32_t kConnectKeepCollinear = 0x1;
constexpr int32_t kConnectRoomLines = 0x2;

// The most items connectSegments takes: the links are 16-bit.
constexpr int32_t kMaxConnectItems = 32767;

// Matches and chains the items and stores up to polylines.size() new closed
// polylines (owned by the caller) in the output slots from the first on;
// answers how many. The items are reset before matching, and unmatched items
// are moved out of the front of the span. Items past kMaxConnectItems are
// left out (an assertion reports it).
int32_t connectSegments(std::span<ConnectItem> items, std::span<polyLineS2*> polylines, int32_t flags);

// The outlines of the cabinets of a kind at a height (integer length steps
// above the plan's zero): collects their cross-sections, removes the parts
// where two of them stand back to back, and connects the rest into up to
// polylines.size() new closed polylines; answers how many.
int32_t connectCabinetOutlines(std::span<lobject* const> planObjects, int32_t height, uint8_t kind,
                               std::span<polyLineS2*> polylines, int32_t flags);
