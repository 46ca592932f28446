// Sections: state | input | routes | hints | lose popup | steering | stuck |
// the frame and the steps | switching.
#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/assets/Assets.h"
#include "engine/automation/AutomationDriver.h"
#include "engine/automation/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/autopilot/AutopilotHint.h"
#include "game/parkour/ai/AIBehavior.h"
#include "game/parkour/ai/IColorBlockBoard.h"
#include "game/parkour/control/PlayerController.h"
#include "game/parkour/level/Checkpoint.h"
#include "game/parkour/level/GameManager.h"
#include "game/parkour/motor/CharacterMotor.h"
#include "game/parkour/obstacles/Obj_Zipline.h"
#include "game/ui/popups/EndGamePopup.h"
#include "game/ui/popups/LosePopup.h"
#include "game/ui/popups/PopupManager.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// ---- state ---------------------------------------------------------------------------------

constexpr float DIRECTION_EPSILON = 1e-5f;  // shorter offsets have no direction
constexpr float GROWN_IN = 0.99f;           // the decline button's scale once it has grown in
constexpr float STICK_TOLERANCE = 1e-4f;

struct State {
    bool installed = false;
    bool on = false;

    engine::Ref<PlayerController> player;   // the player last driven; another one starts afresh
    engine::Ref<engine::Component> cpHost;  // the checkpoint whose route is followed
    Checkpoint* cp = nullptr;               // valid while cpHost is
    bool cpKnown = false;                   // a checkpoint (with or without a route) has been taken
    std::shared_ptr<const AIBehavior> route;
    std::string routeName;
    int index = 0;
    bool wasDead = false;
    bool wasLocked = false;   // a move of the motor's own held the input last frame
    bool freshRoute = false;  // the route (re)started since the last lock ended

    Vector2 stick;
    bool stickSent = false;
    Vector2 stickWanted;       // the stick of the last step, shown on the input's stick
    bool uiHold = true;        // the frame found a popup to answer or no player: no steering
    bool jumpPending = false;  // pressed at a jump footprint; takeoff is checked next step
    // The jump footprint the step watch presses at (-1: none), and its distance at the last step.
    int armedIndex = -1;
    float armedDistance = 0;

    int progressIndex = -1;  // the footprint the progress below belongs to
    float bestProgress = 0;
    float stuckTime = 0;
    bool stuckJumped = false;

    engine::Ref<AutopilotHint> sizedHint;  // the hint whose size was asked for in this visit
    std::vector<AutopilotHint*> hintHits;  // the zones touched in this step, kept for its capacity
    engine::Ref<LosePopup> popup;          // the lose popup being declined
    float popupTime = 0;
    std::optional<Vector2> safeCube;  // the colour-block cube run to, (x, z)
    float offerTime = 0;              // how long another popup has been in front
};

State& S() {
    static State s;
    return s;
}

void Write(std::initializer_list<engine::ValueMember> fields) {
    engine::EventLog::Write(Autopilot::EVENT, fields);
}

int CheckpointIndex() {
    return S().cpHost && S().cp ? S().cp->Index() : -1;
}

// ---- input ---------------------------------------------------------------------------------

void SendStick(Vector2 value) {
    State& s = S();
    Vector2 current = engine::Input::Stick().Value();
    bool same = s.stickSent && (s.stick - value).SqrMagnitude() < STICK_TOLERANCE * STICK_TOLERANCE &&
                (current - value).SqrMagnitude() < STICK_TOLERANCE * STICK_TOLERANCE;
    if (same) return;
    engine::InputEvent e;
    e.type = engine::InputEventType::VirtualStick;
    e.x = value.x;
    e.y = value.y;
    engine::Input::Inject(e);
    s.stick = value;
    s.stickSent = true;
}

// The unit direction on the ground plane, zero when too short to have one.
Vector2 Flat(const Vector3& v) {
    Vector2 xz(v.x, v.z);
    float length = xz.Magnitude();
    return length > PlayerController::MIN_AXIS_LENGTH ? xz / length : Vector2();
}

// The stick that makes the player's controller move the character along `world` (x, z): the
// controller adds the camera's flattened forward times the stick's y and its right times the
// stick's x, so the same pair of axes is solved for here.
Vector2 StickFor(Vector2 world, PlayerController& player) {
    engine::GameObject* cam = player.cameraTransform.get();
    if (!cam) {
        if (engine::Camera* main = engine::Camera::Main()) cam = &main->GetGameObject();
    }
    Vector2 f = cam ? Flat(cam->GetTransform().Forward()) : Vector2(0, 1);
    Vector2 r = cam ? Flat(cam->GetTransform().Right()) : Vector2(1, 0);
    float det = f.x * r.y - r.x * f.y;
    if (std::fabs(det) < DIRECTION_EPSILON) return {};  // a camera looking straight down steers nowhere
    Vector2 stick((f.x * world.y - world.x * f.y) / det, (world.x * r.y - r.x * world.y) / det);
    float length = stick.Magnitude();
    return length > 1 ? stick / length : stick;
}

// ---- routes --------------------------------------------------------------------------------

void ResetProgress() {
    State& s = S();
    s.progressIndex = -1;
    s.stuckTime = 0;
    s.stuckJumped = false;
}

void StartRoute() {
    S().index = 0;
    S().jumpPending = false;
    S().armedIndex = -1;
    S().freshRoute = true;
    ResetProgress();
}

// After a move of the motor's own (a zipline ride, a teleport, the ladder's top exit) the
// player may be far along the route: aim at the remaining footprint nearest to where it is
// now instead of running back to one it was carried past.
void ReAim(CharacterMotor& motor) {
    State& s = S();
    if (!s.route || !s.cpHost) return;
    const auto& fps = s.route->footprints;
    Vector3 pos = motor.GetTransform().Position();
    int best = s.index;
    float bestDistance = 0;
    for (int i = s.index; i < static_cast<int>(fps.size()); ++i) {
        float d = (fps[i].GetPos(s.cp->GetTransform()) - pos).SqrMagnitude();
        if (i == s.index || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best != s.index) {
        Write({{"action", "skip"}, {"checkpoint", CheckpointIndex()}, {"from", s.index}, {"to", best}});
        s.index = best;
    }
    s.jumpPending = false;
    ResetProgress();
}

void ForgetRoute() {
    State& s = S();
    s.cpHost = nullptr;
    s.cp = nullptr;
    s.cpKnown = false;
    s.route.reset();
    s.routeName.clear();
    s.wasDead = false;
    s.sizedHint = nullptr;
    StartRoute();
}

// The checkpoint's first route that loads and has footprints.
void TakeRoute(Checkpoint* cp, engine::Component* host) {
    State& s = S();
    s.cpHost = host;
    s.cp = cp;
    s.cpKnown = true;
    s.route.reset();
    s.routeName.clear();
    StartRoute();
    if (!cp) {
        Write({{"action", "no_route"}, {"checkpoint", -1}});
        return;
    }
    for (const std::string& name : cp->aiBehaviors) {
        if (name.empty()) continue;
        std::vector<std::string> errors;
        auto route = engine::Assets::TryLoad<AIBehavior>(name, errors);
        if (!route || route->footprints.empty()) continue;
        s.route = route;
        s.routeName = name;
        Write({{"action", "route"},
               {"checkpoint", cp->Index()},
               {"route", name},
               {"footprints", static_cast<int>(route->footprints.size())}});
        return;
    }
    engine::Log::Warning("Autopilot: no usable route at checkpoint " + std::to_string(cp->Index()));
    Write({{"action", "no_route"}, {"checkpoint", cp->Index()}});
}

// Follows the motor's current checkpoint; a respawn starts its route again.
void FollowCheckpoint(CharacterMotor& motor) {
    State& s = S();
    ICheckpoint* current = motor.CurrCP();
    auto* host = dynamic_cast<engine::Component*>(current);
    if (!s.cpKnown || host != s.cpHost.get()) {
        if (current) TakeRoute(dynamic_cast<Checkpoint*>(current), host);
    } else if (s.wasDead && s.route) {
        StartRoute();
        Write({{"action", "restart"}, {"checkpoint", CheckpointIndex()}, {"reason", "respawn"}});
    }
    s.wasDead = false;
}

// ---- hints ---------------------------------------------------------------------------------

void TakeSize(CharacterMotor& motor, float scale) {
    if (Autopilot::setSize) {
        Autopilot::setSize(scale);
    } else {
        motor.TrySetScale(scale);
    }
}

// The level's objects of a kind (hint zones, ziplines), gathered once per level: asking the
// physics world every frame would also force it to re-read every collider's transform outside
// its step.
template <class T>
const std::vector<engine::Ref<T>>& LevelObjects() {
    static engine::Ref<GameManager> gatheredFor;
    static std::vector<engine::Ref<T>> found;
    // Without a level driver (a bare scene) there is nothing to key the list on: gather anew.
    GameManager* level = GameManager::I();
    if (!level || gatheredFor.get() != level) {
        gatheredFor = level;
        found.clear();
        for (T* t : engine::SceneManager::FindObjectsOfType<T>()) found.emplace_back(t);
    }
    return found;
}

// Whether a sphere touches a zone's collider, by its world bounds (the generator's zones are
// boxes turned by multiples of 90 degrees, for which the bounds are the box).
bool Touches(const engine::Collider& zone, const Vector3& centre, float radius) {
    engine::Bounds b = zone.GetBounds();
    Vector3 lo = b.Min(), hi = b.Max();
    Vector3 nearest(std::clamp(centre.x, lo.x, hi.x), std::clamp(centre.y, lo.y, hi.y),
                    std::clamp(centre.z, lo.z, hi.z));
    return (nearest - centre).SqrMagnitude() <= radius * radius;
}

// Applies the hint zones the player is in; true while one of them says to wait.
bool HintSaysWait(CharacterMotor& motor) {
    State& s = S();
    Vector3 centre = motor.GetTransform().Position();
    float radius = 0.5f * motor.Scale();
    if (engine::CharacterController* cc = motor.Controller()) {
        engine::Bounds b = cc->GetBounds();
        centre = b.center;
        radius = std::min(b.extents.x, b.extents.z);
    }
    const auto& hints = LevelObjects<AutopilotHint>();
    std::vector<AutopilotHint*>& hits = s.hintHits;
    hits.clear();
    hits.reserve(hints.size());  // once per level: a step in play never grows it
    for (const engine::Ref<AutopilotHint>& ref : hints) {
        AutopilotHint* hint = ref.get();
        if (!hint || !hint->IsActiveAndEnabled()) continue;
        auto* zone = hint->GetComponent<engine::Collider>();
        if (zone && zone->Enabled() && Touches(*zone, centre, radius)) hits.push_back(hint);
    }
    bool inside = false, wait = false;
    for (AutopilotHint* hint : hits) {
        inside = true;
        if (hint->scale > 0 && std::isfinite(hint->scale)) {
            if (s.sizedHint.get() != hint) {
                s.sizedHint = hint;
                Write({{"action", "size"}, {"checkpoint", CheckpointIndex()}, {"scale", hint->scale}});
            }
            // Asked again while it has not taken (a locked motor refuses), never when it has.
            if (std::fabs(motor.Scale() - hint->scale) > Autopilot::SCALE_TOLERANCE)
                TakeSize(motor, hint->scale);
        }
        if (hint->waitFor) {
            float away = (hint->waitFor->GetTransform().Position() - hint->waitPosition).Magnitude();
            if (away > hint->waitRadius) wait = true;
        }
    }
    if (!inside) s.sizedHint = nullptr;
    return wait;
}

// True while the player stands at a zipline whose handle someone else has just taken: it waits
// for the next handle instead of running off the deck.
bool ZiplineSaysWait(CharacterMotor& motor) {
    Vector3 at = motor.GetTransform().Position();
    for (const engine::Ref<Obj_Zipline>& ref : LevelObjects<Obj_Zipline>()) {
        Obj_Zipline* zipline = ref.get();
        if (!zipline || !zipline->IsActiveAndEnabled() || zipline->FreeHandle() || zipline->IsRiding(motor))
            continue;
        Vector3 d = zipline->GetTransform().Position() - at;
        if (d.x * d.x + d.z * d.z < Autopilot::ZIPLINE_WAIT_RADIUS * Autopilot::ZIPLINE_WAIT_RADIUS &&
            std::fabs(d.y) < Autopilot::ZIPLINE_WAIT_RADIUS)
            return true;
    }
    return false;
}

// ---- lose popup ----------------------------------------------------------------------------

// Declines an open lose popup as a player would, with its decline button once it has grown
// in. A popup without a working decline button is answered directly after a while, so the run
// is never held dead. True while a popup is open.
bool DeclineLosePopup(float dt) {
    State& s = S();
    // The popup manager knows what is open; walking the scenes for it every frame would cost
    // more than the rest of the autopilot.
    LosePopup* open = nullptr;
    if (PopupManager* popups = PopupManager::I()) {
        for (const engine::Ref<Popup>& shown : popups->showing) {
            auto* p = dynamic_cast<LosePopup*>(shown.get());
            if (p && p->IsOpen() && !p->isSkip.has_value()) {
                open = p;
                break;
            }
        }
    }
    if (!open) {
        s.popup = nullptr;
        s.popupTime = 0;
        return false;
    }
    if (s.popup.get() != open) {
        s.popup = open;
        s.popupTime = 0;
    }
    s.popupTime += dt;
    engine::GameObject* nope = open->nopeButton.get();
    engine::Button* button = nope ? nope->GetComponent<engine::Button>() : nullptr;
    bool shown = button && nope->ActiveInHierarchy() && nope->GetTransform().LocalScale().x >= GROWN_IN;
    if (shown && button->IsInteractable()) {
        button->Press();
        if (open->isSkip.has_value()) Write({{"action", "decline"}, {"checkpoint", CheckpointIndex()}});
    }
    if (!open->isSkip.has_value() && s.popupTime >= Autopilot::DECLINE_GIVE_UP_TIME) {
        open->Retry();
        Write({{"action", "decline"}, {"checkpoint", CheckpointIndex()}, {"direct", true}});
    }
    return true;
}

// Closes an open offer (any popup but the lose and end popups) as a player who does not want
// it would, with its close button once it has been up a moment; without one, directly. With the
// setting "autopilot.offers" at "accept" it takes the offer with its watch (or OK) button.
void DeclineOffer(PopupManager& popups, float dt) {
    State& s = S();
    Popup* offer = nullptr;
    for (const engine::Ref<Popup>& shown : popups.showing) {
        if (!shown || !shown->IsOpen() || dynamic_cast<LosePopup*>(shown.get()) ||
            dynamic_cast<EndGamePopup*>(shown.get()))
            continue;
        offer = shown.get();
    }
    if (!offer) return;
    s.offerTime += dt;
    if (s.offerTime < Autopilot::OFFER_DECLINE_TIME) return;
    // Scripts that test offers have the autopilot take them instead (setting autopilot.offers).
    bool accept = engine::Settings::GetString("autopilot.offers", "decline") == "accept";
    engine::Transform* close = nullptr;
    for (const char* path : {"Root/WatchAdsGroup/WatchButton", "Root/OkGroup/OkButton"}) {
        engine::Transform* found = accept ? offer->GetTransform().Find(path) : nullptr;
        if (found && found->GetGameObject().ActiveInHierarchy()) close = found;
    }
    if (!close) close = offer->GetTransform().Find("Root/CloseButton");
    auto* button = close ? close->GetGameObject().GetComponent<engine::Button>() : nullptr;
    if (button && button->IsInteractable() && close->GetGameObject().ActiveInHierarchy()) {
        button->Press();
    } else if (s.offerTime >= Autopilot::DECLINE_GIVE_UP_TIME) {
        offer->Close(true);
    } else {
        return;
    }
    s.offerTime = 0;
    Write({{"action", accept ? "accept_offer" : "decline_offer"},
           {"popup", offer->GetGameObject().Name()},
           {"checkpoint", CheckpointIndex()}});
}

// ---- steering ------------------------------------------------------------------------------

Vector2 XZ(const Vector3& v) {
    return {v.x, v.z};
}

Vector2 Direction(Vector2 d) {
    float length = d.Magnitude();
    return length > DIRECTION_EPSILON ? d / length : Vector2();
}

// Where to run once the last footprint is passed: on along the route's last leg.
Vector2 LastDirection() {
    State& s = S();
    const auto& fps = s.route->footprints;
    const engine::Transform& at = s.cp->GetTransform();
    size_t n = fps.size();
    Vector2 last = XZ(fps[n - 1].GetPos(at));
    Vector2 before = n >= 2 ? XZ(fps[n - 2].GetPos(at)) : XZ(at.Position());
    Vector2 d = Direction(last - before);
    return d.SqrMagnitude() > 0 ? d : Flat(at.Forward());
}

// The world direction to push toward in this step; arms the jump watch at jump points.
Vector2 Steer(CharacterMotor& motor, float dt) {
    State& s = S();
    const auto& fps = s.route->footprints;
    const engine::Transform& at = s.cp->GetTransform();
    int n = static_cast<int>(fps.size());
    Vector2 pos = XZ(motor.GetTransform().Position());
    if (s.jumpPending) {
        s.jumpPending = false;
        // Off the ground: the jump started. Still standing: it was refused, so go back to the
        // jump point and press again.
        if (motor.IsJumping() || !motor.IsGrounded()) ++s.index;
    }
    float reach = std::max(motor.MoveSpeed() * dt, Autopilot::MIN_REACH);
    while (s.index < n) {
        Vector2 d = XZ(fps[s.index].GetPos(at)) - pos;
        float dist = d.Magnitude();
        if (fps[s.index].isJump) {
            // Run at the point; the jump watch presses Jump as the character gets there.
            if (s.armedIndex != s.index) {
                s.armedIndex = s.index;
                s.armedDistance = std::numeric_limits<float>::infinity();
            }
            if (dist > Autopilot::MIN_REACH) return d / dist;
            if (s.index + 1 < n) return Direction(XZ(fps[s.index + 1].GetPos(at)) - pos);
            return LastDirection();
        }
        if (dist > reach) return d / dist;
        ++s.index;  // a walk point reached: on to the next one
    }
    return LastDirection();
}

// After the steering of a step, before the motor's: presses the HUD's Jump (the controller's
// Jump, as a finger on the button does) once the character is at the armed jump footprint or
// has just run past it since the last step. Anything that makes the autopilot wait disarms it.
void WatchJumpPoint(CharacterMotor& m) {
    State& s = S();
    if (s.armedIndex < 0 || !s.route || !s.cpHost || !s.player) return;
    const auto& fps = s.route->footprints;
    if (s.armedIndex >= static_cast<int>(fps.size())) {
        s.armedIndex = -1;
        return;
    }
    CharacterMotor* motor = &m;
    Vector2 pos = XZ(motor->GetTransform().Position());
    float dist = (XZ(fps[s.armedIndex].GetPos(s.cp->GetTransform())) - pos).Magnitude();
    bool passed = dist > s.armedDistance;
    s.armedDistance = dist;
    if ((dist > Autopilot::MIN_REACH && !passed) || !motor->IsGrounded()) return;
    s.player->Jump();
    s.armedIndex = -1;
    s.jumpPending = true;
}

// ---- the colour-block board ----------------------------------------------------------------

// On a colour-block board: onto the nearest cube of this cycle's safe colour and still there.
// The cube chosen is kept while it stays safe, so two cubes at the same distance cannot pull
// the player to and fro between them. Before the first deal, or when the safe colour has no
// cube, it stays where it is.
Vector2 SeekSafeCube(CharacterMotor& motor, GameManager& level) {
    IColorBlockBoard* board = level.ColorBlockBoard();
    Vector3 pos = motor.GetTransform().Position();
    State& s = S();
    if (!board) return {};
    if (s.safeCube) {
        std::optional<Vector3> still = board->GetNearestCorrectPos(Vector3(s.safeCube->x, 0, s.safeCube->y));
        if (!still || (Vector2(still->x, still->z) - *s.safeCube).SqrMagnitude() > DIRECTION_EPSILON)
            s.safeCube.reset();  // a new deal: that cube is no longer safe
    }
    if (!s.safeCube) {
        std::optional<Vector3> nearest = board->GetNearestCorrectPos(pos);
        if (!nearest) return {};
        s.safeCube = Vector2(nearest->x, nearest->z);
        Write({{"action", "safe_cube"}, {"target", engine::Value::Array{nearest->x, nearest->z}}});
    }
    Vector2 d(s.safeCube->x - pos.x, s.safeCube->y - pos.z);
    return d.Magnitude() > Autopilot::SAFE_CUBE_REACH ? Direction(d) : Vector2();
}

// ---- stuck ---------------------------------------------------------------------------------

// How far along the route the player is: nearness to the footprint aimed at, or, past the
// end, the distance run along the last direction.
float Progress(CharacterMotor& motor) {
    State& s = S();
    const auto& fps = s.route->footprints;
    Vector3 pos = motor.GetTransform().Position();
    if (s.index < static_cast<int>(fps.size()))
        return -(fps[s.index].GetPos(s.cp->GetTransform()) - pos).Magnitude();
    Vector2 last = XZ(fps.back().GetPos(s.cp->GetTransform()));
    return Vector2::Dot(XZ(pos) - last, LastDirection());
}

void CheckStuck(CharacterMotor& motor, float dt) {
    State& s = S();
    float progress = Progress(motor);
    if (s.progressIndex != s.index) {
        s.progressIndex = s.index;
        s.bestProgress = progress;
        s.stuckTime = 0;
        s.stuckJumped = false;
        return;
    }
    if (progress > s.bestProgress + Autopilot::PROGRESS_STEP) {
        s.bestProgress = progress;
        s.stuckTime = 0;
        s.stuckJumped = false;
        return;
    }
    s.stuckTime += dt;
    if (s.stuckTime >= Autopilot::STUCK_RESTART_TIME) {
        Write({{"action", "restart"}, {"checkpoint", CheckpointIndex()}, {"reason", "stuck"}});
        StartRoute();
        motor.GoToCheckpoint(*s.cp);
    } else if (s.stuckTime >= Autopilot::STUCK_JUMP_TIME && !s.stuckJumped && s.player) {
        s.stuckJumped = true;
        s.player->Jump();
        Write({{"action", "stuck_jump"}, {"checkpoint", CheckpointIndex()}, {"footprint", s.index}});
    }
}

}  // namespace

// ---- the frame and the steps ---------------------------------------------------------------

void Autopilot::Step() {
    State& s = S();
    if (!s.on) return;
    float dt = engine::Time::DeltaTime();
    s.uiHold = true;
    // The input's stick shows what the steps pushed, so the player's frame reads it too.
    SendStick(s.stickWanted);

    PlayerController* player = GameManager::AnyPlayer();
    if (player != s.player.get()) {
        s.player = player;
        ForgetRoute();
    }
    if (!player || !player->Motor()) return;
    if (DeclineLosePopup(dt)) return;
    // Another popup in front (a tutorial, a reward): the controller ignores the stick meanwhile,
    // which is waiting, not being stuck. An offer (a skin at a checkpoint) is declined.
    if (PopupManager* popups = PopupManager::I(); popups && !popups->Empty()) {
        DeclineOffer(*popups, dt);
        ResetProgress();
        return;
    }
    s.offerTime = 0;
    s.uiHold = false;
}

namespace {

// Hands the stick to the player's controller, which turns it into this step's motor input.
void Push(PlayerController& player, Vector2 stick) {
    S().stickWanted = stick;
    player.Move(stick);
}

// Still, and no jump armed: waiting of any kind.
void Hold(PlayerController& player) {
    S().armedIndex = -1;
    Push(player, {});
}

}  // namespace

void Autopilot::Drive() {
    State& s = S();
    if (!s.on || !s.player) return;
    PlayerController& player = *s.player;
    CharacterMotor* motor = player.Motor();
    if (!motor) return;
    // A popup may open inside a step (an offer at a checkpoint): the frame answers it.
    PopupManager* popups = PopupManager::I();
    if (s.uiHold || (popups && !popups->Empty())) {
        ResetProgress();
        return Hold(player);
    }
    if (GameManager* level = GameManager::I(); level && !level->IsRunning()) return Hold(player);
    if (motor->IsDead()) {
        s.wasDead = true;
        return Hold(player);
    }
    // A colour-block board has no routes: the safe colour decides where to stand.
    if (GameManager* level = GameManager::I(); level && level->Type() == GameType::ColorBlock) {
        Vector2 world = motor->LockInput() ? Vector2() : SeekSafeCube(*motor, *level);
        return Push(player, world.SqrMagnitude() > 0 ? StickFor(world, player) : Vector2());
    }
    FollowCheckpoint(*motor);
    // Ziplines, teleports, respawns and the ladder's top exit move the character themselves.
    if (motor->LockUpdate() || motor->LockInput()) {
        s.wasLocked = true;
        ResetProgress();
        return Hold(player);
    }
    if (s.wasLocked && !s.freshRoute) ReAim(*motor);
    s.wasLocked = false;
    s.freshRoute = false;
    if (HintSaysWait(*motor) || ZiplineSaysWait(*motor)) {
        ResetProgress();
        return Hold(player);
    }
    if (!s.route || !s.cpHost) return Hold(player);

    float dt = engine::Time::DeltaTime();  // the step's
    Vector2 world = Steer(*motor, dt);
    CheckStuck(*motor, dt);
    WatchJumpPoint(*motor);
    if (motor->IsClimbing()) return Push(player, {0, 1});  // forward on the stick climbs
    Push(player, StickFor(world, player));
}

// ---- switching -----------------------------------------------------------------------------

void Autopilot::Install() {
    State& s = S();
    engine::AutomationDriver::SetAutopilotHandler([](bool on) { SetOn(on); });
    if (!s.installed) {
        s.installed = true;
        engine::Input::Install();
        engine::Runtime::I().AddSystem(engine::FramePhase::Input, Step, INPUT_ORDER);
        engine::Runtime::I().AddSystem(engine::FramePhase::PhysicsStep, Drive, STEP_ORDER);
    }
    if (engine::AutomationDriver::AutopilotWanted()) SetOn(true);
}

void Autopilot::SetOn(bool on) {
    State& s = S();
    if (s.on == on) return;
    s.on = on;
    s.player = nullptr;
    ForgetRoute();
    s.popup = nullptr;
    s.popupTime = 0;
    if (!on) {
        // Let go of the stick, so the player stands where the autopilot left it.
        if (s.stickSent) SendStick({});
        s.stickSent = false;
        s.stickWanted = Vector2();
    }
    Write({{"action", on ? "on" : "off"}});
}

bool Autopilot::IsOn() {
    return S().on;
}

void Autopilot::Reset() {
    State& s = S();
    bool installed = s.installed;
    s = State();
    s.installed = installed;
    setSize = nullptr;
}

const std::string& Autopilot::RouteName() {
    return S().routeName;
}

int Autopilot::FootprintIndex() {
    return S().index;
}
