#pragma once

#include <string>
#include <vector>

namespace PAL {

// Engine paths keep backslash separators ("\Resources\Fonts\..."); this turns one
// into the path the file system understands. Every place that opens, lists or
// tests a file goes through it. File names stay case-exact.
std::string ToNativePath(const char* enginePath);

// The running executable's file name: the text after the last separator ('\' or
// '/') of its path. The result lives in a process-wide buffer that the next call
// overwrites.
const char* GetExecutableName();

// The executable's folder without a trailing separator; resource paths are this
// folder followed by a path that begins with a backslash. Same buffer rule.
const char* GetExecutableDirectory();

// The name and folder cuts of a path, split at its last '\' or '/'; a path
// without a separator is returned whole by both.
std::string GetFileNamePart(const std::string& path);
std::string GetDirectoryPart(const std::string& path);

// False when the path cannot be read.
bool IsDirectory(const char* path);
// Linux has no system attribute: special files (devices, pipes, sockets) count
// as system files. False when the path cannot be read.
bool IsSystemFile(const char* path);

// Appends the names of every entry of the folder, "." and ".." included, in the
// order the file system gives them. A folder that cannot be read appends nothing.
void ListDirectory(const char* folder, std::vector<std::string>& names);

// Makes the folder (its parent must exist) unless it is there already; true when
// the path names a folder afterwards.
bool MakeDirectory(const char* path);

} // namespace PAL
