/*
 * Sets up an engine with the message box and the publisher's message receiver, and stores what
 * they send and answer for the tests to read. Requests run through the box to answers_, and video
 * requests through the bridge to sent_. The bridge, the messages, the input and the event system
 * are static, so they are reset both before and after a test.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/MessageBoxPanel.h"
#include "game/RuMessageBox.h"
#include "publisher/PublisherBridge.h"
#include "publisher/PublisherMessages.h"
#include "publisher/PublisherReceiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Keeps every command it is sent and answers none by itself.
class RecordingService : public PublisherService {
public:
    // Holds a reference, so the vector must outlive the service; TearDown takes the service out
    // while sent_ still exists.
    explicit RecordingService(std::vector<PublisherCommand>& sent) : sent_(sent) {}
    void Handle(const PublisherCommand& command) override { sent_.push_back(command); }
    std::string_view name() const override { return "recording"; }

private:
    std::vector<PublisherCommand>& sent_;
};

// The message box as the game builds it, the publisher's receiver, and a service that records.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        PublisherMessages::Reset();
        PublisherReceiver::SetPendingCompletion(nullptr);
        PublisherBridge::SetService(std::make_unique<RecordingService>(sent_));
        engine::GameObject::Create("Publisher")->AddComponent<PublisherReceiver>();
        box_ = &CreateMessageBoxPanel(engine_.scenes().activeScene());
        // One frame runs before the test body, so the new components have started by then.
        Frame();
    }
    void TearDown() override {
        PublisherBridge::SetService(nullptr);
        PublisherMessages::Reset();
        PublisherReceiver::SetPendingCompletion(nullptr);
        engine::ui::EventSystem::Reset();
        engine::Input::Reset();
    }

    void Frame(float seconds = 0.02f) { engine_.Frame(seconds); }
    // The key is released after the frame, so a second call is a new press and not a held key.
    void PressBack() {
        engine::Input::SetKey(engine::Key::Escape, true);
        Frame();
        engine::Input::SetKey(engine::Key::Escape, false);
    }
    RuMsgBoxHandler Record() {
        return [this](RuMsgBoxResponse response) {
            answers_.push_back(response);
        };
    }
    std::string Title() const { return box_->TitleLabel->text; }
    std::string Text() const { return box_->MainTextLabel->text; }
    bool PanelShown() const { return box_->PanelParent->activeSelf(); }
    // Reads the widget's own flag, so a button can count as shown while the panel around it is
    // hidden.
    template <typename T>
    static bool Shown(const engine::Weak<T>& widget) {
        return widget->gameObject().activeSelf();
    }

    // Members are destroyed in reverse order, so both vectors outlive the engine and any handler
    // still kept there that writes to them.
    std::vector<PublisherCommand> sent_;
    std::vector<RuMsgBoxResponse> answers_;
    engine::Engine engine_;
    RuMessageBox* box_ = nullptr;
};
