// The names of a document: the path with its kind's extension, the
// "Untitled N" titles that plans and layouts number together, CAD plan
// names, empty files and thumbnail copies.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"

namespace {

using testing_support::ReportWatch;
using testing_support::VariableGuard;

int reportsOf(const ReportWatch& watch, int code)
{
    int n = 0;
    for (const MessageRecord& record : watch.added()) {
        n += record.code == code ? 1 : 0;
    }
    return n;
}

TEST(DocumentNames, APathTakesTheExtensionOfTheDocumentKind)
{
    struct Case {
        bool layout;
        const char* path;
        const char* stored;
    };
    const Case cases[] = {
        {false, "C:\\Plans\\House.pl1", "C:\\Plans\\House.plan"},
        {true, "C:\\Plans\\House.pl1", "C:\\Plans\\House.layout"},
        {false, "/home/u/Plans/House.layout", "/home/u/Plans/House.plan"},
        {false, "/home/u/Plans/House", "/home/u/Plans/House.plan"},
        {true, "", ""},
    };
    for (const Case& c : cases) {
        Document document;
        document.setLayout(c.layout);
        document.setFileName(c.path);
        EXPECT_EQ(document.getFileName(), c.stored) << c.path;
        EXPECT_EQ(document.getFileNameOrTitle().empty(), false) << c.path;
    }
}

TEST(DocumentNames, ATooLongPathIsReportedAndKept)
{
    ReportWatch watch;
    Document document;
    const std::string path = "/" + std::string(255, 'a') + ".plan";
    ASSERT_EQ(path.size(), 261u);
    document.setFileName(path);
    EXPECT_EQ(reportsOf(watch, 272030122), 1);
    EXPECT_EQ(document.getFileName(), path);

    ReportWatch quiet;
    document.setFileName("/" + std::string(254, 'a') + ".plan");
    EXPECT_EQ(reportsOf(quiet, 272030122), 0);
}

TEST(DocumentNames, NewDocumentsShareOneCounterAndKeepTheirNumber)
{
    VariableGuard<int32_t> counter(gUntitledCounter);
    gUntitledCounter = 1;
    Document plan;
    Document layout;
    layout.setLayout(true);

    EXPECT_EQ(plan.getTitle(false), "Untitled 1");
    EXPECT_EQ(plan.getTitle(true), "Untitled 1.plan");
    EXPECT_EQ(layout.getTitle(true), "Untitled 2.layout");
    EXPECT_EQ(layout.getTitle(false), "Untitled 2");
    EXPECT_EQ(gUntitledCounter, 3);
    EXPECT_EQ(plan.getFileNameOrTitle(), "Untitled 1.plan");

    // A saved document answers for its file; the number it took stays taken.
    plan.setFileName("/tmp/Plans/Cottage.plan");
    EXPECT_EQ(plan.getTitle(false), "Cottage");
    EXPECT_EQ(plan.getTitle(true), "Cottage.plan");
    EXPECT_EQ(plan.getFileNameOrTitle(), "/tmp/Plans/Cottage.plan");
    EXPECT_EQ(gUntitledCounter, 3);
}

TEST(DocumentNames, CadPlanNamesCountOnFromOne)
{
    Document document;
    std::string first = "Detail";
    std::string second = "Detail";
    document.makeCadPlanName(first);
    document.makeCadPlanName(second);
    EXPECT_EQ(first, "Detail 1");
    EXPECT_EQ(second, "Detail 2");
    EXPECT_EQ(document.getNextCadPlanNumber(), 3);
}

TEST(DocumentNames, OnlyAFileThatOpensAndHoldsNothingIsEmpty)
{
    const auto folder = testing_support::makeTempFolder("names");
    testing_support::writeFile(folder / "empty.plan", "");
    testing_support::writeFile(folder / "full.plan", "x");
    EXPECT_TRUE(Document::isEmptyFile((folder / "empty.plan").string()));
    EXPECT_FALSE(Document::isEmptyFile((folder / "full.plan").string()));
    EXPECT_FALSE(Document::isEmptyFile((folder / "missing.plan").string()));
}

TEST(DocumentNames, AThumbnailIsCopiedOnlyWhereTheTargetHasNone)
{
    ReportWatch watch;
    const auto folder = testing_support::makeTempFolder("thumbs");
    Document document;
    testing_support::writeFile(folder / "A_p.jpg", "from");
    document.copyThumbnail((folder / "A.plan").string(), (folder / "B.plan").string());
    EXPECT_EQ(testing_support::readFile(folder / "B_p.jpg"), "from");

    testing_support::writeFile(folder / "C_p.jpg", "kept");
    document.copyThumbnail((folder / "A.plan").string(), (folder / "C.plan").string());
    EXPECT_EQ(testing_support::readFile(folder / "C_p.jpg"), "kept");

    document.copyThumbnail((folder / "Missing.plan").string(), (folder / "D.plan").string());
    EXPECT_FALSE(std::filesystem::exists(folder / "D_p.jpg"));
    EXPECT_TRUE(watch.added().empty());
}

} // namespace
