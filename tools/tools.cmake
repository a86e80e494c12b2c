# Command-line tools over the game library (no Qt).
add_executable(zorkin-level tools/zorkin_level.cpp)
target_link_libraries(zorkin-level PRIVATE zorkin_game)

if(ZORKIN_TESTS)
  # The level tool's command-line behaviour, run as a script against the built tool.
  enable_testing()
  add_test(NAME zorkin_level_cli
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:zorkin-level> -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -DWORK_DIR=${CMAKE_BINARY_DIR}/zorkin_level_test -P ${CMAKE_SOURCE_DIR}/tests/zorkin_level_test.cmake)
endif()
