# Writes LICENSES.txt beside the program once it is linked, from the licence files that came with what it loads.
# The framework opens these itself when it shows a window, so no link of the program names them.
set(opened_at_run_time libX11.so.6 libXext.so.6 libXcursor.so.1 libXinerama.so.1 libXrender.so.1 libXrandr.so.2)
set(opened "")

foreach(name IN LISTS opened_at_run_time)
    unset(library)
    find_library(library NAMES "${name}" NO_CACHE)

    if(library)
        list(APPEND opened "${library}")
    else()
        message(WARNING "LICENSES.txt will lack ${name}, which the program opens to show its window: it is not installed")
    endif()
endforeach()

# The plugins of Debian's libasound2-plugins, which the sound settings that come with it name, and which ALSA loads as
# the program lists the sound devices and opens one: some on every system, the others where a sound card lets them
# open. scripts/setup installs the package; what other packages add to a system's sound settings is not among them.
find_library(alsa NAMES asound NO_CACHE)
execute_process(COMMAND dpkg-query --listfiles libasound2-plugins OUTPUT_VARIABLE plugins ERROR_QUIET)
get_filename_component(alsa_folder "${alsa}" DIRECTORY)
string(REGEX MATCHALL "${alsa_folder}/alsa-lib/libasound_module_[^/\n]+\\.so" plugins "${plugins}")

if(plugins)
    list(APPEND opened ${plugins})
else()
    message(WARNING "LICENSES.txt will lack the sound plugins that the program may load: libasound2-plugins is not installed")
endif()

list(JOIN opened "|" opened)
set(licences "${PROJECT_BINARY_DIR}/LICENSES.txt")

add_custom_command(OUTPUT "${licences}"
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:quilo>" "-DOPENED=${opened}" -DFRAMEWORK=juce-modules-source
        "-DOUTPUT=${licences}" -P "${CMAKE_CURRENT_LIST_DIR}/WriteLicences.cmake"
    DEPENDS quilo "${CMAKE_CURRENT_LIST_DIR}/WriteLicences.cmake"
    DEPFILE "${licences}.d"
    VERBATIM)

add_custom_target(licences ALL DEPENDS "${licences}")
