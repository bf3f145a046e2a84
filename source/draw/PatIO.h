#pragma once
// Patterns of old record files: a pattern record with its name record before
// it, the family data of patterns older than version 300 that follows them
// as records of its own.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/lobject.h"

class pattern;
class patternName;
class pictIO;

// Collects the raw family data of one old pattern (122 bytes a family) from
// the records that follow it, and gives it to the pattern when it goes. The
// bytes are kept only as records bring them, so a damaged family count costs
// nothing; family data the records did not bring reads as zero. A record
// that brings more than the families hold is refused before anything of it
// is kept, and no record after it is trusted: the pattern keeps its columns
// as read.
class legacyPatternData : public lobject {
public:
    static constexpr int16_t kType = 222;
    // Bytes of one family: eight floats, a dot record of 88 bytes, a kind.
    static constexpr size_t kFamilyBytes = 122;

    explicit legacyPatternData(pattern* target = nullptr);
    ~legacyPatternData() override;
    legacyPatternData(const legacyPatternData&) = delete;
    legacyPatternData& operator=(const legacyPatternData&) = delete;

    lobject* clone() const override { return nullptr; }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    // Appends the record's bytes; more than the families hold is damaged.
    baseIOStream& read(baseIOStream& stream) override;
    // Never written: a failed check.
    baseIOStream& write(baseIOStream& stream) override;

    // Fills the pattern's columns from the bytes collected.
    void convert();
    size_t collected() const { return mBuffer.size(); }
    // The bytes the pattern's families hold.
    size_t room() const { return mRoom; }
    bool isDamaged() const { return mDamaged; }

private:
    pattern* mTarget;
    std::vector<uint8_t> mBuffer;
    size_t mRoom = 0;
    bool mDamaged = false;
};

// The bytes left in the record a stream reads: the record's length, or the
// rest of the current record of a record file. A stream of neither kind has
// no record to read to the end of, and is refused.
size_t recordBytesLeft(baseIOStream& stream);

// Reads the next pattern of the record file: its name record (type 223)
// when there is one, then the pattern record (type 221) with, for files
// before version 300, the family records that follow it. A record of another
// kind is left for the next reader, reported, and gives no pattern and an
// empty name.
std::unique_ptr<pattern> readPatternRecords(pictIO& file, patternName& name);

