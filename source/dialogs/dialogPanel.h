#pragma once
// One page of a property-sheet dialog. A panel keeps no window of its own: it
// works on the items of its page through the owner dialog, by item id and
// page number, and the dialog hands it every event of its page.
#include <cstdint>
#include <string>

class Document;
class TovelView;
class genPlanInfo;
class modalDialog;
class wxWindow;

class dialogPanel {
public:
    explicit dialogPanel(modalDialog* owner) : mOwner(owner) {}
    virtual ~dialogPanel() = default;
    dialogPanel(const dialogPanel&) = delete;
    dialogPanel& operator=(const dialogPanel&) = delete;

    virtual int getTemplateId() const = 0;
    virtual const std::string& getTitle() const { return mTitle; }
    // The page was made: its number is kept and the panel counts as shown.
    virtual int initPage(int page);
    virtual bool isInitialised() const { return mInitialised; }
    virtual bool validate() { return true; }
    virtual void apply() {}
    virtual void cancel() {}
    // A command of an item: the command word carries the notification code
    // in its high half.
    virtual int onCommand(int32_t /*itemId*/, uint32_t /*command*/, wxWindow* /*control*/) { return 1; }
    virtual void paint() {}
    virtual void redisplayValues() {}
    virtual void pageActivated() {}
    virtual bool queryFlag() const { return false; }
    virtual void itemChanged(int32_t /*itemId*/, wxWindow* /*control*/) {}
    virtual void itemLostFocus(int32_t /*itemId*/, wxWindow* /*control*/) {}
    virtual void itemClicked(int32_t /*itemId*/, wxWindow* /*control*/) {}

    // Makes the controls of the page in its window, with the item ids of the
    // page's layout as window ids, before initPage binds them.
    virtual void buildPage(wxWindow* /*pageWindow*/) {}

    modalDialog* getOwner() const { return mOwner; }
    int16_t getPage() const { return mPage; }
    // The owner's view and its document and plan defaults; null without them.
    TovelView* getView() const;
    Document* getDocument() const;
    genPlanInfo* getGenInfo() const;
    // Items of the panel's own page; nothing without an owner.
    void setItemEnabled(int32_t itemId, bool enabled);
    void setItemVisible(int32_t itemId, bool visible);

private:
    modalDialog* mOwner;
    int16_t mPage = -1;
    std::string mTitle;
    bool mInitialised = false;
};
