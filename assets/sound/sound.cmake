# The sound generator runs at build time and writes every sound of the game
# as a WAV file into sounds/ of the build; the program carries them as Qt
# resources (:/sounds/NAME.wav).
add_executable(zorkin-sound ${CMAKE_SOURCE_DIR}/assets/sound/main.cpp)
target_include_directories(zorkin-sound PRIVATE ${CMAKE_SOURCE_DIR})

# The names of sound_list.h, read from it so the list is written once. Its
# lines end in the macro's backslash, which would escape a CMake list's
# separator: the entries are matched in the whole text instead.
file(READ ${CMAKE_SOURCE_DIR}/assets/sound/sound_list.h ZORKIN_SOUND_TEXT)
string(REGEX MATCHALL "X\\(SND_[A-Z_]+, \"[a-z_]+\"\\)" ZORKIN_SOUND_LINES "${ZORKIN_SOUND_TEXT}")
set(ZORKIN_SOUND_FILES)
foreach(line ${ZORKIN_SOUND_LINES})
  string(REGEX REPLACE ".*\"([a-z_]+)\".*" "\\1" name "${line}")
  list(APPEND ZORKIN_SOUND_FILES ${CMAKE_BINARY_DIR}/sounds/${name}.wav)
endforeach()
add_custom_command(
  OUTPUT ${ZORKIN_SOUND_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/sounds
  COMMAND $<TARGET_FILE:zorkin-sound> ${CMAKE_BINARY_DIR}/sounds
  DEPENDS zorkin-sound
  COMMENT "Making the sounds"
  VERBATIM)
add_custom_target(zorkin_sounds DEPENDS ${ZORKIN_SOUND_FILES})
