#include "images/PaperSizeTable.h"

#include <fstream>
#include <sstream>

namespace {

std::vector<PaperSize> builtInSizes()
{
    return {
        {8.5, 11.0, false, "Letter  (8.5\" x 11\")"},
        {11.0, 17.0, false, "Tabloid  (11\" x 17\")"},
        {12.0, 18.0, false, "ARCH B  (12\" x 18\")"},
        {210.0, 297.0, true, "ISO A4  (210 mm x 297 mm)"},
        {297.0, 420.0, true, "ISO A3  (297 mm x 420 mm)"},
    };
}

bool parseLine(const std::string& line, PaperSize& size)
{
    std::istringstream in(line);
    std::string width, height, flag;
    if (!std::getline(in, width, ',') || !std::getline(in, height, ',') || !std::getline(in, flag, ',') ||
        !std::getline(in, size.name)) {
        return false;
    }
    try {
        size.width = std::stod(width);
        size.height = std::stod(height);
    } catch (...) {
        return false;
    }
    size.millimetres = flag == "1";
    return size.width > 0.0 && size.height > 0.0 && !size.name.empty();
}

} // namespace

PaperSizeTable& PaperSizeTable::getInstance()
{
    static PaperSizeTable table;
    return table;
}

void readSheetSizes(const std::string& path)
{
    PaperSizeTable& table = PaperSizeTable::getInstance();
    std::vector<PaperSize> sizes;
    std::ifstream in(path);
    std::string line;
    while (in && std::getline(in, line)) {
        PaperSize size;
        if (parseLine(line, size)) {
            sizes.push_back(size);
        }
    }
    if (sizes.empty()) {
        table.mSizes = builtInSizes();
        table.mSource.clear();
    } else {
        table.mSizes = std::move(sizes);
        table.mSource = path;
    }
}
