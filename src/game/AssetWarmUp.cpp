#include "game/AssetWarmUp.h"

#include "creatures/EmojiFaces.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"
#include "engine/render/atlas/BlockAtlas.h"
#include "engine/ui/Image.h"
#include "game/TutorialArt.h"
#include "game/audio/SoundLibrary.h"
#include "player/RidingWind.h"

#include <memory>
#include <vector>

namespace {

// Pictures the world scene paints for its widgets as it is built, each once per run.
void PaintWidgetArt() {
    EmojiFaces::Sprites();
    EmojiFaces::Heart();
    TutorialArt::PointingHand();
    TutorialArt::Arrow();
    TutorialArt::Heart();
    TutorialArt::Star();
}

} // namespace

AssetWarmUp::AssetWarmUp(bool paint, bool audible) {
    // The collision world sets up its memory pools when first used, which was in the frame that
    // builds the world scene.
    engine::Physics::World();
    // Gathered here: the resource registry belongs to the main thread.
    std::shared_ptr<engine::Texture2D> atlas = paint ? engine::atlas::BlockAtlasTexture() : nullptr;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    if (audible) {
        clips = SoundLibrary::Clips();
        clips.push_back(RidingWindLoop());
    }
    painter_ = std::jthread([atlas = std::move(atlas)] {
        PaintWidgetArt();
        if (atlas)
            atlas->Prepare();
    });
    if (!clips.empty())
        synthesiser_ = std::jthread([clips = std::move(clips)] {
            for (const auto& clip : clips)
                clip->Prepare();
        });
}
