# Each module includes only the headers of what it links.
#
# pw_module and pw_program record every library and program of src/ with its folder, files and
# DEPS (pw_record_includes). pw_check_includes, called once all of them are declared, writes
# those records into include_rules.cmake in the build folder and makes the build run
# CheckIncludes.cmake on them before any module compiles: an include of a module that is not
# among the includer's DEPS, direct or transitive, or a Qt Widgets header in a module that
# does not link Qt6::Widgets, fails the build with the file, the include and the module.

# Records one checked unit: a module (folder relative to src/, whose headers are its own) or a
# program (folder "").
function(pw_record_includes target folder files deps)
  set_property(GLOBAL APPEND PROPERTY PW_INCLUDE_UNITS ${target})
  set_property(GLOBAL PROPERTY PW_UNIT_${target}_FOLDER "${folder}")
  set_property(GLOBAL PROPERTY PW_UNIT_${target}_FILES "${files}")
  set_property(GLOBAL PROPERTY PW_UNIT_${target}_DEPS "${deps}")
endfunction()

# The header names of the Qt Widgets module (<QWidget>, <qwidget.h>, ...), leaving out the few
# that QtCore or QtGui install under the same name.
function(pw_widgets_headers out)
  set(shared "")
  foreach(module Core Gui)
    get_target_property(dirs Qt6::${module} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(dir ${dirs})
      if(dir MATCHES "/Qt${module}$")
        file(GLOB names RELATIVE ${dir} ${dir}/*)
        list(APPEND shared ${names})
      endif()
    endforeach()
  endforeach()
  set(headers "")
  get_target_property(dirs Qt6::Widgets INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir ${dirs})
    if(dir MATCHES "/QtWidgets$")
      file(GLOB headers RELATIVE ${dir} ${dir}/*)
    endif()
  endforeach()
  if(NOT headers)
    message(FATAL_ERROR "The Qt Widgets headers were not found in: ${dirs}")
  endif()
  list(REMOVE_ITEM headers ${shared})
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

function(pw_check_includes)
  get_property(units GLOBAL PROPERTY PW_INCLUDE_UNITS)
  pw_widgets_headers(widgets_headers)
  set(rules "# Written by cmake/IncludeRules.cmake; read by cmake/CheckIncludes.cmake.\n")
  string(APPEND rules "set(PW_SOURCE_ROOT \"${CMAKE_SOURCE_DIR}/src\")\n")
  string(APPEND rules "set(PW_WIDGETS_TARGET \"Qt6::Widgets\")\n")
  string(APPEND rules "set(PW_WIDGETS_HEADERS \"${widgets_headers}\")\n")
  string(APPEND rules "set(PW_UNITS \"${units}\")\n")
  set(all_files "")
  foreach(unit ${units})
    foreach(what FOLDER FILES DEPS)
      get_property(value GLOBAL PROPERTY PW_UNIT_${unit}_${what})
      string(APPEND rules "set(PW_UNIT_${unit}_${what} \"${value}\")\n")
    endforeach()
    get_property(files GLOBAL PROPERTY PW_UNIT_${unit}_FILES)
    list(APPEND all_files ${files})
  endforeach()
  # Rewritten only when it changes, so a reconfigure alone does not run the check again.
  set(rules_file ${CMAKE_BINARY_DIR}/include_rules.cmake)
  file(WRITE ${rules_file}.new "${rules}")
  configure_file(${rules_file}.new ${rules_file} COPYONLY)

  set(stamp ${CMAKE_BINARY_DIR}/include_rules.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DRULES=${rules_file} -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${all_files} ${rules_file} ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking that each module includes only what it links"
    VERBATIM)
  add_custom_target(pw_include_rules ALL DEPENDS ${stamp})
  foreach(unit ${units})
    get_target_property(type ${unit} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${unit} pw_include_rules)
    endif()
  endforeach()
endfunction()
