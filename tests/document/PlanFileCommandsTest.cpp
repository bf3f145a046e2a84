// The file commands of plan windows: finding the open document of a file,
// Save and Save As with the choice of a new name and its refusals, and new
// documents from the template of their kind.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SaveUndoTestSupport.h"
#include "dialogs/FileChooser.h"
#include "document/DefaultTemplates.h"
#include "shell/AppPaths.h"
#include "document/PlanFileCommands.h"
#include "error/MessageLog.h"
#include "error/VixException.h"
#include "foundation/FileUtils.h"
#include "dimensions/dimenLine.h"
#include "document/genPlanInfo.h"
#include "materials/matDesc.h"
#include "foundation/NumberFormat.h"
#include "foundation/Units.h"
#include "images/sheetSetup.h"
#include "shell/CommandIds.h"
#include "view3d/viewScene.h"

namespace {

namespace fs = std::filesystem;
using testing_support::drawLineAt;
using testing_support::FileSettings;
using testing_support::HookGuard;
using testing_support::lineXs;
using testing_support::OpenView;
using testing_support::readFile;
using testing_support::ReportWatch;
using testing_support::reportsOf;
using testing_support::WriteFault;

constexpr int kImperialTemplateWhileMetric = 272020803;
constexpr int kShownInAnotherWindow = 272030021;
constexpr int kTemplateMissing = 272011641;
constexpr int kPlanFileCommandsWriteFailedMessage = 272030009;

std::shared_ptr<Document> sharedPlan()
{
    return std::shared_ptr<Document>(testing_support::makePlanDocument());
}

// Answers the file chooser with a path (empty: Cancel) and counts the asks.
class ChooserAnswer {
public:
    explicit ChooserAnswer(std::string path)
        : mGuard(setFileChooserHook, [this, path](const FileChoice& choice, std::string& chosen) {
              mChoices.push_back(choice);
              chosen = path;
              return !path.empty();
          })
    {
    }
    const std::vector<FileChoice>& choices() const { return mChoices; }

private:
    std::vector<FileChoice> mChoices;
    HookGuard<FileChooserHook> mGuard;
};

TEST(PlanFileCommands, AFileThatAViewShowsIsNotReadAgain)
{
    FileSettings settings("commands-open");
    UnitSystemGuard units(false);
    auto shown = sharedPlan();
    shown->setFileName(settings.file("house.plan"));
    ASSERT_EQ(shown->save(false), 0);
    OpenView view(*shown);
    std::shared_ptr<Document> ref;
    ASSERT_TRUE(openDocument(settings.file("house.plan"), ref));
    EXPECT_EQ(ref.get(), shown.get());
    // Another file is read into a new document.
    auto other = sharedPlan();
    drawLineAt(*other, 7);
    other->setFileName(settings.file("other.plan"));
    ASSERT_EQ(other->save(false), 0);
    ASSERT_TRUE(openDocument(settings.file("other.plan"), ref));
    EXPECT_NE(ref.get(), other.get());
    EXPECT_EQ(lineXs(*ref), std::vector<double>{7});
}

TEST(PlanFileCommands, AShortExtensionOrAnUnreadableFileGivesNoDocument)
{
    FileSettings settings("commands-refused");
    std::shared_ptr<Document> ref = sharedPlan();
    ReportWatch watch;
    EXPECT_FALSE(openDocument(settings.file("house.pl"), ref));
    EXPECT_EQ(ref, nullptr);
    testing_support::writeFile(settings.file("empty.plan"), "");
    EXPECT_FALSE(openDocument(settings.file("empty.plan"), ref));
    EXPECT_EQ(ref, nullptr);
}

TEST(PlanFileCommands, SaveOfAnUntitledPlanAsksForAName)
{
    FileSettings settings("commands-untitled");
    auto document = sharedPlan();
    OpenView view(*document);
    view.view().setBasePlanPtr(document->getFloorPlan(1));
    {
        ChooserAnswer cancel("");
        ReportWatch watch;
        EXPECT_FALSE(savePlanCommand(&view.view(), kCommandSave));
        EXPECT_EQ(cancel.choices().size(), 1u);
        EXPECT_EQ(cancel.choices()[0].mode, kChooseFileSave);
        EXPECT_EQ(cancel.choices()[0].title, "Save Plan File");
        EXPECT_EQ(cancel.choices()[0].name.rfind("Untitled ", 0), 0u);
        EXPECT_TRUE(watch.added().empty());
        EXPECT_EQ(document->getFileName(), "");
    }
    ChooserAnswer chosen(settings.file("first.plan"));
    EXPECT_TRUE(savePlanCommand(&view.view(), kCommandSave));
    EXPECT_EQ(document->getFileName(), settings.file("first.plan"));
    EXPECT_TRUE(fileExists(settings.file("first.plan")));
    // A named plan saves without asking again.
    EXPECT_TRUE(savePlanCommand(&view.view(), kCommandSave));
    EXPECT_EQ(chosen.choices().size(), 1u);
    // Save As asks every time.
    EXPECT_TRUE(savePlanCommand(&view.view(), kCommandSaveAs));
    EXPECT_EQ(chosen.choices().size(), 2u);
}

TEST(PlanFileCommands, ASaveThatFailsIsNotASavedPlan)
{
    FileSettings settings("commands-fault");
    auto document = sharedPlan();
    document->setFileName(settings.file("first.plan"));
    OpenView view(*document);
    view.view().setBasePlanPtr(document->getFloorPlan(1));
    ReportWatch watch;
    WriteFault fault("first.plan", 0);
    EXPECT_FALSE(savePlanCommand(&view.view(), kCommandSave));
    EXPECT_EQ(reportsOf(watch, kPlanFileCommandsWriteFailedMessage), 1);
    EXPECT_FALSE(savePlanCommand(nullptr, kCommandSave));
}

TEST(PlanFileCommands, AViewOfA3DSceneSavesThePlanOfItsFloor)
{
    FileSettings settings("commands-scene");
    auto document = sharedPlan();
    document->setFileName(settings.file("scene.plan"));
    OpenView view(*document);
    viewScene scene(document.get(), document->getFloorPlan(1));
    view.view().setBasePlanPtr(&scene);
    ReportWatch watch;
    EXPECT_TRUE(savePlanCommand(&view.view(), kCommandSave));
    EXPECT_TRUE(watch.added().empty());
    EXPECT_TRUE(fileExists(settings.file("scene.plan")));
    // A scene that shows no floor has nothing to save.
    scene.setFloorPlan(nullptr);
    EXPECT_THROW(savePlanCommand(&view.view(), kCommandSave), VixException);
    view.view().setBasePlanPtr(document->getFloorPlan(1));
}

// A window without a plan of its own, as a materials list is, saves the
// document it shows through its first floor, with no report.
TEST(PlanFileCommands, AViewWithoutAPlanSavesItsDocument)
{
    FileSettings settings("commands-no-plan");
    auto document = sharedPlan();
    document->setFileName(settings.file("list.plan"));
    OpenView view(*document);
    view.view().setBasePlanPtr(nullptr);
    ReportWatch watch;
    EXPECT_TRUE(savePlanCommand(&view.view(), kCommandSave));
    EXPECT_TRUE(watch.added().empty());
    EXPECT_TRUE(fileExists(settings.file("list.plan")));
    EXPECT_EQ(document->getFileName(), settings.file("list.plan"));
    view.view().setBasePlanPtr(document->getFloorPlan(1));
}

TEST(PlanFileCommands, AFailedSaveAsKeepsTheNameAndFileThePlanHad)
{
    FileSettings settings("commands-saveas-fault");
    auto document = sharedPlan();
    document->setFileName(settings.file("kept.plan"));
    OpenView view(*document);
    view.view().setBasePlanPtr(document->getFloorPlan(1));
    ASSERT_TRUE(savePlanCommand(&view.view(), kCommandSave));
    drawLineAt(*document, 3);
    document->countChange();
    {
        ChooserAnswer chosen(settings.file("elsewhere.plan"));
        ReportWatch watch;
        WriteFault fault("elsewhere.plan", 0);
        EXPECT_FALSE(savePlanCommand(&view.view(), kCommandSaveAs));
        EXPECT_EQ(reportsOf(watch, kPlanFileCommandsWriteFailedMessage), 1);
    }
    EXPECT_EQ(document->getFileName(), settings.file("kept.plan"));
    EXPECT_FALSE(fileExists(settings.file("elsewhere.plan")));
    EXPECT_GT(document->getUnsavedChanges(), 0) << "the change is still unsaved";
    // The plan still saves under its own name afterwards.
    EXPECT_TRUE(savePlanCommand(&view.view(), kCommandSave));
    EXPECT_EQ(document->getFileName(), settings.file("kept.plan"));
}

TEST(PlanFileCommands, SaveAsRefusesTheOtherUnitsTemplateAndFilesOtherWindowsShow)
{
    FileSettings settings("commands-saveas");
    const std::string imperialTemplate = settings.file("Imperial.plan");
    getPrefMgr().setText(125, imperialTemplate);
    auto document = sharedPlan();
    document->setFileName(settings.file("mine.plan"));
    OpenView view(*document);
    view.view().setBasePlanPtr(document->getFloorPlan(1));
    auto other = sharedPlan();
    other->setFileName(settings.file("theirs.plan"));
    OpenView otherView(*other, 1);
    {
        UnitSystemGuard metric(true);
        ChooserAnswer chosen(imperialTemplate);
        ReportWatch watch;
        EXPECT_EQ(choosePlanSaveName(*document->getFloorPlan(1)), -1);
        EXPECT_EQ(reportsOf(watch, kImperialTemplateWhileMetric), 1);
    }
    {
        UnitSystemGuard imperial(false);
        ChooserAnswer chosen(imperialTemplate);
        EXPECT_EQ(choosePlanSaveName(*document->getFloorPlan(1)), 0) << "the template of the units in use";
        document->setFileName(settings.file("mine.plan"));
    }
    {
        ChooserAnswer chosen(settings.file("theirs.plan"));
        ReportWatch watch;
        EXPECT_EQ(choosePlanSaveName(*document->getFloorPlan(1)), -1);
        EXPECT_EQ(reportsOf(watch, kShownInAnotherWindow), 1);
        EXPECT_EQ(document->getFileName(), settings.file("mine.plan"));
    }
    {
        ChooserAnswer chosen(settings.file("mine.plan"));
        ReportWatch watch;
        EXPECT_EQ(choosePlanSaveName(*document->getFloorPlan(1)), 0);
        EXPECT_TRUE(watch.added().empty());
    }
    {
        ChooserAnswer cancel("");
        ReportWatch watch;
        EXPECT_EQ(choosePlanSaveName(*document->getFloorPlan(1)), -2);
        EXPECT_TRUE(watch.added().empty());
    }
}

TEST(NewDocuments, WithoutATemplateAPlanIsReportedAndBuiltFromDefaults)
{
    FileSettings settings("new-defaults");
    UnitSystemGuard units(false);
    getPrefMgr().setText(125, settings.file("missing.plan"));
    getPrefMgr().setText(126, settings.file("missing.layout"));
    getPrefMgr().setFlag(kPrefMetric, false);
    for (const bool layout : {false, true}) {
        const std::string logBefore = readFile(getMessageLog().getPath());
        std::shared_ptr<Document> holder;
        ReportWatch watch;
        newDocument(holder, layout);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(reportsOf(watch, kTemplateMissing), layout ? 0 : 1) << layout;
        EXPECT_EQ(holder->isLayout(), layout);
        EXPECT_NE(holder->getFloorPlan(1), nullptr);
        EXPECT_NE(holder->getGenInfo(), nullptr);
        EXPECT_EQ(holder->getFileName(), "");
        EXPECT_EQ(holder->getUndoIndex(), 1) << "the first snapshot is taken at once";
        // A layout's first floor takes the settings of a layout sheet.
        // A plan's default callout has a 24-inch marker.
        EXPECT_EQ(holder->getFloorPlan(1)->getDefaultCalloutSize(), layout ? 5 : 384);
        EXPECT_EQ(holder->getFloorPlan(1)->getDimensionLength(), layout ? 2 : 80);
        const std::string log = readFile(getMessageLog().getPath());
        ASSERT_GE(log.size(), logBefore.size());
        EXPECT_NE(log.substr(logBefore.size()).find("Created new plan or layout using system defaults."),
                  std::string::npos);
    }
}

TEST(NewDocuments, ALoadedTemplateHasNoNameAndNoChanges)
{
    FileSettings settings("new-template");
    UnitSystemGuard units(false);
    const std::string templatePath = settings.file("Imperial.plan");
    {
        auto source = sharedPlan();
        drawLineAt(*source, 5);
        source->setFileName(templatePath);
        ASSERT_EQ(source->save(true), 0);
    }
    getPrefMgr().setText(125, templatePath);
    getPrefMgr().setFlag(kPrefMetric, false);
    std::shared_ptr<Document> holder;
    newDocument(holder, false);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(lineXs(*holder), std::vector<double>{5});
    EXPECT_EQ(holder->getFileName(), "");
    EXPECT_EQ(holder->getTemplatePath(), templatePath);
    EXPECT_EQ(holder->getUnsavedChanges(), 0);
}

// The templates the build ships are the plans this build makes from its
// built-in defaults, and New reads them without a word to the user.
TEST(NewDocuments, TheShippedTemplatesAreTheDefaultPlansOfTheirUnitSystem)
{
    FileSettings settings("new-shipped");
    UnitSystemGuard units(false);
    // A new plan's defaults set the pick distance of the program.
    testing_support::VariableGuard<double> pickDistance(gPickDistance);
    const std::string fresh = (fs::path(settings.file("fresh")) / "").string();
    ASSERT_EQ(writeDefaultPlanTemplates(fresh), 0);
    EXPECT_EQ(gUseMetric, 0) << "writing the metric template keeps the current units";
    for (const bool metric : {false, true}) {
        const std::string name = metric ? kMetricPlanTemplateName : kImperialPlanTemplateName;
        const std::string shipped = getTemplatesFolder() + name;
        ASSERT_TRUE(fileExists(shipped)) << shipped;
        // A template written by an older build would be stale.
        EXPECT_EQ(readFile(shipped), readFile(fresh + name)) << name;

        getPrefMgr().setFlag(kPrefMetric, metric);
        getPrefMgr().setText(metric ? 128 : 125, shipped);
        std::shared_ptr<Document> holder;
        ReportWatch watch;
        newDocument(holder, false);
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(watch.added().empty()) << name;
        EXPECT_EQ(holder->getTemplatePath(), shipped);
        EXPECT_EQ(holder->isMetric(), metric);
        EXPECT_EQ(gUseMetric != 0, metric);
        EXPECT_EQ(holder->getFileName(), "");
        EXPECT_EQ(holder->getUnsavedChanges(), 0);
        ASSERT_NE(holder->getFloorPlan(1), nullptr);
        // The template holds what a plan made from the defaults holds.
        std::shared_ptr<Document> blank;
        newBlankDocument(blank, false);
        EXPECT_EQ(holder->getFloorPlan(1)->getDimensionLength(), blank->getFloorPlan(1)->getDimensionLength());
        EXPECT_EQ(blank->isMetric(), metric);
        // Every kind of surface of a plan made from the template has a
        // material: the default palette's colours, named after their kind.
        const genPlanInfo* defaults = holder->getGenInfo();
        ASSERT_NE(defaults, nullptr);
        for (const int kind : {0, 1, 2, 3}) {
            const matDesc* material = defaults->getDefaultMatDesc(defaults->getDefaultMaterialNumber(kind));
            ASSERT_NE(material, nullptr) << name << " kind " << kind;
        }
        EXPECT_NE(defaults->getDefaultMatDesc(defaults->getDefaultMaterialNumber(2))->getName().find("' Ceiling"),
                  std::string::npos);
        // A plan made without the template has none of its own.
        EXPECT_EQ(blank->getGenInfo()->getDefaultMatDesc(blank->getGenInfo()->getDefaultMaterialNumber(2)), nullptr);
    }
}

// A plan made from the shipped template of its unit system writes the lengths
// it shows beside an edited object in that system, and Page Setup starts
// from a drawing scale of that system.
TEST(NewDocuments, APlanShowsItsLengthsAndItsDrawingScaleInItsOwnUnitSystem)
{
    FileSettings settings("new-units");
    UnitSystemGuard units(false);
    // The unit table the program reads at its start.
    readUnitsFile(getProgramFolder() + "units.dat");
    testing_support::VariableGuard<double> pickDistance(gPickDistance);
    for (const bool metric : {false, true}) {
        const std::string name = metric ? kMetricPlanTemplateName : kImperialPlanTemplateName;
        getPrefMgr().setFlag(kPrefMetric, metric);
        getPrefMgr().setText(metric ? 128 : 125, getTemplatesFolder() + name);
        std::shared_ptr<Document> holder;
        newDocument(holder, false);
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->isMetric(), metric);
        plan* floor = holder->getFloorPlan(1);
        ASSERT_NE(floor, nullptr);
        // 254 model units: 254 cm in a metric plan, 254 inches otherwise.
        const pvector measured(Location2(0.0, 0.0), Vector2(1.0, 0.0, 254.0));
        const std::unique_ptr<dimenLine> dimension(dimenLine::makeMeasuring(measured, 10.0, 5, floor));
        const std::string text = dimension->getLengthText();
        if (metric) {
            EXPECT_EQ(text, "2540 mm") << name;
        } else {
            EXPECT_EQ(text.find("mm"), std::string::npos) << name << ": " << text;
            EXPECT_NE(text.find("ft"), std::string::npos) << name << ": " << text;
        }
        const drawingScale scale;
        if (metric) {
            EXPECT_EQ(scale.getPaperUnit(), "mm");
            EXPECT_EQ(scale.getPlanUnit(), "mm");
            EXPECT_DOUBLE_EQ(scale.getFactor(), 1.0 / 50.0);
        } else {
            EXPECT_DOUBLE_EQ(scale.getFactor(), 1.0 / 48.0);
        }
    }
}

} // namespace
