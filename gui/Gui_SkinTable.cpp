/*
 * Reads skin tables, a count followed by fixed-size records, from any Core::File. The memory and
 * disk overloads only wrap their source in a file and pass it to the same reader. The record
 * operators fix the field order used by both directions.
 */
#include "gui/Gui_SkinTable.h"

#include "core/Core_DiskFile.h"
#include "core/Core_MemoryFile.h"
#include "pal/PAL_Path.h"

#include <algorithm>

namespace GUI {

Core::File& operator<<(Core::File& file, const SkinRecord& record)
{
    // The field order here must match operator>> exactly.
    return file << record.x << record.y << record.width << record.height << record.left << record.rightStart
                << record.bottom << record.topStart;
}

Core::File& operator>>(Core::File& file, SkinRecord& record)
{
    return file >> record.x >> record.y >> record.width >> record.height >> record.left >> record.rightStart >>
           record.bottom >> record.topStart;
}

std::vector<SkinRecord> ReadSkinTable(Core::File& file)
{
    std::vector<SkinRecord> records;
    std::int32_t count = 0;
    file >> count;
    // A failed count read or a count of zero or less gives an empty table before any allocation.
    if (file.HasError() || count <= 0) {
        return records;
    }
    // The remaining bytes are measured after the count is read. Example: a count of 100 with 70
    // bytes left gives 70 / 32 = 2 records.
    records.resize(std::min(static_cast<std::uint32_t>(count), file.GetRemaining() / SkinRecord::kBytes));
    for (SkinRecord& record : records) {
        file >> record;
    }
    return records;
}

std::vector<SkinRecord> ReadSkinTable(const unsigned char* bytes, std::size_t size)
{
    // MemoryFile takes a 32-bit size, so larger buffers are clamped to UINT32_MAX bytes.
    Core::MemoryFile file(bytes, static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX)));
    return ReadSkinTable(file);
}

std::vector<SkinRecord> LoadSkinTable(const Core::String& path)
{
    // The engine path is converted to the platform's native form before opening.
    Core::DiskFile file(PAL::ToNativePath(path.c_str()), Core::DiskFile::kModeRead);
    return ReadSkinTable(file);
}

} // namespace GUI
