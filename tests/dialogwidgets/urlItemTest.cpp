// Link addresses of dialogs: only web addresses reach the browser, and what
// cannot be opened is reported with its address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frameWindow.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "dialogwidgets/urlItem.h"

namespace {

using testing_support::HookGuard;
using testing_support::ReportWatch;

TEST(LinkAddress, OnlyWebAddressesAreOpened)
{
    struct Case {
        const char* address;
        const char* opened; // null: refused
    };
    const std::vector<Case> cases = {
        {"https://example.com/page?x=1", "https://example.com/page?x=1"},
        {"http://example.com", "http://example.com"},
        {"www.example.com/help", "http://www.example.com/help"},
        {"ftp://example.com/file", nullptr},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"example.com", nullptr},
        {"https://user@example.com/", nullptr},
        {"https://example.com/a b", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::vector<std::string> opened;
        HookGuard opener(setDocumentOpener, [&](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        ReportWatch watch;
        EXPECT_EQ(openLinkAddress(c.address), c.opened != nullptr);
        if (c.opened != nullptr) {
            EXPECT_EQ(opened, std::vector<std::string>{c.opened});
            EXPECT_EQ(watch.countCode(272030040), 0);
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(watch.countCode(272030040), 1);
            EXPECT_EQ(watch.count(c.address), 1);
        }
    }
}

TEST(LinkAddress, AnEmptyAddressOrABrowserThatFailsIsHandled)
{
    HookGuard failing(setDocumentOpener, [](const std::string&) { return false; });
    ReportWatch watch;
    EXPECT_FALSE(openLinkAddress(""));
    EXPECT_EQ(watch.countCode(272030040), 0);
    EXPECT_FALSE(openLinkAddress("https://example.com"));
    EXPECT_EQ(watch.countCode(272030040), 1);
}

} // namespace
