#include "app/StringTable.h"

#include <map>

#include "error/MessagingSystem.h"

namespace {

const std::map<int, const char*>& table()
{
    static const std::map<int, const char*> strings = {
        {2031, "No message available for this error number. There is either a missing ERROR.INT entry "
               "or the file ERROR.INT cannot be opened from the installation folder."},
        {2228, "Unable to open the error file %1% for reading. The program's messaging system will not "
               "be able to communicate effectively with you."},
        {3087, "Sending Error Report"},
        {3088, "We have successfully received information on this issue. Thank you."},
        {3089, "Send Complete"},
        {3090, "Send Error"},
        {3091, "Unable to establish connection to remote computer in order to send information. Your "
               "internet connection may not be functioning, or you may be behind a firewall."},
        {3092, "There was an error in trying to send the report to the server."},
        {3093, "Connecting to server..."},
        {3094, "Sending message..."},
        {3095, "Sending debugging information..."},
        {3096, "User canceled the sending of error report."},
        {3097, "User Cancel"},
        {3170, "Plan View"},
        {7253, "Time: "},
        {7254, " secs"},
        {8922, "Timer Creation"},
        {8923, "Timer Output"},
        {8924, "From %1% to %2% %|60T.| %3$.4f\n"},
        {8926, "Total time %|60T.| %1$.4f\n"},
        {8949, "Debug"},
        {8983, "Do not show this message again"},
        {8984, "Remember my choice"},
        {8985, " during this session"},
        {8986, "Details"},
        {8987, "Cancel"},
        {8988, "OK"},
        {8989, "Yes"},
        {8990, "No"},
        {8991, "Abort"},
        {8992, "Ignore"},
        {8993, "Retry"},
        {8994, "Send Report"},
        {8995, "Build: "},
        {8996, "Check Help Database"},
    };
    return strings;
}

} // namespace

bool hasResourceString(int id)
{
    return table().count(id) != 0;
}

std::string loadResourceString(int id)
{
    const auto found = table().find(id);
    if (found == table().end()) {
        getMessagingSystem().assertionFailed("AppMgr", __LINE__, -1, "false");
        return {};
    }
    return found->second;
}
