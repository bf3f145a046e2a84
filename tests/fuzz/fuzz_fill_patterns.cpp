// Fill patterns from outside: a plan's file patterns (filePattern, holding a
// pattern as a tagged object) and patterns stored in objects (pattern::read),
// read from a stream of any version; what is read is then filled into
// polygons of a window context through the plan's file-pattern table, as a
// plan window fills closed objects, and hatched directly with collected
// pieces.
//
// Input: two bytes of stream version, one byte choosing the reader (bit 0: a
// file pattern, else a bare pattern) and the fill's scale and angle (bits
// 1-3), then the stored object.
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "draw/PatternSetup.h"
#include "draw/filePattern.h"
#include "draw/pattern.h"
#include "draw/patternName.h"
#include "draw/windContext.h"
#include "view3d/GDI3DContext.h"

namespace {

struct FillSetting {
    double scale;
    double angle;
};

constexpr FillSetting kSettings[] = {{1.0, 0.0}, {0.001, 0.0}, {25.0, 90.0}, {1.0, 37.0},
                                     {3.0, -45.0}, {0.5, 180.0}, {1.0, 270.0}, {1e6, 1.0}};

void fill(std::unique_ptr<filePattern> entry, const FillSetting& setting)
{
    if (entry == nullptr || entry->getPattern() == nullptr) {
        return;
    }
    const pattern copy = *entry->getPattern();
    fuzz::DrawingScene scene;
    genPlanInfo& info = *scene.document().getGenInfo();
    const int32_t index = info.addFilePattern(std::move(entry));
    if (index < 0) {
        return;
    }
    windContext& context = scene.context();
    const std::vector<Location2> square{{10, 10}, {150, 10}, {150, 110}, {10, 110}};
    const std::vector<Location2> triangle{{20, 100}, {80, 5}, {140, 90}};
    const auto kind = static_cast<int16_t>(kFirstFilePatternKind + index);
    context.fillPolygon(square, kind, setting.scale, setting.angle, rgbColor(0, 0, 0), 0.0, 0.0, 0);
    context.fillPolygon(triangle, kind, setting.scale, setting.angle, rgbColor(0, 0, 0), 3.0, -7.0, 0);

    // The pattern itself over a polygon, its pieces collected.
    pattern hatch = copy;
    std::vector<Location3> points;
    for (const Location2& p : triangle) {
        points.emplace_back(0.0, p.x, p.y);
    }
    hatch.setPolygonAfterReset(int32_t(points.size()), points, points);
    hatch.scaleAndRotate(setting.scale, setting.angle);
    GDI3DContext through(context);
    hatch.draw(through, 0.0, 0.0, true);
    std::vector<patternPlotLine> lines;
    hatch.takePlotLines(lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < fuzz::kVersionBytes + 1) {
        return 0;
    }
    const int32_t version = fuzz::versionOf(data, size);
    const uint8_t choice = data[fuzz::kVersionBytes];
    Document document;
    memoryBufferIOStream stream(std::vector<uint8_t>(data + fuzz::kVersionBytes + 1, data + size));
    stream.setVersion(version);
    stream.setDocument(&document);
    auto entry = std::make_unique<filePattern>();
    try {
        if ((choice & 1) != 0) {
            entry->read(stream);
        } else {
            auto read = std::make_unique<pattern>();
            read->read(stream);
            entry->setName(patternName("fuzz.pat", "FUZZ"));
            entry->setPattern(std::move(read));
        }
    } catch (const baseIOStream::exception&) {
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
    fill(std::move(entry), kSettings[(choice >> 1) & 7]);
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    // Every built-in kind, stored bare and as a file pattern.
    for (int16_t kind = 2; kind <= 19; ++kind) {
        pattern generated;
        generated.generate(kind, 1.0, 1.0, 0);
        for (const uint8_t choice : {uint8_t(0), uint8_t(1), uint8_t(6), uint8_t(7)}) {
            Document document;
            memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessReadWrite, 0);
            out.setDocument(&document);
            if ((choice & 1) != 0) {
                filePattern entry;
                entry.setName(patternName("fuzz.pat", "KIND" + std::to_string(kind)));
                entry.setPattern(std::make_unique<pattern>(generated));
                entry.setScale(2.0);
                entry.write(out);
            } else {
                generated.write(out);
            }
            std::vector<uint8_t> bytes{choice};
            bytes.insert(bytes.end(), out.bytes().begin(), out.bytes().end());
            seeds.add("kind" + std::to_string(kind) + "-" + std::to_string(choice),
                      fuzz::withVersion(kVersionNewest, bytes));
        }
    }
}
