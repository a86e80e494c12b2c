# Command-line tools over the game library (no Qt).

# The replay of solutions and the solver, shared by the level tool and the
# tests; the stored solutions (assets/levels/levelNN.moves) are compiled in.
file(GLOB LEVEL_MOVES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/levels/level[0-9][0-9].moves)
list(SORT LEVEL_MOVES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LEVEL_MOVES})
set(SOLUTION_CASES "")
foreach(moves IN LISTS LEVEL_MOVES)
  get_filename_component(stem ${moves} NAME_WE)
  string(REGEX REPLACE "^level0?" "" n ${stem})
  file(READ ${moves} text)
  string(APPEND SOLUTION_CASES "        case ${n}: return R\"zorkin(${text})zorkin\";\n")
endforeach()
set(SOLUTIONS_CPP ${CMAKE_BINARY_DIR}/generated/solutions.cpp)
file(CONFIGURE OUTPUT ${SOLUTIONS_CPP} CONTENT
"// Made by the build from assets/levels/levelNN.moves.
#include \"tools/replay.h\"

std::string builtin_solution(int n) {
    switch (n) {
${SOLUTION_CASES}        default: return std::string();
    }
}
" @ONLY)
add_library(zorkin_replay STATIC tools/replay.cpp tools/golden.cpp ${SOLUTIONS_CPP})
target_link_libraries(zorkin_replay PUBLIC zorkin_game)
# The web page replays the solutions too; the tools below are the desktop's.
if(ZORKIN_WEB)
  return()
endif()

add_executable(zorkin-level tools/zorkin_level.cpp)
target_link_libraries(zorkin-level PRIVATE zorkin_replay)

if(ZORKIN_TESTS AND NOT ZORKIN_FUZZ)
  # The level tool's command-line behaviour, run as a script against the built tool.
  enable_testing()
  add_test(NAME zorkin_level_cli
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:zorkin-level> -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -DWORK_DIR=${CMAKE_BINARY_DIR}/zorkin_level_test -P ${CMAKE_SOURCE_DIR}/tests/zorkin_level_test.cmake)
  # The tests replay every stored solution (tests/levels_test.cpp); the test
  # target is made after this file.
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL target_link_libraries zorkin_tests PRIVATE zorkin_replay)
endif()

# The stone-on-goal level generator: pulls stones back from their goals in a
# designed room (see docs/levels.md, "Making a level").
add_executable(zorkin-sokogen tools/sokoban_gen.cpp level/level_format.cpp level/level_text.cpp level/goal_marks.cpp)
target_include_directories(zorkin-sokogen PRIVATE ${CMAKE_SOURCE_DIR})
