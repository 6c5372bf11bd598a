# The maintenance reports and averages: the criteria dialogs' rules, the
# staged report tables, the prepared reports and the averages, over
# temp-folder databases; their windows, run offscreen, with one report
# read back from its PDF.
file(GLOB APP_MAINTENANCE_INFORMES_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/informes/*.cpp)
add_executable(app_maintenance_informes_tests ${APP_MAINTENANCE_INFORMES_TEST_SOURCES}
  ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(app_maintenance_informes_tests PRIVATE app_maintenance GTest::gtest GTest::gmock)
gtest_discover_tests(app_maintenance_informes_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS sanitized)
add_dependencies(sanitized_tests app_maintenance_informes_tests)

file(GLOB APP_MAINTENANCE_INFORMES_FORMS_TEST_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/informes/forms/*.cpp)
if(TARGET app_maintenance_forms AND APP_MAINTENANCE_INFORMES_FORMS_TEST_SOURCES)
  add_executable(app_maintenance_informes_forms_tests ${APP_MAINTENANCE_INFORMES_FORMS_TEST_SOURCES}
    ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/ui_test_main.cpp)
  target_link_libraries(app_maintenance_informes_forms_tests PRIVATE app_maintenance_forms Qt6::Test GTest::gtest
    GTest::gmock)
  gtest_discover_tests(app_maintenance_informes_forms_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
