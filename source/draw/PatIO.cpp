#include "draw/PatIO.h"

#include <cstring>
#include <string>

#include <algorithm>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "draw/pattern.h"
#include "draw/patternName.h"
#include "error/MessagingSystem.h"

namespace {

float patternFloatAt(const uint8_t* p)
{
    uint32_t bits = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double patternDoubleAt(const uint8_t* p)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | p[i];
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int16_t patternInt16At(const uint8_t* p)
{
    return int16_t(uint16_t(p[0]) | (uint16_t(p[1]) << 8));
}

// The type of the record in the file's buffer.
int16_t recordType(const uint8_t* record)
{
    return int16_t(record[2] | (record[3] << 8));
}

} // namespace

size_t recordBytesLeft(baseIOStream& stream)
{
    if (stream.hasRecordLength()) {
        return size_t(stream.bytesLeftInRecord());
    }
    if (auto* record = dynamic_cast<pictIOStream*>(&stream)) {
        // This record only, not the records after it.
        return size_t(record->buffIOStream::remaining());
    }
    throw baseIOStream::exception(baseIOStream::kBadData, "Old pattern data stands outside a record.");
}

legacyPatternData::legacyPatternData(pattern* target)
    : mTarget(target),
      mRoom(target != nullptr ? size_t(std::max(target->getFamilyCount(), 0)) * kFamilyBytes : 0)
{
}

legacyPatternData::~legacyPatternData()
{
    convert();
}

baseIOStream& legacyPatternData::read(baseIOStream& stream)
{
    const uint64_t available = recordBytesLeft(stream);
    if (mDamaged) {
        // The run is read to its end, so that the next reader meets its own
        // record, but none of it is kept.
        stream.skip(size_t(available));
        return stream;
    }
    if (available > mRoom - mBuffer.size()) {
        mDamaged = true;
        throw baseIOStream::exception(baseIOStream::kBadData,
                                      "An old fill pattern carries more family data than its " +
                                          std::to_string(mRoom / kFamilyBytes) + " families hold.");
    }
    if (available > 0) {
        const size_t at = mBuffer.size();
        mBuffer.resize(at + size_t(available));
        stream.readBytes(mBuffer.data() + at, size_t(available));
    }
    return stream;
}

baseIOStream& legacyPatternData::write(baseIOStream& stream)
{
    getMessagingSystem().assertionFailed("PatIO", 294, -1, "false");
    return stream;
}

void legacyPatternData::convert()
{
    if (mTarget == nullptr || mBuffer.empty() || mDamaged) {
        mBuffer.clear();
        mTarget = nullptr;
        return;
    }
    // Column by column: eight float parts, the dot records, the kinds. What
    // the records did not bring reads as zero.
    const size_t n = mRoom / kFamilyBytes;
    auto bytesAt = [this](size_t offset, uint8_t* out, size_t count) {
        for (size_t k = 0; k < count; ++k) {
            out[k] = offset + k < mBuffer.size() ? mBuffer[offset + k] : 0;
        }
    };
    uint8_t value[8];
    for (size_t i = 0; i < n; ++i) {
        double values[8];
        for (size_t part = 0; part < 8; ++part) {
            bytesAt((part * n + i) * 4, value, 4);
            values[part] = double(patternFloatAt(value));
        }
        const size_t dotRecord = 32 * n + 88 * i;
        patternDots dots;
        bytesAt(dotRecord, value, 2);
        dots.count = std::clamp<int16_t>(patternInt16At(value), 0, patternDots::kMaxDots);
        for (size_t k = 0; k < dots.fractions.size(); ++k) {
            bytesAt(dotRecord + 8 + 8 * k, value, 8);
            dots.fractions[k] = patternDoubleAt(value);
        }
        bytesAt(120 * n + 2 * i, value, 2);
        const int16_t kind = patternInt16At(value);
        // angle, period, dash, gap, spacing, x origin, y origin, shift
        mTarget->setFamily(int32_t(i), values[0], values[1], values[2], values[3], values[4], kind, values[5],
                           values[6], values[7], dots);
    }
    mBuffer.clear();
    mTarget = nullptr;
}

std::unique_ptr<pattern> readPatternRecords(pictIO& file, patternName& name)
{
    int16_t length = 0;
    const uint8_t* record = file.readRecord(length, false);
    if (record != nullptr && length >= pictIO::kHeaderSize && recordType(record) == patternName::kType) {
        if (!file.readObject(name)) {
            name.clear();
        }
        record = file.readRecord(length, false);
    } else {
        name.clear();
    }
    if (record == nullptr || length < pictIO::kHeaderSize || recordType(record) != pattern::kType) {
        if (record != nullptr) {
            file.unreadRecord();
        }
        reportInternalError("pattern", 314, 314000613);
        name.clear();
        return nullptr;
    }
    auto result = std::make_unique<pattern>();
    // A pattern record damaged part way holds fields of no known worth: it
    // gives no pattern.
    const bool whole = file.readObject(*result);
    if (file.getVersion() < kVersionObjectUnpadded) {
        // The family records belong to this pattern whatever became of it;
        // those of a damaged one are passed over unread.
        legacyPatternData collector(result.get());
        while ((record = file.readRecord(length, false)) != nullptr && length >= pictIO::kHeaderSize &&
               recordType(record) == legacyPatternData::kType) {
            if (whole) {
                file.readObject(collector);
            }
        }
        if (record != nullptr) {
            file.unreadRecord();
        }
    }
    if (!whole) {
        name.clear();
        return nullptr;
    }
    return result;
}

