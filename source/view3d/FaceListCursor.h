#pragma once
// Walks a floor's face list, stepping over the slots of faces taken out.
#include <memory>
#include <vector>

#include "view3d/Face.h"

class FaceListCursor {
public:
    // Before the first face of the list; a null list has none.
    explicit FaceListCursor(const std::vector<std::unique_ptr<Face>>* faces) : mFaces(faces) {}

    // The next face after the last one answered, skipping empty slots; null
    // past the end, and at once without a list.
    Face* next()
    {
        if (mFaces == nullptr) {
            return nullptr;
        }
        while (++mPosition < static_cast<int64_t>(mFaces->size())) {
            if (Face* face = (*mFaces)[static_cast<size_t>(mPosition)].get()) {
                return face;
            }
        }
        mPosition = static_cast<int64_t>(mFaces->size());
        return nullptr;
    }
    // The list position of the face last answered; -1 before the first.
    int64_t position() const { return mPosition; }

private:
    const std::vector<std::unique_ptr<Face>>* mFaces = nullptr;
    int64_t mPosition = -1;
};
