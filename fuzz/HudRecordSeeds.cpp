// Seeds: the record of an empty HUD, and of one with two forms, a child and a pending
// deletion, written by the HUD itself.

#include "core/Core_MemoryFile.h"
#include "fuzz/support/FuzzSeeds.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_Form.h"
#include "gui/Gui_HUD.h"

namespace HudRecordSeeds {

FuzzSeeds::Bytes Written(GUI::HUD& hud)
{
    Core::MemoryFile stream;
    hud.Write(stream);
    return {stream.GetData(), stream.GetData() + stream.GetSize()};
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    GUI::HUD hud;
    std::vector<FuzzSeeds::Seed> seeds{{"empty", Written(hud)}};
    Core::SmartPointer<GUI::Form> lower(new (__FILE__, __LINE__) GUI::Form());
    Core::SmartPointer<GUI::Form> upper(new (__FILE__, __LINE__) GUI::Form());
    upper->SetPosition(50.0f, 40.0f);
    Core::SmartPointer<GUI::Control> child(new (__FILE__, __LINE__) GUI::Control({5.0f, 5.0f}, {20.0f, 20.0f}));
    hud.AddForm(lower.Get());
    hud.AddForm(upper.Get());
    upper->AddControl(child.Get());
    upper->AddControl(new (__FILE__, __LINE__) GUI::Control({30.0f, 5.0f}, {20.0f, 20.0f}));
    hud.Update(1.0f / 60.0f);
    child->Destroy();
    seeds.push_back({"forms", Written(hud)});
    hud.Clear();
    return seeds;
}

} // namespace HudRecordSeeds

QUIVALA_FUZZ_SEEDS(hud_record, HudRecordSeeds::MakeSeeds)
