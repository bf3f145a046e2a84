#include "host/FontFaces.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace host {

namespace {

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const std::map<std::string, std::string>& substitutionTable()
{
    static const std::map<std::string, std::string> table = {
        {"arial", "Liberation Sans"},       {"times new roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"}, {"verdana", "DejaVu Sans"},
        {"verdana bold", "DejaVu Sans"},
        {"tahoma", "DejaVu Sans"},          {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
    };
    return table;
}

// The installed families, lower-cased; read once.
const std::set<std::string>& installedFamilies()
{
    static const std::set<std::string> families = [] {
        std::set<std::string> names;
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoFontFamily** list = nullptr;
        int count = 0;
        if (map != nullptr) {
            pango_font_map_list_families(map, &list, &count);
        }
        for (int i = 0; i < count; ++i) {
            if (const char* name = pango_font_family_get_name(list[i])) {
                names.insert(lowered(name));
            }
        }
        g_free(list);
        return names;
    }();
    return families;
}

} // namespace

std::string substituteFontFace(const std::string& face)
{
    const auto found = substitutionTable().find(lowered(face));
    return found == substitutionTable().end() ? face : found->second;
}

bool isFontFaceAvailable(const std::string& face)
{
    if (face.empty()) {
        return false;
    }
    if (substitutionTable().count(lowered(face)) != 0) {
        return true;
    }
    return installedFamilies().count(lowered(face)) != 0;
}

} // namespace host
