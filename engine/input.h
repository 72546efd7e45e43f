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
};

}  // namespace engine
