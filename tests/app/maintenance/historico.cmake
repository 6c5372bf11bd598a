# The maintenance history: move, return and deletion, the history page and
# its report, over temp-folder databases (in their own folder, out of the
# module program's glob).
add_executable(app_maintenance_historico_tests ${CMAKE_CURRENT_SOURCE_DIR}/historico/historico_mantto_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(app_maintenance_historico_tests PRIVATE app_maintenance GTest::gtest GTest::gmock)
gtest_discover_tests(app_maintenance_historico_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS sanitized)
add_dependencies(sanitized_tests app_maintenance_historico_tests)

# The history page window, offscreen.
if(TARGET app_maintenance_forms)
  add_executable(app_maintenance_historico_forms_tests ${CMAKE_CURRENT_SOURCE_DIR}/historico/historico_ventanas_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/ui_test_main.cpp)
  target_link_libraries(app_maintenance_historico_forms_tests PRIVATE app_maintenance_forms Qt6::Test GTest::gtest
    GTest::gmock)
  gtest_discover_tests(app_maintenance_historico_forms_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
