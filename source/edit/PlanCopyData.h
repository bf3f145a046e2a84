#pragma once
// Plan objects on their way through the clipboard: a whole document, never
// shown and never saved, whose first floor holds copies of the copied
// objects where they were, together with the blocks, meshes and materials
// those name. It travels as the bytes the plan-file writer makes of it.
#include <cstdint>
#include <memory>
#include <vector>

class Document;
class lobject;
class plan;

class PlanCopyData {
public:
    PlanCopyData();
    ~PlanCopyData();
    PlanCopyData(const PlanCopyData&) = delete;
    PlanCopyData& operator=(const PlanCopyData&) = delete;

    // Forgets the held document.
    void clear();
    bool hasData() const { return mDocument != nullptr; }
    // An empty payload document: its defaults, the clipboard-document mark
    // and floor 1.
    void reset();
    Document* getDocument() const { return mDocument.get(); }
    // Floor 1 of the payload; null when empty.
    plan* getFloor() const;

    // Every object of the payload's floors that can be copied, members of
    // other listed objects left out (they travel with their owner), each
    // once, in floor order.
    std::vector<lobject*> collectObjects() const;

    // The payload written with the plan-file writer into memory; empty when
    // the write failed or nothing is held.
    std::vector<uint8_t> toBytes() const;
    // Reads the payload from bytes of any origin: false (nothing held) when
    // they are not a complete plan document.
    bool fromBytes(const std::vector<uint8_t>& bytes);

private:
    std::unique_ptr<Document> mDocument;
};

// Drops every object that is a member of another listed object (it travels
// with its owner) and later duplicates, keeping the order otherwise.
void removeMemberObjects(std::vector<lobject*>& objects);
