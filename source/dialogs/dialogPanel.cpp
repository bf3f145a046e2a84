/*
 * Passes item changes of one dialog page to the owner dialog under the page number kept by
 * initPage, and reaches the owner's view, document and plan defaults, giving null without an
 * owner.
 */
#include "dialogs/dialogPanel.h"

#include "dialogs/modalDialog.h"
#include "document/Document.h"

int dialogPanel::initPage(int page)
{
    // The item calls below pass this number, so initPage has to run before them; until then it is
    // -1.
    mPage = static_cast<int16_t>(page);
    mInitialised = true;
    return page;
}

TovelView* dialogPanel::getView() const
{
    return mOwner != nullptr ? mOwner->getViewPtr() : nullptr;
}

Document* dialogPanel::getDocument() const
{
    return mOwner != nullptr ? mOwner->getDocPtr() : nullptr;
}

genPlanInfo* dialogPanel::getGenInfo() const
{
    Document* document = getDocument();
    return document != nullptr ? document->getGenInfo() : nullptr;
}

void dialogPanel::setItemEnabled(int32_t itemId, bool enabled)
{
    if (mOwner != nullptr) {
        mOwner->setItemEnabled(itemId, enabled, mPage);
    }
}

void dialogPanel::setItemVisible(int32_t itemId, bool visible)
{
    if (mOwner != nullptr) {
        mOwner->setItemVisible(itemId, visible, mPage);
    }
}
