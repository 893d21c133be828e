#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A fresh engine per test, with a frame helper at 50 frames a second.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Input::Reset(); }
    void RunFrames(int count, float seconds = 0.02f) {
        for (int i = 0; i < count; ++i)
            engine_.Frame(seconds);
    }
    // Declared before the engine, so it outlives the OnDestroy calls of the engine's teardown.
    std::vector<std::string> journal_;
    engine::Engine engine_;
};

// Writes each callback it receives into a shared journal.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& what) { journal_.push_back(name_ + "." + what); }

private:
    std::vector<std::string>& journal_;
    std::string name_;
};
