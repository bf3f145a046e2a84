# Every library the program uses, found once here and wrapped in interface
# targets, so that the rest of the build only links names.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# wxWidgets 3.2 (GTK 3). CMake 3.25 has no imported target for it.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS gl aui html richtext xml net core base)
add_library(olvaro_wx INTERFACE)
target_include_directories(olvaro_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(olvaro_wx INTERFACE ${wxWidgets_DEFINITIONS})
separate_arguments(_olvaro_wx_flags UNIX_COMMAND "${wxWidgets_CXX_FLAGS}")
target_compile_options(olvaro_wx INTERFACE ${_olvaro_wx_flags})
target_link_libraries(olvaro_wx INTERFACE ${wxWidgets_LIBRARIES})

# OpenCASCADE 7.6: its version file demands an exact match, so check by hand.
find_package(OpenCASCADE REQUIRED CONFIG)
if(OpenCASCADE_VERSION VERSION_LESS 7.6)
  message(FATAL_ERROR "OpenCASCADE 7.6 or newer is required, found ${OpenCASCADE_VERSION}")
endif()
set_property(DIRECTORY PROPERTY COMPILE_DEFINITIONS "")
add_library(olvaro_occt INTERFACE)
target_include_directories(olvaro_occt SYSTEM INTERFACE ${OpenCASCADE_INCLUDE_DIR})
target_link_libraries(olvaro_occt INTERFACE
  TKernel TKMath TKG2d TKG3d TKGeomBase TKBRep TKGeomAlgo TKTopAlgo
  TKPrim TKBO TKBool TKShHealing TKFillet TKOffset TKMesh)

find_package(XercesC REQUIRED)
find_program(OLVARO_XSDCXX xsdcxx REQUIRED)

find_package(Boost 1.74 REQUIRED COMPONENTS filesystem system thread regex)
find_package(SQLite3 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLEW REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenMP REQUIRED)
# Matrix products of the terrain's dense solver (headers only).
find_package(Eigen3 3.4 REQUIRED NO_MODULE)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo)
# Workbook files of the materials-list export.
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
# DXF drawings of the drawing exchange, read and written.
pkg_check_modules(DXFLIB REQUIRED IMPORTED_TARGET dxflib)
# The X screen saver, held off while a window needs the screen.
pkg_check_modules(XSCREENSAVER REQUIRED IMPORTED_TARGET x11 xscrnsaver)
