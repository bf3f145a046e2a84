# Registers a GoogleTest executable with ctest, one entry per test suite.
#
# A process per test case pays the start-up of every shared library the
# program loads for each case; a process per suite pays it once per suite and
# still shows the failing case and its message. The suites are listed when
# ctest runs (the executable is asked with --gtest_list_tests), so adding a
# suite needs no new configure step. Every entry runs its cases shuffled, with
# a timeout. An optional fourth argument names a label for the entries of
# tests that type into windows and move the pointer: each such entry runs on
# an X server of its own (scripts/on-own-display), so that no other test
# takes its keyboard focus, and a run can take them apart from the rest by
# the label. An optional fifth argument lists
# suites that run alone, with no other test beside them: those whose checks
# wait on the toolkit's painting, which a machine busy with other tests can
# hold back past what they allow.
set(OLVARO_SUITE_LISTER "${CMAKE_CURRENT_LIST_DIR}/ListSuites.cmake")
get_filename_component(OLVARO_DISPLAY_RUNNER "${CMAKE_CURRENT_LIST_DIR}/../scripts/on-own-display" ABSOLUTE)

function(olvaro_add_suite_tests target prefix timeout)
  olvaro_list_suites_when_testing(${target} ${prefix} ${timeout} "" "${ARGV3}" "${ARGV4}" "")
endfunction()

# Registers a GoogleTest executable whose tests drive windows as one entry
# that runs its suites in one process on an X server of its own, with a
# timeout of whole_timeout and the label, apart from the suites that keep an
# entry of their own, with a timeout of timeout each: the serial ones (which
# run alone, as above) and those listed in apart (suites that look at state
# the process has only once, such as what its first use of a cache found).
# An optional eighth argument splits the one entry into that many (GoogleTest's
# shards, each a process with its own server and a fixed share of the cases),
# so that a long one does not hold a machine of few cores on one of them.
function(olvaro_add_display_tests target prefix timeout whole_timeout label serial apart)
  set(shards 1)
  if(ARGC GREATER 7 AND ARGV7)
    set(shards ${ARGV7})
  endif()
  olvaro_list_suites_when_testing(${target} ${prefix} ${timeout} ${whole_timeout} "${label}" "${serial}" "${apart}" ${shards})
endfunction()

function(olvaro_list_suites_when_testing target prefix timeout whole_timeout label serial apart)
  set(shards 1)
  if(ARGC GREATER 7 AND ARGV7)
    set(shards ${ARGV7})
  endif()
  set(list_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_tests.cmake")
  set(content "set(exe \"$<TARGET_FILE:${target}>\")\n")
  string(APPEND content "set(tests_file \"${tests_file}\")\n")
  string(APPEND content "set(prefix \"${prefix}\")\n")
  string(APPEND content "set(timeout ${timeout})\n")
  string(APPEND content "set(whole_timeout \"${whole_timeout}\")\n")
  string(APPEND content "set(label \"${label}\")\n")
  string(APPEND content "set(display_runner \"${OLVARO_DISPLAY_RUNNER}\")\n")
  string(APPEND content "set(serial \"${serial}\")\n")
  string(APPEND content "set(apart \"${apart}\")\n")
  string(APPEND content "set(shards ${shards})\n")
  string(APPEND content "include(\"${OLVARO_SUITE_LISTER}\")\n")
  file(GENERATE OUTPUT "${list_script}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${list_script}")
endfunction()

# Registers a GoogleTest executable with ctest as one entry that runs it
# whole, its cases shuffled, with a timeout. For executables whose suites hold
# in one process: the shared libraries are loaded once for all of them, where
# a process per suite pays that start-up for each. A failing entry's output
# names the failing cases. An optional fourth argument splits the cases into
# that many entries (GoogleTest's shards, each a process of its own with a
# fixed share of the cases), so that an executable whose run is much longer
# than the others' does not hold the whole test run on one core.
function(olvaro_add_whole_test target prefix timeout)
  set(shards 1)
  if(ARGC GREATER 3 AND ARGV3)
    set(shards ${ARGV3})
  endif()
  if(shards LESS_EQUAL 1)
    add_test(NAME "${prefix}" COMMAND "${target}" --gtest_shuffle)
    set_tests_properties("${prefix}" PROPERTIES TIMEOUT ${timeout})
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(name "${prefix}.shard${index}")
    add_test(NAME "${name}" COMMAND "${target}" --gtest_shuffle)
    # Started before the entries that have no cost yet (a fresh build has no
    # timings of its own): the longest entries of the run, they would
    # otherwise be the last to end.
    set_tests_properties("${name}" PROPERTIES TIMEOUT ${timeout} COST 100
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()
