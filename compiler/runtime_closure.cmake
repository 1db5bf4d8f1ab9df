cmake_minimum_required(VERSION 3.25)
# Lists the files a standalone executable carries, as "DEST<TAB>SOURCE"
# lines for quillet_pack_runtime: the runtime program, PHP's shared
# extensions, iconv's modules, and the whole library closure of all of them
# (found with ldd, so the installed Debian packages decide) down to the C
# library and the dynamic loader; then the time zones.
#
#   cmake -DRUNTIME=... -DEXTENSION_DIR=... -DEXTENSIONS="a|b" -DGCONV_DIR=...
#         -DGCONV_MODULES="GBK|..." -DGCONV_CARRIED=/proc/self/fd/N -DSTAGE=...
#         -DZONEINFO_DIR=... -DSTUBS="libx.so.1=/path|..." -DOUT=... -P runtime_closure.cmake
#
# iconv's modules come with a gconv-modules.cache made for the folder
# GCONV_CARRIED, where the runtime keeps them: reading the text
# configuration instead costs milliseconds at every start.
#
# STUBS name libraries packed from another file: ICU's data, reached only
# through libxml2's encoding fallback, is 31 MB.

foreach(list_arg EXTENSIONS GCONV_MODULES STUBS)
    string(REPLACE "|" ";" ${list_arg} "${${list_arg}}")
endforeach()
set(entries "")
set(seen_libraries "")
set(loader "")

# Adds the libraries `file` needs to `entries`, each once.
function(add_closure file)
    execute_process(COMMAND ldd "${file}" OUTPUT_VARIABLE out RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "ldd failed on ${file}")
    endif()
    string(REPLACE "\n" ";" lines "${out}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[ \t]*([^ ]+) => not found")
            message(FATAL_ERROR "${file} needs ${CMAKE_MATCH_1}, which is not installed")
        elseif(line MATCHES "^[ \t]*([^ ]+) => ([^ ]+) \\(")
            set(name "${CMAKE_MATCH_1}")
            set(path "${CMAKE_MATCH_2}")
            if(name IN_LIST seen_libraries)
                continue()
            endif()
            list(APPEND seen_libraries "${name}")
            get_filename_component(folder "${path}" DIRECTORY)
            get_filename_component(folder "${folder}" REALPATH)
            if(folder STREQUAL GCONV_REAL)
                set(dest "gconv/${name}")
            else()
                set(dest "lib/${name}")
            endif()
            foreach(stub IN LISTS STUBS)
                string(FIND "${stub}" "${name}=" at)
                if(at EQUAL 0)
                    string(LENGTH "${name}=" skip)
                    string(SUBSTRING "${stub}" ${skip} -1 path)
                endif()
            endforeach()
            list(APPEND entries "${dest}\t${path}")
        elseif(line MATCHES "^[ \t]*(/[^ ]*ld-linux[^ ]*) \\(")
            set(loader "${CMAKE_MATCH_1}" PARENT_SCOPE)
        endif()
    endforeach()
    set(entries "${entries}" PARENT_SCOPE)
    set(seen_libraries "${seen_libraries}" PARENT_SCOPE)
endfunction()

get_filename_component(GCONV_REAL "${GCONV_DIR}" REALPATH)
list(APPEND entries "runtime\t${RUNTIME}")
add_closure("${RUNTIME}")
foreach(extension IN LISTS EXTENSIONS)
    set(file "${EXTENSION_DIR}/${extension}.so")
    if(EXISTS "${file}")
        list(APPEND entries "ext/${extension}.so\t${file}")
        add_closure("${file}")
    endif()
endforeach()
foreach(module IN LISTS GCONV_MODULES)
    set(file "${GCONV_DIR}/${module}.so")
    if(EXISTS "${file}")
        list(APPEND entries "gconv/${module}.so\t${file}")
        add_closure("${file}")
    endif()
endforeach()
list(APPEND entries "gconv/gconv-modules\t${GCONV_DIR}/gconv-modules")
file(GLOB gconv_configs RELATIVE "${GCONV_DIR}" "${GCONV_DIR}/gconv-modules.d/*.conf")
foreach(config IN LISTS gconv_configs)
    list(APPEND entries "gconv/${config}\t${GCONV_DIR}/${config}")
endforeach()

# The cache, made by iconvconfig from a copy of the carried modules laid out
# under STAGE as they will be seen at run time.
file(REMOVE_RECURSE "${STAGE}")
set(stage_gconv "${STAGE}${GCONV_CARRIED}")
foreach(entry IN LISTS entries)
    if(entry MATCHES "^gconv/([^\t]+)\t(.*)$")
        get_filename_component(folder "${stage_gconv}/${CMAKE_MATCH_1}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(COPY_FILE "${CMAKE_MATCH_2}" "${stage_gconv}/${CMAKE_MATCH_1}")
    endif()
endforeach()
execute_process(COMMAND iconvconfig --nostdlib "--prefix=${STAGE}" -o "${STAGE}/gconv-modules.cache"
                        "${GCONV_CARRIED}"
                COMMAND_ERROR_IS_FATAL ANY)
list(APPEND entries "gconv/gconv-modules.cache\t${STAGE}/gconv-modules.cache")
if(NOT loader)
    message(FATAL_ERROR "ldd named no dynamic loader for ${RUNTIME}")
endif()
list(APPEND entries "ld-linux-x86-64.so.2\t${loader}")

# The zones PHP reads by name, without tzdata's posix/ and right/ copies.
file(GLOB_RECURSE zones RELATIVE "${ZONEINFO_DIR}" "${ZONEINFO_DIR}/*")
foreach(zone IN LISTS zones)
    if(NOT zone MATCHES "^(posix|right)/" AND NOT zone STREQUAL "localtime")
        list(APPEND entries "zoneinfo/${zone}\t${ZONEINFO_DIR}/${zone}")
    endif()
endforeach()

list(JOIN entries "\n" text)
file(WRITE "${OUT}.new" "${text}\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
