/*
 * Adds the quads of pictures and panels to the canvas mesh. Each Populate reads the widget's
 * laid-out rectangle, so layout has to come first, then maps it to canvas space with matching
 * texture coordinates and the tinted colour. A sliced sprite becomes up to nine quads, the other
 * kinds at most one.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::ui {
namespace {

UiTextureRef RefFor(const engine::Texture* texture) {
    // Without a texture the default reference is used, so a panel can be just a colour.
    if (!texture)
        return {};
    return {UiTextureRef::Kind::Texture, texture, 0};
}

} // namespace

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Populate(UiDrawContext& context) const {
    const UiRect& rect = rectTransform().rect();
    UiTextureRef texture = RefFor(sprite.texture.get());
    // A sliced image without a texture has no border to measure and is drawn as a plain quad.
    if (type == Type::Sliced && sprite.texture) {
        PopulateSliced(context, texture);
        return;
    }
    glm::vec2 low = rect.min, high = rect.max();
    glm::vec2 uvLow = sprite.uvMin, uvHigh = sprite.uvMax;
    if (type == Type::Filled) {
        // Clamped again because fillAmount is public and can be set without SetFillAmount.
        float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Rectangle and texture are cut by the same fraction, so the picture is cropped, not
        // squeezed: at 0.25, a bar from x 10 with width 200 ends at 60 and shows the first quarter
        // of the sprite.
        high[axis] = low[axis] + rect.size[axis] * amount;
        uvHigh[axis] = uvLow[axis] + (sprite.uvMax[axis] - sprite.uvMin[axis]) * amount;
        if (amount <= 0.0f)
            return;
    }
    context.mesh.AddQuad(MapRect(context.toCanvas, low, high), uvLow, uvHigh, drawColor(), texture);
}

void Image::PopulateSliced(UiDrawContext& context, UiTextureRef texture) const {
    const UiRect& rect = rectTransform().rect();
    glm::vec2 texSize(sprite.texture->width(), sprite.texture->height());
    glm::vec2 uvPerPixel = (sprite.uvMax - sprite.uvMin) / texSize;
    // Borders never overlap: on a widget smaller than both borders they shrink together.
    glm::vec2 lowBorder(sprite.border.x, sprite.border.y),
        highBorder(sprite.border.z, sprite.border.w);
    glm::vec2 wanted = (lowBorder + highBorder) * sliceScale;
    // Each axis shrinks on its own. Two borders of 20 on a widget 30 wide give 30 / 40 = 0.75, so
    // each takes 15 and the middle vanishes. The small minimum avoids dividing by zero when there
    // is no border.
    glm::vec2 shrink = glm::min(glm::vec2(1.0f), rect.size / glm::max(wanted, glm::vec2(1e-4f)));
    float xs[4] = {rect.min.x, rect.min.x + lowBorder.x * sliceScale * shrink.x,
                   rect.max().x - highBorder.x * sliceScale * shrink.x, rect.max().x};
    float ys[4] = {rect.min.y, rect.min.y + lowBorder.y * sliceScale * shrink.y,
                   rect.max().y - highBorder.y * sliceScale * shrink.y, rect.max().y};
    // Texture cuts ignore the shrink, so a narrowed border still shows its whole artwork.
    float us[4] = {sprite.uvMin.x, sprite.uvMin.x + lowBorder.x * uvPerPixel.x,
                   sprite.uvMax.x - highBorder.x * uvPerPixel.x, sprite.uvMax.x};
    float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + lowBorder.y * uvPerPixel.y,
                   sprite.uvMax.y - highBorder.y * uvPerPixel.y, sprite.uvMax.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Empty cells, such as those of a zero border or a vanished middle, add no quad.
            if (xs[column + 1] <= xs[column] || ys[row + 1] <= ys[row])
                continue;
            context.mesh.AddQuad(
                MapRect(context.toCanvas, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}),
                {us[column], vs[row]}, {us[column + 1], vs[row + 1]}, drawColor(), texture);
        }
}

void RawImage::Populate(UiDrawContext& context) const {
    const UiRect& rect = rectTransform().rect();
    context.mesh.AddQuad(MapRect(context.toCanvas, rect.min, rect.max()), uvMin, uvMax, drawColor(),
                         RefFor(texture.get()));
}

} // namespace engine::ui
