#pragma once
// A web link in a dialog: the static text of the template shown as a blue
// underlined address that opens in the user's browser when clicked.
#include <cstdint>
#include <memory>
#include <string>

#include "dialogs/windowItem.h"

class urlItem : public windowItem {
public:
    urlItem(modalDialog* dialog, int32_t itemId);

    void setUrl(const std::string& address) { mAddress = address; }
    const std::string& getUrl() const { return mAddress; }

    void onCreate() override;
    void onButtonDown(uint32_t flags, int32_t x, int32_t y, int doubleClick) override;

private:
    std::string mAddress;
};

// Opens a link address in the browser: only http and https addresses (one
// that starts with "www." is taken for http); anything else, or a browser
// that does not start, is reported with the address. True when opened; an
// empty address does nothing.
bool openLinkAddress(const std::string& address);

// The prefix that the addresses of dialog links go through (a redirecting
// page of the maker's server whose query takes the address); empty, the
// default, opens the address itself.
void setLinkRedirectPrefix(std::string prefix);
const std::string& getLinkRedirectPrefix();
// The address to open for a link: the address itself, or the prefix and the
// address percent-encoded.
std::string redirectedAddress(const std::string& address);

// A text with a web address in it, shown in two items of a dialog: the words
// before the first "www." in the text item and the rest as a link. An item
// pair whose part is empty hides its caption item.
struct urlLabelInfo {
    int16_t textCaptionId;
    int16_t linkCaptionId;
    int16_t textId;
    int16_t linkId;
    modalDialog* owner;
    std::string text;
};

class urlLabel {
public:
    explicit urlLabel(const urlLabelInfo& info);

    const std::string& getTextPart() const { return mTextPart; }
    const std::string& getAddressPart() const { return mAddressPart; }
    urlItem* getLink() const { return mLink.get(); }

private:
    urlLabelInfo mInfo;
    std::string mTextPart;
    std::string mAddressPart;
    std::unique_ptr<urlItem> mLink;
};
