// Saved sound objects, jukeboxes and playlists read in place from any bytes: the
// first byte picks the class, the rest is its record. There is no game, so nothing
// loads or plays; what the reader accepts is written again.

#include "core/Core_MemoryFile.h"
#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_Playlist.h"
#include "zorvex/Zorvex_Sound.h"

#include <cstddef>
#include <cstdint>

namespace {

Core::Object* MakeReader(std::uint8_t selector)
{
    switch (selector % 3) {
    case 0:
        return QEL_NEW Zorvex::Sound();
    case 1:
        return QEL_NEW Zorvex::JukeBox();
    default:
        return QEL_NEW Zorvex::Playlist();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > UINT32_MAX) {
        return 0;
    }
    // The stream goes last: the objects it made may be mounted on the one read, which
    // holds them by plain pointer, as a layer's objects do.
    Core::MemoryFile stream(data + 1, static_cast<std::uint32_t>(size - 1));
    const Core::SmartPointer<Core::Object> object(MakeReader(data[0]));
    object->Load(stream);
    Core::MemoryFile copy;
    object->Save(copy);
    return 0;
}
