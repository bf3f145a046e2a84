#pragma once
// What the material dialog tests share: a document with plan defaults and a
// view onto it, materials placed into its table, pictures written as test
// files, and the dialogs driven with the pointer and the keyboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "app/coreWindowDeprecated.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "dialogs/DialogDriving.h"
#include "dialogs/DialogRunner.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "library/libraryManager.h"
#include "materials/matDesc.h"
#include "shell/PrefMgr.h"
#include "shell/TovelView.h"

namespace material_dialogs {

// A picture file of the given pixels (rows top down, 0xRRGGBB), optionally
// recording a resolution in pixels per centimetre.
inline std::string writePicture(const std::string& name, int width, int height, const std::vector<uint32_t>& pixels,
                                int pixelsPerCentimetre = 0)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y * width + x)];
            image.SetRGB(x, y, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    }
    if (pixelsPerCentimetre > 0) {
        image.SetOption(wxIMAGE_OPTION_RESOLUTIONUNIT, wxIMAGE_RESOLUTION_CM);
        image.SetOption(wxIMAGE_OPTION_RESOLUTIONX, pixelsPerCentimetre);
        image.SetOption(wxIMAGE_OPTION_RESOLUTIONY, pixelsPerCentimetre);
    }
    const std::filesystem::path path = testing_support::makeTempFolder("material-dialogs") / name;
    EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path.string().c_str()), wxBITMAP_TYPE_PNG));
    return path.string();
}

inline std::shared_ptr<matDesc> makeMaterial(const std::string& name, const rgbColor& colour = rgbColor(200, 30, 40))
{
    auto material = std::make_shared<matDesc>();
    material->setName(name);
    material->setColour(colour);
    return material;
}

class MaterialDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        testing_support::ensureGui();
        // The user's libraries, which a material or colour chooser may open,
        // live in a settings folder of the test's own.
        const std::string settings = testing_support::makeTempFolder("material-dialog-settings").string();
        getPrefMgr().setText(kPrefUserSettingsFolder, settings);
        LibraryDatabaseManager::terminate();
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(0, std::make_unique<plan>(&document));
        view.setDocument(&document);
        view.setBasePlanPtr(document.getFloorPlan(0));
        info = document.getGenInfo();
        // No object kind takes a material unless a test says so.
        for (int kind = 0; kind < genPlanInfo::kDefaultMaterialCount; ++kind) {
            info->setDefaultMaterialNumber(kind, genPlanInfo::kNoMaterial);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "Owner", wxPoint(40, 40), wxSize(300, 200));
        frame->Show();
        owner = std::make_unique<coreWindowDeprecated>(frame);
    }
    void TearDown() override
    {
        owner.reset();
        frame->Destroy();
        dialog_driving::settle(30);
        LibraryDatabaseManager::terminate();
    }

    // Places the material at the number of the plan's table.
    std::shared_ptr<matDesc> place(int16_t number, std::shared_ptr<matDesc> material)
    {
        material->setNumber(number);
        info->setDefaultMaterial(number, material);
        return material;
    }

    void click(wxWindow* control) { dialog_driving::clickOn(user, control); }
    void type(wxWindow* field, const std::string& text)
    {
        dialog_driving::typeInto(user, dynamic_cast<wxTextCtrl*>(field), text);
    }
    // The focus leaves the field the way the user moves it on.
    void tabOut()
    {
        user.Char(WXK_TAB);
        dialog_driving::settle(60);
    }

    testing_support::PreferencesGuard preferences;
    Document document;
    TovelView view;
    genPlanInfo* info = nullptr;
    wxFrame* frame = nullptr;
    std::unique_ptr<coreWindowDeprecated> owner;
    wxUIActionSimulator user;
    testing_support::HookGuard<DialogRunner> noRunner{setDialogRunner, {}};
    dialog_driving::InchLengths inches;
};

} // namespace material_dialogs
