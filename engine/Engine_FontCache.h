#pragma once

#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"
#include "engine/Engine_BitmapFont.h"

#include <cstddef>
#include <map>

namespace Engine {

// One font per path string for the whole program, shared by text objects and the GUI.
// Paths compare byte for byte, so two spellings of one file load it twice. Fonts hold
// their atlas textures: the cache is emptied whenever the texture cache goes (its
// renderer destroyed or replaced), so a font fetched later loads its atlas again from
// the renderer of the day. Main thread only.
class FontCache {
public:
    using Entries = std::map<Core::String, Core::SmartPointer<BitmapFont>>;

    // The font entered under this exact path, else a new one loaded from it (see
    // BitmapFont) and entered. The empty path loads the default font but keeps "" as key.
    Core::SmartPointer<BitmapFont> GetFont(const Core::String& path);
    // Releases every entry.
    void Clear() { entries_.clear(); }
    std::size_t GetFontCount() const { return entries_.size(); }

private:
    Entries entries_;
};

// An entry: the path as given and the font.
using FontCacheEntry = FontCache::Entries::value_type;

// The program's font cache; it exists from the first call to the end of the process.
FontCache* GetFontCache();

} // namespace Engine
