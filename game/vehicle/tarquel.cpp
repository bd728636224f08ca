/*
 * Turns player input into wheel torque, braking and steering in the physics step, and poses the
 * visible parts in the frame update. Start reads the upgrade levels, creates the lasting sound
 * sources and finds the rigidbody that both loops need. Each FixedUpdate first derives speed,
 * throttle, steering and the reversing flag, then hands them on to the engine, brakes, gearbox and
 * skid sound. Update takes the resulting wheel state to place the wheel models, handlebar and
 * fender, and leans the chassis. Gear changes run as routines across several steps and hold off
 * forward throttle through changingGear.
 */
#include "game/vehicle/tarquel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

using namespace cr;

namespace {

// Upgrade levels below the top one, each with its own step in accelLevels and speedLevels.
constexpr size_t kLevelSteps = 5;
// Metres per second below which a vehicle counts as standing.
constexpr float kStandstill = 0.1f;

// Game engines keep a source's volume in 0-1; the model's fades would otherwise run below 0.
float Volume(float v) { return Mathf::Clamp01(v); }

}  // namespace

void Tarquel::Start() {
  SaveStore& prefs = services().prefs();
  const int32_t accel = prefs.GetInt(keys::VehicleAccelKey(GlobalVars::buggyElegido), keys::kUpgradeLevelDefault);
  // A level that is negative or has no step leaves the configured torque alone. Taking the smaller
  // of the two sizes also stops a short list from being read past its end.
  if (accel >= 0 && static_cast<size_t>(accel) < std::min(kLevelSteps, accelLevels.size()))
    EngineTorque = accelLevels[static_cast<size_t>(accel)];
  const int32_t speed = prefs.GetInt(keys::VehicleSpeedKey(GlobalVars::buggyElegido), keys::kUpgradeLevelDefault);
  if (speed >= 0 && static_cast<size_t>(speed) < std::min(kLevelSteps, speedLevels.size()))
    maxSpeed = speedLevels[static_cast<size_t>(speed)];

  if (GlobalVars::sound) {
    engineAudio = SoundObject("engineSound", engineClip, 0, true, false);
    skidAudio = SoundObject("skidSound", skidClip, 0, true, false);
    engineStartAudio = SoundObject("engineStartSound", engineStartClip, 0.7f, false, true);
  }

  rigid = GetComponent<Rigidbody>();
  if (Rigidbody* body = rigid.Get()) {
    body->SetConstraints(FreezeRotationZ);
    PlaceCenterOfMass();
    body->SetMaxAngularVelocity(2);
  }
  // Engine overwrites SteerAngle on every step, so the configured angle is kept here as the fixed
  // low-speed end of that blend.
  defsteerAngle = SteerAngle;
}

void Tarquel::PlaceCenterOfMass() {
  Rigidbody* body = rigid.Get();
  if (!body || !COM) return;
  // Scaled axis by axis: a local position of 0.5 under a scale of 2 gives 1.
  body->SetCenterOfMass(COM->localPosition() * transform().localScale());
}

AudioSource* Tarquel::SoundObject(const char* name, const AudioClipPtr& clip, float volume, bool loop,
                                  bool removeWhenDone) {
  GameObject& object = scene().CreateObject(name, &transform());
  AudioSource& source = object.AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.minDistance = 5;
  source.volume = volume;
  source.clip = clip;
  source.loop = loop;
  source.spatialBlend = 1;
  // Playback starts only once clip, loop, volume and distance are set, so the first sound already
  // has them.
  source.Play();
  // With no clip the delay is zero.
  if (removeWhenDone) scene().Destroy(object, clip ? clip->length : 0.f);
  return &source;
}

const AudioClipPtr& Tarquel::PickClip(const std::vector<AudioClipPtr>& clips) {
  // The list must not be empty, since there would be no valid index; both callers test that first.
  return clips[static_cast<size_t>(services().random.Range(0, static_cast<int>(clips.size())))];
}

void Tarquel::FixedUpdate() {
  Rigidbody* body = rigid.Get();
  WheelCollider* front = FrontWheelCollider.Get();
  WheelCollider* rear = RearWheelCollider.Get();
  if (!body || !front || !rear) return;
  const float dt = services().time.deltaTime;
  const Input& input = services().input;

  // Input.
  Speed = glm::length(body->velocity()) * 3.6f * dt;
  const Vector3 euler = transform().eulerAngles();
  // Roll is cleared on each step, so the body stays upright and the visible lean comes from the
  // chassis model alone.
  transform().SetEulerAngles({euler.x, euler.y, 0});
  motorInput = input.GetAxis("Vertical");
  // During a gear change forward throttle becomes 0, while negative input still gets through for
  // braking or reverse.
  if (changingGear) motorInput = Mathf::Clamp(motorInput, -1, 0);
  steerInput = input.GetAxis("Horizontal");
  // "Rolling backwards" includes standing still: held on its brakes a stopped vehicle would never start to
  // roll back, and reverse could not be engaged on level ground.
  reversing = motorInput < 0 && transform().InverseTransformDirection(body->velocity()).z < kStandstill;

  // Engine must come before Gears, which decides on the EngineRPM computed in this same step.
  Engine(*front, *rear, dt);
  Brakes(*front, *rear);
  Gears(*rear);
  SkidSound(*front, *rear, dt);
}

void Tarquel::Engine(WheelCollider& front, WheelCollider& rear, float dt) {
  // With 40 and 5 degrees and a reference speed of 80, a Speed of 40 gives 22.5 degrees.
  SteerAngle = Mathf::Lerp(defsteerAngle, highSpeedSteerAngle, Speed / highSpeedSteerAngleAtSpeed);
  front.steerAngle = SteerAngle * steerInput;

  // A higher gear divides the engine speed. With a rate of 10, a minimum of 1000 and wheel speeds
  // adding up to 600 rpm, gear 0 gives 7000, clamped to 6000, and gear 1 gives 3500.
  EngineRPM = Mathf::Clamp((std::fabs(front.rpm() + rear.rpm()) * gearShiftRate + MinEngineRPM) / (currentGear + 1),
                           MinEngineRPM, MaxEngineRPM);

  if (GlobalVars::sound) {
    if (AudioSource* engine = engineAudio.Get()) {
      // The target never falls below 0.35, so the engine stays audible without throttle. Each 0.02
      // s step closes a tenth of the gap.
      engine->volume = Volume(Mathf::Lerp(engine->volume, Mathf::Clamp(motorInput, 0.35f, 0.85f), dt * 5));
      // With limits of 1000 and 6000 rpm, t runs from about 0.05 to 0.76, so the target pitch runs
      // from about 1.05 to 1.76.
      const float t = Mathf::Clamp01((EngineRPM - MinEngineRPM / 1.5f) / (MinEngineRPM + MaxEngineRPM));
      engine->pitch = Mathf::Lerp(engine->pitch, Mathf::Lerp(1, 2, t), dt * 5);
    }
    // From its starting 0.7 the sound fades out in 3.5 seconds. The reference is tested on each
    // step because the object is scheduled for removal after its clip.
    if (AudioSource* start = engineStartAudio.Get()) start->volume = Volume(start->volume - dt / 5);
  }

  if (Speed > maxSpeed) {
    rear.motorTorque = 0;
  } else if (!reversing && !changingGear) {
    // A gear with no curve gets a factor of 0, and so no drive torque.
    const bool hasCurve = currentGear >= 0 && static_cast<size_t>(currentGear) < engineTorqueCurve.size();
    const float factor = hasCurve ? engineTorqueCurve[static_cast<size_t>(currentGear)].Evaluate(Speed) : 0.f;
    rear.motorTorque = std::min(EngineTorque * Mathf::Clamp(motorInput, 0, 1) * factor, TractionLimit(rear));
  }
  // The reverse cut of 10 lies far above any forward top-speed limit in this measure (1.1 to 1.7), so reverse
  // is also cut at a share of the vehicle's own limit.
  if (reversing) rear.motorTorque = Speed < ReverseSpeedLimit() ? EngineTorque * motorInput / 5 : 0;
}

float Tarquel::TractionLimit(const WheelCollider& rear) const {
  WheelHit hit;
  if (!rear.GetGroundHit(hit)) return std::numeric_limits<float>::infinity();  // the wheel's rev limit serves
  const WheelFrictionCurve& grip = rear.forwardFriction;
  // The collider's radius is in local units, so the world scale is applied; the absolute value
  // keeps it positive under a mirrored scale.
  const float radius = rear.radius * std::fabs(rear.transform().lossyScale().y);
  // Torque is peak grip times load times radius: a grip of 1, a load of 1000 and a radius of 0.3
  // allow 300.
  return grip.Evaluate(grip.extremumSlip) * hit.force * radius;
}

// A maxSpeed of 1.5 with a share of 0.3 gives 0.45, which is 22.5 km/h at a 0.02 s step.
float Tarquel::ReverseSpeedLimit() const { return std::min(10.f, maxSpeed * reverseSpeedShare); }

void Tarquel::Brakes(WheelCollider& front, WheelCollider& rear) {
  if (std::fabs(motorInput) <= 0.05f) {
    brakingNow = false;
    front.brakeTorque = Brake / 25;  // a rolling drag for a coasting vehicle
    rear.brakeTorque = Brake / 25;
  } else if (motorInput >= 0 || reversing) {
    // Negative input while reversing asks for drive, not braking, so the brakes must be released
    // here or they would work against the reverse torque.
    brakingNow = false;
    front.brakeTorque = 0;
    rear.brakeTorque = 0;
  } else {
    brakingNow = true;
    // The rear wheel does most of the braking: with Brake at 2500 and full negative input the
    // front gets 500 and the rear 2500.
    front.brakeTorque = Brake * std::fabs(motorInput) / 5;
    rear.brakeTorque = Brake * std::fabs(motorInput);
  }
}

void Tarquel::Gears(WheelCollider& rear) {
  // With a 6000 rpm maximum the change up comes above 5500. The rear wheel's sign is checked
  // because EngineRPM is built from an absolute value and would also rise when rolling backwards.
  if (currentGear < totalGears - 1 && !changingGear && EngineRPM > MaxEngineRPM - 500 && rear.rpm() >= 0)
    StartRoutine(ChangingGear(currentGear + 1));
  // Tested once: every matching gear starts its change, and the highest one ends up engaged.
  if (currentGear >= 1 && EngineRPM < MinEngineRPM + 500 && !changingGear)
    for (size_t i = 0; i < gearSpeed.size(); ++i)
      if (Speed > gearSpeed[i]) StartRoutine(ChangingGear(static_cast<int>(i)));
}

Routine Tarquel::ChangingGear(int gear) {
  changingGear = true;
  if (!gearShiftingClips.empty() && GlobalVars::sound)
    gearShiftingSound = SoundObject("gearShiftingAudio", PickClip(gearShiftingClips), 0.3f, false, true);
  // The old gear stays in currentGear during the wait, so EngineRPM is still computed with it
  // until the change completes.
  co_await WaitForSeconds(0.5);
  changingGear = false;
  currentGear = gear;
}

void Tarquel::SkidSound(WheelCollider& front, WheelCollider& rear, float dt) {
  AudioSource* skid = skidAudio.Get();
  if (!GlobalVars::sound || !skid) return;
  WheelHit f, r;
  front.GetGroundHit(f);
  rear.GetGroundHit(r);
  const bool slipping =
      std::fabs(f.sidewaysSlip) > 0.25f || std::fabs(r.forwardSlip) > 0.5f || std::fabs(f.forwardSlip) > 0.5f;
  // The speed test keeps a wheel spinning on the spot silent. Slips of 0.3 sideways and 0.2
  // forward on both wheels give a volume of 0.4.
  if (slipping && glm::length(rigid->velocity()) > 1)
    skid->volume = Volume(std::fabs(f.sidewaysSlip) + (std::fabs(f.forwardSlip) + std::fabs(r.forwardSlip)) * 0.25f);
  else
    skid->volume = Volume(skid->volume - dt);
}

void Tarquel::Update() {
  WheelCollider* front = FrontWheelCollider.Get();
  WheelCollider* rear = RearWheelCollider.Get();
  if (!rigid || !front || !rear) return;
  const float dt = services().time.deltaTime;
  WheelModel(*front, FrontWheelTransform.Get(), RotationValue1, true, dt);
  WheelModel(*rear, RearWheelTransform.Get(), RotationValue2, false, dt);

  const Quaternion frontRotation = front->transform().rotation();
  const Quaternion turned = frontRotation * EulerToQuaternion({0, front->steerAngle, frontRotation.z});
  if (Transform* bar = SteeringHandlebar.Get()) bar->SetRotation(turned);
  if (Transform* fender = Fender.Get()) fender->SetRotation(turned);
  Lean(dt);
}

void Tarquel::WheelModel(WheelCollider& wheel, Transform* model, float& rotationValue, bool isFront, float dt) {
  const float s = transform().localScale().y;
  const Transform& t = wheel.transform();
  const Vector3 centre = t.TransformPoint(wheel.center);
  const Vector3 up = t.up();
  // The ray reaches exactly as far as the tyre's lowest point with the suspension fully extended.
  auto hit = scene().Service<Physics>().Raycast(centre, -up, (wheel.suspensionDistance + wheel.radius) * s,
                                                Physics::kAllLayers);
  if (model) {
    if (!hit) {
      // With no ground in reach the wheel hangs at the end of its suspension travel.
      model->SetPosition(centre - up * wheel.suspensionDistance * s);
    } else if (hit->collider->gameObject().layer != services().project.NameToLayer("Bike")) {
      // The wheel centre sits one radius above the contact point. A hit on the "Bike" layer moves
      // nothing, so the model keeps its earlier position.
      model->SetPosition(hit->point + up * wheel.radius * s);
      if (isFront)
        if (Transform* fender = Fender.Get())
          fender->SetPosition(hit->point + up * (wheel.radius + wheel.suspensionDistance) * s);
    }
  }
  // One rpm is 6 degrees per second, so 100 rpm over 0.02 s adds 12 degrees.
  rotationValue += wheel.rpm() * 6 * dt;
  if (model) {
    const Quaternion r = t.rotation();
    model->SetRotation(r * EulerToQuaternion({rotationValue, wheel.steerAngle, r.z}));
  }
}

void Tarquel::Lean(float dt) {
  Rigidbody& body = *rigid;
  const Vector3 w = transform().InverseTransformDirection(body.angularVelocity());
  verticalLean = Mathf::Clamp(Mathf::Lerp(verticalLean, w.x * chassisVerticalLean, dt * 5), -10, 10);
  // The sign follows the direction of travel: a yaw rate of 2 with a factor of 4 aims at -8
  // degrees going forward and 8 otherwise.
  const float k = transform().InverseTransformDirection(body.velocity()).z > 0 ? -1.f : 1.f;
  horizontalLean = Mathf::Clamp(Mathf::Lerp(horizontalLean, chassisHorizontalLean * k * w.y, dt * 3), -50, 50);
  if (Transform* c = chassis.Get()) {
    const float r = c->localRotation().y;
    c->SetLocalRotation(EulerToQuaternion({verticalLean, r + body.angularVelocity().z, horizontalLean}));
  }
  // Repeated each frame so that a moved COM object or a changed scale reaches the rigidbody.
  PlaceCenterOfMass();
}

void Tarquel::OnCollisionEnter(const Collision& collision) {
  // Written as a negated comparison, so a speed that is not a number is rejected too.
  if (collision.contacts.empty() || !(collision.relativeSpeed() > 10) || crashClips.empty() || !GlobalVars::sound)
    return;
  const Collider* own = collision.contacts.front().thisCollider;
  const GameObject* parent = gameObject().parent();
  // A contact made by the parent object's own collider gives no crash sound.
  if (own && parent && &own->gameObject() == parent) return;
  crashAudio = SoundObject("crashSound", PickClip(crashClips), 1, false, true);
}

void RegisterTarquel(TypeRegistry& types) {
  types.Register<Tarquel>("Tarquel")
      .CR_FIELD(FrontWheelCollider)
      .CR_FIELD(RearWheelCollider)
      .CR_FIELD(FrontWheelTransform)
      .CR_FIELD(RearWheelTransform)
      .CR_FIELD(Fender)
      .CR_FIELD(SteeringHandlebar)
      .CR_FIELD(COM)
      .CR_FIELD(changingGear)
      .CR_FIELD(gearShiftRate)
      .CR_FIELD(gearSpeed)
      .CR_FIELD(currentGear)
      .CR_FIELD(totalGears)
      .CR_FIELD(chassis)
      .CR_FIELD(chassisVerticalLean)
      .CR_FIELD(chassisHorizontalLean)
      .CR_FIELD(engineTorqueCurve)
      .CR_FIELD(EngineTorque)
      .CR_FIELD(accelLevels)
      .CR_FIELD(MaxEngineRPM)
      .CR_FIELD(MinEngineRPM)
      .CR_FIELD(SteerAngle)
      .CR_FIELD(highSpeedSteerAngle)
      .CR_FIELD(highSpeedSteerAngleAtSpeed)
      .CR_FIELD(maxSpeed)
      .CR_FIELD(speedLevels)
      .CR_FIELD(Brake)
      .CR_FIELD(reverseSpeedShare)
      .CR_FIELD(engineStartClip)
      .CR_FIELD(engineClip)
      .CR_FIELD(skidClip)
      .CR_FIELD(crashClips)
      .CR_FIELD(gearShiftingClips)
      .Check([](const Tarquel& t, std::string& field) -> std::string {
        if (t.accelLevels.size() != kLevelSteps) field = "accelLevels";
        // When both lists have the wrong length, this later test decides the name reported.
        if (t.speedLevels.size() != kLevelSteps) field = "speedLevels";
        return field.empty() ? "" : "needs 5 values, for upgrade levels 0-4";
      });
}
