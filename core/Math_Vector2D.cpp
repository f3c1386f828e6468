#include "core/Math_Vector2D.h"

#include "core/Core_File.h"

namespace Math {

void Vector2D::Save(Core::File& file) const
{
    file << x << y;
}

void Vector2D::Load(Core::File& file)
{
    file >> x >> y;
}

Core::File& operator<<(Core::File& file, const Vector2D& vector)
{
    vector.Save(file);
    return file;
}

Core::File& operator>>(Core::File& file, Vector2D& vector)
{
    vector.Load(file);
    return file;
}

} // namespace Math
