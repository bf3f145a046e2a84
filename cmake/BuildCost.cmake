# Records the CPU time of every compile and link command of the build in
# <build>/build-cost.log, which scripts/build-cost-report sums up. Included
# when OLVARO_BUILD_COST is on; also usable on its own through
# -DCMAKE_PROJECT_INCLUDE=<this file>, to measure a tree that lacks it.
set(OLVARO_BUILD_COST_LOG "${CMAKE_BINARY_DIR}/build-cost.log")
get_filename_component(_olvaro_cost_launch "${CMAKE_CURRENT_LIST_DIR}/../scripts/build-cost-launch" ABSOLUTE)
set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE "${_olvaro_cost_launch} ${OLVARO_BUILD_COST_LOG}")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${_olvaro_cost_launch} ${OLVARO_BUILD_COST_LOG}")
# mold hands its work to a child that the linker command does not wait for,
# so its time would not count; without the fork the command holds it all.
find_program(OLVARO_MOLD mold)
if(OLVARO_MOLD)
  add_link_options(-Wl,--no-fork)
endif()
