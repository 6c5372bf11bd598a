# The layering of the engine and of the fleet program, checked over every
# #include "engine/..." of every file below engine/ and every
# #include "app/..." of every file below app/ (run by CTest as
# engine_layers):
#   cmake -DSOURCE_DIR=<tree> -P check_layers.cmake
# Engine: a file may include its own layer and the layers it lists below;
# anything else (an upward or sideways include) is printed and fails the
# check. Keep the list in step with the libraries of engine/CMakeLists.txt.
# Application, by the folder below app/:
#   shell                 the program state and services: includes only itself;
#   calc                  the shared calculations: the shell;
#   lists, gridconfig     list-screen services and the grid-column chooser
#                         every list opens: the shell, calc, each other;
#   kit                   the shared module kit: those below it;
#   programa              the composition root: anything; nothing includes it;
#   any other folder      a module (catalogues, vehicles, maintenance, ...,
#                         admin, and those to come): what is below the
#                         modules, its own files, and another module's
#                         controllers, never another module's forms/;
# and in every folder but programa the controllers include no forms/ (a
# module's windows include its controllers, never the reverse). A module that
# is another's variant over a second owner kind (the machines' fuel,
# breakdowns and maintenance beside the vehicles') builds its windows on that
# module's window bases (the machines' fuel on the machines' grid menu too):
# its forms/ may include those forms/, named in app_forms_base_<folder> below.
cmake_minimum_required(VERSION 3.25)

# The layer of a path relative to the tree (empty when outside the engine).
function(layer_of path out)
  if(path MATCHES "^engine/base/")
    set(layer base)
  elseif(path MATCHES "^engine/files/")
    set(layer files)
  elseif(path MATCHES "^engine/core/remote/(protocol|frame_io|socket|socket_look|yield_look|local_lane|local_channel|rights)\\.")
    set(layer protocol)
  elseif(path MATCHES "^engine/core/remote/server/user_list\\.")
    set(layer users)
  elseif(path MATCHES "^engine/core/remote/server/")
    set(layer server)
  elseif(path MATCHES "^engine/core/remote/")
    set(layer client)
  elseif(path MATCHES "^engine/core/")
    set(layer core)
  elseif(path MATCHES "^engine/sql/datasets/")
    set(layer datasets)
  elseif(path MATCHES "^engine/sql/")
    set(layer sql)
  else()
    set(layer "")
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# What each layer may include besides itself.
set(allowed_base "")
set(allowed_files base)
set(allowed_protocol base files)
set(allowed_users base files protocol)
set(allowed_core base files)
set(allowed_client base files protocol core)
set(allowed_server base files protocol core users)
set(allowed_sql base files core)
set(allowed_datasets base files core sql)

# The application's tier of a path relative to the tree (empty when
# outside app/), and its folder below app/.
function(app_tier_of path out_tier out_folder)
  set(tier "")
  set(folder "")
  if(path MATCHES "^app/([^/]+)/")
    set(folder ${CMAKE_MATCH_1})
    if(folder STREQUAL "shell")
      set(tier shell)
    elseif(folder STREQUAL "calc")
      set(tier calc)
    elseif(folder STREQUAL "lists" OR folder STREQUAL "gridconfig")
      set(tier lists)
    elseif(folder STREQUAL "kit")
      set(tier kit)
    elseif(folder STREQUAL "programa")
      set(tier programa)
    else()
      set(tier module)
    endif()
  endif()
  set(${out_tier} "${tier}" PARENT_SCOPE)
  set(${out_folder} "${folder}" PARENT_SCOPE)
endfunction()

# What each application tier may include besides its own folder (a module
# may also include another module's controllers).
set(app_allowed_shell "")
set(app_allowed_calc shell)
set(app_allowed_lists shell calc lists)
set(app_allowed_kit shell calc lists)
set(app_allowed_module shell calc lists kit)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_layers: SOURCE_DIR not set")
endif()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
     ${SOURCE_DIR}/engine/*.inc)
list(LENGTH sources source_count)
if(source_count EQUAL 0)
  message(FATAL_ERROR "check_layers: no engine files below ${SOURCE_DIR}")
endif()

set(violations 0)
set(checked 0)
foreach(source ${sources})
  layer_of("${source}" from)
  if(from STREQUAL "")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
    layer_of("${target}" to)
    math(EXPR checked "${checked} + 1")
    if(to STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    if(NOT to IN_LIST allowed_${from})
      message("${source}: the ${from} layer includes ${target} (${to} layer)")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

# The application.
file(GLOB_RECURSE app_sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp)
list(LENGTH app_sources app_count)
math(EXPR source_count "${source_count} + ${app_count}")
set(app_forms_base_equipfuel fuel equipment)
set(app_forms_base_equipment breakdowns maintenance)
# The control editor serves vehicles and machines alike and takes the
# machine editors' scanned-document box.
set(app_forms_base_controls equipment)

foreach(source ${app_sources})
  app_tier_of("${source}" from from_folder)
  if(from STREQUAL "")
    continue()
  endif()
  # A folder's own program (app/<folder>/main/, as the administration
  # program's) builds windows as a window unit does.
  set(from_forms FALSE)
  if(source MATCHES "^app/[^/]+/(forms|main)/")
    set(from_forms TRUE)
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"app/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
    app_tier_of("${target}" to to_folder)
    math(EXPR checked "${checked} + 1")
    set(to_forms FALSE)
    if(target MATCHES "^app/[^/]+/forms/")
      set(to_forms TRUE)
    endif()
    set(why "")
    if(from STREQUAL "programa")
      continue()
    elseif(to STREQUAL "programa")
      set(why "only the program includes the program")
    elseif(to_forms AND NOT from_forms)
      set(why "controllers include no windows")
    elseif(to_folder STREQUAL from_folder)
      continue()
    elseif(from STREQUAL "module" AND to STREQUAL "module")
      if(to_forms AND NOT (from_forms AND to_folder IN_LIST app_forms_base_${from_folder}))
        set(why "a module includes no other module's forms")
      endif()
    elseif(NOT to IN_LIST app_allowed_${from})
      set(why "the ${from_folder} folder includes no ${to_folder}")
    endif()
    if(NOT why STREQUAL "")
      message("${source}: includes ${target} (${why})")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "check_layers: ${violations} upward includes in ${source_count} files")
endif()
message(STATUS "check_layers: ${checked} includes of ${source_count} files keep to the layers")
