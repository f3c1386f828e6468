#include "fuzz/support/FuzzSeeds.h"

namespace FuzzSeeds {

namespace {

// Built on first use: registrars in other files may run before this file's statics.
std::vector<std::pair<std::string, SeedMaker>>& Makers()
{
    static std::vector<std::pair<std::string, SeedMaker>> makers;
    return makers;
}

} // namespace

SeedRegistrar::SeedRegistrar(const char* target, SeedMaker maker)
{
    Makers().emplace_back(target, maker);
}

const std::vector<std::pair<std::string, SeedMaker>>& RegisteredMakers()
{
    return Makers();
}

} // namespace FuzzSeeds
