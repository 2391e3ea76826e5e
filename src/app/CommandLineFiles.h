#pragma once
#include <QStringList>

namespace quorvane {

struct CommandLineFiles {
  QStringList files;        // in the order given
  bool filesGiven = false;  // a file argument was present
};

// The media files named by the command line (without the program's own name): the first
// argument that does not start with "-" (an absolute path starts with "/", so only "-" marks a
// switch), with every "*" standing for a space and "?" between paths; empty pieces are
// dropped. Switches and further arguments are ignored.
CommandLineFiles ParseCommandLineFiles(const QStringList& arguments);

}  // namespace quorvane
