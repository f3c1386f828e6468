// HUD save records (GUI::HUD::Read) through Core::MemoryFile: any bytes give the forms
// and controls written or a stream error. What was read is then run for a few frames,
// written again and cleared, as a game does after loading a save.

#include "core/Core_MemoryFile.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_HUD.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > UINT32_MAX) {
        return 0;
    }
    const float zOrderCounter = GUI::GetZOrderCounter();
    {
        GUI::HUD hud;
        {
            Core::MemoryFile stream(data, static_cast<std::uint32_t>(size));
            hud.Read(stream);
        }
        for (int frame = 0; frame < 3; ++frame) {
            hud.Update(1.0f / 60.0f);
        }
        Core::MemoryFile copy;
        hud.Write(copy);
        hud.Clear();
    }
    GUI::SetZOrderCounter(zOrderCounter);
    return 0;
}
