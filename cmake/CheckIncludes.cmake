# cmake -DRULES=<include_rules.cmake> -P CheckIncludes.cmake
#
# Fails, naming every offending line, when a file of a module or program includes
#  - "folder/File.h" of a module that is not the unit's own and not among its DEPS, direct or
#    transitive ("editor/ui/X.h" belongs to the module of folder editor/ui, not to editor);
#  - in a unit that does not link the Widgets target: a Qt Widgets header (<QWidget>,
#    <QtWidgets/...>, ...) or a header of a ui/ folder.
# The rules file sets PW_SOURCE_ROOT, PW_WIDGETS_TARGET, PW_WIDGETS_HEADERS, PW_UNITS and, for
# each unit, PW_UNIT_<unit>_FOLDER (relative to PW_SOURCE_ROOT; empty for a program),
# PW_UNIT_<unit>_FILES and PW_UNIT_<unit>_DEPS (targets: units or libraries such as Qt's).
cmake_minimum_required(VERSION 3.21)

if(NOT RULES OR NOT EXISTS "${RULES}")
  message(FATAL_ERROR "CheckIncludes.cmake: pass -DRULES=<rules file> (got \"${RULES}\")")
endif()
include("${RULES}")

# Folder -> module.
foreach(unit ${PW_UNITS})
  if(NOT PW_UNIT_${unit}_FOLDER STREQUAL "")
    set(module_of_${PW_UNIT_${unit}_FOLDER} ${unit})
  endif()
endforeach()

# The module a quoted include names: the one whose folder is the include's folder or, failing
# that, the nearest folder above it. Empty for a header outside every module folder.
function(owner_of include out)
  get_filename_component(dir "${include}" DIRECTORY)
  while(NOT dir STREQUAL "")
    if(DEFINED module_of_${dir})
      set(${out} ${module_of_${dir}} PARENT_SCOPE)
      return()
    endif()
    get_filename_component(dir "${dir}" DIRECTORY)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(unit_name unit out)
  if(PW_UNIT_${unit}_FOLDER STREQUAL "")
    set(${out} "program ${unit}" PARENT_SCOPE)
  else()
    set(${out} "module ${PW_UNIT_${unit}_FOLDER} (${unit})" PARENT_SCOPE)
  endif()
endfunction()

get_filename_component(top "${PW_SOURCE_ROOT}" DIRECTORY)  # files are shown from here: src/...
# Problems are message lines; they hold no ";" so that each stays one list element.
set(problems "")
foreach(unit ${PW_UNITS})
  # Everything the unit links, directly or through the units it links.
  set(reached "")
  set(pending ${PW_UNIT_${unit}_DEPS})
  while(pending)
    list(POP_FRONT pending dep)
    if(NOT dep IN_LIST reached)
      list(APPEND reached ${dep})
      if(dep IN_LIST PW_UNITS)
        list(APPEND pending ${PW_UNIT_${dep}_DEPS})
      endif()
    endif()
  endwhile()
  set(allowed_modules ${unit})
  set(allowed_folders "")
  foreach(dep ${reached})
    if(dep IN_LIST PW_UNITS AND NOT PW_UNIT_${dep}_FOLDER STREQUAL "")
      list(APPEND allowed_modules ${dep})
    endif()
  endforeach()
  foreach(module ${allowed_modules})
    if(NOT PW_UNIT_${module}_FOLDER STREQUAL "")
      list(APPEND allowed_folders ${PW_UNIT_${module}_FOLDER})
    endif()
  endforeach()
  list(SORT allowed_folders)
  list(JOIN allowed_folders ", " allowed_text)
  if(allowed_text STREQUAL "")
    set(allowed_text "none")
  endif()
  if(PW_WIDGETS_TARGET IN_LIST reached)
    set(widgets TRUE)
  else()
    set(widgets FALSE)
  endif()
  unit_name(${unit} who)

  foreach(file ${PW_UNIT_${unit}_FILES})
    file(RELATIVE_PATH shown "${top}" "${file}")
    if(shown MATCHES "^\\.\\./")
      set(shown "${file}")
    endif()
    # One list element per line. The characters CMake lists take as separators or escapes
    # (; [ ] \) never appear in an include's name, so they are blanked out first.
    file(READ "${file}" content)
    string(REGEX REPLACE "[][;\\]" "_" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
        continue()
      endif()
      set(quoted "${CMAKE_MATCH_1}")
      set(include "${CMAKE_MATCH_2}")
      if(quoted STREQUAL "<")
        string(REGEX REPLACE "^QtWidgets/" "" name "${include}")
        if(NOT widgets AND (include MATCHES "^QtWidgets(/|$)" OR name IN_LIST PW_WIDGETS_HEADERS))
          list(APPEND problems
            "  ${shown}:${number}: ${who} includes <${include}>, a Qt Widgets header, but does not link ${PW_WIDGETS_TARGET}")
        endif()
        continue()
      endif()
      if(NOT widgets AND include MATCHES "(^|/)ui/")
        list(APPEND problems
          "  ${shown}:${number}: ${who} includes \"${include}\", a ui/ header, but does not link ${PW_WIDGETS_TARGET}")
        continue()
      endif()
      owner_of("${include}" owner)
      if(NOT owner STREQUAL "" AND NOT owner IN_LIST allowed_modules)
        unit_name(${owner} whose)
        list(APPEND problems
          "  ${shown}:${number}: ${who} includes \"${include}\" of ${whose}, which it does not link (it may include: ${allowed_text})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(LENGTH problems count)
  list(JOIN problems "\n" text)
  # Lines indented by spaces are printed as they are, unwrapped.
  message(FATAL_ERROR "${count} forbidden include(s):\n${text}\n"
    "Link the module in src/CMakeLists.txt (pw_module ... DEPS) or move the code.")
endif()
