#pragma once
// Small services of dialogs: a note that lets a caller report a problem once
// per document, and the default arguments of property controls.
#include <array>
#include <cstdint>
#include <string>

class Document;
class plan;

// The documents a caller has reported, each by its first-floor plan.
struct ReportedDocuments {
    static constexpr int16_t kCapacity = 10;
    std::array<const plan*, kCapacity> plans{};
    int16_t count = 0;
};

// True when the caller need not report for the document: it has no first
// floor, was noted already, or the list is full. Otherwise the document is
// noted, the list keeps only the documents shown by an open plan view, and
// the answer is false.
bool noteDocumentOnce(const Document* document, ReportedDocuments& reported);

// The lower limit of double-valued property controls that have none.
double getLowestDouble();
// The default text of property controls.
std::string makeEmptyString();
