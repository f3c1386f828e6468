#include "pal/PAL_SoundLibraryErrors.h"

#include <dlfcn.h>

namespace PAL {

namespace {

constexpr const char* kSoundLibrary = "libasound.so.2";

// alsa-lib's error handler: where the error was raised, then a printf format and its values.
using SoundLibraryErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                          const char* format, ...);
using SetErrorHandler = int (*)(SoundLibraryErrorHandler handler);

void DropMessage(const char*, int, const char*, int, const char*, ...) {}

bool InstallQuietHandler()
{
    // Never closed: unloading the library would take the handler setting with it.
    void* library = dlopen(kSoundLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    auto setHandler = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    return setHandler != nullptr && setHandler(&DropMessage) == 0;
}

} // namespace

void SilenceSoundLibraryErrors()
{
    [[maybe_unused]] static const bool installed = InstallQuietHandler();
}

} // namespace PAL
