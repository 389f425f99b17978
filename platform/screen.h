#pragma once

// The mouse cursor for the whole application.
enum TCursor : int { crDefault = 0, crHourGlass = -11 };

class TScreen {
 public:
  ~TScreen();
  // The hourglass shows over every window of the program until the default comes back.
  void SetCursor(TCursor cursor);
  TCursor Cursor() const { return cursor_; }

 private:
  TCursor cursor_ = crDefault;
};

extern TScreen* Screen;
