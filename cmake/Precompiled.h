// The system headers that most of the program's files include, compiled once
// per target (and shared between targets built with the same flags) instead
// of once per file: the standard library, wxWidgets and the Boost parts that
// widely included headers use. Only headers of installed libraries belong
// here: a header of the project's own would rebuild everything whenever it
// changed. Files still include what they use; this only makes it cheap.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/function.hpp>

#include <wx/wx.h>
