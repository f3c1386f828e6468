/*
 * Builds materials from five values. Material has no default constructor, so it declares its own
 * ResetValues, which Reset calls in place of the base one that builds Derived().
 */
#include "renderer/Renderer_MaterialState.h"

namespace Renderer {

Material::Material(const Math::Color& ambientColor, const Math::Color& diffuseColor,
                   const Math::Color& specularColor, const Math::Color& emissionColor, float shininessValue)
    : ambient(ambientColor), diffuse(diffuseColor), specular(specularColor), emission(emissionColor),
      shininess(shininessValue)
{
}

void Material::ResetValues()
{
    const Math::Color black;
    // Goes through AssignValues rather than plain assignment, so this object's tag survives the
    // reset.
    AssignValues(Material({0.2f, 0.2f, 0.2f, 1.0f}, black, black, black, 0.0f));
}

} // namespace Renderer
