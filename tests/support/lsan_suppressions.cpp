// Linked into every test program: the system's graphics stack keeps some memory until the process ends (the
// window tests open real windows); that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libGLX_mesa.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libX11.so\nleak:libxcb.so\nleak:libSDL2\n"
         "leak:libdbus\nleak:libglapi.so\n";
}

// The sanitizer's guess at where a thread's dynamic TLS block starts (glibc's allocation is not the one it
// knows) reads 16 bytes of heap as a block header whenever a block lands 16 bytes past a page boundary. Where
// that happens depends on the heap's layout, so a process with a dlopen'ed library's TLS in several threads
// (llvmpipe's) now and then hands the leak checker a wild range, and its tracer dies of SIGSEGV. Those blocks
// come from malloc and are still reached through each thread's DTV, so the leak check sees all they hold.
// The game's binary sets the same (app/main.cpp).
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
