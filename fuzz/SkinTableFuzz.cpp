// ".gui" skin tables (GUI::ReadSkinTable): any bytes give only the whole records they
// hold, and the records written again read back unchanged.

#include "core/Core_MemoryFile.h"
#include "gui/Gui_SkinTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

std::vector<std::uint8_t> Write(const std::vector<GUI::SkinRecord>& records)
{
    Core::MemoryFile file;
    file << static_cast<std::int32_t>(records.size());
    for (const GUI::SkinRecord& record : records) {
        file << record;
    }
    return {file.GetData(), file.GetData() + file.GetSize()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<GUI::SkinRecord> records = GUI::ReadSkinTable(data, size);
    if (size < 4 ? !records.empty() : records.size() > (size - 4) / GUI::SkinRecord::kBytes) {
        std::abort();
    }
    const std::vector<std::uint8_t> written = Write(records);
    const std::vector<GUI::SkinRecord> again = GUI::ReadSkinTable(written.data(), written.size());
    if (Write(again) != written) {
        std::abort();
    }
    return 0;
}
