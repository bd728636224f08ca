#pragma once
// A sound by asset path, with its length; the samples are read when an audio backend first plays it.
#include <memory>
#include <string>

namespace cr {

struct AudioClip {
  std::string path;  // asset path, e.g. "sounds/beep.wav"
  std::string file;  // resolved file on disk
  float length = 0;  // seconds
  int channels = 1;
  int frequency = 44100;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace cr
