/*
 * Lays out small widget trees at chosen screen sizes and compares canvas positions with sums
 * worked out by hand. Widgets are created and placed, Canvas::Layout then settles sizes and
 * positions, and where drawing matters Canvas::Build fills a UiMesh from the result. Positions
 * read before a Layout call would be those of the previous pass, so each change is followed by
 * another. Corner arrays run from bottom-left (0) through bottom-right (1) and top-right (2) to
 * top-left (3), with y growing upwards.
 */
#include "UiFixture.h"
#include "engine/ui/LayoutGroups.h"
#include "engine/ui/ScrollRect.h"

using namespace engine::ui;

namespace {

// The scale is screen pixels per canvas unit, and the canvas size is the screen divided by it. For
// 2400 x 1080 the ratios to the reference are 1.875 and 1.5; the smaller one wins, giving 1600 x
// 720.
struct ScreenCase {
    glm::vec2 screen;
    float scale;
    glm::vec2 canvasSize;
};

} // namespace

// The whole 1280 x 720 reference always fits; the extra room goes to the longer side.
TEST_F(UiTest, CanvasScalesTheReferenceToFitPhonesAndTablets) {
    const ScreenCase cases[] = {
        {{1280, 720}, 1.0f, {1280, 720}},
        {{2400, 1080}, 1.5f, {1600, 720}}, // a long phone
        {{2048, 1536}, 1.6f, {1280, 960}}, // a 4:3 tablet
        {{640, 360}, 0.5f, {1280, 720}},
    };
    Image& corner = CreatePanel(root(), "TopRight", glm::vec4(1.0f));
    RectOf(corner).Place({1.0f, 1.0f}, {-20.0f, -20.0f}, {100.0f, 50.0f});
    Image& stretched = CreatePanel(root(), "Bar", glm::vec4(1.0f));
    // The bar is inset by 10 units at the left and right and touches the top and bottom.
    RectOf(stretched).Stretch({10.0f, 0.0f, 10.0f, 0.0f});
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.screen.x);
        // The same widgets are laid out again for each screen, so nothing may carry over from the
        // size before.
        canvas_->Layout(c.screen);
        EXPECT_FLOAT_EQ(canvas_->scaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(canvas_->size().x, c.canvasSize.x);
        EXPECT_FLOAT_EQ(canvas_->size().y, c.canvasSize.y);
        auto box = RectOf(corner).CanvasCorners();
        EXPECT_FLOAT_EQ(box[2].x, c.canvasSize.x - 20.0f); // top-right stays in the corner
        EXPECT_FLOAT_EQ(box[2].y, c.canvasSize.y - 20.0f);
        EXPECT_FLOAT_EQ(box[0].x, c.canvasSize.x - 120.0f);
        // The fourth component is 1 so that the matrix's offset applies to the point. On the long
        // phone the 20 unit inset becomes 30 pixels, and the corner lands at x = 2370.
        glm::vec2 pixel = glm::vec2(canvas_->CanvasToScreen() * glm::vec4(box[2], 0, 1));
        EXPECT_FLOAT_EQ(pixel.x, c.screen.x - 20.0f * c.scale);
        auto bar = RectOf(stretched).CanvasCorners();
        EXPECT_FLOAT_EQ(bar[0].x, 10.0f);
        EXPECT_FLOAT_EQ(bar[1].x, c.canvasSize.x - 10.0f);
        EXPECT_FLOAT_EQ(bar[2].y, c.canvasSize.y);
    }
}

TEST_F(UiTest, ChildrenFollowTheirParentsPivotScaleAndRotation) {
    Image& parent = CreatePanel(root(), "Parent", glm::vec4(1.0f));
    RectOf(parent).Place({0.0f, 0.0f}, {100.0f, 100.0f}, {200.0f, 100.0f});
    parent.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Image& child = CreatePanel(parent.gameObject(), "Child", glm::vec4(1.0f));
    // Anchor and pivot are both the right middle, so in the parent's own units the child covers
    // 190..200 by 45..55. Doubled and moved by 100 that is 380..400 plus 100, or 480..500, with
    // its top at 100 + 110 = 210.
    RectOf(child).Place({1.0f, 0.5f}, {0.0f, 0.0f}, {10.0f, 10.0f});
    canvas_->Layout({1280, 720});
    // Parent's pivot (bottom-left) at (100,100), scaled 2x: its right middle is at (500, 200).
    auto box = RectOf(child).CanvasCorners();
    EXPECT_FLOAT_EQ(box[2].x, 500.0f);
    EXPECT_FLOAT_EQ(box[2].y, 210.0f);
    EXPECT_FLOAT_EQ(box[0].x, 480.0f);
    // A quarter turn of the parent turns the child with it (the compass needle).
    parent.transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
    canvas_->Layout({1280, 720});
    auto turned = RectOf(child).CanvasCorners();
    // The middle of two opposite corners holds whichever way the box is turned. The child's centre
    // is (195, 50), doubled to (390, 100), turned to (-100, 390) and moved by (100, 100), which
    // gives (0, 490).
    glm::vec2 center = (turned[0] + turned[2]) * 0.5f;
    EXPECT_NEAR(center.x, 0.0f, 1e-3f);
    EXPECT_NEAR(center.y, 490.0f, 1e-3f);
}

TEST_F(UiTest, GridPlacesCellsInRowsAfterThePaddingAndFitsItsHeight) {
    GameObject& grid = CreateWidget("Grid", &root());
    RectTransform& rect = RectOf(grid);
    // Pinned to the canvas's top-left corner with a top-left pivot, the grid grows downwards when
    // its height is fitted, and its first cell stays put.
    rect.anchorMin = {0.0f, 1.0f};
    rect.anchorMax = {0.0f, 1.0f};
    rect.pivot = {0.0f, 1.0f};
    rect.sizeDelta = {400.0f, 0.0f};
    auto& layout = grid.AddComponent<GridLayoutGroup>();
    layout.cellSize = {100.0f, 80.0f};
    layout.spacing = {10.0f, 20.0f};
    layout.padding.left = 45.0f;
    layout.padding.top = 5.0f;
    layout.fitHeight = true;
    std::vector<Image*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(&CreatePanel(grid, "Cell", glm::vec4(1.0f)));
    cells[2]->gameObject().SetActive(false); // inactive cells leave no gap
    canvas_->Layout({1280, 720});
    canvas_->Layout({1280, 720}); // the width the fit uses is the one just laid out
    // 400 wide minus the 45 inset holds three 100-wide cells with 10 between.
    EXPECT_EQ(layout.ColumnsFor(400.0f), 3);
    auto first = RectOf(*cells[0]).CanvasCorners();
    EXPECT_FLOAT_EQ(first[3].x, 45.0f);
    EXPECT_FLOAT_EQ(first[3].y, 720.0f - 5.0f);
    // With cell 2 switched off, the first row is cells 0, 1 and 3 and the second is 4, 5 and 6. So
    // index 4 opens row two and index 6 stands in its third column.
    auto fourth = RectOf(*cells[4]).CanvasCorners(); // the fourth active cell starts row two
    EXPECT_FLOAT_EQ(fourth[3].x, 45.0f);
    EXPECT_FLOAT_EQ(fourth[3].y, 720.0f - 5.0f - 80.0f - 20.0f);
    auto last = RectOf(*cells[6]).CanvasCorners();
    EXPECT_FLOAT_EQ(last[3].x, 45.0f + 2 * 110.0f);
    // Top padding, two rows of 80 and the one gap between them make 185. No gap is added after the
    // last row.
    EXPECT_FLOAT_EQ(rect.sizeDelta.y, 5.0f + 2 * 80.0f + 20.0f);
}

TEST_F(UiTest, ScrollToBottomShowsALineAddedInTheSameFrame) {
    ScrollRect& scroll = CreateScrollView(root(), "Chat");
    RectOf(scroll).Place({0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 300.0f});
    GameObject& content = scroll.content->gameObject();
    for (int i = 0; i < 3; ++i)
        CreateText(content, "Line", "hello", 20.0f);
    canvas_->Layout({1280, 720});
    EXPECT_FLOAT_EQ(scroll.scrollRange(), 0.0f); // three short lines fit
    for (int i = 0; i < 30; ++i)
        CreateText(content, "Line", "a longer line that wraps over more than one row", 20.0f);
    // This is asked for before the new lines have been measured, so the request must last until
    // the next Layout knows the content's real height.
    scroll.ScrollToBottom();
    canvas_->Layout({1280, 720});
    ASSERT_GT(scroll.scrollRange(), 0.0f);
    // The normalized position counts from the bottom: 0 is the end of the list.
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0f);
    // The last line's bottom sits at the viewport's bottom, less the list's padding.
    auto viewport = scroll.viewport->CanvasCorners();
    auto lastLine = RectOf(*content.children().back()).CanvasCorners();
    EXPECT_NEAR(lastLine[0].y, viewport[0].y + 8.0f, 1e-3f);
    scroll.ScrollToTop();
    canvas_->Layout({1280, 720});
    auto firstLine = RectOf(*content.children().front()).CanvasCorners();
    EXPECT_NEAR(firstLine[3].y, viewport[3].y - 8.0f, 1e-3f);
}

TEST_F(UiTest, ScrolledAwayQuadsAreClippedToTheViewport) {
    ScrollRect& scroll = CreateScrollView(root(), "List");
    RectOf(scroll).Place({0.0f, 0.0f}, {0.0f, 0.0f}, {400.0f, 200.0f});
    // The scroll view's own background would add a quad to the count, so it is switched off.
    scroll.gameObject().GetComponent<Image>()->SetEnabled(false);
    for (int i = 0; i < 10; ++i) {
        Image& row = CreatePanel(scroll.content->gameObject(), "Row", glm::vec4(1.0f), false);
        // Ten rows of 50 make 500 units, while the view is at most 200 tall. Rows wholly outside
        // are left out, which brings the count under ten, and rows across the edge are cut.
        RectOf(row).sizeDelta.y = 50.0f;
    }
    canvas_->Layout({1280, 720});
    UiMesh mesh;
    canvas_->Build(mesh);
    // The rectangle is given as its bottom-left corner and its size, hence the subtraction of
    // corners.
    UiRect view{RectOf(*scroll.viewport).CanvasCorners()[0],
                RectOf(*scroll.viewport).CanvasCorners()[2] -
                    RectOf(*scroll.viewport).CanvasCorners()[0]};
    EXPECT_LT(mesh.quadCount(), 10u);
    for (const UiVertex& vertex : mesh.vertices())
        EXPECT_TRUE(view.Contains(glm::vec2(vertex.position))) << vertex.position.y;
}

TEST_F(UiTest, AFilledImageShowsItsFractionFromTheLeft) {
    Image& bar = CreatePanel(root(), "Happiness", glm::vec4(1.0f), false);
    RectOf(bar).Place({0.0f, 0.0f}, {100.0f, 100.0f}, {200.0f, 20.0f});
    bar.type = Image::Type::Filled;
    struct Case {
        float amount;
        std::size_t quads;
        float right;
    };
    // A quarter of 200 is 50, so the right edge is at 100 + 50 = 150. An amount of 0 gives no quad
    // at all, so its right edge is not looked at.
    for (const Case& c : {Case{0.25f, 1, 150.0f}, Case{1.0f, 1, 300.0f}, Case{0.0f, 0, 0.0f}}) {
        bar.SetFillAmount(c.amount);
        UiMesh mesh;
        canvas_->Layout({1280, 720});
        canvas_->Build(mesh);
        // This has to stop the test on a wrong count, because the lines below index into the
        // vertices.
        ASSERT_EQ(mesh.quadCount(), c.quads) << c.amount;
        if (c.quads) {
            EXPECT_FLOAT_EQ(mesh.vertices()[1].position.x, c.right);
            // The texture is cut along with the quad, so a part-filled bar shows part of its
            // picture and not a squeezed whole.
            EXPECT_FLOAT_EQ(mesh.vertices()[1].uv.x, c.amount);
        }
    }
    // Amounts above 1 are held at 1.
    bar.SetFillAmount(3.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
}
