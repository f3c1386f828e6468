# Third-party libraries, all from Debian's packages (see scripts/deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbisfile vorbisenc vorbis ogg)
pkg_check_modules(LUA51 REQUIRED IMPORTED_TARGET lua5.1)

find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(quivala_stb INTERFACE)
target_include_directories(quivala_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

if(QUIVALA_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QUIVALA_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
  find_package(box2d QUIET)
endif()
