# The vehicle editor: its rules and staged lines over temp-folder databases
# (two workstations), and its window, run offscreen.
add_executable(app_vehicles_editor_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/editor_vehiculo_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/editor_etapas_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(app_vehicles_editor_tests PRIVATE app_vehicles GTest::gtest GTest::gmock)
gtest_discover_tests(app_vehicles_editor_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS sanitized)
add_dependencies(sanitized_tests app_vehicles_editor_tests)

if(TARGET app_vehicles_forms)
  add_executable(app_vehicles_editor_forms_tests
    ${CMAKE_CURRENT_SOURCE_DIR}/editor_ventana_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/ui_test_main.cpp)
  target_link_libraries(app_vehicles_editor_forms_tests PRIVATE app_catalogues_forms app_vehicles_forms Qt6::Test GTest::gtest GTest::gmock)
  gtest_discover_tests(app_vehicles_editor_forms_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
