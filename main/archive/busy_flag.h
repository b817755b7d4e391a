#pragma once

#include <atomic>

namespace zmk::archive {

// Sets the engine's Busy for the life of one operation, however it ends.
class BusyFlag {
  public:
    explicit BusyFlag(std::atomic<bool>& flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

  private:
    std::atomic<bool>& m_flag;
};

}  // namespace zmk::archive
