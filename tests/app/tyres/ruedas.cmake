# The tyre controllers over temp-folder databases (the calculation
# tests' fixture).
file(GLOB APP_TYRES_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
add_executable(app_tyres_tests ${APP_TYRES_TEST_SOURCES}
  ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(app_tyres_tests PRIVATE app_tyres engine_server GTest::gtest GTest::gmock)
gtest_discover_tests(app_tyres_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS sanitized)
add_dependencies(sanitized_tests app_tyres_tests)

# The printed reports (fonts need the GUI application), offscreen.
file(GLOB APP_TYRES_FORMS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/*_test.cpp)
add_executable(app_tyres_forms_tests ${APP_TYRES_FORMS_TEST_SOURCES}
  ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/ui_test_main.cpp)
target_link_libraries(app_tyres_forms_tests PRIVATE app_tyres_forms app_purchasing_forms Qt6::Test GTest::gtest GTest::gmock)
gtest_discover_tests(app_tyres_forms_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
  ENVIRONMENT QT_QPA_PLATFORM=offscreen)
