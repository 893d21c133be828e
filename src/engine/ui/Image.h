#pragma once

#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {
class Texture;
}

namespace engine::ui {

// Part of a texture shown by an image. A sliced sprite keeps its border (texture pixels: left,
// bottom, right, top) at sliceScale canvas units per pixel while the middle stretches, so a
// rounded button keeps round corners at any size.
struct Sprite {
    std::shared_ptr<const engine::Texture> texture;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    glm::vec4 border{0.0f};
};

// A panel or picture: a colour, optionally a sprite, optionally filled only in part (a meter).
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical };

    Sprite sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Fraction shown from the left (horizontal) or the bottom (vertical), for Filled.
    float fillAmount = 1.0f;
    float sliceScale = 1.0f;

    void SetFillAmount(float amount);
    void Populate(UiDrawContext& context) const override;

private:
    void PopulateSliced(UiDrawContext& context, UiTextureRef texture) const;
};

// A texture as it stands, such as a render texture a camera draws into (a creature's icon).
class RawImage : public Graphic {
public:
    std::shared_ptr<const engine::Texture> texture;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};

    void Populate(UiDrawContext& context) const override;
};

} // namespace engine::ui
