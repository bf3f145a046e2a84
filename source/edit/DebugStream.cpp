/*
 * Gathers characters in a fixed buffer and sends them to the host's debug output when it is full,
 * flushed or destroyed.
 */
#include "edit/DebugStream.h"

#include <cstring>

#include "host/DebugOutput.h"

vs_debugbuf<char>::vs_debugbuf()
{
    setp(mBuffer.data(), mBuffer.data() + kPieceSize);
}

vs_debugbuf<char>::~vs_debugbuf()
{
    sync();
}

// On a full buffer the terminator lands at index kPieceSize, so mBuffer needs room beyond the put
// area.
int vs_debugbuf<char>::sync()
{
    *pptr() = '\0';
    host::outputDebugString(std::string(pbase(), pptr()));
    setp(mBuffer.data(), mBuffer.data() + kPieceSize);
    return 0;
}

vs_debugbuf<char>::int_type vs_debugbuf<char>::overflow(int_type character)
{
    sync();
    if (traits_type::eq_int_type(character, traits_type::eof())) {
        return traits_type::not_eof(character);
    }
    return sputc(traits_type::to_char_type(character));
}

std::streamsize vs_debugbuf<char>::xsputn(const char_type* characters, std::streamsize count)
{
    // With 10 places free, 9 characters are copied at once; 10 or more go singly, so that overflow
    // can send full pieces.
    if (count < epptr() - pptr()) {
        std::memcpy(pptr(), characters, static_cast<std::size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    std::streamsize put = 0;
    while (put < count && !traits_type::eq_int_type(sputc(characters[put]), traits_type::eof())) {
        ++put;
    }
    return put;
}

basic_debugstream<char>::basic_debugstream() : std::basic_ostream<char>(nullptr)
{
    // The base is constructed before mBuffer, so the buffer is attached only here, which also
    // clears the error state left by the null one.
    rdbuf(&mBuffer);
}

basic_debugstream<char>::~basic_debugstream()
{
    rdbuf(nullptr);
}
