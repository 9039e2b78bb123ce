/*
 * Plays games in forked child processes and hands the results on in game order. Each child encodes
 * its finished games as frames and writes them to its own pipe. The parent polls all the pipes,
 * gathers bytes in a buffer per worker and decodes whole frames into a map keyed by game index.
 * From that map it releases a game only once all earlier ones have gone out. With one job or fewer
 * it plays the games directly, without forking.
 */
#include "workers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace sim {

namespace {

// A game on the pipe: five 32-bit fields (index, winner, moves, out size, err size), then the
// two texts.
constexpr size_t kHeaderBytes = 5 * sizeof(int32_t);

// A write to a pipe may take only part of the data or be interrupted by a signal, so this goes on
// until everything is out or a real error occurs.
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string encode(const GameRecord& record) {
  // The field order must match decode. The numbers go out in the machine's own byte order, which
  // is enough between a process and its fork.
  const int32_t header[5] = {record.index, static_cast<int32_t>(record.winner), record.moves,
                             static_cast<int32_t>(record.out.size()),
                             static_cast<int32_t>(record.err.size())};
  std::string frame(reinterpret_cast<const char*>(header), kHeaderBytes);
  frame += record.out;
  frame += record.err;
  return frame;
}

// Takes every complete game off the front of `buffer`.
void decode(std::string& buffer, std::map<int32_t, GameRecord>& finished) {
  size_t at = 0;
  while (buffer.size() - at >= kHeaderBytes) {
    int32_t header[5];
    // Copied rather than read in place, because after texts of arbitrary length a header may start
    // at an unaligned address.
    std::memcpy(header, buffer.data() + at, kHeaderBytes);
    const size_t outSize = static_cast<size_t>(header[3]);
    const size_t errSize = static_cast<size_t>(header[4]);
    // A frame with texts of 30 and 0 bytes needs 50 bytes; if only 45 have arrived, it stays in
    // the buffer until a later read completes it.
    if (buffer.size() - at < kHeaderBytes + outSize + errSize) break;
    GameRecord record;
    record.index = header[0];
    record.winner = static_cast<Winner>(header[1]);
    record.moves = header[2];
    record.out = buffer.substr(at + kHeaderBytes, outSize);
    record.err = buffer.substr(at + kHeaderBytes + outSize, errSize);
    finished.emplace(record.index, std::move(record));
    at += kHeaderBytes + outSize + errSize;
  }
  buffer.erase(0, at);
}

// Worker 1 of 3 with 8 games plays 1, 4 and 7. It leaves through _exit, so the child neither
// flushes stdio buffers inherited from the parent nor runs its exit handlers.
[[noreturn]] void runWorker(const GameOptions& options, int32_t games, int32_t jobs,
                            int32_t worker, int fd) {
  for (int32_t index = worker; index < games; index += jobs) {
    const std::string frame = encode(playGame(options, index));
    if (!writeAll(fd, frame.data(), frame.size())) _exit(1);
  }
  close(fd);
  _exit(0);
}

}  // namespace

bool playGames(const GameOptions& options, int32_t games, int32_t jobs,
               const std::function<void(const GameRecord&)>& done) {
  // Avoids workers with nothing to play. Zero games also end up in the direct branch, which then
  // calls nothing and succeeds.
  if (jobs > games) jobs = games;
  if (jobs <= 1) {
    for (int32_t index = 0; index < games; ++index) done(playGame(options, index));
    return true;
  }

  // Text still buffered at the fork would be copied into every child.
  std::fflush(stdout);
  std::fflush(stderr);
  struct Worker {
    pid_t pid;
    int fd;
    std::string buffer;
  };
  std::vector<Worker> workers;
  for (int32_t w = 0; w < jobs; ++w) {
    int fds[2];
    if (pipe(fds) != 0) {
      std::perror("dodevoz-sim: pipe");
      return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      std::perror("dodevoz-sim: fork");
      return false;
    }
    if (pid == 0) {
      close(fds[0]);
      // Drops the inherited read ends of earlier workers' pipes, so that the parent alone holds
      // them open.
      for (const Worker& other : workers) close(other.fd);
      runWorker(options, games, jobs, w, fds[1]);
    }
    // While the parent held this write end open, it would never see the end of the pipe after the
    // worker exits.
    close(fds[1]);
    workers.push_back(Worker{pid, fds[0], {}});
  }

  std::map<int32_t, GameRecord> finished;
  int32_t next = 0;
  size_t open = workers.size();
  std::vector<pollfd> polls;
  char chunk[65536];
  while (open > 0) {
    polls.clear();
    for (const Worker& worker : workers) {
      if (worker.fd >= 0) polls.push_back(pollfd{worker.fd, POLLIN, 0});
    }
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      std::perror("dodevoz-sim: poll");
      return false;
    }
    for (Worker& worker : workers) {
      if (worker.fd < 0) continue;
      bool ready = false;
      // Any event counts, including a hang-up, since the read that follows tells remaining data
      // from the end of the pipe.
      for (const pollfd& p : polls) ready |= p.fd == worker.fd && p.revents != 0;
      if (!ready) continue;
      const ssize_t n = read(worker.fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(worker.fd);
        worker.fd = -1;
        --open;
        continue;
      }
      worker.buffer.append(chunk, static_cast<size_t>(n));
      decode(worker.buffer, finished);
    }
    // If games 1 and 2 arrive before game 0, they wait in the map, and the arrival of game 0
    // releases all three.
    for (auto it = finished.find(next); it != finished.end(); it = finished.find(next)) {
      done(it->second);
      finished.erase(it);
      ++next;
    }
  }

  // A game that never arrived leaves `next` short of the total, even if later games are waiting in
  // the map.
  bool ok = next == games;
  for (const Worker& worker : workers) {
    int status = 0;
    waitpid(worker.pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
  }
  if (!ok) std::fprintf(stderr, "dodevoz-sim: a worker failed; %d of %d games finished\n", next, games);
  return ok;
}

}  // namespace sim
