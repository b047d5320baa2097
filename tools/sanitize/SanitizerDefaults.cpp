// Default runtime options of the sanitizer build, linked into every one of its
// executables. ASAN_OPTIONS and UBSAN_OPTIONS given at run time still win.
extern "C" {

const char* __asan_default_options() {
  return "halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:"
         "detect_stack_use_after_return=0:abort_on_error=0";
}

const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

}  // extern "C"
