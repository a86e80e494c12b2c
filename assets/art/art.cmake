# The art generator runs at build time (Qt's offscreen platform) and writes the
# picture pack and the editor's tile files.
file(GLOB ART_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.cpp)
add_executable(zorkin-art ${ART_SOURCES})
target_include_directories(zorkin-art PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(zorkin-art PRIVATE Qt6::Gui GIF::GIF ZLIB::ZLIB)

set(PICTURES_PAK ${CMAKE_BINARY_DIR}/art/pictures.pak)
# The icon sizes drawn by icon.cpp (ICON_SIZES there), for the window and the desktop.
set(ZORKIN_ICON_SIZES 16 24 32 48 64 128 256)
set(ZORKIN_ICONS)
foreach(size ${ZORKIN_ICON_SIZES})
  list(APPEND ZORKIN_ICONS ${CMAKE_BINARY_DIR}/art/icons/hicolor/${size}x${size}/apps/zorkin.png)
endforeach()
# The window takes the small ones only; the launcher finds the big ones installed.
set(ZORKIN_WINDOW_ICONS ${ZORKIN_ICONS})
list(FILTER ZORKIN_WINDOW_ICONS EXCLUDE REGEX "/(128|256)x")
add_custom_command(
  OUTPUT ${PICTURES_PAK} ${ZORKIN_ICONS}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:zorkin-art> ${CMAKE_BINARY_DIR}/art
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/art/gfx ${CMAKE_BINARY_DIR}/gfx
  DEPENDS zorkin-art
  COMMENT "Drawing the pictures"
  VERBATIM)

# A contact sheet of every picture, for looking the artwork over:
#   ninja -C build art_sheet   ->  build/art/contact_sheet.png
add_custom_target(art_sheet
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:zorkin-art> --sheet ${CMAKE_BINARY_DIR}/art/contact_sheet.png
  DEPENDS zorkin-art
  COMMENT "Drawing the contact sheet"
  VERBATIM)

# The tests read the editor tiles from this build's gfx/ folder; the test
# target is made later, so its definition is added once everything is read.
function(zorkin_art_test_paths)
  if(TARGET zorkin_tests)
    target_compile_definitions(zorkin_tests PRIVATE ZORKIN_BUILD_DIR="${CMAKE_BINARY_DIR}")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorkin_art_test_paths)
