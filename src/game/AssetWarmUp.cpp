#include "game/AssetWarmUp.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "engine/render/atlas/BlockAtlas.h"
#include "game/audio/SoundLibrary.h"
#include "player/RidingWind.h"

#include <memory>
#include <vector>

AssetWarmUp::AssetWarmUp(bool paint, bool audible) {
    // Gathered here: the resource registry belongs to the main thread.
    std::shared_ptr<engine::Texture2D> atlas = paint ? engine::atlas::BlockAtlasTexture() : nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    if (audible) {
        clips = SoundLibrary::Clips();
        clips.push_back(RidingWindLoop());
    }
    if (atlas)
        painter_ = std::jthread([atlas = std::move(atlas)] { atlas->Prepare(); });
    if (!clips.empty())
        synthesiser_ = std::jthread([clips = std::move(clips)] {
            for (const auto& clip : clips)
                clip->Prepare();
        });
}
