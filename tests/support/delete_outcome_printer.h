#pragma once

#include <ostream>

#include "platform/file_system.h"

namespace zmk {

// Lets GoogleTest name an outcome in a failure message instead of its number.
inline void PrintTo(DeleteOutcome outcome, std::ostream* out)
{
    switch (outcome) {
        case DeleteOutcome::Deleted: *out << "Deleted"; return;
        case DeleteOutcome::Changed: *out << "Changed"; return;
        case DeleteOutcome::Failed: *out << "Failed"; return;
    }
    *out << "DeleteOutcome(" << static_cast<int>(outcome) << ")";
}

}  // namespace zmk
