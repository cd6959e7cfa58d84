# Runs a test program's --gtest_list_tests after each build and writes one ctest test
# per test suite. A suite runs in one process: starting a sanitized Qt program costs
# about a second, which paid once per test was most of the test run.
# In: EXE (the program), PREFIX (test name prefix), OUT (file to write).
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${EXE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed: ${rc}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(body "")
foreach(line IN LISTS lines)
  # Suite lines start in column 0 and end with "." (parameterised ones carry a comment).
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND body "add_test([=[${PREFIX}.${suite}]=] \"${EXE}\" [=[--gtest_filter=${suite}.*]=])\n")
    string(APPEND body "set_tests_properties([=[${PREFIX}.${suite}]=] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${body}")
