#pragma once
// What the upgrades of layer sets from older files are given by the readers
// of those files: the plan's old display options, the framing options of the
// document's plan holder, and the layer tables of a legacy plan.
#include <array>
#include <cstddef>
#include <cstdint>

// The plan's 128-bit display option field: four 32-bit words, bit 0 the
// lowest bit of word 0.
struct planDisplayOptions {
    std::array<uint32_t, 4> words{};

    // Whether bit (0..31) of word (0..3) is set; false outside those ranges.
    bool test(int word, int bit) const
    {
        if (word < 0 || word >= int(words.size()) || bit < 0 || bit > 31) {
            return false;
        }
        return ((words[size_t(word)] >> unsigned(bit)) & 1u) != 0;
    }
};

// The two option words of the plan holder's framing record; their bit 17
// held the display of the truss label layers in older plans.
struct planFramingOptions {
    uint32_t firstWord = 0;
    uint32_t secondWord = 0;
};

// One entry of a legacy plan's layer table.
struct legacyLayerEntry {
    int colorIndex = 0; // into the legacy 16-colour palette
    uint16_t lineWeight = 1;
    uint16_t lineStyle = 0;
};

// The layer tables of a legacy plan, as the legacy plan reader keeps them:
// entry i describes layer -(i + 1).
class legacyPlanLayerInfo {
public:
    virtual ~legacyPlanLayerInfo() = default;

    // The 32-bit display word: bit i shows layer -(i + 1).
    virtual uint32_t getLayerDisplayWord() const = 0;
    // The number of entries the table holds.
    virtual size_t getLegacyLayerCount() const = 0;
    // Entry i, below getLegacyLayerCount().
    virtual legacyLayerEntry getLegacyLayer(size_t index) const = 0;
    // Grows the table to at least count entries (the oldest plans held fewer).
    virtual void extendLegacyLayerTable(size_t count) = 0;
    // The plan's old display option of the number.
    virtual bool testDisplayOption(int option) const = 0;
};
