#pragma once
// A material fix a floor keeps while a document is read: the material parts
// to fix and the object that owns them (neither owned by the record).
class MaterialFixComponents;
class lobject;

struct materialFixRecord {
    MaterialFixComponents* mfdComponents = nullptr;
    lobject* mfdOwner = nullptr;

    // Both are given and the parts still need fixing.
    bool needsFix() const;
    // The parts fix their owner's material records; a record without parts
    // or owner is a failed check and does nothing.
    void apply() const;
};
