# The maintenance controllers over temp-folder databases (the calculation
# tests' fixture), and the maintenance windows, run offscreen.
file(GLOB APP_MAINTENANCE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
# The report and history tests have programs of their own.
list(FILTER APP_MAINTENANCE_TEST_SOURCES EXCLUDE REGEX "/(informes|historico)_[^/]*$")
add_executable(app_maintenance_tests ${APP_MAINTENANCE_TEST_SOURCES}
  ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(app_maintenance_tests PRIVATE app_maintenance engine_server GTest::gtest GTest::gmock)
gtest_discover_tests(app_maintenance_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS sanitized)
add_dependencies(sanitized_tests app_maintenance_tests)

file(GLOB APP_MAINTENANCE_FORMS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.cpp)
list(FILTER APP_MAINTENANCE_FORMS_TEST_SOURCES EXCLUDE REGEX "/(informes|historico)_[^/]*$")
if(TARGET app_maintenance_forms AND APP_MAINTENANCE_FORMS_TEST_SOURCES)
  add_executable(app_maintenance_forms_tests ${APP_MAINTENANCE_FORMS_TEST_SOURCES}
    ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/ui_test_main.cpp)
  target_link_libraries(app_maintenance_forms_tests PRIVATE app_catalogues_forms app_purchasing_forms app_warehouse_forms app_maintenance_forms Qt6::Test GTest::gtest GTest::gmock)
  gtest_discover_tests(app_maintenance_forms_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
