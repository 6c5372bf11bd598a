# A test program's tests are registered one ctest test per gtest suite
# ("<program>/<Suite>", run with --gtest_filter=<Suite>.*): the tests of a
# suite share one process, as when the program is run by hand. Starting a
# process per test cost more than most tests themselves (the loader, gtest's
# and Qt's start; under the sanitizers a second or two for the large
# instrumented binaries and the leak check at exit).
#
# A suite named in GARVENTO_SUITE_COSTS ("<program>/<Suite>=<seconds>", set
# in tests/CMakeLists.txt) gets that COST, so that ctest starts it first.
#
# Called as gtest_discover_tests(...) by the test folders. In the sanitized
# build only the programs labelled "sanitized" are built and run; the others
# are passed on to CMake's own discovery there.
function(gtest_discover_tests target)
  cmake_parse_arguments(arg "" "WORKING_DIRECTORY;DISCOVERY_TIMEOUT;TEST_PREFIX;TEST_SUFFIX;TEST_LIST;DISCOVERY_MODE;XML_OUTPUT_DIR"
                        "EXTRA_ARGS;PROPERTIES" ${ARGN})
  if(GARVENTO_SANITIZE AND NOT "sanitized" IN_LIST arg_PROPERTIES)
    _gtest_discover_tests(${target} ${ARGN})
    return()
  endif()
  # Properties of the suite tests: the caller's, with room for a whole suite.
  set(props "")
  set(skip FALSE)
  foreach(item IN LISTS arg_PROPERTIES)
    if(skip)
      set(skip FALSE)
    elseif(item STREQUAL "TIMEOUT")
      set(skip TRUE)
    else()
      list(APPEND props "${item}")
    endif()
  endforeach()
  list(APPEND props TIMEOUT 1800)
  list(JOIN props "|" props)
  list(JOIN GARVENTO_SUITE_COSTS "|" costs)
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "PROGRAM=$<TARGET_FILE:${target}>" -D "NAME=${target}"
            -D "OUT=${ctest_file}" -D "PROPS=${props}" -D "COSTS=${costs}"
            -P ${GARVENTO_SUITES_SCRIPT}
    VERBATIM)
  # ctest reads the list through a guard: a program left unbuilt (the run
  # may build only some) lists nothing.
  set(guard_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_guard.cmake")
  file(WRITE "${guard_file}" "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${guard_file}")
endfunction()
