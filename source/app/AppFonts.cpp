// The application's fonts: its plain small font and the cache of font
// metrics that text placement reads.
#include <map>
#include <utility>

#include "app/applicationManager.h"
#include "text/fontObj.h"

host::Font* applicationManager::createFont(int32_t height, int32_t width, int32_t weight, const std::string& face)
{
    host::FontDesc desc;
    desc.height = height;
    desc.width = width;
    desc.weight = weight;
    desc.setFace(face);
    return host::createFont(desc);
}

const host::FontMetricsRecord& applicationManager::findOrAddFont(const fontObj& font)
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
