# Export 3-D Animation (GLB and HTML) of plates of 10 000 to 1 000 000 nodes
# with 10 modes, through a window of the module.
kinor_bench(share_bench share_bench.cpp)
kinor_link_module(share_bench)
if(TARGET kinor_viewer)
  add_dependencies(share_bench kinor_viewer)
endif()
