/*
 * Adds up play time frame by frame and ends play at the daily limit. Start loads the log; each
 * Update first counts the time since the last one and then holds the total against the limit,
 * which may show the notice or the rest screen. Once the limit is reached Update does nothing
 * more, and the way to the menu is left to the button or a timed routine. The log is held in
 * memory and written to the store whenever its whole seconds change, and again on quitting and
 * destruction.
 */
#include "game/parent/PlayTimeKeeper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Widgets.h"
#include "game/GameManager.h"
#include "game/parent/ParentCorner.h"
#include "game/parent/ParentLook.h"
#include "game/parent/ParentSettings.h"

#include <fmt/format.h>

#include <cmath>

namespace ui = engine::ui;
using engine::GameObject;
using engine::WallClock;

namespace {

constexpr const char* kLog = "parent";
constexpr glm::vec4 kNotice{0.10f, 0.16f, 0.30f, 0.85f};
constexpr glm::vec4 kNoticeInk{1.0f, 0.95f, 0.75f, 1.0f};
constexpr glm::vec4 kRestBand{0.98f, 0.62f, 0.20f, 1.0f};
constexpr glm::vec4 kOk{0.30f, 0.70f, 0.36f, 1.0f};
constexpr glm::vec2 kRestCard{900.0f, 560.0f};

// Rounds up to whole minutes, so 61 seconds reads as 2 minutes and the wait is never shown as
// shorter than it is. From 60 minutes on it is split: 125 minutes gives 2 and 5.
std::string UntilTomorrowText(std::chrono::seconds left) {
    const long long minutes = (left.count() + 59) / 60;
    if (minutes < 60)
        return fmt::format("{} 分钟", minutes);
    return fmt::format("{} 小时 {} 分钟", minutes / 60, minutes % 60);
}

} // namespace

void PlayTimeKeeper::Start() {
    const auto now = WallClock::Now();
    log_ = ParentSettings::LoadPlayTime(now);
    // Counting begins here, so the time before the scene started is not added by the first Update.
    last_ = now;
    engine::log::Info(kLog, "play time today: {} minutes (daily limit {})",
                      static_cast<int>(log_.Today() / 60.0),
                      ParentSettings::DailyLimitMinutes() == 0
                          ? std::string("off")
                          : fmt::format("{} minutes", ParentSettings::DailyLimitMinutes()));
}

void PlayTimeKeeper::Update() {
    // The rest screen is no play.
    if (limitReached_)
        return;
    const auto now = WallClock::Now();
    Count(now);
    Hold(now);
}

void PlayTimeKeeper::Count(PlayTimeLog::TimePoint now) {
    // Moves the log to today before anything is added, so a frame that spans midnight counts
    // wholly towards the new day. The notice is then due afresh.
    if (log_.Reach(now)) {
        engine::log::Info(kLog, "a new day of play: {}", PlayTimeLog::DayText(*log_.CurrentDay()));
        noticeGiven_ = false;
    }
    if (last_ && now > *last_) {
        const double step = std::chrono::duration<double>(now - *last_).count();
        // After three hours asleep the step is 10800 seconds, of which 60 are counted.
        log_.Add(std::min(step, mostSecondsPerFrame));
    }
    // Also set when the clock went back, so counting goes on from the new time instead of waiting
    // for the old one to come round again.
    last_ = now;
    // Whole seconds reach the store, which every world save flushes to the disk.
    const auto whole = static_cast<long long>(std::floor(log_.Today()));
    // Limits the writes to about one a second. The field starts at -1, which no total matches, so
    // the first Update stores.
    if (whole != storedSeconds_)
        Store();
}

void PlayTimeKeeper::Store() {
    storedSeconds_ = static_cast<long long>(std::floor(log_.Today()));
    ParentSettings::StorePlayTime(log_);
}

void PlayTimeKeeper::Hold(PlayTimeLog::TimePoint now) {
    const int limit = ParentSettings::DailyLimitMinutes();
    // Count has already run by now, so time spent with the corner open is still added; only the
    // notice and the limit wait. The limit is read afresh each frame, so a choice made in the
    // corner takes effect as soon as it closes.
    if (limit == 0 || limitReached_ || (corner && corner->IsOpen()) ||
        ParentSettings::LimitWaivedOn(log_.CurrentDay()))
        return;
    const double left = limit * 60.0 - log_.Today();
    // Tested before the notice: when a parent sets a limit below the time already played, the rest
    // screen comes at once. With a limit of 30, the notice is due from 1500 seconds and the end at
    // 1800.
    if (left <= 0.0) {
        ReachLimit(now);
        return;
    }
    if (!noticeGiven_ && left <= static_cast<double>(noticeBefore.count()))
        ShowNotice(left);
}

void PlayTimeKeeper::ShowNotice(double secondsLeft) {
    noticeGiven_ = true;
    // Rounded up, so 299.5 seconds left still reads as 5 minutes and the last seconds as 1, not 0.
    const int minutes = static_cast<int>(std::ceil(secondsLeft / 60.0));
    engine::log::Info(kLog, "play-time notice: {} minutes left today", minutes);
    if (noticeText)
        noticeText->text = fmt::format("还可以玩 {} 分钟，然后就该休息啦", minutes);
    if (notice) {
        notice->SetActive(true);
        StartRoutine(HideNoticeLater());
    }
}

engine::Routine PlayTimeKeeper::HideNoticeLater() {
    co_await engine::WaitForSeconds{noticeShownFor};
    if (notice)
        notice->SetActive(false);
}

void PlayTimeKeeper::ReachLimit(PlayTimeLog::TimePoint now) {
    // Set first: it stops Update, so this method runs once for each keeper and no more time is
    // counted.
    limitReached_ = true;
    // Must come before the world save below, which flushes the preferences to the disk, so that
    // the final total is included.
    Store();
    engine::log::Info(kLog, "daily limit reached: {} minutes played today",
                      static_cast<int>(log_.Today() / 60.0));
    if (gameManager) {
        const bool saved = gameManager->Save();
        engine::log::Info(kLog, "{} at the daily limit", saved ? "saved" : "could not save");
    }
    if (notice)
        notice->SetActive(false);
    const auto left = PlayTimeLog::UntilLocalMidnight(now);
    if (restText)
        restText->text =
            fmt::format("今天玩得真开心！\n离明天还有 {}，明天再来玩吧", UntilTomorrowText(left));
    if (restScreen)
        restScreen->SetActive(true);
    // The same rounding up as in UntilTomorrowText, so the log line agrees with the screen.
    const long long minutesLeft = (left.count() + 59) / 60;
    engine::log::Info(kLog, "rest screen shown: {} h {:02} min until tomorrow", minutesLeft / 60,
                      minutesLeft % 60);
    // Takes the game to the menu even if nobody presses the button.
    StartRoutine(RestThenHome());
}

engine::Routine PlayTimeKeeper::RestThenHome() {
    co_await engine::WaitForSeconds{restScreenShownFor};
    GoHome();
}

void PlayTimeKeeper::GoHome() {
    // The button and the timed routine both end up here. Pressing the button does not stop the
    // routine, so the flag lets only the first of them leave the scene.
    if (wentHome_)
        return;
    wentHome_ = true;
    engine::log::Info(kLog, "back to the menu after the daily limit");
    // Without a manager the menu scene is loaded directly, so the rest screen still has a way out.
    if (gameManager)
        gameManager->Home();
    else
        engine::Engine::Current().scenes().LoadScene(GameManager::menuBuildIndex);
}

void PlayTimeKeeper::OnApplicationQuit() {
    // Count writes only when the whole second changes, so whatever was added since then is stored
    // here and in OnDestroy.
    Store();
}

void PlayTimeKeeper::OnDestroy() {
    Store();
}

PlayTimeKeeper& PlayTimeKeeper::Build(engine::Scene& scene, GameManager* manager,
                                      ParentCorner* corner) {
    ParentLook::Screen rest = ParentLook::Build(scene, "Rest Screen", restSortingOrder, kRestCard,
                                                "休息一下 Time for a rest", kRestBand);
    GameObject& root = rest.canvas->gameObject();
    // Placed on the canvas object, which stays active while the rest screen is hidden; the keeper
    // has to count all that time.
    auto& keeper = root.AddComponent<PlayTimeKeeper>();
    keeper.gameManager = manager;
    keeper.corner = corner;
    keeper.restScreen = rest.panel;
    ui::Text& big = ParentLook::Label(*rest.card, "Rest", "该休息了", 96.0f, kRestBand);
    ui::RectOf(big).Place({0.5f, 1.0f}, {0.0f, -150.0f}, {800.0f, 130.0f});
    keeper.restText = &ParentLook::Label(*rest.card, "Rest Text", "", 38.0f, ParentLook::ink);
    ui::RectOf(*keeper.restText).Place({0.5f, 1.0f}, {0.0f, -290.0f}, {820.0f, 120.0f});
    keeper.restButton =
        &ParentLook::ColouredButton(*rest.card, "RestOk", "好的", kOk, ParentLook::white, 44.0f);
    ui::RectOf(*keeper.restButton).Place({0.5f, 0.0f}, {0.0f, 40.0f}, {280.0f, 100.0f});
    keeper.restButton->onClick.AddListener([&keeper] { keeper.GoHome(); });

    // The notice sits at the top, out of the way, and takes no pointer.
    ui::Image& notice = ui::CreatePanel(root, "Play Time Notice", kNotice);
    notice.raycastTarget = false;
    // Right of centre, so it clears the creature panel under the offer button.
    ui::RectOf(notice).Place({0.5f, 1.0f}, {150.0f, -170.0f}, {580.0f, 70.0f});
    // The notice hangs on the canvas root and not on the rest panel, so it can be seen while that
    // panel is inactive.
    keeper.notice = &notice.gameObject();
    keeper.noticeText = &ParentLook::Label(notice.gameObject(), "Text", "", 30.0f, kNoticeInk);
    ui::RectOf(*keeper.noticeText).Stretch();
    keeper.notice->SetActive(false);
    return keeper;
}
