#pragma once
// The one SDL window shared by the display, the event pump and the cursor
// code of the platform layer. Internal to src/platform.
struct SDL_Window;

namespace platform {

// The main window, or nullptr before it is made and after it is gone.
SDL_Window* sdlMainWindow();
// True while the window shows the game full screen.
bool sdlFullScreen();
// Turns a position in window pixels into a pixel of the game's image, kept
// on the image (the bars round a scaled image count as its nearest edge).
// False while there is no image.
bool sdlWindowToImage(int windowX, int windowY, int* imageX, int* imageY);
// The window pixel that shows a pixel of the game's image; false while
// there is no image.
bool sdlImageToWindow(int imageX, int imageY, int* windowX, int* windowY);
// Keeps a position that SDL already gave in image pixels on the image.
void sdlClampToImage(int* x, int* y);
// Gives the (windowed) main window another client size, as the user does
// by dragging its border; the image is scaled to it.
void sdlResizeWindow(int width, int height);

}  // namespace platform
