#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/openal/OpenALAudioDevice.h"
#include "engine/testing/Harness.h"
#include "game/GameTypes.h"
#include "game/autoplay/RobotPlayer.h"
#include "game/race/DemoManager.h"
#include "game/settings/Difficulty.h"
#include "game/stairs/FinishLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Engine;

namespace {

// The sound card's device, noting the wall time of every start so that the recording can be read
// sound by sound.
class TimedDevice : public AudioDevice {
public:
    struct Start {
        std::string clip;
        float gain;
        float pitch;
        double seconds; // since the device opened
    };

    explicit TimedDevice(std::unique_ptr<AudioDevice> inner) : _inner(std::move(inner)) {}

    const char* name() const override { return _inner->name(); }
    Voice Play(const AudioClip& clip, float gain, float pitch, bool loop) override {
        const Voice voice = _inner->Play(clip, gain, pitch, loop);
        if (voice != 0) starts.push_back({clip.name(), gain, pitch, Since()});
        return voice;
    }
    void Stop(Voice voice) override { _inner->Stop(voice); }
    bool IsPlaying(Voice voice) const override { return _inner->IsPlaying(voice); }
    void SetVoiceGain(Voice voice, float gain) override { _inner->SetVoiceGain(voice, gain); }
    void SetVoicePitch(Voice voice, float pitch) override { _inner->SetVoicePitch(voice, pitch); }
    void SetMasterGain(float gain) override { _inner->SetMasterGain(gain); }
    void SetPaused(bool paused) override { _inner->SetPaused(paused); }
    void ForgetClip(const AudioClip& clip) override { _inner->ForgetClip(clip); }

    double Since() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _opened).count();
    }

    std::vector<Start> starts;

private:
    std::unique_ptr<AudioDevice> _inner;
    std::chrono::steady_clock::time_point _opened = std::chrono::steady_clock::now();
};

// A WAV of 16-bit or 32-bit float samples, as one level per frame: the loudest channel for peaks,
// the mean square over the channels for levels.
struct Recording {
    int rate = 0;
    std::vector<float> peak;   // per frame, |sample| of the loudest channel, 1 = full scale
    std::vector<float> square; // per frame, the mean square over the channels

    // RMS in dBFS of the frames in [from, to) seconds (clipped to the recording).
    float Level(double from, double to) const {
        const auto begin =
            static_cast<std::size_t>(std::clamp(from * rate, 0.0, static_cast<double>(square.size())));
        const auto end =
            static_cast<std::size_t>(std::clamp(to * rate, 0.0, static_cast<double>(square.size())));
        if (end <= begin) return -200.0f;
        double sum = 0;
        for (std::size_t i = begin; i < end; ++i)
            sum += square[i];
        return 10.0f *
               static_cast<float>(std::log10(std::max(sum / static_cast<double>(end - begin), 1e-20)));
    }
    // Where a sound marked at `at` begins: the 5 ms with the largest rise over the 5 ms before
    // the last 5, from 30 ms before the mark to 45 ms after it.
    double Onset(double at) const {
        double onset = at;
        float rise = -1e9f;
        for (double t = at - 0.03; t <= at + 0.045; t += 0.0025) {
            const float r = Level(t, t + 0.005) - Level(t - 0.01, t - 0.005);
            if (r > rise) {
                rise = r;
                onset = t;
            }
        }
        return onset;
    }
    // The loudest 10 ms in [from, to) seconds, in dBFS.
    float LoudestTenMs(double from, double to) const {
        float best = -200.0f;
        for (double t = from; t + 0.01 <= to; t += 0.005)
            best = std::max(best, Level(t, t + 0.01));
        return best;
    }
};

std::uint32_t U32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// Reads the wave writer's file; on failure returns an empty recording and says why in `error`.
Recording ReadWav(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Recording r;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = "not a WAV file";
        return r;
    }
    int format = 0, channels = 0, bits = 0;
    std::size_t data = 0, dataBytes = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::size_t size = U32(b, at + 4);
        if (b.compare(at, 4, "fmt ") == 0 && at + 8 + 16 <= b.size()) {
            format = U16(b, at + 8);
            channels = U16(b, at + 10);
            r.rate = static_cast<int>(U32(b, at + 12));
            bits = U16(b, at + 22);
            if (format == 0xFFFE && size >= 26) format = U16(b, at + 8 + 24); // extensible: its subformat
        } else if (b.compare(at, 4, "data") == 0) {
            data = at + 8;
            dataBytes = std::min(size, b.size() - data);
        }
        at += 8 + size + (size & 1);
    }
    const bool isFloat = format == 3 && bits == 32, isShort = format == 1 && bits == 16;
    if (!(isFloat || isShort) || channels < 1 || r.rate <= 0 || data == 0) {
        error = "format " + std::to_string(format) + " of " + std::to_string(bits) + " bits";
        return r;
    }
    const std::size_t bytes = bits / 8, frames = dataBytes / (bytes * channels);
    r.peak.resize(frames);
    r.square.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        float loudest = 0, squares = 0;
        for (int c = 0; c < channels; ++c) {
            const std::size_t at = data + (f * channels + c) * bytes;
            float v;
            if (isFloat) {
                const std::uint32_t word = U32(b, at);
                std::memcpy(&v, &word, sizeof v);
            } else {
                v = static_cast<std::int16_t>(U16(b, at)) / 32768.0f;
            }
            loudest = std::max(loudest, std::fabs(v));
            squares += v * v;
        }
        r.peak[f] = loudest;
        r.square[f] = squares / channels;
    }
    return r;
}

float Median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -200.0f : v[v.size() / 2];
}

// A seeded race played in real time into OpenAL Soft's wave writer, then read back sound by
// sound: the stair pop is heard (as loud as the chime within 6 dB, standing out of what rings
// before it), the climb to the finish is never silent, the mix is loud and nothing reaches full
// scale. The finish is moved to 100 stairs so that the race takes some twenty seconds.
TEST(RaceMix, TheRecordedRaceIsLoudClearAndNeverAtFullScale) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("wordrace-mix-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path wav = folder / "race.wav", conf = folder / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\nfile = " << wav.string() << "\n";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", conf.c_str(), 1);

    std::vector<TimedDevice::Start> starts;
    {
        Difficulty::SetCurrent(Difficulty::Level::Normal);
        Harness h;
        RegisterGameTypes();
        h.SeedRandom(3);
        h.LoadBuildIndex(0);
        h.Step();
        FinishLine::MaxStairsCount = 100;
        auto card = OpenALAudioDevice::Open();
        ASSERT_NE(card, nullptr) << "OpenAL Soft's wave writer did not open";
        auto timed = std::make_unique<TimedDevice>(std::move(card));
        TimedDevice* device = timed.get();
        Audio::SetDevice(std::move(timed));

        RobotPlayer::Settings settings;
        settings.thinkSecondsMin = 1.0f;
        settings.thinkSecondsMax = 1.5f;
        settings.dragScreensPerSecond = 2.0f;
        settings.seed = 3;
        RobotPlayer robot(settings);
        auto* manager = Object::FindObjectOfType<DemoManager>();
        const float frame = 1.0f / 60.0f;
        const auto begin = std::chrono::steady_clock::now();
        int afterDecision = -1;
        for (int i = 1; i < 60 * 90 && afterDecision != 0; ++i) {
            robot.BeforeFrame(frame);
            h.StepWith(frame);
            if (afterDecision > 0) --afterDecision;
            if (afterDecision < 0 && manager->GameOver()) afterDecision = 120; // the outcome rings out
            std::this_thread::sleep_until(begin + std::chrono::duration<double>(i * frame));
        }
        ASSERT_TRUE(manager->GameOver()) << "the race was not decided";
        starts = device->starts;
        Audio::SetDevice(nullptr); // closes the file
    }
    std::string error;
    const Recording r = ReadWav(wav, error);
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(error.empty()) << wav << ": " << error;

    const float loudest = *std::max_element(r.peak.begin(), r.peak.end());
    EXPECT_LT(loudest, 32767.0f / 32768.0f)
        << "a sample at full scale: " << 20 * std::log10(loudest) << " dBFS";

    // The file's clock against the starts': the first sound (a countdown tick) begins where the
    // file first leaves silence.
    ASSERT_FALSE(starts.empty());
    const auto firstSound = std::find_if(r.peak.begin(), r.peak.end(), [](float p) { return p > 1e-3f; });
    ASSERT_NE(firstSound, r.peak.end()) << "a silent recording";
    const double offset = static_cast<double>(firstSound - r.peak.begin()) / r.rate - starts.front().seconds;

    // Each chime, and each first pop of a word (the loudest of its run): its delay after the chime,
    // its level and how far it rises over what rang just before it. The file's mixing steps leave
    // a start up to some 25 ms either way of its mark.
    std::vector<float> chimes, pops, popContrast;
    double popAfterChime = 1e9;
    double lastChime = -1, outcome = -1, firstStep = -1;
    int steps = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const TimedDevice::Start& s = starts[i];
        const double at = s.seconds + offset;
        if (s.clip == "word_accept.wav") {
            chimes.push_back(r.LoudestTenMs(at - 0.03, at + 0.1));
            lastChime = at;
        } else if (s.clip == "stair_pop.wav" && (i == 0 || starts[i - 1].clip != "stair_pop.wav")) {
            const double onset = r.Onset(at);
            const float level = r.LoudestTenMs(onset, onset + 0.04);
            pops.push_back(level);
            popContrast.push_back(level - r.Level(onset - 0.03, onset - 0.005));
            if (lastChime >= 0) popAfterChime = std::min(popAfterChime, at - lastChime);
        } else if (s.clip == "climb_step.wav") {
            if (firstStep < 0) firstStep = at;
            ++steps;
        } else if (s.clip == "race_win.wav" || s.clip == "race_defeat.wav") {
            outcome = at;
        }
    }
    std::printf(
        "race mix: peak %.1f dBFS; chime %.1f dBFS, pop %.1f dBFS (%.1f dB over what rings before it), "
        "median of %zu and %zu\n",
        20 * std::log10(loudest), Median(chimes), Median(pops), Median(popContrast), chimes.size(),
        pops.size());
    ASSERT_GE(chimes.size(), 5u);
    ASSERT_GE(pops.size(), 5u);
    EXPECT_NEAR(Median(pops), Median(chimes), 6.0f) << "the pop against the chime, in dB";
    EXPECT_GE(popAfterChime, 0.15) << "s from a chime to its first pop: the pop needs its own moment";
    EXPECT_GE(Median(popContrast), 3.0f) << "dB the pop rises above what rings before it";

    // From the last word to the outcome every quarter second holds a sound.
    ASSERT_GT(outcome, lastChime);
    EXPECT_GE(steps, 3) << "the climb to the finish";
    double silent = -1;
    for (double t = lastChime; t + 0.25 <= outcome && silent < 0; t += 0.05)
        if (r.Level(t, t + 0.25) <= -45.0f) silent = t - lastChime;
    EXPECT_LT(silent, 0) << "a silent quarter second " << silent << " s after the last word, "
                         << outcome - lastChime << " s before the outcome";

    // The sounding part of the mix (50 ms blocks above -50 dBFS); the sounds before these were
    // at about -21 dBFS.
    double energy = 0;
    int blocks = 0;
    for (double t = 0; (t + 0.05) * r.rate <= r.square.size(); t += 0.05) {
        const float level = r.Level(t, t + 0.05);
        if (level > -50.0f) {
            energy += std::pow(10.0, level / 10.0);
            ++blocks;
        }
    }
    ASSERT_GT(blocks, 0);
    std::printf("race mix: RMS %.1f dBFS over %.1f s sounding\n", 10.0 * std::log10(energy / blocks),
                blocks * 0.05);
    EXPECT_GT(10.0 * std::log10(energy / blocks), -17.0) << "dBFS RMS of the sounding mix";
}

} // namespace
