// Stored preference values: buffers of any width, as the settings store hands
// them back, put into a preference table and read through every typed view
// and the preference manager's flags.
//
// Input: entries of a 16-bit preference number (little-endian, any value), a
// length byte and that many bytes of value.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "FuzzSupport.h"
#include "shell/PrefMgr.h"
#include "foundation/prefValueTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrefMgr prefs;
    prefValueTable& values = prefs.values();
    size_t at = 0;
    std::vector<int> numbers;
    while (at + 3 <= size) {
        const int number = static_cast<int16_t>(data[at] | (data[at + 1] << 8));
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        at += 3;
        try {
            values.checkIndex(number);
        } catch (const std::out_of_range&) {
            at += length;
            continue;
        }
        values.buffer(number).assign(data + at, data + at + length);
        numbers.push_back(number);
        at += length;
    }
    for (int number : numbers) {
        values.getInt(number);
        // A changed value written back through the same view (wrapping, so
        // that the largest value stays a valid write).
        values.setInt(number, static_cast<int32_t>(static_cast<uint32_t>(values.getInt(number)) + 1u));
        values.getBool(number);
        prefs.getFlag(number);
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    // The program's default values in the stored form.
    PrefMgr prefs;
    std::vector<uint8_t> all;
    for (int number = 0; number < prefs.values().size(); ++number) {
        const std::vector<uint8_t>& buffer = prefs.values().buffer(number);
        if (buffer.size() > 255) {
            continue;
        }
        std::vector<uint8_t> entry{uint8_t(number & 0xFF), uint8_t(number >> 8), uint8_t(buffer.size())};
        entry.insert(entry.end(), buffer.begin(), buffer.end());
        seeds.add("pref-" + std::to_string(number), entry);
        all.insert(all.end(), entry.begin(), entry.end());
    }
    seeds.add("all", all);
}
