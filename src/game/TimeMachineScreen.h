#pragma once

#include "engine/core/Component.h"
#include "persistence/RestorePoints.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Button;
class ScrollRect;
class Text;
} // namespace ui
} // namespace engine

// The 时光机 (time machine) screen, opened from the settings screen: the world's restore points
// newest first, each with its picture, when it was made in words ("今天 14:05", "昨天 09:30")
// and a 恢复 (restore) button named "Restore1", "Restore2", ... from the top. A yes/no box
// confirms; yes hands the point to `restore` (the game manager's Restore). 关闭, named
// "TimeMachineClose", or the back key closes the screen.
class TimeMachineScreen : public engine::Component {
public:
    static constexpr int sortingOrder = 60;

    engine::GameObject* panel = nullptr;
    engine::ui::ScrollRect* list = nullptr;
    engine::ui::Text* emptyText = nullptr;
    engine::ui::Button* closeButton = nullptr;
    std::string worldName = "world2";
    std::function<void(const RestorePoint&)> restore;

    // Lists the points afresh and shows the screen.
    void Open();
    void Close();
    bool IsOpen() const;
    const std::vector<RestorePoint>& points() const { return points_; }
    // Asks the yes/no question for the point at this place in the list (0 is the newest).
    void Confirm(std::size_t index);

    void Update() override;

    static TimeMachineScreen& Build(engine::Scene& scene);

private:
    void Fill();
    void AddRow(std::size_t index, std::int64_t now);

    std::vector<RestorePoint> points_;
};
