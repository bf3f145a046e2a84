#include "text/KeywordInserter.h"

#include <clocale>
#include <ctime>
#include <filesystem>
#include <locale.h>

#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "document/userInfo.h"
#include "draw/drawingContext.h"
#include "host/RichEditControl.h"
#include "images/sheetSetup.h"
#include "rooms/room.h"
#include "error/MessagingSystem.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"

namespace {

constexpr int32_t kFirstOfSecondRun = 16039;
constexpr int32_t kLastOfFirstRun = 16027;
constexpr int32_t kFirstSpecial = 16052;
constexpr int32_t kLastSpecialBeforePercent = 16059;
constexpr int32_t kFirstSpecialAfterPercent = 16061;
constexpr int32_t kLastSpecial = 16066;

std::map<int32_t, KeywordInserter::Macro> makeTable()
{
    std::map<int32_t, KeywordInserter::Macro> table;
    const auto add = [&table](int32_t id) {
        KeywordInserter::Macro macro;
        macro.mId = id;
        macro.mKeyword = hasResourceString(id) ? loadResourceString(id) : std::string();
        table.emplace(id, macro);
    };
    for (int32_t id = KeywordInserter::kFirstClient; id <= kLastOfFirstRun; ++id) {
        add(id);
    }
    for (int32_t id = kFirstOfSecondRun; id <= KeywordInserter::kLastMacro; ++id) {
        add(id);
    }
    return table;
}

// The field of a contact record by its place in the thirteen.
const std::string& contactField(const userInfo& who, int index)
{
    const std::string* fields[] = {&who.name,    &who.company, &who.phone,  &who.secondPhone, &who.cellPhone,
                                   &who.fax,     &who.website, &who.email,  &who.street,      &who.city,
                                   &who.state,   &who.zipCode, &who.country};
    return *fields[index];
}

// The user's own time and date formats for the time of one call; numbers
// keep the C form.
class UserTimeLocale {
public:
    UserTimeLocale() : mLocale(newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr)))
    {
        if (mLocale != static_cast<locale_t>(nullptr)) {
            mPrevious = uselocale(mLocale);
        }
    }
    ~UserTimeLocale()
    {
        if (mLocale != static_cast<locale_t>(nullptr)) {
            uselocale(mPrevious);
            freelocale(mLocale);
        }
    }
    UserTimeLocale(const UserTimeLocale&) = delete;
    UserTimeLocale& operator=(const UserTimeLocale&) = delete;

private:
    locale_t mLocale;
    locale_t mPrevious = static_cast<locale_t>(nullptr);
};

std::string formatNow(const char* format)
{
    const UserTimeLocale locale;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[128];
    const size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

} // namespace

KeywordInserter::KeywordInserter(drawingContext* context, basePlan* plan, const Location2& position)
    : mContext(context), mPlan(plan), mPosition(position)
{
    getMacroTable();
}

const std::map<int32_t, KeywordInserter::Macro>& KeywordInserter::getMacroTable()
{
    static const std::map<int32_t, Macro> table = makeTable();
    return table;
}

std::string KeywordInserter::expandMacro(const Macro& macro) const
{
    const TovelView* view = mContext != nullptr ? mContext->getViewPtr() : nullptr;
    const basePlan* where = mPlan != nullptr ? mPlan : (view != nullptr ? view->getBasePlanPtr() : nullptr);
    const Document* document = where != nullptr && where->getDocument() != nullptr
                                   ? where->getDocument()
                                   : (view != nullptr ? view->getDocument() : nullptr);
    const int32_t id = macro.mId;
    if (id >= kFirstClient && id <= kLastDesigner) {
        static const userInfo noClient;
        static const userInfo noDesigner;
        const bool client = id < kFirstDesigner;
        genPlanInfo* info = document != nullptr ? document->getGenInfo() : nullptr;
        const userInfo& who = info != nullptr ? (client ? info->getSecondUserInfo() : info->getUserInfo())
                                              : (client ? noClient : noDesigner);
        return contactField(who, int(id - (client ? kFirstClient : kFirstDesigner)));
    }
    if (id >= kFileDir && id <= kFile) {
        if (document == nullptr) {
            return std::string();
        }
        const std::string file = document->getFileName();
        const std::filesystem::path path(file);
        switch (id) {
        case kFileDir: {
            const std::string folder = path.parent_path().string();
            return folder.empty() || folder.back() == '/' ? folder : folder + "/";
        }
        case kFileDrive:
            // Paths here have no drive.
            return std::string();
        case kFileExt:
            return path.extension().string();
        case kFileName:
            return path.stem().string();
        default:
            return file;
        }
    }
    if ((id >= kFirstSpecial && id <= kLastSpecialBeforePercent) || (id >= kFirstSpecialAfterPercent && id <= kLastSpecial)) {
        return macro.mKeyword;
    }
    switch (id) {
    case kPercent:
        return "%";
    case kTime24:
        return formatNow("%-H:%M:%S");
    case kTime:
        return formatNow("%-I:%M:%S %p");
    case kDateLong:
        return formatNow("%A, %B %d, %Y");
    case kDateShort:
        return formatNow("%x");
    default:
        break;
    }
    // The drawing scale and the sheet of the plan's sheet set-up (floor
    // plans keep theirs in the document's plan information).
    auto* floor = const_cast<plan*>(dynamic_cast<const plan*>(where));
    if (id == kScale || id == kSheetSize) {
        if (floor == nullptr) {
            return std::string();
        }
        const sheetSetup& sheet = floor->getSheetSetup();
        return id == kScale ? sheet.getScale().format() : sheet.getPaperName();
    }
    if (id == kPage || id == kPageCount) {
        return std::string();
    }
    if (id == kLivingArea) {
        // The first room of the plan of kind 0, the house's outline.
        if (floor == nullptr) {
            return std::string();
        }
        for (int32_t i = 0; i < floor->getRooms().size(); ++i) {
            if (room* r = floor->getRooms().getAt(i); r != nullptr && r->getRoomType() == RoomType::kExterior) {
                return r->getStandardAreaText();
            }
        }
        return std::string();
    }
    if (id == kRoomAreaInternal || id == kRoomDimensions || id == kRoomAreaStandard ||
        (id >= kRoomCeilingHeight && id <= kRoomName)) {
        room* under = floor != nullptr ? room::findAt(*floor, mPosition) : nullptr;
        if (under == nullptr) {
            return std::string();
        }
        switch (id) {
        case kRoomAreaInternal:
            return under->getInteriorAreaText();
        case kRoomAreaStandard:
            return under->getStandardAreaText();
        case kRoomDimensions:
            return under->getRoomType() != RoomType::kExterior ? under->getDimensionsText() : std::string();
        case kRoomCeilingHeight:
            return under->getHeightText();
        case kRoomLoweredCeilingHeight:
            return under->getAltHeightText();
        case kRoomType:
            return under->getTypeName();
        default:
            return under->getLabelName();
        }
    }
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "!\"unknown text macro\"");
    return std::string();
}

std::string KeywordInserter::expandAt(const std::string& text, size_t& consumed) const
{
    if (!text.empty() && text.front() == '%') {
        for (const auto& [id, macro] : getMacroTable()) {
            if (!macro.mKeyword.empty() && text.compare(0, macro.mKeyword.size(), macro.mKeyword) == 0) {
                consumed = macro.mKeyword.size();
                return expandMacro(macro);
            }
        }
    }
    consumed = text.empty() ? 0 : 1;
    return text.substr(0, consumed);
}

std::string KeywordInserter::expandAll(const std::string& text) const
{
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '%') {
            out.push_back(text[at]);
            ++at;
            continue;
        }
        size_t consumed = 0;
        out += expandAt(text.substr(at), consumed);
        at += consumed;
    }
    return out;
}

bool KeywordInserter::expandInRichEdit(host::RichEditControl& control) const
{
    const std::string text = control.getPlainText();
    if (text.find('%') == std::string::npos) {
        return false;
    }
    bool changed = false;
    for (const auto& [id, macro] : getMacroTable()) {
        if (!macro.mKeyword.empty() && text.find(macro.mKeyword) != std::string::npos &&
            control.replaceAll(macro.mKeyword, expandMacro(macro))) {
            changed = true;
        }
    }
    return changed;
}
