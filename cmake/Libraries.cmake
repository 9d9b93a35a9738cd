find_package(PkgConfig REQUIRED)

# Debian's JUCE comes without its bundled codecs and uses the system's.
pkg_check_modules(JuceCodecs REQUIRED IMPORTED_TARGET flac vorbisfile vorbisenc vorbis ogg libpng libjpeg zlib)
pkg_check_modules(Flac REQUIRED IMPORTED_TARGET flac)
pkg_check_modules(Mpg123 REQUIRED IMPORTED_TARGET libmpg123)

# ALSA's settings tell which device reaches a desktop's sound server.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    pkg_check_modules(Alsa REQUIRED IMPORTED_TARGET alsa)
endif()

# LAME's licence asks that a user can replace it, so it is always linked dynamically.
find_library(QUILO_LAME_LIBRARY NAMES "libmp3lame${CMAKE_SHARED_LIBRARY_SUFFIX}" REQUIRED)
find_path(QUILO_LAME_INCLUDE_DIR lame/lame.h REQUIRED)
add_library(Lame::Lame SHARED IMPORTED)
set_target_properties(Lame::Lame PROPERTIES
    IMPORTED_LOCATION "${QUILO_LAME_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${QUILO_LAME_INCLUDE_DIR}")
