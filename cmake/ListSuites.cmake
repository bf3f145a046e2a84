# Run by ctest (through TEST_INCLUDE_FILES): lists the suites of one test
# executable and declares one ctest entry per suite, or, with whole_timeout
# set, one entry that runs every suite but those kept apart (the serial ones
# and those named in apart), each of which keeps an entry of its own. The
# list is made again only when the executable is newer than it.
# Entries with a label run through the runner when one is given: the tests
# that drive windows each get an X server of their own from it.
set(runner "")
if(label AND display_runner)
  set(runner "\"${display_runner}\" ")
endif()
if(NOT EXISTS "${exe}")
  add_test("${prefix}.NOT_BUILT" "${exe}")
  return()
endif()
if(NOT EXISTS "${tests_file}" OR "${exe}" IS_NEWER_THAN "${tests_file}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${tests_file}"
   OR "${CMAKE_PARENT_LIST_FILE}" IS_NEWER_THAN "${tests_file}")
  execute_process(COMMAND "${exe}" --gtest_list_tests
                  OUTPUT_VARIABLE listing RESULT_VARIABLE result
                  TIMEOUT 60)
  if(NOT result EQUAL 0)
    # The executable cannot even list its tests: one entry that runs it
    # whole, so that ctest reports the failure.
    file(WRITE "${tests_file}" "add_test(\"${prefix}.LIST_FAILED\" \"${exe}\")\n")
  else()
    string(REPLACE "\n" ";" lines "${listing}")
    set(body "")
    set(kept_apart "")
    foreach(line IN LISTS lines)
      # Suite lines start in the first column and end with '.'; a typed
      # suite carries a comment after it.
      if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        if(whole_timeout)
          list(FIND serial "${suite}" serial_at)
          list(FIND apart "${suite}" apart_at)
          if(serial_at EQUAL -1 AND apart_at EQUAL -1)
            continue()
          endif()
          list(APPEND kept_apart "${suite}.*")
        endif()
        string(APPEND body
          "add_test(\"${prefix}.${suite}\" ${runner}\"${exe}\" \"--gtest_filter=${suite}.*\" --gtest_shuffle)\n"
          "set_tests_properties(\"${prefix}.${suite}\" PROPERTIES TIMEOUT ${timeout})\n")
        if(label)
          string(APPEND body "set_tests_properties(\"${prefix}.${suite}\" PROPERTIES LABELS ${label})\n")
        endif()
        list(FIND serial "${suite}" serial_at)
        if(NOT serial_at EQUAL -1)
          string(APPEND body "set_tests_properties(\"${prefix}.${suite}\" PROPERTIES RUN_SERIAL TRUE)\n")
        endif()
      endif()
    endforeach()
    if(whole_timeout)
      set(filter "")
      if(kept_apart)
        list(JOIN kept_apart ":" filter)
        set(filter "\"--gtest_filter=-${filter}\" ")
      endif()
      # Split into shards, each entry runs its fixed share of the cases; the
      # longest entries of the run, they start first.
      if(NOT shards OR shards LESS_EQUAL 1)
        set(names "${prefix}")
      else()
        set(names "")
        math(EXPR last "${shards} - 1")
        foreach(index RANGE ${last})
          list(APPEND names "${prefix}.shard${index}")
        endforeach()
      endif()
      set(index 0)
      foreach(name IN LISTS names)
        string(APPEND body
          "add_test(\"${name}\" ${runner}\"${exe}\" ${filter}--gtest_shuffle)\n"
          "set_tests_properties(\"${name}\" PROPERTIES TIMEOUT ${whole_timeout})\n")
        if(label)
          string(APPEND body "set_tests_properties(\"${name}\" PROPERTIES LABELS ${label})\n")
        endif()
        if(NOT name STREQUAL prefix)
          string(APPEND body "set_tests_properties(\"${name}\" PROPERTIES COST 100 "
            "ENVIRONMENT \"GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}\")\n")
        else()
          # One process for many suites is among the longest entries too:
          # started after the shards and before the single suites, it does
          # not end alone after them.
          string(APPEND body "set_tests_properties(\"${name}\" PROPERTIES COST 90)\n")
        endif()
        math(EXPR index "${index} + 1")
      endforeach()
    endif()
    file(WRITE "${tests_file}" "${body}")
  endif()
endif()
include("${tests_file}")
