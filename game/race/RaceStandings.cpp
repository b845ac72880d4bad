/*
 * Ranks the racers every frame and shows the result as the player's place, a warning about a bot
 * close to the finish, announcements of arrivals and markers along a track. LateUpdate does this
 * in one pass, with Progress putting every racer on the same scale from 0 to 1. Arrivals are added
 * to _finishOrder before Announce and the marker loop read it, so both see those of the current
 * frame. Awake must come first, because it fills the lists that are read by marker index. The
 * player's arrival fixes the place and ends warnings and announcements.
 */
#include "game/race/RaceStandings.h"

#include "game/settings/GameSettings.h"

#include "game/stairs/Climber.h"

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

void RaceStandings::Reflect(Engine::Fields<RaceStandings>& fields) {
    fields.Name("RaceStandings");
    fields.Field("_finishLine", &RaceStandings::_finishLine);
    fields.Field("_player", &RaceStandings::_player);
    fields.Field("_racers", &RaceStandings::_racers);
    fields.Field("_markers", &RaceStandings::_markers);
    fields.Field("_track", &RaceStandings::_track);
    fields.Field("_placeText", &RaceStandings::_placeText);
    fields.Field("_warningText", &RaceStandings::_warningText);
    fields.Field("_warningFraction", &RaceStandings::_warningFraction);
    fields.Field("_pulseHertz", &RaceStandings::_pulseHertz);
    fields.Field("_pulseScale", &RaceStandings::_pulseScale);
    fields.Field("_trackInset", &RaceStandings::_trackInset);
    fields.Field("_finishedOffsets", &RaceStandings::_finishedOffsets);
    fields.Field("_announceText", &RaceStandings::_announceText);
    fields.Field("_announcePanel", &RaceStandings::_announcePanel);
    fields.Field("_announceSeconds", &RaceStandings::_announceSeconds);
}

void RaceStandings::Awake() {
    if (_markers.size() != _racers.size())
        Engine::Debug::LogWarning("RaceStandings \"" + name() + "\" has " + std::to_string(_racers.size()) +
                                  " racers but " + std::to_string(_markers.size()) +
                                  " markers: racers without one are not shown");
    _markerScales.clear();
    _markerPlaces.clear();
    _finishedMarks.clear();
    for (const auto& marker : _markers) {
        _markerScales.push_back(marker ? marker->localScale() : Engine::Vector3::one());
        _markerPlaces.push_back(marker ? marker->anchoredPosition() : Engine::Vector2());
        // The child is optional; a marker without it gets an empty entry, and the mark is skipped
        // later.
        Engine::Transform* mark = marker ? marker->Find("Finished") : nullptr;
        _finishedMarks.emplace_back(mark ? &mark->gameObject() : nullptr);
        if (mark) mark->gameObject().SetActive(false);
    }
    _finishOrder.clear();
    _finishOrder.reserve(_racers.size());
    // Clearing a string keeps its capacity, so a line that fits is rebuilt during the race without
    // a new allocation.
    _warningLine.reserve(WARNING_RESERVED);
    if (Engine::Text* warning = _warningText.Get()) {
        warning->Reserve(WARNING_RESERVED);
        warning->SetText("");
    }
    _announceLine.reserve(WARNING_RESERVED);
    if (Engine::Text* announce = _announceText.Get()) {
        announce->Reserve(WARNING_RESERVED);
        announce->SetText("");
    }
    if (Engine::GameObject* panel = _announcePanel.Get()) panel->SetActive(false);
}

const char* RaceStandings::OrdinalSuffix(int place) {
    const int lastTwo = place % 100, last = place % 10;
    // 11, 12 and 13 break the last-digit rule, in every hundred: 111 leaves 11 and takes "th",
    // while 21 goes on to "st".
    if (lastTwo >= 11 && lastTwo <= 13) return "th";
    return last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
}

std::string RaceStandings::Ordinal(int place) {
    return std::to_string(place) + OrdinalSuffix(place);
}

float RaceStandings::Progress(const Climber& climber) const {
    // Crossing the line counts as full progress wherever the climber then stands.
    if (climber.FinishLineReached()) return 1.0f;
    const Engine::Transform* finish = _finishLine.Get();
    // Without a finish line everyone still racing is level at 0, so only those already through
    // count as ahead.
    if (!finish) return 0.0f;
    const float start = climber.StartingPosition().z;
    const float length = finish->position().z - start;
    // Written as a negation so that a NaN length is caught as well as a zero or negative one.
    if (!(length > 0.0f)) return 1.0f;
    // Starting at z 2 with the finish at 22, a climber at 7 has covered 5 of 20, which is 0.25.
    // The clamp holds anyone behind the start at 0.
    return Engine::Mathf::Clamp01((climber.transform().position().z - start) / length);
}

// After the climbers have moved this frame.
void RaceStandings::LateUpdate() {
    const Climber* player = _player.Get();
    const float playerProgress = player ? Progress(*player) : 0.0f;
    const bool playerDone = player && player->FinishLineReached();

    int ahead = 0;
    const Climber* warned = nullptr;
    float warnedProgress = -1.0f;
    for (const auto& ref : _racers) {
        const Climber* racer = ref.Get();
        if (!racer || racer == player) continue;
        // Equal progress does not count as ahead, so at the start the player is 1st. With bots at
        // 0.5 and 0.7 and the player at 0.5, one is ahead and the place is 2nd.
        const float p = Progress(*racer);
        // Once the player is through, only those through already were ahead of it.
        ahead += (playerDone ? racer->FinishLineReached() : racer->FinishLineReached() || p > playerProgress)
                     ? 1
                     : 0;
        // Keeps only the foremost bot past the fraction; of two that are level, the one listed
        // first in _racers.
        if (!playerDone && !racer->FinishLineReached() && p >= _warningFraction && p > warnedProgress) {
            warned = racer;
            warnedProgress = p;
        }
    }
    // A decided race warns no more.
    if (playerDone) warned = nullptr;
    // The flag is tested before it is updated, so the frame in which the player arrives still
    // works out the place, and that value then holds. A bot that arrives in the same frame counts
    // as ahead.
    if (!_placeFrozen) _place = ahead + 1;
    _placeFrozen = playerDone;
    if (Engine::Text* text = _placeText.Get()) text->SetText(Ordinal(_place));

    // The text is rewritten only when the warned bot changes. Restarting the pulse lets the new
    // marker grow from its normal size without a jump.
    if (warned != _warned) {
        _pulseSeconds = 0.0f;
        _warningLine.clear();
        if (warned) (_warningLine += warned->gameObject().name()) += " is near the finish!";
        if (Engine::Text* warning = _warningText.Get()) warning->SetText(_warningLine);
    }
    _warned = warned;
    _pulseSeconds += Engine::Time::deltaTime();

    bool botsRacing = false;
    for (const auto& ref : _racers) {
        const Climber* racer = ref.Get();
        if (!racer) continue;
        botsRacing |= racer != player && !racer->FinishLineReached();
        // Each racer enters the order once. Those arriving in the same frame enter as they are
        // listed in _racers.
        if (racer->FinishLineReached() &&
            std::find(_finishOrder.begin(), _finishOrder.end(), racer) == _finishOrder.end())
            _finishOrder.push_back(racer);
    }
    // The race also counts as decided once no bot is still racing, so the last bot's arrival is
    // not announced.
    Announce(playerDone || !botsRacing);

    const Engine::RectTransform* track = _track.Get();
    const float width = track ? track->rect().width : 0.0f;
    for (std::size_t i = 0; i < _racers.size() && i < _markers.size(); ++i) {
        const Climber* racer = _racers[i].Get();
        Engine::RectTransform* marker = _markers[i].Get();
        if (!racer || !marker) continue;
        const float usable = std::max(0.0f, width - 2.0f * _trackInset);
        Engine::Vector2 at = _markerPlaces[i];
        // On a track 1000 wide with an inset of 20, progress 0.25 puts the marker at 20 + 960 *
        // 0.25 = 260. Only x is replaced here; y stays as the scene placed it.
        at.x = _trackInset + usable * Progress(*racer);
        const bool through = racer->FinishLineReached() && racer != player;
        if (through && !_finishedOffsets.empty()) {
            // Bots through the finish are stacked there in the order they came.
            std::size_t nth = 0;
            // The racer is found, because its arrival was recorded earlier in this frame.
            while (nth < _finishOrder.size() && _finishOrder[nth] != racer)
                ++nth;
            std::size_t botsBefore = 0;
            for (std::size_t k = 0; k < nth; ++k)
                botsBefore += _finishOrder[k] != player ? 1 : 0;
            // For the order bot, player, bot, the second bot has one bot before it and takes
            // offset 1. When there are more bots than offsets, the rest share the last one.
            at += _finishedOffsets[std::min(botsBefore, _finishedOffsets.size() - 1)];
        }
        if (at != marker->anchoredPosition()) marker->SetAnchoredPosition(at);
        if (Engine::GameObject* mark = _finishedMarks[i].Get()) {
            // Acting only on a change moves the marker to the front once, on arrival. Doing so
            // every frame would keep reshuffling the finished markers.
            if (mark->activeSelf() != through) {
                mark->SetActive(through);
                // Drawn over the markers of those still racing, who come up to the finish behind it.
                if (through) marker->SetAsLastSibling();
            }
        }
        float scale = 1.0f;
        if (racer == _warned && !GameSettings::ReducedMotion()) {
            // The wave starts at 0, reaches 1 after half a period and falls back, so at 2 Hz the
            // marker is largest after 0.25 seconds.
            const float wave = 0.5f - 0.5f * std::cos(2.0f * Engine::Mathf::PI * _pulseHertz * _pulseSeconds);
            scale = 1.0f + (_pulseScale - 1.0f) * wave;
        }
        // Written for unwarned markers too, which brings one back to its scene size when its
        // warning ends.
        marker->SetLocalScale(_markerScales[i] * scale);
    }
}

// Tells one arrival at a time; later ones wait in _finishOrder, with _announced counting those
// already dealt with. If two bots arrive together, the second is told when the first one's time is
// up.
void RaceStandings::Announce(bool raceDecided) {
    Engine::Text* text = _announceText.Get();
    Engine::GameObject* panel = _announcePanel.Get();
    const Climber* player = _player.Get();
    if (_announcing) {
        _announceLeft -= Engine::Time::deltaTime();
        // A decision cuts the current line short. When the time simply runs out, control goes on
        // below, so a waiting arrival can take over in the same frame.
        if (_announceLeft > 0.0f && !raceDecided) return;
        _announcing = nullptr;
        if (text) text->SetText("");
        if (panel) panel->SetActive(false);
    }
    // The end window tells a decided race; nothing is told after it.
    if (raceDecided) {
        // Marks waiting arrivals as dealt with, so none of them is told late.
        _announced = _finishOrder.size();
        return;
    }
    while (_announced < _finishOrder.size() && _finishOrder[_announced] == player)
        ++_announced;
    if (_announced == _finishOrder.size()) return;
    _announcing = _finishOrder[_announced];
    // Moved on before the text is built, because the count is then the finisher's place: index 0
    // gives 1 and reads "1st".
    ++_announced;
    _announceLeft = _announceSeconds;
    _announceLine.clear();
    ((_announceLine += _announcing->gameObject().name()) += " finished ") +=
        Ordinal(static_cast<int>(_announced));
    if (text) text->SetText(_announceLine);
    if (panel) panel->SetActive(true);
}
