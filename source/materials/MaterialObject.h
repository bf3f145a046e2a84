#pragma once
// The part of a plan object that holds the object's own surface materials.

class MaterialObject {
public:
    MaterialObject() = default;
    MaterialObject(const MaterialObject&) = default;
    MaterialObject& operator=(const MaterialObject&) = default;
    virtual ~MaterialObject() = default;
};
