#include "edit/CopyData.h"

#include <memory>
#include <utility>

#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "draw/windContext.h"
#include "edit/CopyManager.h"
#include "edit/FrameCommands.h"
#include "edit/PlanCopyData.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "foundation/devTrans.h"
#include "host/DrawDevice.h"
#include "shell/CommandIds.h"
#include "shell/TovelView.h"
#include "shell/WindowRect.h"
#include "text/RichText.h"
#include "text/TextBox.h"
#include "text/textObj.h"
#include "view3d/viewScene.h"

namespace {

PasteImageChooser& imageChooser()
{
    static PasteImageChooser chooser;
    return chooser;
}

PastedBoxConfirmer& boxConfirmer()
{
    static PastedBoxConfirmer confirmer;
    return confirmer;
}

// The defaults' slot of the rich text box.
constexpr int kDefaultRichTextBoxSlot = 35;

// The plan point in the middle of the view's window, in whole pixels; false
// when the window has no client area.
bool viewCentre(TovelView& view, Location2& centre)
{
    host::DevRect client;
    if (!host::getWindowClientRect(view.getWindow(), client)) {
        return false;
    }
    centre = view.getTransform().deviceToPlan(
        Location2((client.left + client.right) / 2, (client.top + client.bottom) / 2));
    return true;
}

// The box fills most of what the view shows, centred in it. The context's
// visible area is the view's window itself, not the margin drawing adds
// around it.
void placeBoxInView(TextBox& box, TovelView& view)
{
    const WindowRect device = view.getDeviceRect();
    if (device.width() <= 0 || device.height() <= 0) {
        return;
    }
    windContext context(&view, host::DCHolderPtr());
    context.setVisibleRect(ContextRect{static_cast<double>(device.left), static_cast<double>(device.top),
                                       static_cast<double>(device.right), static_cast<double>(device.bottom)});
    box.fitToView(&context);
}

// The default rich text box of the document's defaults, as a new box.
std::unique_ptr<TextBox> newDefaultTextBox(Document& document)
{
    if (genPlanInfo* defaults = document.getGenInfo()) {
        if (const auto* prototype = dynamic_cast<const TextBox*>(defaults->getDefaultObject(kDefaultRichTextBoxSlot))) {
            if (auto* copy = dynamic_cast<TextBox*>(prototype->clone())) {
                return std::unique_ptr<TextBox>(copy);
            }
        }
    }
    return std::unique_ptr<TextBox>(createDefaultTextBox(&document));
}

// "Text cannot be pasted into a 3D view."
constexpr int kNoTextIn3DView = 272032278;

// A 3D view takes no text: the user is told so.
bool refusesText(const basePlan& destination)
{
    if (dynamic_cast<const viewScene*>(&destination) == nullptr) {
        return false;
    }
    getMessagingSystem().report(__FILE_NAME__, __LINE__, kInformation, kNoTextIn3DView, nullptr, {});
    return true;
}

// The destination's document; its plan defaults must be there.
Document& destinationDocument(basePlan& destination)
{
    Document* document = destination.getDocument();
    if (document == nullptr || document->getGenInfo() == nullptr) {
        VIX_THROW(kVixNullPointer, "pln->getDoc().getGenInfo()");
    }
    return *document;
}

} // namespace

PasteImageChooser setPasteImageChooser(PasteImageChooser chooser)
{
    return std::exchange(imageChooser(), std::move(chooser));
}

PastedBoxConfirmer setPastedBoxConfirmer(PastedBoxConfirmer confirmer)
{
    return std::exchange(boxConfirmer(), std::move(confirmer));
}

// --- Pictures ---------------------------------------------------------------------------

void ImageCopyData::readFromClipboard()
{
    clear();
    ClipboardContent content;
    if (ClipboardAccess::getInstance().read(kClipBitmap, content) && content.bitmap && content.bitmap->isValid()) {
        mBitmap = std::move(*content.bitmap);
    }
}

void ImageCopyData::getBounds(BoundingBox& box) const
{
    const int32_t halfWidth = mBitmap.width / 2;
    const int32_t halfHeight = mBitmap.height / 2;
    box.extendXY(Location2(-halfWidth, -halfHeight));
    box.extendXY(Location2(halfWidth, halfHeight));
}

bool ImageCopyData::paste(pasteInfo& info, std::vector<lobject*>& pasted)
{
    const PasteImageChooser& chooser = imageChooser();
    if (!hasData() || !chooser) {
        return false;
    }
    lobject* made = nullptr;
    const bool done = chooser(mBitmap, info, made);
    if (made != nullptr) {
        if (info.destPlan != nullptr) {
            addPastedToPlan(*info.destPlan, {made});
        }
        pasted.push_back(made);
    }
    return done;
}

// --- Text -------------------------------------------------------------------------------

void HeldTextCopyData::getBounds(BoundingBox& box) const
{
    box.extendXY(Location2(-40.0, -40.0));
    box.extendXY(Location2(40.0, 40.0));
}

// --- Rich text --------------------------------------------------------------------------

void RichTextCopyData::readFromClipboard()
{
    clear();
    ClipboardContent content;
    if (ClipboardAccess::getInstance().read(kClipRichText, content) && content.richText) {
        mText = std::move(*content.richText);
    }
}

bool RichTextCopyData::paste(pasteInfo& info, std::vector<lobject*>& pasted)
{
    if (info.destPlan == nullptr || !hasData() || refusesText(*info.destPlan)) {
        return false;
    }
    Document& document = destinationDocument(*info.destPlan);
    if (info.view == nullptr) {
        VIX_THROW(kVixNullPointer, "pasteInfo.view");
    }
    std::unique_ptr<TextBox> box = newDefaultTextBox(document);
    box->setSourceText(RichText(mText));
    box->update();
    box->initForPlan(info.destPlan, nullptr);
    placeBoxInView(*box, *info.view);
    const PastedBoxConfirmer& confirmer = boxConfirmer();
    if (confirmer && !confirmer(*box, info)) {
        // The user closed the dialog without keeping the box: nothing more
        // is said about it.
        info.messageShown = true;
        return false;
    }
    lobject* made = box.release();
    addPastedToPlan(*info.destPlan, {made});
    pasted.push_back(made);
    return true;
}

// --- Plain text -------------------------------------------------------------------------

void TextCopyData::readFromClipboard()
{
    clear();
    ClipboardContent content;
    if (ClipboardAccess::getInstance().read(kClipText, content) && content.text) {
        mText = std::move(*content.text);
    }
}

bool TextCopyData::paste(pasteInfo& info, std::vector<lobject*>& pasted)
{
    if (info.destPlan == nullptr || !hasData() || refusesText(*info.destPlan)) {
        return false;
    }
    Document& document = destinationDocument(*info.destPlan);
    // It lands in the middle of the view's window, in a box of the plan's
    // default text, so that it reads across as a text placed by hand does.
    Location2 centre(0.0, 0.0);
    if (info.view != nullptr) {
        viewCentre(*info.view, centre);
    }
    std::unique_ptr<textObj> text(createTextObject(mText, centre, 0.0, &document));
    text->initForPlan(info.destPlan, nullptr);
    text->fitToText();
    lobject* made = text.release();
    addPastedToPlan(*info.destPlan, {made});
    pasted.push_back(made);
    return true;
}

// --- File names -------------------------------------------------------------------------

void FilenameCopyData::readFromClipboard()
{
    clear();
    ClipboardContent content;
    if (ClipboardAccess::getInstance().read(kClipFileNames, content) && content.fileNames) {
        mFileNames = std::move(*content.fileNames);
    }
}

bool FilenameCopyData::paste(pasteInfo&, std::vector<lobject*>&)
{
    // The frame opens each as it opens a file dropped on it.
    for (const std::string& name : mFileNames) {
        postFrameCommandWithText(kCommandPastedFileName, name);
    }
    return !mFileNames.empty();
}

// --- Metafiles --------------------------------------------------------------------------

void MetafileCopyData::readFromClipboard()
{
    clear();
    ClipboardContent content;
    if (ClipboardAccess::getInstance().read(kClipEnhMetafile, content) && content.metafile) {
        mMetafile = std::move(*content.metafile);
    }
}

bool MetafileCopyData::paste(pasteInfo&, std::vector<lobject*>&)
{
    // The system clipboard carries drawings as SVG, which a metafile box
    // cannot hold: nothing is placed.
    return false;
}

std::unique_ptr<CopyDataBase> createCopyData(int32_t kind)
{
    switch (kind) {
    case kClipModelObjects:
        return std::make_unique<PlanCopyData>();
    case kClipBitmap:
        return std::make_unique<ImageCopyData>();
    case kClipText:
        return std::make_unique<TextCopyData>();
    case kClipEditAreaModelObjects:
        return std::make_unique<EditAreaPlanCopyData>();
    case kClipEnhMetafile:
        return std::make_unique<MetafileCopyData>();
    case kClipFileNames:
        return std::make_unique<FilenameCopyData>();
    case kClipRichText:
        return std::make_unique<RichTextCopyData>();
    default:
        return nullptr;
    }
}
