#include "text/FontMetricsCache.h"

#include <map>
#include <string>
#include <utility>

#include "text/fontObj.h"

const host::FontMetricsRecord& findFontMetrics(const fontObj& font)
{
    static std::map<std::pair<std::string, int32_t>, host::FontMetricsRecord> records;
    const auto key = std::make_pair(font.getFaceName(), font.getWeight());
    auto it = records.find(key);
    if (it == records.end()) {
        host::FontDesc desc;
        desc.weight = font.getWeight();
        desc.setFace(font.getFaceName());
        it = records.emplace(key, host::measureFont(desc)).first;
    }
    return it->second;
}
