# The C++ tests as CTest sees them: the suites that start threads, which the
# ThreadSanitizer build holds alone (label "threaded"), and all the others.

# GoogleTest patterns of the threaded suites, the one list of them.
set(RUVOK_THREADED_TESTS
    EquityScheduler.*
    EquityWorkerLimits.*
    WorkerThreads.*
    WaistLastError.*
    EquityRangeEquity.ResultsDoNotDependOnThreads
    EquityRangeEquity.ResultsDoNotDependOnTheEnvironment
    EquityMultiway.SeededRunIsIdenticalForAnyThreadCount
    EquityMatchups.StagesAreTheSameForEveryThreadCount
    EquityMatchups.ResultsAreTheSameForEveryThreadCount
    SymmetricSweepThreads.*
    SymmetricPairsThreads.*
    Questions/BlockValues.*
    Questions/PairDeals.*
    EquityEvaluationCache.CellsHoldValuesOrZeroForEveryThreadSplit
    CanonicalSituations.SameSituationsForAnyHardwareThreadCount
    Stages/ObserverStop.*
    ObserverStop.*
    ObserverScheduler.*
    Runs/ObserverTargetPrecision.UnreachedTargetRunsEveryIteration/*)

# Sets out to the test files that define a threaded suite. A pattern whose
# suite or test no file defines stops the configuration: a renamed suite
# would otherwise leave the ThreadSanitizer run without it.
function(ruvok_threaded_test_files out)
  set(definitions)
  foreach(pattern IN LISTS RUVOK_THREADED_TESTS)
    # [Instantiation/]Suite.Test[/Parameter]; Test may be *.
    string(REGEX REPLACE "^([^./]+/)?([^./]+)\\.([^/]+).*$" "\\2;\\3" parts "${pattern}")
    list(GET parts 0 suite)
    list(GET parts 1 test)
    if(test STREQUAL "*")
      list(APPEND definitions "TEST(_F|_P)?\\(${suite},")
    else()
      list(APPEND definitions "TEST(_F|_P)?\\(${suite}, *${test}\\)")
    endif()
  endforeach()
  set(selected)
  set(defined)
  foreach(file IN LISTS ARGN)
    file(READ ${file} text)
    foreach(definition IN LISTS definitions)
      if(text MATCHES "${definition}")
        list(APPEND selected ${file})
        list(APPEND defined "${definition}")
      endif()
    endforeach()
  endforeach()
  foreach(pattern definition IN ZIP_LISTS RUVOK_THREADED_TESTS definitions)
    if(NOT definition IN_LIST defined)
      message(FATAL_ERROR "No file in tests/cpp defines the threaded tests ${pattern}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES selected)
  set(${out} ${selected} PARENT_SCOPE)
endfunction()

# Registers the test binary with CTest: the threaded suites, and the rest in
# two GoogleTest shards (they take five times as long), so that ctest -j 2
# keeps two cores busy. The ThreadSanitizer build registers the threaded
# suites only. ruvok_add_tests(target SANITIZED) registers a binary linked
# with the sanitized engine: its tests are labelled "sanitized" and stop at
# the first undefined behaviour.
function(ruvok_add_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SANITIZED" "" "")
  list(JOIN RUVOK_THREADED_TESTS ":" threaded)
  set(prefix)
  set(labels)
  set(environment)
  if(arg_SANITIZED)
    set(prefix sanitized_)
    set(labels sanitized)
    set(environment "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  add_test(NAME ${prefix}threaded COMMAND ${target} --gtest_brief=1 "--gtest_filter=${threaded}")
  set_tests_properties(${prefix}threaded PROPERTIES LABELS "threaded;${labels}" ENVIRONMENT "${environment}")
  if(NOT RUVOK_TSAN)
    foreach(shard 0 1)
      add_test(NAME ${prefix}unthreaded_${shard} COMMAND ${target} --gtest_brief=1 "--gtest_filter=-${threaded}")
      set_tests_properties(${prefix}unthreaded_${shard} PROPERTIES LABELS "${labels}" ENVIRONMENT
                           "GTEST_TOTAL_SHARDS=2;GTEST_SHARD_INDEX=${shard};${environment}")
    endforeach()
  endif()
endfunction()
