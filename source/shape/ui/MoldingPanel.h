#pragma once
// The moldings page of object dialogs, and the manufacturer page of objects
// that carry manufacturer information. Their items come with the moldings
// and the library data; the dialog keeps the molding page always and the
// manufacturer page only when a manufacturer was found.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialogPanel.h"

class lobject;
class urlItem;
class wxWindow;

class MoldingPanel : public dialogPanel {
public:
    using dialogPanel::dialogPanel;

    int getTemplateId() const override { return 960; }
    const std::string& getTitle() const override;
};

// The manufacturer's name, web link, phone, fax, logo and e-mail, shown
// when every edited object names one and the same known manufacturer.
class ManufacturerPanel : public dialogPanel {
public:
    // The page's items.
    static constexpr int32_t kNameItem = 101;
    static constexpr int32_t kWebItem = 102;
    static constexpr int32_t kPhoneItem = 103;
    static constexpr int32_t kFaxItem = 104;
    static constexpr int32_t kLogoItem = 105;
    static constexpr int32_t kEmailItem = 106;

    ManufacturerPanel(modalDialog* owner, const std::vector<lobject*>& objects);
    ~ManufacturerPanel() override;

    int getTemplateId() const override { return 1301; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    // The manufacturer shown; -1 when the objects name none, several, or
    // one the table does not know.
    int32_t getManufacturerId() const { return mManufacturerId; }
    // The address the web link opens: the maker's redirect page with the
    // manufacturer's address as its query; empty without an address.
    std::string getLinkAddress() const;

private:
    std::vector<lobject*> mObjects;
    int32_t mManufacturerId = -1;
    std::unique_ptr<urlItem> mLink;
};
