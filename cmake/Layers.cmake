# A precompiled header that several targets share. They must be compiled with the same options as `libraries` give.
function(quilo_add_precompiled_header name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "HEADERS;LIBRARIES")
    file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/Empty.cpp" CONTENT "")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL "${PROJECT_BINARY_DIR}/Empty.cpp")
    target_link_libraries(${name} PRIVATE quilo_warnings quilo_juce ${arg_LIBRARIES})
    target_precompile_headers(${name} PRIVATE ${arg_HEADERS})
endfunction()

set(QUILO_AUDIO_HEADERS <juce_audio_devices/juce_audio_devices.h> <juce_audio_formats/juce_audio_formats.h>)
set(QUILO_GUI_HEADERS ${QUILO_AUDIO_HEADERS} <juce_gui_basics/juce_gui_basics.h>)

quilo_add_precompiled_header(audio_header HEADERS ${QUILO_AUDIO_HEADERS})
quilo_add_precompiled_header(gui_header HEADERS ${QUILO_GUI_HEADERS})

# Makes the calling folder of Source/ the library quilo_<name>.
#   USES      the layers directly below it
#   LIBRARIES outside libraries that only this layer calls
#   HEADER    the precompiled header it is built with
function(quilo_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADER" "USES;LIBRARIES")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    list(TRANSFORM arg_USES PREPEND quilo_)

    add_library(quilo_${name} STATIC ${sources})
    target_include_directories(quilo_${name} PUBLIC "${PROJECT_SOURCE_DIR}/Source")
    target_link_libraries(quilo_${name} PUBLIC quilo_juce ${arg_USES} PRIVATE quilo_warnings ${arg_LIBRARIES})

    if(arg_HEADER)
        target_precompile_headers(quilo_${name} REUSE_FROM ${arg_HEADER})
    endif()
endfunction()

# A layer's files compile without waiting for the libraries below it.
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
