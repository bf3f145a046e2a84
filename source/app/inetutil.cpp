/*
 * Asks the web server through libcurl for an update or upgrade address and opens the answer, and
 * sorts the targets of hyperlinks before they are launched. A query runs from makeUpdateQuery
 * through httpProtocol, which needs connect before getPage, to isUpdateAnswer; an empty address
 * stands for each way it can fail. The two startup checks keep their last time in the preferences
 * and set it before they ask. Links go through the prefix and extension tests, and a target those
 * tests do not settle is put to the user.
 */
#include "app/inetutil.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <set>
#include <vector>

#include <curl/curl.h>

#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "document/FileKind.h"
#include "edit/WaitCursorManager.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/DebugOutput.h"
#include "host/SystemMessageBox.h"
#include "shell/PrefMgr.h"
#include "shell/ProgramVersion.h"
#include "shell/ServerSettings.h"
#include "shell/StringTable.h"

namespace {

constexpr int kCouldNotConnectCaption = 6645;
constexpr int kCouldNotConnectText = 6646;
constexpr int kUrlPrefixes = 8708;
constexpr int kUpdateQuestion = 272032255;
constexpr int kUpgradeQuestion = 272032281;
constexpr int kInetutilWebPageFailed = 272030035;
constexpr int kInetutilNoWebBrowser = 272030047;
constexpr int kBlockedLink = 272015910;
constexpr int kLinkFailed = 272015911;
constexpr int kUnsafeLinkQuestion = 272032265;
constexpr int kPrefUpdateFrequency = 194;
constexpr double kSecondsPerDay = 86400.0;
constexpr int kUpgradeIntervalDays = 7;
// The size of one read of a page.
constexpr long kReadChunk = 10240;

// The program's version, the fixed number and the build date the server is told.
constexpr int kMajorVersion = 9;
constexpr int kFixedNumber = 259;
constexpr const char* kBuildDate = "Oct 15 2009";

// The write callback of libcurl: an answer smaller than the bytes handed over makes it stop with
// CURLE_WRITE_ERROR, which fetch accepts when the page is full. With room for 100 bytes and 300
// arriving, 100 are kept and 0 is answered. The page never grows past the bound, so the
// subtraction cannot wrap.
size_t appendBounded(char* data, size_t size, size_t count, void* target)
{
    auto* page = static_cast<std::string*>(target);
    const size_t bytes = size * count;
    if (page->size() + bytes > httpProtocol::kMaxPageBytes) {
        // The rest of an overlong page is not read: the transfer stops here.
        page->append(data, httpProtocol::kMaxPageBytes - page->size());
        return 0;
    }
    page->append(data, bytes);
    return bytes;
}

std::string lowerInInetutil(std::string text)
{
    // The unsigned char matters: std::tolower is undefined for the negative values that bytes
    // above 0x7F have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A path's extension with its dot, as the file-path strings take it: after
// the last dot of the last path part.
std::string extensionOf(const std::string& target)
{
    const size_t slash = target.find_last_of("/\\");
    const size_t dot = target.rfind('.');
    // A dot in a folder's name does not count: in "/a.b/plan" the last dot is at 2 and the last
    // slash at 4, so there is no extension, while "/a/Plan.TXT" gives ".txt".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return lowerInInetutil(target.substr(dot));
}

// One execute bit, of the owner, the group or the others, is enough. Folders usually carry these
// bits too, so only regular files count, and a path that cannot be looked up answers false.
bool isExecutableFile(const std::string& target)
{
    std::string path = target;
    if (path.rfind("file://", 0) == 0) {
        path.erase(0, 7);
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0111) != 0;
}

int64_t nowInInetutil()
{
    return static_cast<int64_t>(std::time(nullptr));
}

bool askYes(int code)
{
    return getMessagingSystem().ask("InetUtil", __LINE__, kQuestion, code, ButtonSet{kAnswerYes, kAnswerNo, 0}) ==
           kAnswerYes;
}

// Opens an answer of the server; a failed launch is reported. Where no web
// browser is found the message says so and names the address, for the user
// to open it elsewhere.
void openAnswer(const std::string& address)
{
    if (openDocumentForUser(address)) {
        return;
    }
    if (!address.empty() && findWebBrowser().empty()) {
        getMessagingSystem().report("InetUtil", __LINE__, kWarning, kInetutilNoWebBrowser, nullptr, {}, {address});
        return;
    }
    getMessagingSystem().report("InetUtil", __LINE__, kWarning, kInetutilWebPageFailed);
}

} // namespace

httpProtocol::httpProtocol(const std::string& agent) : mAgent(agent) {}

httpProtocol::~httpProtocol()
{
    if (mHandle != nullptr) {
        curl_easy_cleanup(static_cast<CURL*>(mHandle));
    }
}

// In quiet mode no box appears and the answer is no, which ends the caller's retry loop at the
// first failure; otherwise the loop goes on for as long as the user chooses OK.
bool httpProtocol::askRetry(bool quiet)
{
    if (quiet) {
        return false;
    }
    return host::messageBox(loadResourceString(kCouldNotConnectText), loadResourceString(kCouldNotConnectCaption),
                            host::kMbOkCancel | host::kMbIconWarning) == host::kIdOk;
}

// Only makes the libcurl handle; the server is first contacted in fetch. A handle that exists is
// kept, so a second call costs nothing.
bool httpProtocol::connect(bool /*directOnly*/, bool quiet)
{
    for (;;) {
        if (mHandle == nullptr) {
            mHandle = curl_easy_init();
        }
        if (mHandle != nullptr || !askRetry(quiet)) {
            return mHandle != nullptr;
        }
    }
}

// Makes one request and appends its text to the page, so the caller empties the page before each
// try. An HTTP error status still counts as read, because libcurl is not told to fail on it; the
// content decides later.
bool httpProtocol::fetch(const std::string& url, std::string& page)
{
    CURL* curl = static_cast<CURL*>(mHandle);
    if (curl == nullptr) {
        return false;
    }
    // The reset drops the options of the previous request, so each option has to be set again
    // below.
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, mAgent.c_str());
    // This limit also covers the addresses that getPage takes out of a page, since each of them
    // comes here as a new request; the next option covers the redirects libcurl follows itself.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReadChunk);
    // The times are in seconds. The call blocks until the transfer ends, so the second limit
    // bounds how long one try can hold up the caller.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A fresh answer every time, never one a cache kept.
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBounded);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &page);
    const CURLcode result = curl_easy_perform(curl);
    // A page cut off at its bound was read as far as it is kept.
    return result == CURLE_OK || (result == CURLE_WRITE_ERROR && page.size() == kMaxPageBytes);
}

// Reads a page and follows the refresh tags in it, beside the HTTP redirects that libcurl handles.
// The answer is true once one page on the way was read, even if a later one failed and left the
// text empty, so callers must look at the text as well.
bool httpProtocol::getPage(const std::string& url, std::string& page, bool quiet)
{
    bool read = false;
    std::string address = url;
    // The loop fetches at most kMaxRedirects + 1 addresses: the first one and one for each refresh
    // followed.
    for (int step = 0; step <= kMaxRedirects; ++step) {
        page.clear();
        host::outputDebugString(address);
        bool fetched = fetch(address, page);
        while (!fetched && askRetry(quiet)) {
            page.clear();
            fetched = fetch(address, page);
        }
        if (!fetched) {
            // Drops what a broken transfer left behind; the empty text holds no refresh tag, so
            // the loop ends below.
            page.clear();
        }
        read = read || fetched;
        std::string next;
        if (!findMetaRefresh(page, next)) {
            break;
        }
        if (step == kMaxRedirects) {
            // A chain longer than the bound (a page that sends to itself) ends
            // without an answer.
            page.clear();
            break;
        }
        address = next;
    }
    return read;
}

bool findMetaRefresh(const std::string& page, std::string& url)
{
    // Each text is searched from its distance after the previous hit.
    const std::pair<const char*, size_t> steps[] = {
        {"<meta", 0}, {"http-equiv", 5}, {"refresh", 10}, {"url", 7}, {"=", 3}, {"\"", 1}};
    size_t at = 0;
    size_t equals = 0;
    for (const auto& [text, skip] : steps) {
        at = page.find(text, at + skip);
        if (at == std::string::npos) {
            return false;
        }
        if (text[0] == '=') {
            equals = at;
        }
    }
    // Takes what lies between the equals sign and the next quote. With content="0;url=ADDR", the
    // sign at 41 and the closing quote at 46, this is substr(42, 4), which gives ADDR. The
    // caller's string is left alone when one of the texts is missing.
    url = page.substr(equals + 1, at - equals - 1);
    host::outputDebugString("Redirecting to :" + url);
    return true;
}

std::string makeUpdateQuery(bool upgrade)
{
    std::string date = kBuildDate;
    std::string escaped;
    for (const char c : date) {
        // A raw space may not stand in a request address.
        escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    }
    return std::string(upgrade ? "/cgi-bin/upgrades?" : "/cgi-bin/updates?") + std::to_string(kMajorVersion) + "+" +
           std::to_string(kFixedNumber) + "+" + escaped;
}

// Accepts a body that is one address and nothing else, so that an error page or a longer text is
// not opened. Line ends at the tail are cut off first; a blank, a line break or another control
// character that remains refuses the body. The address is written only on success, and the pointer
// may be null.
bool isUpdateAnswer(const std::string& body, std::string* address)
{
    if (body.compare(0, 5, "http:") != 0) {
        return false;
    }
    std::string text = body;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would
        // pass for control characters.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            return false;
        }
    }
    if (address != nullptr) {
        *address = text;
    }
    return true;
}

std::string applicationManager::queryUpdateUrl(bool quiet, bool upgrade)
{
    const ScopedWaitCursorDisable waitCursorOff;
    httpProtocol http(mAppId.empty() ? std::string("TOVELQUM") : mAppId);
    if (!http.connect(false, quiet)) {
        return {};
    }
    std::string body;
    std::string address;
    // The order of the two tests counts: getPage fills the body that isUpdateAnswer then reads.
    if (http.getPage(getWebServerAddress() + makeUpdateQuery(upgrade), body, quiet) &&
        isUpdateAnswer(body, &address)) {
        return address;
    }
    return {};
}

// True means that the server gave an address, not that it could be opened; openAnswer reports a
// failed launch itself.
bool applicationManager::openUpdateUrl(bool quiet)
{
    const ScopedWaitCursorDisable waitCursorOff;
    const std::string address = queryUpdateUrl(quiet, false);
    if (address.empty()) {
        return false;
    }
    openAnswer(address);
    return true;
}

bool applicationManager::checkForUpdatesAtStartup()
{
    PrefMgr& prefs = getPrefMgr();
    const int32_t days = prefs.getInt(kPrefUpdateFrequency);
    const int64_t current = nowInInetutil();
    // A frequency of zero or less turns the check off. The interval must be exceeded, not just
    // reached, and a clock that was set back gives a negative distance, which also waits.
    if (days <= 0 || static_cast<double>(current - prefs.getStoredTime(kPrefLastUpdateCheck)) / kSecondsPerDay <=
                         static_cast<double>(days)) {
        return false;
    }
    // Set before the question to the server, so that a failed query or a refusal also waits for
    // the next interval.
    prefs.setStoredTime(kPrefLastUpdateCheck, current);
    const std::string address = queryUpdateUrl(true, false);
    if (address.empty() || !askYes(kUpdateQuestion)) {
        return false;
    }
    // The program ends at once: the time of this check is kept first, or the
    // next start would ask again.
    savePreferences();
    openAnswer(address);
    return true;
}

// Works like the update check but with a fixed interval: at 604800 seconds, exactly 7 days, it
// still waits, and one second later it asks. It does not save the preferences itself.
void applicationManager::checkForUpgradesOnStart()
{
    PrefMgr& prefs = getPrefMgr();
    const int64_t current = nowInInetutil();
    if (static_cast<double>(current - prefs.getStoredTime(kPrefLastUpgradeCheck)) / kSecondsPerDay <=
        kUpgradeIntervalDays) {
        return;
    }
    prefs.setStoredTime(kPrefLastUpgradeCheck, current);
    const std::string address = queryUpdateUrl(true, true);
    if (!address.empty() && askYes(kUpgradeQuestion)) {
        openAnswer(address);
    }
}

// --- Links of text objects ---------------------------------------------------------------

namespace {

const std::set<std::string>& blockedExtensions()
{
    // Programs, scripts, installers and shortcuts of both platforms.
    static const std::set<std::string> extensions{
        ".ad",  ".adp", ".crt", ".ins", ".mdb", ".mde", ".msc", ".msp", ".sct", ".shb", ".vb",  ".wsc",
        ".wsf", ".cpl", ".shs", ".vsd", ".vst", ".vss", ".vsw", ".asp", ".bas", ".bat", ".chm", ".cmd",
        ".com", ".exe", ".hlp", ".hta", ".inf", ".isp", ".js",  ".jse", ".lnk", ".msi", ".mst", ".pcd",
        ".pif", ".reg", ".scr", ".url", ".vbe", ".vbs", ".ws",  ".wsh", ".sh",  ".desktop", ".run",
        ".appimage", ".py", ".jar", ".deb", ".rpm"};
    return extensions;
}

// Some entries, such as ".asp", ".msp" and ".sct", are blocked as well; isSafeHyperlinkTarget
// tests the blocked set first, so the block wins. New entries need the dot and lower case, as
// extensionOf answers them.
const std::set<std::string>& knownDocumentExtensions()
{
    static const std::set<std::string> extensions{
        ".psd",  ".pdd",  ".bmp",  ".rle",  ".dib",   ".gif",  ".eps",  ".flm",  ".jpg",  ".jpeg", ".jpe",  ".pdf",
        ".pdp",  ".ai",   ".ai6",  ".ai7",  ".ai9",   ".pcx",  ".pcd",  ".pct",  ".pict", ".pxr",  ".png",  ".raw",
        ".sct",  ".tga",  ".vda",  ".icb",  ".vst",   ".tif",  ".tiff", ".wbmp", ".wbm",  ".snd",  ".au",   ".aif",
        ".aifc", ".aiff", ".wma",  ".wav",  ".asx",   ".wax",  ".m3u",  ".wvx",  ".wmx",  ".mid",  ".rmi",  ".midi",
        ".mpeg", ".mpg",  ".m1v",  ".mp2",  ".mp3",   ".mp4",  ".avi",  ".amv",  ".asf",  ".wm",   ".123",  ".asp",
        ".bmp24", ".doc", ".dwg",  ".dxf",  ".htm",   ".html", ".pov",  ".htmls", ".iges", ".img", ".ivr",  ".jif",
        ".jfif", ".jsp",  ".movie", ".pal", ".pdb",   ".php",  ".pic",  ".pics", ".pip",  ".pla",  ".jp2",  ".0-r",
        ".0-w",  ".dfx",  ".xls",  ".wri",  ".rtw",   ".bkf",  ".ctx",  ".mic",  ".msp",  ".log",  ".mdp",  ".mov",
        ".moov", ".ra",   ".ram",  ".swf",  ".txt",   ".wmf",  ".wmv",  ".wpd",  ".xml",  ".zip",  ".z",    ".tar",
        ".gz",   ".cel",  ".xlt",  ".xlw",  ".rm",    ".ps",   ".pub",  ".dwf",  ".flc",  ".fli",  ".sxw",  ".wbk"};
    return extensions;
}

std::vector<std::string> urlPrefixes()
{
    // The listed prefixes, and secure web addresses beside plain ones.
    std::vector<std::string> prefixes{"https://"};
    std::string list = loadResourceString(kUrlPrefixes);
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string prefix = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // An empty prefix would match every target in hasUrlPrefix. The list "a:,,b:" therefore
        // adds only "a:" and "b:".
        if (!prefix.empty()) {
            prefixes.push_back(prefix);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return prefixes;
}

// Goes by the closing separator alone and does not look at the disk.
bool isFolderTarget(const std::string& target)
{
    return !target.empty() && (target.back() == '/' || target.back() == '\\');
}

} // namespace

bool hasUrlPrefix(const std::string& target)
{
    for (const std::string& prefix : urlPrefixes()) {
        if (target.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

// The execute bit catches programs whose name has no extension or an unlisted one.
bool hasBlockedExtension(const std::string& target)
{
    return blockedExtensions().count(extensionOf(target)) != 0 || isExecutableFile(target);
}

bool hasProgramDocumentExtension(const std::string& target)
{
    initFileExtensionSets();
    const std::string extension = extensionOf(target);
    for (FileKind kind = 1; kind <= 6; ++kind) {
        if (getFileExtensionSet(kind).count(extension) != 0) {
            return true;
        }
    }
    return false;
}

bool hasKnownDocumentExtension(const std::string& target)
{
    return knownDocumentExtensions().count(extensionOf(target)) != 0;
}

// Decides whether a link opens without a question. Among prefixed targets only file addresses get
// the extension test: a web address that ends in its host name may yield ".com", which is in the
// blocked set. For the other targets the block comes before the lists of known kinds.
bool isSafeHyperlinkTarget(const std::string& target)
{
    if (hasUrlPrefix(target)) {
        return target.rfind("file://", 0) != 0 || !hasBlockedExtension(target);
    }
    if (hasBlockedExtension(target)) {
        return false;
    }
    return hasProgramDocumentExtension(target) || hasKnownDocumentExtension(target) || isFolderTarget(target);
}

void reportBlockedHyperlink(const std::string& target)
{
    getMessagingSystem().report("InetUtil", __LINE__, kWarning, kBlockedLink, nullptr, {}, {target});
}

// A link that passes is launched directly, a blocked one is reported and dropped, and the rest are
// launched only after a yes. The blocked test stays inside the first one, because a web address
// may have a blocked extension and still pass.
void openHyperlink(const std::string& target)
{
    if (!isSafeHyperlinkTarget(target)) {
        if (hasBlockedExtension(target)) {
            reportBlockedHyperlink(target);
            return;
        }
        if (!askYes(kUnsafeLinkQuestion)) {
            return;
        }
    }
    if (!launchForUser(target)) {
        getMessagingSystem().report("InetUtil", __LINE__, kWarning, kLinkFailed, nullptr, {}, {target});
    }
}
