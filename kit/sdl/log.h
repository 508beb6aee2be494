// The kit's diagnostic log, Log.txt in the working directory.
#pragma once

#include <string>

namespace kit_sdl {

// Appends one line (the file is started afresh at the first line of the process).
void LogLine(const std::string& line);
// From now on SDL's own messages go to Log.txt and not to the error stream.
void CaptureSdlLog();
void CloseLog();

}  // namespace kit_sdl
