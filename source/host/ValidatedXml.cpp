/*
 * Turns XML from a file, a memory buffer or another input source into a DOM document owned by the
 * caller, or throws with the diagnostics gathered on the way. The entry points wrap their input
 * and hand it to one common routine, which configures a fresh parser, loads the schema into its
 * grammar cache if there is one, and then parses. An error handler fills the diagnostics and
 * raises a failure flag that decides whether the result is accepted. The parse functions do not
 * set Xerces up themselves, so a XercesSession must be alive before the call and until the
 * returned document is released.
 */
#include "host/ValidatedXml.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>
#include <xercesc/validators/common/Grammar.hpp>

namespace validated_xml {

namespace xml = xercesc;

namespace {

// Copies the text out of the buffer Xerces allocates and gives that buffer back; null text becomes
// an empty string.
std::string transcodeToUtf8(const XMLCh* text)
{
    if (text == nullptr) {
        return {};
    }
    char* bytes = xml::XMLString::transcode(text);
    std::string result = bytes != nullptr ? bytes : "";
    xml::XMLString::release(&bytes);
    return result;
}

// Owns the Xerces string for a path while an input source is built from it. Copying is disabled
// because two owners would release the same buffer.
class TranscodedText {
public:
    explicit TranscodedText(const std::string& text) : mText(xml::XMLString::transcode(text.c_str())) {}
    ~TranscodedText() { xml::XMLString::release(&mText); }
    TranscodedText(const TranscodedText&) = delete;
    TranscodedText& operator=(const TranscodedText&) = delete;
    const XMLCh* get() const { return mText; }

private:
    XMLCh* mText;
};

// Collects every warning, error and fatal error of the parse; the first
// error stops it.
class CollectingErrorHandler : public xml::DOMErrorHandler {
public:
    explicit CollectingErrorHandler(Diagnostics& diagnostics) : mDiagnostics(diagnostics) {}

    bool handleError(const xml::DOMError& error) override
    {
        const bool warning = error.getSeverity() == xml::DOMError::DOM_SEVERITY_WARNING;
        // An error may come without a location; it is then recorded with an empty name and
        // position 0, 0.
        const xml::DOMLocator* where = error.getLocation();
        mDiagnostics.push_back(xsd::cxx::tree::error<char>(
            warning ? xsd::cxx::tree::severity::warning : xsd::cxx::tree::severity::error,
            where != nullptr ? transcodeToUtf8(where->getURI()) : std::string(),
            where != nullptr ? static_cast<unsigned long>(where->getLineNumber()) : 0,
            where != nullptr ? static_cast<unsigned long>(where->getColumnNumber()) : 0,
            transcodeToUtf8(error.getMessage())));
        if (!warning) {
            mFailed = true;
        }
        // True lets the parser go on, so warnings are collected without ending the parse.
        return warning;
    }

    bool failed() const { return mFailed; }

private:
    Diagnostics& mDiagnostics;
    bool mFailed = false;
};

// Xerces objects made by the DOM implementation are given back through release(), not delete.
struct ParserRelease {
    void operator()(xml::DOMLSParser* parser) const { parser->release(); }
};

} // namespace

XercesSession::XercesSession()
{
    xml::XMLPlatformUtils::Initialize();
}

XercesSession::~XercesSession()
{
    // Each session ends exactly the one Initialize its constructor made, which is why sessions
    // cannot be copied.
    xml::XMLPlatformUtils::Terminate();
}

void addDiagnostic(Diagnostics& diagnostics, const std::string& where, const std::string& message)
{
    // Line and column are 0, as these messages concern a whole file or input.
    diagnostics.push_back(xsd::cxx::tree::error<char>(xsd::cxx::tree::severity::error, where, 0, 0, message));
}

namespace {

// Parses the input; with a schema path it is validated against that schema.
DocumentPtr parseSafely(xml::InputSource& input, const std::string& where, const std::string* schemaPath,
                        const std::string& schemaWhat)
{
    const bool validate = schemaPath != nullptr;
    // The diagnostics, the handler and the security manager are declared before the parser because
    // it keeps pointers to them; being destroyed in reverse order, they outlive it.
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
    config->setParameter(xml::XMLUni::fgDOMValidate, validate);
    config->setParameter(xml::XMLUni::fgDOMDisallowDoctype, true);
    config->setParameter(xml::XMLUni::fgXercesSchema, validate);
    config->setParameter(xml::XMLUni::fgXercesSchemaFullChecking, false);
    config->setParameter(xml::XMLUni::fgXercesLoadExternalDTD, false);
    config->setParameter(xml::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    // Schema locations named in the document are not loaded, so the grammar cached by loadGrammar
    // below is what validation has to work with. The next setting makes the parse use that cache;
    // without it the elements would count as undeclared.
    config->setParameter(xml::XMLUni::fgXercesLoadSchema, false);
    config->setParameter(xml::XMLUni::fgXercesUseCachedGrammarInParse, true);
    config->setParameter(xml::XMLUni::fgXercesValidationErrorAsFatal, true);
    // Hands the document over to the caller. Otherwise the parser would destroy it on its own
    // release, and the returned DocumentPtr would point to freed memory.
    config->setParameter(xml::XMLUni::fgXercesUserAdoptsDOMDocument, true);
    config->setParameter(xml::XMLUni::fgXercesSecurityManager, &security);
    config->setParameter(xml::XMLUni::fgDOMErrorHandler, &errors);

    // Xerces exceptions are turned into ParsingFailure below, so callers handle one type. The
    // ParsingFailure thrown inside the block matches neither handler and passes straight through.
    try {
        if (validate) {
            const TranscodedText schemaName(*schemaPath);
            xml::LocalFileInputSource schemaSource(schemaName.get());
            // False leaves ownership with the stack object; the wrapper would otherwise delete it.
            // The same holds for the document input below.
            xml::Wrapper4InputSource schemaInput(&schemaSource, false);
            // Must come before the parse; the last argument puts the grammar into the cache.
            if (parser->loadGrammar(&schemaInput, xml::Grammar::SchemaGrammarType, true) == nullptr ||
                errors.failed()) {
                addDiagnostic(diagnostics, *schemaPath, schemaWhat + " cannot be read");
                throw ParsingFailure(diagnostics);
            }
        }
        xml::Wrapper4InputSource documentInput(&input, false);
        DocumentPtr document(parser->parse(&documentInput));
        // A document alone does not prove success: parse can return what it had built when an
        // error stopped it, so the flag is tested as well.
        if (document == nullptr || errors.failed()) {
            // Keeps the exception from ever being thrown without a message.
            if (diagnostics.empty()) {
                addDiagnostic(diagnostics, where, "the document cannot be read");
            }
            throw ParsingFailure(diagnostics);
        }
        return document;
    } catch (const xml::XMLException& failure) {
        addDiagnostic(diagnostics, where, transcodeToUtf8(failure.getMessage()));
    } catch (const xml::DOMException& failure) {
        addDiagnostic(diagnostics, where, transcodeToUtf8(failure.getMessage()));
    }
    // Reached only after one of the handlers above has added its message.
    throw ParsingFailure(diagnostics);
}

} // namespace

DocumentPtr parseValidated(xml::InputSource& input, const std::string& where, const std::string& schemaPath,
                           const std::string& schemaWhat)
{
    // Passing a schema path, even an empty one, is what turns validation on.
    return parseSafely(input, where, &schemaPath, schemaWhat);
}

DocumentPtr parseUnvalidatedFile(const std::string& path)
{
    const TranscodedText documentName(path);
    xml::LocalFileInputSource source(documentName.get());
    // The null schema path switches off validation and the schema load; the other parser settings
    // stay the same.
    return parseSafely(source, path, nullptr, {});
}

DocumentPtr parseValidatedFile(const std::string& path, const std::string& schemaPath, const std::string& schemaWhat)
{
    const TranscodedText documentName(path);
    xml::LocalFileInputSource source(documentName.get());
    return parseValidated(source, path, schemaPath, schemaWhat);
}

DocumentPtr parseValidatedText(const std::string& text, const std::string& where, const std::string& schemaPath,
                               const std::string& schemaWhat)
{
    // The buffer is not copied or adopted, so text must stay unchanged until the parse is done.
    // The name given by where identifies it in error locations.
    xml::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text.data()), text.size(), where.c_str(), false);
    return parseValidated(source, where, schemaPath, schemaWhat);
}

} // namespace validated_xml
