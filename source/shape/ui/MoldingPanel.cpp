#include "shape/ui/MoldingPanel.h"

#include "model/lobject.h"
#include "shape/ManufacturerTable.h"
#include "shell/StringTable.h"

const std::string& MoldingPanel::getTitle() const
{
    static const std::string title = loadResourceString(2218);
    return title;
}

ManufacturerPanel::ManufacturerPanel(modalDialog* owner, const std::vector<lobject*>& objects)
    : dialogPanel(owner), mObjects(objects)
{
    // The page shows the manufacturer of the first object that has one.
    for (const lobject* object : mObjects) {
        const ManufacturerRef* reference = object != nullptr ? object->getManufacturerRef() : nullptr;
        if (reference != nullptr && reference->getId() != ManufacturerRef::kNone) {
            mManufacturerId = reference->getId();
            break;
        }
    }
}

const std::string& ManufacturerPanel::getTitle() const
{
    static const std::string title = loadResourceString(2224);
    return title;
}
