find_package(JUCE CONFIG REQUIRED)

# JUCE's module targets add their sources to whatever links them. They are linked here, once, and this library hands
# on their definitions and include folders.
add_library(quilo_juce STATIC)

target_link_libraries(quilo_juce PRIVATE
    juce::juce_audio_devices juce::juce_audio_formats juce::juce_gui_basics PkgConfig::JuceCodecs)

target_compile_definitions(quilo_juce
    PRIVATE
        JUCE_STANDALONE_APPLICATION=1
        JUCE_USE_CURL=0
        JUCE_WEB_BROWSER=0
        JUCE_MODAL_LOOPS_PERMITTED=1 # lets tests run the message loop for a while
    INTERFACE
        $<TARGET_PROPERTY:quilo_juce,COMPILE_DEFINITIONS>)

# Before version 8 the framework showed a splash screen of its own unless told not to. Version 8 has none, and warns
# of the setting.
if(JUCE_VERSION VERSION_LESS 8)
    target_compile_definitions(quilo_juce PRIVATE JUCE_DISPLAY_SPLASH_SCREEN=0)
endif()

target_include_directories(quilo_juce SYSTEM INTERFACE $<TARGET_PROPERTY:quilo_juce,INCLUDE_DIRECTORIES>)
target_compile_options(quilo_juce PRIVATE -w)
