// Legibility of the race scene as laid out on phones: every text shown reads against what lies
// behind it, is big enough and fits its rectangle; every button is big enough for a finger and
// clear of the others. The walk takes every Text and Button the scene shows in each screen of a
// race (start, its panels, the countdown, the race itself, pause and both end screens, won and
// lost), at each
// phone size and at both text sizes, so what is added to the scene later is measured too.
//
// Sizes are CSS px: the screen's pixels divided by the device pixel ratio of the phone it stands
// for. 360 x 640, 390 x 844 and 640 x 360 are taken at ratio 1 (a browser's CSS viewport);
// 1080 x 1920 and 2400 x 1080 are device pixels at ratio 3. The only font the game ships is
// bold, so every text counts as bold: "large" (3:1 is enough) from 18.7 CSS px.
//
// WORDRACE_LEGIBILITY_TABLE=path writes the worst case of each screen and size as a markdown
// table (tools/legibility_table.sh).
#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/race/DemoManager.h"
#include "game/settings/GameSettings.h"
#include "tests/apps/race_render/TextInk.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Material.h"
#include "engine/core/Color.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace Engine;

namespace {

struct Phone {
    const char* name;
    int width, height;
    float pixelRatio;
};

const Phone kPhones[] = {
    {"360x640", 360, 640, 1.0f},     {"390x844", 390, 844, 1.0f},     {"640x360", 640, 360, 1.0f},
    {"1080x1920", 1080, 1920, 3.0f}, {"2400x1080", 2400, 1080, 3.0f},
};

constexpr float kMinTextCss = 14.0f;
constexpr float kMinTargetCss = 44.0f;
constexpr float kLargeBoldCss = 18.7f;

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05f) / (lb + 0.05f);
}
Color Over(Color top, Color under) {
    const float a = std::clamp(top.a, 0.0f, 1.0f);
    return Color(top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a),
                 1.0f);
}
Color Shaded(Color c, float light) {
    return Color(std::min(1.0f, c.r * light), std::min(1.0f, c.g * light), std::min(1.0f, c.b * light), 1.0f);
}

std::string Path(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* t = go.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

bool Overlap(const Rect& a, const Rect& b, float slack = 0.5f) {
    return a.xMin() + slack < b.xMax() && b.xMin() + slack < a.xMax() && a.yMin() + slack < b.yMax() &&
           b.yMin() + slack < a.yMax();
}

// The 3D view's lightest and darkest colours now: sky and every drawn surface, from fully lit to
// ambient only, as the renderer lights them.
std::vector<Color> ViewExtremes() {
    std::vector<Color> colours;
    if (const Camera* camera = Camera::main()) {
        colours.push_back(camera->backgroundColor());
        colours.push_back(camera->skyTopColor());
    }
    for (const MeshRenderer* r : MeshRenderer::allEnabled()) {
        const Color c = r->DrawColor();
        colours.push_back(Shaded(c, 0.45f));
        colours.push_back(Shaded(c, 1.1f));
    }
    auto [dark, light] = std::minmax_element(colours.begin(), colours.end(),
                                             [](Color a, Color b) { return Luminance(a) < Luminance(b); });
    return {*dark, *light};
}

struct Worst {
    float contrastMargin = 1e9f; // ratio / required
    std::string contrast;
    float smallestText = 1e9f;
    std::string text;
    float smallestTarget = 1e9f;
    std::string target;
};

class Walker {
public:
    Walker(const Phone& phone, FontAtlas& font) : _phone(phone), _font(font) {}

    // Measures everything shown now, as screen `screen`.
    void Check(const std::string& screen) {
        SCOPED_TRACE(screen);
        Worst& worst = _worst[screen];
        const std::vector<Color> view = ViewExtremes();

        // Every shown graphic in drawing order, across canvases.
        std::vector<Graphic*> drawn;
        for (const Canvas* canvas : Canvas::RootCanvases())
            canvas->CollectGraphics(drawn);

        std::vector<std::tuple<Rect, std::string, bool>> inks;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const Text* text = dynamic_cast<const Text*>(drawn[i]);
            // Texts fading in or out are measured once they stand at full strength.
            if (!text || text->text().empty() || !(text->color().a > 0.99f) || !text->IsShown()) continue;
            const RectTransform* rt = text->rectTransform();
            const Canvas* canvas = text->canvas();
            if (!rt || !canvas) continue;
            const std::string name = Path(text->gameObject()) + " \"" + FirstLine(text->text()) + "\"";
            const float scale = RootScale(*canvas);
            const float css = static_cast<float>(text->drawnFontSize()) * scale / _phone.pixelRatio;
            const Rect ink = Ink(*text, *rt);
            if (BehindModal(drawn, i, ink.center())) continue;

            // Size.
            EXPECT_GE(css + 1e-3f, kMinTextCss) << name << " is " << css << " CSS px";
            const std::string shortName = Short(text->gameObject()) + " \"" + FirstLine(text->text()) + "\"";
            if (css < worst.smallestText) {
                std::ostringstream s;
                s << Round(css) << ", " << shortName << " at " << _phone.name;
                worst.smallestText = css, worst.text = s.str();
            }

            // Contrast against everything behind its ink (or against its halo).
            const float required = css >= kLargeBoldCss ? 3.0f : 4.5f;
            float lowest = 1e9f;
            const bool halo = text->outlineColor().a > 0.99f &&
                              text->outlineWidth() >= 0.06f * static_cast<float>(text->fontSize());
            for (const Vector2 p : SamplePoints(ink)) {
                for (const Color behind : Behind(drawn, i, p, view)) {
                    const Color under = halo ? Over(text->outlineColor(), behind) : behind;
                    lowest = std::min(lowest, Contrast(Over(text->color(), under), under));
                }
            }
            EXPECT_GE(lowest + 1e-3f, required) << name << " at " << css << " CSS px";
            if (lowest / required < worst.contrastMargin) {
                std::ostringstream s;
                s << Round(lowest) << ":1 (needs " << required << "), " << shortName << " at " << _phone.name;
                worst.contrastMargin = lowest / required, worst.contrast = s.str();
            }

            // Fits its rectangle and the screen (a pixel of rounding allowed).
            const Rect box = rt->worldRect();
            EXPECT_TRUE(ink.xMin() >= box.xMin() - 1 && ink.xMax() <= box.xMax() + 1 &&
                        ink.yMin() >= box.yMin() - 1 && ink.yMax() <= box.yMax() + 1)
                << name << " spills out of its rectangle: ink " << ink.width << " x " << ink.height
                << ", box " << box.width << " x " << box.height;
            EXPECT_TRUE(ink.xMin() >= -1 && ink.yMin() >= -1 && ink.xMax() <= _phone.width + 1 &&
                        ink.yMax() <= _phone.height + 1)
                << name << " leaves the screen";
            if (FollowsTheView(*text)) continue;
            const bool marker = OnTheBar(*text);
            for (const auto& [other, otherName, otherMarker] : inks) {
                if (!(marker && otherMarker)) {
                    EXPECT_FALSE(Overlap(ink, other)) << name << " overlaps " << otherName;
                }
            }
            inks.emplace_back(ink, name, marker);
        }

        // Buttons: the rectangle that catches the finger.
        std::vector<std::pair<Rect, std::string>> targets;
        for (Button* button : Object::FindObjectsOfType<Button>()) {
            const Graphic* g = button->targetGraphic();
            if (!g || !g->IsShown() || !button->interactable() || !g->raycastTarget()) continue;
            const RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            const std::string name = Path(button->gameObject());
            const Rect r = rt->worldRect();
            if (BehindModal(drawn, IndexOf(drawn, g), r.center())) continue;
            const float side = std::min(r.width, r.height) / _phone.pixelRatio;
            EXPECT_GE(side + 1e-3f, kMinTargetCss) << name << " is " << r.width / _phone.pixelRatio << " x "
                                                   << r.height / _phone.pixelRatio << " CSS px";
            EXPECT_TRUE(r.xMin() >= -1 && r.yMin() >= -1 && r.xMax() <= _phone.width + 1 &&
                        r.yMax() <= _phone.height + 1)
                << name << " leaves the screen";
            for (const auto& [other, otherName] : targets)
                EXPECT_FALSE(Overlap(r, other)) << name << " overlaps " << otherName;
            targets.emplace_back(r, name);
            if (side < worst.smallestTarget) {
                std::ostringstream s;
                s << Round(r.width / _phone.pixelRatio) << " x " << Round(r.height / _phone.pixelRatio)
                  << ", " << Short(button->gameObject()) << " at " << _phone.name;
                worst.smallestTarget = side, worst.target = s.str();
            }
        }
    }

    const std::map<std::string, Worst>& worst() const { return _worst; }

private:
    // Texts pinned to racers in the 3D view (pop-ups over the player, chips over rivals) move
    // with them and may pass each other; the chips keep apart by their own rule, tested with it.
    static bool FollowsTheView(const Text& text) {
        for (const Transform* t = &text.gameObject().transform(); t; t = t->parent())
            if (t->gameObject().name() == "Pop-ups" || t->gameObject().name() == "Rival Arrows") return true;
        return false;
    }
    // The initials on the progress bar's markers stand where their racers are in the race, so
    // racers level with each other (all of them at the start) share a place; they are kept off
    // every other text.
    static bool OnTheBar(const Text& text) {
        const Transform* parent = text.gameObject().transform().parent();
        const Transform* bar = parent ? parent->parent() : nullptr;
        return text.gameObject().name() == "Initial" && bar && bar->gameObject().name() == "Progress Bar";
    }
    // "Shuffle Button" for its label, the object's own name otherwise: enough to find it.
    static std::string Short(const GameObject& go) {
        const Transform* parent = go.transform().parent();
        return go.name() == "Label" && parent ? parent->gameObject().name() + " label" : go.name();
    }
    static std::string FirstLine(const std::string& s) {
        return s.substr(0, std::min(s.find('\n'), std::size_t{24}));
    }
    static float Round(float v) { return std::round(v * 10.0f) / 10.0f; }
    static std::size_t IndexOf(const std::vector<Graphic*>& drawn, const Graphic* g) {
        return static_cast<std::size_t>(std::find(drawn.begin(), drawn.end(), g) - drawn.begin());
    }
    static float RootScale(const Canvas& canvas) {
        const Canvas* root = &canvas;
        for (const Transform* t = canvas.gameObject().transform().parent(); t; t = t->parent())
            if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
        return root->scaleFactor();
    }

    Rect Ink(const Text& text, const RectTransform& rt) { return TextInk(text, rt, _font); }

    static std::vector<Vector2> SamplePoints(const Rect& r) {
        const float ix = r.width * 0.2f, iy = r.height * 0.25f;
        return {r.center(),
                {r.xMin() + ix, r.yMin() + iy},
                {r.xMax() - ix, r.yMin() + iy},
                {r.xMin() + ix, r.yMax() - iy},
                {r.xMax() - ix, r.yMax() - iy}};
    }

    static bool Covers(const Image& image, Vector2 p) {
        const RectTransform* rt = image.rectTransform();
        if (!rt || !(image.color().a > 0.0f)) return false;
        if (image.imageType() == ImageType::Filled && !(image.fillAmount() > 0.0f)) return false;
        const Rect r = rt->worldRect();
        if (!(p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax())) return false;
        const Sprite* sprite = image.sprite();
        if (sprite && sprite->shape() == SpriteShape::Disc) {
            const float dx = (p.x - r.center().x) / (r.width * 0.5f),
                        dy = (p.y - r.center().y) / (r.height * 0.5f);
            return dx * dx + dy * dy <= 1.0f;
        }
        return true;
    }

    // The colours the point can have under graphic `index`: the view's extremes with every image
    // drawn before it composed on top.
    static std::vector<Color> Behind(const std::vector<Graphic*>& drawn, std::size_t index, Vector2 p,
                                     std::vector<Color> colours) {
        for (std::size_t j = 0; j < index; ++j) {
            const Image* image = dynamic_cast<const Image*>(drawn[j]);
            if (!image || !Covers(*image, p)) continue;
            for (Color& c : colours)
                c = Over(image->color(), c);
        }
        return colours;
    }

    // Under a shade drawn later that spans the screen: a window is open over it.
    bool BehindModal(const std::vector<Graphic*>& drawn, std::size_t index, Vector2 p) const {
        for (std::size_t j = index + 1; j < drawn.size(); ++j) {
            const Image* image = dynamic_cast<const Image*>(drawn[j]);
            if (!image || !Covers(*image, p)) continue;
            const Rect r = image->rectTransform()->worldRect();
            if (r.width >= _phone.width - 1 && r.height >= _phone.height - 1) return true;
        }
        return false;
    }

    const Phone& _phone;
    FontAtlas& _font;
    std::map<std::string, Worst> _worst;
};

void ClickNamed(Harness& h, const std::string& name) {
    for (Button* button : Object::FindObjectsOfType<Button>()) {
        if (button->gameObject().name() != name || !button->gameObject().activeInHierarchy()) continue;
        const Graphic* g = button->targetGraphic();
        ASSERT_NE(g, nullptr) << name;
        h.Click(Harness::ScreenCenter(*g->rectTransform()));
        h.Step();
        return;
    }
    ADD_FAILURE() << "no active button " << name;
}

const char* ScreenNow() {
    if (GameObject::Find("Start Button")) return "start";
    return GameObject::Find("Countdown") ? "countdown" : "race";
}

class RaceLegibility : public ::testing::TestWithParam<bool> {};

TEST_P(RaceLegibility, EveryTextReadsAndEveryButtonTakesAFingerOnEveryScreen) {
    const bool large = GetParam();
    // The worst of each screen over every phone, by text size then screen, for the table.
    static std::map<std::pair<bool, std::string>, Worst> table;
    for (const Phone& phone : kPhones) {
        SCOPED_TRACE(std::string(phone.name) + (large ? ", large text" : ""));
        Harness h{Harness::Options{.screenWidth = phone.width, .screenHeight = phone.height}};
        RegisterGameTypes();
        GameSettings settings;
        settings.howToPlaySeen = true;
        settings.largeText = large;
        GameSettings::Apply(settings);
        FontAtlas font;
        std::string error;
        ASSERT_TRUE(font.Build(AssetDatabase::ReadFile(GLRenderer::kFontPath), error)) << error;
        Walker walk(phone, font);

        h.LoadBuildIndex(0);
        h.Step(2);
        walk.Check("start");
        for (const char* level : {"Easy", "Hard", "Normal"}) {
            ClickNamed(h, level);
            walk.Check("start");
        }
        ClickNamed(h, "Settings Button");
        walk.Check("settings");
        ClickNamed(h, "Done");
        ClickNamed(h, "Help Button");
        walk.Check("help");
        ClickNamed(h, "Got It");

        // The countdown, then a race played by a quick robot until it is decided, looked at every
        // fifth of a second (letters marked, words judged, pop-ups, arrows, warnings).
        RobotPlayer robot(RobotPlayer::Settings{.thinkSecondsMin = 0.4f, .thinkSecondsMax = 0.9f, .seed = 3});
        auto* manager = Object::FindObjectOfType<DemoManager>();
        ASSERT_NE(manager, nullptr);
        const float frame = 1.0f / 60.0f;
        bool paused = false;
        for (int i = 0; i < 60 * 300 && !manager->GameOver(); ++i) {
            robot.BeforeFrame(frame);
            h.StepWith(frame);
            if (i % 12 == 0) walk.Check(ScreenNow());
            if (!paused && Time::time() > 20.0f) {
                paused = true;
                ClickNamed(h, "Pause Button");
                walk.Check("pause");
                ClickNamed(h, "Resume");
            }
        }
        ASSERT_TRUE(manager->GameOver());
        h.StepSeconds(1.5f);
        walk.Check("end");

        // Again through "Play again", with a player who never plays: the bots near the finish
        // (the warning), finish one by one, and the defeat window.
        ClickNamed(h, "Play Again");
        h.Step();
        ClickNamed(h, "Start Button");
        manager = Object::FindObjectOfType<DemoManager>();
        ASSERT_NE(manager, nullptr);
        for (int i = 0; i < 60 * 300 && !manager->GameOver(); ++i) {
            h.StepWith(frame);
            if (i % 30 == 0) walk.Check(ScreenNow());
        }
        ASSERT_TRUE(manager->GameOver());
        h.StepSeconds(1.5f);
        walk.Check("end");

        for (const auto& [screen, worst] : walk.worst()) {
            Worst& row = table[{large, screen}];
            if (worst.contrastMargin < row.contrastMargin)
                row.contrastMargin = worst.contrastMargin, row.contrast = worst.contrast;
            if (worst.smallestText < row.smallestText)
                row.smallestText = worst.smallestText, row.text = worst.text;
            if (worst.smallestTarget < row.smallestTarget)
                row.smallestTarget = worst.smallestTarget, row.target = worst.target;
        }
    }

    if (const char* path = std::getenv("WORDRACE_LEGIBILITY_TABLE"); path && large) {
        std::ofstream out(path);
        out << "| screen | text size | lowest contrast (needed) | smallest text, CSS px | smallest target, "
               "CSS px |\n"
               "|---|---|---|---|---|\n";
        for (const char* screen : {"start", "settings", "help", "countdown", "race", "pause", "end"})
            for (const bool big : {false, true}) {
                const auto it = table.find({big, screen});
                if (it == table.end()) continue;
                const Worst& w = it->second;
                out << "| " << screen << " | " << (big ? "large" : "normal") << " | " << w.contrast << " | "
                    << w.text << " | " << (w.target.empty() ? "no buttons" : w.target) << " |\n";
            }
    }
}

INSTANTIATE_TEST_SUITE_P(TextSizes, RaceLegibility, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Large" : "Normal"; });

} // namespace
