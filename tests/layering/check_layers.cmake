# Fails when a source file includes a header of a layer above its own (or of a sibling layer).
#   cmake -DSRC=<src folder> -P check_layers.cmake
#
# The layers, lowest first: base <- standard, table <- adif, check, settings <- grid <- ui <- app
# (standard: the ADIF standard's tables, for the headless layers above it and app, cli).
# tallyscope-cli (cli/) uses the headless layers only. In ui/, the image decoding, blending and
# resources and the toolbar's bitmap looks are headless and may use base only.
set(allowed_base     base)
set(allowed_standard base standard)
set(allowed_table    base table)
set(allowed_adif     base standard table adif)
set(allowed_check    base standard table check)
set(allowed_settings base table settings)
set(allowed_grid     base table grid)
set(allowed_ui       base table settings grid ui)
set(allowed_app      base standard table adif check settings grid ui app)
set(allowed_cli      base standard table adif check settings cli)
set(allowed_images   base ui)

file(GLOB_RECURSE files RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
set(faults "")
foreach(file IN LISTS files)
  string(REGEX MATCH "^[^/]+" layer "${file}")
  if(file MATCHES "^ui/(PngImage|AlphaBlend|ImageResources|StripLooks|ToolBarResource)\\.")
    set(layer images)
  endif()
  if(NOT DEFINED allowed_${layer})
    string(APPEND faults "\n  ${file}: folder '${layer}' is in no layer")
    continue()
  endif()
  file(STRINGS "${SRC}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"/]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"/]+)/.*" "\\1" target "${line}")
    list(FIND allowed_${layer} "${target}" found)
    if(found EQUAL -1)
      string(STRIP "${line}" line)
      string(APPEND faults "\n  ${file} (${layer}): ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layer order:${faults}")
endif()
list(LENGTH files count)
message(STATUS "${count} files keep to the layer order")
