// Whether the default playback device is muted.
#pragma once

namespace orvane {

// Whether the default playback device (console role) is muted; false when
// there is no such device or it cannot be asked.
bool IsDefaultPlaybackMuted();

}  // namespace orvane
