# Built-in levels: the readable sources in assets/levels/ packed into the
# binary level format at build time, then into one pack as "CUSTOM/101" + n.
set(LEVELS_PAK ${CMAKE_BINARY_DIR}/levels.pak)
add_custom_command(
  OUTPUT ${LEVELS_PAK}
  COMMAND make_pak ${LEVELS_PAK}
  DEPENDS make_pak
  COMMENT "Packing the built-in levels"
  VERBATIM)
add_custom_target(zorkin_assets DEPENDS ${PICTURES_PAK} ${LEVELS_PAK})
