# Run by ctest before the tests: registers one ctest entry per test suite of the test program
# (one process per suite; a process per test spent most of the run starting the sanitizers).
# Expects SUITE_TESTS_PROGRAM and SUITE_TESTS_ENVIRONMENT.
execute_process(COMMAND "${SUITE_TESTS_PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed ERROR_VARIABLE listing_errors)
if(NOT listed EQUAL 0)
  # One failing entry that shows why the program could not list its tests.
  add_test(Tests.Listing "${SUITE_TESTS_PROGRAM}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot, before an optional "  # TypeParam" note.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    add_test("${suite}" "${SUITE_TESTS_PROGRAM}" "--gtest_filter=${suite}.*" --gtest_brief=1)
    set_tests_properties("${suite}" PROPERTIES ENVIRONMENT "${SUITE_TESTS_ENVIRONMENT}")
  endif()
endforeach()
