# cmake -DCHECKER=<CheckIncludes.cmake> -DREAL_RULES=<include_rules.cmake> -DWORK_DIR=<folder>
#       -P CheckIncludesTest.cmake
#
# Runs the include checker on a small made-up tree, one include line at a time, and expects
# it to pass or to fail naming the file, the line, the include and the module. The Qt Widgets
# header names come from the build's own rules file, so the real list is the one tested.
cmake_minimum_required(VERSION 3.21)

include("${REAL_RULES}")
set(widgets_headers "${PW_WIDGETS_HEADERS}")

# The made-up modules, as src/CMakeLists.txt would declare them:
#   pw_model model; pw_ih ih -> pw_model; pw_editor editor -> pw_ih;
#   pw_editor_ui editor/ui -> pw_editor + Widgets; pw_ih_ui ih/ui -> pw_ih pw_editor + Widgets;
#   the program "tool" (app/main.cpp) -> pw_editor_ui.
set(root "${WORK_DIR}/src")
set(files model/Records.h ih/Cmd.h editor/Page.cpp editor/Other.h editor/ui/Frame.cpp
          ih/ui/IHForm.cpp app/main.cpp)
set(rules "set(PW_SOURCE_ROOT \"${root}\")
set(PW_WIDGETS_TARGET Qt6::Widgets)
set(PW_WIDGETS_HEADERS \"${widgets_headers}\")
set(PW_UNITS pw_model pw_ih pw_editor pw_editor_ui pw_ih_ui tool)
set(PW_UNIT_pw_model_FOLDER model)
set(PW_UNIT_pw_model_FILES \"${root}/model/Records.h\")
set(PW_UNIT_pw_model_DEPS \"Qt6::Core;Qt6::Gui\")
set(PW_UNIT_pw_ih_FOLDER ih)
set(PW_UNIT_pw_ih_FILES \"${root}/ih/Cmd.h\")
set(PW_UNIT_pw_ih_DEPS pw_model)
set(PW_UNIT_pw_editor_FOLDER editor)
set(PW_UNIT_pw_editor_FILES \"${root}/editor/Page.cpp;${root}/editor/Other.h\")
set(PW_UNIT_pw_editor_DEPS pw_ih)
set(PW_UNIT_pw_editor_ui_FOLDER editor/ui)
set(PW_UNIT_pw_editor_ui_FILES \"${root}/editor/ui/Frame.cpp\")
set(PW_UNIT_pw_editor_ui_DEPS \"pw_editor;Qt6::Widgets\")
set(PW_UNIT_pw_ih_ui_FOLDER ih/ui)
set(PW_UNIT_pw_ih_ui_FILES \"${root}/ih/ui/IHForm.cpp\")
set(PW_UNIT_pw_ih_ui_DEPS \"pw_ih;pw_editor;Qt6::Widgets\")
set(PW_UNIT_tool_FOLDER \"\")
set(PW_UNIT_tool_FILES \"${root}/app/main.cpp\")
set(PW_UNIT_tool_DEPS pw_editor_ui)
")

set(failures "")

# Writes the tree with `line` as line 2 of `file` and runs the checker. `expected` is "pass",
# or the text the one reported problem must hold.
function(check_case file line expected)
  file(REMOVE_RECURSE "${WORK_DIR}")
  foreach(f ${files})
    file(WRITE "${root}/${f}" "// ${f}\n")
  endforeach()
  file(APPEND "${root}/${file}" "${line}\n")
  file(WRITE "${WORK_DIR}/rules.cmake" "${rules}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DRULES=${WORK_DIR}/rules.cmake -P ${CHECKER}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(problem "")
  if(expected STREQUAL "pass")
    if(NOT rc EQUAL 0)
      set(problem "expected to pass, failed with:\n${out}")
    endif()
  elseif(rc EQUAL 0)
    set(problem "expected to fail with '${expected}', passed")
  else()
    string(FIND "${out}" "${expected}" at)
    string(FIND "${out}" "1 forbidden include(s)" one)
    if(at EQUAL -1 OR one EQUAL -1)
      set(problem "expected one problem '${expected}', got:\n${out}")
    endif()
  endif()
  if(problem)
    set(failures "${failures}\n- ${file} + ${line}: ${problem}" PARENT_SCOPE)
  endif()
endfunction()

# Allowed: the module's own headers, what it links directly or through its DEPS, and Qt
# headers other than Widgets' where Widgets is not linked.
check_case(editor/Page.cpp     [[#include "editor/Other.h"]]        pass)
check_case(editor/Page.cpp     [[#include "Other.h"]]               pass)
check_case(editor/Page.cpp     [[#include "model/Records.h"]]       pass)
check_case(editor/ui/Frame.cpp [[#include "model/Records.h"]]       pass)
check_case(editor/ui/Frame.cpp [[#include "editor/Page.h"]]         pass)
check_case(ih/ui/IHForm.cpp    [[#include "editor/Other.h"]]        pass)
check_case(editor/ui/Frame.cpp [[#include <QDialog>]]               pass)
check_case(editor/Page.cpp     [[#include <QImage>]]                pass)
check_case(editor/Page.cpp     [[#include <QAction>]]               pass)
check_case(editor/Page.cpp     [[#include <qaction.h>]]             pass)
check_case(model/Records.h     [[// #include "editor/Page.h"]]      pass)
check_case(app/main.cpp        [[#include "editor/ui/Frame.h"]]     pass)
check_case(app/main.cpp        [[#include <QApplication>]]          pass)

# Forbidden: a module it does not link, its dependants, a ui folder of a module it links, and
# Widgets in a widget-free module.
check_case(model/Records.h     [[#include "editor/Page.h"]]
  [[src/model/Records.h:2: module model (pw_model) includes "editor/Page.h" of module editor (pw_editor), which it does not link (it may include: model)]])
check_case(ih/Cmd.h            [[  #  include   "editor/Page.h"]]
  [[src/ih/Cmd.h:2: module ih (pw_ih) includes "editor/Page.h" of module editor (pw_editor)]])
check_case(ih/ui/IHForm.cpp    [[#include "editor/ui/Frame.h"]]
  [[src/ih/ui/IHForm.cpp:2: module ih/ui (pw_ih_ui) includes "editor/ui/Frame.h" of module editor/ui (pw_editor_ui), which it does not link (it may include: editor, ih, ih/ui, model)]])
check_case(app/main.cpp        [[#include "ih/ui/IHForm.h"]]
  [[src/app/main.cpp:2: program tool includes "ih/ui/IHForm.h" of module ih/ui (pw_ih_ui)]])
check_case(editor/Page.cpp     [[#include "editor/ui/Frame.h"]]
  [[src/editor/Page.cpp:2: module editor (pw_editor) includes "editor/ui/Frame.h", a ui/ header, but does not link Qt6::Widgets]])
check_case(editor/Page.cpp     [[#include <QWidget>]]
  [[src/editor/Page.cpp:2: module editor (pw_editor) includes <QWidget>, a Qt Widgets header, but does not link Qt6::Widgets]])
check_case(model/Records.h     [[#include <QtWidgets/QDialog>]]
  [[src/model/Records.h:2: module model (pw_model) includes <QtWidgets/QDialog>, a Qt Widgets header]])
check_case(ih/Cmd.h            [[#include <QtWidgets>]]
  [[src/ih/Cmd.h:2: module ih (pw_ih) includes <QtWidgets>, a Qt Widgets header]])
check_case(ih/Cmd.h            [[#include <qwidget.h>]]
  [[src/ih/Cmd.h:2: module ih (pw_ih) includes <qwidget.h>, a Qt Widgets header]])

file(REMOVE_RECURSE "${WORK_DIR}")
if(failures)
  message(FATAL_ERROR "Include checker cases that went wrong:${failures}")
endif()
message(STATUS "Every include checker case behaved")
