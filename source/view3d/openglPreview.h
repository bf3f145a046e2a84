#pragma once
// The small OpenGL window of material dialogs: it stands in the place of a
// dialog item and shows the material it is given on a flat square (its
// texture picture, tinted when the material blends colour and texture, or
// its colour), repainting on request. It keeps one display list and one
// texture, and frees them with its context when the dialog closes.
#include <cstdint>
#include <memory>

#include "foundation/rgbColor.h"

class TovelView;
class matDesc;
class modalDialog;
class wxWindow;

class openglPreview {
public:
    // Made over the placeholder item of the dialog's page (-1 the current
    // page): the window takes the item's place and size, and the item is
    // hidden. Without the item nothing is shown.
    openglPreview(TovelView* view, modalDialog* dialog, int32_t placeholderId, int32_t windowId, int page = -1);
    ~openglPreview();
    openglPreview(const openglPreview&) = delete;
    openglPreview& operator=(const openglPreview&) = delete;

    void setMaterial(std::shared_ptr<matDesc> material);
    const std::shared_ptr<matDesc>& getMaterial() const { return mMaterial; }
    // Builds the square again from the material and repaints.
    void refresh();
    // Frees the display list, the texture and the context (the dialog is
    // closing); a later paint makes them again.
    void release();

    wxWindow* getWindow() const;
    // What the last paint put in the middle of the square, read back from
    // the picture drawn; false before anything was drawn.
    bool getDrawnCentre(rgbColor& colour) const;

private:
    class Canvas;
    TovelView* mView = nullptr;
    std::shared_ptr<matDesc> mMaterial;
    Canvas* mCanvas = nullptr;
};
