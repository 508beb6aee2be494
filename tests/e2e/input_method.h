// A Japanese desktop's input method for one end-to-end test: IBus with Anthy in
// hiragana mode on a private D-Bus session, and a window that types through it.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e_fixture.h"

struct SDL_Window;

namespace e2e {

// IBus and Anthy as a player's desktop runs them, in a directory of the test's
// own (home, configuration, cache and runtime directories), so that neither the
// developer's settings nor another test's daemons come into it.
class InputMethod {
 public:
  InputMethod();
  // Ends every process it started, the ones that went to the background too.
  ~InputMethod();
  InputMethod(const InputMethod&) = delete;
  InputMethod& operator=(const InputMethod&) = delete;

  // Starts the D-Bus session, sets Anthy's input mode to hiragana, starts the
  // daemon and selects the Anthy engine, all within `timeout`. Returns what went
  // wrong, or an empty string. On success the test process's own environment
  // leads to it, so a program started from here uses it.
  std::string Start(Ms timeout);
  // What a program needs to reach the input method, besides the X display.
  const std::map<std::string, std::string>& Environment() const { return env_; }

 private:
  struct Ran {
    int status = -1;  // the exit status; -1 when it did not end in time
    std::string output;
  };
  // Runs a command with the input method's environment, its standard output and
  // error stream together.
  Ran Run(const std::vector<std::string>& argv, Ms timeout) const;
  std::vector<pid_t> Started() const;  // every live process that carries `marker_`
  void EndAll();

  std::string dir_;
  std::string marker_;  // NAME=VALUE in the environment of every process it starts
  std::map<std::string, std::string> env_;
  // The test process's own values of env_'s names before Start, put back at the end.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A window of the test's own that leaves SDL's text input on, as most programs
// do: what the input method makes of keys typed into it.
class TextInputWindow {
 public:
  explicit TextInputWindow(const std::string& title);  // 100 x 100, bottom left
  ~TextInputWindow();
  TextInputWindow(const TextInputWindow&) = delete;
  TextInputWindow& operator=(const TextInputWindow&) = delete;
  bool ok() const { return window_ != nullptr; }

  struct Seen {
    std::string editing;  // the last composition shown (SDL_TEXTEDITING)
    std::string text;     // text committed (SDL_TEXTINPUT)
    std::string letters;  // the letter keys SDL saw go down, in order
  };
  // Takes the window's events until one shows the composition `editing` (an
  // empty one when the input method drops it) or `timeout` ends.
  Seen Take(const std::string& editing, Ms timeout);

 private:
  SDL_Window* window_ = nullptr;
};

}  // namespace e2e
