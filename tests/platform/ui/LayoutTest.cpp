// Layout groups place children by padding, spacing and alignment; fitters grow content
// and keep pictures at their aspect ratio over every screen shape.

#include <gtest/gtest.h>

#include "platform/render/GraphicsSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RatioFitter.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using namespace platform;

// Builds groups of a known size on one shared canvas and reads the children back as offsets from
// the group's top-left corner, so the expected numbers can be worked out by hand from padding,
// spacing and sizes.
class LayoutTest : public nvtest::UiTest {
protected:
    // A 600×400 group in the middle of the screen.
    GameObject& group(const std::string& name) {
        // The canvas is made once and kept, so a test can ask for several groups, or one per case,
        // without stacking up canvases.
        if (!ui) ui = &canvas("Screen");
        return rect(name, *ui, {0, 0}, {600, 400});
    }
    GameObject& child(GameObject& parent, Vec2 size) {
        // The name comes from the number of children so far: Child0, Child1 and so on.
        return rect("Child" + std::to_string(parent.childCount()), parent, {0, 0}, size);
    }
    // A child's rectangle as offsets from its parent's top-left corner: {left, top, w, h}.
    static Rect placed(const GameObject& c) {
        const RectTransform& rt = *c.rectTransform();
        // Both rectangles are measured from their own pivot with y upwards, so the parent's edges
        // are needed to turn the position into offsets from its top left. In a 600×400 parent with
        // a central pivot, a centred-pivot child of 100×50 at (-240, 155) gives left -240 - 50 +
        // 300 = 10 and top 200 - (155 + 25) = 20.
        const Rect parent = c.parent()->rectTransform()->rect();
        const Vec2 p = rt.localPosition().xy();
        const Rect r = rt.rect();
        return {p.x + r.x - parent.x, (parent.y + parent.height) - (p.y + r.y + r.height), r.width, r.height};
    }
    GameObject* ui = nullptr;
};

TEST_F(LayoutTest, LinesByPaddingSpacingAndAlignment) {
    struct Case {
        const char* what;
        bool vertical;
        // The order is left, right, top, bottom, as the cases below show: {10, 0, 20, 0} moves the
        // first child 10 to the right and 20 down.
        RectPadding padding;
        float spacing;
        ChildAlignment alignment;
        std::vector<Vec2> sizes;
        std::vector<Vec2> expected;  // top-left corners from the group's top-left
    };
    // The centred row is 100 + 10 + 80 = 190 wide, so it starts at (600 - 190) / 2 = 205, and each
    // child is centred by its own height: (400 - 50) / 2 = 175. The lower right row ends at 600 -
    // 30 = 570 and rests on 400 - 40 = 360, so its first child sits at (370, 310). In the
    // carousel, 100 pixels remain between the paddings; the line overflows them to the right, and
    // the first card's centre is at 300, the middle of the group.
    const std::vector<Case> cases = {
        {"row from the upper left",
         false,
         {10, 0, 20, 0},
         5,
         ChildAlignment::UpperLeft,
         {{100, 50}, {80, 60}},
         {{10, 20}, {115, 20}}},
        {"row centred: the line and each child",
         false,
         {0, 0, 0, 0},
         10,
         ChildAlignment::MiddleCenter,
         {{100, 50}, {80, 100}},
         {{205, 175}, {315, 150}}},
        {"row to the lower right with right and bottom padding",
         false,
         {0, 30, 0, 40},
         0,
         ChildAlignment::LowerRight,
         {{100, 50}, {100, 60}},
         {{370, 310}, {470, 300}}},
        {"column from the top, left padding",
         true,
         {25, 0, 5, 0},
         10,
         ChildAlignment::UpperLeft,
         {{100, 50}, {80, 60}},
         {{25, 5}, {25, 65}}},
        {"column centred",
         true,
         {0, 0, 0, 0},
         0,
         ChildAlignment::MiddleCenter,
         {{100, 100}, {200, 100}},
         {{250, 100}, {200, 200}}},
        {"carousel padding lets the end cards reach the centre",
         false,
         {250, 250, 0, 0},
         0,
         ChildAlignment::MiddleLeft,
         {{100, 100}, {100, 100}},
         {{250, 150}, {350, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& g = group("Group");
        // The base class of both directions, through which padding, spacing and alignment are set
        // in the same way.
        LinearLayoutGroup* layout = nullptr;
        if (c.vertical)
            layout = &g.addComponent<VerticalLayoutGroup>();
        else
            layout = &g.addComponent<HorizontalLayoutGroup>();
        layout->setPadding(c.padding);
        layout->setSpacing(c.spacing);
        layout->setChildAlignment(c.alignment);
        std::vector<GameObject*> children;
        for (Vec2 s : c.sizes) children.push_back(&child(g, s));
        frames(1);
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Rect r = placed(*children[i]);
            EXPECT_NEAR(r.x, c.expected[i].x, 1e-3) << "child " << i;
            EXPECT_NEAR(r.y, c.expected[i].y, 1e-3) << "child " << i;
            // Linear groups only move their children; the sizes must come out as they went in.
            EXPECT_EQ(r.size(), c.sizes[i]) << "child " << i;
        }
        // The next case builds another "Group" on the same canvas, so this one is removed and a
        // frame is run first.
        scene().destroy(g);
        frames(1);
    }
}

TEST_F(LayoutTest, InactiveChildrenLeaveTheLine) {
    GameObject& g = group("Row");
    g.addComponent<HorizontalLayoutGroup>().setSpacing(10);
    GameObject& a = child(g, {100, 100});
    GameObject& b = child(g, {100, 100});
    GameObject& c = child(g, {100, 100});
    frames(1);
    // Two children of 100 and two gaps of 10 come before c. Without b, one of each is left, so c
    // moves to 110 and no gap stays behind.
    EXPECT_FLOAT_EQ(placed(c).x, 220);
    b.setActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(placed(c).x, 110);
    EXPECT_FLOAT_EQ(placed(a).x, 0);
}

TEST_F(LayoutTest, GridFillsRowsOfCells) {
    GameObject& g = group("Grid");
    GridLayoutGroup& grid = g.addComponent<GridLayoutGroup>();
    grid.setPadding({10, 10, 20, 0});
    grid.setCellSize({100, 50});
    grid.setSpacing({10, 5});
    grid.setConstraint(GridConstraint::FixedColumnCount);
    grid.setConstraintCount(4);
    std::vector<GameObject*> cells;
    // The children are made 30×30 on purpose: unlike a linear group, the grid resizes each one to
    // the cell.
    for (int i = 0; i < 6; ++i) cells.push_back(&child(g, {30, 30}));
    frames(1);
    // Columns step by 100 + 10 from the left padding of 10, and rows by 50 + 5 from the top
    // padding of 20; the fifth cell starts the second row at 75.
    const Vec2 expected[] = {{10, 20}, {120, 20}, {230, 20}, {340, 20}, {10, 75}, {120, 75}};
    for (int i = 0; i < 6; ++i) {
        const Rect r = placed(*cells[std::size_t(i)]);
        EXPECT_EQ((Vec2{r.x, r.y}), expected[i]) << "cell " << i;
        EXPECT_EQ(r.size(), (Vec2{100, 50})) << "cell " << i;
    }
    EXPECT_EQ(grid.preferredSize(), (Vec2{10 + 4 * 100 + 3 * 10 + 10, 20 + 2 * 50 + 5}));

    // Flexible: as many columns as fit the padded width.
    grid.setConstraint(GridConstraint::Flexible);
    // Of 600, 580 is left inside the padding: five columns need 5 * 100 + 4 * 10 = 540, six would
    // need 650. Of 120, 100 is left, which is exactly one cell.
    EXPECT_EQ(grid.columnsFor(6, 600), 5);
    EXPECT_EQ(grid.columnsFor(6, 120), 1);
}

TEST_F(LayoutTest, FittedContentGrowsWithItsChildren) {
    GameObject& g = group("Content");
    g.rectTransform()->setPivot({0, 1});  // grows to the right and down
    HorizontalLayoutGroup& row = g.addComponent<HorizontalLayoutGroup>();
    row.setPadding({50, 50, 0, 0});
    row.setSpacing(10);
    g.addComponent<ContentSizeFitter>().setHorizontalFit(FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) child(g, {100, 80});
    frames(1);
    // Padding 50 + 50, three children of 100 and two gaps of 10 make 420; a fourth child adds 110.
    // The height keeps the group's 400 because only the horizontal fit is set.
    EXPECT_EQ(g.rectTransform()->size(), (Vec2{420, 400}));
    child(g, {100, 80});
    frames(1);
    EXPECT_EQ(g.rectTransform()->size(), (Vec2{530, 400}));

    // A fitted grid of rows grows downwards (a scrolling list of cards).
    GameObject& list = group("List");
    GridLayoutGroup& grid = list.addComponent<GridLayoutGroup>();
    grid.setConstraint(GridConstraint::FixedColumnCount);
    grid.setConstraintCount(4);
    grid.setCellSize({100, 100});
    auto& fitter = list.addComponent<ContentSizeFitter>();
    fitter.setVerticalFit(FitMode::PreferredSize);
    for (int i = 0; i < 9; ++i) child(list, {1, 1});
    frames(1);
    // Nine cells in four columns need three rows of 100. The width stays at 600, since this fitter
    // only works vertically.
    EXPECT_EQ(list.rectTransform()->size(), (Vec2{600, 300}));
}

TEST_F(LayoutTest, LayoutFollowsAScreenResize) {
    GameObject& g = group("Bar");
    RectTransform& rt = *g.rectTransform();
    rt.setAnchors({0, 0}, {1, 1});  // stretched over the screen
    rt.setSizeDelta({0, 0});
    g.addComponent<HorizontalLayoutGroup>().setChildAlignment(ChildAlignment::MiddleCenter);
    GameObject& c = child(g, {100, 100});
    frames(1);
    // The group now fills the 1280×720 screen, so the child sits at (1280 - 100) / 2 and (720 -
    // 100) / 2. After the resize the same sum gives 350 and 250, with no call on the group itself.
    EXPECT_EQ((Vec2{placed(c).x, placed(c).y}), (Vec2{590, 310}));
    engine->system<GraphicsSystem>()->resize(800, 600);
    frames(1);
    EXPECT_EQ((Vec2{placed(c).x, placed(c).y}), (Vec2{350, 250}));
}

TEST_F(LayoutTest, RebuildPlacesChildrenAtOnce) {
    GameObject& g = group("Row");
    HorizontalLayoutGroup& row = g.addComponent<HorizontalLayoutGroup>();
    GameObject& a = child(g, {100, 100});
    frames(1);
    row.setPadding({40, 0, 0, 0});
    // No frame runs between this call and the check, so the new padding can only have arrived
    // through rebuild.
    row.rebuild();
    EXPECT_FLOAT_EQ(placed(a).x, 40);
}

TEST_F(LayoutTest, RatioFitterCoversOrFitsEveryScreenShape) {
    // A 1400×788 picture (16:9) on a canvas the size of the screen.
    GameObject& screen = canvas("Screen");
    GameObject& cover = rect("Cover", screen, {40, -30}, {1400, 788});
    cover.rectTransform()->setAnchors({0, 1}, {0, 1});  // authored off-centre: the fitter centres it
    auto& coverFit = cover.addComponent<RatioFitter>();
    coverFit.setRatioMode(RatioMode::EnvelopeParent);
    coverFit.setRatio(1400.0f / 788);
    GameObject& inside = rect("Inside", screen, {0, 0}, {10, 10});
    auto& insideFit = inside.addComponent<RatioFitter>();
    insideFit.setRatioMode(RatioMode::FitInParent);
    insideFit.setRatio(1400.0f / 788);
    // The same picture carried by scale, with a spot drawn on it 300 px right of its centre.
    GameObject& scaled = rect("Scaled", screen, {0, 0}, {1400, 788});
    // No ratio is set on this fitter. With scaled content the rectangle keeps its 1400×788 and
    // only the scale changes, so children keep their place on the picture.
    scaled.addComponent<RatioFitter>().setRatioMode(RatioMode::EnvelopeParent);
    scaled.getComponent<RatioFitter>()->setScaleContent(true);
    GameObject& spot = rect("Spot", scaled, {300, 0}, {10, 10});
    // A cover held by its bottom edge: only the sky is cut.
    GameObject& ground = rect("Ground", screen, {0, 0}, {1400, 788});
    ground.rectTransform()->setPivot({0.5f, 0});
    ground.addComponent<RatioFitter>().setRatioMode(RatioMode::EnvelopeParent);
    ground.getComponent<RatioFitter>()->setRatio(1400.0f / 788);

    struct Shape {
        int w, h;
        Vec2 cover, inside;
    };
    // The cover takes the larger and the inside picture the smaller of the two sizes that keep
    // 1400:788. At 1024×768, matching the width gives 1024×576.37 and matching the height gives
    // 1364.47×768, so the first fits inside and the second covers.
    const Shape shapes[] = {
        {1024, 768, {1364.47f, 768}, {1024, 576.37f}},     // 4:3: cut at the sides, bands inside
        {1280, 720, {1280, 720.46f}, {1279.19f, 720}},     // 16:9, a little wider than the picture
        {2340, 1080, {2340, 1317.09f}, {1918.78f, 1080}},  // 21:9: cut above and below
        {1440, 960, {1705.58f, 960}, {1440, 810.51f}},     // 3:2
    };
    for (const Shape& sh : shapes) {
        SCOPED_TRACE(std::to_string(sh.w) + "x" + std::to_string(sh.h));
        engine->system<GraphicsSystem>()->resize(sh.w, sh.h);
        frames(1);
        // Read again for each shape, because the canvas follows the resize.
        const Rect parent = screen.rectTransform()->rect();
        for (auto [o, expected] : {std::pair{&cover, sh.cover}, std::pair{&inside, sh.inside}}) {
            const Vec2 size = o->rectTransform()->size();
            EXPECT_NEAR(size.x, expected.x, 0.02f) << o->name();
            EXPECT_NEAR(size.y, expected.y, 0.02f) << o->name();
            EXPECT_EQ(o->rectTransform()->localPosition().xy(), (Vec2{0, 0})) << o->name() << " centred";
        }
        const Vec2 size = cover.rectTransform()->size();
        EXPECT_TRUE(size.x >= parent.width - 0.01f && size.y >= parent.height - 0.01f) << "no band";
        Vec2 corners[4];
        ground.rectTransform()->worldCorners(corners);
        // With its pivot on the bottom edge the picture may only overflow upwards: at 2340×1080,
        // all of the surplus 1317.09 - 1080 lies above the screen.
        EXPECT_NEAR(corners[0].y, screen.transform().position().y + parent.y, 0.01f) << "bottom edges apart";
        EXPECT_NEAR(corners[2].x - corners[0].x, sh.cover.x, 0.02f);
        // At 1024×768 the scale is 768 / 788 = 0.975, which makes 1400 units 1364.47 wide and puts
        // the spot 292 pixels from the centre instead of 300.
        const float s = scaled.rectTransform()->localScale().x;
        EXPECT_NEAR(s * 1400, sh.cover.x, 0.05f);
        EXPECT_FLOAT_EQ(scaled.rectTransform()->localScale().y, s);
        EXPECT_NEAR(spot.transform().position().x - screen.transform().position().x, 300 * s, 0.01f)
            << "the spot stays on its place in the picture";
    }
}

// One side is kept and the other is derived from it, whatever was authored there: 400 / 2 = 200
// replaces the height of 10. A ratio of zero must not lead to a division by zero or an empty side,
// so it counts as 1.
TEST_F(LayoutTest, RatioFitterSidesFollowEachOther) {
    GameObject& screen = canvas("Screen");
    GameObject& byWidth = rect("ByWidth", screen, {0, 0}, {400, 10});
    byWidth.addComponent<RatioFitter>().setRatioMode(RatioMode::WidthControlsHeight);
    byWidth.getComponent<RatioFitter>()->setRatio(2);
    GameObject& byHeight = rect("ByHeight", screen, {0, 0}, {10, 300});
    byHeight.addComponent<RatioFitter>().setRatioMode(RatioMode::HeightControlsWidth);
    byHeight.getComponent<RatioFitter>()->setRatio(0);  // no ratio: square
    frames(1);
    EXPECT_EQ(byWidth.rectTransform()->size(), (Vec2{400, 200}));
    EXPECT_EQ(byHeight.rectTransform()->size(), (Vec2{300, 300}));
}

}  // namespace
