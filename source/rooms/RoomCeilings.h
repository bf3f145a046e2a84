#pragma once
// Repairs of the ceilings of rooms, run by the document-wide rebuild.
class Document;

// Repairs every room ceiling of the document.
void fixAllRoomCeilings(Document& document);
