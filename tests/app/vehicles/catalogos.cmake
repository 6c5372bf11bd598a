# The vehicle catalogues, owners and service companies: the controllers over
# temp-folder databases (sanitized), and their windows, run offscreen.
file(GLOB APP_VEHICLES_CATALOGOS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/catalogos_*.cpp)
add_executable(app_vehicles_catalogos_tests ${APP_VEHICLES_CATALOGOS_TEST_SOURCES}
  ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(app_vehicles_catalogos_tests PRIVATE app_vehicles GTest::gtest GTest::gmock)
gtest_discover_tests(app_vehicles_catalogos_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS sanitized)
add_dependencies(sanitized_tests app_vehicles_catalogos_tests)

if(TARGET app_vehicles_forms)
  file(GLOB APP_VEHICLES_CATALOGOS_FORMS_TEST_SOURCES CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/forms/catalogos_*.cpp)
  add_executable(app_vehicles_catalogos_forms_tests ${APP_VEHICLES_CATALOGOS_FORMS_TEST_SOURCES}
    ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/ui_test_main.cpp)
  target_link_libraries(app_vehicles_catalogos_forms_tests PRIVATE app_catalogues_forms app_vehicles_forms Qt6::Test GTest::gtest
    GTest::gmock)
  gtest_discover_tests(app_vehicles_catalogos_forms_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
