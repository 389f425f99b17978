#pragma once

// The mouse cursor for the whole application.
enum TCursor : int { crDefault = 0, crHourGlass = -11 };

class TScreen {
 public:
  ~TScreen();
  // The hourglass shows over every window of the program until the default comes back.
  void SetCursor(TCursor cursor);
  TCursor Cursor() const { return cursor_; }

  // How often the screen shows a new frame, in hertz: what the platform says, or 60.
  double RefreshRate() const;

 private:
  TCursor cursor_ = crDefault;
};

extern TScreen* Screen;

// The refresh rate to use for a rate the platform reports: the rate itself when a screen can
// have it, else the common 60 Hz. A platform that does not know says 0, and a broken one may
// say anything, NaN included.
double UsableRefreshRate(double reported);
