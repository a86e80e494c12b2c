# Fails when a folder of the game includes a header of a folder above it.
# From the bottom: level/ (bytes and level data), rules/ (the game state and
# its rules), render/ (pictures of the state), app/ (the window record, its
# handlers, modes and the editor). Each may use the folders below it only;
# assets/ and platform/gif serve all of them.
set(allowed_level "level")
set(allowed_rules "level;rules")
set(allowed_render "level;rules;render")
set(bad "")
foreach(layer level rules render)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" folder "${line}")
      list(FIND allowed_${layer} ${folder} at)
      if(at EQUAL -1 AND NOT folder STREQUAL "assets")
        list(APPEND bad "${f}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  string(REPLACE ";" "\n" bad "${bad}")
  message(FATAL_ERROR "headers from a layer above:\n${bad}")
endif()
message(STATUS "level/, rules/ and render/ use no layer above them")
