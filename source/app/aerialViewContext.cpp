#include "app/aerialViewContext.h"

#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "model/layerGroup.h"
#include "model/layerSetPreset.h"
#include "shell/TovelView.h"

namespace {

constexpr const char* kAerialViewContextSource = "AerialView";

} // namespace

aerialViewContext::aerialViewContext(TovelView* view, host::DCHolderPtr holder)
    : windContext(view, std::move(holder)), mAerialView(view)
{
    if (mAerialView == nullptr) {
        getMessagingSystem().assertionFailed(kAerialViewContextSource, __LINE__, -1, "mView");
        return;
    }
    // The layers as the document shows them in overviews, when it keeps a
    // set for that.
    layerGroup& layers = getLayerGroup();
    mSavedSetName = layers.getCurrentSetName();
    if (const Document* document = mAerialView->getDocument()) {
        layers.setCurrentSet(document->getLayerSetPresetName(kAerialViewSet));
    }
    mSavedReferenceDisplay = mAerialView->isShowingReference();
    mAerialView->setShowReference(false);
    mSavedThickLines = isThickLines();
    setThickLines(false);
}

aerialViewContext::~aerialViewContext()
{
    if (mAerialView == nullptr) {
        return;
    }
    getLayerGroup().setCurrentSet(mSavedSetName);
    mAerialView->setShowReference(mSavedReferenceDisplay);
    setThickLines(mSavedThickLines);
}
