// The display option bytes a plan file holds: a new plan saved at once has
// the defaults' own bytes; a plan read and saved again has them brought up
// to date as reading a file of this program does.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"

namespace {

using Options = std::array<uint8_t, 16>;

// The 16 option bytes after the creator stamp (int16 259, int16 9).
Options optionBytesOf(const std::filesystem::path& path)
{
    const std::string bytes = testing_support::readFile(path);
    const std::string stamp("\x03\x01\x09\x00", 4);
    const size_t at = bytes.find(stamp);
    Options options{};
    if (at == std::string::npos || at + stamp.size() + options.size() > bytes.size()) {
        ADD_FAILURE() << "no creator stamp in " << path;
        return options;
    }
    std::copy_n(bytes.begin() + static_cast<long>(at + stamp.size()), options.size(), options.begin());
    return options;
}

struct OptionCase {
    bool metric;
    Options saved;   // a new plan saved at once
    Options resaved; // the same plan read and saved again
};

TEST(NewPlanOptionBytes, ANewPlanSavesTheDefaultsBytesAndAReadOneTheFixedUpBytes)
{
    const OptionCase cases[] = {
        {false,
         {0x34, 0x67, 0xC0, 0x20, 0x00, 0x44, 0x00, 0xC0, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0x54, 0x63, 0xC0, 0x20, 0x00, 0x44, 0x00, 0xC0, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {true,
         {0x30, 0x67, 0xC0, 0x20, 0x01, 0x44, 0x00, 0xC0, 0x01, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00},
         {0x50, 0x63, 0xC0, 0x20, 0x01, 0x44, 0x00, 0xC0, 0x01, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    const std::filesystem::path folder = testing_support::makeTempFolder("new-plan-options");
    testing_support::PreferencesGuard preferences;
    testing_support::VariableGuard<double> pick(gPickDistance);
    testing_support::ReportWatch watch;
    for (const OptionCase& c : cases) {
        UnitSystemGuard units(c.metric);
        const std::filesystem::path first = folder / (c.metric ? "metric.plan" : "imperial.plan");
        const std::filesystem::path second = folder / (c.metric ? "metric-again.plan" : "imperial-again.plan");
        std::shared_ptr<Document> made;
        newBlankDocument(made, false);
        ASSERT_NE(made, nullptr);
        ASSERT_EQ(made->saveToFile(first.string(), true), 0);
        EXPECT_EQ(optionBytesOf(first), c.saved) << (c.metric ? "metric" : "imperial");
        made.reset();

        std::shared_ptr<Document> opened;
        ASSERT_TRUE(openDocument(first.string(), opened));
        ASSERT_EQ(opened->saveToFile(second.string(), true), 0);
        EXPECT_EQ(optionBytesOf(second), c.resaved) << (c.metric ? "metric" : "imperial");
        opened.reset();
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
