# The web build: the game compiled with Emscripten into build-web/ (index.html,
# zorkin.js, zorkin.wasm). No Qt, tests or benchmarks, and nothing downloaded:
# the pictures and the built-in levels come from a desktop build (which draws
# them with Qt), the pictures unpacked by a small tool run on this machine, so
# neither zlib nor giflib is needed in the browser. scripts/web does it all.
set(ZORKIN_DESKTOP_BUILD "${CMAKE_SOURCE_DIR}/build" CACHE PATH "A desktop build whose pictures and levels the web build takes")
set(DESKTOP_PICTURES "${ZORKIN_DESKTOP_BUILD}/art/pictures.pak")
set(DESKTOP_TILES "${ZORKIN_DESKTOP_BUILD}/gfx/editor_gfx")
set(LEVELS_PAK "${ZORKIN_DESKTOP_BUILD}/levels.pak")
set(LEVEL_NAMES_SOURCE "${ZORKIN_DESKTOP_BUILD}/levels/level_names.cpp")
set(DESKTOP_SOUNDS "${ZORKIN_DESKTOP_BUILD}/sounds")
foreach(needed ${DESKTOP_PICTURES} ${DESKTOP_TILES} ${LEVELS_PAK} ${LEVEL_NAMES_SOURCE} ${DESKTOP_SOUNDS})
  if(NOT EXISTS "${needed}")
    message(FATAL_ERROR "No ${needed}: build the desktop game first (cmake -S . -B build -G Ninja && "
                        "ninja -C build zorkin-level zorkin_sounds) or set ZORKIN_DESKTOP_BUILD.")
  endif()
endforeach()

# The host compiler: the picture tool runs here, during the build.
find_program(ZORKIN_HOST_CXX NAMES g++ c++ PATHS /usr/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(PICTURES_PAK "${CMAKE_BINARY_DIR}/web_pictures.pak")
file(GLOB DESKTOP_TILE_FILES CONFIGURE_DEPENDS "${DESKTOP_TILES}/*.gif")
add_custom_command(
  OUTPUT ${PICTURES_PAK}
  COMMAND ${ZORKIN_HOST_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform/web/web_pictures.cpp
          ${CMAKE_SOURCE_DIR}/platform/gif.cpp -lgif -lz -o ${CMAKE_BINARY_DIR}/web_pictures
  COMMAND ${CMAKE_BINARY_DIR}/web_pictures ${PICTURES_PAK} ${DESKTOP_PICTURES} ${DESKTOP_TILES}
  DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/web_pictures.cpp ${CMAKE_SOURCE_DIR}/platform/gif.cpp
          ${CMAKE_SOURCE_DIR}/assets/pak.h ${DESKTOP_PICTURES} ${DESKTOP_TILE_FILES}
  COMMENT "Unpacking the pictures for the web"
  VERBATIM)
add_custom_target(zorkin_assets DEPENDS ${PICTURES_PAK})

configure_file(platform/web/resources.S.in ${CMAKE_BINARY_DIR}/resources.S @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/resources.S PROPERTIES OBJECT_DEPENDS "${PICTURES_PAK};${LEVELS_PAK}")

# The game's exceptions (the end of the program, a handler's error) must be caught.
add_compile_options(-Wall -Wextra -fexceptions)
add_link_options(-fexceptions)

file(GLOB GAME_SOURCES CONFIGURE_DEPENDS
  app/*.cpp app/editor/*.cpp level/*.cpp rules/*.cpp render/*.cpp assets/resources.cpp platform/web/gif.cpp)
add_library(zorkin_game STATIC ${GAME_SOURCES} ${LEVEL_NAMES_SOURCE} ${CMAKE_BINARY_DIR}/resources.S)
add_dependencies(zorkin_game zorkin_assets)
target_include_directories(zorkin_game PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(zorkin_game PRIVATE ZORKIN_STORED_PICTURES)

# The replay of the stored solutions, for the page's replay check.
include(tools/tools.cmake)

# Emscripten's JavaScript optimizer needs Debian's acorn, which a Node.js from
# elsewhere (NodeSource) does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
add_executable(zorkin platform/web/shell.cpp)
target_link_libraries(zorkin PRIVATE zorkin_replay)
set_target_properties(zorkin PROPERTIES SUFFIX ".js")
target_link_options(zorkin PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','stringToUTF8','lengthBytesUTF8','FS']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
# The page, its script and its style beside the program.
set(PAGE_FILES)
foreach(page index.html zorkin_ui.js zorkin.css)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/${page}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/platform/web/${page} ${CMAKE_BINARY_DIR}/${page}
    DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/${page}
    VERBATIM)
  list(APPEND PAGE_FILES ${CMAKE_BINARY_DIR}/${page})
endforeach()
# The sounds, as the desktop build made them: the page fetches them.
file(GLOB DESKTOP_SOUND_FILES CONFIGURE_DEPENDS "${DESKTOP_SOUNDS}/*.wav")
foreach(sound ${DESKTOP_SOUND_FILES})
  get_filename_component(name ${sound} NAME)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/sounds/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${sound} ${CMAKE_BINARY_DIR}/sounds/${name}
    DEPENDS ${sound}
    VERBATIM)
  list(APPEND PAGE_FILES ${CMAKE_BINARY_DIR}/sounds/${name})
endforeach()
add_custom_target(zorkin_page ALL DEPENDS ${PAGE_FILES})
