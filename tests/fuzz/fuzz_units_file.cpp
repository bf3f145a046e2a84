// The units file ("units.dat"): read into a fresh unit table from a file,
// then looked up and converted with the names it defined.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "foundation/Units.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::tempPath("units.dat");
    fuzz::writeFile(path, data, size);
    unitConv table;
    readUnitsFile(path, table);
    double out = 0.0;
    std::string preferred;
    for (int index = 0; index < 4; ++index) {
        const std::string& name = table.getUnitName(index);
        table.convert(name, "m", 1.5, &out);
        table.preferredName(name, preferred);
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    const std::string shipped = fuzz::readFileText(std::string(OLVARO_SOURCE_DATA_DIR) + "/units.dat");
    seeds.add("units.dat", shipped);
    // The first lines alone, with and without the file's line ends.
    seeds.add("head", shipped.substr(0, shipped.find('\n', 200) + 1));
    seeds.add("cut", shipped.substr(0, shipped.size() / 3));
}
