#pragma once
// The two-wheeled drive model: a front wheel that steers and brakes, a rear wheel that drives and brakes, an
// engine speed with an automatic gearbox and one torque curve per gear, a top-speed limit, and the lean, wheel
// models and sounds. The garage's upgrade levels of the chosen vehicle set its torque and top-speed limit when
// it starts. No sound object exists while GlobalVars::sound is off.
//
// `Speed` is the body's speed x 3.6 x the physics step (1.5 is 75 km/h at 0.02 s); maxSpeed, the torque
// curves' keys, gearSpeed and highSpeedSteerAngleAtSpeed are in that measure.
#include <cstdint>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"
#include "engine/scene/routine.h"

namespace cr {
class AudioSource;
class Rigidbody;
class Transform;
class TypeRegistry;
class WheelCollider;
}  // namespace cr

class Tarquel : public cr::Behaviour {
 public:
  // Scene data.
  cr::Ref<cr::WheelCollider> FrontWheelCollider, RearWheelCollider;
  cr::Ref<cr::Transform> FrontWheelTransform, RearWheelTransform;  // the wheel models
  cr::Ref<cr::Transform> Fender;                                   // may be empty
  cr::Ref<cr::Transform> SteeringHandlebar;                        // may be empty
  cr::Ref<cr::Transform> COM;                                      // its local position marks the centre of mass
  bool changingGear = false;
  float gearShiftRate = 10;      // wheel rpm to engine rpm
  std::vector<float> gearSpeed;  // per gear index: change down to it above this Speed
  int32_t currentGear = 0;
  int32_t totalGears = 6;
  cr::Ref<cr::Transform> chassis;  // the body model that leans
  float chassisVerticalLean = 4;
  float chassisHorizontalLean = 4;
  std::vector<cr::Curve> engineTorqueCurve;  // per gear: torque factor by Speed
  float EngineTorque = 1500;                 // replaced from the acceleration level
  // What acceleration levels 0-4 set EngineTorque to; level 5 keeps the configured value. Each vehicle may
  // have its own steps.
  std::vector<float> accelLevels = {15000, 16000, 17000, 18000, 19000};
  float MaxEngineRPM = 6000;
  float MinEngineRPM = 1000;
  float SteerAngle = 40;  // degrees; after start, the current greatest angle
  float highSpeedSteerAngle = 5;
  float highSpeedSteerAngleAtSpeed = 80;
  float maxSpeed = 180;  // replaced from the speed level
  // What speed levels 0-4 set maxSpeed to; level 5 keeps the configured value. A dearer vehicle has its own,
  // higher steps.
  std::vector<float> speedLevels = {1.1f, 1.2f, 1.3f, 1.4f, 1.5f};
  float Brake = 2500;
  // Reverse drives only below this share of maxSpeed (and below 10).
  float reverseSpeedShare = 0.3f;
  cr::AudioClipPtr engineStartClip, engineClip, skidClip;
  std::vector<cr::AudioClipPtr> crashClips, gearShiftingClips;

  // Computed every physics step.
  float Speed = 0;
  bool brakingNow = false;  // the player brakes (the light effects read it)
  float steerInput = 0;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void OnCollisionEnter(const cr::Collision& collision) override;

  // A gear change: no throttle for half a second of game time, then `gear` is engaged.
  cr::Routine ChangingGear(int gear);

  // Read-only views of the model's own state.
  float engineRPM() const { return EngineRPM; }
  float motor() const { return motorInput; }
  bool isReversing() const { return reversing; }
  float ReverseSpeedLimit() const;
  // The most drive torque the rear tyre can put down under its present load (infinite off the ground): more
  // only spins the wheel, and a spinning tyre grips less, so a stronger engine would launch slower.
  float TractionLimit(const cr::WheelCollider& rear) const;

 private:
  void Engine(cr::WheelCollider& front, cr::WheelCollider& rear, float dt);
  void Brakes(cr::WheelCollider& front, cr::WheelCollider& rear);
  void Gears(cr::WheelCollider& rear);
  void SkidSound(cr::WheelCollider& front, cr::WheelCollider& rear, float dt);
  void WheelModel(cr::WheelCollider& wheel, cr::Transform* model, float& rotationValue, bool isFront, float dt);
  void Lean(float dt);
  void PlaceCenterOfMass();
  // A child object at the vehicle with a fully 3D source; removed after its clip when `removeWhenDone`.
  cr::AudioSource* SoundObject(const char* name, const cr::AudioClipPtr& clip, float volume, bool loop,
                               bool removeWhenDone);
  const cr::AudioClipPtr& PickClip(const std::vector<cr::AudioClipPtr>& clips);

  cr::Ref<cr::Rigidbody> rigid;
  float horizontalLean = 0;
  float verticalLean = 0;
  float EngineRPM = 0;
  float motorInput = 0;
  float defsteerAngle = 0;
  float RotationValue1 = 0;
  float RotationValue2 = 0;
  bool reversing = false;
  cr::Ref<cr::AudioSource> engineStartAudio, engineAudio, skidAudio, crashAudio, gearShiftingSound;
};

void RegisterTarquel(cr::TypeRegistry& types);
