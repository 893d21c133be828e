#pragma once

#include "engine/core/Component.h"
#include "game/parent/PlayTimeLog.h"

#include <array>
#include <functional>

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Button;
class Image;
class Text;
class Toggle;
} // namespace ui
} // namespace engine

// The parent's corner (家长中心), opened from the settings screen through the parental gate: the
// daily play-time limit (toggles "LimitOff", "Limit15", "Limit30", "Limit60", "Limit90"), the
// play time of today and of the six days before as a bar chart, and the switch "HideVideos"
// that hides every reward-video offer. "ParentClose" or the back key closes it. Choices are
// stored at once.
class ParentCorner : public engine::Component {
public:
    static constexpr int sortingOrder = 70;

    engine::GameObject* panel = nullptr;
    std::array<engine::ui::Toggle*, 5> limitToggles{};
    engine::ui::Toggle* hideVideos = nullptr;
    engine::ui::Button* closeButton = nullptr;
    engine::ui::Text* todayText = nullptr;
    std::array<engine::ui::Image*, PlayTimeLog::shownDays> bars{};
    std::array<engine::ui::Text*, PlayTimeLog::shownDays> barValues{};
    std::array<engine::ui::Text*, PlayTimeLog::shownDays> dayNames{};
    engine::ui::Image* limitLine = nullptr;
    engine::ui::Text* limitLineText = nullptr;
    // Told when the video switch changes (the world scene hides or shows its offers).
    std::function<void(bool hidden)> onVideosHiddenChanged;

    void Open();
    void Close();
    bool IsOpen() const;
    // Reads the choices and the play time afresh.
    void Refresh();

    void Update() override;

    static ParentCorner& Build(engine::Scene& scene);

private:
    void ChooseLimit(int minutes);
    void SetVideosHidden(bool hidden);
    void ShowChart(const PlayTimeLog& log, int limitMinutes);

    bool refreshing_ = false;
    float sinceRefresh_ = 0.0f;
};
