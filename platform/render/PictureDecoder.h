#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {

struct PictureDecodeJob {
  std::filesystem::path path;
  std::string name;
  // Filled by whoever decodes it; read by the main thread after finish().
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string error;

  enum class State { Queued, Running, Done };
  std::atomic<State> state{State::Queued};
  std::atomic<bool> cancelled{false};
  // Main thread: the result waited too long and was let go; decode again.
  bool dropped = false;
  std::mutex mutex;
  std::condition_variable doneCv;
};

// Decodes picture files off the main thread. Jobs are queued by the main
// thread and taken by a small pool of workers; the main thread that needs a
// result decodes it itself if no worker has started it yet, or waits for the
// worker that has. With no workers (a build or machine without threads) the
// queue is worked off on the main thread by pump(), a little each frame.
// Results do not depend on which thread decoded them or when.
class PictureDecoder {
 public:
  using Job = PictureDecodeJob;
  // Larger pictures are refused before they are decoded.
  static constexpr int kMaxSide = 8192;
  static constexpr std::int64_t kMaxPixels = 4096LL * 4096;

  static PictureDecoder& instance();

  // Workers: BRAMBLE_DECODE_THREADS if set, else one fewer than the cores (at
  // most 6), none in builds without threads. Changing it joins the old pool.
  void setThreads(int count);
  int threads() const { return static_cast<int>(workers_.size()); }

  std::shared_ptr<Job> submit(std::filesystem::path path, std::string name);
  // Returns once the job is done, decoding it on this thread if nobody has begun.
  void finish(Job& job);
  // Decodes queued jobs on this thread for up to budgetMs (no-op with workers).
  void pump(double budgetMs);
  // Main thread, once a frame: results decoded ahead that nobody took within
  // keepFrames frames are let go (a clip stopped or hid before showing them).
  void endFrame(std::uint64_t keepFrames = kKeepResultFrames);
  static constexpr std::uint64_t kKeepResultFrames = 15;
  std::size_t queued() const;

  // Reads and decodes one file (any thread). Throws std::runtime_error.
  static std::vector<std::uint8_t> decodeFile(const std::filesystem::path& path, const std::string& name, int& width,
                                              int& height);

  ~PictureDecoder();

 private:
  PictureDecoder();
  void run();
  static void execute(Job& job);
  bool claim(Job& job);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  struct Issued {
    std::weak_ptr<Job> job;
    std::uint64_t doneSeen = 0;  // frame its result was first seen ready
  };
  std::vector<Issued> issued_;  // main thread
  std::uint64_t frame_ = 0;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
};

}  // namespace plat
