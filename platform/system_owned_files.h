#pragma once

#include <memory>
#include <string>

namespace zmk {

// The files the operating system owns: on Linux those its package manager
// installed, on Windows those it protects. A scan never reports them, whatever
// their names, because deleting one breaks the system or a program on it.
class SystemOwnedFiles {
  public:
    virtual ~SystemOwnedFiles() = default;
    // path: a full path as the walk reports it. Called on the walk's thread,
    // only for entries the scan would report.
    virtual bool owns(const std::string& path) = 0;
    // The scan of root begins: the records it will need may be read meanwhile.
    virtual void scanStarts(const std::string& root) { (void)root; }
};

}  // namespace zmk
