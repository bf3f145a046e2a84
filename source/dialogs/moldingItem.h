#pragma once
// The preview of a molding's cross-section in a dialog: a white field with
// the cross-section's name and its outline drawn to fit. The item draws into
// the control it takes over; the cross-section stays its owner's.
#include <cstdint>

#include "dialogs/windowItem.h"

class TovelView;
class drawingContext;
class lobject;
struct IntRect;

class moldingItem : public windowItem {
public:
    // The room kept free inside the field, and the most characters of the
    // name shown.
    static constexpr int kInset = 5;
    static constexpr size_t kNameLength = 20;

    moldingItem(modalDialog* dialog, int32_t itemId, TovelView* view);

    // The cross-section shown (not owned; null for none); the field is
    // drawn again.
    void setProfile(const lobject* profile);
    const lobject* getProfile() const { return mProfile; }

    // The field's content in the rectangle (pixels of the context): the
    // outline of the cross-section fitted inside the inset rectangle.
    void drawOutline(drawingContext& context, const IntRect& rectangle) const;
    bool onPaint() override;

private:
    void redraw();

    TovelView* mView = nullptr;
    const lobject* mProfile = nullptr;
};
