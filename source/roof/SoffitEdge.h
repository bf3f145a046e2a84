#pragma once
// The mark that roof trim building puts on the edges of its temporary board
// profiles: which profile an edge belongs to and whether it is a mitre line.
// The polygons are temporary, so the record is never stored.
#include <cstdint>

#include "model/utility.h"

class Line;

class SoffitEdge : public utility {
public:
    SoffitEdge() = default;
    SoffitEdge(const SoffitEdge&) = default;
    SoffitEdge& operator=(const SoffitEdge&) = default;

    lobject* clone() const override { return new SoffitEdge(*this); }
    int16_t getUtilityType() const override { return kSoffitEdge; }
    bool isWrittenAsRecord() const override { return false; }
    void copyFrom(const utility& record) override;

    // The edge's record when it is a SoffitEdge; otherwise a new, clear one
    // replaces the edge's record.
    static SoffitEdge* of(Line& edge);

    uint8_t mOnFaceProfile = 0;
    uint8_t mOnBottomProfile = 0;
    uint8_t mStartMitre = 0;
    uint8_t mEndMitre = 0;
};
