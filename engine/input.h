// Bau Cua engine: the keys the game can bind, whatever the window library.
#pragma once

namespace engine {

enum class Key {
  None,
  Space,
  Enter,
  KeypadEnter,
  Escape,
  Backspace,
  Back,  // a phone's back button
  M,
  F,
  W,
  Digit1, Digit2, Digit3, Digit4, Digit5, Digit6,  // the row above the letters, or the keypad
  Left, Right, Up, Down,
};

}  // namespace engine
