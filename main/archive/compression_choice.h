#pragma once

#include "main/archive/backup_file.h"

namespace zmk {

// The compression level a stored compression choice (the index of its radio
// button: "Szybka", "Normalna", "Najlepsza", "Bez kompresji") names. The
// captions select the levels they name; the stored index keeps its meaning.
// An index out of range is the first choice.
constexpr TCompressionLevel compressionLevelOfChoice(int index)
{
    switch (index) {
        case 1: return clDefault;
        case 2: return clMax;
        case 3: return clNone;
        default: return clFastest;
    }
}

}  // namespace zmk
