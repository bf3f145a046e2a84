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
#include "dialogwidgets/PropertyControl.h"

template <typename T> class SparsePtrArray;
class lobject;
class moldingItem;
class moldingObject;
class urlItem;
class wxWindow;

// The page keeps the moldings it shows (slots may be empty, the panel owns
// none of them), the selected slot and whether its controls are usable.
class MoldingPanel : public dialogPanel {
public:
    // Items the molding page and the pages built on it share.
    static constexpr int32_t kProfileItem = 9001;
    static constexpr int32_t kSharedItems[6] = {9005, 9007, 9004, 9001, 9002, 9006};

    // The list, its buttons and the selected molding's sizes.
    static constexpr int32_t kListItem = 9002;
    static constexpr int32_t kAddNewItem = 9003;
    static constexpr int32_t kDeleteItem = 9004;
    static constexpr int32_t kGroupItem = 9005;
    static constexpr int32_t kPreviewItem = 9006;
    static constexpr int32_t kSelectItem = 9007;
    static constexpr int32_t kHeightItem = 9009;
    static constexpr int32_t kWidthItem = 9011;
    static constexpr int32_t kOffsetItem = 9013;
    static constexpr int32_t kFromTopItem = 9014;
    static constexpr int32_t kFromBottomItem = 9015;
    static constexpr int32_t kInsideItem = 9016;
    // The button that only pages built on this one use.
    static constexpr int32_t kExtraItem = 9017;
    // The library gave neither a molding nor a cross-section.
    static constexpr int kNoMoldingChosenMessage = 272032116;

    explicit MoldingPanel(modalDialog* owner);
    ~MoldingPanel() override;

    int getTemplateId() const override { return 960; }
    const std::string& getTitle() const override;
    void buildPage(wxWindow* pageWindow) override;
    int initPage(int page) override;
    int onCommand(int32_t itemId, uint32_t command, wxWindow* control) override;
    void itemLostFocus(int32_t itemId, wxWindow* control) override;
    void itemClicked(int32_t itemId, wxWindow* control) override;
    bool validate() override;
    void apply() override;

    // Whether the objects carried equal molding lists when the page was
    // loaded; a page that is not active edits nothing and OK leaves the
    // objects' moldings alone.
    bool isActive() const { return mActive; }
    // The list being edited (a copy of the objects' own); null when the
    // dialog's objects carry no molding lists.
    const SparsePtrArray<moldingObject*>* getWorkingList() const { return mWorking.get(); }

    void setMoldings(std::vector<moldingObject*> moldings) { mMoldings = std::move(moldings); }
    const std::vector<moldingObject*>& getMoldings() const { return mMoldings; }
    // The selected slot; -1 for none.
    int32_t getSelectedIndex() const { return mSelected; }
    void setSelectedIndex(int32_t index) { mSelected = index; }
    bool isPanelEnabled() const { return mEnabled; }

    // The page's controls usable or not.
    virtual void enableControls(bool enabled);
    // The list as the page shows it (the base page draws no list of its own).
    virtual void showList() {}
    // The selected molding takes a new profile (the page's own kind).
    virtual void newProfile() {}
    // The list shown again, the dialog's preview redrawn and its materials
    // marked changed.
    void refresh();

    // The library chooser opened from "Add New..." or "Select...", on the
    // selected molding (or a blank one): the library item taken goes into
    // the list (takeChosen). Nothing changes after Cancel.
    void chooseFromLibrary(int32_t button);
    // The item taken in the library becomes a molding of the list: after
    // "Add New..." appended and selected (a further choice then replaces
    // it), after "Select..." in the selected molding's place. An object that
    // is neither a molding nor a cross-section is reported and changes
    // nothing; false then.
    bool takeChosen(const lobject* chosen, const std::string& elementName);
    // The preview of the selected molding's cross-section; null before the
    // page is shown.
    const moldingItem* getPreview() const { return mPreview.get(); }
    // The library button pressed last: "Select..." after an addition.
    int32_t getPendingButton() const { return mPendingButton; }

protected:
    // The molding of a slot; null for an empty slot or one beyond the list.
    moldingObject* moldingAt(int32_t index) const;

private:
    // Copies the first object's list for editing, when the dialog's objects
    // carry molding lists; the page is active when every list matches it.
    void loadWorkingList();
    // The combo box's lines, its selection and the selected molding's items.
    void fillList();
    void showSelectedMolding();
    void deleteSelected();
    // The enabled state of the items that follow the selected molding.
    void enableForSelection(const moldingObject* molding);
    // The selected molding takes the value of an edit that changed.
    void takeValue(int32_t itemId);

    std::vector<moldingObject*> mMoldings;
    int32_t mSelected = -1;
    bool mEnabled = true;
    bool mActive = true;
    bool mBuilt = false;
    int32_t mPendingButton = kAddNewItem;
    std::unique_ptr<SparsePtrArray<moldingObject*>> mWorking;
    PropertyControl<double> mHeightControl;
    PropertyControl<double> mWidthControl;
    PropertyControl<double> mOffsetControl;
    std::unique_ptr<moldingItem> mPreview;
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
