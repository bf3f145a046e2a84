#include "model/managedDocument.h"

#include "document/Document.h"
#include "document/baseIOStream.h"

managedDocument::managedDocument() : mIDManager(this) {}

managedDocument::~managedDocument() = default;

managedDocument* getManagedDocument(const baseIOStream& stream)
{
    return stream.getManagedDocument();
}
