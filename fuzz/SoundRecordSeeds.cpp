// Seeds: a sound object, a jukebox with a second playlist and a playlist, each as
// its class's own Save writes it (made without a game: no file, no track), behind
// the byte that picks the class.

#include "core/Core_MemoryFile.h"
#include "fuzz/support/FuzzSeeds.h"
#include "zorvex/Zorvex_GameObject.h"
#include "zorvex/Zorvex_Jukebox.h"
#include "zorvex/Zorvex_Playlist.h"
#include "zorvex/Zorvex_Sound.h"

namespace SoundRecordSeeds {

FuzzSeeds::Bytes Saved(std::uint8_t selector, Core::Object* object)
{
    const Core::SmartPointer<Core::Object> held(object);
    Core::MemoryFile stream;
    object->Save(stream);
    FuzzSeeds::Bytes bytes(stream.GetData(), stream.GetData() + stream.GetSize());
    bytes.insert(bytes.begin(), selector);
    return bytes;
}

Core::Object* MakeSound()
{
    auto* sound = QEL_NEW Zorvex::Sound(Core::String("\\Resources\\Sounds\\buttonIn.wav"), 2, 10.0f, true, 0.5f, false);
    sound->SetName("buttonIn");
    return sound;
}

Core::Object* MakeJukeBox()
{
    auto* jukeBox = QEL_NEW Zorvex::JukeBox(std::vector<Core::String>{"\\Resources\\JukeBoxes\\gameloop.wav"});
    jukeBox->AddPlaylist("menu");
    jukeBox->SetRepeat(true);
    jukeBox->SetFadeTime(2.0f);
    return jukeBox;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    // The records hold object ids: restarted, the seeds do not hang on the targets made before.
    Zorvex::GameObject::ResetObjectIdCounter();
    return {
        {"sound", Saved(0, MakeSound())},
        {"jukebox", Saved(1, MakeJukeBox())},
        {"playlist", Saved(2, QEL_NEW Zorvex::Playlist(nullptr, "Default"))},
    };
}

} // namespace SoundRecordSeeds

QUIVALA_FUZZ_SEEDS(sound_record, SoundRecordSeeds::MakeSeeds)
