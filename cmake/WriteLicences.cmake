# Writes LICENSES.txt for the built program from the licence files that came with what it is made of: the framework,
# which is compiled into it, and every library that it loads, each under the Debian package that installed the
# library's file. Then come the common licences that those notices name.
# Usage: cmake -D PROGRAM=<program> -D OPENED=<library|...> -D FRAMEWORK=<package> -D OUTPUT=<file> -P WriteLicences.cmake
#   OPENED: the libraries that the program opens by name at run time, which no link of its names.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" opened "${OPENED}")

# What the program links, directly or through other libraries, and what the libraries it opens link in turn.
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM linux+elf)
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${PROGRAM}" LIBRARIES ${opened}
    RESOLVED_DEPENDENCIES_VAR linked UNRESOLVED_DEPENDENCIES_VAR unresolved)

if(unresolved)
    message(FATAL_ERROR "${PROGRAM} needs libraries that are not installed: ${unresolved}")
endif()

# A library is the file that its name leads to, as the loader maps it.
set(files "")

foreach(library IN LISTS linked opened)
    file(REAL_PATH "${library}" file)
    list(APPEND files "${file}")
endforeach()

list(REMOVE_DUPLICATES files)
list(SORT files)

# Where /lib is a link to /usr/lib, a package may have installed the file under either name.
function(quilo_other_name file result)
    if(file MATCHES "^/usr(/.+)$")
        set(${result} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${result} "/usr${file}" PARENT_SCOPE)
    endif()
endfunction()

set(names "")

foreach(file IN LISTS files)
    quilo_other_name("${file}" other)
    list(APPEND names "${file}" "${other}")
endforeach()

# It fails for the names that no package installed, and answers for the others: "package[:arch][, ...]: path".
execute_process(COMMAND dpkg-query --search ${names} OUTPUT_VARIABLE answers ERROR_QUIET)
string(REPLACE "\n" ";" answers "${answers}")

foreach(answer IN LISTS answers)
    if(NOT answer MATCHES "^diversion by " AND answer MATCHES "^([^ /][^/]*): (/.+)$")
        string(MAKE_C_IDENTIFIER "${CMAKE_MATCH_2}" key)
        string(REGEX REPLACE ":[a-z0-9]+(,|$)" "\\1" owners "${CMAKE_MATCH_1}")
        string(REPLACE ", " ";" owners_${key} "${owners}")
    endif()
endforeach()

set(packages "")
set(unowned "")

foreach(file IN LISTS files)
    quilo_other_name("${file}" other)
    string(MAKE_C_IDENTIFIER "${file}" key)
    string(MAKE_C_IDENTIFIER "${other}" other_key)
    set(owners ${owners_${key}} ${owners_${other_key}})

    if(NOT owners)
        list(APPEND unowned "${file}")
    endif()

    get_filename_component(name "${file}" NAME)

    foreach(package IN LISTS owners)
        list(APPEND packages "${package}")
        string(MAKE_C_IDENTIFIER "${package}" key)
        list(APPEND files_${key} "${name}")
    endforeach()
endforeach()

list(REMOVE_DUPLICATES packages)
list(SORT packages)

# The About page names LAME and mpg123 first, then the framework: their notices come in that order too.
set(first "")

foreach(leading IN ITEMS libmp3lame libmpg123)
    foreach(package IN LISTS packages)
        string(MAKE_C_IDENTIFIER "${package}" key)

        if("${files_${key}}" MATCHES "(^|;)${leading}\\.")
            list(APPEND first "${package}")
        endif()
    endforeach()
endforeach()

if(first)
    list(REMOVE_ITEM packages ${first})
endif()

list(PREPEND packages ${first} "${FRAMEWORK}")

string(REPEAT "=" 80 rule)
set(licences [[
Quilo is made of the framework below, which is compiled into it, and of the libraries after it, which it loads: every
library that it links, directly or through another, those that it opens to show its window, and the sound plugins of
libasound2-plugins, with what they link. ALSA loads some of those plugins as the program lists the sound devices on
any system, and the others where a sound card lets them open. Each library is named by the Debian package that
installed it, followed by the files of it that the program loads. Plugins that other packages add to a system's sound
settings are that system's choice, and are not among them. The notices come first, then the licences that they name.
]])
set(read "")

macro(quilo_append_licence title path)
    if(EXISTS "${path}")
        file(READ "${path}" licence_text)
        list(APPEND read "${path}")
    else()
        message(WARNING "LICENSES.txt will lack ${title}: there is no ${path}")
        set(licence_text "This text was not installed on the system that built the program.\n")
    endif()

    string(APPEND licences "\n${rule}\n${title}\n${rule}\n\n${licence_text}")
endmacro()

foreach(package IN LISTS packages)
    string(MAKE_C_IDENTIFIER "${package}" key)

    if(package STREQUAL FRAMEWORK)
        set(title "${package}: compiled into the program")
    else()
        list(REMOVE_DUPLICATES files_${key})
        list(JOIN files_${key} ", " loaded)
        set(title "${package}: ${loaded}")
    endif()

    quilo_append_licence("${title}" "/usr/share/doc/${package}/copyright")
endforeach()

foreach(file IN LISTS unowned)
    get_filename_component(name "${file}" NAME)
    message(WARNING "LICENSES.txt will lack ${name}: no package installed ${file}")
    string(APPEND licences "\n${rule}\n${name}: installed by no package\n${rule}\n\n"
        "This text was not installed on the system that built the program.\n")
endforeach()

# A Debian notice only points to the full text of a common licence.
string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.-]*[A-Za-z0-9]" common_licences "${licences}")
list(REMOVE_DUPLICATES common_licences)
list(SORT common_licences)

# Some of those names are links to another: each text comes once, under all of its names.
set(texts "")

foreach(common IN LISTS common_licences)
    # A notice may give a version as the system does not spell it: pango's names GPL-2.0 for GPL-2.
    if(NOT EXISTS "${common}" AND common MATCHES "^(.+)\\.0$")
        set(spelt "${CMAKE_MATCH_1}")

        if(EXISTS "${spelt}")
            set(common "${spelt}")
        endif()
    endif()

    file(REAL_PATH "${common}" text)
    string(MAKE_C_IDENTIFIER "${text}" key)
    list(APPEND texts "${text}")

    if(NOT common STREQUAL text)
        list(APPEND aliases_${key} "${common}")
    endif()
endforeach()

list(REMOVE_DUPLICATES texts)
list(SORT texts)

foreach(text IN LISTS texts)
    string(MAKE_C_IDENTIFIER "${text}" key)
    set(title "${text}")

    if(aliases_${key})
        list(JOIN aliases_${key} ", " aliases)
        string(APPEND title ", also named ${aliases}")
    endif()

    quilo_append_licence("${title}" "${text}")
endforeach()

file(WRITE "${OUTPUT}" "${licences}")

# Written again when a library or a licence file changes.
set(inputs ${files} ${read})
list(TRANSFORM inputs REPLACE " " "\\\\ ")
list(JOIN inputs " \\\n    " inputs)
file(WRITE "${OUTPUT}.d" "${OUTPUT}: \\\n    ${inputs}\n")
