#pragma once
// What the materials list reads of a railing and of a stair: the settings
// that stairs, landings and railing walls hand to the row
// gatherers.
#include <array>
#include <cstdint>
#include <string>

class baseSymbol;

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
