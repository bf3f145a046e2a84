// The program's file types on the desktop, registered in a test's own XDG
// folders (nothing is installed into the system).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "app/FileTypes.h"
#include "app/applicationManager.h"
#include "common/AppInstanceGuard.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogRunner.h"
#include "error/MessagingSystem.h"
#include "host/SettingsStore.h"
#include "shell/PrefMgr.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

constexpr int kPrefRegisterFileExtensions = 153;

using testing_support::EnvironmentGuard;

const char* const kProgIds[] = {"Tovel.Plan.9.0", "Tovel.Library.9.0", "Tovel.Zipped.library9.0"};

class FileTypes : public testing::Test {
protected:
    FileTypes()
        : mRoot(testing_support::makeTempFolder("filetypes")), mData("XDG_DATA_HOME", (mRoot / "data").string()),
          mConfig("XDG_CONFIG_HOME", (mRoot / "config").string()), mSystem("XDG_DATA_DIRS", (mRoot / "system").string())
    {
    }

    fs::path applications() const { return mRoot / "data/applications"; }
    std::string mimeApps() const { return readFile(mRoot / "config/mimeapps.list"); }

    // Registers the three types as a program at the path.
    void registerAs(const std::string& program)
    {
        for (const FileTypeEntry& type : getRegisteredFileTypes()) {
            ASSERT_TRUE(registerFileAssociation(type.extension, makeProgId(type.progIdString), type.iconIndex,
                                                program, "/opt/olvaro/"));
        }
    }

    // Runs the start-up registration, answering its question; the questions asked.
    std::vector<DialogRequest> startUp(int32_t answer, bool leaveChecked, bool* result = nullptr)
    {
        testing_support::AppInstanceGuard instance;
        applicationManager app;
        std::vector<DialogRequest> asked;
        testing_support::HookGuard runner(setDialogRunner, [&](const DialogRequest& request) {
            asked.push_back(request);
            if (request.checkState != nullptr) {
                *request.checkState = leaveChecked;
            }
            return answer;
        });
        const bool registered = app.registerFileExtensions(false);
        if (result != nullptr) {
            *result = registered;
        }
        return asked;
    }

    fs::path mRoot;
    EnvironmentGuard mData;
    EnvironmentGuard mConfig;
    EnvironmentGuard mSystem;
    testing_support::IntPreferenceGuard mAsk{kPrefRegisterFileExtensions, 1};
};

} // namespace

TEST_F(FileTypes, RegistrationWritesATypeAnEntryAndTheDefaultOfEachExtension)
{
    testing_support::ensureGui();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    const std::string program = "/opt/My Olvaro/bin/olvaro";
    registerAs(program);
    const std::string apps = mimeApps();
    for (const char* id : kProgIds) {
        const std::string entry = readFile(applications() / (std::string(id) + ".desktop"));
        // The program path is quoted: a blank in it stays inside one argument.
        EXPECT_NE(entry.find("Exec=\"/opt/My Olvaro/bin/olvaro\" %f\n"), std::string::npos) << id;
        const std::string type = mimeTypeOfProgId(id);
        EXPECT_NE(entry.find("MimeType=" + type + ";"), std::string::npos) << id;
        EXPECT_NE(apps.find(type + "=" + id + ".desktop;"), std::string::npos) << id;
        EXPECT_TRUE(fs::exists(mRoot / "data/mime/packages" / (std::string(id) + ".xml"))) << id;
        // The entry's icon and the icon the MIME type names are one picture
        // of the program in the user's icon theme, named as the theme holds
        // it: no path into the program's folder.
        const size_t iconAt = entry.find("\nIcon=");
        ASSERT_NE(iconAt, std::string::npos) << id;
        const std::string iconName = entry.substr(iconAt + 6, entry.find('\n', iconAt + 1) - iconAt - 6);
        EXPECT_EQ(iconName.find('/'), std::string::npos) << iconName;
        const std::string package = readFile(mRoot / "data/mime/packages" / (std::string(id) + ".xml"));
        EXPECT_NE(package.find("<icon name=\"" + iconName + "\""), std::string::npos) << id;
        const fs::path themed = mRoot / "data/icons/hicolor/32x32/mimetypes" / (iconName + ".png");
        ASSERT_TRUE(fs::is_regular_file(themed)) << themed;
        wxImage picture;
        EXPECT_TRUE(picture.LoadFile(wxString::FromUTF8(themed.string()), wxBITMAP_TYPE_PNG)) << themed;
        EXPECT_EQ(picture.GetWidth(), 32) << themed;
    }
    // Each type has its own picture.
    EXPECT_NE(readFile(mRoot / "data/icons/hicolor/32x32/mimetypes/olvaro-tovel.plan.9.0.png"),
              readFile(mRoot / "data/icons/hicolor/32x32/mimetypes/olvaro-tovel.library.9.0.png"));
    EXPECT_NE(readFile(mRoot / "data/mime/packages/Tovel.Zipped.library9.0.xml").find("pattern=\"*.broltz\""),
              std::string::npos);
    EXPECT_EQ(makeProgId(8879), "Tovel.Zipped.library9.0");
    EXPECT_EQ(getOpenCommand(".PLAN"), "\"/opt/My Olvaro/bin/olvaro\" %f");
    EXPECT_EQ(getOpenCommand(".layout"), "");
    const auto folder = host::getSettingsStore().query("Software/Tovel Wendmark Inc/Olvaro/9.0", "Install Directory");
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(folder->bytes.data())), "/opt/olvaro/");

    // A second registration replaces its own lines and keeps the others.
    writeFile(mRoot / "config/mimeapps.list",
              "[Added Associations]\ntext/plain=editor.desktop;\n[Default Applications]\n"
              "application/x-tovel.plan.9.0=other.desktop;\nimage/png=viewer.desktop;\n");
    registerAs(program);
    const std::string again = mimeApps();
    EXPECT_NE(again.find("text/plain=editor.desktop;"), std::string::npos);
    EXPECT_NE(again.find("image/png=viewer.desktop;"), std::string::npos);
    EXPECT_EQ(again.find("other.desktop"), std::string::npos);
    EXPECT_NE(again.find("application/x-tovel.plan.9.0=Tovel.Plan.9.0.desktop;"), std::string::npos);
}

TEST_F(FileTypes, OpenCommandsQuoteWhatThePathHolds)
{
    EXPECT_EQ(makeOpenCommand("/usr/bin/olvaro"), "\"/usr/bin/olvaro\" %f");
    EXPECT_EQ(makeOpenCommand("/a b/\"q\"/$x`/100%/olvaro"), "\"/a b/\\\"q\\\"/\\$x\\`/100%%/olvaro\" %f");
}

TEST_F(FileTypes, StartUpAsksOnlyWhenATypeOpensElsewhere)
{
    testing_support::ensureGui();
    // All three hold the program's path, in another letter case: nothing is asked.
    std::string shouted = getModulePath();
    for (char& c : shouted) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    registerAs(shouted);
    bool registered = false;
    EXPECT_TRUE(startUp(1, true, &registered).empty());
    EXPECT_TRUE(registered);
    EXPECT_EQ(readFile(applications() / "Tovel.Plan.9.0.desktop").find(getModulePath()), std::string::npos)
        << "nothing is rewritten";

    // One type opens another program: the question; Yes rewrites all three.
    writeFile(mRoot / "system/applications/other.desktop", "[Desktop Entry]\nExec=/usr/bin/other %f\n");
    writeFile(mRoot / "config/mimeapps.list",
              "[Default Applications]\napplication/x-tovel.plan.9.0=Tovel.Plan.9.0.desktop;\n"
              "application/x-tovel.library.9.0=other.desktop;\n"
              "application/x-tovel.zipped.library9.0=Tovel.Zipped.library9.0.desktop;\n");
    EXPECT_EQ(getOpenCommand(".brolt"), "/usr/bin/other %f");
    const std::vector<DialogRequest> asked = startUp(1, true, &registered);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].resourceId, 8717);
    EXPECT_EQ(asked[0].title, "Unassociated File Types");
    EXPECT_EQ(asked[0].text, "Do you want to associate plan and library files with this program?");
    EXPECT_EQ(asked[0].checkLabel, "Perform this check in the future");
    EXPECT_TRUE(registered);
    for (const char* extension : {".plan", ".brolt", ".broltz"}) {
        EXPECT_EQ(getOpenCommand(extension), makeOpenCommand(getModulePath())) << extension;
    }
    EXPECT_EQ(getPrefMgr().getInt(kPrefRegisterFileExtensions), 1);
}

TEST_F(FileTypes, NoWithTheBoxClearedStopsAskingButTheSwitchStillRegisters)
{
    testing_support::ensureGui();
    bool registered = true;
    EXPECT_EQ(startUp(2, false, &registered).size(), 1u);
    EXPECT_FALSE(registered);
    EXPECT_EQ(getPrefMgr().getInt(kPrefRegisterFileExtensions), 0);
    EXPECT_FALSE(fs::exists(applications() / "Tovel.Plan.9.0.desktop"));
    // Later starts neither ask nor register.
    EXPECT_TRUE(startUp(1, true, &registered).empty());
    EXPECT_FALSE(registered);
    // The switch registers without looking at the preference.
    testing_support::AppInstanceGuard instance;
    applicationManager app;
    EXPECT_TRUE(app.registerFileExtensions(true));
    EXPECT_EQ(getOpenCommand(".plan"), makeOpenCommand(getModulePath()));
}

TEST_F(FileTypes, AQuestionSuppressedEarlierRegistersWithoutAsking)
{
    testing_support::ensureGui();
    const error::implementation::SpecificMessageSuppressor suppressed(8717);
    bool registered = false;
    EXPECT_TRUE(startUp(2, false, &registered).empty());
    EXPECT_TRUE(registered);
    EXPECT_EQ(getOpenCommand(".broltz"), makeOpenCommand(getModulePath()));
    EXPECT_EQ(getPrefMgr().getInt(kPrefRegisterFileExtensions), 1) << "the box the user never saw cleared the check";
}

TEST_F(FileTypes, AFailedWriteIsReported)
{
    testing_support::ensureGui();
    // A file where the entries' folder should be: nothing can be written there.
    writeFile(applications(), "not a folder");
    testing_support::AppInstanceGuard instance;
    applicationManager app;
    EXPECT_FALSE(app.registerFileExtensions(true));
}
