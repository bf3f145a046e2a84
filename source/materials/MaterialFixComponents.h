#pragma once
// The material parts of an object read from a file that can only be matched
// to the document's materials once the whole document is read: they say
// whether they still need that, and then fix their owner's material records.
class lobject;

class MaterialFixComponents {
public:
    virtual ~MaterialFixComponents() = default;
    virtual bool needsFix() const = 0;
    virtual void fixMaterials(lobject& owner) = 0;
};
