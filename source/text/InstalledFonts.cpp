#include "text/InstalledFonts.h"

#include "document/Document.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/FontFaces.h"
#include "shell/StringTable.h"
#include "text/rootTextObject.h"

namespace {

constexpr int kMissingFontsQuestion = 272032260;
constexpr int kReplaceFontTitle = 6573;
// The size the replacement dialog offers: 10 points at 96 pixels an inch.
constexpr int32_t kReplacementHeight = -13;

ReplacementFontChooser& chooser()
{
    static ReplacementFontChooser installed;
    return installed;
}

std::string faceToTest(const std::string& face)
{
    std::string name = face.substr(0, face.find(','));
    if (name.size() > host::LogFont::kMaxFace) {
        name.resize(host::LogFont::kMaxFace);
    }
    return name;
}

} // namespace

rootTextObject* textBearingPart(lobject* object)
{
    return dynamic_cast<rootTextObject*>(object);
}

bool isFontInstalled(const std::string& face)
{
    return host::isFontFaceAvailable(faceToTest(face));
}

std::vector<host::LogFont> enumerateFontStyles(const std::string& face)
{
    return host::listFontStyles(face.substr(0, host::LogFont::kMaxFace));
}

ReplacementFontChooser setReplacementFontChooser(ReplacementFontChooser replacement)
{
    ReplacementFontChooser previous = std::move(chooser());
    chooser() = std::move(replacement);
    return previous;
}

void checkMissingFonts(const UsedFontSet& used, FontReplacementMap& replacements)
{
    std::vector<fontObj> missing;
    for (const fontObj& font : used) {
        if (!isFontInstalled(font.getFaceName())) {
            missing.push_back(font);
        }
    }
    if (missing.empty()) {
        return;
    }
    std::string names;
    for (const fontObj& font : missing) {
        names += font.getFaceName() + "\n";
    }
    if (getMessagingSystem().ask(__FILE_NAME__, __LINE__, kQuestion, kMissingFontsQuestion,
                                 ButtonSet{kAnswerYes, kAnswerNo, 0}, {names}) != kAnswerYes) {
        return;
    }
    for (const fontObj& font : missing) {
        if (!chooser()) {
            return;
        }
        host::LogFont initial;
        initial.faceName = font.getFaceName().substr(0, host::LogFont::kMaxFace);
        initial.height = kReplacementHeight;
        initial.weight = font.isBold() ? 700 : 0;
        initial.italic = font.hasStyle(fontObj::kFontItalic) ? 255 : 0;
        const std::optional<host::LogFont> chosen =
            chooser()(initial, loadResourceString(kReplaceFontTitle) + initial.faceName);
        if (!chosen) {
            continue;
        }
        // The replacement always measures its sizes the legacy way.
        const fontObj replacement(chosen->faceName, chosen->weight > 599, chosen->italic != 0,
                                  chosen->underline != 0, chosen->strikeOut != 0, 1);
        replacements[font] = replacement;
    }
}

UsedFontSet collectUsedFonts(const std::vector<lobject*>& objects)
{
    UsedFontSet used;
    for (lobject* object : objects) {
        if (rootTextObject* text = textBearingPart(object)) {
            used.insert(text->getTextFont());
        }
    }
    return used;
}

int applyFontReplacements(const std::vector<lobject*>& objects, const FontReplacementMap& replacements)
{
    int changed = 0;
    for (lobject* object : objects) {
        rootTextObject* text = textBearingPart(object);
        if (text == nullptr) {
            continue;
        }
        const auto found = replacements.find(text->getTextFont());
        if (found != replacements.end()) {
            fontObj font = text->getTextFont();
            font = found->second;
            text->setTextFont(font);
            ++changed;
        }
    }
    return changed;
}

void offerFontReplacements(Document& document)
{
    std::vector<lobject*> objects;
    document.forEachObject([&objects](lobject& object) { objects.push_back(&object); });
    FontReplacementMap replacements;
    checkMissingFonts(collectUsedFonts(objects), replacements);
    if (!replacements.empty()) {
        applyFontReplacements(objects, replacements);
    }
}
