#include "text/FontMetricsCache.h"

#include <map>

#include "text/FontMetrics.h"
#include "text/fontObj.h"

namespace {

struct CachedFont {
    FontMetrics metrics;
    host::FontMetricsRecord perEm;
    host::FontMetricsRecord perSize;
};

const CachedFont& findCachedFont(const fontObj& font)
{
    static std::map<fontObj, CachedFont> fonts;
    auto it = fonts.find(font);
    if (it == fonts.end()) {
        CachedFont cached;
        cached.metrics.build(font);
        host::FontDesc desc;
        desc.weight = font.getWeight();
        desc.italic = font.isItalic() ? 1 : 0;
        desc.setFace(font.getFaceName());
        // Measured per em; one unit of text size is heightScale em.
        cached.perEm = host::measureFont(desc);
        const host::FontMetricsRecord& perEm = cached.perEm;
        const double k = cached.metrics.heightScale();
        for (int c = 0; c < 256; ++c) {
            cached.perSize.advance[c] = perEm.advance[c] * k;
            cached.perSize.leftBearing[c] = perEm.leftBearing[c] * k;
            cached.perSize.rightBearing[c] = perEm.rightBearing[c] * k;
        }
        cached.perSize.ascent = perEm.ascent * k;
        cached.perSize.descent = perEm.descent * k;
        it = fonts.emplace(font, std::move(cached)).first;
    }
    return it->second;
}

} // namespace

const FontMetrics& findTextMetrics(const fontObj& font)
{
    return findCachedFont(font).metrics;
}

const host::FontMetricsRecord& findFontMetrics(const fontObj& font)
{
    return findCachedFont(font).perEm;
}

const host::FontMetricsRecord& findSizedFontMetrics(const fontObj& font)
{
    return findCachedFont(font).perSize;
}
