// A floor of the oldest designs, one record file per floor, holding walls:
// the floor record, the vertex table's records and the wall records, in the
// layout of version 938, for the tests that open such floors.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/ByteBuilder.h"
#include "common/LegacyFloorFiles.h"
#include "common/OldWallRecordBytes.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "openings/nwindow.h"
#include "rooms/room.h"
#include "wall/Wall.h"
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

// A wall vertex record: the point and its place in the table (in 2 bytes
// before 900).
inline std::vector<uint8_t> cornerVertexRecord(double x, double y, int32_t index, int16_t v = kRecordFileVersion)
{
    testing_support::ByteBuilder bytes;
    bytes.f64(x).f64(y);
    if (v >= 900) {
        bytes.i32(index);
    } else {
        bytes.i16(static_cast<int16_t>(index));
    }
    return bytes.get();
}

// A straight wall from vertex `from` to vertex `to` (numbered from 1) in the
// floor's slot.
inline std::vector<uint8_t> wallRecord(const Location2& start, const Location2& end, int32_t from, int32_t to, int32_t slot,
                                       int16_t v = kRecordFileVersion)
{
    old_wall_record::OldRecord record;
    record.line = pvector(start, end);
    record.vertices = {from, to};
    record.planSlot = slot;
    return record.bytes(v);
}

// A window's body of the version, zeros but for the count of its symbols
// where the version stores one (none stored then), found by reading the
// body as the window does: the body its reader takes whole and without a
// report.
inline std::vector<uint8_t> windowBody(int16_t v)
{
    constexpr uint8_t kWindowSymbols = 5;
    Document document;
    plan floor(&document);
    const auto readsQuietly = [&](const std::vector<uint8_t>& bytes, size_t& used) {
        testing_support::ReportWatch watch;
        memoryBufferIOStream stream(bytes);
        stream.setVersion(v);
        stream.setDocument(&document);
        stream.setCurrentPlan(&floor);
        try {
            nwindow(&document).read(stream);
        } catch (const std::exception&) {
            return false;
        }
        used = static_cast<size_t>(stream.tell());
        return watch.added().empty();
    };
    std::vector<uint8_t> zeros(4096, 0);
    size_t used = 0;
    if (readsQuietly(zeros, used)) {
        return std::vector<uint8_t>(used, 0);
    }
    for (size_t at = 0; at + 2 <= zeros.size() && at < 1024; ++at) {
        std::vector<uint8_t> tried = zeros;
        tried[at] = kWindowSymbols;
        if (readsQuietly(tried, used)) {
            return std::vector<uint8_t>(tried.begin(), tried.begin() + long(used));
        }
    }
    ADD_FAILURE() << "no window body of version " << v << " reads quietly";
    return {};
}

// A record of the version that the reader takes whole from zeros: the bytes
// it reads, all zero but for the objects stored inside it (a bay's or a
// bow's windows), which no object of type 0 can be: a window's type and
// body stand there.
template <class Read>
inline std::vector<uint8_t> zeroRecord(int16_t v, Read&& read)
{
    constexpr uint8_t kWindowType = 10;
    std::vector<uint8_t> bytes(4096, 0);
    for (int inner = 0; inner <= 8; ++inner) {
        memoryBufferIOStream zeros(bytes);
        zeros.setVersion(v);
        try {
            read(zeros);
            return std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(zeros.tell()));
        } catch (const std::exception&) {
            // Only a type word of zeros just read is taken for a window's.
            const size_t at = static_cast<size_t>(zeros.tell());
            if (at < 2 || bytes[at - 2] != 0 || bytes[at - 1] != 0) {
                break;
            }
            bytes[at - 2] = kWindowType;
            const std::vector<uint8_t> body = windowBody(v);
            std::copy(body.begin(), body.end(), bytes.begin() + long(at));
        }
    }
    ADD_FAILURE() << "no record of version " << v << " reads from zeros";
    return {};
}

// A door's or window's record of the oldest layout, standing in the wall
// read before it at the distance along it: zeros but for its place, its
// width and the flag that it stands in its wall, whose places are found by
// reading the record as the opening does.
template <class Kind>
std::vector<uint8_t> openingRecord(double along, double width, int16_t v = kRecordFileVersion)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    plan floor(&document);
    // What the opening reads from the bytes: its place and whether it went
    // into the wall it was read for.
    const auto readBack = [&](const std::vector<uint8_t>& bytes, double& place) {
        Wall wall;
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(500, 0)));
        auto* made = new Kind(&document);
        made->setWall(&wall);
        memoryBufferIOStream stream(bytes);
        stream.setVersion(v);
        stream.setDocument(&document);
        stream.setCurrentPlan(&floor);
        // Bytes that make another field impossible are no answer.
        bool whole = true;
        try {
            made->read(stream);
        } catch (const baseIOStream::exception&) {
            whole = false;
        }
        place = whole ? made->getPositionAlong() : -1.0;
        const bool inWall = wall.detachOpening(made) && whole;
        delete made;
        return inWall;
    };
    std::vector<uint8_t> bytes = zeroRecord(v, [&](baseIOStream& stream) { Kind(&document).read(stream); });
    const auto putDouble = [](std::vector<uint8_t>& into, size_t at, double value) {
        testing_support::ByteBuilder b;
        b.f64(value);
        std::copy(b.get().begin(), b.get().end(), into.begin() + long(at));
    };
    for (size_t at = 0; at + 16 <= bytes.size(); ++at) {
        std::vector<uint8_t> tried = bytes;
        putDouble(tried, at, along);
        double place = 0.0;
        readBack(tried, place);
        if (place != along) {
            continue;
        }
        // The width follows the place; the flag comes after them.
        putDouble(tried, at + 8, width);
        for (size_t flag = at + 16; flag < tried.size(); ++flag) {
            std::vector<uint8_t> placed = tried;
            placed[flag] = 1;
            if (readBack(placed, place)) {
                return placed;
            }
        }
        break;
    }
    ADD_FAILURE() << "no place found in an opening record of version " << v;
    return bytes;
}

// The wall's openings of the kind (the floor's platforms add openings of
// their own to the walls round them).
template <class Kind>
std::vector<Kind*> openingsOf(const Wall& wall)
{
    std::vector<Kind*> found;
    for (lobject* held : wall.getOpeningList()) {
        if (auto* kind = dynamic_cast<Kind*>(held)) {
            found.push_back(kind);
        }
    }
    return found;
}

// The floor's walls in slot order.
inline std::vector<Wall*> floorWalls(plan& floor)
{
    std::vector<Wall*> walls;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        if (Wall* wall = floor.getWalls().getAt(i)) {
            walls.push_back(wall);
        }
    }
    return walls;
}

// The walls round the four corners, wall i from corner i to the next.
inline std::vector<std::vector<uint8_t>> wallsRound(const std::array<Location2, 4>& corners,
                                                   int16_t v = kRecordFileVersion)
{
    std::vector<std::vector<uint8_t>> walls;
    for (int32_t i = 0; i < 4; ++i) {
        walls.push_back(wallRecord(corners[size_t(i)], corners[size_t((i + 1) % 4)], i + 1, (i + 1) % 4 + 1, i, v));
    }
    return walls;
}

// Records that stand after the wall of the index.
using PlacedRecords = std::vector<std::pair<size_t, std::pair<int16_t, std::vector<uint8_t>>>>;

// A floor file of the version: the floor record with its vertex table of
// the four corners, the wall records with the placed records after their
// walls, the records after the walls and the floor's drawing.
inline std::vector<uint8_t> floorFileWithPlacedRecords(
    const std::array<Location2, 4>& corners, const std::vector<std::vector<uint8_t>>& walls, const PlacedRecords& placed,
    const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& after, int16_t v = kRecordFileVersion)
{
    testing_support::ByteBuilder file;
    file.append(testing_support::legacyFloorRecord(v, oldFloorBody(v, 4)));
    for (int32_t i = 0; i < 4; ++i) {
        testing_support::addLegacyRecord(file, kVertexRecordType,
                                         cornerVertexRecord(corners[size_t(i)].x, corners[size_t(i)].y, i, v));
    }
    for (size_t i = 0; i < walls.size(); ++i) {
        testing_support::addLegacyRecord(file, kWallRecordType, walls[i]);
        for (const auto& [wall, record] : placed) {
            if (wall == i) {
                testing_support::addLegacyRecord(file, record.first, record.second);
            }
        }
    }
    for (const auto& [type, payload] : after) {
        testing_support::addLegacyRecord(file, type, payload);
    }
    testing_support::addLegacyRecord(file, kFloorPictureRecordType, testing_support::floorPictureRecord());
    return file.get();
}

// A whole floor file: the floor with its vertex table of the four corners,
// the wall records given, the records after them, and the floor's drawing
// that ends the floor's records, in the layout of the version (938 unless
// given).
inline std::vector<uint8_t> floorFileWithWalls(const std::array<Location2, 4>& corners,
                                              const std::vector<std::vector<uint8_t>>& walls,
                                              const std::vector<std::pair<int16_t, std::vector<uint8_t>>>& after = {},
                                              int16_t v = kRecordFileVersion)
{
    return floorFileWithPlacedRecords(corners, walls, {}, after, v);
}

// The rooms of positive area: those the walls close.
inline std::vector<room*> roomsInside(plan& floor)
{
    std::vector<room*> rooms;
    for (int32_t i = 0; i < floor.getRooms().size(); ++i) {
        if (room* found = floor.getRooms().getAt(i); found != nullptr && found->getInteriorArea() > 0.0) {
            rooms.push_back(found);
        }
    }
    return rooms;
}

} // namespace old_wall_record
