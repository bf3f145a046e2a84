#pragma once
// The moldings page of object dialogs, and the manufacturer page of objects
// that carry manufacturer information. Their items come with the moldings
// and the library data; the dialog keeps the molding page always and the
// manufacturer page only when a manufacturer was found.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/dialogPanel.h"

class lobject;

class MoldingPanel : public dialogPanel {
public:
    using dialogPanel::dialogPanel;

    int getTemplateId() const override { return 960; }
    const std::string& getTitle() const override;
};

class ManufacturerPanel : public dialogPanel {
public:
    ManufacturerPanel(modalDialog* owner, const std::vector<lobject*>& objects);

    int getTemplateId() const override { return 1301; }
    const std::string& getTitle() const override;
    // The manufacturer shown; -1 when no object has manufacturer information.
    int32_t getManufacturerId() const { return mManufacturerId; }

private:
    std::vector<lobject*> mObjects;
    int32_t mManufacturerId = -1;
};
