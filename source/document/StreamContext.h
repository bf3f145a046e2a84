#pragma once
// Keeps the context values of a stream (the document objects join, the
// identity space of streams without a document, the plan being read and the
// owner objects are attached to) for the duration of a read or write, and
// puts the previous values back on every way out.
#include "document/baseIOStream.h"

class StreamContextGuard {
public:
    StreamContextGuard(baseIOStream& stream, Document* document, basePlan* plan, lobject* owner)
        : mStream(stream), mDocument(stream.getDocument()),
          mManaged(stream.getDocument() != nullptr ? nullptr : stream.getManagedDocument()),
          mPlan(stream.getCurrentPlan()), mOwner(stream.getOwnerObject()), mCompact(stream.isCompactObjects())
    {
        mStream.setDocument(document);
        mStream.setCurrentPlan(plan);
        mStream.setOwnerObject(owner);
    }
    ~StreamContextGuard()
    {
        mStream.setManagedDocument(mManaged);
        mStream.setDocument(mDocument);
        mStream.setCurrentPlan(mPlan);
        mStream.setOwnerObject(mOwner);
        mStream.setCompactObjects(mCompact);
    }
    StreamContextGuard(const StreamContextGuard&) = delete;
    StreamContextGuard& operator=(const StreamContextGuard&) = delete;

private:
    baseIOStream& mStream;
    Document* mDocument;
    managedDocument* mManaged;
    basePlan* mPlan;
    lobject* mOwner;
    bool mCompact;
};

// Marks a part that an object stores untagged inside its own record (a
// sheet header, a camera of a floor): while it reads, the innermost record has
// no length of its own, so that a part whose class cannot read its data yet
// reads nothing instead of taking the rest of the surrounding record for its
// own. The surrounding record's length still lets the reader step over the
// whole object.
class UntaggedPartScope {
public:
    explicit UntaggedPartScope(baseIOStream& stream) : mStream(stream) { mStream.pushRecordEnd(baseIOStream::kNoRecordEnd); }
    ~UntaggedPartScope() { mStream.popRecordEnd(); }
    UntaggedPartScope(const UntaggedPartScope&) = delete;
    UntaggedPartScope& operator=(const UntaggedPartScope&) = delete;

private:
    baseIOStream& mStream;
};
