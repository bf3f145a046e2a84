// Installed faces and the offer to replace the faces a plan uses that are
// not installed: one question naming every missing font, one font dialog
// each when the user agrees, and the objects given their replacements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/StateGuards.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"
#include "text/InstalledFonts.h"
#include "text/fontObj.h"
#include "text/textObj.h"

namespace installed_fonts_tests {
namespace {

using testing_support::HookGuard;

class MissingFonts : public testing::Test {
protected:
    std::vector<std::string> questions;
    std::vector<std::string> titles;
    int answer = host::kIdYes;
    std::string replacementFace = "DejaVu Serif";
    bool cancelFirst = false;
    MessageModeGuard mode{kModeMessageBox};
    HookGuard<host::MessageBoxAnswerer> answers{host::setMessageBoxAnswerer,
                                                [this](const host::MessageBoxRequest& request) {
                                                    questions.push_back(request.text);
                                                    return answer;
                                                }};
    HookGuard<ReplacementFontChooser> chooser{
        setReplacementFontChooser, [this](const host::LogFont& initial, const std::string& title) {
            titles.push_back(title);
            EXPECT_EQ(initial.height, -13) << "ten points";
            if (cancelFirst && titles.size() == 1) {
                return std::optional<host::LogFont>();
            }
            host::LogFont chosen;
            chosen.faceName = replacementFace;
            chosen.weight = initial.weight > 0 ? 700 : 400;
            chosen.italic = initial.italic;
            return std::optional<host::LogFont>(chosen);
        }};
};

fontObj plainFont(const std::string& face, bool bold = false)
{
    fontObj font(face, bold, false, false, false, 1);
    // A font stored without the legacy-size flag.
    font.setStyleFlag(fontObj::kFontLegacySize, false);
    return font;
}

} // namespace

TEST(InstalledFonts, FacesCountAsInstalledThroughTheirStandInsAndBeforeAComma)
{
    EXPECT_TRUE(isFontInstalled("Arial"));
    EXPECT_TRUE(isFontInstalled("Arial,Bold")) << "the part before the comma is tested";
    EXPECT_TRUE(isFontInstalled("DejaVu Sans"));
    EXPECT_FALSE(isFontInstalled("Nowhere Grotesk"));
    EXPECT_FALSE(isFontInstalled("Nowhere Grotesk,Arial"));
    EXPECT_FALSE(enumerateFontStyles("DejaVu Sans").empty());
    EXPECT_TRUE(enumerateFontStyles("Nowhere Grotesk").empty());
}

TEST_F(MissingFonts, EachMissingStyleGetsItsDialogAndAReplacementMeasuresTheLegacyWay)
{
    const UsedFontSet used{plainFont("Nowhere Grotesk"), plainFont("Nowhere Grotesk", true), plainFont("Arial")};
    FontReplacementMap map;
    checkMissingFonts(used, map);
    ASSERT_EQ(questions.size(), 1u);
    const std::string& asked = questions[0];
    const size_t first = asked.find("Nowhere Grotesk");
    ASSERT_NE(first, std::string::npos) << asked;
    EXPECT_NE(asked.find("Nowhere Grotesk", first + 1), std::string::npos) << "named once a style: " << asked;
    EXPECT_EQ(asked.find("Arial"), std::string::npos) << asked;
    EXPECT_EQ(titles, (std::vector<std::string>{"Replace Font Nowhere Grotesk", "Replace Font Nowhere Grotesk"}));
    ASSERT_EQ(map.size(), 2u);
    for (const auto& [stored, replacement] : map) {
        EXPECT_EQ(replacement.getFaceName(), "DejaVu Serif");
        EXPECT_TRUE(replacement.hasStyle(fontObj::kFontLegacySize)) << "whatever the stored font had";
        EXPECT_EQ(replacement.isBold(), stored.isBold());
    }

    // Objects take their replacements; others stay.
    textObj missing(nullptr);
    missing.setTextFont(plainFont("Nowhere Grotesk", true));
    textObj installed(nullptr);
    installed.setTextFont(plainFont("Arial"));
    const std::vector<lobject*> objects{&missing, &installed};
    EXPECT_EQ(collectUsedFonts(objects).size(), 2u);
    EXPECT_EQ(applyFontReplacements(objects, map), 1);
    EXPECT_EQ(missing.getTextFont().getFaceName(), "DejaVu Serif");
    EXPECT_TRUE(missing.getTextFont().isBold());
    EXPECT_EQ(installed.getTextFont().getFaceName(), "Arial");
}

TEST_F(MissingFonts, NoQuestionWhenAllAreInstalledAndNoChangeWhenTheUserDeclinesOrCancels)
{
    FontReplacementMap map;
    checkMissingFonts({plainFont("Arial"), plainFont("Courier New")}, map);
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(map.empty());

    answer = host::kIdNo;
    checkMissingFonts({plainFont("Nowhere Grotesk")}, map);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(titles.empty()) << "no dialog after No";
    EXPECT_TRUE(map.empty());

    answer = host::kIdYes;
    cancelFirst = true;
    checkMissingFonts({plainFont("Nowhere Grotesk"), plainFont("Elsewhere Sans")}, map);
    EXPECT_EQ(titles.size(), 2u) << "a cancelled dialog goes on with the next font";
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->first.getFaceName(), "Nowhere Grotesk");
}

} // namespace installed_fonts_tests
