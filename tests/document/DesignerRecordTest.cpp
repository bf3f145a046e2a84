// The designer's contact record that new per-plan defaults take from the
// user's own record in the preferences.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/userInfo.h"
#include "shell/PrefMgr.h"

namespace {

// The preference's stored form: the stream version, then the record's body.
std::vector<uint8_t> storedRecord(userInfo& record, int32_t version)
{
    // The body is written for the same version that the prefix announces, since a reader needs
    // that number to interpret the bytes.
    memoryBufferIOStream out(version, baseIOStream::kAccessWrite, 0);
    record.write(out);
    // Four bytes with the lowest first, each cast keeping only the low eight bits. A version of
    // 0x0102 would give 2, 1, 0, 0.
    std::vector<uint8_t> bytes{uint8_t(version), uint8_t(version >> 8), uint8_t(version >> 16),
                               uint8_t(version >> 24)};
    bytes.insert(bytes.end(), out.bytes().begin(), out.bytes().end());
    return bytes;
}

} // namespace

TEST(DesignerRecord, TheUsersOwnRecordBecomesTheDesignersAndTheClientsIsEmptied)
{
    // Created first and so destroyed last, which keeps the guard in force over every change the
    // test makes to the shared preferences.
    testing_support::PreferencesGuard preferences;
    userInfo own;
    own.name = "Ada Builder";
    own.city = "Lund";
    own.website = "example.org";
    getPrefMgr().getRecord(kPrefDefaultDesignerInformation) = storedRecord(own, kVersionNewest);

    Document document;
    genPlanInfo info(&document);
    // Both records start with other names, so the checks can tell a replaced or emptied field from
    // one that was never touched.
    info.getUserInfo().name = "someone else";
    info.getSecondUserInfo().name = "a client";
    info.initUserInfoFromPreferences();
    EXPECT_EQ(info.getUserInfo().name, "Ada Builder");
    EXPECT_EQ(info.getUserInfo().city, "Lund");
    EXPECT_EQ(info.getUserInfo().website, "example.org");
    EXPECT_EQ(info.getSecondUserInfo().name, "");
}

TEST(DesignerRecord, AMissingOrDamagedRecordGivesAnEmptyDesigner)
{
    testing_support::PreferencesGuard preferences;
    userInfo own;
    own.name = "Ada Builder";
    std::vector<uint8_t> cut = storedRecord(own, kVersionNewest);
    cut.resize(cut.size() - 3);
    // The three cases are no data at all, two bytes that cannot even hold the four-byte version,
    // and a full record lacking its last three bytes.
    const std::vector<std::vector<uint8_t>> cases = {{}, {1, 2}, cut};
    for (const std::vector<uint8_t>& stored : cases) {
        getPrefMgr().getRecord(kPrefDefaultDesignerInformation) = stored;
        Document document;
        genPlanInfo info(&document);
        // An earlier name must not survive a failed read. The result is an empty record, neither
        // the old contents nor a partly read one.
        info.getUserInfo().name = "left over";
        info.initUserInfoFromPreferences();
        EXPECT_EQ(info.getUserInfo().name, "") << stored.size() << " bytes";
        EXPECT_EQ(info.getUserInfo().company, "");
    }
}
