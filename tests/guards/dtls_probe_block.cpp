// A library with a thread-local block of its own: loaded with dlopen, its
// block is one of the dynamic TLS blocks glibc allocates with malloc.
thread_local char probe_block[24] = {1};

extern "C" __attribute__((visibility("default"))) char* probe_block_address() {
    return probe_block;
}
