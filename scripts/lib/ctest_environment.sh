# The environment in which scripts/test.sh and scripts/stress-test.sh run the suite, for
# either tree: OpenGL on Mesa's software renderer under Xvfb, sound on OpenAL Soft's null
# device, and the sanitizers' options (a plain tree ignores them).
#
#   root=<the repository>; . "$root/scripts/lib/ctest_environment.sh"
#   ctest_command_for <tree> <jobs>   # sets ctest_command: CTest's whole command line
#   "${ctest_command[@]}" [ctest arguments]   # run from the tree's folder

export LIBGL_ALWAYS_SOFTWARE=1
# llvmpipe rasterises in the test's own thread: its threads (one per core) only pass small
# frames between them, and with several tests at once on few cores they cost every test
# about a tenth more processor time, in thread switches and in the unmapping of large blocks
# that must reach every core a thread ran on. The pictures are the same.
export LP_NUM_THREADS=0
export ALSOFT_DRIVERS=null
export SDL_AUDIODRIVER=dummy
# -noreset: Xvfb would otherwise restart whenever its last client leaves, and a test
# that connects during the restart could not open the display.
xvfb_screen="-screen 0 1280x1024x24 -noreset"

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$root/scripts/ubsan.supp"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
# AddressSanitizer's record of the blocks of thread-local storage that libraries allocate at
# their first use misreads some blocks under this C library, and the leak check at the end
# of the program then crashes reading them; without the record it still finds the blocks
# through each thread's own storage.
export ASAN_OPTIONS="intercept_tls_get_addr=0"

# Each test program has 900 s: a sanitized suite on a busy machine may need most of it.
ctest_timeout=900

# ctest_command_for <tree> <jobs>: CTest over the whole tree under Xvfb, into the array
# ctest_command. Libraries that a test unloads stay mapped (tests/support/KeepLibrariesLoaded.c),
# so that a leak inside one is reported under the library's name, which lsan.supp may name.
# Twice as many tests as jobs at once: many spend their time waiting on a display server.
ctest_command_for() {
  local tree="$1" jobs="$2" keep_loaded
  # An absolute path: each test runs in a folder of its own.
  keep_loaded="$(find "$(cd "$tree" && pwd)" -maxdepth 1 -name 'libquivala_keep_libraries_loaded.so')"
  ctest_command=(env ${keep_loaded:+LD_PRELOAD="$keep_loaded"} xvfb-run -a -s "$xvfb_screen"
    ctest --output-on-failure --parallel $((jobs * 2)) --timeout "$ctest_timeout")
}
