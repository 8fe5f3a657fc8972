// Sanitizer settings every program of a sanitized build starts with; an
// ASAN_OPTIONS in the environment still overrides each of them.
//
// intercept_tls_get_addr=0: the runtime's record of dynamic TLS blocks
// guesses each block's extent, and takes a block that malloc placed 16 bytes
// into a page for one of an old glibc: it reads the allocator's own chunk
// header in front of the block as the block's start and size, and the leak
// check at exit then scans that made-up range and dies ("Tracer caught
// signal 11"). Mesa's LLVM keeps such a block in each thread that compiles
// shaders, so any change in what a program allocates before that moment can
// move it onto the offset (tests/guards/dtls_probe.cpp shows it). Without the
// record the leak check still scans every thread's stack and static TLS.
const char* __asan_default_options(void);
const char* __asan_default_options(void) { return "intercept_tls_get_addr=0"; }
