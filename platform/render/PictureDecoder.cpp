/*
 * Decodes picture files into RGBA pixels on a pool of workers, or on the calling thread when there
 * are none. A job enters the queue through submit() and is decoded by whoever wins claim(): a
 * worker in run(), finish() or pump(). A job that finish() claimed still sits in the queue, and
 * whoever pops it later loses the claim and moves on. mutex_ guards the queue and the stop flag,
 * while a job's own mutex and condition variable announce its end. The issued list and the frame
 * counter have no lock, so submit() and endFrame() must run on the same thread.
 */
#include "platform/render/PictureDecoder.h"

#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "platform/scene/Resources.h"

namespace plat {

namespace {
// The setting counts only if its whole text is a number from 0 to 64; "4x" falls back to the core
// count. There 8 cores give 6 workers, 4 give 3, and an unknown count, reported as 0, becomes -1
// and is clamped to 0.
int defaultThreads() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 0;
#else
  if (const char* env = std::getenv("BRAMBLE_DECODE_THREADS")) {
    char* end = nullptr;
    long n = std::strtol(env, &end, 10);
    if (end != env && *end == '\0' && n >= 0 && n <= 64) return static_cast<int>(n);
  }
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, 6);
#endif
}
}  // namespace

PictureDecoder& PictureDecoder::instance() {
  // Never destroyed: workers must not be joined during static teardown.
  static PictureDecoder* d = new PictureDecoder();
  return *d;
}

PictureDecoder::PictureDecoder() { setThreads(defaultThreads()); }

PictureDecoder::~PictureDecoder() { setThreads(0); }

// Joining waits for decodes in progress, but jobs still queued stay there for the next pool or for
// pump(). The lock is released before the join because workers need it to see stopping_.
void PictureDecoder::setThreads(int count) {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
  workers_.clear();
  std::lock_guard lock(mutex_);
  stopping_ = false;
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { run(); });
}

std::shared_ptr<PictureDecoder::Job> PictureDecoder::submit(std::filesystem::path path, std::string name) {
  auto job = std::make_shared<Job>();
  job->path = std::move(path);
  job->name = std::move(name);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
  }
  wake_.notify_one();
  issued_.push_back(Issued{job, 0});
  return job;
}

bool PictureDecoder::claim(Job& job) {
  auto expected = Job::State::Queued;
  return job.state.compare_exchange_strong(expected, Job::State::Running);
}

void PictureDecoder::execute(Job& job) {
  // A cancelled job still ends as Done, with no pixels and no error, so a waiter is released.
  if (!job.cancelled) {
    try {
      job.rgba = decodeFile(job.path, job.name, job.width, job.height);
    } catch (const std::exception& e) {
      job.error = e.what();
    }
  }
  {
    // Set under the job's mutex: otherwise finish() could test the state, miss the notify and
    // sleep for good.
    std::lock_guard lock(job.mutex);
    job.state = Job::State::Done;
  }
  job.doneCv.notify_all();
}

void PictureDecoder::run() {
  while (true) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    if (claim(*job)) execute(*job);
  }
}

void PictureDecoder::finish(Job& job) {
  if (job.state == Job::State::Done) return;
  if (claim(job)) {
    execute(job);  // still queued: cheaper to do it here than to wait for a turn
    return;
  }
  std::unique_lock lock(job.mutex);
  job.doneCv.wait(lock, [&] { return job.state == Job::State::Done; });
}

void PictureDecoder::pump(double budgetMs) {
  if (!workers_.empty()) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(budgetMs);
  // The budget is checked between jobs, so one long decode can overrun it.
  while (std::chrono::steady_clock::now() < until) {
    std::shared_ptr<Job> job;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    if (claim(*job)) execute(*job);
  }
}

void PictureDecoder::endFrame(std::uint64_t keepFrames) {
  ++frame_;
  std::erase_if(issued_, [&](Issued& i) {
    std::shared_ptr<Job> job = i.job.lock();
    if (!job) return true;  // taken, or its picture is gone
    if (job->state != Job::State::Done) return false;
    // Zero means not seen ready yet, which works because frame_ is at least 1 here. With
    // keepFrames 15, a result first seen in frame 10 is let go in frame 25.
    if (i.doneSeen == 0) i.doneSeen = frame_;
    if (frame_ - i.doneSeen < keepFrames) return false;
    std::vector<std::uint8_t>().swap(job->rgba);
    job->dropped = true;
    return true;
  });
}

std::size_t PictureDecoder::queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

std::vector<std::uint8_t> PictureDecoder::decodeFile(const std::filesystem::path& path, const std::string& name,
                                                     int& width, int& height) {
  std::string bytes = Resources::readFile(path);
  // stb_image takes the length as an int, so longer files are refused here.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX))
    throw std::runtime_error("not a picture" + (name.empty() ? "" : ": " + name));
  // The side and pixel limits both apply: 8192 x 2048 is exactly 16777216 pixels and passes, 8192
  // x 2049 does not.
  int w = 0, h = 0, n = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  // Refuse oversized pictures before decoding: a small file must not become
  // gigabytes of pixels.
  if (stbi_info_from_memory(data, size, &w, &h, &n) &&
      (w > kMaxSide || h > kMaxSide || static_cast<std::int64_t>(w) * h > kMaxPixels))
    throw std::runtime_error("picture too large (" + std::to_string(w) + " x " + std::to_string(h) + ")" +
                             (name.empty() ? "" : ": " + name));
  stbi_uc* px = stbi_load_from_memory(data, size, &w, &h, &n, 4);
  if (!px) {
    std::string why = stbi_failure_reason() ? stbi_failure_reason() : "unknown";
    throw std::runtime_error("not a valid picture (" + why + ")" + (name.empty() ? "" : ": " + name));
  }
  std::vector<std::uint8_t> out(px, px + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(px);
  width = w;
  height = h;
  return out;
}

}  // namespace plat
