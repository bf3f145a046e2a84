// Line styles from outside: line style files in linetype notation
// (readLineStyleFile, parseLineStyleLines) and the stored style list of a
// plan (lineStyleList::read); every style read is then drawn along lines,
// arcs and circles of a window context, as a plan window draws it.
//
// Input: one byte choosing the reader (bit 0: the stored list, with two bytes
// of stream version after it), then the file.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "draw/LineStyleNotation.h"
#include "draw/lineStyle.h"
#include "draw/lineStyleList.h"
#include "draw/windContext.h"

namespace {

constexpr size_t kMostDrawnStyles = 8;

void drawStyles(const std::vector<lineStyle>& styles)
{
    fuzz::DrawingScene scene;
    lineStyleList& list = scene.document().getGenInfo()->getLineStyles();
    windContext& context = scene.context();
    for (size_t i = 0; i < std::min(styles.size(), kMostDrawnStyles); ++i) {
        const uint16_t index = list.addLineStyle(styles[i]);
        drawingContext::layerSelector layer(context, 0, 1, index, rgbColor(0, 0, 0));
        context.drawLine(Location2(-5000.0, 30.0), Location2(5000.0, 35.0));
        context.drawLine(Location2(40.0, 2.0), Location2(41.0, 110.0));
        context.drawArc(Location2(80.0, 60.0), 40.0, Location2(120.0, 60.0), Location2(40.0, 60.0), false);
        circleRecord circle;
        circle.centre = Location2(60.0, 50.0);
        circle.radius = 25.0;
        context.drawCircle(circle);
        lineStyle preview = styles[i];
        preview.drawPreview(context, IntRect{0, 0, 150, 40});
    }
}

std::vector<std::string> linesOf(const uint8_t* data, size_t size)
{
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.emplace_back();
        } else if (data[i] != '\r') {
            lines.back() += char(data[i]);
        }
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const bool stored = (data[0] & 1) != 0;
    ++data;
    --size;
    std::vector<lineStyle> styles;
    if (stored) {
        const int32_t version = fuzz::versionOf(data, size);
        const size_t skip = std::min(size, fuzz::kVersionBytes);
        memoryBufferIOStream stream(std::vector<uint8_t>(data + skip, data + size));
        stream.setVersion(version);
        lineStyleList list;
        try {
            list.read(stream);
        } catch (const baseIOStream::exception&) {
            return 0;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            styles.push_back(list.getLineStyle(int32_t(i)));
        }
    } else {
        const std::string path = fuzz::tempPath("styles.lin");
        fuzz::writeFile(path, data, size);
        styles = readLineStyleFile(path);
        const std::vector<lineStyle> parsed = parseLineStyleLines(linesOf(data, size));
        styles.insert(styles.end(), parsed.begin(), parsed.end());
    }
    drawStyles(styles);
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    // The program's own style file, and the built-in styles' definitions.
    std::vector<uint8_t> file{0};
    const std::vector<uint8_t> legacy = fuzz::readFileBytes(std::string(OLVARO_SOURCE_DATA_DIR) + "/legacyLineStyles.dat");
    file.insert(file.end(), legacy.begin(), legacy.end());
    seeds.add("legacyLineStyles.dat", file);
    const std::string builtIn = std::string(1, '\0') + "LINESTYLES\n" + lineStyleList::kDashHeader + "\n" +
                                lineStyleList::kDashPattern + "\n*TEXT,Text\nA,0.5,[\"GAS\",STANDARD,S=0.1,R=0.0,X=-0.1,Y=-0.05],-0.25\n";
    seeds.add("built-in.lin", builtIn);
    // The stored list of a new plan's defaults, and of the legacy styles.
    Document document;
    genPlanInfo info(&document);
    lineStyleList list = info.getLineStyles();
    for (const lineStyle& style : readLineStyleFile(std::string(OLVARO_SOURCE_DATA_DIR) + "/legacyLineStyles.dat")) {
        list.addLineStyle(style);
    }
    memoryBufferIOStream out(Document::kCurrentFileVersion, baseIOStream::kAccessReadWrite, 0);
    list.write(out);
    std::vector<uint8_t> bytes{1};
    const std::vector<uint8_t> stored = fuzz::withVersion(Document::kCurrentFileVersion, out.bytes());
    bytes.insert(bytes.end(), stored.begin(), stored.end());
    seeds.add("stored-list", bytes);
}
