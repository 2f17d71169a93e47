// The window's recording: the recorder that watches every input call, and
// the file it writes into while a recording runs (--record FILE from the
// start, or Ctrl+F6 into vellumark-NNNN.script beside the screenshots).
#pragma once

#include <cstdio>
#include <string>

#include "host/shared/host.h"
#include "host/shared/recording.h"

namespace host {

class RecordingFile {
  public:
    Recorder& recorder() { return recorder_; }
    bool recording() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }
    // Starts recording into `path`, made with the options' machine, at `ms`
    // since the run started; false when the file cannot be written.
    bool start(const std::string& path, const Options& options, double ms);
    // Writes what the recorder gave since the last call.
    void flush();
    // Ends the recording: the rest written, the file closed. False when a
    // write failed.
    bool stop(double ms);

  private:
    Recorder recorder_;
    std::FILE* file_ = nullptr;
    std::string path_;
    bool failed_ = false;
};

// The path of the next recording in `folder`: vellumark-NNNN.script, one
// past the highest number there.
std::string next_recording_path(const std::string& folder);

} // namespace host
