# Fails when a file of the game layer includes a Qt header.
file(GLOB_RECURSE files
  ${SOURCE_DIR}/app/* ${SOURCE_DIR}/level/* ${SOURCE_DIR}/rules/* ${SOURCE_DIR}/render/*)
set(bad "")
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt)")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "Qt headers in the game layer:\n${bad}")
endif()
message(STATUS "no Qt header in ${CMAKE_CURRENT_LIST_DIR}/../{app,level,rules,render}")
