# The vehicle editor's tab lists (fuels, drivers, parts, tool allotment) and
# the tool allotment history: the controllers over temp-folder databases
# (sanitized), and their windows offscreen.
file(GLOB APP_VEHICLES_LINEAS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/lineas_*.cpp)
if(TARGET app_vehicles AND APP_VEHICLES_LINEAS_TEST_SOURCES)
  add_executable(app_vehicles_lineas_tests ${APP_VEHICLES_LINEAS_TEST_SOURCES}
    ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
  target_link_libraries(app_vehicles_lineas_tests PRIVATE app_vehicles GTest::gtest GTest::gmock)
  gtest_discover_tests(app_vehicles_lineas_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS sanitized)
  add_dependencies(sanitized_tests app_vehicles_lineas_tests)
endif()

file(GLOB APP_VEHICLES_LINEAS_FORMS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/lineas_*.cpp)
if(TARGET app_vehicles_forms AND APP_VEHICLES_LINEAS_FORMS_TEST_SOURCES)
  add_executable(app_vehicles_lineas_forms_tests ${APP_VEHICLES_LINEAS_FORMS_TEST_SOURCES}
    ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/ui_test_main.cpp)
  target_link_libraries(app_vehicles_lineas_forms_tests PRIVATE app_warehouse_forms app_vehicles_forms Qt6::Test GTest::gtest GTest::gmock)
  gtest_discover_tests(app_vehicles_lineas_forms_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
