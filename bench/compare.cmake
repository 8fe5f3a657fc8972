# The comparison of two mode sets: MAC (matrix product against a plain
# loop) and pairing, at 1k/10k/100k points and 50/200 modes.
kinor_bench(compare_bench compare_bench.cpp LIBS kinor_core)
