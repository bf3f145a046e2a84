/*
 * Reads the hot-key XML in two stages and takes its texts apart. readUserHotkeys parses the file
 * against the schema, builds the typed tree, applies the version rule and copies the commands out
 * with their keystroke texts still unparsed. parseKeystroke is a separate step for the caller, so
 * one bad keystroke text does not stop the whole file from being read. Both the version rule and
 * parseKeystroke rest on the same splitting and number helpers.
 */
#include "app/UserHotkeys.h"

#include <memory>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/lexical_cast.hpp>

#include "UserHotkeys.hxx"
#include "document/FileVersions.h"
#include "host/ValidatedXml.h"
#include "shell/AppPaths.h"

using validated_xml::addDiagnostic;
using validated_xml::Diagnostics;
using validated_xml::ParsingFailure;
using validated_xml::XercesSession;

namespace {

// Adjacent separators are not merged: "2++83" gives "2", "" and "83", so the callers' part counts
// notice a surplus sign.
std::vector<std::string> splitKeepingEmpty(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    boost::algorithm::split(parts, text, [separator](char c) { return c == separator; });
    return parts;
}

// A whole part as a decimal integer: no blanks, no other characters.
int toNumber(const std::string& part)
{
    return boost::lexical_cast<int>(part);
}

} // namespace

std::vector<UserHotkeyCommand> readUserHotkeys(const std::string& path)
{
    const std::string schemaPath = getHotkeysFolder() + "UserHotkeys.xsd";
    // Declared outside the inner block, so the document and the tree are destroyed while the
    // session still exists.
    XercesSession session;
    std::vector<UserHotkeyCommand> commands;
    {
        const auto document = validated_xml::parseValidatedFile(path, schemaPath, "the hot-key schema");
        std::unique_ptr<UserHotkeysType> root;
        try {
            root = UserHotkeys(*document, xml_schema::flags::dont_initialize | xml_schema::flags::dont_validate);
        } catch (const ParsingFailure&) {
            // ParsingFailure is itself an xml_schema::exception. Without this earlier handler the
            // next one would catch it and replace its diagnostics with a single new one.
            throw;
        } catch (const xml_schema::exception& failure) {
            Diagnostics diagnostics;
            addDiagnostic(diagnostics, path, failure.what());
            throw ParsingFailure(diagnostics);
        }
        const productType& product = root->product();
        // The file version counts only when the product version asks for it: a file from product
        // 10.9 or 12.0 passes whatever its file version is.
        if (needsFileVersionCheck(product.productVersion()) && product.fileVersion() < kVersionHotkeysFileFirst) {
            throw UserHotkeysIOException("XML version not supported");
        }
        commands.reserve(root->command().size());
        for (const commandType& command : root->command()) {
            commands.push_back({command.id(), command.keyCodes()});
        }
    }
    return commands;
}

Keystroke parseKeystroke(const std::string& keyCodes)
{
    const std::vector<std::string> keystrokes = splitKeepingEmpty(keyCodes, ';');
    if (keystrokes.empty()) {
        throw UserHotkeysIOException("no separate keystrokes");
    }
    // Only the first keystroke is looked at: "2+83;4+65" leaves "2+83", which gives flags 2 and
    // key code 83.
    const std::vector<std::string> parts = splitKeepingEmpty(keystrokes.front(), '+');
    if (parts.size() != 2) {
        throw UserHotkeysIOException("bad # of plus signs");
    }
    Keystroke keystroke;
    keystroke.keyCode = toNumber(parts[1]);
    keystroke.flags = toNumber(parts[0]);
    return keystroke;
}

bool needsFileVersionCheck(const std::string& productVersion)
{
    const std::vector<std::string> parts = splitKeepingEmpty(productVersion, '.');
    if (parts.size() < 2) {
        return false;
    }
    const int major = toNumber(parts[0]);
    const int minor = toNumber(parts[1]);
    // Parts compare as numbers, so "11.10" has minor 10 and qualifies, while "11.3" and "12.4" do
    // not.
    return major == 11 && minor >= 4;
}
