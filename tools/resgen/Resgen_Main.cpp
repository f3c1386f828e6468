// resgen: writes every picture, font, sound, music track, icon, cursor, skin and
// level file of the game into the Resources folder given on the command line.
// The output depends on nothing but this program, the libraries it draws with and
// the DejaVu font files: no clock, no locale, no directory listing, one thread,
// its own seeded random numbers.
#include "tools/resgen/Resgen_Generators.h"
#include "tools/resgen/Resgen_Typeface.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Resources folder>\n", argc > 0 ? argv[0] : "resgen");
        return 2;
    }
    try {
        Resgen::Output output(argv[1]);
        const Resgen::Typefaces faces;
        Resgen::GenerateSpriteSheets(output, faces);
        Resgen::GenerateParticleTextures(output);
        Resgen::GenerateBitmapFonts(output);
        Resgen::GenerateGuiFiles(output);
        Resgen::GenerateGameIcon(output);
        Resgen::GenerateLevelFiles(output);
        Resgen::GenerateSounds(output);
        Resgen::GenerateMusic(output);
        std::printf("resgen: %d files written, %d unchanged\n", output.FilesWritten(), output.FilesKept());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "resgen: %s\n", failure.what());
        return 1;
    }
    return 0;
}
