# Compiler settings shared by every target: warnings on, strict floating point
# (the geometry compares doubles exactly), and ccache / mold when present.
find_program(OLVARO_CCACHE ccache)
if(OLVARO_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros ${OLVARO_CCACHE})
endif()

find_program(OLVARO_MOLD mold)
if(OLVARO_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# A change inside the shared library does not relink everything that links
# it: executables resolve its symbols when they start.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# The heavy system headers (the standard library, wxWidgets, Boost;
# cmake/Precompiled.h) are precompiled once per group of targets that share
# compile flags: the core library, the tests, the benchmarks. That pays in
# the unity build, where a batch loads the header once; with one object per
# source and debug information (a developer's build) loading the toolkit's
# large header for every file costs about what it saves, so that build keeps
# the tests' own smaller header only. OLVARO_PRECOMPILE_TOOLKIT overrides.
set(OLVARO_PRECOMPILED_HEADER "${CMAKE_CURRENT_LIST_DIR}/Precompiled.h")

# Debug information is half the cost of compiling a file that includes the
# toolkit; continuous integration builds without it (no test reads it).
option(OLVARO_DEBUG_INFO "Compile with debug information" ON)
if(NOT OLVARO_DEBUG_INFO)
  foreach(config RELWITHDEBINFO DEBUG)
    string(REGEX REPLACE "(^| )-g[0-9]*" "" CMAKE_CXX_FLAGS_${config} "${CMAKE_CXX_FLAGS_${config}}")
  endforeach()
endif()

# Unity batches: continuous integration (scripts/test) compiles the core
# library and the tests several sources to a translation unit, which parses
# the headers they share once. A developer's build keeps one object per
# source, so that a change recompiles one file, unless asked otherwise.
option(OLVARO_UNITY_BUILD "Compile the core library and the tests in unity batches" OFF)
# Two batches of the core library compiled as one took a twelfth less time
# than apart.
set(OLVARO_UNITY_BATCH_SIZE 32 CACHE STRING "Sources per unity batch")
# The tests compile without optimisation, so that a batch's time is mostly
# the headers and templates its sources share: larger batches pay for them
# fewer times (three batches of a test folder took a fifth longer than one
# batch of the same sources).
set(OLVARO_TEST_UNITY_BATCH_SIZE 48 CACHE STRING "Sources per unity batch of a test executable")
option(OLVARO_PRECOMPILE_TOOLKIT "Precompile the toolkit's and the standard headers for every target"
       ${OLVARO_UNITY_BUILD})

# Unity batches for one target when OLVARO_UNITY_BUILD is on. Files of one
# batch share a translation unit, so names local to a file (anonymous
# namespaces, static functions) must differ between the files of a target:
# give a file-local helper a name of its own rather than a common one
# (scripts/check-unity-names, run by scripts/test, refuses repeats). The
# rare source that cannot join a batch sets the source property
# SKIP_UNITY_BUILD_INCLUSION, next to a comment that says why (sources with
# their own compile definitions or include folders stay out by themselves).
# An optional second argument gives the batch size (else
# OLVARO_UNITY_BATCH_SIZE).
function(olvaro_unity_build target)
  set(batch ${OLVARO_UNITY_BATCH_SIZE})
  if(ARGC GREATER 1)
    set(batch ${ARGV1})
  endif()
  if(OLVARO_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON
      UNITY_BUILD_MODE BATCH
      UNITY_BUILD_BATCH_SIZE ${batch})
    # A source included into a batch counts as a header to GCC, which then
    # warns about every class (a test fixture) that uses a file-local type.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The CPU time of every compile and link, logged for
# scripts/build-cost-report (scripts/test and scripts/build-budget turn it on).
option(OLVARO_BUILD_COST "Log the CPU time of every compile and link" OFF)
if(OLVARO_BUILD_COST)
  include("${CMAKE_CURRENT_LIST_DIR}/BuildCost.cmake")
endif()
