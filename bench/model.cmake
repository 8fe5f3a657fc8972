# Reading speed of the model files: the number parser against fscanf and the
# mode load on a large generated mode-shape file.
kinor_bench(model_load_bench model_load_bench.cpp LIBS kinor_model)
