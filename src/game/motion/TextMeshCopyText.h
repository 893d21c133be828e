#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"

// Shows the same words as another 3-D text (a shadow or outline copy behind it).
class TextMeshCopyText : public engine::Component {
public:
    engine::Weak<engine::TextMesh> source;

    void Update() override;
};
