# Every library comes from the system (Debian packages); nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
find_package(nlohmann_json 3 REQUIRED)
find_package(CLI11 REQUIRED)

find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
foreach(_lib Recast Detour DetourTileCache DetourCrowd)
  find_library(RECAST_${_lib}_LIB ${_lib} REQUIRED)
endforeach()
add_library(nw_recast INTERFACE)
target_include_directories(nw_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(nw_recast INTERFACE ${RECAST_Recast_LIB} ${RECAST_Detour_LIB}
  ${RECAST_DetourTileCache_LIB} ${RECAST_DetourCrowd_LIB})

# The loopback HTTP servers: the sheet service tool and the web request tests.
if(NW_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
else()
  pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
endif()
if(NW_BENCH)
  find_package(benchmark REQUIRED)
endif()
