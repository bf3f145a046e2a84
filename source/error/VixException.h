#pragma once
// The program's own exception: raised by code that cannot go on, with the
// catalogue code that describes the failure and the place that raised it.
#include <exception>
#include <string>

// Codes raised as VixException.
constexpr int kVixRequiredConditionFailed = 272000002;
constexpr int kVixCancelled = 272000003;
constexpr int kVixNullPointer = 272000004;
constexpr int kVixInvalidTaggedPointer = 272000005;
constexpr int kVixUnsupportedRenderOperation = 272000006;
constexpr int kVixInvalidParameter = 272000008;
constexpr int kVixProcessorFault = 272000009;
// Reported (as an assertion) for an exception of unknown type.
constexpr int kUnknownExceptionCode = 272000999;

class VixException : public std::exception {
public:
    // file must live for the whole run (a string literal such as __FILE_NAME__).
    VixException(const char* file, int line, int code, const std::string& text = {},
                 void* context = nullptr);
    VixException(const VixException& other);
    VixException& operator=(const VixException& other);
    ~VixException() override;

    const char* what() const noexcept override;

    int getCode() const { return mCode; }
    const char* getFile() const { return mFile; }
    int getLine() const { return mLine; }
    void* getContext() const { return mContext; }

    // Writes a dump (unless the user cancelled) and reports the message with the
    // raising site's file and line; never rethrows.
    void report() const;

private:
    std::string mText;
    const char* mFile;
    int mLine;
    int mCode;
    void* mContext;
};

#define VIX_THROW(code, text) throw VixException(__FILE_NAME__, __LINE__, (code), (text))
