/*
 * Writes generated files under a root folder, skips any file whose bytes already match, and counts
 * files kept and written. Write compares first and only then replaces the file through a
 * temporary. The text overload copies the characters into bytes. WriteIfMissing keeps any existing
 * file whatever its contents.
 */
#include "tools/resgen/Resgen_Output.h"

#include "pal/PAL_ReadFile.h"

#include <fstream>
#include <stdexcept>
#include <utility>

namespace Resgen {
namespace {

bool HoldsBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    Bytes present;
    // When the read reports failure, the file counts as different and is written anew.
    return PAL::ReadWholeFile(path.string(), bytes.size(), present) && present == bytes;
}

void WriteWhole(const std::filesystem::path& path, const Bytes& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // Written beside the target and renamed over it, so an interrupted run never
    // leaves a cut-off file that a later run would take for finished.
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A stream that failed to open or to write also fails the flush, so this throw covers both
        // cases and the rename never runs.
        if (!file.flush()) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

} // namespace

Output::Output(std::filesystem::path root) : root_(std::move(root)) {}

void Output::Write(const std::string& relativePath, const Bytes& bytes)
{
    const std::filesystem::path path = root_ / relativePath;
    if (HoldsBytes(path, bytes)) {
        ++filesKept_;
        return;
    }
    WriteWhole(path, bytes);
    ++filesWritten_;
}

void Output::Write(const std::string& relativePath, const std::string& text)
{
    Write(relativePath, Bytes(text.begin(), text.end()));
}

void Output::WriteIfMissing(const std::string& relativePath, const std::string& text)
{
    // The file is counted as kept even when its contents differ from text.
    if (std::filesystem::exists(root_ / relativePath)) {
        ++filesKept_;
        return;
    }
    Write(relativePath, text);
}

} // namespace Resgen
