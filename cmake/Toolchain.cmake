# Compiler settings shared by every target: warnings on, strict floating point
# (the geometry compares doubles exactly), and ccache / mold when present.
find_program(OLVARO_CCACHE ccache)
if(OLVARO_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros ${OLVARO_CCACHE})
endif()

find_program(OLVARO_MOLD mold)
if(OLVARO_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# A change inside the shared library does not relink everything that links
# it: executables resolve its symbols when they start.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
