# The maintenance history: move, return and deletion, the history page and
# its report, over temp-folder databases (in their own folder, out of the
# module program's glob).
add_executable(app_maintenance_historico_tests ${CMAKE_CURRENT_SOURCE_DIR}/historico/historico_mantto_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(app_maintenance_historico_tests PRIVATE app_maintenance GTest::gtest GTest::gmock)
gtest_discover_tests(app_maintenance_historico_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS sanitized)
add_dependencies(sanitized_tests app_maintenance_historico_tests)
