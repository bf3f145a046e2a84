#pragma once
// An output stream whose text goes to the debugger's output
// (host::outputDebugString) in pieces of at most 512 characters: the 3D
// scene code writes its traces through it.
#include <array>
#include <ostream>
#include <streambuf>
#include <string>

template <class CharT, class Traits = std::char_traits<CharT>>
class vs_debugbuf;

template <>
class vs_debugbuf<char, std::char_traits<char>> : public std::basic_streambuf<char, std::char_traits<char>> {
public:
    // The characters one piece holds; one more byte ends it.
    static constexpr std::size_t kPieceSize = 512;

    vs_debugbuf();
    // Sends what is buffered.
    ~vs_debugbuf() override;
    vs_debugbuf(const vs_debugbuf&) = delete;
    vs_debugbuf& operator=(const vs_debugbuf&) = delete;

protected:
    // Sends the buffered characters (an empty piece when there are none) and
    // empties the buffer; 0.
    int sync() override;
    // Sends the full buffer, then takes the character into the empty one.
    int_type overflow(int_type character) override;
    // A run that fits is copied at once; a longer one goes character by
    // character, each full buffer sent on the way. The count put.
    std::streamsize xsputn(const char_type* characters, std::streamsize count) override;

private:
    std::array<char, kPieceSize + 1> mBuffer{};
};

template <class CharT, class Traits = std::char_traits<CharT>>
class basic_debugstream;

template <>
class basic_debugstream<char, std::char_traits<char>> : public std::basic_ostream<char, std::char_traits<char>> {
public:
    basic_debugstream();
    // The buffer goes, sending what it holds.
    ~basic_debugstream() override;

private:
    vs_debugbuf<char> mBuffer;
};

using debugstream = basic_debugstream<char>;
