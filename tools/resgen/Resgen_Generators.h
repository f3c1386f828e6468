#pragma once

#include "tools/resgen/Resgen_Output.h"

namespace Resgen {

struct Typefaces;

// Each writes one family of the game's resource files into the output folder,
// under the names the game opens them by.
void GenerateSpriteSheets(Output& output, const Typefaces& faces);   // Animations/
void GenerateParticleTextures(Output& output);                       // ParticleSystems/
void GenerateBitmapFonts(Output& output);                            // Fonts/
void GenerateGuiFiles(Output& output);                               // Skins/, Cursors/
void GenerateGameIcon(Output& output);                               // GameIcon/
void GenerateLevelFiles(Output& output);                             // Layers Collisions/, highscore.txt
void GenerateSounds(Output& output);                                 // Sounds/, the logo sting
void GenerateMusic(Output& output);                                  // the two looping tracks

} // namespace Resgen
