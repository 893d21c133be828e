#include "engine/ui/PaintedSprite.h"

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine::ui {

Sprite PaintedSprite(engine::Image image) {
    Sprite sprite;
    auto texture = std::make_shared<engine::Texture2D>(std::move(image));
    texture->filter = engine::TextureFilter::Linear;
    texture->wrap = engine::TextureWrap::Clamp;
    sprite.texture = texture;
    return sprite;
}

} // namespace engine::ui
