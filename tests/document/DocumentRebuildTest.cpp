// The document-wide rebuild: when it runs, the order of its named steps, and
// that it never counts as a change of the document.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SaveUndoTestSupport.h"
#include "document/genPlanInfo.h"
#include "roof/roofParms.h"

namespace {

using testing_support::makePlanDocument;

// The timer report of one rebuild, from the debugger output.
std::string rebuildReport(Document& document, uint16_t flags, bool onlyIfNeeded)
{
    testing::internal::CaptureStderr();
    document.BuildRoofFloorsCeilings(flags, onlyIfNeeded);
    return testing::internal::GetCapturedStderr();
}

// The checkpoints of the report, in order: each line "From a to b ....
// seconds" names the checkpoint b; the timer's own first and last are left out.
// The steps of the rebuild's own timer; the passes it runs (the platform
// rebuild) time their steps in reports of their own.
std::vector<std::string> stepsIn(const std::string& report)
{
    std::vector<std::string> steps;
    std::istringstream lines(report);
    std::string line;
    std::string previous;
    std::string timer;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.find_first_not_of('=') == std::string::npos) {
            timer = previous;
        }
        previous = line;
        const size_t to = line.find(" to ");
        if (timer != "BuildRoofFloorsCeilings" || line.rfind("From ", 0) != 0 || to == std::string::npos) {
            continue;
        }
        std::string label = line.substr(to + 4);
        label = label.substr(0, label.find(".."));
        while (!label.empty() && (label.back() == ' ' || label.back() == '.')) {
            label.pop_back();
        }
        if (label != "Timer Output") {
            steps.push_back(label);
        }
    }
    return steps;
}

const std::vector<std::string> kAllSteps = {"room::fixAllRoomCeiling", "makeAllRoofs",     "Begin makeAllPlats",
                                            "validateFloorsCeilings",  "makeAllPlats",     "updateAllSections",
                                            "makeFootTopText",         "afterBFC",         "Finish makeAllPlats",
                                            "buildFascia",             "autoFrameDecks"};

TEST(DocumentRebuild, EveryStepRunsInOrderAndTheDocumentStaysUnchanged)
{
    auto document = makePlanDocument();
    genPlanInfo& info = *document->getGenInfo();
    info.setBuildFlags(0);
    info.setDisplayOption(37, true);
    document->getRoofParms().setFlagWord(roofParms::kAutoRebuildRoofs);
    document->noteChange();
    const int32_t unsaved = document->getUnsavedChanges();
    const uint16_t flags = document->getRebuildFlags();
    EXPECT_EQ(flags, 11);

    const std::string report = rebuildReport(*document, flags, true);
    EXPECT_NE(report.find("BuildRoofFloorsCeilings"), std::string::npos);
    EXPECT_EQ(stepsIn(report), kAllSteps);
    EXPECT_EQ(document->getUnsavedChanges(), unsaved);
    EXPECT_FALSE(info.hasDisplayOption(37)) << "the ceilings are repaired once";
    EXPECT_EQ(info.getBuildFlags() & 7, 7);
}

TEST(DocumentRebuild, AValidDocumentRunsNothingWhenOnlyNeededStepsAreAsked)
{
    auto document = makePlanDocument();
    document->getGenInfo()->setBuildFlags(7);
    EXPECT_EQ(document->getRebuildFlags(), 0);
    EXPECT_TRUE(stepsIn(rebuildReport(*document, 0, true)).empty());
    // Asked for everything, the selected steps run all the same.
    const std::vector<std::string> steps = stepsIn(rebuildReport(*document, 3, false));
    EXPECT_EQ(steps, (std::vector<std::string>{"makeAllRoofs", "Begin makeAllPlats", "validateFloorsCeilings",
                                                "makeAllPlats", "updateAllSections", "makeFootTopText",
                                                "afterBFC", "Finish makeAllPlats", "buildFascia"}));
}

TEST(DocumentRebuild, ALayoutIsNeverRebuilt)
{
    auto document = makePlanDocument();
    document->setLayout(true);
    document->getGenInfo()->setBuildFlags(0);
    EXPECT_EQ(rebuildReport(*document, 11, false), "");
    EXPECT_EQ(document->getGenInfo()->getBuildFlags(), 0);
}

TEST(DocumentRebuild, TheFlagsFollowTheValidityOfRoomsFasciaAndDecks)
{
    struct Case {
        uint8_t buildFlags;
        bool autoRoofs;
        uint16_t expected;
    };
    const Case cases[] = {{7, false, 0}, {6, false, 1}, {5, false, 8}, {3, false, 8}, {6, true, 11}, {7, true, 0}};
    for (const Case& c : cases) {
        auto document = makePlanDocument();
        document->getGenInfo()->setBuildFlags(c.buildFlags);
        document->getRoofParms().setFlagWord(c.autoRoofs ? roofParms::kAutoRebuildRoofs : 0);
        EXPECT_EQ(document->getRebuildFlags(), c.expected) << int(c.buildFlags) << " " << c.autoRoofs;
    }
}

} // namespace
