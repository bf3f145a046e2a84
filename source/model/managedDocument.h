#pragma once
// The base of every document whose objects have identities: the plan and
// layout documents, and the documents that hold the contents of CAD blocks.
#include "model/idManager.h"

class baseIOStream;

class managedDocument {
public:
    managedDocument();
    virtual ~managedDocument();
    managedDocument(const managedDocument&) = delete;
    managedDocument& operator=(const managedDocument&) = delete;

    idManager& getIDManager() { return mIDManager; }
    const idManager& getIDManager() const { return mIDManager; }

private:
    idManager mIDManager;
};

// The document that objects read from a stream join: the stream's document,
// or null when it has none.
managedDocument* getManagedDocument(const baseIOStream& stream);
