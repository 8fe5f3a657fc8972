# Measured data: binary FRF reading, the operating shape per cursor step,
# and the fill of unmeasured nodes.
kinor_bench(measured_bench measured_bench.cpp LIBS kinor_model)
