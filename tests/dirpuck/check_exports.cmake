# The dynamic symbol table of the directory library holds its two C functions and nothing
# else: a program that loads it finds mymkdir and myrdir under their plain C names, and no
# helper or C++ symbol can leak out to clash with the loader's own.
#   cmake -DNM=<nm> -DLIBRARY=<libdirpuck.so> -P check_exports.cmake
execute_process(
  COMMAND "${NM}" -D --defined-only "${LIBRARY}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} -D --defined-only ${LIBRARY} failed (${status}): ${errors}")
endif()

# Lines read "<address> <type> <name>[@version]"; the type of a function is T.
set(exports)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9A-Fa-f]+ +([A-Za-z]) +([^ @]+)")
    list(APPEND exports "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  elseif(NOT line STREQUAL "")
    message(FATAL_ERROR "unexpected line in the symbol listing: \"${line}\"")
  endif()
endforeach()
list(SORT exports)

if(NOT exports STREQUAL "T mymkdir;T myrdir")
  message(FATAL_ERROR "${LIBRARY} exports \"${exports}\", expected exactly the functions "
                      "\"T mymkdir;T myrdir\"")
endif()
