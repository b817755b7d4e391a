#include "platform/windows/windows_platform.h"

namespace zmk {

std::unique_ptr<Platform> createNativePlatform()
{
    return std::make_unique<WindowsPlatform>();
}

}  // namespace zmk
