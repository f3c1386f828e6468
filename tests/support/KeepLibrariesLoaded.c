/* Preloaded into the test runs of an AddressSanitizer build: a library that a program
 * unloads stays mapped until the program ends, so that LeakSanitizer, which looks for
 * leaks when the program ends, can name the library a leak comes from (Mesa's driver is
 * unloaded whenever a display closes). */
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
