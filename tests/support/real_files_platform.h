#pragma once

#include <memory>

#include "platform/fake/fake_platform.h"

namespace zmk::test {

// The fake platform, but with the system's real file system, for logic that
// reads and writes files on disk (lists, backups) beside the platform calls.
class RealFilesPlatform : public FakePlatform {
  public:
    FileSystem& fileSystem() override { return m_native->fileSystem(); }
    // The fake's answers, unless a test gives a client of its own.
    HttpClient& http() override { return httpClient != nullptr ? *httpClient : web; }
    HttpClient& nativeHttp() { return m_native->http(); }

    HttpClient* httpClient = nullptr;

  private:
    std::unique_ptr<Platform> m_native = createNativePlatform();
};

}  // namespace zmk::test
