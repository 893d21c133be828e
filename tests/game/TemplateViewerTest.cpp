/*
 * Steps a TemplateViewer through a list of templates with simulated key taps and checks what it
 * shows. The fixture registers three templates that build bare objects named after their paths, so
 * a name in the scene tells which template is live. After each tap the tests compare the index,
 * the shown object and the number of instances at the scene's root.
 */
#include "game/TemplateViewer.h"

#include "engine/EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/Widgets.h"

class TemplateViewerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The lambda copies the pointer, which stays valid after the loop because it points at a
        // string literal.
        for (const char* path : {"Viewer/A", "Viewer/B", "Viewer/C"})
            engine::Resources::RegisterTemplate(path, [path](engine::GameObject* parent) {
                return engine::GameObject::Create(path, parent);
            });
        auto* holder = engine::GameObject::Create("Viewer");
        holder->transform().SetPosition({1.0f, 2.0f, 3.0f});
        viewer = &holder->AddComponent<TemplateViewer>();
        viewer->templates = {"Viewer/A", "Viewer/B", "Viewer/C"};
        viewer->text = &engine::ui::CreateText(engine::ui::CreateCanvas("Canvas").gameObject(),
                                               "Label", "", 20.0f);
    }
    void TearDown() override {
        for (const char* path : {"Viewer/A", "Viewer/B", "Viewer/C"})
            engine::Resources::Unregister(path);
    }
    // One frame down and one frame up, so two taps of the same key in a row count as two presses.
    void Tap(engine::Key key) {
        engine::Input::SetKey(key, true);
        RunFrames(1);
        engine::Input::SetKey(key, false);
        RunFrames(1);
    }
    // The slash in the prefix keeps the holder, named plain "Viewer", out of the count.
    int LiveInstances() {
        int count = 0;
        for (const auto& root : engine_.scenes().activeScene().roots())
            count += root->name().rfind("Viewer/", 0) == 0;
        return count;
    }
    TemplateViewer* viewer = nullptr;
};

TEST_F(TemplateViewerTest, ArrowsStepThroughTheTemplatesWithTheRemaindersSign) {
    RunFrames(1);
    ASSERT_NE(viewer->shown(), nullptr);
    EXPECT_EQ(viewer->shown()->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(viewer->text->text, "0 Viewer/A");
    struct Step {
        engine::Key key;
        int index;
    };
    // Down from 0 is |(0 - 1) rem 3| = 1, not the last entry.
    for (const Step& step :
         {Step{engine::Key::Down, 1}, Step{engine::Key::Up, 2}, Step{engine::Key::Up, 0},
          Step{engine::Key::Down, 1}, Step{engine::Key::Down, 0}}) {
        Tap(step.key);
        EXPECT_EQ(viewer->index, step.index);
        ASSERT_NE(viewer->shown(), nullptr);
        EXPECT_EQ(viewer->shown()->name(), viewer->templates[static_cast<std::size_t>(step.index)]);
        EXPECT_EQ(LiveInstances(), 1) << "the previous instance stays";
    }
    EXPECT_EQ(viewer->text->text, "0 Viewer/A");
}

TEST_F(TemplateViewerTest, AnEmptyListShowsNothing) {
    // Emptied before the first frame, so no earlier instance can be left over; the tap then has no
    // list length to take a remainder by.
    viewer->templates.clear();
    RunFrames(1);
    Tap(engine::Key::Up);
    EXPECT_EQ(viewer->shown(), nullptr);
    EXPECT_EQ(viewer->index, 0);
}
