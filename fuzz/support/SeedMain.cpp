// fuzz_seeds <folder> [target...]: writes the seeds of every target (or of the targets
// named) to <folder>/<target>/seed-<name>, replacing older seeds of the same name.

#include "core/Core_ByteOrder.h"
#include "fuzz/support/FuzzSeeds.h"
#include "pal/PAL_Path.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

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
