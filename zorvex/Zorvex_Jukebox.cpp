#include "zorvex/Zorvex_Jukebox.h"

#include "core/Core_ClassRegistry.h"

QEL_REGISTER_CLASS(Zorvex::JukeBox, "Zorvex::JukeBox")

namespace Zorvex {

void JukeBox::Update(float dt) {}

void JukeBox::StopMusic() {}

} // namespace Zorvex
