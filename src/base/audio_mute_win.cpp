/*
 * Reads the mute flag of the default playback endpoint through the Core Audio COM interfaces. A
 * COM apartment is opened for the call, and a device enumerator is created from it. The enumerator
 * gives the default render endpoint for the console role, and the endpoint-volume interface is
 * activated on it so the flag can be read. The class and interface identifiers are defined here.
 */
#include "base/audio_mute_win.h"

#include <windows.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include "base/com_apartment_win.h"
#include "base/com_ptr_win.h"

namespace orvane {
namespace {

// Named here rather than taken from the SDK's libraries, which the cross
// toolchain does not always carry.
constexpr CLSID kDeviceEnumeratorClass = {
    0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
constexpr IID kDeviceEnumeratorInterface = {
    0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
constexpr IID kEndpointVolumeInterface = {
    0x5CDF2C82, 0x841E, 0x4546, {0x97, 0x22, 0x0C, 0xF7, 0x40, 0x78, 0x22, 0x9A}};

}  // namespace

bool IsDefaultPlaybackMuted() {
  // Declared first so that its destructor runs last, after the block below has released every
  // interface.
  const ComApartment apartment;
  BOOL muted = FALSE;
  {
    // Released before the apartment ends.
    ComPtr<IMMDeviceEnumerator> devices;
    ComPtr<IMMDevice> speakers;
    ComPtr<IAudioEndpointVolume> volume;
    // The && chain stops at the first failed step and leaves muted FALSE. The body is entered only
    // when every step up to GetMute succeeds and GetMute itself fails, and it resets muted in case
    // that call wrote to it.
    if (SUCCEEDED(CoCreateInstance(kDeviceEnumeratorClass, nullptr, CLSCTX_ALL, kDeviceEnumeratorInterface,
                                   devices.put_void())) &&
        SUCCEEDED(devices->GetDefaultAudioEndpoint(eRender, eConsole, speakers.put())) &&
        SUCCEEDED(speakers->Activate(kEndpointVolumeInterface, CLSCTX_ALL, nullptr, volume.put_void())) &&
        FAILED(volume->GetMute(&muted))) {
      muted = FALSE;
    }
  }
  return muted != FALSE;
}

}  // namespace orvane
