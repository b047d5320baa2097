// bramble-trim WHOLE.png OUT.png: OUT.png is WHOLE.png cropped to what it
// shows, with OUT.picture.json placing it in the whole picture (see Trim.h).
#include <iostream>

#include "tools/trim/Trim.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: bramble-trim WHOLE.png OUT.png\n";
    return 2;
  }
  try {
    bramble_trim::cropPicture(argv[1], argv[2]);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "bramble-trim: " << e.what() << '\n';
    return 1;
  }
}
