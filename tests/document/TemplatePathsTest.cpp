// Where the templates are found, and which paths name a template.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "shell/AppPaths.h"
#include "shell/PrefMgr.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/TemplatePaths.h"

namespace {

using testing_support::PreferenceGuard;

// Checks how a template setting becomes a path and which paths count as templates. The tests write
// settings through the preference manager and the program folder, then call the lookup functions,
// which answer from that shared state. A test that changes any of it first builds a
// TemplateSettings, so that the old state can be put back at the end.
constexpr int kPlanTemplate = 125;
constexpr int kLayoutTemplate = 126;
constexpr int kMetricTemplate = 128;
constexpr int kMetricLayoutTemplate = 129;

// Keeps the template preferences, the user settings folder and the program
// folder for a test.
struct TemplateSettings {
    PreferenceGuard plan{kPlanTemplate};
    PreferenceGuard layout{kLayoutTemplate};
    PreferenceGuard metric{kMetricTemplate};
    PreferenceGuard metricLayout{kMetricLayoutTemplate};
    PreferenceGuard settings{kPrefUserSettingsFolder};
    struct ProgramFolder {
        // Read when the guard is built, so the guard must exist before a test calls
        // setProgramFolder; the destructor then writes this value back, also when a test ends
        // early.
        std::string saved = getProgramFolder();
        ~ProgramFolder() { setProgramFolder(saved); }
    } programFolder;
};

TEST(TemplatePaths, EachUnitSystemAndKindHasItsPreference)
{
    // The first argument chooses metric, the second layout. The numbers skip 127, so they can't be
    // computed as 125 + 2 * metric + layout.
    EXPECT_EQ(getTemplatePreference(false, false), 125);
    EXPECT_EQ(getTemplatePreference(false, true), 126);
    EXPECT_EQ(getTemplatePreference(true, false), 128);
    EXPECT_EQ(getTemplatePreference(true, true), 129);

    TemplateSettings keep;
    getPrefMgr().setText(kLayoutTemplate, "/t/layout.layout");
    EXPECT_EQ(getTemplateSetting(false, true), "/t/layout.layout");
}

TEST(TemplatePaths, EmptyAbsoluteAndRelativeSettings)
{
    TemplateSettings keep;
    const auto root = testing_support::makeTempFolder("templates");
    const std::string settings = (root / "settings").string();
    // The program folder ends in a slash and the settings folder doesn't; the expected paths below
    // are joined on that basis.
    const std::string program = (root / "program").string() + "/";
    std::filesystem::create_directories(root / "settings" / "Templates");
    std::filesystem::create_directories(root / "program");
    // Each file exists in one folder only, so the path returned tells which folder it was found
    // in.
    testing_support::writeFile(root / "settings" / "Templates" / "Found.plan", "");
    testing_support::writeFile(root / "program" / "Beside.plan", "");
    setProgramFolder(program);
    getPrefMgr().setText(kPrefUserSettingsFolder, settings);
    const std::string folder = settings + "/Templates/";

    // An empty setting gives the Templates folder itself, with its closing slash and no file name.
    getPrefMgr().setText(kMetricTemplate, "");
    EXPECT_EQ(getTemplatePath(true, false), folder);

    // An absolute setting comes back unchanged, although the test makes no such file.
    getPrefMgr().setText(kPlanTemplate, "/elsewhere/Plan Template.plan");
    EXPECT_EQ(getTemplatePath(false, false), "/elsewhere/Plan Template.plan");

    // A .plan name in a layout preference is still found: the lookup doesn't depend on the
    // extension.
    getPrefMgr().setText(kLayoutTemplate, "Found.plan");
    EXPECT_EQ(getTemplatePath(false, true), folder + "Found.plan");
    getPrefMgr().setText(kLayoutTemplate, "Beside.plan");
    EXPECT_EQ(getTemplatePath(false, true), program + "Beside.plan");
    // A name found in neither folder is returned as it was set, still relative.
    getPrefMgr().setText(kMetricLayoutTemplate, "Nowhere.layout");
    EXPECT_EQ(getTemplatePath(true, true), "Nowhere.layout");

    // A relative settings folder is taken below the program folder.
    getPrefMgr().setText(kPrefUserSettingsFolder, "Settings");
    // No Settings folder was made below the program folder, so the path is built without needing
    // it to exist.
    getPrefMgr().setText(kMetricTemplate, "");
    EXPECT_EQ(getTemplatePath(true, false), program + "Settings/Templates/");
}

TEST(TemplatePaths, TemplateNamesCompareWithoutLetterCase)
{
    TemplateSettings keep;
    getPrefMgr().setText(kPlanTemplate, "/T/Imperial Plan.plan");
    getPrefMgr().setText(kMetricTemplate, "/T/Metric Plan.plan");
    getPrefMgr().setText(kLayoutTemplate, "/T/Imperial.layout");
    getPrefMgr().setText(kMetricLayoutTemplate, "/T/Metric.layout");

    EXPECT_TRUE(isTemplatePath("/t/imperial plan.PLAN", false, false));
    // The path matches the imperial plan only, so asking about the metric plan must fail.
    EXPECT_FALSE(isTemplatePath("/t/imperial plan.PLAN", true, false));
    // The closing space counts: names are compared without case but are not trimmed.
    EXPECT_FALSE(isTemplatePath("/T/Imperial Plan.plan ", false, false));
    EXPECT_TRUE(isAnyTemplatePath("/T/METRIC.layout"));
    EXPECT_TRUE(isAnyTemplatePath("/T/Imperial.layout"));
    EXPECT_FALSE(isAnyTemplatePath("/T/House.plan"));
}

} // namespace
