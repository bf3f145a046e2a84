#pragma once
// What the platforms of a floor give the floor's board and slab rows.
#include <array>

struct matFloorAreaTotals {
    // Board thickness classes 0 to 9 and class 10 for decks.
    static constexpr int kBoardClasses = 11;
    static constexpr int kDeckClass = 10;
    // Board amounts by class and column (0 platforms that are room floors,
    // 1 the others).
    std::array<std::array<double, 2>, kBoardClasses> boards{};
    // The area of the platforms that are room floors.
    double floorArea = 0.0;
    // The area and volume of the concrete platforms.
    double slabArea = 0.0;
    double slabVolume = 0.0;
};
