// The application's fonts: its plain small font and the cache of font
// metrics that text placement reads.

#include "app/applicationManager.h"
#include "text/fontObj.h"
#include "draw/ProgramResources.h"
#include "text/FontMetricsCache.h"

host::Font* applicationManager::createFont(int32_t height, int32_t width, int32_t weight, const std::string& face)
{
    return createPlainFont(height, width, weight, face);
}

const host::FontMetricsRecord& applicationManager::findOrAddFont(const fontObj& font)
{
    return findFontMetrics(font);
}
