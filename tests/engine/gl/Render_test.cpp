// Pixel tests of the OpenGL renderer on the offscreen backend: regions and colours with
// tolerances, never whole golden images.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Material.h"
#include "engine/core/Color32.h"
#include "engine/platform/offscreen/OffscreenBackend.h"
#include "engine/reflect/NullReadContext.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/services/ScreenCapture.h"
#include "engine/testing/Harness.h"
#include "engine/testing/alloc/AllocationCounter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILineRenderer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Engine;

namespace {

constexpr int kWidth = 360, kHeight = 640;

// A camera 5 units behind the origin looking along +z at a red cube, on blue; a canvas made for
// 1080 x 1920 (a third of that here) with a green disc of 100 px at (180, 100) and a white title
// in a 300 x 66 px box centred at (180, 590).
const char* kScene = "scenes/render_check.json";

// Sets a setting the way a scene file would, for those without a setter.
template <typename T>
void SetSetting(T& object, const char* field, const nlohmann::json& value) {
    NullReadContext context;
    TypeRegistry::Get<T>().FindField(field)->read(&object, value, context);
}

struct Box {
    int x0, y0, x1, y1; // inclusive-exclusive, screen pixels from the bottom left
};

class OffscreenRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetDatabase::AddVirtualFile(
            "sprites/rounded.json",
            R"({"type": "Sprite", "_shape": "RoundedRectangle", "_cornerRadius": 60})");
        gl = std::make_unique<OffscreenBackend>(OffscreenBackend::Settings{kWidth, kHeight});
        if (!gl->Open()) GTEST_SKIP() << "EGL cannot render on this machine: " << h.log().Dump();
    }

    // One frame as the application runs it: update, render, end of frame; then the pixels.
    void Frame() {
        h.Step();
        gl->Render();
        gl->EndFrame();
        gl->ReadPixels(pixels);
    }

    Color32 At(int x, int y) const {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x));
        return Color32(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    }
    static bool Near(Color32 c, int r, int g, int b, int tolerance = 6) {
        return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
               std::abs(c.b - b) <= tolerance;
    }
    // Pixels in the box that are not the colour `background`, and their bounds.
    int CountOther(Box box, Color32 background, Box* bounds = nullptr) const {
        int count = 0;
        Box b{box.x1, box.y1, box.x0, box.y0};
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const Color32 c = At(x, y);
                if (Near(c, background.r, background.g, background.b, 24)) continue;
                ++count;
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
            }
        if (bounds) *bounds = b;
        return count;
    }
    RectTransform& Rect(const char* name) {
        return *dynamic_cast<RectTransform*>(&GameObject::Find(name)->transform());
    }

    Harness h{Harness::Options{.screenWidth = kWidth, .screenHeight = kHeight}};
    std::unique_ptr<OffscreenBackend> gl;
    std::vector<std::uint8_t> pixels;
};

const Color32 kBlue(0, 0, 255, 255);

TEST_F(OffscreenRenderTest, DrawsTheCubeTheDiscAndTheTextOverTheBackground) {
    h.LoadSceneFile(kScene);
    Frame();
    EXPECT_FALSE(gl->renderer().isGles());
    // The cube's face toward the camera, lit by the default light from above and in front. Its
    // far face (were culling the wrong way round) would only get the ambient light, about 115.
    const Color32 cube = At(180, 320);
    EXPECT_GT(cube.r, 160);
    EXPECT_LT(cube.g, 30);
    EXPECT_LT(cube.b, 30);
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{357, 2}, std::pair{2, 637}, std::pair{357, 637}})
        EXPECT_TRUE(Near(At(x, y), 0, 0, 255, 1)) << x << ", " << y;

    EXPECT_TRUE(Near(At(180, 100), 0, 255, 0, 1));
    EXPECT_TRUE(Near(At(180, 148), 0, 255, 0, 1)); // just inside the rim
    EXPECT_TRUE(Near(At(136, 56), 0, 0, 255, 1));  // the corner of the disc's box, outside the circle
    EXPECT_TRUE(Near(At(180, 153), 0, 0, 255, 1)); // just outside the rim

    const Engine::Rect title = Rect("title").worldRect();
    EXPECT_FLOAT_EQ(title.width, 300);
    const Box box{static_cast<int>(title.x), static_cast<int>(title.y), static_cast<int>(title.xMax()),
                  static_cast<int>(title.yMax())};
    Box ink{};
    const int inked = CountOther(box, kBlue, &ink);
    EXPECT_GT(inked, 800);
    EXPECT_LT(inked, (box.x1 - box.x0) * (box.y1 - box.y0) / 2);
    EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, 180.0, 4.0); // centred
    EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, 590.0, 6.0);
    EXPECT_GT(ink.y1 - ink.y0, 22);                         // 40 px letters: capitals about 29 px tall
    EXPECT_EQ(CountOther({0, 440, kWidth, 540}, kBlue), 0); // nothing drawn between the cube and the title

    EXPECT_EQ(gl->renderer().drawCalls(), 2); // one instanced mesh draw, one UI batch
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0) << h.log().Dump();
}

TEST_F(OffscreenRenderTest, TranslucentImageLeavesTheFrameAndTheScreenshotOpaque) {
    h.LoadSceneFile(kScene);
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / "wordrace-gl" / "shot.png").string();
    std::filesystem::remove(path);
    GameObject* veil = GameObject::Create("veil", TypeRegistry::Get<RectTransform>());
    veil->transform().SetParent(&GameObject::Find("canvas")->transform(), false);
    auto* rect = dynamic_cast<RectTransform*>(&veil->transform());
    rect->SetAnchorMin(Vector2(0, 0));
    rect->SetAnchorMax(Vector2(1, 1));
    rect->SetSizeDelta(Vector2(0, 0));
    veil->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.5f));
    ScreenCapture::CaptureScreenshot(path);
    Frame();

    EXPECT_FALSE(ScreenCapture::hasPending());
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        ASSERT_EQ(pixels[i], 255) << "pixel " << i / 4;
    EXPECT_TRUE(Near(At(2, 2), 128, 128, 255, 2)); // half white over blue

    int w = 0, hgt = 0, channels = 0;
    stbi_uc* png = stbi_load(path.c_str(), &w, &hgt, &channels, 4);
    ASSERT_NE(png, nullptr) << path << ": " << h.log().Dump();
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(hgt, kHeight);
    EXPECT_EQ(channels, 4);
    bool opaque = true;
    for (int i = 0; i < w * hgt; ++i)
        opaque = opaque && png[4 * i + 3] == 255;
    EXPECT_TRUE(opaque);
    // Rows run top down in the file: the disc near the bottom of the screen is near its end.
    const auto filePixel = [&](int x, int y) {
        const stbi_uc* p = png + 4 * ((hgt - 1 - y) * w + x);
        return Color32(p[0], p[1], p[2], p[3]);
    };
    for (const auto& [x, y] : {std::pair{180, 100}, std::pair{180, 320}, std::pair{40, 600}}) {
        const Color32 a = filePixel(x, y), b = At(x, y);
        EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << x << ", " << y;
    }
    stbi_image_free(png);
}

TEST_F(OffscreenRenderTest, ScreenshotIntoAFolderThatCannotBeMadeIsReportedNotThrown) {
    h.LoadSceneFile(kScene);
    ScreenCapture::CaptureScreenshot("/proc/wordrace/no/shot.png");
    Frame();
    EXPECT_FALSE(ScreenCapture::hasPending());
    EXPECT_TRUE(h.log().Contains("/proc/wordrace/no/shot.png not written")) << h.log().Dump();
}

TEST_F(OffscreenRenderTest, OpaqueMeshesShareOneDrawPerMeshTypeAndTranslucentOnesBlendBackToFront) {
    h.LoadSceneFile(kScene);
    AssetDatabase::AddVirtualFile("materials/white.json", R"({"type": "Material"})");
    auto* white = AssetDatabase::Load<Material>("materials/white.json");
    for (int i = 0; i < 40; ++i) {
        GameObject* go = GameObject::Create("small");
        go->transform().SetPosition(Vector3(-2.0f + 0.1f * i, 2.0f, 0));
        go->transform().SetLocalScale(Vector3(0.05f, 0.05f, 0.05f));
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->SetMesh(i % 2 ? PrimitiveType::Sphere : PrimitiveType::Cube);
        mr->SetSharedMaterial(white);
    }
    // Two half-transparent quads over the bottom-left of the screen, the near one made first.
    auto quad = [&](const char* name, Vector3 at, Color color) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->SetMesh(PrimitiveType::Quad);
        mr->SetSharedMaterial(white);
        mr->material()->SetColor(color);
    };
    // Both centred on the screen point (60, 480), above the left of the cube.
    const auto* camera = GameObject::Find("camera")->GetComponent<Camera>();
    quad("near", camera->ScreenToWorldPoint(Vector3(60, 480, 4)), Color(0, 1, 0, 0.5f));
    quad("far", camera->ScreenToWorldPoint(Vector3(60, 480, 6)), Color(1, 0, 0, 0.5f));
    Frame();
    // Cubes (the big one and 20 small), spheres, one translucent run, the UI.
    EXPECT_EQ(gl->renderer().drawCalls(), 4);
    const Color32 both = At(60, 480);
    // Green over (red over blue) keeps more green than red; the other order more red.
    EXPECT_GT(both.g, both.r + 25) << int(both.r) << " " << int(both.g) << " " << int(both.b);
    EXPECT_GT(both.r, 20);
    EXPECT_EQ(both.a, 255);
}

TEST_F(OffscreenRenderTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    h.LoadSceneText(R"({ "objects": [
      { "id": "late", "components": [ { "type": "Camera", "_depth": 1, "_rect": [0.5, 0, 0.5, 1],
          "_clearFlags": "Skybox", "_backgroundColor": [1, 0, 0, 1], "_skyTopColor": [0, 1, 0, 1] } ] },
      { "id": "early", "components": [ { "type": "Camera", "_depth": 0,
          "_clearFlags": "SolidColor", "_backgroundColor": [0, 0, 1, 1] } ] } ] })");
    Frame();
    EXPECT_TRUE(Near(At(10, 320), 0, 0, 255, 1));    // the first camera's colour on the left
    EXPECT_TRUE(Near(At(350, 1), 255, 0, 0, 3));     // the sky: background at the bottom...
    EXPECT_TRUE(Near(At(350, 638), 0, 255, 0, 3));   // ...to the sky colour at the top
    EXPECT_TRUE(Near(At(350, 320), 128, 128, 0, 3)); // halfway up
    EXPECT_EQ(gl->renderer().drawCalls(), 1);        // the sky; nothing else to draw
}

struct ImageCase {
    const char* name;
    const char* sprite; // asset path, or null for a plain rectangle
    ImageType type;
    const char* method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 inside, outside; // fractions of the image's rectangle
};

TEST_F(OffscreenRenderTest, ImagesFillTheirShapeAndTheirFillAmount) {
    h.LoadSceneFile(kScene);
    const ImageCase cases[] = {
        {"plain", nullptr, ImageType::Simple, "Horizontal", 0, true, 1.0f, {0.02f, 0.02f}, {1.03f, 0.5f}},
        {"rounded",
         "sprites/rounded.json",
         ImageType::Simple,
         "Horizontal",
         0,
         true,
         1.0f,
         {0.5f, 0.02f},
         {0.02f, 0.02f}},
        {"left half", nullptr, ImageType::Filled, "Horizontal", 0, true, 0.5f, {0.3f, 0.5f}, {0.7f, 0.5f}},
        {"right half", nullptr, ImageType::Filled, "Horizontal", 1, true, 0.5f, {0.7f, 0.5f}, {0.3f, 0.5f}},
        {"top third", nullptr, ImageType::Filled, "Vertical", 1, true, 0.3f, {0.5f, 0.9f}, {0.5f, 0.6f}},
        {"quarter clockwise from the bottom",
         "sprites/disc.json",
         ImageType::Filled,
         "Radial360",
         0,
         true,
         0.25f,
         {0.3f, 0.3f},
         {0.7f, 0.3f}},
        {"quarter counter-clockwise from the bottom",
         "sprites/disc.json",
         ImageType::Filled,
         "Radial360",
         0,
         false,
         0.25f,
         {0.7f, 0.3f},
         {0.3f, 0.3f}},
        {"three quarters clockwise from the top",
         nullptr,
         ImageType::Filled,
         "Radial360",
         2,
         true,
         0.75f,
         {0.3f, 0.3f},
         {0.3f, 0.7f}},
    };
    Image* image = GameObject::Find("disc")->GetComponent<Image>();
    const Engine::Rect r = Rect("disc").worldRect();
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetSprite(c.sprite ? AssetDatabase::Load<Sprite>(c.sprite) : nullptr);
        image->SetImageType(c.type);
        SetSetting(*image, "_fillMethod", c.method);
        SetSetting(*image, "_fillOrigin", c.origin);
        SetSetting(*image, "_fillClockwise", c.clockwise);
        image->SetFillAmount(c.amount);
        Frame();
        const auto at = [&](Vector2 f) {
            return At(static_cast<int>(r.x + f.x * r.width), static_cast<int>(r.y + f.y * r.height));
        };
        EXPECT_TRUE(Near(at(c.inside), 0, 255, 0, 2));
        EXPECT_TRUE(Near(at(c.outside), 0, 0, 255, 2));
    }
}

TEST_F(OffscreenRenderTest, LinesAreThickWithRoundEnds) {
    h.LoadSceneFile(kScene);
    GameObject* go = GameObject::Create("trace", TypeRegistry::Get<RectTransform>());
    go->transform().SetParent(&GameObject::Find("canvas")->transform(),
                              false); // centred: (180, 320) on screen
    auto* line = go->AddComponent<UILineRenderer>();
    line->SetColor(Color(1, 1, 0, 1));
    line->SetLineThickness(60); // 20 px
    // Canvas units, a third of them in pixels: the line runs from (80, 460) to (280, 460), then
    // up to (280, 520), in the empty band between the cube and the title.
    line->SetPoints({Vector2(-300, 420), Vector2(300, 420), Vector2(300, 600)});
    EXPECT_TRUE(line->verticesDirty());
    Frame();
    EXPECT_FALSE(line->verticesDirty());
    EXPECT_TRUE(Near(At(180, 460), 255, 255, 0, 2)); // along the first segment
    EXPECT_TRUE(Near(At(180, 469), 255, 255, 0, 2)); // inside its 20 px
    EXPECT_TRUE(Near(At(180, 472), 0, 0, 255, 2));   // outside them
    EXPECT_TRUE(Near(At(280, 500), 255, 255, 0, 2)); // along the second segment
    EXPECT_TRUE(Near(At(72, 460), 255, 255, 0, 2));  // the round end reaches past the last point...
    EXPECT_TRUE(Near(At(73, 469), 0, 0, 255, 2));    // ...but not into the corners of a square end
    EXPECT_TRUE(Near(At(286, 454), 255, 255, 0, 2)); // the joint is filled...
    EXPECT_TRUE(Near(At(288, 452), 0, 0, 255, 2));   // ...and round
}

TEST_F(OffscreenRenderTest, TextAlignsInItsRectangleLineByLine) {
    h.LoadSceneFile(kScene);
    Text* text = GameObject::Find("title")->GetComponent<Text>();
    const Engine::Rect r = Rect("title").worldRect();
    const Box box{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.xMax()),
                  static_cast<int>(r.yMax())};
    text->SetFontSize(60); // 20 px
    struct Case {
        TextAnchor anchor;
        int column, row; // 0 left/upper, 1 centre, 2 right/lower
    };
    for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, 1, 1},
                          Case{TextAnchor::LowerRight, 2, 2}, Case{TextAnchor::MiddleLeft, 0, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        text->SetAlignment(c.anchor);
        text->SetText("Race");
        Frame();
        Box ink{};
        ASSERT_GT(CountOther(box, kBlue, &ink), 50);
        const int gaps[3][2] = {{ink.x0 - box.x0, box.y1 - ink.y1},
                                {std::abs((ink.x0 + ink.x1) - (box.x0 + box.x1)) / 2,
                                 std::abs((ink.y0 + ink.y1) - (box.y0 + box.y1)) / 2},
                                {box.x1 - ink.x1, ink.y0 - box.y0}};
        EXPECT_LE(gaps[c.column][0], 5);
        EXPECT_GE(gaps[c.column][0], 0);
        EXPECT_LE(gaps[c.row][1], 8);
        EXPECT_GE(gaps[c.row][1], 0);
    }
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("Race");
    Frame();
    Box one{};
    CountOther(box, kBlue, &one);
    text->SetText("Race\nWord");
    Frame();
    Box two{};
    CountOther(box, kBlue, &two);
    EXPECT_GT(two.y1 - two.y0, 2 * (one.y1 - one.y0));                  // a second line below the first
    EXPECT_NEAR((two.y0 + two.y1) / 2.0, (one.y0 + one.y1) / 2.0, 4.0); // the block stays centred

    text->SetText("Caf\xC3\xA9 \xE2\x80\x94 \xFF!"); // UTF-8, with one malformed byte drawn as '?'
    Frame();
    EXPECT_GT(CountOther(box, kBlue), 100);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 0);
}

// A halo rings every glyph in its own colour, and the player's text size draws the same text
// larger, from the same settings.
TEST_F(OffscreenRenderTest, TextHaloAndTextSizeScaleShowInThePixels) {
    h.LoadSceneFile(kScene);
    Text* text = GameObject::Find("title")->GetComponent<Text>();
    const Engine::Rect r = Rect("title").worldRect();
    const Box box{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.xMax()),
                  static_cast<int>(r.yMax())};
    text->SetFontSize(60);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetText("Race");
    auto dark = [&] {
        int n = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                n += Near(At(x, y), 0, 0, 0, 30) ? 1 : 0;
        return n;
    };
    Frame();
    Box plain{};
    CountOther(box, kBlue, &plain);
    EXPECT_EQ(dark(), 0);

    text->SetOutline(Color(0, 0, 0, 1), 9.0f); // 3 px at this screen's scale
    Frame();
    Box haloed{};
    CountOther(box, kBlue, &haloed);
    EXPECT_GT(dark(), 100);
    EXPECT_GE(haloed.x1 - haloed.x0, plain.x1 - plain.x0 + 4);
    EXPECT_GE(haloed.y1 - haloed.y0, plain.y1 - plain.y0 + 4);

    text->SetOutline(Color(0, 0, 0, 0), 0.0f);
    Text::SetSizeScale(1.3f, 96);
    Frame();
    Text::SetSizeScale(1.0f, 0);
    Box large{};
    CountOther(box, kBlue, &large);
    EXPECT_NEAR(static_cast<float>(large.x1 - large.x0) / static_cast<float>(plain.x1 - plain.x0), 1.3f,
                0.08f);
    EXPECT_EQ(text->fontSize(), 60);
}

TEST_F(OffscreenRenderTest, ParticlesAreDrawnAsQuadsFacingTheCamera) {
    h.LoadSceneFile(kScene);
    GameObject* go = GameObject::Create("sparks");
    go->transform().SetPosition(Vector3(-2.0f, -1.5f, -2.0f));
    auto* sparks = go->AddComponent<ParticleSystem>();
    SetSetting(*sparks, "_startColor", {1, 1, 1, 1});
    SetSetting(*sparks, "_startSize", 0.3);
    SetSetting(*sparks, "_startSpeed", 0.5);
    SetSetting(*sparks, "_gravity", 0);
    SetSetting(*sparks, "_startLifetime", 5);
    sparks->Play();
    Frame();
    EXPECT_EQ(gl->renderer().drawCalls(), 3);
    const Vector3 at =
        GameObject::Find("camera")->GetComponent<Camera>()->WorldToScreenPoint(go->transform().position());
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    EXPECT_GT(CountOther({x - 60, y - 40, x + 60, y + 80}, kBlue), 300);
}

TEST_F(OffscreenRenderTest, FrameAllocatesNothingOnceItsBuffersHaveGrown) {
    h.LoadSceneFile(kScene);
    Frame();
    Frame();
    AllocationCounter::Scope allocations;
    for (int i = 0; i < 3; ++i)
        gl->Render();
    EXPECT_EQ(allocations.Allocations(), 0);
}

TEST(OffscreenRenderFontTest, WithoutTheFontTextsAreLeftOutWithOneError) {
    Harness h{Harness::Options{.screenWidth = kWidth, .screenHeight = kHeight}};
    const std::string root = AssetDatabase::Root();
    const std::string sceneText = AssetDatabase::ReadFile(kScene); // read before the folder goes
    const std::string empty = (std::filesystem::path(::testing::TempDir()) / "wordrace-no-assets").string();
    std::filesystem::create_directories(empty);
    AssetDatabase::SetRoot(empty);
    OffscreenBackend gl(OffscreenBackend::Settings{kWidth, kHeight});
    if (!gl.Open()) {
        AssetDatabase::SetRoot(root);
        GTEST_SKIP() << "EGL cannot render on this machine: " << h.log().Dump();
    }
    AssetDatabase::AddVirtualFile("materials/red.json", R"({"type": "Material"})");
    AssetDatabase::AddVirtualFile("sprites/disc.json", R"({"type": "Sprite", "_shape": "Disc"})");
    h.LoadSceneText(sceneText, kScene);
    for (int i = 0; i < 2; ++i) {
        h.Step();
        gl.Render();
    }
    AssetDatabase::SetRoot(root);
    const std::vector<std::uint8_t> pixels = gl.ReadPixels();
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("fonts/DejaVuSans-Bold.ttf"));
    EXPECT_FALSE(gl.renderer().fontReady());
    const std::size_t disc = 4 * (100 * kWidth + 180), title = 4 * (590 * kWidth + 180);
    EXPECT_EQ(pixels[disc + 1], 255);  // the rest is drawn
    EXPECT_EQ(pixels[title + 2], 255); // the title's middle is background
}

TEST(OffscreenRenderFontTest, ADamagedFontIsRefusedWithOneErrorAndTheRestIsDrawn) {
    Harness h{Harness::Options{.screenWidth = kWidth, .screenHeight = kHeight}};
    std::string font = AssetDatabase::ReadFile("fonts/DejaVuSans-Bold.ttf");
    font.resize(font.size() / 2);
    AssetDatabase::AddVirtualFile("fonts/DejaVuSans-Bold.ttf", font);
    AssetDatabase::AddVirtualFile("materials/red.json", R"({"type": "Material"})");
    AssetDatabase::AddVirtualFile("sprites/disc.json", R"({"type": "Sprite", "_shape": "Disc"})");
    OffscreenBackend gl(OffscreenBackend::Settings{kWidth, kHeight});
    if (!gl.Open()) GTEST_SKIP() << "EGL cannot render on this machine: " << h.log().Dump();
    h.LoadSceneFile(kScene);
    for (int i = 0; i < 2; ++i) {
        h.Step();
        gl.Render();
    }
    const std::vector<std::uint8_t> pixels = gl.ReadPixels();
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1) << h.log().Dump();
    EXPECT_TRUE(h.log().Contains("fonts/DejaVuSans-Bold.ttf: truncated")) << h.log().Dump();
    EXPECT_FALSE(gl.renderer().fontReady());
    const std::size_t disc = 4 * (100 * kWidth + 180), title = 4 * (590 * kWidth + 180);
    EXPECT_EQ(pixels[disc + 1], 255);
    EXPECT_EQ(pixels[title + 2], 255);
}

TEST(OffscreenGlesTest, TheSameShadersRunOnGles3AndDrawTheSamePixels) {
    Harness h{Harness::Options{.screenWidth = kWidth, .screenHeight = kHeight}};
    AssetDatabase::AddVirtualFile("materials/red.json",
                                  R"({"type": "Material", "_colors": {"_Color": [1, 0, 0, 1]}})");
    AssetDatabase::AddVirtualFile("sprites/disc.json", R"({"type": "Sprite", "_shape": "Disc"})");
    h.LoadSceneFile(kScene);
    h.Step();
    std::vector<std::uint8_t> frames[2];
    for (int api = 0; api < 2; ++api) {
        OffscreenBackend gl(OffscreenBackend::Settings{kWidth, kHeight, 1.0f / 60.0f,
                                                       api ? OffscreenBackend::Api::OpenGLES
                                                           : OffscreenBackend::Api::OpenGL});
        if (!gl.Open())
            GTEST_SKIP() << "no " << (api ? "GLES 3.0" : "OpenGL") << " context: " << h.log().Dump();
        EXPECT_EQ(gl.renderer().isGles(), api == 1) << gl.description();
        gl.Render();
        frames[api] = gl.ReadPixels();
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < frames[0].size(); ++i)
        differing += std::abs(frames[0][i] - frames[1][i]) > 2;
    EXPECT_EQ(differing, 0u);
}

} // namespace
