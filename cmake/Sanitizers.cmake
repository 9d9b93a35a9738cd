set(QUILO_SANITIZERS "" CACHE STRING "What to pass to -fsanitize=, or nothing")

if(QUILO_SANITIZERS)
    set(CMAKE_CXX_FLAGS_RELEASE "-O1 -g1 -DNDEBUG -D_GLIBCXX_ASSERTIONS")
    add_compile_options(-fsanitize=${QUILO_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${QUILO_SANITIZERS})
endif()
