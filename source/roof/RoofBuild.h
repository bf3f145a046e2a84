#pragma once
// The automatic roofs of a document, as the document-wide rebuild drives them.
#include <cstdint>
#include <vector>

class Document;
class lobject;

// The roof-related objects of every floor (roof planes, gutters, soffits),
// gathered before the roofs are built again; each roof plane is prepared.
void collectRoofObjects(Document& document, std::vector<lobject*>& objects);
// Builds the document's automatic roofs; flags are the rebuild flags masked
// to 0x61.
void buildRoofs(Document& document, uint16_t flags);
// Completes the gathered roof objects after the roofs were built.
void finishRoofObjects(Document& document, std::vector<lobject*>& objects);

// Roof framing, as the framing rebuild drives it. Due when the roof settings'
// build-now byte is set, or when their automatic byte is set and a floor has
// a roof that needs framing.
bool roofFramingDue(Document& document);
// Frames the roofs of every floor.
void buildRoofFraming(Document& document);
// After the roof framing ran: the build-now request is cleared and the roofs
// hear that their framing changed.
void finishRoofFraming(Document& document);
