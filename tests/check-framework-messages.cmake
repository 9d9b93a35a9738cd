# Fails when the framework, compiled as the build compiles it, has something to say, such as a setting that it no
# longer reads. It speaks through "#pragma message", which no warning setting silences; preprocessed, each message
# stays in the text as the pragma that would print it.
# Usage: cmake -D BUILD=<build folder> -P check-framework-messages.cmake
file(READ "${BUILD}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(checked "")

foreach(index RANGE ${last})
    string(JSON command GET "${commands}" ${index} command)

    if(NOT command MATCHES "/quilo_juce\\.dir/")
        continue()
    endif()

    string(JSON directory GET "${commands}" ${index} directory)
    string(JSON source GET "${commands}" ${index} file)
    separate_arguments(arguments UNIX_COMMAND "${command}")

    # The same command, to standard output and preprocessed only.
    list(FIND arguments -o output)
    math(EXPR path "${output} + 1")
    list(REMOVE_AT arguments ${output} ${path})
    list(TRANSFORM arguments REPLACE "^-c$" "-E")

    execute_process(COMMAND ${arguments} COMMAND grep "^#pragma message"
        WORKING_DIRECTORY "${directory}" OUTPUT_VARIABLE messages RESULTS_VARIABLE results)
    list(GET results 0 compiled)

    if(NOT compiled EQUAL 0)
        message(SEND_ERROR "${source} does not preprocess")
    elseif(messages)
        message(SEND_ERROR "${source} says:\n${messages}")
    endif()

    list(APPEND checked "${source}")
endforeach()

if(NOT checked)
    message(FATAL_ERROR "${BUILD}/compile_commands.json has no command that compiles the framework")
endif()

list(LENGTH checked count)
message(STATUS "Preprocessed the framework's ${count} modules")
