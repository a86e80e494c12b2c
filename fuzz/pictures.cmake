# The fuzz build has no Qt, so it cannot draw the pictures: it links the
# picture pack a normal build drew (scripts/test makes that build first).
set(ZORKIN_PICTURES_PAK "${CMAKE_SOURCE_DIR}/build/art/pictures.pak" CACHE FILEPATH
    "The picture pack of a normal build (its art/pictures.pak)")
if(NOT EXISTS "${ZORKIN_PICTURES_PAK}")
  message(FATAL_ERROR "No picture pack at ${ZORKIN_PICTURES_PAK}: build the game first "
                      "(cmake -S . -B build -G Ninja && ninja -C build) or set ZORKIN_PICTURES_PAK.")
endif()
set(PICTURES_PAK "${ZORKIN_PICTURES_PAK}")
