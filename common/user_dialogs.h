#pragma once

#include <string>

namespace zmk {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageResult { Ok, Cancel, Yes, No };

// The title of most error boxes, padded by each box as it needs.
inline constexpr const char* kErrorTitle = "Błąd";

// How the program logic talks to the user. The window layer shows real
// dialogs; tests answer from a script.
class UserDialogs {
  public:
    virtual ~UserDialogs() = default;
    virtual MessageResult messageBox(const std::string& text, const std::string& title, MessageIcon icon,
                                     MessageButtons buttons) = 0;
};

}  // namespace zmk
