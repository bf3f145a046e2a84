#pragma once
// The edge record of a stair junction: which stair section, and which end of
// it, the edge is linked to, and the wall that runs along the edge.
#include <array>
#include <cstdint>

#include "model/utility.h"

class landEdge : public utility {
public:
    static constexpr int16_t kRecordType = 226;

    landEdge() = default;
    // A copy is never linked: only the record part travels.
    landEdge(const landEdge& other) : utility(other) {}
    landEdge& operator=(const landEdge&) = delete;

    VISITABLE_AS(landEdge, utility)
    int16_t which() const override { return 0; }
    int16_t getRecordType() const override { return kRecordType; }
    int16_t getUtilityType() const override { return kLandingEdge; }
    lobject* clone() const override { return new landEdge(*this); }
    void copyFrom(const utility& record) override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // Forgets the link and the wall.
    void clearLink();

    int32_t wallIndex = -1;
    int32_t sectionIndex = -1;
    int16_t sectionEnd = 0;
    int16_t linkTag = 0;
    std::array<int16_t, 2> reserved{0, 0};
};
