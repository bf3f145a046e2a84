#pragma once
// The checkout's folders that tests read their fixtures and the program's
// data files from. The paths are compiled into one source of the test
// support library rather than into every test file's command line, so that
// a test file compiles alike in every checkout and the compiler cache of one
// checkout serves the build of another. Every test file sees this header
// through the tests' precompiled header.
namespace testing_support {

// The tests/ folder of the checkout.
const char* testSourceFolder();
// The data/ folder of the checkout.
const char* sourceDataFolder();

} // namespace testing_support

#ifndef OLVARO_TEST_SOURCE_DIR
#define OLVARO_TEST_SOURCE_DIR (::testing_support::testSourceFolder())
#endif
#ifndef OLVARO_SOURCE_DATA_DIR
#define OLVARO_SOURCE_DATA_DIR (::testing_support::sourceDataFolder())
#endif
