#pragma once
// The drawing context of one paint of the aerial view: a context over the
// aerial view's picture for the front plan view, which shows the plan with
// the document's layer set for overviews, without its reference floor and
// in hairlines. What it changes of the view and the layers is put back when
// it ends.
#include <string>

#include "draw/windContext.h"

class aerialViewContext : public windContext {
public:
    aerialViewContext(TovelView* view, host::DCHolderPtr holder);
    ~aerialViewContext() override;
    aerialViewContext(const aerialViewContext&) = delete;
    aerialViewContext& operator=(const aerialViewContext&) = delete;

    bool isAerialView() const override { return true; }

private:
    TovelView* mAerialView = nullptr;
    std::string mSavedSetName;
    bool mSavedReferenceDisplay = false;
    bool mSavedThickLines = false;
};
