# cmake -DPROGRAM=... -DNAME=... -DSUMMARY=... -DOUTPUT=....1.gz -P ManPage.cmake
# The manual page of a program, made from what the program itself prints for --help and
# --version, so that the page and the program never disagree. Compressed as Debian wants
# it (gzip -9n: no name and no time stamp inside).
foreach(var PROGRAM NAME SUMMARY OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManPage.cmake: ${var} is not set")
  endif()
endforeach()

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE help_status)
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version RESULT_VARIABLE version_status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT help_status EQUAL 0 OR NOT version_status EQUAL 0 OR help STREQUAL "" OR version STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} did not answer --help and --version")
endif()

# Text lines for roff: a backslash is written \e, a line may not begin with "." or "'".
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REGEX REPLACE "\n$" "" help "${help}")
string(TOUPPER "${NAME}" title)
string(REPLACE "-" "\\-" name_roff "${NAME}")

file(WRITE ${OUTPUT}.tmp
".TH ${title} 1 \"\" \"${version}\" \"Polecenia użytkownika\"
.SH NAZWA
${name_roff} \\- ${SUMMARY}
.SH OPIS
.nf
${help}
.fi
.SH WERSJA
${version}
")
execute_process(COMMAND gzip -9n -c ${OUTPUT}.tmp OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE gzip_status)
file(REMOVE ${OUTPUT}.tmp)
if(NOT gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip failed on the manual page of ${NAME}")
endif()
