# The accident and fine controllers over temp-folder databases (the
# calculation tests' fixture).
file(GLOB APP_INCIDENTS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
add_executable(app_incidents_tests ${APP_INCIDENTS_TEST_SOURCES}
  ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(app_incidents_tests PRIVATE app_incidents app_catalogues engine_server GTest::gtest GTest::gmock)
gtest_discover_tests(app_incidents_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS sanitized)
add_dependencies(sanitized_tests app_incidents_tests)

# The accident and fine windows, run offscreen.
file(GLOB APP_INCIDENTS_FORMS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*.cpp)
if(TARGET app_incidents_forms AND APP_INCIDENTS_FORMS_TEST_SOURCES)
  add_executable(app_incidents_forms_tests ${APP_INCIDENTS_FORMS_TEST_SOURCES}
    ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/ui_test_main.cpp)
  target_link_libraries(app_incidents_forms_tests PRIVATE app_catalogues_forms app_purchasing_forms
    app_warehouse_forms app_incidents_forms Qt6::Test GTest::gtest GTest::gmock)
  gtest_discover_tests(app_incidents_forms_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
