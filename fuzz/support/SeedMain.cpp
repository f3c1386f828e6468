// fuzz_seeds <folder> [target...]: writes the seeds of every target (or of the targets
// named) to <folder>/<target>/seed-<name>, replacing older seeds of the same name.

#include "fuzz/support/FuzzSeeds.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

bool Wanted(const std::string& target, int argc, char** argv)
{
    return argc <= 2 || std::find(argv + 2, argv + argc, target) != argv + argc;
}

bool WriteSeed(const std::filesystem::path& folder, const FuzzSeeds::Seed& seed)
{
    std::ofstream file(folder / ("seed-" + seed.name), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: fuzz_seeds <folder> [target...]\n";
        return 2;
    }
    for (const auto& [target, maker] : FuzzSeeds::RegisteredMakers()) {
        if (!Wanted(target, argc, argv)) {
            continue;
        }
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / target;
        std::filesystem::create_directories(folder);
        const std::vector<FuzzSeeds::Seed> seeds = maker();
        for (const FuzzSeeds::Seed& seed : seeds) {
            if (!WriteSeed(folder, seed)) {
                std::cerr << "cannot write " << (folder / seed.name) << '\n';
                return 1;
            }
        }
        std::cout << target << ": " << seeds.size() << " seeds\n";
    }
    return 0;
}
