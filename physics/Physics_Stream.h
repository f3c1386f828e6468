#pragma once

#include "core/Core_File.h"
#include "core/Math_Matrix3x3.h"
#include "core/Math_Point2D.h"

#include <cstdint>
#include <vector>

// Field encodings shared by the saved forms of the physics classes.
namespace Physics2D {

inline void WriteVector2D(Core::File& file, const Math::Vector2D& vector)
{
    file << vector.x << vector.y;
}

inline void ReadVector2D(Core::File& file, Math::Vector2D& vector)
{
    file >> vector.x >> vector.y;
}

inline void WriteMatrix(Core::File& file, const Math::Matrix3x3& matrix)
{
    matrix.Save(file);
}

inline void ReadMatrix(Core::File& file, Math::Matrix3x3& matrix)
{
    matrix.Load(file);
}

inline void WriteFloats(Core::File& file, const std::vector<float>& values)
{
    file << static_cast<std::int32_t>(values.size());
    for (float value : values) {
        file << value;
    }
}

// Resizes the vector to the count read; a count the stream cannot hold fails
// the stream and leaves the vector empty.
inline bool ReadFloats(Core::File& file, std::vector<float>& values)
{
    std::int32_t count = 0;
    const bool valid = file.ReadCount(count, sizeof(float));
    values.assign(static_cast<std::size_t>(count), 0.0f);
    for (float& value : values) {
        file >> value;
    }
    return valid;
}

} // namespace Physics2D
