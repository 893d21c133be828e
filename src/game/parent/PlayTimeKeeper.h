#pragma once

#include "engine/core/Component.h"
#include "game/parent/PlayTimeLog.h"

#include <chrono>
#include <optional>

namespace engine {
class GameObject;
class Scene;
namespace ui {
class Button;
class Text;
} // namespace ui
} // namespace engine
class GameManager;
class ParentCorner;

// Counts the wall-clock time spent in the world scene into the day's play time (kept in the
// preferences as it grows, so it survives a restart), and holds it against the daily limit:
// five minutes before, a small notice says how long is left; at the limit the game saves, shows
// the friendly 该休息了 screen with the time until tomorrow, and goes back to the menu ("RestOk",
// or by itself after a while). A clock that jumps back counts nothing; one that jumps ahead
// counts at most a minute, so a sleeping device is no play. Nothing happens while the parent's
// corner is open (a grown-up is there), nor once a grown-up let play go on today.
class PlayTimeKeeper : public engine::Component {
public:
    static constexpr std::chrono::seconds noticeBefore{5 * 60};
    static constexpr double mostSecondsPerFrame = 60.0;
    static constexpr float noticeShownFor = 8.0f;
    static constexpr float restScreenShownFor = 20.0f;
    static constexpr int restSortingOrder = 120;

    GameManager* gameManager = nullptr;
    ParentCorner* corner = nullptr;
    engine::GameObject* notice = nullptr;
    engine::ui::Text* noticeText = nullptr;
    engine::GameObject* restScreen = nullptr;
    engine::ui::Text* restText = nullptr;
    engine::ui::Button* restButton = nullptr;

    const PlayTimeLog& log() const { return log_; }
    bool NoticeShown() const { return noticeGiven_; }
    bool LimitReached() const { return limitReached_; }

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // The notice and the rest screen, on a canvas of their own over everything.
    static PlayTimeKeeper& Build(engine::Scene& scene, GameManager* manager, ParentCorner* corner);

private:
    void Count(PlayTimeLog::TimePoint now);
    void Hold(PlayTimeLog::TimePoint now);
    void ShowNotice(double secondsLeft);
    void ReachLimit(PlayTimeLog::TimePoint now);
    engine::Routine HideNoticeLater();
    engine::Routine RestThenHome();
    void GoHome();
    void Store();

    PlayTimeLog log_;
    std::optional<PlayTimeLog::TimePoint> last_;
    long long storedSeconds_ = -1;
    bool noticeGiven_ = false;
    bool limitReached_ = false;
    bool wentHome_ = false;
};
