#pragma once
// The layer records of old record files (one record file per floor, up to
// the version that stored layer groups in the plan itself), for the readers
// of those files.
#include <cstdint>
#include <string>
#include <vector>

#include "model/layerSet.h"

// Record types.
constexpr int kLayerSetRecord = 77;        // one layer set
constexpr int kOldLayerTableRecord = 190;  // the layer table of the oldest files
constexpr int kOldLayerNamesRecord = 191;  // the layer names of the oldest files
constexpr int kLayerNamesRecord = 231;     // twenty named layers, or the negative layers
constexpr int kActiveLayerSetRecord = 232; // the name of the current layer set

// The number of layers 0..199 that old layer tables and name records cover.
constexpr int32_t kLegacyLayerCount = 200;

// One entry of the old layer table: 6 bytes.
struct layerSet::_oldlayerDesc {
    static constexpr uint8_t kShown = 0x01;
    static constexpr uint8_t kLocked = 0x02;
    static constexpr uint8_t kReferenceDefault = 0x08;
    static constexpr uint8_t kUsed = 0x20;
    static constexpr size_t kStoredSize = 6;

    uint8_t flags = 0;
    uint8_t colorIndex = 0;
    uint8_t lineWeight = 0;
    uint8_t lineStyle = 0;
    uint16_t nameOffset = 0; // in the old layer names record

    void read(baseIOStream& stream);
    // Nothing writes the old table any more: a failed check, nothing written.
    void write(baseIOStream& stream) const;
};

// The old layer names record: zero-terminated names at the offsets that the
// layer table gives.
class layerSet::cadLayTextHelper {
public:
    // The longest name the record holds at one offset.
    static constexpr size_t kMaxNameLength = 1024;

    // Takes the rest of the record (as far as any offset reaches).
    void read(baseIOStream& stream);
    // Nothing writes the old names any more: a failed check, nothing written.
    void write(baseIOStream& stream) const;

    // The size of the record as read.
    uint64_t size() const { return mSize; }
    // The name at an offset below size(); "" at other offsets.
    std::string nameAt(uint16_t offset) const;

private:
    std::vector<char> mBytes;
    uint64_t mSize = 0;
};

// The name of the current layer set in an old record file (record 232).
struct OldActiveLayer {
    std::string name;
    void read(baseIOStream& stream);
};
