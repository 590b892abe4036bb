# The program's layers, one folder of src/ each, lowest first, each with the layers it builds
# on directly (theirs come with them). This is the one place the order is written:
# src/CMakeLists.txt gives each layer's target its own include folder and those of the layers
# below it, so an include of a layer above or beside fails to compile, and the layering test
# (tests/layering/check_layers.cmake) reads the same list to check every include of src/.
#
#   tallyscope_layer(<name> [USES <lower layers>...] [WIDGETS] [PROGRAM])
#
# WIDGETS: the layer shows things (QtGui and QtWidgets); every other layer is headless, QtCore
# at most, and the headless library layers make up tallyscope_core. PROGRAM: the layer is an
# executable of its own, not a library. A layer may only use layers declared before it.
#
# Included by the build and by the layering test; it records the layers in TALLYSCOPE_LAYERS
# and, per layer, TALLYSCOPE_LAYER_<name>_USES, _ALLOWED (itself and every layer below it),
# _WIDGETS and _PROGRAM.

set(TALLYSCOPE_LAYERS "")

function(tallyscope_layer name)
  cmake_parse_arguments(L "WIDGETS;PROGRAM" "" "USES" ${ARGN})
  set(allowed ${name})
  foreach(lower IN LISTS L_USES)
    if(NOT lower IN_LIST TALLYSCOPE_LAYERS)
      message(FATAL_ERROR "Layer ${name} uses '${lower}', which is not a layer declared before it")
    endif()
    list(APPEND allowed ${TALLYSCOPE_LAYER_${lower}_ALLOWED})
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set(TALLYSCOPE_LAYERS ${TALLYSCOPE_LAYERS} ${name} PARENT_SCOPE)
  set(TALLYSCOPE_LAYER_${name}_USES "${L_USES}" PARENT_SCOPE)
  set(TALLYSCOPE_LAYER_${name}_ALLOWED "${allowed}" PARENT_SCOPE)
  set(TALLYSCOPE_LAYER_${name}_WIDGETS ${L_WIDGETS} PARENT_SCOPE)
  set(TALLYSCOPE_LAYER_${name}_PROGRAM ${L_PROGRAM} PARENT_SCOPE)
endfunction()

#                name      lower layers
tallyscope_layer(base)
tallyscope_layer(standard  USES base)
tallyscope_layer(table     USES base)
tallyscope_layer(adif      USES table standard)
tallyscope_layer(validate  USES adif)
tallyscope_layer(check     USES table standard)
tallyscope_layer(settings  USES table)
tallyscope_layer(export    USES table standard)
tallyscope_layer(log       USES adif validate check settings export)
tallyscope_layer(images    USES base)
tallyscope_layer(program   USES settings)
tallyscope_layer(cli       USES log  PROGRAM)
tallyscope_layer(grid      USES table                WIDGETS)
tallyscope_layer(ui        USES grid settings images WIDGETS)
tallyscope_layer(app       USES log program ui WIDGETS)
