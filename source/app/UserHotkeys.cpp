#include "app/UserHotkeys.h"

#include <memory>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/lexical_cast.hpp>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include "UserHotkeys.hxx"
#include "app/AppPaths.h"

namespace xml = xercesc;

namespace {

// Xerces is set up for one read and shut down after it (its own count keeps
// other users' set-up alive).
class XercesSession {
public:
    XercesSession() { xml::XMLPlatformUtils::Initialize(); }
    ~XercesSession() { xml::XMLPlatformUtils::Terminate(); }
    XercesSession(const XercesSession&) = delete;
    XercesSession& operator=(const XercesSession&) = delete;
};

std::string toUtf8(const XMLCh* text)
{
    if (text == nullptr) {
        return {};
    }
    char* bytes = xml::XMLString::transcode(text);
    std::string result = bytes != nullptr ? bytes : "";
    xml::XMLString::release(&bytes);
    return result;
}

class XmlText {
public:
    explicit XmlText(const std::string& text) : mText(xml::XMLString::transcode(text.c_str())) {}
    ~XmlText() { xml::XMLString::release(&mText); }
    XmlText(const XmlText&) = delete;
    XmlText& operator=(const XmlText&) = delete;
    const XMLCh* get() const { return mText; }

private:
    XMLCh* mText;
};

using Diagnostics = xsd::cxx::tree::diagnostics<char>;
using ParsingFailure = xsd::cxx::tree::parsing<char>;

void addDiagnostic(Diagnostics& diagnostics, const std::string& where, const std::string& message)
{
    diagnostics.push_back(xsd::cxx::tree::error<char>(xsd::cxx::tree::severity::error, where, 0, 0, message));
}

// Collects every warning, error and fatal error of the parse; the first
// error stops it.
class CollectingErrorHandler : public xml::DOMErrorHandler {
public:
    explicit CollectingErrorHandler(Diagnostics& diagnostics) : mDiagnostics(diagnostics) {}

    bool handleError(const xml::DOMError& error) override
    {
        const bool warning = error.getSeverity() == xml::DOMError::DOM_SEVERITY_WARNING;
        const xml::DOMLocator* where = error.getLocation();
        mDiagnostics.push_back(xsd::cxx::tree::error<char>(
            warning ? xsd::cxx::tree::severity::warning : xsd::cxx::tree::severity::error,
            where != nullptr ? toUtf8(where->getURI()) : std::string(),
            where != nullptr ? static_cast<unsigned long>(where->getLineNumber()) : 0,
            where != nullptr ? static_cast<unsigned long>(where->getColumnNumber()) : 0, toUtf8(error.getMessage())));
        if (!warning) {
            mFailed = true;
        }
        return warning;
    }

    bool failed() const { return mFailed; }

private:
    Diagnostics& mDiagnostics;
    bool mFailed = false;
};

struct ParserRelease {
    void operator()(xml::DOMLSParser* parser) const { parser->release(); }
};
struct DocumentRelease {
    void operator()(xml::DOMDocument* document) const { document->release(); }
};

// Parses and validates the document against the program's hot-key schema,
// loaded by the program itself: a document may declare no DTD (so it has no
// entities of its own), nothing outside is resolved, the schema hints of the
// document are not followed, and the security manager's limits are on.
std::unique_ptr<xml::DOMDocument, DocumentRelease> parseValidated(const std::string& path,
                                                                  const std::string& schemaPath)
{
    Diagnostics diagnostics;
    CollectingErrorHandler errors(diagnostics);
    xml::SecurityManager security;

    static const XMLCh kLs[] = {xml::chLatin_L, xml::chLatin_S, xml::chNull};
    xml::DOMImplementation* implementation = xml::DOMImplementationRegistry::getDOMImplementation(kLs);
    std::unique_ptr<xml::DOMLSParser, ParserRelease> parser(
        implementation->createLSParser(xml::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr));
    xml::DOMConfiguration* config = parser->getDomConfig();
    config->setParameter(xml::XMLUni::fgDOMComments, false);
    config->setParameter(xml::XMLUni::fgDOMDatatypeNormalization, true);
    config->setParameter(xml::XMLUni::fgDOMEntities, false);
    config->setParameter(xml::XMLUni::fgDOMNamespaces, true);
    config->setParameter(xml::XMLUni::fgDOMElementContentWhitespace, false);
    config->setParameter(xml::XMLUni::fgDOMValidate, true);
    config->setParameter(xml::XMLUni::fgDOMDisallowDoctype, true);
    config->setParameter(xml::XMLUni::fgXercesSchema, true);
    config->setParameter(xml::XMLUni::fgXercesSchemaFullChecking, false);
    config->setParameter(xml::XMLUni::fgXercesLoadExternalDTD, false);
    config->setParameter(xml::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    config->setParameter(xml::XMLUni::fgXercesLoadSchema, false);
    config->setParameter(xml::XMLUni::fgXercesUseCachedGrammarInParse, true);
    config->setParameter(xml::XMLUni::fgXercesValidationErrorAsFatal, true);
    config->setParameter(xml::XMLUni::fgXercesUserAdoptsDOMDocument, true);
    config->setParameter(xml::XMLUni::fgXercesSecurityManager, &security);
    config->setParameter(xml::XMLUni::fgDOMErrorHandler, &errors);

    try {
        const XmlText schemaName(schemaPath);
        xml::LocalFileInputSource schemaSource(schemaName.get());
        xml::Wrapper4InputSource schemaInput(&schemaSource, false);
        if (parser->loadGrammar(&schemaInput, xml::Grammar::SchemaGrammarType, true) == nullptr || errors.failed()) {
            addDiagnostic(diagnostics, schemaPath, "the hot-key schema cannot be read");
            throw ParsingFailure(diagnostics);
        }
        const XmlText documentName(path);
        xml::LocalFileInputSource documentSource(documentName.get());
        xml::Wrapper4InputSource documentInput(&documentSource, false);
        std::unique_ptr<xml::DOMDocument, DocumentRelease> document(parser->parse(&documentInput));
        if (document == nullptr || errors.failed()) {
            if (diagnostics.empty()) {
                addDiagnostic(diagnostics, path, "the document cannot be read");
            }
            throw ParsingFailure(diagnostics);
        }
        return document;
    } catch (const xml::XMLException& failure) {
        addDiagnostic(diagnostics, path, toUtf8(failure.getMessage()));
    } catch (const xml::DOMException& failure) {
        addDiagnostic(diagnostics, path, toUtf8(failure.getMessage()));
    }
    throw ParsingFailure(diagnostics);
}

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
    XercesSession session;
    std::vector<UserHotkeyCommand> commands;
    {
        const auto document = parseValidated(path, schemaPath);
        std::unique_ptr<UserHotkeysType> root;
        try {
            root = UserHotkeys(*document, xml_schema::flags::dont_initialize | xml_schema::flags::dont_validate);
        } catch (const ParsingFailure&) {
            throw;
        } catch (const xml_schema::exception& failure) {
            Diagnostics diagnostics;
            addDiagnostic(diagnostics, path, failure.what());
            throw ParsingFailure(diagnostics);
        }
        const productType& product = root->product();
        if (needsFileVersionCheck(product.productVersion()) && product.fileVersion() < kHotkeysFileVersion) {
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
    return major == 11 && minor >= 4;
}
