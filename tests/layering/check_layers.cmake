# Fails when a source file of src/ includes against the layer order of src/Layers.cmake:
#   cmake -DSRC=<src folder> [-DWIDGET_QT_DIRS=<folder>|<folder>...] -P check_layers.cmake
#
# Every file must lie in the folder of a layer; it may include headers of its own layer and of
# the layers below it, in either spelling ("table/CellStore.h" or <table/CellStore.h>), and no
# path that climbs out of its folder (".."). A headless layer includes no Qt module but QtCore:
# not as <QtWidgets/QWidget>, nor by a bare name (<QWidget>, <QtWidgets>) that is a header of
# one of WIDGET_QT_DIRS (the include folders of QtGui and QtWidgets).
cmake_minimum_required(VERSION 3.25)
include("${SRC}/Layers.cmake")
string(REPLACE "|" ";" WIDGET_QT_DIRS "${WIDGET_QT_DIRS}")

file(GLOB_RECURSE files RELATIVE "${SRC}"
     "${SRC}/*.h" "${SRC}/*.hpp" "${SRC}/*.c" "${SRC}/*.cc" "${SRC}/*.cpp")
set(faults "")
foreach(layer IN LISTS TALLYSCOPE_LAYERS)
  if(NOT IS_DIRECTORY "${SRC}/${layer}")
    string(APPEND faults "\n  layer '${layer}' has no folder")
  endif()
endforeach()

foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+/" layer "${file}")
  string(REGEX REPLACE "/$" "" layer "${layer}")
  if(NOT layer OR NOT layer IN_LIST TALLYSCOPE_LAYERS)
    string(APPEND faults "\n  ${file}: in no layer")
    continue()
  endif()
  set(allowed ${TALLYSCOPE_LAYER_${layer}_ALLOWED})
  file(STRINGS "${SRC}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" name "${line}")
    string(STRIP "${line}" line)
    set(why "")
    string(REGEX MATCH "^[^/]+/" top "${name}")
    string(REGEX REPLACE "/$" "" top "${top}")
    if(name MATCHES "(^|/)\\.\\.(/|$)")
      set(why "climbs out of its folder")
    elseif(top AND top IN_LIST TALLYSCOPE_LAYERS AND NOT top IN_LIST allowed)
      set(why "layer ${top} is not below ${layer}")
    elseif(NOT TALLYSCOPE_LAYER_${layer}_WIDGETS)
      if(name MATCHES "^(Qt[A-Za-z0-9]+)/" AND NOT CMAKE_MATCH_1 STREQUAL "QtCore")
        set(why "a headless layer uses ${CMAKE_MATCH_1}")
      elseif(name MATCHES "^Q[A-Za-z0-9]+$")
        foreach(dir IN LISTS WIDGET_QT_DIRS)
          if(EXISTS "${dir}/${name}")
            get_filename_component(module "${dir}" NAME)
            set(why "a headless layer uses ${module}")
          endif()
        endforeach()
      endif()
    endif()
    if(why)
      string(APPEND faults "\n  ${file} (${layer}): ${line}: ${why}")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Against the layer order of src/Layers.cmake:${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} files keep to the layer order")
