// A floor of the oldest designs, one record file per floor, holding walls:
// the floor record, the vertex table's records and the wall records, in the
// layout of version 938, for the tests that open such floors.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldWallRecordBytes.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"

namespace old_wall_record {

// The last version whose floors keep their objects in records of their own.
constexpr int16_t kRecordFileVersion = 938;
constexpr int16_t kVertexRecordType = 4;
constexpr int16_t kWallRecordType = 6;
constexpr int16_t kFloorPictureRecordType = 98;

// A floor body of the version, zeros but for its wall vertex count: the
// count's place is found by reading the body as the floor does, so that the
// helper follows the body's layout.
inline std::vector<uint8_t> oldFloorBody(int16_t v, uint8_t vertexCount)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    const auto countRead = [&](const std::vector<uint8_t>& bytes, size_t* used) {
        plan probe(&document);
        memoryBufferIOStream stream(bytes);
        stream.setVersion(v);
        stream.setDocument(&document);
        probe.read(stream);
        if (used != nullptr) {
            *used = static_cast<size_t>(stream.tell());
        }
        return probe.getWallVertexCount();
    };
    size_t size = 0;
    countRead(std::vector<uint8_t>(4096, 0), &size);
    std::vector<uint8_t> body(size, 0);
    for (size_t at = 0; at < size; ++at) {
        std::vector<uint8_t> tried = body;
        tried[at] = vertexCount;
        if (countRead(tried, nullptr) == vertexCount) {
            return tried;
        }
    }
    ADD_FAILURE() << "no vertex count found in a body of version " << v;
    return body;
}

// A wall vertex record: the point and its place in the table.
inline std::vector<uint8_t> cornerVertexRecord(double x, double y, int32_t index)
{
    testing_support::ByteBuilder bytes;
    bytes.f64(x).f64(y).i32(index);
    return bytes.get();
}

// A straight wall from vertex `from` to vertex `to` (numbered from 1) in the
// floor's slot.
inline std::vector<uint8_t> wallRecord(const Location2& start, const Location2& end, int32_t from, int32_t to, int32_t slot)
{
    old_wall_record::OldRecord record;
    record.line = pvector(start, end);
    record.vertices = {from, to};
    record.planSlot = slot;
    return record.bytes(kRecordFileVersion);
}

// The walls round the four corners, wall i from corner i to the next.
inline std::vector<std::vector<uint8_t>> wallsRound(const std::array<Location2, 4>& corners)
{
    std::vector<std::vector<uint8_t>> walls;
    for (int32_t i = 0; i < 4; ++i) {
        walls.push_back(wallRecord(corners[size_t(i)], corners[size_t((i + 1) % 4)], i + 1, (i + 1) % 4 + 1, i));
    }
    return walls;
}

// A whole floor file: the floor with its vertex table of the four corners,
// the wall records given, the records after them, and the floor's drawing
// that ends the floor's records.
inline std::vector<uint8_t> floorFileWithWalls(const std::array<Location2, 4>& corners,
                                              const std::vector<std::vector<uint8_t>>& walls,
                                              const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& after = {})
{
    testing_support::ByteBuilder file;
    file.append(testing_support::legacyFloorRecord(kRecordFileVersion, oldFloorBody(kRecordFileVersion, 4)));
    for (int32_t i = 0; i < 4; ++i) {
        testing_support::addLegacyRecord(file, kVertexRecordType,
                                         cornerVertexRecord(corners[size_t(i)].x, corners[size_t(i)].y, i));
    }
    for (const std::vector<uint8_t>& wall : walls) {
        testing_support::addLegacyRecord(file, kWallRecordType, wall);
    }
    for (const auto& [type, payload] : after) {
        testing_support::addLegacyRecord(file, type, payload);
    }
    testing_support::addLegacyRecord(file, kFloorPictureRecordType, {});
    return file.get();
}

} // namespace old_wall_record
