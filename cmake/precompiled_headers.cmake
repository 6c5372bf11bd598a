# Precompiled headers: the Qt Widgets, GoogleTest and standard headers that
# nearly every file of the application and of its tests reads, parsed once
# per build instead of once per unity batch.
#
# A precompiled header serves only compiles with the flags it was made with,
# so each group of targets that shares flags shares one, made by a small
# holder library in the folder whose flags the group has:
#   garvento_pch_app       app/ (and platform/, common/): Qt Widgets and the
#                          standard headers
#   garvento_pch_tests_qt  the test programs that link Qt (tests/, -Og): the
#                          same and GoogleTest
#   garvento_pch_tests     the engine's and the schema's test programs (no
#                          Qt): GoogleTest and the standard headers
# CMake adds -Winvalid-pch, an error here: a target whose flags part from
# its group's does not compile instead of silently parsing the headers again.
# The engine, the schema and the tools keep no precompiled header (their
# batches read few headers beside their own).
#
# Every file still names what it uses: a missing #include the header list
# covers compiles here but not alone, and scripts/check-includes compiles
# each file alone, without precompiled headers or unity batches.
# -DGARVENTO_PCH=OFF builds without them, -DGARVENTO_UNITY=OFF without the
# unity batches (each folder's CMakeLists.txt sets CMAKE_UNITY_BUILD to it).
option(GARVENTO_PCH "Precompile the Qt, GoogleTest and standard headers" ON)
option(GARVENTO_UNITY "Compile the sources in unity batches" ON)

set(GARVENTO_PCH_STD_HEADERS
  <algorithm> <array> <cstdint> <functional> <map> <memory> <optional> <set> <stdexcept> <string>
  <string_view> <utility> <vector>)
set(GARVENTO_PCH_QT_HEADERS
  <QAction> <QButtonGroup> <QComboBox> <QDate> <QDateTime> <QFileInfo> <QFormLayout> <QGridLayout>
  <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QPlainTextEdit>
  <QPushButton> <QRadioButton> <QSplitter> <QString> <QStringList> <QTabWidget> <QTableWidget>
  <QToolButton> <QVBoxLayout>)
set(GARVENTO_PCH_GTEST_HEADERS <gmock/gmock.h> <gtest/gtest.h>)

# A holder library NAME in the current folder, linking LIBRARIES (which give
# it its group's flags), that precompiles HEADERS.
function(garvento_pch_holder name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBRARIES;HEADERS")
  if(NOT GARVENTO_PCH)
    return()
  endif()
  add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_holder.cpp)
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
  target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

# Every library and program defined in FOLDER and below it.
function(garvento_targets_below folder out)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    garvento_targets_below(${subfolder} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Every library and program below FOLDER uses HOLDER's precompiled header,
# but those named in EXCEPT.
function(garvento_pch_use folder holder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCEPT")
  if(NOT GARVENTO_PCH OR NOT TARGET ${holder})
    return()
  endif()
  garvento_targets_below(${folder} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(target STREQUAL holder OR target IN_LIST arg_EXCEPT OR NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(own ${target} PRECOMPILE_HEADERS)
    if(NOT reused AND NOT own)
      target_precompile_headers(${target} REUSE_FROM ${holder})
    endif()
  endforeach()
endfunction()
