# Built from the engine sources themselves, so the measurement needs nothing
# of the window layer.
kinor_bench(deform_bench deform_nodes_bench.cpp
  ${PROJECT_SOURCE_DIR}/engine/deform_nodes.cpp
  ${PROJECT_SOURCE_DIR}/engine/vector_math.cpp
  ${PROJECT_SOURCE_DIR}/engine/vector_math_avx2.cpp
  LIBS kinor_model kinor_sleef)
set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/vector_math_avx2.cpp
  PROPERTIES COMPILE_OPTIONS "-mavx2;-mfma")
