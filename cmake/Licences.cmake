# Assembles LICENSES.txt beside the program, from the licence files that came with the installed libraries.
# Each library by its package's names, as Debian 12 and Debian 13 call it: the first one installed is the one in use.
set(licensed_packages
    libmp3lame0 "libmpg123-0|libmpg123-0t64" juce-modules-source "libflac12|libflac14" libvorbis0a libogg0
    "libpng16-16|libpng16-16t64" libjpeg62-turbo zlib1g libfreetype6 "libasound2|libasound2t64")

# From version 8 the framework finds its fonts through fontconfig.
if(JUCE_VERSION VERSION_GREATER_EQUAL 8)
    list(APPEND licensed_packages libfontconfig1)
endif()

string(REPEAT "=" 80 rule)
set(licences "Quilo uses the libraries below. Their notices come first, then the licences that they name.\n")

macro(quilo_append_licence title path)
    if(EXISTS "${path}")
        file(READ "${path}" licence_text)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    else()
        message(WARNING "LICENSES.txt will lack ${title}: there is no ${path}")
        set(licence_text "This text was not installed on the system that built the program.\n")
    endif()

    string(APPEND licences "\n${rule}\n${title}\n${rule}\n\n${licence_text}")
endmacro()

foreach(names IN LISTS licensed_packages)
    string(REPLACE "|" ";" names "${names}")
    list(GET names 0 package)

    foreach(name IN LISTS names)
        if(EXISTS "/usr/share/doc/${name}/copyright")
            set(package "${name}")
            break()
        endif()
    endforeach()

    quilo_append_licence("${package}" "/usr/share/doc/${package}/copyright")
endforeach()

# A Debian notice only points to the full text of a common licence.
string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.-]*[A-Za-z0-9]" common_licences "${licences}")
list(REMOVE_DUPLICATES common_licences)
list(SORT common_licences)

foreach(common IN LISTS common_licences)
    quilo_append_licence("${common}" "${common}")
endforeach()

file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/CMakeFiles/LICENSES.txt" CONTENT "@licences@" @ONLY)

add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/LICENSES.txt"
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_BINARY_DIR}/CMakeFiles/LICENSES.txt" "${PROJECT_BINARY_DIR}"
    DEPENDS "${PROJECT_BINARY_DIR}/CMakeFiles/LICENSES.txt"
    VERBATIM)

add_custom_target(licences DEPENDS "${PROJECT_BINARY_DIR}/LICENSES.txt")
add_dependencies(quilo licences)
