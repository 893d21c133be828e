/*
 * Builds and drives the parents' panel, with its play-time limit choices, a switch that hides
 * video rewards and a bar chart of recent days. Build creates the widgets and wires them to
 * ChooseLimit and SetVideosHidden, which store the choice in ParentSettings. Open has Refresh load
 * the stored values before the panel is shown, and Update redraws the chart about once a second
 * while it is open. The refreshing_ flag stops loaded values from being stored again as if a
 * parent had chosen them.
 */
#include "game/parent/ParentCorner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/ui/ModalScreen.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Widgets.h"
#include "game/parent/ParentLook.h"
#include "game/parent/ParentSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ui = engine::ui;
using engine::GameObject;

namespace {

constexpr const char* kLog = "parent";
constexpr glm::vec2 kCardSize{1080.0f, 660.0f};
constexpr glm::vec4 kBar{0.30f, 0.62f, 0.94f, 1.0f};
constexpr glm::vec4 kTodayBar{0.98f, 0.62f, 0.20f, 1.0f};
constexpr glm::vec4 kLimitLine{0.80f, 0.30f, 0.25f, 0.9f};
constexpr glm::vec4 kChartBack{1.0f, 1.0f, 1.0f, 1.0f};
// Bars stand on a baseline at kChartBottom, which leaves room below for the day names. A full bar
// ends at 70 + 160 = 230, and its number starts 4 above that.
constexpr float kChartHeight = 160.0f;
constexpr float kChartBottom = 70.0f;
constexpr float kBarStep = 130.0f;
constexpr float kBarWidth = 70.0f;
// Build pairs these names and labels by index with ParentSettings::limitChoices, so all three
// lists must keep the same order.
constexpr const char* kLimitNames[] = {"LimitOff", "Limit15", "Limit30", "Limit60", "Limit90"};
constexpr const char* kLimitLabels[] = {"不限", "15分钟", "30分钟", "60分钟", "90分钟"};
// Starts with Sunday, so index 0 from PlayTimeLog::Weekday is shown as Sunday.
constexpr const char* kWeekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};

// Rounds down, so 119 seconds count as 1 minute.
int WholeMinutes(double seconds) {
    return static_cast<int>(std::floor(seconds / 60.0));
}

void RowLabel(GameObject& card, const char* text, float y) {
    ui::Text& label = ui::CreateText(card, text, text, 32.0f, ui::TextAnchor::MiddleLeft);
    label.color = ParentLook::ink;
    label.raycastTarget = false;
    ui::RectOf(label).Place({0.0f, 1.0f}, {50.0f, y}, {250.0f, 60.0f});
}

// The limit choices share a group; the video switch passes null and stands alone.
ui::Toggle& Choice(GameObject& card, const char* name, const char* label, ui::ToggleGroup* group,
                   float x, float y, float width) {
    ui::Toggle& toggle = ui::CreateToggle(card, name, label, group);
    ui::RectOf(toggle).Place({0.0f, 1.0f}, {x, y}, {width, 60.0f});
    if (auto* caption = toggle.gameObject().GetComponentInChildren<ui::Text>(true))
        caption->color = ParentLook::ink;
    return toggle;
}

} // namespace

void ParentCorner::Open() {
    Refresh();
    panel->SetActive(true);
    engine::log::Info(kLog, "parent's corner open: limit {}, videos {}, today {} minutes",
                      ParentSettings::DailyLimitMinutes(),
                      ParentSettings::VideosHidden() ? "hidden" : "shown",
                      WholeMinutes(ParentSettings::LoadPlayTime(engine::WallClock::Now()).Today()));
}

void ParentCorner::Close() {
    if (IsOpen())
        engine::log::Info(kLog, "parent's corner closed");
    panel->SetActive(false);
}

bool ParentCorner::IsOpen() const {
    return panel && panel->activeSelf();
}

void ParentCorner::Refresh() {
    // While this is set, ChooseLimit and SetVideosHidden return at once, so filling the toggles
    // cannot write settings.
    refreshing_ = true;
    const int limit = ParentSettings::DailyLimitMinutes();
    // A stored limit that matches none of the choices leaves all of these toggles off.
    for (std::size_t i = 0; i < limitToggles.size(); ++i)
        if (limitToggles[i])
            limitToggles[i]->SetIsOnWithoutNotify(ParentSettings::limitChoices[i] == limit);
    if (hideVideos)
        hideVideos->SetIsOnWithoutNotify(ParentSettings::VideosHidden());
    ShowChart(ParentSettings::LoadPlayTime(engine::WallClock::Now()), limit);
    refreshing_ = false;
}

void ParentCorner::ShowChart(const PlayTimeLog& log, int limitMinutes) {
    const auto days = log.LastDays();
    const int today = log.CurrentDay().value_or(0);
    if (todayText)
        todayText->text = fmt::format("今天已经玩了 {} 分钟", WholeMinutes(log.Today()));
    // The scale covers at least 30 minutes, so a short day is not drawn as a full bar. The limit
    // is included below so that its line stays within the chart. With a longest day of 20 minutes
    // and a limit of 60, that day's bar is 160 / 3, about 53 high, and the line sits at 230.
    double tallest = 30.0 * 60.0;
    for (double seconds : days)
        tallest = std::max(tallest, seconds);
    tallest = std::max(tallest, limitMinutes * 60.0);
    for (std::size_t i = 0; i < days.size(); ++i) {
        // A day with only a few seconds of play still gets a bar 4 high; a day with none has its
        // bar hidden.
        const float height =
            days[i] > 0.0 ? std::max(4.0f, static_cast<float>(days[i] / tallest) * kChartHeight)
                          : 0.0f;
        if (bars[i]) {
            ui::RectOf(*bars[i]).sizeDelta = {kBarWidth, height};
            bars[i]->gameObject().SetActive(height > 0.0f);
        }
        if (barValues[i]) {
            barValues[i]->text = fmt::format("{}", WholeMinutes(days[i]));
            ui::RectOf(*barValues[i]).anchoredPosition = {
                ui::RectOf(*barValues[i]).anchoredPosition.x, kChartBottom + height + 4.0f};
        }
        // The last entry is today and the first lies shownDays - 1 days before it.
        const int day = today - (PlayTimeLog::shownDays - 1) + static_cast<int>(i);
        if (dayNames[i])
            dayNames[i]->text =
                i + 1 == days.size() ? "今天" : kWeekdays[PlayTimeLog::Weekday(day)];
    }
    if (limitLine) {
        limitLine->gameObject().SetActive(limitMinutes > 0);
        const float y =
            kChartBottom + static_cast<float>(limitMinutes * 60.0 / tallest) * kChartHeight;
        ui::RectOf(*limitLine).anchoredPosition = {0.0f, y};
        if (limitLineText) {
            limitLineText->gameObject().SetActive(limitMinutes > 0);
            limitLineText->text = fmt::format("红线: 每天 {} 分钟", limitMinutes);
        }
    }
}

void ParentCorner::ChooseLimit(int minutes) {
    if (refreshing_)
        return;
    // The setting is stored first, then the chart is redrawn with the same value so that the line
    // moves at once.
    ParentSettings::SetDailyLimitMinutes(minutes);
    ShowChart(ParentSettings::LoadPlayTime(engine::WallClock::Now()), minutes);
}

void ParentCorner::SetVideosHidden(bool hidden) {
    if (refreshing_)
        return;
    // Stored before the callback runs, so a listener that reads the setting finds the new value.
    ParentSettings::SetVideosHidden(hidden);
    if (onVideosHiddenChanged)
        onVideosHiddenChanged(hidden);
}

void ParentCorner::Update() {
    if (!IsOpen())
        return;
    // A back press closes the panel and ends this update, so no chart is drawn for a closed panel.
    if (ui::ModalScreen::On(*panel).TakeBackPress()) {
        Close();
        return;
    }
    // Today's bar grows while the corner is open in the world.
    sinceRefresh_ += engine::Time::unscaledDeltaTime();
    // The timer uses unscaled time, so redrawing does not depend on the game's time scale.
    if (sinceRefresh_ >= 1.0f) {
        sinceRefresh_ = 0.0f;
        ShowChart(ParentSettings::LoadPlayTime(engine::WallClock::Now()),
                  ParentSettings::DailyLimitMinutes());
    }
}

ParentCorner& ParentCorner::Build(engine::Scene& scene) {
    ParentLook::Screen screen = ParentLook::Build(scene, "Parent Corner", sortingOrder, kCardSize,
                                                  "家长中心 Parents", ParentLook::parentBand);
    auto& corner = screen.canvas->gameObject().AddComponent<ParentCorner>();
    corner.panel = screen.panel;
    GameObject& card = *screen.card;
    corner.closeButton = &ParentLook::ColouredButton(*screen.band, "ParentClose", "关闭",
                                                     ParentLook::close, ParentLook::white, 34.0f);
    ui::RectOf(*corner.closeButton).Place({1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 64.0f});
    // This and the later callbacks hold a reference to corner, so they must not be called after it
    // is destroyed.
    corner.closeButton->onClick.AddListener([&corner] { corner.Close(); });

    RowLabel(card, "每天可以玩", -150.0f);
    GameObject& limits = ui::CreateWidget("Limit Choices", &card);
    ui::RectOf(limits).Stretch();
    auto& group = limits.AddComponent<ui::ToggleGroup>();
    // A step of 160 with toggles 150 wide leaves a gap of 10 between them.
    for (std::size_t i = 0; i < corner.limitToggles.size(); ++i) {
        ui::Toggle& toggle = Choice(limits, kLimitNames[i], kLimitLabels[i], &group,
                                    250.0f + 160.0f * static_cast<float>(i), -150.0f, 150.0f);
        const int minutes = ParentSettings::limitChoices[i];
        // Only a toggle turned on picks a limit; otherwise one being switched off would store its
        // own minutes too. The minutes are captured by value because the variable ends with each
        // pass.
        toggle.onValueChanged.AddListener([&corner, minutes](bool on) {
            if (on)
                corner.ChooseLimit(minutes);
        });
        corner.limitToggles[i] = &toggle;
    }
    RowLabel(card, "隐藏视频奖励", -225.0f);
    corner.hideVideos =
        &Choice(card, "HideVideos", "不显示看视频的奖励", nullptr, 270.0f, -225.0f, 520.0f);
    corner.hideVideos->onValueChanged.AddListener(
        [&corner](bool on) { corner.SetVideosHidden(on); });

    corner.todayText = &ParentLook::Label(card, "Today", "", 32.0f, ParentLook::ink);
    ui::RectOf(*corner.todayText).Place({0.5f, 1.0f}, {0.0f, -300.0f}, {900.0f, 50.0f});
    ui::Image& chart = ui::CreatePanel(card, "Chart", kChartBack);
    chart.raycastTarget = false;
    ui::RectOf(chart).Place({0.5f, 0.0f}, {0.0f, 24.0f}, {kBarStep * 7.0f + 40.0f, 270.0f});
    GameObject& area = chart.gameObject();
    for (std::size_t i = 0; i < corner.bars.size(); ++i) {
        // Centres the bars on the chart: index 0 lies at -390, index 3 at 0 and index 6 at 390.
        const float x = (static_cast<float>(i) - 3.0f) * kBarStep;
        ui::Image& bar = ui::CreatePanel(area, fmt::format("Bar{}", i + 1),
                                         i + 1 == corner.bars.size() ? kTodayBar : kBar);
        bar.raycastTarget = false;
        ui::RectOf(bar).Place({0.5f, 0.0f}, {x, kChartBottom}, {kBarWidth, 0.0f});
        // With the pivot at the bottom edge, a height set by ShowChart grows the bar upwards from
        // the baseline instead of both ways.
        ui::RectOf(bar).pivot = {0.5f, 0.0f};
        corner.bars[i] = &bar;
        ui::Text& value =
            ParentLook::Label(area, fmt::format("Minutes{}", i + 1), "", 26.0f, ParentLook::ink);
        ui::RectOf(value).Place({0.5f, 0.0f}, {x, kChartBottom}, {120.0f, 34.0f});
        ui::RectOf(value).pivot = {0.5f, 0.0f};
        corner.barValues[i] = &value;
        ui::Text& name =
            ParentLook::Label(area, fmt::format("Day{}", i + 1), "", 28.0f, ParentLook::softInk);
        ui::RectOf(name).Place({0.5f, 0.0f}, {x, 14.0f}, {120.0f, 44.0f});
        corner.dayNames[i] = &name;
    }
    ui::Image& line = ui::CreatePanel(area, "Limit Line", kLimitLine, false);
    line.raycastTarget = false;
    // The line is 930 wide, 10 short of the 950-wide chart on each side. ShowChart later moves it
    // to the height of the limit.
    ui::RectOf(line).Place({0.5f, 0.0f}, {0.0f, kChartBottom}, {kBarStep * 7.0f + 20.0f, 3.0f});
    corner.limitLine = &line;
    // A legend in the chart's corner, clear of the bars.
    corner.limitLineText = &ParentLook::Label(area, "Limit Text", "", 24.0f, kLimitLine);
    corner.limitLineText->alignment = ui::TextAnchor::MiddleRight;
    ui::RectOf(*corner.limitLineText).Place({1.0f, 1.0f}, {-16.0f, -8.0f}, {260.0f, 32.0f});
    return corner;
}
