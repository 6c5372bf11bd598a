# The controls and readings controllers over temp-folder databases (the
# calculation tests' fixture).
file(GLOB APP_CONTROLS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
add_executable(app_controls_tests ${APP_CONTROLS_TEST_SOURCES}
  ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(app_controls_tests PRIVATE app_controls engine_server GTest::gtest GTest::gmock)
gtest_discover_tests(app_controls_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS sanitized)
add_dependencies(sanitized_tests app_controls_tests)

# The controls and readings windows, offscreen.
file(GLOB APP_CONTROLS_FORMS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*_test.cpp)
if(TARGET app_controls_forms AND APP_CONTROLS_FORMS_TEST_SOURCES)
  add_executable(app_controls_forms_tests ${APP_CONTROLS_FORMS_TEST_SOURCES}
    ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/ui_test_main.cpp)
  target_link_libraries(app_controls_forms_tests PRIVATE app_controls_forms Qt6::Test GTest::gtest GTest::gmock)
  gtest_discover_tests(app_controls_forms_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
