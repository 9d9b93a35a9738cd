set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# The live preview and the rendered master must agree bit for bit, so the compiler may not fuse or reorder arithmetic.
add_compile_options(-ffp-contract=off)

# Our own code links this; the framework is compiled as it comes.
add_library(quilo_warnings INTERFACE)
target_compile_options(quilo_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual -Wfloat-conversion -Werror)

find_program(QUILO_MOLD mold)

if(QUILO_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
