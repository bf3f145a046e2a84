#pragma once
// Record files of one floor each, as older releases stored a design: a
// floor record (type 30) holding 12 bytes, the short header and the floor
// body, for the tests that open such designs.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ByteBuilder.h"
#include "common/ReportWatch.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageRecord.h"
#include "foundation/Location2.h"
#include "foundation/pvector.h"

namespace testing_support {

// One record: its length (header included), its type and the payload.
inline void addLegacyRecord(ByteBuilder& file, int16_t type, const std::vector<uint8_t>& payload)
{
    file.i16(static_cast<int>(payload.size() + 4)).i16(type).append(payload);
}

// How many reports since the watch began tell that object records of the
// type were stepped over, their kind not read yet.
inline int leftOutRecordReports(const ReportWatch& watch, int type)
{
    constexpr int kObjectsNotRead = 272011607;
    const std::string text = "record type " + std::to_string(type) + " cannot be read";
    int n = 0;
    for (const MessageRecord& record : watch.added()) {
        n += record.code == kObjectsNotRead && record.extra.find(text) != std::string::npos ? 1 : 0;
    }
    return n;
}

// A floor record: the header of the version (scale 48, the view with y
// growing down, the screen aspect; before 900 in the smaller fields, padded
// before 300) followed by the body bytes given.
inline std::vector<uint8_t> legacyFloorRecord(int16_t version, const std::vector<uint8_t>& body, double aspect = -1.0)
{
    const bool wide = version >= 900;
    const bool padded = version < 300;
    ByteBuilder payload;
    payload.zeros(12).i16(version);
    if (wide) {
        payload.f64(48.0);
    } else {
        payload.i16(48).zeros(padded ? 28 : 2);
    }
    for (const double value : {1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 1.0}) {
        payload.f64(value);
    }
    if (padded) {
        payload.zeros(12);
    }
    payload.f64(1.0).f64(-1.0);
    if (wide) {
        payload.f64(aspect);
    } else {
        payload.f32(float(aspect));
    }
    if (padded) {
        payload.zeros(32);
    }
    payload.append(body);
    ByteBuilder file;
    addLegacyRecord(file, 30, payload.get());
    return file.get();
}

// The body of an empty floor as a record file of the version (before 939)
// stores it: the floor's parts and old settings, each in its empty form of
// zeros, which its reader takes whole.
inline std::vector<uint8_t> emptyLegacyFloorBody(int16_t version)
{
    memoryBufferIOStream zeros(std::vector<uint8_t>(4096, 0));
    zeros.setVersion(version);
    Document document;
    plan body(&document);
    body.read(zeros);
    return std::vector<uint8_t>(size_t(4096 - zeros.remaining()), 0);
}

// The floor record of the floor, its body as this version writes it.
inline std::vector<uint8_t> legacyFloorRecord(plan& floor)
{
    memoryBufferIOStream body;
    floor.write(body);
    return legacyFloorRecord(Document::kCurrentFileVersion, body.bytes());
}

// The payload of the drawing record that ends a floor's records from 693:
// the floor's drawing with the lines given (x0, y0, x1, y1), as the
// drawing's own writer stores it.
inline std::vector<uint8_t> floorPictureRecord(const std::vector<std::vector<double>>& lines = {})
{
    Document source;
    source.setGenInfo(std::make_unique<genPlanInfo>(&source));
    plan body(&source);
    for (const std::vector<double>& line : lines) {
        body.getPicture().addObject(new Line(pvector(Location2(line[0], line[1]), Location2(line[2], line[3]))));
    }
    memoryBufferIOStream stream;
    body.getPicture().write(stream);
    return stream.bytes();
}

// A design of older releases: floor n of the file set is stem + ".pl" and
// the floor's character, each floor with the lines given (x0, y0, x1, y1).
struct LegacyDesign {
    using Segment = std::vector<double>;
    std::filesystem::path stem;

    static char floorCharacter(int floor) { return "0123456789ab"[floor]; }
    std::filesystem::path floorPath(int floor) const
    {
        return stem.string() + ".pl" + floorCharacter(floor);
    }
    // Writes the floor's file; its bytes.
    std::vector<uint8_t> writeFloor(int floor, const std::vector<Segment>& lines) const
    {
        Document source;
        source.setGenInfo(std::make_unique<genPlanInfo>(&source));
        plan body(&source);
        for (const Segment& line : lines) {
            body.addObject(new Line(pvector(Location2(line[0], line[1]), Location2(line[2], line[3]))));
        }
        const std::vector<uint8_t> bytes = legacyFloorRecord(body);
        writeBytes(floor, bytes);
        return bytes;
    }
    void writeBytes(int floor, const std::vector<uint8_t>& bytes) const
    {
        writeFile(floorPath(floor), std::string(bytes.begin(), bytes.end()));
    }
};

} // namespace testing_support
