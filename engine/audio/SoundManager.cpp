// The sound manager. Sections: state and helpers; opening and closing; clips; playing;
// pause and volumes; records and listeners.
#include "engine/audio/SoundManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/WavFile.h"
#include "engine/audio/internal/SdlAudioBackend.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// After input polling, before the game's Update: finished voices are gone when the game asks.
constexpr int UPDATE_ORDER = 100;
// Room for more voices than the SDL mixer has channels, made when the mixer opens: a start in
// play never grows the list.
constexpr size_t VOICE_ROOM = 32;

// Clips are looked up by the name the caller holds, without making a string of it.
struct NameHash {
    using is_transparent = void;
    // A string and a string_view of the same text have the same hash by the standard, which is
    // what lets a view find a key stored as a string.
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The manager's side of a sounding voice. It keeps the volume as asked for, so the effective one
// can be worked out again whenever a global setting changes, and its share of the clip keeps the
// name readable after the cache is cleared.
struct Voice {
    int id = 0;
    std::shared_ptr<const AudioClip> clip;
    AudioCategory category = AudioCategory::Sound;
    float volume = 1;
    bool loop = false;
    bool stopOnSceneChange = false;
    float applied = 0;  // the effective volume the mixer was last given
};

struct ManagerState {
    std::unique_ptr<IAudioBackend> backend;
    NullAudioBackend* nullBackend = nullptr;  // the same object when the back end is null
    // Goes up with each opening of a back end. A clip stamped with another number holds a handle
    // into a mixer that is gone.
    int generation = 0;
    std::string folder;  // empty: content/audio
    std::unordered_map<std::string, std::shared_ptr<AudioClip>, NameHash, std::equal_to<>> clips;
    // Names already logged as missing or unreadable.
    std::unordered_set<std::string, NameHash, std::equal_to<>> reported;
    std::vector<std::string> sceneClips;  // loaded at every scene load
    std::vector<Voice> voices;
    // Starts at 1 because 0 means "no voice". Neither Shutdown nor Reset sets it back, so an id
    // kept from an earlier mixer does not match a new voice.
    int nextVoice = 1;
    int musicVoice = 0;
    bool paused = false;
    float master = 1;
    // Indexed by the value of AudioCategory, so its size and order must follow that enum.
    std::array<float, 3> category{1, 1, 1};
    bool musicMuted = false;
    bool soundMuted = false;
    int systemId = 0;
    int sceneListenerId = 0;
    std::vector<std::pair<int, std::function<void(const AudioPlayRecord&)>>> listeners;
    int nextListener = 1;
};

// Never destroyed: closing the device from a static destructor would race SDL's own shutdown.
ManagerState& S() {
    static ManagerState* s = new ManagerState();
    return *s;
}

float Clamp01(float v) {
    // NaN needs its own test because std::clamp would hand it back unchanged.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

float EffectiveVolume(AudioCategory category, float volume) {
    const ManagerState& s = S();
    // Interface sounds share the mute switch of world sounds. Unmuted, the three factors multiply:
    // a voice at 0.5 in a category at 0.8 under a master of 0.5 plays at 0.2.
    bool muted = category == AudioCategory::Music ? s.musicMuted : s.soundMuted;
    if (muted) return 0;
    return Clamp01(volume) * s.category[static_cast<size_t>(category)] * s.master;
}

void Apply(Voice& v) {
    v.applied = EffectiveVolume(v.category, v.volume);
    S().backend->SetVolume(v.id, v.applied);
}

void Relevel() {
    ManagerState& s = S();
    // Before the mixer opens there is nothing to adjust; the stored settings take effect when a
    // voice starts.
    if (!s.backend) return;
    for (Voice& v : s.voices) Apply(v);
}

// Drops the voices that the back end says have ended, then forgets the music voice if it was among
// them. Queries call this first, so they don't report a sound that ended since the last update.
void Prune() {
    ManagerState& s = S();
    if (!s.backend) return;
    std::erase_if(s.voices, [&](const Voice& v) { return !s.backend->IsPlaying(v.id); });
    if (s.musicVoice && std::none_of(s.voices.begin(), s.voices.end(),
                                     [&](const Voice& v) { return v.id == s.musicVoice; })) {
        s.musicVoice = 0;
    }
}

void StopVoice(int id) {
    ManagerState& s = S();
    // Accepting 0 lets StartVoice pass musicVoice without asking whether any music is on.
    if (!s.backend || id == 0) return;
    s.backend->Stop(id);
    std::erase_if(s.voices, [id](const Voice& v) { return v.id == id; });
    if (s.musicVoice == id) s.musicVoice = 0;
}

void LoadSceneClips() {
    // An unset entry of the sound list plays nothing; it is not a clip to warn about.
    for (const std::string& name : S().sceneClips) {
        if (!name.empty()) SoundManager::LoadClip(name);
    }
}

void OnSceneLoaded() {
    // The ids are collected first because StopVoice erases from the list being walked.
    std::vector<int> stop;
    for (const Voice& v : S().voices) {
        if (v.stopOnSceneChange) stop.push_back(v.id);
    }
    for (int id : stop) StopVoice(id);
    LoadSceneClips();
}

std::string Lower(std::string text) {
    // The character goes through unsigned char because tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void Open(bool headless) {
    ManagerState& s = S();
    // The first opening decides the back end; later calls change nothing until Shutdown.
    if (s.backend) return;
    std::string kind = Lower(Settings::GetString("audio.backend", "sdl"));
    if (kind != "sdl" && kind != "null") {
        Log::Warning("Unknown audio back end '" + kind + "', using sdl");
        kind = "sdl";
    }
    if (!headless && kind == "sdl") {
        std::string error;
        s.backend = SdlAudioBackend::Open(error);
        if (!s.backend) Log::Warning("Audio device unavailable, playing silently: " + error);
    }
    // Reached for a headless run, for the "null" setting and when the device fails to open, so a
    // back end exists from here on.
    if (!s.backend) {
        auto null = std::make_unique<NullAudioBackend>();
        s.nullBackend = null.get();
        s.backend = std::move(null);
    }
    ++s.generation;
    s.voices.reserve(VOICE_ROOM);
    // Passes on a pause that was requested before the mixer was open.
    s.backend->SetPaused(s.paused);
    s.systemId = Runtime::I().AddSystem(
        FramePhase::Input, [] { SoundManager::Update(Time::UnscaledDeltaTime()); }, UPDATE_ORDER);
    s.sceneListenerId = SceneManager::AddSceneLoadedListener([](Scene&) { OnSceneLoaded(); });
}

void EnsureOpen() {
    // Opens the silent back end. Init must therefore run before the first clip is loaded or played
    // if sound is to reach a device.
    if (!S().backend) Open(true);
}

// The clip's name: the file name without ".wav" (in any case).
std::string_view ClipName(std::string_view requested) {
    constexpr std::string_view WAV = ".wav";
    // A name of just ".wav" is kept whole, as cutting it would leave nothing, while "Jump.WAV"
    // becomes "Jump". The result is a view into the caller's text and lives no longer than that.
    if (requested.size() <= WAV.size()) return requested;
    std::string_view tail = requested.substr(requested.size() - WAV.size());
    bool wav = std::equal(tail.begin(), tail.end(), WAV.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    if (wav) requested.remove_suffix(WAV.size());
    return requested;
}

// Clip names are plain file names inside the clip folder.
bool ValidName(const std::string& name) {
    // A separator could lead out of the clip folder, and a null character would end the path early
    // wherever it is used as a C string.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return false;
    }
    return name != "." && name != "..";
}

void ReportOnce(const std::string& name, const std::string& line) {
    // insert reports true only for a new name. LoadClip also consults this set, so a failed name
    // is not read from disk again until the set is cleared.
    if (S().reported.insert(name).second) Log::Warning(line);
}

}  // namespace

// --- opening and closing ---

void SoundManager::Init(bool headless) {
    Open(headless);
}

void SoundManager::Shutdown() {
    // Closes the mixer and forgets what depended on it. The folder, scene clips, volumes, mutes
    // and listeners stay for the next opening; Reset clears those too.
    ManagerState& s = S();
    if (!s.backend) return;
    s.backend->FreeClips();
    s.backend.reset();
    // This pointed into the object just destroyed, and PlayRecord would still follow it.
    s.nullBackend = nullptr;
    s.clips.clear();
    s.reported.clear();
    s.voices.clear();
    s.musicVoice = 0;
    s.paused = false;
    Runtime::I().RemoveSystem(s.systemId);
    SceneManager::RemoveSceneLoadedListener(s.sceneListenerId);
    s.systemId = s.sceneListenerId = 0;
}

bool SoundManager::IsInitialized() {
    return S().backend != nullptr;
}

const char* SoundManager::BackendName() {
    return S().backend ? S().backend->Name() : "none";
}

void SoundManager::Reset() {
    // Shutdown returns at once when nothing is open, so the settings below are put back in either
    // case.
    Shutdown();
    ManagerState& s = S();
    s.folder.clear();
    s.sceneClips.clear();
    s.master = 1;
    s.category = {1, 1, 1};
    s.musicMuted = s.soundMuted = false;
    s.listeners.clear();
}

// --- clips ---

void SoundManager::SetClipFolder(std::string folder) {
    S().folder = std::move(folder);
    // Cached names must be read again from the new folder, and names that failed in the old one
    // get another try. Clips that callers still hold keep working, since the mixer's data is not
    // freed.
    S().clips.clear();
    S().reported.clear();
}

void SoundManager::SetSceneClips(std::vector<std::string> names) {
    S().sceneClips = std::move(names);
    // With the mixer closed the names just wait; the scene listener loads them once it is open.
    if (S().backend) LoadSceneClips();
}

// Looks in the cache, then among the names that failed, and only then reads the file. "Jump" and
// "Jump.wav" share one entry. Null means the clip can't be used, and the reason has been logged
// once.
std::shared_ptr<const AudioClip> SoundManager::LoadClip(std::string_view requested) {
    EnsureOpen();
    ManagerState& s = S();
    const std::string_view key = ClipName(requested);
    if (auto it = s.clips.find(key); it != s.clips.end()) return it->second;
    if (s.reported.find(key) != s.reported.end()) return nullptr;
    std::string name(key);
    if (!ValidName(name)) {
        ReportOnce(name, "Audio clip name is not valid: '" + name + "'");
        return nullptr;
    }
    std::string folder = s.folder.empty() ? Paths::ContentPath() + "/audio" : s.folder;
    std::string path = folder + "/" + name + ".wav";
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = AtomicFile::Read(path);
    } catch (const FileError& e) {
        ReportOnce(name, "Audio clip unreadable: " + name + " (" + e.what() + ")");
        return nullptr;
    }
    if (!bytes) {
        ReportOnce(name, "Audio clip not found: " + name);
        return nullptr;
    }
    WavInfo info;
    std::string error;
    int handle = 0;
    // The back end only gets bytes that Parse accepted. If either step fails the handle stays 0,
    // and error holds the reason given by that step.
    if (WavFile::Parse(*bytes, info, error)) handle = s.backend->LoadClip(*bytes, error);
    if (handle == 0) {
        ReportOnce(name, "Audio clip unreadable: " + name + " (" + error + ")");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = name;
    clip->channels_ = info.channels;
    clip->frequency_ = info.sampleRate;
    clip->samples_ = info.frames;
    clip->handle_ = handle;
    // StartVoice compares this stamp with the current one to notice a clip that outlived its
    // mixer.
    clip->generation_ = s.generation;
    s.clips.emplace(name, clip);
    return clip;
}

// --- playing ---

int SoundManager::StartVoice(AudioCategory category, std::shared_ptr<const AudioClip> clip, float volume,
                             bool loop, bool stopOnSceneChange) {
    // A clip that failed to load arrives here as null and gives 0, so the Play methods need no
    // check of their own.
    if (!clip) return 0;
    EnsureOpen();
    ManagerState& s = S();
    // A clip kept from before the mixer was reopened: its data went with the old mixer.
    if (clip->generation_ != s.generation) {
        clip = LoadClip(clip->Name());
        if (!clip) return 0;
    }
    // While paused, effects are refused rather than saved up for later; music is accepted and
    // handed to the mixer as paused.
    if (s.paused && category != AudioCategory::Music) return 0;
    if (category == AudioCategory::Music) {
        // Removes music that has already ended, which the search below could otherwise take for
        // still playing.
        Prune();
        for (Voice& v : s.voices) {
            // Asking for the looping track that is already on keeps it going under its old id and
            // only updates its volume and scene flag. The comparison is by name, so a reloaded
            // clip matches as well. If either side does not loop, the track starts afresh.
            if (v.id == s.musicVoice && v.clip->Name() == clip->Name() && v.loop && loop) {
                v.volume = volume;
                v.stopOnSceneChange = stopOnSceneChange;
                Apply(v);
                return v.id;
            }
        }
        // Stopped before the new start because music has a single channel of its own.
        StopVoice(s.musicVoice);
    }
    int id = s.nextVoice++;
    float effective = EffectiveVolume(category, volume);
    if (!s.backend->Start(id, clip->handle_, *clip, category, effective, loop, s.paused)) return 0;
    // Stores both volumes: the requested one for later recalculation and the effective one as last
    // given to the mixer.
    s.voices.push_back(Voice{id, clip, category, volume, loop, stopOnSceneChange, effective});
    if (category == AudioCategory::Music) s.musicVoice = id;
    if (s.listeners.empty()) return id;  // the record below is built only for someone to hear it
    AudioPlayRecord record{clip->Name(), category, effective, loop, Time::TimeAsDouble(), Time::FrameCount()};
    auto listeners = s.listeners;  // a listener may remove itself
    // The walk is over a copy, so adding or removing a listener during it counts from the next
    // start.
    for (auto& [lid, listener] : listeners) listener(record);
    return id;
}

int SoundManager::PlaySound(std::string_view clip, float volume) {
    return PlaySound(LoadClip(clip), volume);
}

int SoundManager::PlaySound(const std::shared_ptr<const AudioClip>& clip, float volume) {
    // Effects neither loop nor stop on a scene change, so one started just before a change plays
    // to its end.
    return StartVoice(AudioCategory::Sound, clip, volume, false, false);
}

int SoundManager::PlayUISound(std::string_view clip, float volume) {
    return PlayUISound(LoadClip(clip), volume);
}

int SoundManager::PlayUISound(const std::shared_ptr<const AudioClip>& clip, float volume) {
    return StartVoice(AudioCategory::UISound, clip, volume, false, false);
}

int SoundManager::PlayMusic(std::string_view clip, const MusicOptions& options) {
    return PlayMusic(LoadClip(clip), options);
}

int SoundManager::PlayMusic(const std::shared_ptr<const AudioClip>& clip, const MusicOptions& options) {
    return StartVoice(AudioCategory::Music, clip, options.volume, options.loop, options.stopOnSceneChange);
}

void SoundManager::Stop(int voice) {
    StopVoice(voice);
}

void SoundManager::StopAllMusic() {
    std::vector<int> music;
    for (const Voice& v : S().voices) {
        if (v.category == AudioCategory::Music) music.push_back(v.id);
    }
    for (int id : music) StopVoice(id);
}

void SoundManager::StopAll() {
    std::vector<int> all;
    // Ids are copied out first, since each StopVoice shortens the list.
    for (const Voice& v : S().voices) all.push_back(v.id);
    for (int id : all) StopVoice(id);
}

bool SoundManager::IsPlaying(int voice) {
    if (!S().backend || voice == 0) return false;
    // Paused voices still count as playing, because the back end keeps them.
    Prune();
    return std::any_of(S().voices.begin(), S().voices.end(),
                       [voice](const Voice& v) { return v.id == voice; });
}

bool SoundManager::IsMusicPlaying() {
    Prune();
    return S().musicVoice != 0;
}

std::vector<AudioVoice> SoundManager::Voices() {
    Prune();
    std::vector<AudioVoice> out;
    for (const Voice& v : S().voices) {
        // The stored volume is as the caller gave it, so it is clamped here to the promised range;
        // an asked-for 1.5 is listed as 1.
        out.push_back(AudioVoice{v.id, v.clip->Name(), v.category, Clamp01(v.volume), v.applied, v.loop,
                                 v.stopOnSceneChange});
    }
    return out;
}

void SoundManager::Update(float unscaledDeltaTime) {
    if (!S().backend) return;
    // The back end moves on first, so that voices ending in this frame are pruned in the same
    // call.
    S().backend->Update(unscaledDeltaTime);
    Prune();
}

// --- pause and volumes ---

void SoundManager::PauseAll() {
    // The flag is set even without a mixer, and Open hands it over later.
    S().paused = true;
    if (S().backend) S().backend->SetPaused(true);
}

void SoundManager::ResumeAll() {
    S().paused = false;
    if (S().backend) S().backend->SetPaused(false);
}

bool SoundManager::IsPaused() {
    return S().paused;
}

void SoundManager::SetGlobalVolume(float volume) {
    // Clamped on storing, so products with it stay within 0 to 1; Relevel then updates the voices
    // already sounding.
    S().master = Clamp01(volume);
    Relevel();
}

float SoundManager::GlobalVolume() {
    return S().master;
}

void SoundManager::SetCategoryVolume(AudioCategory category, float volume) {
    S().category[static_cast<size_t>(category)] = Clamp01(volume);
    Relevel();
}

float SoundManager::CategoryVolume(AudioCategory category) {
    return S().category[static_cast<size_t>(category)];
}

void SoundManager::SetMusicMuted(bool muted) {
    S().musicMuted = muted;
    Relevel();
}

bool SoundManager::MusicMuted() {
    return S().musicMuted;
}

void SoundManager::SetSoundMuted(bool muted) {
    // Covers both world and interface sounds. Muted voices go on running at volume 0 and become
    // audible again partway through.
    S().soundMuted = muted;
    Relevel();
}

bool SoundManager::SoundMuted() {
    return S().soundMuted;
}

// --- records and listeners ---

AudioPlayRecords SoundManager::PlayRecord() {
    // Empty unless the silent back end is in use. The view points into that back end, so it must
    // not be kept past Shutdown.
    return S().nullBackend ? S().nullBackend->Record() : AudioPlayRecords();
}

void SoundManager::ClearPlayRecord() {
    if (S().nullBackend) S().nullBackend->ClearRecord();
}

int SoundManager::AddPlayListener(std::function<void(const AudioPlayRecord&)> listener) {
    // Ids only count up, so a removed listener's id is not given to another one.
    int id = S().nextListener++;
    S().listeners.emplace_back(id, std::move(listener));
    return id;
}

void SoundManager::RemovePlayListener(int id) {
    std::erase_if(S().listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace engine
