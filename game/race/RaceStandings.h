#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

class Climber;

namespace Engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
template <typename T>
struct Fields;
} // namespace Engine

// Who is where, on the progress bar: each of `_racers` has its marker (the same index in
// `_markers`, children of `_track`, coloured in the scene) placed along the track by its
// progress from its start to the finish line; `_placeText` shows the player's live place
// ("1st", "2nd", ...), settled the frame the player is through, and the marker of the bot
// nearest the finish, among those within `_warningFraction` of it and not yet through, pulses,
// with `_warningText` naming it, until the race is decided.
//
// A bot through the finish keeps its marker on the finish, the n-th of them (in the order they
// came through) moved by the n-th of `_finishedOffsets` so that none hides another, with the
// marker's child named "Finished" switched on; `_announceText` says "Max finished 2nd" for
// `_announceSeconds` (scaled time, so a paused race holds it), with `_announcePanel`, its
// backing, shown while it does; bots through together are told one after the other.
//
// Progress is the climber's distance along z from where it started to `_finishLine`, 0..1. The
// place counts the bots ahead of the player: through the finish, or farther along; a tie goes to
// the player.
class RaceStandings : public Engine::Behaviour {
public:
    static void Reflect(Engine::Fields<RaceStandings>& fields);

    // 0..1 along the track; 1 for a finished climber.
    float Progress(const Climber& climber) const;
    int PlayerPlace() const { return _place; }
    // "1st", "2nd", "3rd", "4th", ... "11th", "12th", "13th", "21st".
    static std::string Ordinal(int place);
    // "st", "nd", "rd" or "th": the ending of the place's ordinal, for callers that must not allocate.
    static const char* OrdinalSuffix(int place);
    // The racer whose marker pulses, or nullptr.
    const Climber* Warned() const { return _warned; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Transform> _finishLine;
    Engine::Ref<Climber> _player;
    std::vector<Engine::Ref<Climber>> _racers;
    std::vector<Engine::Ref<Engine::RectTransform>> _markers;
    Engine::Ref<Engine::RectTransform> _track;
    Engine::Ref<Engine::Text> _placeText;
    Engine::Ref<Engine::Text> _warningText;
    float _warningFraction = 0.9f;
    float _pulseHertz = 2.5f;
    float _pulseScale = 1.4f;
    // Canvas units kept free at each end of the track.
    float _trackInset = 22.0f;
    // From the finish, in canvas units, for the first bot through, the second, ...; the last one
    // serves those after it. None: all stand on the finish itself.
    std::vector<Engine::Vector2> _finishedOffsets;
    Engine::Ref<Engine::Text> _announceText;
    Engine::Ref<Engine::GameObject> _announcePanel;
    float _announceSeconds = 2.0f;

    std::vector<Engine::Vector3> _markerScales;
    std::vector<Engine::Vector2> _markerPlaces; // as the scene put them, before any move
    std::vector<Engine::Ref<Engine::GameObject>> _finishedMarks;
    std::vector<const Climber*> _finishOrder;
    std::size_t _announced = 0; // of _finishOrder, told or let pass
    const Climber* _announcing = nullptr;
    float _announceLeft = 0.0f;
    int _place = 1;
    bool _placeFrozen = false; // the player's place is settled once it is through
    const Climber* _warned = nullptr;
    float _pulseSeconds = 0.0f;
    // The warning's words, built here and in the text with room made when waking.
    static constexpr std::size_t WARNING_RESERVED = 96;
    std::string _warningLine;
    std::string _announceLine;

    void Announce(bool raceDecided);
};
