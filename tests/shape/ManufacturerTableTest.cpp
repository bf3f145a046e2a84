// The built-in manufacturers, the references objects hold, and the warning
// a locked manufacturer's item gives when its material would change.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "shape/ManufacturerTable.h"
#include "shell/UserQuestions.h"

namespace {

TEST(ManufacturerTable, TheBuiltInManufacturersAreTheSixtySixOfTheStringTableAndNoneLocks)
{
    ManufacturerTable& table = ManufacturerTable::instance();
    int builtIn = 0;
    for (int32_t id = ManufacturerTable::kFirstBuiltInId; id <= ManufacturerTable::kLastBuiltInId; ++id) {
        ASSERT_TRUE(table.contains(id)) << id;
        EXPECT_FALSE(table.getRecord(id).name.empty()) << id;
        EXPECT_FALSE(table.getRecord(id).materialLock) << id;
        EXPECT_FALSE(ManufacturerRef(id).isLocked()) << id;
        ++builtIn;
    }
    EXPECT_EQ(builtIn, 66);
    EXPECT_FALSE(table.contains(8401));
    EXPECT_FALSE(table.contains(8468));

    const ManufacturerRecord& andersen = table.getRecord(8444);
    EXPECT_EQ(andersen.name, "Andersen");
    EXPECT_EQ(andersen.logoBitmap, "Andersen.bmp");
    EXPECT_EQ(table.getRecord(8402).name, "Avonite");
    EXPECT_EQ(table.getRecord(8433).name, "Hearth & Home");
    EXPECT_TRUE(table.getRecord(8433).logoBitmap.empty()) << "three makers have no logo";
    // Two have only a name and a logo.
    const ManufacturerRecord& estate = table.getRecord(8460);
    EXPECT_EQ(estate.logoBitmap, "EstateCustom.bmp");
    EXPECT_TRUE(estate.phone.empty());
    EXPECT_TRUE(estate.email.empty());
    EXPECT_EQ(table.getRecord(8467).name, "EnviroGLAS");

    // An unknown id and no reference give the empty record, unlocked.
    EXPECT_TRUE(ManufacturerRef(123456).getRecord().name.empty());
    EXPECT_FALSE(ManufacturerRef(123456).isLocked());
    EXPECT_FALSE(ManufacturerRef().isLocked());
}

TEST(ManufacturerTable, AnEntryOfFewerThanSevenFieldsIsARangeError)
{
    // The string of the manufacturer page's title is one field.
    EXPECT_THROW(ManufacturerTable::instance().loadRecord(2224), std::out_of_range);
    EXPECT_FALSE(ManufacturerTable::instance().contains(2224));
}

std::string gWarningText;
std::string gWarningCaption;

TEST(ManufacturerTable, ALockedItemsWarningNamesTheLockAndWhatRemovingItCosts)
{
    gWarningText.clear();
    gWarningCaption.clear();
    UserQuestionHooks hooks;
    hooks.showWarning = [](const std::string& text, const char* caption) {
        gWarningText = text;
        gWarningCaption = caption != nullptr ? caption : "";
    };
    const UserQuestionHooks previous = setUserQuestionHooks(hooks);
    showLockedManufacturerMessage();
    setUserQuestionHooks(previous);
    EXPECT_EQ(gWarningCaption, "Manufacturer Object Information");
    EXPECT_EQ(gWarningText,
              "You cannot change the material on a locked manufacturer item.\n In order to apply a new material, "
              "you must first remove the manufacturer lock.\nNote:  If the manufacturer lock is removed, all "
              "manufacturer specific data associated with the item will be removed.");
}

} // namespace
