#include "app/Engine_RunApplication.h"

#include <string>

// The program entry: joins the arguments into one command line for the game.
int main(int argumentCount, char** arguments)
{
    std::string commandLine;
    for (int index = 1; index < argumentCount; ++index) {
        if (index > 1) {
            commandLine += ' ';
        }
        commandLine += arguments[index];
    }
    return Engine::RunApplication(commandLine.c_str());
}
