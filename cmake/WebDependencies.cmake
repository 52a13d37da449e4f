# What the WebAssembly build links in place of the host's packages. Debian's header-only libraries are
# seen through a folder of their own: the rest of /usr/include would stand in for the browser's C library.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(library fmt nlohmann boost)
  file(CREATE_LINK /usr/include/${library} ${host_headers}/${library} SYMBOLIC)
endforeach()
# Every source sees them, as every native one sees /usr/include.
include_directories(SYSTEM ${host_headers})
add_library(fmt::fmt-header-only INTERFACE IMPORTED)
set_target_properties(fmt::fmt-header-only PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
# Boost.Math, for the leaderboard's tests of the class's claims.
add_library(Boost::headers INTERFACE IMPORTED)
# The simulation runs in a worker of its own instead of threads, which would need cross-origin isolation.
add_library(Threads::Threads INTERFACE IMPORTED)

# Errors are C++ exceptions: WebAssembly's own cost nothing until one is thrown.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
