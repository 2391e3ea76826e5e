#include "app/Application.h"

int main(int argc, char** argv) {
  quorvane::Application application(argc, argv);
  return application.InitInstance();
}
