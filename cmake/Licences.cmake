# Assembles LICENSES.txt beside the program, from the licence files that came with the installed libraries.
set(licensed_packages
    libmp3lame0 libmpg123-0 juce-modules-source libflac12 libvorbis0a libogg0 libpng16-16
    libjpeg62-turbo zlib1g libfreetype6 libasound2)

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

foreach(package IN LISTS licensed_packages)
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
