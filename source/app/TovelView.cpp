#include "app/TovelView.h"

#include <array>
#include <cstddef>

#include "document/Document.h"
#include "model/layerGroup.h"

namespace {

struct ViewTable {
    std::array<TovelView*, kMaxViews> slots{};
    TovelView* front = nullptr;
};

ViewTable& viewTable()
{
    static ViewTable table;
    return table;
}

} // namespace

TovelView* getViewSlot(int index)
{
    if (index < 0 || index >= kMaxViews) {
        return nullptr;
    }
    return viewTable().slots[static_cast<size_t>(index)];
}

void setViewSlot(int index, TovelView* view)
{
    if (index >= 0 && index < kMaxViews) {
        viewTable().slots[static_cast<size_t>(index)] = view;
    }
}

TovelView* getFrontView()
{
    return viewTable().front;
}

void setFrontView(TovelView* view)
{
    viewTable().front = view;
}

const layerGroup& TovelView::getLayerGroupConst() const
{
    if (mDocument) {
        return mDocument->getLayerGroupConst();
    }
    return staticDefaultMainGroup();
}

layerGroup& TovelView::getLayerGroup()
{
    if (mDocument) {
        return mDocument->getLayerGroup();
    }
    return staticDefaultMainGroup();
}

genPlanInfo* TovelView::getGenInfo() const
{
    return mDocument != nullptr ? mDocument->getGenInfo() : nullptr;
}
