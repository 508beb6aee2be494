// The multimedia kit: every operation the game calls, under the names the game uses.
// Two bodies exist: kit/sdl for the real program and kit/fake for the tests; the
// game is linked against one or the other and never knows which.
#pragma once

// Handles for images, fonts and sounds are plain ints; -1 means failure.
// Strings are read in the kit's current character code: Shift-JIS (code page
// 932) until SetCharEncoding(65001), UTF-8 after.

// --- set-up, frame and tear-down ---
int SetWindowTitle(const char* text);
int SetWindowIconResource(int resourceId);
int SetScreenMode(int width, int height, int colourBits, int refreshRate);
int ChangeWindowMode(int windowed);
int SetCharEncoding(int codePage);
int StartKit();  // -1 when no window can be opened
int SetCursorShown(int shown);
int MoveCursorTo(int x, int y);
int SeedKitRandom(int seed);
int SetDrawTarget(int target);  // -2: the back screen
int SetDefaultFontFace(const char* face, int characterSet);
int SetDefaultFontSize(int size);
int SetDefaultFontThickness(int thickness);
int SetDefaultFontType(int type);  // bit 0: one-pixel outline, bit 1: smoothing
int PumpMessages();                // 0 while the program may go on, -1 once the window was closed
int ClearDrawTarget();             // to black
int PresentFrame();                // shows the back screen after the vertical sync
int EndKit();

// --- images ---
int LoadImageFile(const char* fileName, int flags);
int CutSubImage(int x, int y, int width, int height, int sourceHandle);
int DrawImageAt(int x, int y, int handle, int transparent);
// Centred on (x, y); a growing angle (radians) turns clockwise on screen.
int DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent, int flipX,
                     int flipY);

// --- text ---
unsigned int MakeColor(int red, int green, int blue);
int DrawStringDefault(int x, int y, const char* text, unsigned int colour, unsigned int outlineColour);

// --- sound ---
int LoadSoundFile(const char* fileName, int playbackBuffers, int unused);
int SetSoundVolume(int volume, int handle);  // 0..255
int PlaySoundHandle(int handle, int background, int fromStart);

// --- input and time ---
int IsKeyDown(int scanCode);  // non-zero while held, as of the last PumpMessages
// Milliseconds, 31 bits wide: the reading restarts at 0 after 2^31 - 1.
int GetMilliseconds(int unused = 0);
