#include "app/Engine_RunApplication.h"

#include <cstdlib>
#include <string>

// The program entry: joins the arguments into one command line for the game.
int main(int argumentCount, char** arguments)
{
    // OpenAL Soft writes its device errors to the terminal; a normal start keeps them
    // out (the game says in one line when no sound device opens). A level the user set
    // stands.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    std::string commandLine;
    for (int index = 1; index < argumentCount; ++index) {
        if (index > 1) {
            commandLine += ' ';
        }
        commandLine += arguments[index];
    }
    return Engine::RunApplication(commandLine.c_str());
}
