#pragma once

namespace eng {

// Makes "AudioSource" known to scene and template loading, registers the AudioClip asset
// loader ("sounds/shoot" fields) and the test reset of the listener volume and the device.
void RegisterAudioTypes();

}  // namespace eng
