/*
 * Copies the source's text into this object's own TextMesh each frame, unless both are the same.
 */
#include "game/motion/TextMeshCopyText.h"

#include "engine/core/GameObject.h"

void TextMeshCopyText::Update() {
    engine::TextMesh* from = source.get();
    auto* own = gameObject().GetComponent<engine::TextMesh>();
    if (from && own && from != own)
        own->text = from->text;
}
