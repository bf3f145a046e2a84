#pragma once
// The stored form of CAD details as the oldest designs' record files hold
// them (versions whose details keep their drawing in their own record),
// built from what the detail's reader takes from zeros, with the values a
// test names placed where the reader takes them.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "common/CadBlockBytes.h"
#include "common/OldWallFloorFile.h"
#include "common/PlacedBytes.h"
#include "document/Document.h"
#include "document/baseIOStream.h"

namespace detail_bytes {

constexpr int32_t kVersion = old_wall_record::kRecordFileVersion;

// Whether a detail reads the bytes at the version without a stream
// error and the check then holds of it.
template <class Check>
inline bool detailReads(const std::vector<uint8_t>& bytes, Check&& check, int32_t version = kVersion)
{
    Document document;
    return testing_support::readsMade(
        bytes, version, [&document] { return std::make_unique<cadDetail>(&document); }, std::forward<Check>(check));
}

// A detail's record at the version: empty lists and drawing (from 485,
// where the record holds them), its number, kind (negative: the wall it
// belongs to) and name placed where the detail's reader takes them.
inline std::vector<uint8_t> detailRecord(int32_t number, int32_t kind, const std::string& name,
                                         int32_t version = kVersion)
{
    Document document;
    const size_t whole = block_bytes::zeroPartSize(version, [&](baseIOStream& in) { cadDetail(&document).read(in); });
    std::vector<uint8_t> bytes(whole, 0);
    if (version > 484) {
        // The drawing starts with the version it was written at.
        const size_t drawing =
            block_bytes::zeroPartSize(version, [&](baseIOStream& in) { cadDetail(&document).getPicture().read(in); });
        bytes[whole - drawing] = uint8_t(version & 0xFF);
        bytes[whole - drawing + 1] = uint8_t(version >> 8);
    }
    std::vector<uint8_t> text(name.begin(), name.end());
    bytes = testing_support::placedWhereRead(bytes, text, whole, [&](const auto& tried) {
        return detailReads(
            tried, [&](const cadDetail& d, const baseIOStream&) { return d.getTypeName() == name; }, version);
    });
    // The number and the kind take two bytes before 900.
    const auto word = [version](int32_t value) {
        const auto u = static_cast<uint32_t>(value);
        std::vector<uint8_t> bytes{uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
        bytes.resize(version >= 900 ? 4 : 2);
        return bytes;
    };
    bytes = testing_support::placedWhereRead(bytes, word(number), whole, [&](const auto& tried) {
        return detailReads(tried, [&](const cadDetail& d, const baseIOStream&) {
            return d.getNumber() == number && d.getTypeName() == name;
        }, version);
    });
    return testing_support::placedWhereRead(bytes, word(kind), whole, [&](const auto& tried) {
        return detailReads(tried, [&](const cadDetail& d, const baseIOStream&) {
            const bool kindRead = kind < 0 ? d.getLink() == kind : d.getKind() == kind;
            return kindRead && d.getNumber() == number && d.getTypeName() == name;
        }, version);
    });
}

} // namespace detail_bytes
