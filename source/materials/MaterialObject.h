#pragma once
// The part of a plan object that holds the object's own surface materials.
#include <cstdint>

class MaterialImageCollector;

class MaterialObject {
public:
    MaterialObject() = default;
    MaterialObject(const MaterialObject&) = default;
    MaterialObject& operator=(const MaterialObject&) = default;
    virtual ~MaterialObject() = default;

    // Adds the image files of the part's own materials; a part that holds no
    // materials of its own adds none.
    virtual void collectImages(MaterialImageCollector&, int32_t) const {}
};
