// The particle drawable's game object. Saved record, after the game object's: the
// texture's file name, the record count (int32), every record as ten float32
// (position x, y, z, size x, size y, angle, r, g, b, a), the culling size (float32),
// the source and destination blend factors (int32 each), the HUD flag and the
// local-coordinates flag (one byte each).

#include "zorvex/Zorvex_ParticleSystemBase.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "pal/PAL_Path.h"
#include "renderer/Renderer_TextureManager.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Viewport.h"

#include <algorithm>

QEL_REGISTER_CLASS(Zorvex::ParticleSystemBase, "Zorvex::ParticleSystemBase")

namespace Zorvex {

namespace {

// Ten float32 per record, so ReadCount in Load refuses a count needing more bytes than remain;
// three records, for example, need 120 bytes.
constexpr std::uint32_t kRecordBytes = 10 * 4;

// The cached texture of the path, mipmapped; null while no renderer exists.
Core::SmartPointer<Renderer::ITexture> LoadTexture(const Core::String& path)
{
    Renderer::TextureManager* textures = Renderer::GetTextureManager();
    return textures != nullptr ? textures->GetTexture(path, true) : nullptr;
}

Core::String TextureName(const Engine::ParticleSystem* drawable)
{
    // An empty name is saved when there is no drawable or no texture; Load then resolves it to the
    // folder path itself.
    if (drawable == nullptr || !drawable->GetTexture()) {
        return Core::String();
    }
    // Only the last path part is kept, so "...\ParticleSystems\smoke.png" is saved as "smoke.png".
    return Core::String(PAL::GetFileNamePart(drawable->GetTexture()->GetFileName().ToStd()));
}

// Particle textures lie directly in the game's "\Resources\ParticleSystems". A saved
// name is cut to its last part, so that a saved game cannot point outside the folder.
Core::String TexturePathOfName(const Core::String& savedName)
{
    Core::String name(PAL::GetFileNamePart(savedName.ToStd()));
    // A last part of ".." would climb out of the folder, so it becomes empty and the path ends at
    // the folder.
    if (name == "..") {
        name = Core::String();
    }
    const Game* game = GetGame();
    // Without a game the directory is empty and the path starts with the backslash.
    const Core::String directory = game != nullptr ? game->GetDirectory() : Core::String();
    return directory + "\\Resources\\ParticleSystems\\" + name;
}

void WriteRecord(Core::File& file, const Engine::ParticleSystem::Particle& p)
{
    // The field order must match ReadRecord exactly, since records are read back positionally.
    file << p.x << p.y << p.z << p.sizeX << p.sizeY << p.angle << p.r << p.g << p.b << p.a;
}

void ReadRecord(Core::File& file, Engine::ParticleSystem::Particle& p)
{
    file >> p.x >> p.y >> p.z >> p.sizeX >> p.sizeY >> p.angle >> p.r >> p.g >> p.b >> p.a;
}

} // namespace

ParticleSystemBase::ParticleSystemBase(const Core::String& texturePath, std::int32_t count, float size)
{
    Initialize(texturePath, count, size);
    // Initialize leaves the flag alone, so it is set here, after the drawable exists, so that the
    // drawable receives it too.
    SetUseLocalCoordinates(true);
}

ParticleSystemBase::ParticleSystemBase(const ParticleSystemBase& source)
    : GameObject(source),
      particleCount_(source.particleCount_),
      useLocalCoordinates_(source.useLocalCoordinates_),
      size_(source.size_)
{
    // A registry-made source has no drawable, and its copy then has none either.
    if (source.drawable_) {
        AttachDrawable(static_cast<Engine::ParticleSystem*>(source.drawable_->Clone()));
    }
}

Core::Object* ParticleSystemBase::Clone() const
{
    return QEL_NEW ParticleSystemBase(*this);
}

void ParticleSystemBase::Initialize(const Core::String& texturePath, std::int32_t count, float size)
{
    // A negative count is clamped, so -5 gives a drawable of zero records.
    particleCount_ = std::max(count, 0);
    AttachDrawable(
        QEL_NEW Engine::ParticleSystem(LoadTexture(texturePath), static_cast<std::uint32_t>(particleCount_)));
    // Called after the drawable is attached so the new drawable gets the culling size.
    SetBoundingSize(size);
}

void ParticleSystemBase::AttachDrawable(Engine::ParticleSystem* drawable)
{
    // The old drawable is taken off the node before the pointer is replaced; otherwise the node
    // would keep drawing it alongside the new one.
    if (drawable_) {
        GetNode()->RemoveChild(drawable_);
    }
    drawable_ = drawable;
    GetNode()->AddChild(drawable_);
}

void ParticleSystemBase::SetBoundingSize(float size)
{
    size_ = size;
    if (drawable_) {
        drawable_->SetBoundingSize(size);
    }
}

Engine::ParticleSystem::Particle* ParticleSystemBase::GetParticleRecords() const
{
    return drawable_ ? drawable_->GetParticles() : nullptr;
}

void ParticleSystemBase::SetSrcBlendFactor(std::int32_t factor)
{
    if (drawable_) {
        drawable_->SetSrcBlendFactor(factor);
    }
}

std::int32_t ParticleSystemBase::GetSrcBlendFactor() const
{
    return drawable_ ? drawable_->GetSrcBlendFactor() : 0;
}

void ParticleSystemBase::SetDstBlendFactor(std::int32_t factor)
{
    if (drawable_) {
        drawable_->SetDstBlendFactor(factor);
    }
}

std::int32_t ParticleSystemBase::GetDstBlendFactor() const
{
    return drawable_ ? drawable_->GetDstBlendFactor() : 0;
}

void ParticleSystemBase::SetUseLocalCoordinates(bool local)
{
    useLocalCoordinates_ = local;
    if (drawable_) {
        drawable_->SetUseLocalCoordinates(local);
    }
}

void ParticleSystemBase::SetHUDObject(bool hud)
{
    if (drawable_) {
        drawable_->SetHUDObject(hud);
    }
}

bool ParticleSystemBase::IsHUDObject() const
{
    return drawable_ && drawable_->IsHUD();
}

bool ParticleSystemBase::IsInViewport(const Viewport* viewport) const
{
    return viewport != nullptr && drawable_ && viewport->Sees(*drawable_);
}

bool ParticleSystemBase::IsInViewportByIndex(std::int32_t viewportIndex) const
{
    return IsInViewport(GetCurrentLevelViewport(viewportIndex));
}

void ParticleSystemBase::Save(Core::File& file)
{
    GameObject::Save(file);
    // The file name, not the full path, is saved; TexturePathOfName rebuilds the path on load.
    file << TextureName(drawable_.Get()) << particleCount_;
    const Engine::ParticleSystem::Particle* records = GetParticleRecords();
    for (std::int32_t i = 0; i < particleCount_; ++i) {
        WriteRecord(file, records[i]);
    }
    // The blend factors and HUD flag come from the drawable, so a system without one saves 0, 0
    // and false.
    file << size_ << GetSrcBlendFactor() << GetDstBlendFactor() << IsHUDObject() << useLocalCoordinates_;
}

void ParticleSystemBase::Load(Core::File& file)
{
    GameObject::Load(file);
    Core::String textureName;
    file >> textureName;
    // The count is checked against the remaining bytes before the drawable's records are
    // allocated.
    file.ReadCount(particleCount_, kRecordBytes);
    AttachDrawable(QEL_NEW Engine::ParticleSystem(LoadTexture(TexturePathOfName(textureName)),
                                                  static_cast<std::uint32_t>(particleCount_)));
    // Re-applies the visibility read by GameObject::Load now that the new drawable is under the
    // node.
    SetVisible(GetVisible());
    Engine::ParticleSystem::Particle* records = GetParticleRecords();
    for (std::int32_t i = 0; i < particleCount_; ++i) {
        ReadRecord(file, records[i]);
    }
    float size = 0.0f;
    std::int32_t sourceBlend = 0;
    std::int32_t destinationBlend = 0;
    bool hud = false;
    bool local = true;
    file >> size >> sourceBlend >> destinationBlend >> hud >> local;
    // These setters run after the new drawable is attached, so each value reaches it; the blend
    // and HUD setters would otherwise have nothing to write to.
    SetBoundingSize(size);
    SetSrcBlendFactor(sourceBlend);
    SetDstBlendFactor(destinationBlend);
    SetHUDObject(hud);
    SetUseLocalCoordinates(local);
}

} // namespace Zorvex
