#pragma once
// Reading the program's own XML documents safely: Xerces is set up around
// each read, a document may declare no DTD (so it has no entities of its
// own), nothing outside is resolved, the document's schema hints are not
// followed (the program's installed schema is always the one used), and the
// security manager's limits are on. Only the readers of XML include this.
#include <memory>
#include <string>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/sax/InputSource.hpp>
#include <xsd/cxx/tree/exceptions.hxx>

namespace validated_xml {

// Xerces is set up for one read and shut down after it (its own count keeps
// other users' set-up alive).
class XercesSession {
public:
    XercesSession();
    ~XercesSession();
    XercesSession(const XercesSession&) = delete;
    XercesSession& operator=(const XercesSession&) = delete;
};

struct DocumentRelease {
    void operator()(xercesc::DOMDocument* document) const { document->release(); }
};
using DocumentPtr = std::unique_ptr<xercesc::DOMDocument, DocumentRelease>;

using Diagnostics = xsd::cxx::tree::diagnostics<char>;
using ParsingFailure = xsd::cxx::tree::parsing<char>;

void addDiagnostic(Diagnostics& diagnostics, const std::string& where, const std::string& message);

// Parses the input (named by where in diagnostics) and validates it against
// the schema file; throws ParsingFailure with every diagnostic collected.
// schemaWhat names the schema in the message when it cannot be read.
DocumentPtr parseValidated(xercesc::InputSource& input, const std::string& where, const std::string& schemaPath,
                           const std::string& schemaWhat);
// The same over a file.
DocumentPtr parseValidatedFile(const std::string& path, const std::string& schemaPath, const std::string& schemaWhat);
// A file read with the same safety but checked against no schema: for
// telling what a document is before it is validated.
DocumentPtr parseUnvalidatedFile(const std::string& path);
// The same over text in memory.
DocumentPtr parseValidatedText(const std::string& text, const std::string& where, const std::string& schemaPath,
                               const std::string& schemaWhat);

} // namespace validated_xml
