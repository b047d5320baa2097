/*
 * Asks gsettings for the desktop's animation setting in a child process whose output comes back
 * through a pipe. The answer is true when that output begins with "false", that is, animations are
 * off. With no display set, no pipe, no child or no output, the answer is false.
 */
#include "app/main/DesktopMotion.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace Bramblecove {

bool DesktopPrefersReducedMotion() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(display && *display) && !(wayland && *wayland)) return false;
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char prog[] = "gsettings", get[] = "get", schema[] = "org.gnome.desktop.interface", key[] = "enable-animations";
  char* argv[] = {prog, get, schema, key, nullptr};
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, prog, &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own write end has to go first: while it is open, read would not see the end of
  // the output after the child exits.
  close(fds[1]);
  std::string out;
  if (started) {
    pollfd p{fds[0], POLLIN, 0};
    char buf[64];
    // Ends at 256 bytes, at the end of the output, or when 500 ms pass with nothing to read.
    while (out.size() < 256 && poll(&p, 1, 500) > 0) {
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    kill(pid, SIGKILL);  // gone already, or stuck: either way it is reaped below
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(fds[0]);
  return out.rfind("false", 0) == 0;
}

}  // namespace Bramblecove
