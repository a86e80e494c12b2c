# Runs the zorkin-level tool as a user would and checks what it prints and
# writes. Arguments: TOOL, SOURCE_DIR, WORK_DIR.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(FAILED 0)

function(fail what)
  message(SEND_ERROR "FAIL: ${what}")
  set(FAILED 1 PARENT_SCOPE)
endfunction()

# Runs the tool; sets OUT, ERR and RC in the caller.
# A tool that waits (on a FIFO, say) fails here instead of hanging the test;
# replaying every level takes longer, above all in a sanitizer build.
set(TOOL_TIMEOUT 30)
function(tool)
  execute_process(COMMAND ${TOOL} ${ARGN} TIMEOUT ${TOOL_TIMEOUT} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(OUT "${out}" PARENT_SCOPE)
  set(ERR "${err}" PARENT_SCOPE)
  set(RC "${rc}" PARENT_SCOPE)
endfunction()

# The tool succeeded.
macro(expect_ok what)
  if(NOT RC STREQUAL "0")
    fail("${what}: exit ${RC}, stderr: ${ERR}")
  endif()
endmacro()

# The tool refused with a message and an exit code (a crash is no refusal).
macro(expect_refused what)
  if(NOT RC MATCHES "^[0-9]+$" OR RC STREQUAL "0" OR ERR STREQUAL "")
    fail("${what}: expected a refusal, got exit '${RC}', stderr '${ERR}'")
  endif()
endmacro()

macro(expect_equal what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    fail("${what}:\n--- got ---\n${actual}\n--- expected ---\n${expected}")
  endif()
endmacro()

# ---- level 0: unpack, pack, export ----
set(LEVEL0_TEXT "size 10 10
camera 0 2
hero 6 8
map
##########
#........#
#...F....#
#.......o#
#.......<#
#...o....#
#........#
#........#
#........#
##########
")
# The worked example: header, then each cell as its kind digit and dir digit.
set(LEVEL0_CELLS
  "11 11 11 11 11 11 11 11 11 11" "11 01 01 01 01 01 01 01 01 11" "11 01 01 01 71 01 01 01 01 11"
  "11 01 01 01 01 01 01 01 21 11" "11 01 01 01 01 01 01 01 41 11" "11 01 01 01 21 01 01 01 01 11"
  "11 01 01 01 01 01 01 01 01 11" "11 01 01 01 01 01 01 01 01 11" "11 01 01 01 01 01 01 01 01 11"
  "11 11 11 11 11 11 11 11 11 11")
string(JOIN "" cells ${LEVEL0_CELLS})
string(REPLACE " " "" cells "${cells}")
string(REGEX REPLACE "([0-9])" "0\\1" cells "${cells}")
set(LEVEL0_HEX "000a0a0000020608${cells}")

tool(unpack --builtin 0)
expect_ok("unpack --builtin 0")
expect_equal("unpack --builtin 0" "${OUT}" "${LEVEL0_TEXT}")
file(WRITE ${WORK_DIR}/l0.txt "${OUT}")

tool(pack ${WORK_DIR}/l0.txt ${WORK_DIR}/l0.bin)
expect_ok("pack level 0")
file(SIZE ${WORK_DIR}/l0.bin size)
expect_equal("size of packed level 0" "${size}" "208")
file(READ ${WORK_DIR}/l0.bin hex HEX)
expect_equal("bytes of packed level 0" "${hex}" "${LEVEL0_HEX}")

tool(export --builtin 0 ${WORK_DIR}/l0.export)
expect_ok("export --builtin 0")
file(READ ${WORK_DIR}/l0.export hex HEX)
expect_equal("exported level 0" "${hex}" "${LEVEL0_HEX}")

tool(pack --pad ${SOURCE_DIR}/assets/levels/level00.txt ${WORK_DIR}/src0.bin)
expect_ok("pack the source of level 0")
file(READ ${WORK_DIR}/src0.bin hex HEX)
expect_equal("the source of level 0" "${hex}" "${LEVEL0_HEX}")

# Fill to four bytes: a 3 x 3 level is 26 bytes, stored as 28.
file(WRITE ${WORK_DIR}/three.txt "size 3 3\ncamera 0 0\nhero 2 2\nmap\n###\n#.#\n###\n")
tool(pack --pad ${WORK_DIR}/three.txt ${WORK_DIR}/three.bin)
expect_ok("pack --pad")
file(READ ${WORK_DIR}/three.bin hex HEX)
expect_equal("padded 3 x 3" "${hex}" "00030300000002020101010101010101000101010101010101010000")
tool(pack ${WORK_DIR}/three.txt ${WORK_DIR}/three-nopad.bin)
file(SIZE ${WORK_DIR}/three-nopad.bin size)
expect_equal("unpadded 3 x 3" "${size}" "26")

# ---- trace ----
tool(trace --builtin 0)
expect_ok("trace --builtin 0")
expect_equal("trace of level 0" "${OUT}" "000000000000
000000000000
000000000000
000000000000
000000000000
101111111000
000000000000
000000000000
000000000000
000000000000
000000000000
000000000000
")

file(WRITE ${WORK_DIR}/modes.txt "size 6 5\ncamera 0 0\nhero 3 3\nmap\n>..b..\n.v....\n......\n.<....\n......\n")
tool(pack ${WORK_DIR}/modes.txt ${WORK_DIR}/modes.bin)
expect_ok("pack modes")
tool(trace ${WORK_DIR}/modes.bin)
expect_ok("trace play")
# Column 0 of row 4 keeps the mark of the load's menu-mode trace.
expect_equal("trace in play" "${OUT}" "00000000
00110000
00000000
00200000
10000000
00000000
00000000
lit 4 1
fire 2 4
")
tool(trace ${WORK_DIR}/modes.bin --mode editor)
expect_ok("trace editor")
expect_equal("trace in the editor" "${OUT}" "00000000
00110000
00000000
00200000
11000000
00000000
00000000
")
tool(trace ${WORK_DIR}/modes.bin --mode menu)
expect_ok("trace menu")
expect_equal("trace in menu mode" "${OUT}" "00000000
00110111
00000000
00200000
11000000
00200000
00200000
")

# Bytes after the last cell: the same level, and a note that they were left out.
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${WORK_DIR}/l0.bin ${WORK_DIR}/three-nopad.bin
  OUTPUT_FILE ${WORK_DIR}/longer.bin)
tool(unpack ${WORK_DIR}/longer.bin)
expect_ok("unpack of a longer file")
expect_equal("unpack of a longer file" "${OUT}" "${LEVEL0_TEXT}")
if(NOT ERR MATCHES "not part of the level")
  fail("unpack notes the bytes after the level: ${ERR}")
endif()

# ---- lossless on any bytes: the tool itself read as a level ----
tool(unpack ${TOOL})
expect_ok("unpack of arbitrary bytes")
file(WRITE ${WORK_DIR}/garbage.txt "${OUT}")
tool(pack ${WORK_DIR}/garbage.txt ${WORK_DIR}/garbage.bin)
expect_ok("pack of arbitrary bytes")
file(SIZE ${WORK_DIR}/garbage.bin size)
file(READ ${TOOL} expected HEX LIMIT ${size})
file(READ ${WORK_DIR}/garbage.bin actual HEX)
expect_equal("arbitrary bytes through text and back" "${actual}" "${expected}")

# ---- refusals ----
tool()
expect_refused("no command")
tool(bogus)
expect_refused("unknown command")
tool(unpack)
expect_refused("unpack without a level")
tool(unpack ${WORK_DIR}/does-not-exist.bin)
expect_refused("unpack of a missing file")
file(WRITE ${WORK_DIR}/short.bin "0123456789")
tool(unpack ${WORK_DIR}/short.bin)
expect_refused("unpack of a short file")
tool(trace ${WORK_DIR}/short.bin)
expect_refused("trace of a short file")
tool(unpack --builtin 99)
expect_refused("a built-in level that does not exist")
tool(trace --builtin -1)
expect_refused("trace of built-in level -1")
tool(unpack --builtin x)
expect_refused("a level number that is no number")
tool(unpack --builtin 99999999999999999999)
expect_refused("a level number too long")
tool(trace --builtin 0 --mode fast)
expect_refused("an unknown mode")
tool(trace --builtin 0 --mode)
expect_refused("a mode without a name")
tool(export ${WORK_DIR}/l0.bin ${WORK_DIR}/x.bin)
expect_refused("export of a file")
tool(export --builtin 0 ${WORK_DIR})
expect_refused("export onto a folder")
tool(pack ${WORK_DIR}/short.bin ${WORK_DIR}/x.bin)
expect_refused("pack of a text that is no level")
if(NOT ERR MATCHES "line 1")
  fail("pack names the bad line: ${ERR}")
endif()
tool(trace ${TOOL})
expect_refused("trace of a level too big for the game")
if(NOT ERR MATCHES "37")
  fail("the refusal of a level too big names the limit: ${ERR}")
endif()
file(WRITE ${WORK_DIR}/wide.txt "size 38 1\ncamera 0 0\nhero 1 1\nmap\n......................................\n")
tool(pack --pad ${WORK_DIR}/wide.txt ${WORK_DIR}/wide.bin)
expect_refused("a built-in level the game could not load")


# ---- levels the game cannot play: refused with the reason everywhere ----
set(ROWS "##########\n#........#\n#........#\n#........#\n#........#\n#........#\n#........#\n#........#\n#........#\n##########\n")
file(WRITE ${WORK_DIR}/hero45.txt "size 10 10\ncamera 0 0\nhero 45 5\nmap\n${ROWS}")
file(WRITE ${WORK_DIR}/hero30.txt "size 10 10\ncamera 0 0\nhero 30 30\nmap\n${ROWS}")
file(WRITE ${WORK_DIR}/hero11.txt "size 10 10\ncamera 0 0\nhero 11 5\nmap\n${ROWS}")
file(WRITE ${WORK_DIR}/hero0.txt "size 10 10\ncamera 0 0\nhero 5 0\nmap\n${ROWS}")
file(WRITE ${WORK_DIR}/camera30.txt "size 10 10\ncamera 30 0\nhero 5 5\nmap\n${ROWS}")
file(WRITE ${WORK_DIR}/camera_row3.txt "size 10 10\ncamera 0 3\nhero 5 5\nmap\n${ROWS}")
# The farthest start: the hero on the last square, the first screen in the far corner.
string(REPEAT "." 37 ROW37)
string(REPEAT "${ROW37}\n" 37 ROWS37)
file(WRITE ${WORK_DIR}/farthest.txt "size 37 37\ncamera 27 29\nhero 37 37\nmap\n${ROWS37}")
tool(pack --pad ${WORK_DIR}/farthest.txt ${WORK_DIR}/farthest.bin)
expect_ok("pack --pad of the farthest start the game plays")
tool(replay ${WORK_DIR}/farthest.bin "LLUURRDD" --wait 50)
expect_ok("replay of the farthest start")
if(NOT OUT MATCHES "^outcome none\n")
  fail("the farthest start plays on: ${OUT}")
endif()
foreach(level hero45 hero30 hero11 hero0 camera30 camera_row3)
  if(level MATCHES "^hero")
    set(reason "the hero starts at column [0-9]+, row [0-9]+, off the 10 x 10 map")
  else()
    set(reason "the start camera [0-9]+ [0-9]+ shows beyond the 10 x 10 map \\(at most column 0, row 2\\)")
  endif()
  tool(pack --pad ${WORK_DIR}/${level}.txt ${WORK_DIR}/${level}-pad.bin)
  expect_refused("pack --pad of ${level}")
  tool(pack ${WORK_DIR}/${level}.txt ${WORK_DIR}/${level}.bin)
  expect_ok("pack of ${level}, with a note")
  if(NOT ERR MATCHES "note: the game refuses this level: ${reason}")
    fail("pack notes why the game refuses ${level}: ${ERR}")
  endif()
  tool(unpack ${WORK_DIR}/${level}.bin)
  expect_ok("unpack of ${level}, with a note")
  if(NOT ERR MATCHES "note: the game refuses this level: ${reason}")
    fail("unpack notes why the game refuses ${level}: ${ERR}")
  endif()
  foreach(command "replay;${WORK_DIR}/${level}.bin;L" "replay;${WORK_DIR}/${level}.bin;w5" "trace;${WORK_DIR}/${level}.bin"
                  "solve;${WORK_DIR}/${level}.bin;--max-steps;2")
    list(GET command 0 name)
    tool(${command})
    expect_refused("${name} of ${level}")
    if(NOT ERR MATCHES "${level}.bin: the game refuses this level: ${reason}" OR NOT OUT STREQUAL "")
      fail("${name} of ${level} names the reason, not an outcome: ${OUT} / ${ERR}")
    endif()
  endforeach()
endforeach()
# A level larger than the game loads: the reason, not "damaged".
file(WRITE ${WORK_DIR}/wide38.txt "size 38 1\ncamera 0 0\nhero 1 1\nmap\n......................................\n")
tool(pack ${WORK_DIR}/wide38.txt ${WORK_DIR}/wide38.bin)
tool(replay ${WORK_DIR}/wide38.bin L)
expect_refused("replay of a level wider than 37")
if(NOT ERR MATCHES "the level is 38 x 1, wider or higher than 37 cells" OR OUT MATCHES "damaged")
  fail("replay of a level wider than 37 says so: ${OUT} / ${ERR}")
endif()

# ---- solve: a shortest line, and none once the key stone may not move ----
tool(solve --builtin 0 --max-steps 12)
expect_ok("solve of level 0")
if(NOT OUT MATCHES "^[LRUD]+\nmoves [0-9]+ states [0-9]+\n$")
  fail("solve prints the line and its length: ${OUT}")
endif()
# The stone below the beam is the only one that can stop it.
tool(solve --builtin 0 --max-steps 12 --forbid 5,6)
if(NOT RC STREQUAL "1" OR NOT OUT MATCHES "^no solution within 12 steps \\([0-9]+ states, all searched\\)\n$")
  fail("solve --forbid 5,6 finds no line on level 0: exit ${RC}: ${OUT}")
endif()
foreach(bad "5" "5,6,7" "0,6" "a,b")
  tool(solve --builtin 0 --forbid ${bad})
  expect_refused("solve --forbid ${bad}")
endforeach()

# ---- recordings: written from moves, replayed to the same state ----
tool(replay --builtin 3 "RRURD" --record ${WORK_DIR}/three.rec)
expect_ok("replay with --record")
set(PLAYED "${OUT}")
if(NOT PLAYED MATCHES "\ncells [0-9a-f]+\nstate [0-9a-f]+\n$")
  fail("a replay prints the cells and state hashes: ${PLAYED}")
endif()
file(READ ${WORK_DIR}/three.rec rec)
if(NOT rec MATCHES "^zorkin recording 1\nlevel 3\nnumber 3\nkeys 0 0 0 0 0 0\n.*\nend none 5 [0-9]+ [0-9]+\n$")
  fail("the recording names its level, keys and end: ${rec}")
endif()
tool(replay --demo ${WORK_DIR}/three.rec)
expect_ok("replay --demo")
expect_equal("the recording replays to the same result and state" "${OUT}" "${PLAYED}")
# --view: the play view after the last frame, as a 640 x 416 binary PPM; a
# shorter play of the same level leaves another picture.
tool(replay --demo ${WORK_DIR}/three.rec --view ${WORK_DIR}/three.ppm)
expect_ok("replay --demo --view")
expect_equal("--view prints what the replay prints" "${OUT}" "${PLAYED}")
tool(replay --builtin 3 "RR" --record ${WORK_DIR}/two.rec)
tool(replay --demo ${WORK_DIR}/two.rec --view ${WORK_DIR}/two.ppm)
expect_ok("replay --demo --view of a shorter play")
file(READ ${WORK_DIR}/three.ppm head LIMIT 15)
file(SIZE ${WORK_DIR}/three.ppm size)
expect_equal("the view's header and size" "${head} ${size}" "P6\n640 416\n255\n 798735")
file(SHA256 ${WORK_DIR}/three.ppm three_sum)
file(SHA256 ${WORK_DIR}/two.ppm two_sum)
if(three_sum STREQUAL two_sum)
  fail("the views after RRURD and after RR are the same picture")
endif()
tool(replay --demo ${WORK_DIR}/three.rec --view)
expect_refused("--view without a file")
file(WRITE ${WORK_DIR}/broken.rec "zorkin recording 1\nlevel 3\n12 Q\n")
tool(replay --demo ${WORK_DIR}/broken.rec)
expect_refused("a damaged recording")
if(NOT ERR MATCHES "broken.rec: line 3")
  fail("the refusal names the line: ${ERR}")
endif()
tool(replay --demo ${WORK_DIR}/missing.rec)
expect_refused("a recording that is not there")
# A recording of a built-in level the game does not have says so.
file(WRITE ${WORK_DIR}/level99.rec "zorkin recording 1\nlevel 99\nnumber 99\n5 .\nend none 0 1 1\n")
tool(replay --demo ${WORK_DIR}/level99.rec)
expect_refused("a recording of a built-in level that is not there")
if(NOT ERR MATCHES "there is no built-in level 99" OR ERR MATCHES "editor")
  fail("the refusal names the missing level: ${ERR}")
endif()
# A damaged frame count is no count (not 1 read from its front).
string(ASCII 133 damaged)
file(READ ${WORK_DIR}/three.rec rec)
string(REGEX REPLACE "\n([0-9]+) " "\n\\1${damaged} " damaged_rec "${rec}")
file(WRITE ${WORK_DIR}/damaged.rec "${damaged_rec}")
tool(replay --demo ${WORK_DIR}/damaged.rec)
expect_refused("a recording with a damaged frame count")
if(NOT ERR MATCHES "damaged.rec: line 5: a frame count expected")
  fail("the damaged count is named: ${ERR}")
endif()
# The replay must end as the recording's end line says, or it is told and fails.
string(REGEX REPLACE "\nend none ([0-9]+) " "\nend won \\1 " won_rec "${rec}")
file(WRITE ${WORK_DIR}/says-won.rec "${won_rec}")
tool(replay --demo ${WORK_DIR}/says-won.rec)
expect_refused("a recording whose end line says won where the play does not end")
if(NOT OUT STREQUAL PLAYED OR NOT ERR MATCHES "the replay ends \"none 5 [0-9]+ [0-9]+\", the recording's end line says \"won 5 ")
  fail("the replay prints what it played and names the difference: ${OUT} / ${ERR}")
endif()
string(REGEX REPLACE "\nend [^\n]*\n$" "\n" cut_rec "${rec}")
file(WRITE ${WORK_DIR}/cut.rec "${cut_rec}")
tool(replay --demo ${WORK_DIR}/cut.rec)
expect_refused("a recording cut short before its end line")

# ---- files that are no regular files: refused at once, never waited on ----
execute_process(COMMAND mkfifo ${WORK_DIR}/fifo RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  fail("mkfifo: ${rc}")
endif()
tool(trace ${WORK_DIR}/fifo)
expect_refused("trace of a FIFO")
tool(unpack ${WORK_DIR}/fifo)
expect_refused("unpack of a FIFO")
tool(replay ${WORK_DIR}/fifo L)
expect_refused("replay of a FIFO")
tool(pack ${WORK_DIR}/fifo ${WORK_DIR}/x.bin)
expect_refused("pack of a FIFO")
if(NOT ERR MATCHES "not a regular file")
  fail("the refusal says why: ${ERR}")
endif()

# ---- every command that writes: only a regular file or a new name ----
# A FIFO, a folder or a symbolic link where the output goes is refused with
# the reason and left as it is (as root, a rename would turn even a device
# into a plain file).
file(MAKE_DIRECTORY ${WORK_DIR}/targets/folder)
execute_process(COMMAND mkfifo ${WORK_DIR}/targets/fifo)
file(CREATE_LINK ${WORK_DIR}/targets/fifo ${WORK_DIR}/targets/link SYMBOLIC)
foreach(target fifo folder link)
  set(out ${WORK_DIR}/targets/${target})
  foreach(command "pack;${WORK_DIR}/l0.txt;${out}" "export;--builtin;0;${out}"
                  "replay;--builtin;3;R;--record;${out}" "replay;--demo;${WORK_DIR}/three.rec;--view;${out}"
                  "names;${out};${SOURCE_DIR}/assets/levels/level00.txt")
    list(GET command 0 name)
    tool(${command})
    expect_refused("${name} onto a ${target}")
    if(NOT ERR MATCHES "${out}: it is a .*, not a regular file")
      fail("${name} onto a ${target} says why: ${ERR}")
    endif()
  endforeach()
endforeach()
execute_process(COMMAND test -p ${WORK_DIR}/targets/fifo RESULT_VARIABLE rc)
expect_equal("the FIFO is still a FIFO" "${rc}" "0")
execute_process(COMMAND test -L ${WORK_DIR}/targets/link RESULT_VARIABLE rc)
expect_equal("the link is still a link" "${rc}" "0")
file(GLOB left RELATIVE ${WORK_DIR}/targets ${WORK_DIR}/targets/*)
list(SORT left)
expect_equal("nothing else left beside them" "${left}" "fifo;folder;link")

# ---- pack writes a new file and renames it: an existing file is never rewritten in place ----
file(MAKE_DIRECTORY ${WORK_DIR}/out)
file(WRITE ${WORK_DIR}/out/level.bin "old bytes")
file(CREATE_LINK ${WORK_DIR}/out/level.bin ${WORK_DIR}/out/other-name.bin)
tool(pack ${WORK_DIR}/l0.txt ${WORK_DIR}/out/level.bin)
expect_ok("pack over an existing file")
file(READ ${WORK_DIR}/out/level.bin hex HEX)
expect_equal("the packed file" "${hex}" "${LEVEL0_HEX}")
file(READ ${WORK_DIR}/out/other-name.bin old)
expect_equal("the old file's other name keeps the old bytes" "${old}" "old bytes")
file(GLOB left RELATIVE ${WORK_DIR}/out ${WORK_DIR}/out/*)
list(SORT left)
expect_equal("nothing else left in the folder" "${left}" "level.bin;other-name.bin")

# ---- import: a Sokoban file taken in as a set, a line a level ----
string(REPEAT "#" 40 WALL40)
string(REPEAT " " 35 GAP35)
# Windows line ends and a byte order mark; a box starts on its goal; the second level is too wide.
string(ASCII 239 187 191 BOM)
file(WRITE ${WORK_DIR}/mine.sok "${BOM}Mine\r\n\r\n#######\r\n#@ $.*#\r\n#######\r\nTitle: Start on a goal\r\n\r\n${WALL40}\r\n#@$.${GAP35}#\r\n${WALL40}\r\n")
file(WRITE ${WORK_DIR}/mine.sol "2R\n\nrrr\n")
tool(import ${WORK_DIR}/mine.sok ${WORK_DIR}/sets --levels)
expect_ok("import of a Sokoban file")
expect_equal("import lists every level" "${OUT}" "set Mine
   1  Start on a goal  7 x 3  imported, with its solution
   2  -  40 x 3  not imported: 40 x 8 squares: the game plays at most 37 x 37
1 of 2 levels imported as ${WORK_DIR}/sets/mine.sok
")
file(READ ${WORK_DIR}/mine.sok original HEX)
file(READ ${WORK_DIR}/sets/mine.sok copied HEX)
expect_equal("the set is copied as it is" "${copied}" "${original}")
tool(unpack ${WORK_DIR}/sets/mine-001.txt)
expect_ok("unpack of an imported level")
if(NOT OUT MATCHES "\n\\.#\\.\\.O\\+\\*#\\.\\.\n")
  fail("the box on its goal is kept (*): ${OUT}")
endif()
tool(replay ${WORK_DIR}/sets/mine-001.txt --lurd @${WORK_DIR}/sets/mine-001.sol)
expect_ok("replay of a LURD solution")
if(NOT OUT MATCHES "^outcome won\nsteps 2\n" OR NOT OUT MATCHES "\npushes 1\n")
  fail("the solution wins in its 2 steps with 1 push: ${OUT}")
endif()
tool(replay ${WORK_DIR}/sets/mine-001.txt --lurd "r(")
expect_refused("a LURD line that does not read")
tool(import ${WORK_DIR}/mine.sok ${WORK_DIR}/sets)
expect_ok("the same file imported again")
if(NOT OUT MATCHES "imported as ${WORK_DIR}/sets/mine.sok\n$")
  fail("the same bytes are taken as they lie: ${OUT}")
endif()
file(WRITE ${WORK_DIR}/empty.sok "")
file(WRITE ${WORK_DIR}/words.sok "no map here\n")
foreach(bad empty words fifo)
  tool(import ${WORK_DIR}/${bad}.sok ${WORK_DIR}/bad)
  if(bad STREQUAL "fifo")
    tool(import ${WORK_DIR}/fifo ${WORK_DIR}/bad)
  endif()
  expect_refused("import of ${bad}")
endforeach()
if(EXISTS ${WORK_DIR}/bad)
  fail("a refused file leaves nothing behind")
endif()

# ---- a level as Sokoban text, a recording's steps as LURD ----
tool(sokoban --builtin 4)
expect_ok("sokoban of a goal level")
if(NOT OUT MATCHES "^#############\n#\\.\\. \\$ \\$ \\$ \\.\\.#\n" OR NOT OUT MATCHES "Title: Sklad\n$")
  fail("level 4 as Sokoban text: ${OUT}")
endif()
tool(sokoban --builtin 0)
expect_refused("sokoban of a level with a flag and a laser")
tool(replay --builtin 4 "RRR" --record ${WORK_DIR}/four.rec)
expect_ok("a recording to read the steps of")
tool(lurd ${WORK_DIR}/four.rec)
expect_ok("lurd of a recording")
expect_equal("its steps in LURD, the push in upper case" "${OUT}" "rrR\n")

# ---- verify: every stored solution wins, also played slowly ----
set(TOOL_TIMEOUT 1200)
tool(verify --margin 12)
set(TOOL_TIMEOUT 30)
expect_ok("verify --margin 12")
string(REGEX MATCHALL "[^\n]+\n" VERIFY_LINES "${OUT}")
list(LENGTH VERIFY_LINES VERIFY_COUNT)
string(REGEX MATCHALL " won  steps +[0-9]+ pushes +[0-9]+ frames +[0-9]+ margin 12 won\n" VERIFY_WON "${OUT}")
list(LENGTH VERIFY_WON VERIFY_WON_COUNT)
if(NOT VERIFY_COUNT EQUAL 19 OR NOT VERIFY_WON_COUNT EQUAL 19)
  fail("verify --margin 12 wins all 19 levels, got:\n${OUT}")
endif()
tool(verify --margin)
expect_refused("a margin without a number")
tool(verify --margin x)
expect_refused("a margin that is no number")

# ---- absurd options: refused at once, the option named (not days of work) ----
foreach(case
    "--margin needs a number 0..256@verify;--margin;999999999"
    "--margin needs a number 0..256@solve;--builtin;0;--margin;999999999"
    "--wait needs a number 0..256@solve;--builtin;0;--wait;999999999"
    "--max-states needs a number 1..5000000@solve;--builtin;0;--max-states;999999999"
    "--max-steps needs a number 1..10000@solve;--builtin;0;--max-steps;0"
    "unknown option --fast \\(this command takes --max-steps N --max-states N --wait N --margin N\\)@solve;--builtin;0;--fast;1"
    "--wait needs a number 0..230400@replay;--builtin;0;L;--wait;999999999"
    "more than an hour \\(230400\\)@replay;--builtin;0;w999999"
    "unknown option --margin@replay;--builtin;0;L;--margin;5")
  string(REPLACE "@" ";" parts "${case}")
  list(POP_FRONT parts reason)
  tool(${parts})
  expect_refused("${parts}")
  if(NOT ERR MATCHES "${reason}")
    fail("${parts} names the option and its bounds: ${ERR}")
  endif()
endforeach()
# A 38-byte recording asking for 50 million frames is refused, not replayed for minutes.
file(WRITE ${WORK_DIR}/huge.rec "zorkin recording 1\nlevel 0\n50000000 .\nend none 0 6 8\n")
tool(replay --demo ${WORK_DIR}/huge.rec)
expect_refused("a recording of 50 million frames")
if(NOT ERR MATCHES "huge.rec: line 3: too many frames \\(a recording holds at most 230400, an hour of play\\)")
  fail("the refusal says how many frames a recording may hold: ${ERR}")
endif()

if(FAILED)
  message(FATAL_ERROR "zorkin-level tests failed")
endif()
