#include "error/VixException.h"

#include "error/MessagingSystem.h"
#include "error/MiniDump.h"

VixException::VixException(const char* file, int line, int code, const std::string& text, void* context)
    : mText(text), mFile(file ? file : ""), mLine(line), mCode(code), mContext(context)
{
}

VixException::VixException(const VixException& other) = default;
VixException& VixException::operator=(const VixException& other) = default;
VixException::~VixException() = default;

const char* VixException::what() const noexcept
{
    return mText.c_str();
}

void VixException::report() const
{
    std::string extra;
    if (mCode != kVixCancelled) {
        MiniDumpWriter writer;
        extra = writer.write(mContext);
    }
    getMessagingSystem().report(mFile, mLine, kError, mCode, nullptr, extra, {MessageValue(mText)});
}
