# Built-in levels: the readable sources in assets/levels/ (levelNN.txt is level
# NN) packed into the binary level format at build time, each filled up to a
# multiple of four bytes, then into one pack as "CUSTOM/101" + n.
#
# The packer is built from the level tool's sources without the game library:
# the game library carries this pack, so the tool that links it cannot make it.
add_executable(zorkin-level-pack tools/zorkin_level.cpp level/level_format.cpp level/level_text.cpp level/goal_marks.cpp)
target_include_directories(zorkin-level-pack PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(zorkin-level-pack PRIVATE ZORKIN_LEVEL_PACK_ONLY)

file(GLOB LEVEL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/levels/level[0-9][0-9].txt)
list(SORT LEVEL_SOURCES)
set(LEVEL_BINARIES)
set(LEVEL_PAK_ARGS)
foreach(src IN LISTS LEVEL_SOURCES)
  get_filename_component(stem ${src} NAME_WE)
  string(REGEX REPLACE "^level0?" "" n ${stem})
  math(EXPR resource "101 + ${n}")
  set(bin ${CMAKE_BINARY_DIR}/levels/${stem}.bin)
  add_custom_command(
    OUTPUT ${bin}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/levels
    COMMAND zorkin-level-pack pack --pad ${src} ${bin}
    DEPENDS zorkin-level-pack ${src}
    COMMENT "Packing ${stem}"
    VERBATIM)
  list(APPEND LEVEL_BINARIES ${bin})
  list(APPEND LEVEL_PAK_ARGS CUSTOM/${resource}=${bin})
endforeach()

# The levels' names (their name lines), built into the game as a table.
set(LEVEL_NAMES_SOURCE ${CMAKE_BINARY_DIR}/levels/level_names.cpp)
add_custom_command(
  OUTPUT ${LEVEL_NAMES_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/levels
  COMMAND zorkin-level-pack names ${LEVEL_NAMES_SOURCE} ${LEVEL_SOURCES}
  DEPENDS zorkin-level-pack ${LEVEL_SOURCES}
  COMMENT "Listing the built-in levels' names"
  VERBATIM)

set(LEVELS_PAK ${CMAKE_BINARY_DIR}/levels.pak)
add_custom_command(
  OUTPUT ${LEVELS_PAK}
  COMMAND make_pak ${LEVELS_PAK} ${LEVEL_PAK_ARGS}
  DEPENDS make_pak ${LEVEL_BINARIES}
  COMMENT "Packing the built-in levels"
  VERBATIM)
add_custom_target(zorkin_assets DEPENDS ${PICTURES_PAK} ${LEVELS_PAK})
