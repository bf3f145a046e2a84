#pragma once
// Metafiles placed in plans: a box that shows a vector picture stretched into
// its rectangle. The box and the picture's own size are in place, so that
// the box can be edited in its dialog keeping the picture's aspect ratio;
// the metafile itself, its drawing and its stored data are not read yet.
#include <cstdint>

#include "cad/BoxInterface.h"
#include "model/PendingObject.h"

class MetaFileBox : public PendingObject<MetaFileBox, "MetaFileBox", 295, 295, BoxInterface> {
public:
    MetaFileBox() = default;
    MetaFileBox(const MetaFileBox& other) = default;

    lobject* clone() const override { return new MetaFileBox(*this); }
    // It keeps the aspect ratio of its picture.
    bool isMetaFile() const override { return true; }
    // It opens its own dialog.
    bool isManagedObject() const override { return true; }

    // The picture's size in its own units; 0 for an empty picture.
    int32_t getPictureWidth() const { return mPictureWidth; }
    int32_t getPictureHeight() const { return mPictureHeight; }
    void setPictureSize(int32_t width, int32_t height)
    {
        mPictureWidth = width;
        mPictureHeight = height;
    }

    // The "Metafile Box Specification" dialog over the selection; its answer.
    int32_t openDialog(edit& controller) override;

private:
    int32_t mPictureWidth = 0;
    int32_t mPictureHeight = 0;
};
