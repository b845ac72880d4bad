#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/race/DemoManager.h"
#include "game/race/PauseMenu.h"
#include "game/race/RaceStandings.h"
#include "game/settings/Difficulty.h"
#include "game/stairs/Climber.h"
#include "game/stairs/RivalIndicators.h"
#include "game/stairs/StaircaseAI.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace {

GameObject* Named(const std::string& name) {
    for (RectTransform* rect : Object::FindObjectsOfType<RectTransform>(true))
        if (rect->gameObject().name() == name) return &rect->gameObject();
    return nullptr;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + "]";
}

// Every image drawn for a marker, its finished mark included.
std::vector<const Image*> ImagesUnder(const GameObject& root) {
    std::vector<const Image*> images;
    for (const Image* image : Object::FindObjectsOfType<Image>())
        for (const Transform* t = &image->transform(); t; t = t->parent())
            if (t == &root.transform()) {
                images.push_back(image);
                break;
            }
    return images;
}

// The screen box of everything drawn for a racer: the corners of each of its unit meshes, within
// the camera's part of the screen.
Rect DrawnBox(const Climber& racer, const Camera& camera) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const MeshRenderer* mesh : racer.GetComponentsInChildren<MeshRenderer>()) {
        const Matrix4x4 m = mesh->transform().localToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                                corner & 4 ? 0.5f : -0.5f);
            const Vector3 p = camera.WorldToScreenPoint(m.MultiplyPoint(local));
            if (p.z <= 0.0f) continue;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    }
    const Rect view = camera.pixelRect();
    x0 = std::max(x0, view.xMin()), y0 = std::max(y0, view.yMin());
    x1 = std::min(x1, view.xMax()), y1 = std::min(y1, view.yMax());
    return x1 <= x0 || y1 <= y0 ? Rect() : Rect(x0, y0, x1 - x0, y1 - y0);
}

// Where the racers can be seen: the camera's part of the screen, less the wheel's panel where it
// lies across it (upright) and the bar over its top.
Rect RaceView(const Camera& camera, const Rect& wheelPanel, const Rect& bar) {
    Rect view = camera.pixelRect();
    auto across = [&](const Rect& r) { return r.xMin() < view.xMax() && r.xMax() > view.xMin(); };
    float bottom = view.yMin(), top = view.yMax();
    if (across(wheelPanel)) bottom = std::max(bottom, wheelPanel.yMax());
    if (across(bar)) top = std::min(top, bar.yMin());
    return Rect(view.x, bottom, view.width, top - bottom);
}

struct Bot {
    const char* name;
    Climber* climber;
    RectTransform* marker;
    GameObject* finishedMark;
    Text* chip;
};

// A seeded race, played by a robot slow enough that bots finish before it, looked at every
// half second on each of the phone sizes, upright and turned: the place, the markers and their
// finished marks, the warning, the chips and the news of each bot that finishes, then the
// badge's last word against the end window's.
class RaceInfoTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(RaceInfoTest, EveryHalfSecondTheBarTheWarningTheChipsAndTheNewsTellTheRaceAsItIs) {
    Difficulty::SetCurrent(Difficulty::Level::Normal);
    RegisterGameTypes();
    Harness h;
    h.SetScreenSize(GetParam().first, GetParam().second);
    h.SeedRandom(11);
    h.LoadBuildIndex(0);
    RobotPlayer robot(RobotPlayer::Settings{.thinkSecondsMin = 3.4f, .thinkSecondsMax = 4.2f, .seed = 4});
    auto* manager = Object::FindObjectOfType<DemoManager>();
    auto* standings = Object::FindObjectOfType<RaceStandings>();
    auto* chips = Object::FindObjectOfType<RivalIndicators>();
    ASSERT_NE(standings, nullptr);
    ASSERT_NE(chips, nullptr);
    Text* badge = Named("Place")->GetComponent<Text>();
    Text* warning = Named("Finish Warning")->GetComponent<Text>();
    Text* news = Named("Finish News Text")->GetComponent<Text>();
    GameObject* newsPanel = Named("Finish News");
    const RectTransform* pause = Named("Pause Button")->GetComponent<RectTransform>();
    const RectTransform* bar = Named("Progress Bar")->GetComponent<RectTransform>();
    const RectTransform* wheelPanel = Named("Word Entry")->GetComponent<RectTransform>();
    const RectTransform* badgeRect = Named("Place Badge")->GetComponent<RectTransform>();
    const Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    Climber* player = manager->Player();
    const Transform& finish = GameObject::Find("Finish Line")->transform();
    std::vector<Bot> bots;
    for (const char* name : {"Max", "Kai", "Zoe"}) {
        GameObject* marker = Named(std::string(name) + " Marker");
        ASSERT_NE(marker, nullptr) << name;
        Transform* mark = marker->transform().Find("Finished");
        ASSERT_NE(mark, nullptr) << name;
        bots.push_back({name, GameObject::Find(name)->GetComponent<Climber>(),
                        marker->GetComponent<RectTransform>(), &mark->gameObject(),
                        Named(std::string(name) + " Arrow")->GetComponent<Text>()});
    }
    std::vector<const GameObject*> markerRoots = {Named("Player Marker")};
    for (const Bot& bot : bots)
        markerRoots.push_back(&bot.marker->gameObject());
    auto progress = [&](const Climber* c) {
        return c->FinishLineReached() ? 1.0f
                                      : (c->transform().position().z - c->StartingPosition().z) /
                                            (finish.position().z - c->StartingPosition().z);
    };

    std::vector<const Bot*> finishOrder;
    std::map<std::string, float> finishedAt;
    // Each text the news showed, with when it came up and how long it stayed.
    struct Shown {
        std::string text;
        float from, to;
    };
    std::vector<Shown> newsShown;
    std::set<std::string> placesSeen;
    int pulses = 0, chipsSeen = 0, samplesWithAFinishedBot = 0;
    // Heads this near the view's edge may have crossed it since the chips were placed.
    const float edge = 0.02f * static_cast<float>(GetParam().second);
    const float frame = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 300 && !manager->GameOver(); ++i) {
        robot.BeforeFrame(frame);
        h.StepWith(frame);
        const float now = Time::time();
        for (const Bot& bot : bots)
            if (bot.climber->FinishLineReached() && !finishedAt.count(bot.name)) {
                finishedAt[bot.name] = now;
                finishOrder.push_back(&bot);
            }
        if (!news->text().empty()) {
            if (newsShown.empty() || newsShown.back().text != news->text() ||
                newsShown.back().to < now - frame * 1.5f)
                newsShown.push_back({news->text(), now, now});
            newsShown.back().to = now;
        }
        EXPECT_EQ(newsPanel->activeSelf(), !news->text().empty()) << "at " << now;
        if (i % 30 != 0 || manager->GameOver()) continue;
        SCOPED_TRACE("at " + std::to_string(now) + " s");

        int ahead = 0;
        const Bot* nearest = nullptr;
        for (const Bot& bot : bots) {
            const float p = progress(bot.climber);
            const bool through = bot.climber->FinishLineReached();
            ahead += through || p > progress(player) ? 1 : 0;
            if (!through && p >= 0.9f && (!nearest || p > progress(nearest->climber))) nearest = &bot;
            // Along the 840-unit bar, 34 units kept free at each end; bots through the finish
            // stand there, one above the other in the order they came.
            const Vector2 at = bot.marker->anchoredPosition();
            EXPECT_NEAR(at.x, 34.0f + 772.0f * std::clamp(p, 0.0f, 1.0f), 0.5f) << bot.name;
            if (through) {
                const auto nth =
                    std::find(finishOrder.begin(), finishOrder.end(), &bot) - finishOrder.begin();
                EXPECT_EQ(at.y, nth == 0 ? 0.0f : nth == 1 ? 58.0f : -58.0f) << bot.name;
            } else {
                EXPECT_EQ(at.y, 0.0f) << bot.name;
            }
            EXPECT_EQ(bot.finishedMark->activeInHierarchy(), through) << bot.name;
            // A chip is up exactly while a racing bot's head is out of the race view; it names
            // the bot and points the way it is from the player.
            const bool chipUp = bot.chip->gameObject().activeSelf();
            if (through) {
                EXPECT_FALSE(chipUp) << bot.name << " is through, its chip says " << bot.chip->text();
            } else {
                const Vector3 head = camera->WorldToScreenPoint(bot.climber->transform().position() +
                                                                Vector3(0.0f, 0.6f, 0.0f));
                const Rect view = RaceView(*camera, wheelPanel->worldRect(), bar->worldRect());
                const bool wellIn = head.z > 0.0f && head.x > view.xMin() + edge &&
                                    head.x < view.xMax() - edge && head.y > view.yMin() + edge &&
                                    head.y < view.yMax() - edge;
                const bool wellOut = head.z <= 0.0f || head.x < view.xMin() - edge ||
                                     head.x > view.xMax() + edge || head.y < view.yMin() - edge ||
                                     head.y > view.yMax() + edge;
                if (wellIn) {
                    EXPECT_FALSE(chipUp)
                        << bot.name << "'s head is in view at " << head.x << ", " << head.y << " of "
                        << Describe(view) << ", its chip says " << bot.chip->text();
                }
                if (wellOut) {
                    EXPECT_TRUE(chipUp) << bot.name << "'s head is out of view at " << head.x << ", "
                                        << head.y << " of " << Describe(view);
                }
            }
            if (chipUp) {
                ++chipsSeen;
                const int lead = chips->StairsAhead(*bot.climber);
                const std::string name = std::string(bot.name) + " ";
                const std::string label = bot.chip->text();
                ASSERT_EQ(label.substr(0, name.size()), name) << label;
                const char sign = label[name.size()];
                EXPECT_EQ(sign, lead > 0 ? '^' : lead < 0 ? 'v' : sign == '<' ? '<' : '>') << label;
                EXPECT_EQ(label.substr(name.size() + 2), std::to_string(std::abs(lead))) << label;
            }
            if (standings->Warned() == bot.climber) ++pulses;
        }
        samplesWithAFinishedBot += finishOrder.empty() ? 0 : 1;
        EXPECT_EQ(standings->Warned(), nearest ? nearest->climber : nullptr);
        EXPECT_EQ(warning->text(), nearest ? std::string(nearest->name) + " is near the finish!" : "");
        EXPECT_EQ(badge->text(), RaceStandings::Ordinal(ahead + 1));
        // The badge hides no racer.
        if (badgeRect->gameObject().activeInHierarchy())
            for (const Climber* racer : {bots[0].climber, bots[1].climber, bots[2].climber, player}) {
                const Rect drawn = DrawnBox(*racer, *camera);
                EXPECT_FALSE(Overlap(badgeRect->worldRect(), drawn))
                    << "the place badge " << Describe(badgeRect->worldRect()) << " covers "
                    << racer->gameObject().name() << " " << Describe(drawn);
            }
        placesSeen.insert(badge->text());

        // No two chips overlap.
        std::vector<const Text*> up;
        for (const Bot& bot : bots)
            if (bot.chip->gameObject().activeSelf()) up.push_back(bot.chip);
        for (std::size_t a = 0; a < up.size(); ++a)
            for (std::size_t b = a + 1; b < up.size(); ++b) {
                const Rect ra = up[a]->rectTransform()->worldRect(), rb = up[b]->rectTransform()->worldRect();
                EXPECT_FALSE(Overlap(ra, rb)) << up[a]->text() << " " << Describe(ra) << " and "
                                              << up[b]->text() << " " << Describe(rb);
            }
        // Nothing of the bar, its markers or their marks lies under the pause button.
        const Rect button = pause->worldRect();
        EXPECT_FALSE(Overlap(bar->worldRect(), button))
            << Describe(bar->worldRect()) << " " << Describe(button);
        for (const GameObject* root : markerRoots)
            for (const Image* image : ImagesUnder(*root))
                EXPECT_FALSE(Overlap(image->rectTransform()->worldRect(), button))
                    << root->name() << " " << Describe(image->rectTransform()->worldRect()) << " under "
                    << Describe(button);
    }
    ASSERT_TRUE(manager->GameOver());
    // The race this seed makes: two bots through before the player, who then finishes or not.
    ASSERT_GE(finishOrder.size(), 2u);
    EXPECT_GE(samplesWithAFinishedBot, 8);
    EXPECT_GE(placesSeen.size(), 2u);
    EXPECT_GT(pulses, 0);
    EXPECT_GT(chipsSeen, 0);

    // Each bot through before the race was decided was told, in turn, for two seconds: at once
    // if nothing else was being told, else right after.
    const float decidedAt = Time::time();
    std::vector<Shown> expected;
    float freeFrom = 0.0f;
    for (std::size_t k = 0; k < finishOrder.size(); ++k) {
        const float at = finishedAt[finishOrder[k]->name];
        if (!player->FinishLineReached() && k + 1 == bots.size()) break; // the last one decides
        const float from = std::max(at, freeFrom);
        if (from >= decidedAt - 2.0f * frame) break;
        expected.push_back(
            {std::string(finishOrder[k]->name) + " finished " + RaceStandings::Ordinal(int(k) + 1), from,
             std::min(from + 2.0f, decidedAt)});
        freeFrom = from + 2.0f;
    }
    ASSERT_EQ(newsShown.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(newsShown[k].text, expected[k].text);
        EXPECT_NEAR(newsShown[k].from, expected[k].from, 1.5f * frame) << newsShown[k].text;
        EXPECT_NEAR(newsShown[k].to - newsShown[k].from, expected[k].to - expected[k].from, 2.5f * frame)
            << newsShown[k].text;
    }

    // The badge's last word is the end window's.
    h.StepSeconds(1.0f);
    std::string placed;
    for (Text* text : Object::FindObjectsOfType<Text>())
        if (text->text().find("You placed") != std::string::npos) placed = text->text();
    EXPECT_NE(placed.find("You placed\n" + badge->text()), std::string::npos)
        << placed << " vs " << badge->text();
    Difficulty::SetCurrent(Difficulty::Level::Normal);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, RaceInfoTest,
                         ::testing::Values(std::pair{360, 640}, std::pair{390, 844}, std::pair{640, 360},
                                           std::pair{1080, 1920}, std::pair{2400, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

// Rivals left far behind have their chips along the bottom of the view, in two rows on a narrow
// phone, right where "Streak x3!" is called out: in no frame of its swell does it cover one.
TEST_P(RaceInfoTest, TheStreakCalloutCoversNoChipOfTheRivalsBehind) {
    Difficulty::SetCurrent(Difficulty::Level::Normal);
    RegisterGameTypes();
    Harness h;
    h.SetScreenSize(GetParam().first, GetParam().second);
    h.SeedRandom(11);
    h.LoadBuildIndex(0);
    for (StaircaseAI* bot : Object::FindObjectsOfType<StaircaseAI>())
        bot->SetEnabled(false);
    RobotPlayer robot(RobotPlayer::Settings{.thinkSecondsMin = 0.4f, .thinkSecondsMax = 0.9f, .seed = 3});
    auto* manager = Object::FindObjectOfType<DemoManager>();
    const RectTransform* callout = Named("Streak Callout")->GetComponent<RectTransform>();
    std::vector<const Text*> chips;
    for (const char* name : {"Max", "Kai", "Zoe"})
        chips.push_back(Named(std::string(name) + " Arrow")->GetComponent<Text>());
    int framesWithChips = 0;
    const float frame = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 200 && !manager->GameOver(); ++i) {
        robot.BeforeFrame(frame);
        h.StepWith(frame);
        if (!callout->gameObject().activeInHierarchy()) continue;
        for (const Text* chip : chips) {
            if (!chip->gameObject().activeSelf()) continue;
            ++framesWithChips;
            const Rect r = chip->rectTransform()->worldRect();
            EXPECT_FALSE(Overlap(callout->worldRect(), r))
                << "at " << Time::time() << " s the callout " << Describe(callout->worldRect()) << " covers "
                << chip->text() << " " << Describe(r);
        }
    }
    EXPECT_GT(framesWithChips, 0) << "no streak was called out while a chip was up";
    Difficulty::SetCurrent(Difficulty::Level::Normal);
}

// The news of a bot through the finish counts race time: a pause in the middle of it holds it,
// and it shows two seconds of racing in all.
TEST(RaceInfoPause, APauseHoldsTheFinishNews) {
    Difficulty::SetCurrent(Difficulty::Level::Normal);
    RegisterGameTypes();
    Harness h;
    h.SeedRandom(11);
    h.LoadBuildIndex(0);
    RobotPlayer robot(RobotPlayer::Settings{.thinkSecondsMin = 3.4f, .thinkSecondsMax = 4.2f, .seed = 4});
    auto* manager = Object::FindObjectOfType<DemoManager>();
    auto* menu = Object::FindObjectOfType<PauseMenu>();
    Text* news = Named("Finish News Text")->GetComponent<Text>();
    const float frame = 1.0f / 60.0f;
    for (int i = 0; i < 60 * 300 && news->text().empty() && !manager->GameOver(); ++i) {
        robot.BeforeFrame(frame);
        h.StepWith(frame);
    }
    ASSERT_FALSE(news->text().empty()) << "no bot finished first";
    const std::string told = news->text();
    float shown = Time::deltaTime();
    h.StepSeconds(0.5f);
    shown += 0.5f;
    menu->Pause();
    h.StepSeconds(5.0f);
    EXPECT_EQ(news->text(), told);
    menu->Resume();
    for (int i = 0; i < 60 * 10 && news->text() == told; ++i) {
        h.StepWith(frame);
        if (news->text() == told) shown += Time::deltaTime();
    }
    EXPECT_NEAR(shown, 2.0f, 2.5f * frame);
}

} // namespace
