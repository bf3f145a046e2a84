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

std::vector<LogFont> listFontStyles(const std::string& face)
{
    std::vector<LogFont> styles;
    if (!isFontFaceAvailable(face)) {
        return styles;
    }
    const std::string wanted = lowered(substituteFontFace(face.substr(0, LogFont::kMaxFace)));
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    if (map != nullptr) {
        pango_font_map_list_families(map, &families, &count);
    }
    for (int i = 0; i < count; ++i) {
        const char* name = pango_font_family_get_name(families[i]);
        if (name == nullptr || lowered(name) != wanted) {
            continue;
        }
        PangoFontFace** faces = nullptr;
        int faceCount = 0;
        pango_font_family_list_faces(families[i], &faces, &faceCount);
        for (int k = 0; k < faceCount; ++k) {
            PangoFontDescription* description = pango_font_face_describe(faces[k]);
            LogFont style;
            style.faceName = face.substr(0, LogFont::kMaxFace);
            style.weight = pango_font_description_get_weight(description);
            style.italic = pango_font_description_get_style(description) != PANGO_STYLE_NORMAL ? 255 : 0;
            style.charSet = 1;
            styles.push_back(style);
            pango_font_description_free(description);
        }
        g_free(faces);
    }
    g_free(families);
    return styles;
}

int fontCharacterSet(const std::string& face)
{
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (map == nullptr || face.empty()) {
        return -1;
    }
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.c_str());
    pango_font_description_set_size(description, 10 * PANGO_SCALE);
    PangoFont* font = pango_font_map_load_font(map, context, description);
    int set = -1;
    if (font != nullptr) {
        PangoCoverage* coverage = pango_font_get_coverage(font, pango_language_from_string("en"));
        const auto covered = [&](gunichar c) { return pango_coverage_get(coverage, static_cast<int>(c)) == PANGO_COVERAGE_EXACT; };
        bool latin = true;
        for (gunichar c = 'A'; c <= 'Z' && latin; ++c) {
            latin = covered(c) && covered(c + ('a' - 'A'));
        }
        set = latin ? 0 : covered(0xF041) ? 2 : 1;
        pango_coverage_unref(coverage);
        g_object_unref(font);
    }
    pango_font_description_free(description);
    g_object_unref(context);
    return set;
}

} // namespace host
