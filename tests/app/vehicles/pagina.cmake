# The vehicles page, its filter and the deletion by criteria: the
# controllers over temp-folder databases (the calculation tests' fixture),
# and the windows opened offscreen.
file(GLOB APP_VEHICLES_PAGINA_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/pagina_*.cpp)
add_executable(app_vehicles_pagina_tests ${APP_VEHICLES_PAGINA_TEST_SOURCES}
  ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/test_main.cpp)
target_link_libraries(app_vehicles_pagina_tests PRIVATE app_vehicles GTest::gtest GTest::gmock)
gtest_discover_tests(app_vehicles_pagina_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS sanitized)
add_dependencies(sanitized_tests app_vehicles_pagina_tests)

file(GLOB APP_VEHICLES_PAGINA_FORMS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/forms/pagina_*.cpp)
if(TARGET app_vehicles_forms AND APP_VEHICLES_PAGINA_FORMS_TEST_SOURCES)
  add_executable(app_vehicles_pagina_forms_tests ${APP_VEHICLES_PAGINA_FORMS_TEST_SOURCES}
    ${CMAKE_SOURCE_DIR}/tests/app/calc/calc_fixture.cpp ${CMAKE_SOURCE_DIR}/tests/ui_test_main.cpp)
  target_link_libraries(app_vehicles_pagina_forms_tests PRIVATE app_vehicles_forms Qt6::Test GTest::gtest GTest::gmock)
  gtest_discover_tests(app_vehicles_pagina_forms_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
    ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
