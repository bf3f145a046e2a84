#include "dialogs/ObjectPanels.h"

#include "cad/ArrowInterface.h"
#include "dialogs/attributesDlg.h"
#include "model/fillStyle.h"
#include "model/lobject.h"
#include "shell/StringTable.h"

namespace {

// Resource ids of the page titles.
constexpr int kArrowTitle = 2215;
constexpr int kLineStyleTitle = 2216;
constexpr int kFillStyleTitle = 2217;
constexpr int kHandrailTitle = 2219;
constexpr int kLabelTitle = 2220;
constexpr int kMaterialsTitle = 2601;

} // namespace

template <typename Edited>
ObjectPanel<Edited>::ObjectPanel(attributesDlg* owner, int templateId, int titleId)
    : dialogPanel(owner), mTemplateId(templateId), mTitle(loadResourceString(titleId))
{
}

ArrowPanel::ArrowPanel(attributesDlg* owner) : ObjectPanel(owner, 963, kArrowTitle)
{
    for (lobject* object : owner->getObjects()) {
        auto* arrows = dynamic_cast<ArrowInterface*>(object);
        if (arrows != nullptr && arrows->canHaveArrows()) {
            mEdited.push_back(arrows);
        }
    }
}

FillStylePanel::FillStylePanel(attributesDlg* owner) : ObjectPanel(owner, 962, kFillStyleTitle)
{
    for (lobject* object : owner->getObjects()) {
        const lobject* geometry = object != nullptr ? object->getGeometryObject() : nullptr;
        // The page writes the fill of the geometry it was given.
        if (auto* fill = dynamic_cast<FillInterface*>(const_cast<lobject*>(geometry))) {
            mEdited.push_back(fill);
        }
    }
}

LineStylePanel::LineStylePanel(attributesDlg* owner) : ObjectPanel(owner, 961, kLineStyleTitle)
{
    for (lobject* object : owner->getObjects()) {
        const lobject* geometry = object != nullptr && object->isCADObject() ? object->getGeometryObject() : nullptr;
        if (geometry != nullptr) {
            mEdited.push_back(geometry);
        }
    }
}

MaterialPanel::MaterialPanel(attributesDlg* owner) : ObjectPanel(owner, 964, kMaterialsTitle)
{
    for (lobject* object : owner->getObjects()) {
        if (object != nullptr) {
            mEdited.push_back(object);
        }
    }
}

labelPanel::labelPanel(attributesDlg* owner) : ObjectPanel(owner, 965, kLabelTitle)
{
    // No object kind carries a plan label yet; the page is kept without
    // objects, as it is for a selection without labels.
}

const std::string& HandrailPanel::getTitle() const
{
    static const std::string title = loadResourceString(kHandrailTitle);
    return title;
}

template class ObjectPanel<ArrowInterface>;
template class ObjectPanel<FillInterface>;
template class ObjectPanel<const lobject>;
template class ObjectPanel<lobject>;
