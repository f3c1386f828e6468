#pragma once

// The engine's side of what gui_bench draws (GuiBenchScene.h), shared by the benchmark
// and the reference-frame test: the GUI's default skins and font, and the form of buttons.

#include "core/Core_SmartPointer.h"
#include "gui/Gui_Form.h"

namespace GuiBench {

// The GUI's default skins, picture and font beside the executable, where the GUI looks.
void WriteResources();

// A form filling the frame with `count` captioned buttons.
Core::SmartPointer<GUI::Form> MakeButtonForm(int count);

} // namespace GuiBench
