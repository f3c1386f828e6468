#pragma once

#include "core/Core_SmartPointer.h"

#include <vector>

namespace Renderer {

// Appends a Clone of every element of the source, in order.
template <class T>
void CloneList(std::vector<Core::SmartPointer<T>>& destination, const std::vector<Core::SmartPointer<T>>& source)
{
    for (const Core::SmartPointer<T>& element : source) {
        destination.emplace_back(static_cast<T*>(element->Clone()));
    }
}

} // namespace Renderer
