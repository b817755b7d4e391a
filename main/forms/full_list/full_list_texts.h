#pragma once

// The texts of the full-list window TForm1.
namespace zmk::texts {

inline constexpr const char* kFullListCaption = "Wszystkie znalezione pliki";

}  // namespace zmk::texts
