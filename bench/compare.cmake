# The comparison of two mode sets: MAC (matrix product against a plain
# loop) and pairing, at 1k/10k/100k points and 50/200 modes; one block's
# product in double and in float (Eigen).
find_package(Eigen3 3.3 REQUIRED NO_MODULE)
kinor_bench(compare_bench compare_bench.cpp LIBS kinor_core Eigen3::Eigen)
