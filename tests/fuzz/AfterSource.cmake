# What the fuzz build needs of the program's sources once they are known.
# clang 14 leaves sized deallocation off by default, and the pooled
# allocators give their blocks back by size.
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/source/foundation/LargeArrayAllocator.cpp
  ${CMAKE_SOURCE_DIR}/source/model/CellListAllocator.cpp
  DIRECTORY ${CMAKE_SOURCE_DIR}/source
  PROPERTIES COMPILE_OPTIONS -fsized-deallocation)
