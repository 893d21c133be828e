#include "game/TemplateViewer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cstdlib>

void TemplateViewer::Start() {
    referencePosition_ = transform().position();
    referenceRotation_ = transform().rotation();
    Show();
}

void TemplateViewer::Update() {
    const int count = static_cast<int>(templates.size());
    if (count == 0)
        return;
    // The remainder keeps the sign of the dividend, and its magnitude is taken: stepping down
    // from 0 lands on 1, not on the last entry.
    if (engine::Input::GetKeyDown(engine::Key::Up)) {
        index = std::abs((index + 1) % count);
        Show();
    } else if (engine::Input::GetKeyDown(engine::Key::Down)) {
        index = std::abs((index - 1) % count);
        Show();
    }
}

void TemplateViewer::Show() {
    if (templates.empty())
        return;
    if (engine::GameObject* previous = shown_.get())
        engine::Destroy(previous);
    const std::string& path = templates[static_cast<std::size_t>(index)];
    shown_ = engine::Resources::Instantiate(path, referencePosition_, referenceRotation_);
    if (text)
        text->text = fmt::format("{} {}", index, path);
}
