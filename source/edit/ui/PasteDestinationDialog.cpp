#include "edit/ui/PasteDestinationDialog.h"

#include <memory>

#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app/frameWindow.h"
#include "dialogs/DialogRunner.h"
#include "dialogs/DialogUtilities.h"
#include "edit/CopyData.h"
#include "edit/CopyManager.h"
#include "edit/edit.h"
#include "images/CreateFromImageStrategy.h"
#include "images/bmpBox.h"
#include "images/imageObj.h"
#include "model/lobject.h"
#include "shell/TovelView.h"

int32_t gLastPasteImageChoice = PasteDestinationDialog::kPicture;

namespace {

// The dialog opens this far right of and below its parent's corner.
constexpr int kOffsetFromParent = 40;

std::unique_ptr<imageObj> imageOfClipboardBitmap(const ClipboardBitmap& bitmap)
{
    if (!bitmap.isValid()) {
        return nullptr;
    }
    wxImage image(bitmap.width, bitmap.height, false);
    unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < bitmap.pixels.size(); ++i) {
        const uint32_t pixel = bitmap.pixels[i];
        rgb[3 * i] = static_cast<unsigned char>((pixel >> 16) & 0xff);
        rgb[3 * i + 1] = static_cast<unsigned char>((pixel >> 8) & 0xff);
        rgb[3 * i + 2] = static_cast<unsigned char>(pixel & 0xff);
    }
    return std::make_unique<imageObj>(image);
}

} // namespace

PasteDestinationDialog::PasteDestinationDialog(TovelView* view, coreWindow* parent, const ClipboardBitmap& bitmap)
    : modalDialog(view, parent != nullptr ? parent : gFrameWindow, kTemplate, kDialogBox), mView(view), mBitmap(bitmap)
{
}

void PasteDestinationDialog::buildPage(int, wxWindow* window)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxVERTICAL, window, "Paste Image As");
    wxWindow* box = group->GetStaticBox();
    group->Add(new wxRadioButton(box, kBackdropButton, "Backdrop", wxDefaultPosition, wxDefaultSize, wxRB_GROUP), 0,
               wxALL, 4);
    group->Add(new wxRadioButton(box, kImageButton, "Image"), 0, wxALL, 4);
    group->Add(new wxRadioButton(box, kMaterialButton, "Material"), 0, wxALL, 4);
    group->Add(new wxRadioButton(box, kPictureButton, "Picture"), 0, wxALL, 4);
    column->Add(group, 1, wxEXPAND | wxALL, 6);
    addButtonRow(window, column, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {kDialogHelpButtonId, "Help"}});
    window->SetSizer(column);
}

void PasteDestinationDialog::initDialog(long)
{
    mChoice.attach(this, {{kPictureButton, kPicture}, {kBackdropButton, kBackdrop}, {kImageButton, kImage},
                          {kMaterialButton, kMaterial}});
    mChoice.setValue(gLastPasteImageChoice);
    if (wxWindow* parent = GetParent()) {
        const wxPoint corner = parent->GetScreenPosition();
        Move(corner.x + kOffsetFromParent, corner.y + kOffsetFromParent);
    }
}

int32_t PasteDestinationDialog::getShownChoice()
{
    return mChoice.getValue();
}

bool PasteDestinationDialog::makeFromPicture(int32_t choice, const ClipboardBitmap& bitmap, TovelView* view,
                                             lobject*& made)
{
    made = nullptr;
    const std::unique_ptr<imageObj> picture = imageOfClipboardBitmap(bitmap);
    if (picture == nullptr) {
        return false;
    }
    switch (choice) {
    case kPicture:
        // Into the plan of the view pasted into; pasted with no plan view to
        // go to, the front plan window (or the first open one) takes it.
        if (view != nullptr && !view->is3DView() && view->getBasePlanPtr() != nullptr) {
            made = createBmpBoxFromImage(view, picture.get());
        } else {
            made = BmpBoxFromImageStrategy().create(*picture);
        }
        return true;
    case kBackdrop:
        made = BackdropFromImageStrategy().create(*picture);
        return true;
    case kImage:
        made = ImageFromImageStrategy().create(*picture);
        return true;
    case kMaterial:
        made = MaterialFromImageStrategy().create(*picture);
        return true;
    default:
        return false;
    }
}

void PasteDestinationDialog::applyPage(int)
{
    const int32_t choice = mChoice.getValue();
    mDone = makeFromPicture(choice, mBitmap, mView, mResult);
    if (mDone) {
        gLastPasteImageChoice = choice;
    }
}

bool pastePictureAsChosen(const ClipboardBitmap& bitmap, pasteInfo& info, lobject*& made)
{
    made = nullptr;
    if (hasDialogRunner()) {
        DialogRequest request;
        request.resourceId = PasteDestinationDialog::kTemplate;
        request.title = "Paste Image";
        request.buttons = {"OK", "Cancel", "Help"};
        request.text = "Backdrop\nImage\nMaterial\nPicture\n";
        const int32_t choice = runDialog(request, gLastPasteImageChoice);
        if (choice < 0 || !PasteDestinationDialog::makeFromPicture(choice, bitmap, info.view, made)) {
            return false;
        }
        gLastPasteImageChoice = choice;
        return true;
    }
    PasteDestinationDialog dialog(info.view, nullptr, bitmap);
    if (dialog.doModal() <= 0) {
        return false;
    }
    made = dialog.getResult();
    return dialog.isDone();
}

void installPasteDialogs()
{
    setPasteImageChooser(&pastePictureAsChosen);
    // The pasted box is kept when the user closes its dialog with OK.
    setPastedBoxConfirmer([](lobject& box, pasteInfo& info) {
        if (info.view == nullptr) {
            return false;
        }
        edit shown(*info.view);
        shown.selectObjects({&box});
        return box.openDialog(shown) > 0;
    });
}
