#include "game/GameTypes.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

// The racers' colours as a player with a colour-vision deficiency sees them: each colour is taken
// to linear RGB, put through the dichromat simulation of Machado, Oliveira and Fernandes (2009)
// at full severity, and the pairs compared by CIEDE2000 in CIELAB (D65).
//
// The bar: at least 20. About 2 is a just-noticeable difference side by side; 10 tells large
// patches apart at a glance, and marks as small as the bar's markers need about twice that to be
// named apart rather than merely seen to differ (colour differences shrink with the mark's
// size). The player's yellow and the red rival of the palette before came to 15 under
// deuteranopia: the pair the player's report saw as one.

namespace {

using Rgb = std::array<double, 3>;
using Lab = std::array<double, 3>;

double ToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Rgb Parse(const std::string& hex) {
    EXPECT_TRUE(hex.size() >= 7 && hex[0] == '#') << hex;
    Rgb rgb{};
    for (int i = 0; i < 3; ++i)
        rgb[i] = ToLinear(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0);
    return rgb;
}

struct Vision {
    const char* name;
    double m[3][3];
};

constexpr Vision VISIONS[] = {
    {"normal vision", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"protanopia",
     {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}},
    {"deuteranopia",
     {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}},
    {"tritanopia",
     {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}},
};

Rgb Simulate(const Vision& v, const Rgb& c) {
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(v.m[i][0] * c[0] + v.m[i][1] * c[1] + v.m[i][2] * c[2], 0.0, 1.0);
    return out;
}

Lab ToLab(const Rgb& c) {
    const double x = (0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2]) / 0.95047;
    const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    const double z = (0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2]) / 1.08883;
    auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double Ciede2000(const Lab& p, const Lab& q) {
    constexpr double PI = 3.14159265358979323846;
    auto rad = [](double d) { return d * PI / 180.0; };
    auto deg = [](double r) { return r * 180.0 / PI; };
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * p[1], a2 = (1.0 + g) * q[1];
    const double c1p = std::hypot(a1, p[2]), c2p = std::hypot(a2, q[2]);
    auto hue = [&](double b, double a) {
        const double h = deg(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = c1p == 0.0 ? 0.0 : hue(p[2], a1), h2 = c2p == 0.0 ? 0.0 : hue(q[2], a2);
    double dh = 0.0;
    if (c1p * c2p != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0) dh -= 360.0;
        if (dh < -180.0) dh += 360.0;
    }
    const double dL = q[0] - p[0], dC = c2p - c1p;
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2.0));
    const double lMean = (p[0] + q[0]) / 2.0, cMean = (c1p + c2p) / 2.0;
    double hMean = h1 + h2;
    if (c1p * c2p != 0.0) {
        hMean = std::abs(h1 - h2) <= 180.0 ? (h1 + h2) / 2.0
                : h1 + h2 < 360.0          ? (h1 + h2 + 360.0) / 2.0
                                           : (h1 + h2 - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(rad(hMean - 30.0)) + 0.24 * std::cos(rad(2.0 * hMean)) +
                     0.32 * std::cos(rad(3.0 * hMean + 6.0)) - 0.20 * std::cos(rad(4.0 * hMean - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
    const double cMeanP7 = std::pow(cMean, 7.0);
    const double rc = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7.0)));
    const double sl =
        1.0 + 0.015 * (lMean - 50.0) * (lMean - 50.0) / std::sqrt(20.0 + (lMean - 50.0) * (lMean - 50.0));
    const double sc = 1.0 + 0.045 * cMean, sh = 1.0 + 0.015 * cMean * t;
    const double rt = -std::sin(rad(2.0 * dTheta)) * rc;
    return std::sqrt((dL / sl) * (dL / sl) + (dC / sc) * (dC / sc) + (dH / sh) * (dH / sh) +
                     rt * (dC / sc) * (dH / sh));
}

double Distance(const Vision& v, const std::string& a, const std::string& b) {
    return Ciede2000(ToLab(Simulate(v, Parse(a))), ToLab(Simulate(v, Parse(b))));
}

constexpr double LEAST_DISTANCE = 20.0;

// Pairs from the published test data of the formula (Sharma, Wu and Dalal, 2005), which trip
// the hue and rotation terms that a slip in the formula gets wrong.
TEST(RacerColours, TheColourDistanceMatchesThePublishedPairs) {
    struct Case {
        Lab p, q;
        double expected;
    } cases[] = {{{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
                 {{50.0, -1.0, 2.0}, {50.0, 0.0, 0.0}, 2.3669},
                 {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
                 {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
                 {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
                 {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441}};
    for (const Case& c : cases)
        EXPECT_NEAR(Ciede2000(c.p, c.q), c.expected, 1e-4);
}

TEST(RacerColours, ThePairTheReportSawAsOneFallsBelowTheBar) {
    EXPECT_LT(Distance(VISIONS[2], "#F6AE2D", "#E94F37"), LEAST_DISTANCE);
    EXPECT_GT(Distance(VISIONS[0], "#F6AE2D", "#E94F37"), LEAST_DISTANCE);
}

// Each racer's colours as the race scene gives them: its stairs (both colours of its theme),
// its climber's body and its marker on the bar; every pair of racers apart in each role.
TEST(RacerColours, EveryPairOfRacersStaysApartInEveryVision) {
    Engine::Harness h;
    const nlohmann::json scene = nlohmann::json::parse(Engine::AssetDatabase::ReadFile("scenes/race.json"));
    auto object = [&](const std::string& id) -> const nlohmann::json& {
        for (const nlohmann::json& o : scene["objects"])
            if (o["id"] == id) return o;
        ADD_FAILURE() << "no object " << id;
        static const nlohmann::json none = nlohmann::json::object();
        return none;
    };
    auto component = [](const nlohmann::json& o, const std::string& type) -> nlohmann::json {
        for (const nlohmann::json& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == type) return c;
        return nlohmann::json::object();
    };
    auto asset = [](const std::string& path) {
        return nlohmann::json::parse(Engine::AssetDatabase::ReadFile(path));
    };
    struct Racer {
        const char* name;
        const char* climber;
        const char* stairTemplate;
        const char* markerColour; // the image that carries the marker's colour
    } racers[] = {{"player", "playerClimber", "playerStairTemplate", "playerMarker"},
                  {"Max", "bot1Climber", "bot1StairTemplate", "bot1MarkerShape"},
                  {"Kai", "bot2Climber", "bot2StairTemplate", "bot2MarkerShape"},
                  {"Zoe", "bot3Climber", "bot3StairTemplate", "bot3MarkerShape"}};
    const char* roles[] = {"stairs", "light stairs", "climber", "marker"};
    std::vector<std::array<std::string, 4>> colours;
    for (const Racer& r : racers) {
        const nlohmann::json theme =
            asset(component(object(r.stairTemplate), "FloatingStair")["_theme"]["asset"].get<std::string>());
        const nlohmann::json& body = object(r.climber)["overrides"]["body"];
        const nlohmann::json material =
            asset(component(body, "MeshRenderer")["_material"]["asset"].get<std::string>());
        colours.push_back(
            {theme["_stairsColors"][0].get<std::string>(), theme["_stairsColors"][1].get<std::string>(),
             material["_colors"]["_Color"].get<std::string>(),
             component(object(r.markerColour), "Image")["_color"].get<std::string>().substr(0, 7)});
    }
    for (const Vision& vision : VISIONS)
        for (int role = 0; role < 4; ++role)
            for (std::size_t a = 0; a < colours.size(); ++a)
                for (std::size_t b = a + 1; b < colours.size(); ++b)
                    EXPECT_GE(Distance(vision, colours[a][role], colours[b][role]), LEAST_DISTANCE)
                        << vision.name << ", " << roles[role] << ": " << racers[a].name << " "
                        << colours[a][role] << " and " << racers[b].name << " " << colours[b][role];
}

} // namespace

namespace {

using namespace Engine;

// What sets a thing apart by its outline alone: a built-in mesh or a sprite's shape, turned or not.
std::string Outline(int shape, const Transform& t) {
    return std::to_string(shape) + "/" + std::to_string(std::lround(t.localEulerAngles().z) % 90);
}

// Without colour: each rival's marker has an outline and an initial of its own, the initial its
// name's, and its climber wears one hat no other racer wears.
TEST(RacersToldApart, EachRivalHasItsOwnMarkerShapeInitialAndHat) {
    RegisterGameTypes();
    Harness h;
    h.LoadBuildIndex(0);
    h.Step();
    std::set<std::string> markers, initials, hats;
    for (const char* name : {"Max", "Kai", "Zoe"}) {
        SCOPED_TRACE(name);
        const GameObject* climber = GameObject::Find(name);
        ASSERT_NE(climber, nullptr);
        std::vector<std::string> worn;
        for (const MeshRenderer* r : climber->GetComponentsInChildren<MeshRenderer>())
            if (r->gameObject().name().rfind("Hat", 0) == 0)
                worn.push_back(Outline(int(r->mesh()), r->transform()));
        ASSERT_EQ(worn.size(), 1u);
        hats.insert(worn[0]);

        const GameObject* marker = GameObject::Find(std::string(name) + " Marker");
        ASSERT_NE(marker, nullptr);
        const Transform* shape = marker->transform().Find("Shape");
        const Transform* initial = marker->transform().Find("Initial");
        ASSERT_TRUE(shape && initial);
        const Sprite* sprite = shape->gameObject().GetComponent<Image>()->sprite();
        markers.insert(Outline(sprite ? int(sprite->shape()) : -1, *shape));
        const std::string letter = initial->gameObject().GetComponent<Text>()->text();
        EXPECT_EQ(letter, std::string(1, name[0]));
        initials.insert(letter);
    }
    EXPECT_EQ(markers.size(), 3u);
    EXPECT_EQ(initials.size(), 3u);
    EXPECT_EQ(hats.size(), 3u);
    // The player: a ring on the bar, bare-headed.
    for (const MeshRenderer* r : GameObject::Find("Player")->GetComponentsInChildren<MeshRenderer>())
        EXPECT_NE(r->gameObject().name().rfind("Hat", 0), 0u) << r->gameObject().name();
}

} // namespace
