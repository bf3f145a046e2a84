#pragma once
// Plan objects on their way through the clipboard: a whole document, never
// shown and never saved, whose first floor holds copies of the copied
// objects where they were, together with the blocks, meshes and materials
// those name. It travels as the bytes the plan-file writer makes of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edit/CopyData.h"

class Document;
class basePlan;
class lobject;
class plan;

class PlanCopyData : public CopyDataBase {
public:
    PlanCopyData();
    ~PlanCopyData() override;
    PlanCopyData(const PlanCopyData&) = delete;
    PlanCopyData& operator=(const PlanCopyData&) = delete;

    // Forgets the held document.
    void clear() override;
    bool hasData() const override { return mDocument != nullptr; }
    // Copies of the objects (those that are stored; members travel inside
    // their owners) on the payload's floor 1 where they stand, with the
    // blocks, meshes and materials they name, put on the clipboard. False
    // when nothing could travel or the clipboard refused it.
    bool copyFrom(Document& document, const std::vector<lobject*>& objects) override;
    // The held objects as new objects of the request's plan, moved so that
    // the centre of their bounds lands on the click, free objects put into
    // the walls there. Objects the plan refuses are left out and named.
    // False when nothing was placed; a paste that fails on its way is
    // reported and leaves the plan as it was.
    bool paste(pasteInfo& info, std::vector<lobject*>& pasted) override;
    // The payload's bytes in its plan format, and for a copy of one object
    // the standard form other programs paste (a text, a rich text, a
    // picture).
    bool putOnClipboard() override;
    void readFromClipboard() override;
    // The bounds of the held objects where they were copied.
    void getBounds(BoundingBox& box) const override;
    bool pastesWithoutPlacement() const override { return false; }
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

protected:
    // Whether the bytes travel in the edit-area plan format.
    virtual bool isEditAreaFormat() const { return false; }

private:
    // The paste itself, which may throw.
    bool placeHeldObjects(pasteInfo& info, std::vector<lobject*>& pasted);

    std::unique_ptr<Document> mDocument;
    // What a copy of one object offers other programs beside the plan.
    ClipboardContent mSingleFormats;
};

// The same payload offered in the edit-area plan format.
class EditAreaPlanCopyData : public PlanCopyData {
protected:
    bool isEditAreaFormat() const override { return true; }
};

// Adds to the plan's own objects every pasted object that did not join a
// list of the floor as it was told its plan (walls join the wall list,
// cabinets the cabinet list): the floor deletes what its lists hold, so
// nothing may be held twice.
void addPastedToPlan(basePlan& target, const std::vector<lobject*>& objects);

// Drops every object that is a member of another listed object (it travels
// with its owner) and later duplicates, keeping the order otherwise.
void removeMemberObjects(std::vector<lobject*>& objects);
