#pragma once
// Which font faces are installed, the styles a face has, and the offer to
// replace the faces a plan uses that this computer lacks.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/LogFont.h"
#include "text/fontObj.h"

class Document;
class lobject;
class rootTextObject;

// The font-bearing text part of an object; null for objects without text.
rootTextObject* textBearingPart(lobject* object);

// Whether the face (a name cut at its first comma, at most 31 characters)
// can be drawn here, in itself or through its stand-in.
bool isFontInstalled(const std::string& face);
// The styles installed for the face, one record a style; empty when the
// face is not installed.
std::vector<host::LogFont> enumerateFontStyles(const std::string& face);

using UsedFontSet = std::set<fontObj>;
// The font to use for a stored font; a font without an entry stays.
using FontReplacementMap = std::map<fontObj, fontObj>;

// Asks for the replacement of one missing font: the chosen font, or none
// when the user cancels. The application installs the font dialog.
using ReplacementFontChooser =
    std::function<std::optional<host::LogFont>(const host::LogFont& initial, const std::string& title)>;
ReplacementFontChooser setReplacementFontChooser(ReplacementFontChooser chooser);

// The fonts of the used set that are not installed, in set order; when
// there are any and the user agrees, one chooser run each. Every font the
// user replaced gets its entry in the map.
void checkMissingFonts(const UsedFontSet& used, FontReplacementMap& replacements);

// The fonts of the objects that carry text, and giving them their
// replacements; the number of objects changed.
UsedFontSet collectUsedFonts(const std::vector<lobject*>& objects);
int applyFontReplacements(const std::vector<lobject*>& objects, const FontReplacementMap& replacements);
// The fonts of the document's objects offered for replacement, and the
// replacements applied.
void offerFontReplacements(Document& document);
