# Writes OUT: one add_test per gtest suite of PROGRAM (see
# suites_per_process.cmake), named NAME/<Suite>, with the properties PROPS
# (name|value|...), and a COST for the suites COSTS names
# (<program>/<Suite>=<seconds>|...).
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${rc})")
endif()
string(REPLACE "|" ";" PROPS "${PROPS}")
string(REPLACE "|" ";" COSTS "${COSTS}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(body "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a dot, perhaps followed
  # by a "# TypeParam = ..." comment; test lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND body "add_test([=[${NAME}/${suite}]=] [=[${PROGRAM}]=] [=[--gtest_filter=${suite}.*]=])\n")
    string(APPEND body "set_tests_properties([=[${NAME}/${suite}]=] PROPERTIES")
    foreach(p IN LISTS PROPS)
      string(APPEND body " [=[${p}]=]")
    endforeach()
    foreach(cost IN LISTS COSTS)
      if(cost MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL "${NAME}/${suite}")
        string(APPEND body " COST ${CMAKE_MATCH_2}")
      endif()
    endforeach()
    string(APPEND body ")\n")
  endif()
endforeach()
file(WRITE "${OUT}" "${body}")
