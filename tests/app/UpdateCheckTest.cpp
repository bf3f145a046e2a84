// The update and upgrade questions to the maker's server, asked of a local
// test server (no test reaches the network).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/applicationManager.h"
#include "app/frameWindow.h"
#include "app/inetutil.h"
#include "common/AppInstanceGuard.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "host/SystemMessageBox.h"
#include "host/SettingsStore.h"
#include "shell/PrefMgr.h"

using testing_support::EnvironmentGuard;
using testing_support::HookGuard;

namespace {

// Number of the preference that holds the days between start-up checks; the tests below store 0
// for no checks and 1 for a daily one.
constexpr int kPrefUpdateFrequency = 194;
constexpr int64_t kDay = 86400;

// A web server on a local port: each request's target is answered by the
// handler's body; the request lines and agents are kept.
class LocalServer {
public:
    using Handler = std::function<std::string(const std::string& target)>;

    // A constructed server can be asked at once, as it is already listening on the port that
    // address() names. When a socket call fails the constructor returns early: mPort stays 0 and
    // no thread runs.
    explicit LocalServer(Handler handler) : mHandler(std::move(handler))
    {
        mFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The braces zero the structure, and a sin_port of 0 makes the system choose a free port,
        // so tests running side by side do not collide.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (mFd < 0 || ::bind(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(mFd, 8) != 0 || ::getsockname(mFd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return;
        }
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] { serve(); });
    }
    // The flag is set before the join and the socket closed after it, so serve() cannot poll or
    // accept on a descriptor that is already closed.
    ~LocalServer()
    {
        mStop = true;
        if (mThread.joinable()) {
            mThread.join();
        }
        if (mFd >= 0) {
            ::close(mFd);
        }
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    std::string address() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    std::vector<std::string> requests() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mRequests;
    }
    std::vector<std::string> agents() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mAgents;
    }

private:
    // Answers one connection at a time until mStop is set. The handler runs on this thread, so
    // what it captures must outlive the server.
    void serve()
    {
        while (!mStop) {
            pollfd entry{mFd, POLLIN, 0};
            // The timeout of 50 ms returns 0 and sends the loop back to look at mStop; without it
            // an idle server would block here and the destructor would wait for good.
            if (::poll(&entry, 1, 50) <= 0) {
                continue;
            }
            const int client = ::accept4(mFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            std::string request;
            char buffer[2048];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    break;
                }
                request.append(buffer, static_cast<size_t>(got));
            }
            const std::string line = request.substr(0, request.find("\r\n"));
            const size_t agentAt = request.find("User-Agent: ");
            // 12 is the length of the header's name with its colon and blank. For User-Agent:
            // TOVELQUM the value starts 12 after agentAt and is 8 characters long.
            const std::string agent =
                agentAt == std::string::npos ? "" : request.substr(agentAt + 12, request.find("\r\n", agentAt) - agentAt - 12);
            // The target lies between the first and the last blank: in GET /next HTTP/1.1 these
            // are at 3 and 9, so 5 characters from 4 on give /next.
            const size_t first = line.find(' ');
            const std::string target = line.substr(first + 1, line.rfind(' ') - first - 1);
            {
                // Kept before the answer is sent, so a test that has its answer finds the request
                // in requests().
                std::lock_guard<std::mutex> lock(mMutex);
                mRequests.push_back(line);
                mAgents.push_back(agent);
            }
            const std::string body = mHandler(target);
            const std::string response = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            size_t sent = 0;
            // send may take fewer bytes than offered, so the rest goes in further rounds.
            // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE.
            while (sent < response.size()) {
                const ssize_t n = ::send(client, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<size_t>(n);
            }
            ::close(client);
        }
    }

    Handler mHandler;
    int mFd = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::thread mThread;
    mutable std::mutex mMutex;
    std::vector<std::string> mRequests;
    std::vector<std::string> mAgents;
};

// The program's questions answered by the test, and the addresses it opens.
class UpdateCheck : public testing::Test {
protected:
    UpdateCheck()
        : mAnswers(host::setMessageBoxAnswerer,
                   [this](const host::MessageBoxRequest& request) {
                       std::string text = request.text;
                       // Line breaks become blanks so that asked() can match a phrase wherever the
                       // message is wrapped.
                       std::replace(text.begin(), text.end(), '\n', ' ');
                       mAsked.push_back(text);
                       return mAnswer;
                   }),
          mOpener(setDocumentOpener, [this](const std::string& address) {
              mOpened.push_back(address);
              return mOpens;
          })
    {
        getPrefMgr().setDefaults();
    }

    int64_t now() const { return static_cast<int64_t>(std::time(nullptr)); }
    int asked(const std::string& part) const
    {
        int n = 0;
        for (const std::string& text : mAsked) {
            n += text.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    // The toolkit starts before the guard notes the application instance to
    // put back: noted first, that instance is none, and put back it leaves
    // every later test of the process without the toolkit.
    const bool mGuiStarted = (testing_support::ensureGui(), true);
    testing_support::AppInstanceGuard mInstance;
    testing_support::PreferencesGuard mPrefs;
    MessageModeGuard mMode{kModeMessageBox};
    std::vector<std::string> mAsked;
    int mAnswer = host::kIdYes;
    std::vector<std::string> mOpened;
    bool mOpens = true;
    // The two hooks come last: their lambdas write to mAsked and mOpened, and members are
    // destroyed in reverse order, so the hooks go while the lists still exist.
    HookGuard<host::MessageBoxAnswerer> mAnswers;
    HookGuard<DocumentOpener> mOpener;
};

} // namespace

TEST_F(UpdateCheck, TheQueryNamesVersionAndBuildAndOnlyHttpAnswersCount)
{
    std::string answer;
    std::string self;
    // The handler holds references to answer and self, which are declared before the server and so
    // outlive its thread. Changing answer between queries changes the next page.
    LocalServer server([&](const std::string& target) {
        if (target == "/next") {
            return std::string("http://updates.example/new-build");
        }
        if (target == "/self") {
            return self;
        }
        return answer;
    });
    self = "<meta http-equiv=\"refresh\" content=\"0; url=" + server.address() + "/self\">";
    EnvironmentGuard host("OLVARO_WEB_HOST", server.address());
    applicationManager app;
    struct Case {
        std::string body;
        std::string expected;
    };
    const std::string next = server.address() + "/next";
    const Case cases[] = {
        {"http://updates.example/9.1", "http://updates.example/9.1"},
        {"http://updates.example/9.1\r\n", "http://updates.example/9.1"},
        {"https://updates.example/9.1", ""},
        {"HTTP://updates.example/9.1", ""},
        {"http://updates.example/a b", ""},
        {"", ""},
        {"No updates", ""},
        // A meta refresh sends the question on; spelt in capitals it does not.
        {"<html><meta http-equiv=\"refresh\" content=\"0; url=" + next + "\"></html>", "http://updates.example/new-build"},
        {"<html><meta http-equiv=\"refresh\" content=\"0; URL=" + next + "\"></html>", ""},
    };
    for (const Case& c : cases) {
        answer = c.body;
        EXPECT_EQ(app.queryUpdateUrl(true, false), c.expected) << c.body;
    }
    const std::vector<std::string> requests = server.requests();
    ASSERT_FALSE(requests.empty());
    // The blanks of the date travel as %20, so Oct 15 2009 becomes Oct%2015%202009. The second
    // argument, false so far, picks updates; true below picks upgrades.
    EXPECT_EQ(requests.front(), "GET /cgi-bin/updates?9+259+Oct%2015%202009 HTTP/1.1");
    EXPECT_EQ(server.agents().front(), "TOVELQUM");
    answer = "http://updates.example/big";
    EXPECT_EQ(app.queryUpdateUrl(true, true), "http://updates.example/big");
    EXPECT_EQ(server.requests().back(), "GET /cgi-bin/upgrades?9+259+Oct%2015%202009 HTTP/1.1");

    // A page that sends to itself is fetched a bounded number of times.
    const size_t before = server.requests().size();
    // The first request goes to /cgi-bin/updates and each redirect after it to /self, which makes
    // 1 + kMaxRedirects requests before the query gives up with an empty address.
    answer = "<meta http-equiv=\"refresh\" content=\"0; url=" + server.address() + "/self\">";
    EXPECT_EQ(app.queryUpdateUrl(true, false), "");
    EXPECT_EQ(server.requests().size() - before, static_cast<size_t>(1 + httpProtocol::kMaxRedirects));
    EXPECT_TRUE(mAsked.empty());
}

TEST_F(UpdateCheck, AnOverlongPageIsReadOnlyToItsBound)
{
    // The body is 9 + 204800 = 204809 bytes long, and the size expected below is reached by
    // cutting it. getPage still returns true: a cut page is no failure.
    LocalServer server([](const std::string&) { return "http://x/" + std::string(200 * 1024, 'a'); });
    httpProtocol http("TOVELQUM");
    ASSERT_TRUE(http.connect(false, true));
    std::string page;
    EXPECT_TRUE(http.getPage(server.address() + "/big", page, true));
    EXPECT_EQ(page.size(), httpProtocol::kMaxPageBytes);
}

TEST_F(UpdateCheck, TheStartUpCheckRunsWhenMoreDaysPassedThanItsFrequency)
{
    LocalServer server([](const std::string&) { return std::string("http://updates.example/9.1"); });
    EnvironmentGuard host("OLVARO_WEB_HOST", server.address());
    applicationManager app;
    PrefMgr& prefs = getPrefMgr();
    // The stored time of 0 lies decades back, so the missing request can come only from the
    // frequency of 0.
    prefs.setInt(kPrefUpdateFrequency, 0);
    prefs.setStoredTime(kPrefLastUpdateCheck, 0);
    mAnswer = host::kIdNo;
    EXPECT_FALSE(app.checkForUpdatesAtStartup());
    EXPECT_TRUE(server.requests().empty()) << "a frequency of 0 never asks";

    prefs.setInt(kPrefUpdateFrequency, 1);
    // 86400 - 60 seconds have passed, one minute short of a day; the next step is one minute over.
    // The margin keeps a slow run from crossing the limit.
    prefs.setStoredTime(kPrefLastUpdateCheck, now() - kDay + 60);
    EXPECT_FALSE(app.checkForUpdatesAtStartup());
    EXPECT_TRUE(server.requests().empty()) << "less than a day passed";

    prefs.setStoredTime(kPrefLastUpdateCheck, now() - kDay - 60);
    // False although a check was made: the user answered No, so the program goes on. The time of
    // the check is stored all the same.
    EXPECT_FALSE(app.checkForUpdatesAtStartup());
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(asked("A program update is available."), 1);
    EXPECT_TRUE(mOpened.empty());
    EXPECT_GE(prefs.getStoredTime(kPrefLastUpdateCheck), now() - 5);

    // Yes opens the address, and the time of the check is kept before the
    // program ends.
    prefs.setStoredTime(kPrefLastUpdateCheck, now() - 3 * kDay);
    host::SettingsStore& store = host::getSettingsStore();
    const std::string name = prefs.getValueName(kPrefLastUpdateCheck);
    // With the stored value removed, finding it again after the check proves that the check wrote
    // it to the store and did not just change it in memory.
    store.remove(PrefMgr::kKeyPath, name);
    mAnswer = host::kIdYes;
    EXPECT_TRUE(app.checkForUpdatesAtStartup());
    EXPECT_EQ(mOpened, std::vector<std::string>{"http://updates.example/9.1"});
    EXPECT_TRUE(store.query(PrefMgr::kKeyPath, name).has_value()) << "the check's time was not saved";
}

TEST_F(UpdateCheck, TheUpgradeNoticeComesAtMostOnceInSevenDays)
{
    std::string answer = "http://updates.example/upgrade";
    LocalServer server([&](const std::string&) { return answer; });
    EnvironmentGuard host("OLVARO_WEB_HOST", server.address());
    applicationManager app;
    PrefMgr& prefs = getPrefMgr();
    prefs.setStoredTime(kPrefLastUpgradeCheck, now() - 8 * kDay);
    mAnswer = host::kIdNo;
    // Eight days are over the limit of seven, so the first call asks; it stores its time, and the
    // second call makes no request.
    app.checkForUpgradesOnStart();
    app.checkForUpgradesOnStart();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(asked("A new version of the program is available."), 1);

    // A query that fails counts as a check too.
    {
        // Nothing is expected to listen on port 9, so this query fails. After the block the
        // server's address holds again, and the call that follows would reach it if the failed
        // query had not stored its time.
        EnvironmentGuard nobody("OLVARO_WEB_HOST", "http://127.0.0.1:9");
        prefs.setStoredTime(kPrefLastUpgradeCheck, now() - 8 * kDay);
        app.checkForUpgradesOnStart();
    }
    app.checkForUpgradesOnStart();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(asked("A new version of the program is available."), 1);
}

TEST_F(UpdateCheck, AFailedLaunchOfTheUpdateIsReported)
{
    LocalServer server([](const std::string&) { return std::string("http://updates.example/9.1"); });
    EnvironmentGuard host("OLVARO_WEB_HOST", server.address());
    applicationManager app;
    mOpens = false;
    // A browser is named here, so the failure is put down to the launch and not to a missing
    // browser.
    HookGuard<WebBrowserFinder> browser(setWebBrowserFinder, [] { return std::string("/usr/bin/xdg-open"); });
    EXPECT_TRUE(app.openUpdateUrl(true));
    EXPECT_EQ(mOpened.size(), 1u);
    EXPECT_EQ(asked("The web page could not be opened."), 1);
}

// Without a web browser the update's page cannot be shown: the message says
// so and names the address the server answered, for the user to open it
// on another computer.
TEST_F(UpdateCheck, WithoutAWebBrowserTheUpdateMessageNamesItsAddress)
{
    LocalServer server([](const std::string&) { return std::string("http://updates.example/9.2"); });
    EnvironmentGuard host("OLVARO_WEB_HOST", server.address());
    applicationManager app;
    mOpens = false;
    HookGuard<WebBrowserFinder> browser(setWebBrowserFinder, [] { return std::string(); });
    EXPECT_TRUE(app.openUpdateUrl(true));
    EXPECT_EQ(mOpened, std::vector<std::string>{"http://updates.example/9.2"});
    EXPECT_EQ(asked("No web browser was found to open the address http://updates.example/9.2. Install a web browser"),
              1);
    // The message about the missing browser takes the place of the general one, so the user is
    // told once.
    EXPECT_EQ(asked("The web page could not be opened."), 0);
}
