#include <csignal>

#include "app/Application.h"

int main(int argc, char** argv) {
  // A write past the file size limit then fails as a full disk does ("File too large"):
  // that file fails with its reason and the batch goes on, instead of the signal ending it.
  std::signal(SIGXFSZ, SIG_IGN);
  quorvane::Application application(argc, argv);
  return application.InitInstance();
}
