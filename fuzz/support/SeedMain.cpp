// fuzz_seeds <folder> [target...]: writes the seeds of every target (or of the targets
// named) to <folder>/<target>/seed-<name>, replacing older seeds of the same name.
// Each target's seeds are made in a process of their own, as each fuzz target runs in
// one: the writers record process-wide state (the random generator, the physics step,
// the GUI z-order counter), which the targets made before would otherwise leave behind,
// in an order that is that of the seed files' static initialisation, so of the link.

#include "core/Core_ByteOrder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "pal/PAL_Path.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where the seeds say the program lives: see WithoutBuildFolder.
constexpr std::string_view kSeedFolder = "/quivala";

void WriteLength(FuzzSeeds::Bytes& bytes, std::size_t at, std::uint32_t length)
{
    for (std::size_t k = 0; k < 4; ++k) {
        bytes[at + k] = static_cast<std::uint8_t>(length >> (8 * k));
    }
}

// Resource paths start with the executable's folder, which differs between checkouts;
// committed seeds must come out the same wherever they are written. A stored string
// (its 32-bit little-endian length, then its characters) that starts with the folder
// starts with kSeedFolder instead.
FuzzSeeds::Bytes WithoutBuildFolder(const FuzzSeeds::Bytes& bytes)
{
    const std::string folder = PAL::GetExecutableDirectory();
    FuzzSeeds::Bytes written;
    written.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const bool startsString = at >= 4 && std::equal(folder.begin(), folder.end(), bytes.begin() + at,
                                                        bytes.begin() + at + std::min(folder.size(), bytes.size() - at));
        const std::uint32_t length = startsString ? Core::ReadLittleEndian<std::uint32_t>(bytes, at - 4) : 0;
        if (startsString && length >= folder.size() && length <= bytes.size() - at) {
            WriteLength(written, written.size() - 4,
                        static_cast<std::uint32_t>(length - folder.size() + kSeedFolder.size()));
            written.insert(written.end(), kSeedFolder.begin(), kSeedFolder.end());
            at += folder.size();
        } else {
            written.push_back(bytes[at++]);
        }
    }
    return written;
}

bool Wanted(const std::string& target, int argc, char** argv)
{
    return argc <= 2 || std::find(argv + 2, argv + argc, target) != argv + argc;
}

bool WriteSeed(const std::filesystem::path& folder, const FuzzSeeds::Seed& seed)
{
    const FuzzSeeds::Bytes bytes = WithoutBuildFolder(seed.bytes);
    std::ofstream file(folder / ("seed-" + seed.name), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// Makes the target's seeds and writes them to its folder: 0, or 1 when one cannot be written.
int WriteTargetSeeds(const std::filesystem::path& folder, const std::string& target, FuzzSeeds::SeedMaker maker)
{
    std::filesystem::create_directories(folder);
    const std::vector<FuzzSeeds::Seed> seeds = maker();
    for (const FuzzSeeds::Seed& seed : seeds) {
        if (!WriteSeed(folder, seed)) {
            std::cerr << "cannot write " << (folder / seed.name) << '\n';
            return 1;
        }
    }
    std::cout << target << ": " << seeds.size() << " seeds\n";
    return 0;
}

// Runs work in a child process and returns its exit status (1 when it did not exit).
template <class Work>
int InChildProcess(Work work)
{
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0) {
        const int status = work();
        std::cout.flush();
        std::exit(status);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        std::cerr << "cannot run a child process\n";
        return 1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: fuzz_seeds <folder> [target...]\n";
        return 2;
    }
    for (const auto& registered : FuzzSeeds::RegisteredMakers()) {
        const std::string& target = registered.first;
        if (!Wanted(target, argc, argv)) {
            continue;
        }
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / target;
        if (InChildProcess([&] { return WriteTargetSeeds(folder, target, registered.second); }) != 0) {
            return 1;
        }
    }
    return 0;
}
