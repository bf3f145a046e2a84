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

float floatAt(const uint8_t* p)
{
    uint32_t bits = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double doubleAt(const uint8_t* p)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) {
        bits = (bits << 8) | p[i];
    }
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int16_t int16At(const uint8_t* p)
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
      mBuffer(target != nullptr ? size_t(std::max(target->getFamilyCount(), 0)) * kFamilyBytes : 0, 0)
{
}

legacyPatternData::~legacyPatternData()
{
    convert();
}

baseIOStream& legacyPatternData::read(baseIOStream& stream)
{
    const uint64_t available = recordBytesLeft(stream);
    if (available > mBuffer.size() - mCursor) {
        throw baseIOStream::exception(baseIOStream::kBadData,
                                      "An old fill pattern carries more family data than its " +
                                          std::to_string(mBuffer.size() / kFamilyBytes) + " families hold.");
    }
    if (available > 0) {
        stream.readBytes(mBuffer.data() + mCursor, size_t(available));
        mCursor += size_t(available);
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
    if (mTarget == nullptr || mBuffer.empty()) {
        return;
    }
    // Column by column: eight float parts, the dot records, the kinds.
    const size_t n = mBuffer.size() / kFamilyBytes;
    const uint8_t* data = mBuffer.data();
    for (size_t i = 0; i < n; ++i) {
        double values[8];
        for (size_t part = 0; part < 8; ++part) {
            values[part] = double(floatAt(data + (part * n + i) * 4));
        }
        const uint8_t* dotRecord = data + 32 * n + 88 * i;
        patternDots dots;
        dots.count = std::clamp<int16_t>(int16At(dotRecord), 0, patternDots::kMaxDots);
        for (size_t k = 0; k < dots.fractions.size(); ++k) {
            dots.fractions[k] = doubleAt(dotRecord + 8 + 8 * k);
        }
        const int16_t kind = int16At(data + 120 * n + 2 * i);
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
        file.readObject(name);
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
    file.readObject(*result);
    if (file.getVersion() < kVersionObjectUnpadded) {
        legacyPatternData collector(result.get());
        while ((record = file.readRecord(length, false)) != nullptr && length >= pictIO::kHeaderSize &&
               recordType(record) == legacyPatternData::kType) {
            file.readObject(collector);
        }
        if (record != nullptr) {
            file.unreadRecord();
        }
    }
    return result;
}

