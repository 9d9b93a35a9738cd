# Writes today's date into BuildDate.h whenever a source file has changed. __DATE__ would go stale, in a file that is
# seldom compiled again and in the compiler cache. SOURCE_DATE_EPOCH fixes the date for a reproducible build.
if(CMAKE_SCRIPT_MODE_FILE)
    string(TIMESTAMP today "%Y-%m-%d" UTC)
    file(CONFIGURE OUTPUT "${HEADER}" CONTENT "#define QUILO_BUILD_DATE \"${today}\"\n")
    return()
endif()

file(GLOB_RECURSE dated_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/Source/*.cpp" "${PROJECT_SOURCE_DIR}/Source/*.h")
set(date_header "${CMAKE_CURRENT_BINARY_DIR}/BuildDate.h")

add_custom_command(OUTPUT "${date_header}"
    COMMAND "${CMAKE_COMMAND}" "-DHEADER=${date_header}" -P "${CMAKE_CURRENT_LIST_FILE}"
    DEPENDS ${dated_sources}
    COMMENT "Dating the build"
    VERBATIM)

target_sources(quilo_platform PRIVATE "${date_header}")
set_source_files_properties(Version.cpp PROPERTIES INCLUDE_DIRECTORIES "${CMAKE_CURRENT_BINARY_DIR}")
