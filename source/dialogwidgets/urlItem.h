#pragma once
// A web link in a dialog: the static text of the template shown as a blue
// underlined address that opens in the user's browser when clicked.
#include <cstdint>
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
