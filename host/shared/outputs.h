// The front ends' output files (the trace, DOS's standard output, the exit
// dump, the harness's captures and dumps): checked before the run starts
// without touching them, opened without ever waiting on a pipe, and files
// written whole through a temporary name, so that a failed write leaves
// what was there before.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace host {

// Whether `path` could be written, as far as can be told without creating
// or changing it: not a folder, in a folder that exists and may be written.
// False with the reason in *why.
bool output_writable(const std::string& path, std::string* why);
// Whether files named PREFIX.* could be made: their folder exists and may
// be written.
bool prefix_writable(const std::string& prefix, std::string* why);

// Opens `path` for writing: a regular file is created or emptied; a pipe
// with no reader is refused at once rather than waited on. Null with the
// reason in *why.
std::FILE* open_output(const std::string& path, std::string* why);

// A file being written whole: into `temporary` beside `path`, or into
// `path` itself when that is a device or a pipe.
struct StagedFile {
    std::string path;
    std::string temporary; // empty: written in place
};
// Writes the file with `write`, which gives false on a failure of its own
// (errno set); checks every write and the close. False with the reason in
// *why, and nothing left behind.
bool stage_file(const std::string& path, const std::function<bool(std::FILE*)>& write,
                StagedFile* staged, std::string* why);
// Puts a staged file in its place.
bool commit_file(const StagedFile& staged, std::string* why);
void discard_file(const StagedFile& staged);
// stage_file and commit_file.
bool write_whole_file(const std::string& path, const std::function<bool(std::FILE*)>& write,
                      std::string* why);

} // namespace host
