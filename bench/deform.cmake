# Built from the engine source itself, so the measurement needs nothing of
# the window layer.
kinor_bench(deform_bench deform_nodes_bench.cpp ${PROJECT_SOURCE_DIR}/engine/deform_nodes.cpp
  LIBS kinor_model)
