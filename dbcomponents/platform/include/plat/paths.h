// Folders and file names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat {

// $TMPDIR (else $TMP, $TEMP, else "/tmp"), always ending with "/".
std::string TempFolder();

// `dir` with a separator at its end ("/" unless it already ends with "/" or "\").
std::string AppendSlashToDir(std::string_view dir);
std::u16string AppendSlashToDir(std::u16string_view dir);

// The folder above `path`, ending with a separator: "/a/b/c/" and "/a/b/c" give "/a/b/".
// Empty when there is no folder above.
std::string GetParentLevelDir(std::string_view path);

// The folder part of a file path, ending with a separator; empty for a bare name.
std::string FolderOf(std::string_view filePath);

bool PathExists(std::string_view path);
bool IsReadableFile(std::string_view path);

// Short names do not exist here: the path itself when it exists, nothing when it does not
// (callers fall back as they would for a missing folder).
std::optional<std::string> ShortPathName(std::string_view path);

}  // namespace plat
