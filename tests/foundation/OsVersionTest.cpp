/*
 * Checks the process-wide settings that guards change for a scope, the error mode and the C
 * locale, along with the version code and the text for errno. The guard tests read a setting,
 * change it inside a block and compare it after the block, in some cases after an exception has
 * left it. The whole process shares these settings, so one left changed would reach later tests.
 * Tests that need C.UTF-8 look for it first and skip without it.
 */
#include "foundation/OsVersion.h"

#include <cerrno>
#include <clocale>
#include <locale.h>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string currentLocale(int category)
{
    // A null name only queries. The result is copied into a string because a later setlocale call
    // may overwrite the buffer.
    const char* name = std::setlocale(category, nullptr);
    return name ? name : "";
}

bool localeAvailable(const char* name)
{
    // Building a separate locale object tests the name without touching the process locale.
    locale_t probe = ::newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
    if (probe == static_cast<locale_t>(nullptr)) {
        return false;
    }
    ::freelocale(probe);
    return true;
}

} // namespace

TEST(OsVersion, NoVersionSpecificWorkAroundApplies)
{
    const int code = getOsVersionCode();
    EXPECT_EQ(code, kOsVersionOther);
    EXPECT_NE(code, kOsVersionWindowsXp);
    EXPECT_NE(code, kOsVersionWindowsXp64);
    EXPECT_NE(code, kOsVersionNt6);
}

TEST(ErrorModeGuardTest, NestedGuardsRestoreInTurn)
{
    const int original = getProcessErrorMode();
    {
        ErrorModeGuard outer(kSemFailCriticalErrors);
        EXPECT_EQ(getProcessErrorMode(), kSemFailCriticalErrors);
        {
            // The inner mode replaces the outer one for its scope.
            ErrorModeGuard inner(0x8003);
            EXPECT_EQ(getProcessErrorMode(), 0x8003);
        }
        EXPECT_EQ(getProcessErrorMode(), kSemFailCriticalErrors);
    }
    EXPECT_EQ(getProcessErrorMode(), original);
}

TEST(ErrorModeGuardTest, RestoresTheExactModeWhenAnExceptionLeaves)
{
    const int before = getProcessErrorMode();
    ErrorModeGuard outer(0x0004); // puts the mode back however the test ends
    EXPECT_THROW(
        {
            ErrorModeGuard guard(kSemFailCriticalErrors);
            EXPECT_EQ(getProcessErrorMode(), kSemFailCriticalErrors);
            throw std::runtime_error("leaves the scope");
        },
        std::runtime_error);
    EXPECT_EQ(getProcessErrorMode(), 0x0004);
    // The setter returns the mode it replaces, which confirms 0x0004 once more.
    EXPECT_EQ(setProcessErrorMode(before), 0x0004);
}

TEST(ScopedCLocaleTest, RestoresLcNumeric)
{
    if (!localeAvailable("C.UTF-8")) {
        GTEST_SKIP() << "C.UTF-8 is not installed";
    }
    const std::string numeric = currentLocale(LC_NUMERIC);
    const std::string collate = currentLocale(LC_COLLATE);
    // If the locale were already C.UTF-8, a missing restore would go unnoticed.
    ASSERT_NE(numeric, "C.UTF-8");
    {
        ScopedCLocale guard(LC_NUMERIC, "C.UTF-8");
        EXPECT_EQ(currentLocale(LC_NUMERIC), "C.UTF-8");
        EXPECT_EQ(currentLocale(LC_COLLATE), collate) << "other categories stay";
    }
    EXPECT_EQ(currentLocale(LC_NUMERIC), numeric);

    EXPECT_THROW(
        {
            ScopedCLocale guard(LC_NUMERIC, "C.UTF-8");
            throw std::runtime_error("leaves the scope");
        },
        std::runtime_error);
    EXPECT_EQ(currentLocale(LC_NUMERIC), numeric);
}

TEST(ScopedCLocaleTest, RestoresEveryCategoryOfLcAll)
{
    if (!localeAvailable("C.UTF-8")) {
        GTEST_SKIP() << "C.UTF-8 is not installed";
    }
    ScopedCLocale time(LC_TIME, "C.UTF-8"); // categories that differ before the guard
    // The text for LC_ALL covers every category, so comparing it later checks them all at once.
    const std::string all = currentLocale(LC_ALL);
    {
        ScopedCLocale guard(LC_ALL, "C");
        EXPECT_EQ(currentLocale(LC_TIME), "C");
    }
    EXPECT_EQ(currentLocale(LC_ALL), all);
    EXPECT_EQ(currentLocale(LC_TIME), "C.UTF-8");
}

TEST(ScopedCLocaleTest, AnUnknownLocaleChangesNothing)
{
    const std::string numeric = currentLocale(LC_NUMERIC);
    {
        // setlocale refuses an unknown name and changes nothing; leaving the scope must not
        // disturb the locale either.
        ScopedCLocale guard(LC_NUMERIC, "xx_NOWHERE.none");
        EXPECT_EQ(currentLocale(LC_NUMERIC), numeric);
    }
    EXPECT_EQ(currentLocale(LC_NUMERIC), numeric);
}

TEST(LastErrorText, DescribesTheLastError)
{
    errno = ENOENT;
    EXPECT_EQ(getLastErrorText(), "No such file or directory");
    errno = EACCES;
    EXPECT_EQ(getLastErrorText(), "Permission denied");
    // No system message belongs to this number, so the text has to show the number itself.
    errno = 123456;
    const std::string unknown = getLastErrorText();
    EXPECT_NE(unknown.find("123456"), std::string::npos) << unknown;
    EXPECT_LE(unknown.size(), 2048u);
}
