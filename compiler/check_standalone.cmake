cmake_minimum_required(VERSION 3.25)
# Build check of the standalone runtime. The compiler as Quillet writes it out
# compiles a script that reaches every carried part, and the executable runs
# it, both with LD_BIND_NOW=1: a symbol missing from what is carried (or left
# out to save size) fails the build here, not on a user's machine. The
# executable's extensions must be those of `php` here, but OPcache.
#
#   cmake -DFRONT=... -DWORK=... -DSTAMP=... -P check_standalone.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND cp "${FRONT}" "${WORK}/c.exe" COMMAND_ERROR_IS_FATAL ANY)
file(WRITE "${WORK}/check.php" [=[<?php
$names = get_loaded_extensions();
sort($names);
echo implode(' ', $names), "\n";
echo iconv('GBK', 'UTF-8', "\xD6\xD0\xCE\xC4"), "\n";
$d = new DateTime('2024-07-01 12:00', new DateTimeZone('Asia/Shanghai'));
echo $d->format('c'), "\n";
]=])

set(run env LD_BIND_NOW=1 "XDG_CACHE_HOME=${WORK}/cache")
foreach(step "./c.exe;check.php" "./check")
    execute_process(COMMAND ${run} ${step} WORKING_DIRECTORY "${WORK}"
                    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT err STREQUAL "")
        message(FATAL_ERROR "standalone check: ${step} failed (${status}):\n${out}${err}")
    endif()
endforeach()

string(REPLACE "\n" ";" lines "${out}")
list(GET lines 0 extensions)
list(GET lines 1 text)
list(GET lines 2 date)
if(NOT text STREQUAL "中文" OR NOT date STREQUAL "2024-07-01T12:00:00+08:00")
    message(FATAL_ERROR "standalone check: iconv or time zones wrong:\n${out}")
endif()
find_program(PHP php)
if(PHP)
    execute_process(
        COMMAND ${PHP} -r "$n = array_diff(get_loaded_extensions(), ['Zend OPcache']); sort($n); echo implode(' ', $n);"
        OUTPUT_VARIABLE php_extensions COMMAND_ERROR_IS_FATAL ANY)
    if(NOT extensions STREQUAL php_extensions)
        message(FATAL_ERROR "standalone check: extensions differ from php's\n"
                            "  executable: ${extensions}\n  php:        ${php_extensions}")
    endif()
endif()
message(STATUS "standalone check: ${extensions}")
file(REMOVE_RECURSE "${WORK}")
file(TOUCH "${STAMP}")
